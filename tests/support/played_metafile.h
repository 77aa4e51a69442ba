// SPDX-License-Identifier: MIT
// An enhanced metafile played by the system's GDI, as a document would draw it, into a bitmap
// painted red first, so that whatever the metafile leaves unpainted shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace played_metafile {

struct Played {
  bool played = false;        // PlayEnhMetaFile succeeded
  BITMAPINFOHEADER header{};  // of the bitmap below, as a BMP file would carry it
  std::vector<std::uint8_t> bits;
};

// `side` × `side` pixels of `bitCount` (24 or 32) bits, rows from the top or, as in a BMP file,
// from the bottom.
Played playOnRed(HENHMETAFILE metafile, int side, WORD bitCount, bool rowsFromTop);

}  // namespace played_metafile
