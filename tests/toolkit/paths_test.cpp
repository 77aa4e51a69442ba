// SPDX-License-Identifier: MIT
// Joining paths and finding a file's folder, in both platforms' styles.
#include "toolkit/rules/paths.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using toolkit::Path;
using toolkit::rules::kPosixPaths;
using toolkit::rules::kWindowsPaths;
using toolkit::rules::PathStyle;

TEST(Paths, DirectoryIsEverythingBeforeTheLastSeparatorOfWholeCharacters) {
  struct Case {
    const char* name;
    PathStyle style;
    const char* path;
    const char* directory;
  };
  // "乗" (0x81 0x5C) and "俓" (0x82 0x5C) end in the byte of '\', which is no separator there;
  // "中" in UTF-8 (0xE4 0xB8 0xAD) has bytes that would begin double-byte characters.
  const Case cases[] = {
      {"Windows folder", kWindowsPaths, "C:\\Tools\\QR\\qrgen.exe", "C:\\Tools\\QR"},
      {"Windows drive root", kWindowsPaths, "C:\\qrgen.exe", "C:"},
      {"Windows share", kWindowsPaths, "\\\\server\\share\\qrgen.exe", "\\\\server\\share"},
      {"Windows Chinese folder", kWindowsPaths,
       "C:\\\xB6\xFE\xCE\xAC\xC2\xEB \xB9\xA4\xBE\xDF\\qrgen.exe",
       "C:\\\xB6\xFE\xCE\xAC\xC2\xEB \xB9\xA4\xBE\xDF"},
      {"Windows folder ending in a trail byte 0x5C", kWindowsPaths, "C:\\\x81\x5C\\qrgen.exe",
       "C:\\\x81\x5C"},
      {"Windows file ending in a trail byte 0x5C", kWindowsPaths, "C:\\tools\\\x82\x5C.exe",
       "C:\\tools"},
      {"Windows four-byte character before the separator", kWindowsPaths,
       "C:\\\x81\x30\x81\x30\\qrgen.exe", "C:\\\x81\x30\x81\x30"},
      {"Windows bare name ending in 0x5C", kWindowsPaths, "\x81\x5C.exe", ""},
      {"Windows bare name", kWindowsPaths, "qrgen.exe", ""},
      {"POSIX folder", kPosixPaths, "/opt/qr/qrgen", "/opt/qr"},
      // At the root: joined with "a.bmp" it gives "/a.bmp".
      {"POSIX root", kPosixPaths, "/qrgen", ""},
      {"POSIX UTF-8 folder", kPosixPaths, "/home/\xE4\xB8\xAD/qrgen", "/home/\xE4\xB8\xAD"},
      {"POSIX backslash is no separator", kPosixPaths, "/a\\b/qrgen", "/a\\b"},
      {"POSIX bare name", kPosixPaths, "qrgen", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toolkit::rules::directoryOf(Path::of(c.path), c.style).view(),
              std::string_view(c.directory));
  }
}

TEST(Paths, JoinPutsTheSeparatorBetween) {
  struct Case {
    PathStyle style;
    const char* directory;
    const char* joined;
  };
  const Case cases[] = {
      {kWindowsPaths, "C:\\\x81\x5C", "C:\\\x81\x5C\\a.bmp"},
      {kWindowsPaths, "C:", "C:\\a.bmp"},
      {kPosixPaths, "/opt/qr", "/opt/qr/a.bmp"},
      {kPosixPaths, "", "/a.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.joined);
    EXPECT_EQ(toolkit::rules::joinPath(Path::of(c.directory), "a.bmp", c.style).view(),
              std::string_view(c.joined));
  }
}

}  // namespace
