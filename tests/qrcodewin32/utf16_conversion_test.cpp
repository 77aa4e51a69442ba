// SPDX-License-Identifier: MIT
// The Windows build's conversion rules (utf16_conversion.h) against iconv playing Windows'
// strict converter: with code page 54936, the branch every Windows takes and Wine never does,
// every message must give what this build's own conversion (platform_posix.cpp) gives.
#include "qrcodewin32/utf16_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrcodewin32/platform.h"
#include "support/fixtures.h"
#include "windows_converter.h"

namespace qrcodewin32 {
namespace {

using test::gb18030;

bool withGb18030(std::string_view bytes, std::u16string& units) {
  return windows_converter::toUtf16Strictly(54936, bytes, units);
}

bool withGbkOnly(std::string_view bytes, std::u16string& units) {
  return windows_converter::toUtf16Strictly(936, bytes, units);
}

TEST(Utf16Conversion, WithGb18030GivesWhatThePosixBuildGives) {
  const std::vector<std::string> messages = {
      gb18030("二维码生成器"), gb18030("第一行\r\n第二行 ×“”€"), gb18030("笑😀中𠀀a"),
      "\x81\x30\x81\x30",  // U+0080, four bytes
      // Invalid bytes between valid characters, alone, cut short and at the end.
      gb18030("中") + "\xFF" + gb18030("文"), "\x80", "\x81\x7F", "A\xC4", "\x81\x30x",
      "\x81\x30\x81" + gb18030("码"),
      "\x84\x31\xA5\x30z",                // past the last four-byte sequence of the BMP
      gb18030("😀") + "\xE3\x32\x9A\x36",  // past U+10FFFF
  };
  for (const std::string& message : messages) {
    SCOPED_TRACE(testing::PrintToString(message));
    EXPECT_EQ(codePageToUtf8Through(message, withGb18030), codePageToUtf8(message));
  }
}

TEST(Utf16Conversion, WithoutGb18030KeepsGbkAndReplacesFourByteSequences) {
  struct Case {
    const char* name;
    std::string message;
    std::string utf8;
  };
  const Case cases[] = {
      {"GBK converts", gb18030("二维码 v1.0"), "二维码 v1.0"},
      {"four bytes are invalid under 936", "\x81\x30\x81\x30", "\uFFFD0\uFFFD0"},
      {"invalid byte", gb18030("中") + "\xFF", "中\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codePageToUtf8Through(c.message, withGbkOnly), c.utf8);
  }
}

TEST(Utf16Conversion, UnpairedSurrogatesBecomeTheReplacementCharacter) {
  std::string utf8;
  appendUtf8(
      u"a\xD800"
      "b\xDC00\xD83D\xDE00",
      utf8);
  EXPECT_EQ(utf8, "a\uFFFDb\uFFFD😀");
}

}  // namespace
}  // namespace qrcodewin32
