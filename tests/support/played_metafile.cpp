// SPDX-License-Identifier: MIT
#include "tests/support/played_metafile.h"

namespace played_metafile {

Played playOnRed(HENHMETAFILE metafile, int side, WORD bitCount, bool rowsFromTop) {
  Played result;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = side;
  info.bmiHeader.biHeight = rowsFromTop ? -side : side;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bitCount;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!target) return result;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ before = SelectObject(dc, target);
  const RECT area{0, 0, side, side};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &area, red);
  DeleteObject(red);
  result.played = PlayEnhMetaFile(dc, metafile, &area) != FALSE;
  GdiFlush();
  const std::size_t stride = (static_cast<std::size_t>(side) * bitCount / 8 + 3) / 4 * 4;
  const auto* first = static_cast<const std::uint8_t*>(pixels);
  result.bits.assign(first, first + stride * static_cast<std::size_t>(side));
  result.header = info.bmiHeader;
  SelectObject(dc, before);
  DeleteDC(dc);
  DeleteObject(target);
  return result;
}

}  // namespace played_metafile
