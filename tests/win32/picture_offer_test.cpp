// SPDX-License-Identifier: MIT
// What the Windows backend hands out of a picture box's picture (the clipboard's and a drag's
// formats, the symbol's metafile as Wine's GDI plays it), and replacing a file by a UTF-16
// path: run under Wine without a display.
#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "picture/vector_symbol.h"
#include "tests/support/drawn_symbol.h"
#include "tests/support/played_metafile.h"
#include "toolkit/win32/backend.h"
#include "toolkit/win32/picture_reader.h"
#include "toolkit/win32/system/files.h"

namespace {

using toolkit::WriteResult;
using toolkit::win32::ClipFormat;

class PictureOffer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // A character outside GBK: no code page of Wine's holds this folder's name.
    folder_ = std::wstring(temp) + L"保存 𠀀" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
  }
  void TearDown() override {
    for (const std::wstring& name : listing()) DeleteFileW((folder_ + L"\\" + name).c_str());
    RemoveDirectoryW(folder_.c_str());
    OleUninitialize();
  }

  std::vector<std::wstring> listing() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::uint8_t> read(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::vector<std::uint8_t> bytes(GetFileSize(file, nullptr));
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    return bytes;
  }
  static WriteResult replace(const std::wstring& path, const std::string& content) {
    return toolkit::win32::replaceFileAt(
        path, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
  }

  // A box showing a 3 x 2 picture of six colours, read from `file`.
  toolkit::win32::Control box(const std::wstring& file) {
    toolkit::win32::Control control;
    control.picture.width = 3;
    control.picture.height = 2;
    control.picture.pixels = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000,
                              0xFF00FF00, 0xFF0000FF, 0xFF123456};
    control.source = file;
    const std::uint8_t read[] = {'B', 'M', 1, 2, 3};
    control.origin = toolkit::rules::PictureOrigin(read);
    EXPECT_EQ(replace(file, "BM\x01\x02\x03"), WriteResult::Written);
    return control;
  }

  std::wstring folder_;
};

TEST_F(PictureOffer, ReplacesWholeOrNotAtAllByAWidePath) {
  const std::wstring file = folder_ + L"\\二维码 𠀀.png";
  EXPECT_EQ(replace(file, "first"), WriteResult::Written);
  EXPECT_EQ(replace(file, "second, longer"), WriteResult::Written);
  const std::vector<std::uint8_t> bytes = read(file);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second, longer");
  EXPECT_EQ(replace(folder_ + L"\\missing\\x.png", "x"), WriteResult::Failed);
  EXPECT_NE(replace(folder_, "x"), WriteResult::Written) << "a folder in the way";
  EXPECT_EQ(listing(), std::vector<std::wstring>{L"二维码 𠀀.png"});
}

TEST_F(PictureOffer, FileHeldOpenByAnotherIsLeftAsItWas) {
  // A viewer that opened it without sharing: the replacement is refused, not half-done.
  const std::wstring file = folder_ + L"\\held.png";
  ASSERT_EQ(replace(file, "old"), WriteResult::Written);
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(replace(file, "new content"), WriteResult::NoPermission);
  CloseHandle(held);
  const std::vector<std::uint8_t> bytes = read(file);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old");
  EXPECT_EQ(listing(), std::vector<std::wstring>{L"held.png"});
}

TEST_F(PictureOffer, NameAsLongAsTheFileSystemTakesIsReplaced) {
  // The new file beside it has a short name of its own.
  const std::wstring file = folder_ + L"\\" + std::wstring(251, L'n') + L".png";
  EXPECT_EQ(replace(file, "first"), WriteResult::Written);
  EXPECT_EQ(replace(file, "second"), WriteResult::Written);
  const std::vector<std::uint8_t> bytes = read(file);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
  EXPECT_EQ(listing().size(), 1u);
}

TEST_F(PictureOffer, ReadersLetOthersReplaceTheFileButNotWriteIntoIt) {
  const std::wstring file = folder_ + L"\\a.bmp";
  ASSERT_EQ(replace(file, "old"), WriteResult::Written);
  HANDLE reading = toolkit::win32::openForReading(file);
  ASSERT_NE(reading, INVALID_HANDLE_VALUE);
  // Replacing the file opens it for deleting, which the reader must share: then another copy
  // of the program saves its picture while this one reads (Wine refuses to rename over any
  // open file, Windows only over one that is not shared so).
  HANDLE replacing = CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(replacing, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  if (replacing != INVALID_HANDLE_VALUE) CloseHandle(replacing);
  HANDLE writing = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writing, INVALID_HANDLE_VALUE);
  if (writing != INVALID_HANDLE_VALUE) CloseHandle(writing);
  CloseHandle(reading);
}

TEST_F(PictureOffer, DragAndClipboardCarryTheExactPixelsAndTheFile) {
  const std::wstring file = folder_ + L"\\a.bmp";
  const toolkit::win32::Control control = box(file);
  IDataObject* data = toolkit::win32::pictureDataObject(control);
  ASSERT_NE(data, nullptr);
  // What a drop target finds: the formats pictureFormats() lists, byte for byte.
  const std::vector<ClipFormat> expected = toolkit::win32::pictureFormats(control);
  const UINT png = RegisterClipboardFormatW(L"PNG");
  std::vector<UINT> listed;
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  FORMATETC format{};
  while (formats->Next(1, &format, nullptr) == S_OK) listed.push_back(format.cfFormat);
  formats->Release();
  EXPECT_EQ(listed, (std::vector<UINT>{CF_DIB, png, CF_HDROP}));
  for (const ClipFormat& entry : expected) {
    FORMATETC asked{static_cast<CLIPFORMAT>(entry.format), nullptr, DVASPECT_CONTENT, -1,
                    TYMED_HGLOBAL};
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&asked, &medium), S_OK);
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(medium.hGlobal));
    EXPECT_TRUE(std::equal(entry.bytes.begin(), entry.bytes.end(), bytes));
    if (entry.format == CF_HDROP) {
      wchar_t dropped[MAX_PATH] = {};
      DragQueryFileW(static_cast<HDROP>(medium.hGlobal), 0, dropped, MAX_PATH);
      EXPECT_EQ(std::wstring(dropped), file);
    }
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
  }
  data->Release();

  // The picture, through CF_DIB and PNG alike.
  for (const ClipFormat& entry : expected) {
    if (entry.format == CF_HDROP) continue;
    std::vector<std::uint8_t> file(entry.bytes);
    if (entry.format == CF_DIB) {
      // A BMP file is the DIB after a 14-byte header.
      std::vector<std::uint8_t> header = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
      file.insert(file.begin(), header.begin(), header.end());
    }
    const std::span bytes(file.data(), file.size());
    const picture::Image image =
        entry.format == CF_DIB ? picture::decodePicture(bytes, nullptr)
                               : toolkit::win32::readWithSystem(bytes, picture::ForeignFormat::Png);
    SCOPED_TRACE(entry.format);
    ASSERT_EQ(image.width, 3);
    for (std::size_t i = 0; i < 6; ++i)
      EXPECT_EQ(image.pixels[i] | 0xFF000000, control.picture.pixels[i]) << i;
  }
}

TEST_F(PictureOffer, SymbolWithAGridGoesFirstAsAMetafileThatPlaysBackItsPixels) {
  // As setPicture() reads it from a.bmp: 10 pixels a module, a quiet zone of 4.
  const std::wstring file = folder_ + L"\\a.bmp";
  const std::vector<std::uint8_t> bmp = drawn_symbol::symbolBmp(10, 4, 0xF0F0E0, 0x203060);
  toolkit::win32::Control control;
  control.picture = picture::decodePicture(bmp, nullptr);
  control.grid = picture::findModuleGrid(control.picture);
  ASSERT_TRUE(control.grid);
  control.source = file;
  control.origin = toolkit::rules::PictureOrigin(bmp);
  ASSERT_EQ(toolkit::win32::replaceFileAt(file, bmp), WriteResult::Written);

  const std::vector<ClipFormat> formats = toolkit::win32::pictureFormats(control);
  std::vector<UINT> listed;
  for (const ClipFormat& entry : formats) listed.push_back(entry.format);
  const UINT png = RegisterClipboardFormatW(L"PNG");
  EXPECT_EQ(listed, (std::vector<UINT>{CF_ENHMETAFILE, CF_DIB, png, CF_HDROP}));

  // A drop target finds the metafile as a metafile handle only, the rest as global blocks.
  IDataObject* data = toolkit::win32::pictureDataObject(control);
  ASSERT_NE(data, nullptr);
  IEnumFORMATETC* offered = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &offered), S_OK);
  FORMATETC format{};
  while (offered->Next(1, &format, nullptr) == S_OK)
    EXPECT_EQ(format.tymed, format.cfFormat == CF_ENHMETAFILE ? TYMED_ENHMF : TYMED_HGLOBAL)
        << format.cfFormat;
  offered->Release();
  FORMATETC asMetafile{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
  FORMATETC asBlock{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(data->QueryGetData(&asBlock), DV_E_FORMATETC);
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&asMetafile, &medium), S_OK);
  data->Release();
  ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ENHMF));
  std::vector<std::uint8_t> bits(GetEnhMetaFileBits(medium.hEnhMetaFile, 0, nullptr));
  GetEnhMetaFileBits(medium.hEnhMetaFile, static_cast<UINT>(bits.size()), bits.data());
  EXPECT_EQ(bits, picture::symbolEmf(*control.grid));

  // Played at the picture's own size, on red, it gives back the picture's pixels: the modules
  // in their colours and the quiet zone painted light.
  const int side = control.picture.width;
  const played_metafile::Played played =
      played_metafile::playOnRed(medium.hEnhMetaFile, side, 32, /*rowsFromTop=*/true);
  EXPECT_TRUE(played.played);
  ASSERT_EQ(played.bits.size(), 4 * control.picture.pixels.size());
  int differing = 0;
  for (std::size_t at = 0; at < control.picture.pixels.size(); ++at) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, played.bits.data() + 4 * at, sizeof pixel);
    if ((pixel | 0xFF000000) != control.picture.pixels[at] && differing++ < 5)
      ADD_FAILURE() << "pixel " << at % side << ", " << at / side << ": " << std::hex << pixel;
  }
  EXPECT_EQ(differing, 0);
  ReleaseStgMedium(&medium);
}

TEST_F(PictureOffer, FileThatNoLongerHoldsThePictureIsLeftOut) {
  const std::wstring file = folder_ + L"\\a.bmp";
  const toolkit::win32::Control control = box(file);
  ASSERT_EQ(replace(file, "BM another symbol"), WriteResult::Written);
  std::vector<UINT> formats;
  for (const ClipFormat& entry : toolkit::win32::pictureFormats(control))
    formats.push_back(entry.format);
  EXPECT_EQ(formats, (std::vector<UINT>{CF_DIB, RegisterClipboardFormatW(L"PNG")}));
}

}  // namespace
