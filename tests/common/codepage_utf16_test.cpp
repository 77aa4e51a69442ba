// SPDX-License-Identifier: MIT
// The Windows edition's code-page rules run here against iconv playing Windows' converters:
// with code page 54936, the branch every Windows takes and Wine never does, every result must
// equal what the Linux edition's own converter (common/codepage.cpp) gives for the same text.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "common/codepage.h"
#include "common/codepage_utf16.h"
#include "windows_converter.h"

namespace {

namespace codepage = qr::codepage;

const codepage::SystemConverter kWindows{windows_converter::hasCodePageWithGb18030,
                                         windows_converter::toUtf16, windows_converter::fromUtf16};
const codepage::SystemConverter kWine{windows_converter::hasCodePageWithoutGb18030,
                                      windows_converter::toUtf16, windows_converter::fromUtf16};

// Texts in UTF-8; the code-page bytes come from the Linux converter.
std::vector<std::string> texts() {
  return {
      "a.bmp",
      "二维码生成器 v1.0",
      "第一行\r\n第二行",
      "×“”€",
      "😀",
      "笑😀中𠀀a",  // four-byte sequences between two-byte ones
      // Longer than the piece the bounded conversion takes at a time, with a four-byte
      // sequence across the piece's end.
      std::string(510, 'a') + "😀b" + std::string(600, 'c') + "中",
  };
}

TEST(Utf16CodePage, IsGb18030WhereTheSystemHasItElseGbk) {
  EXPECT_EQ(codepage::Utf16CodePage(kWindows).codePage(), codepage::kGb18030CodePage);
  EXPECT_EQ(codepage::Utf16CodePage(kWine).codePage(), codepage::kGbkCodePage);
}

TEST(Utf16CodePage, WithGb18030ConvertsAsTheLinuxEditionDoes) {
  const codepage::Utf16CodePage page(kWindows);
  for (const std::string& utf8 : texts()) {
    SCOPED_TRACE(utf8.substr(0, 40));
    const qr::Text bytes = codepage::fromUtf8(utf8);
    EXPECT_EQ(page.fromUtf8(utf8).view(), bytes.view());
    EXPECT_EQ(page.toUtf8(bytes.view()), utf8);
    EXPECT_EQ(page.encodedSize(utf8), bytes.size());
    EXPECT_EQ(page.bytesOf(page.toUtf16(bytes.view())), bytes.size());
    EXPECT_EQ(page.fromUtf16(page.toUtf16(bytes.view())), bytes.view());
  }
}

TEST(Utf16CodePage, IntoABufferCutsWhereTheLinuxEditionCuts) {
  const codepage::Utf16CodePage page(kWindows);
  for (const std::string& utf8 : texts()) {
    SCOPED_TRACE(utf8.substr(0, 40));
    const qr::Text bytes = codepage::fromUtf8(utf8);
    std::vector<char> ours(utf8.size() + 2, 'x');
    std::vector<char> theirs(utf8.size() + 2, 'x');
    // Every size of buffer up to one more than needed: each cut lies before a character.
    for (std::size_t room = 0; room <= utf8.size() + 2; ++room) {
      const std::size_t written = page.toUtf8(bytes.view(), std::span(ours.data(), room));
      const std::size_t expected = codepage::toUtf8(bytes.view(), std::span(theirs.data(), room));
      ASSERT_EQ(written, expected) << "room " << room;
      if (room > 0) {
        EXPECT_EQ(std::string_view(ours.data(), written + 1),
                  std::string_view(theirs.data(), expected + 1))
            << "room " << room;
      }
    }
  }
}

TEST(Utf16CodePage, MalformedUtf8IsReplacedAsTheLinuxEditionReplacesIt) {
  const codepage::Utf16CodePage page(kWindows);
  const char* const malformed[] = {
      "\xC0\x80",  // overlong NUL
      "a\xE4\xB8"
      "b",                     // cut short, then more
      "\xED\xA0\x80z",         // a lone surrogate
      "\xF4\x90\x80\x80",      // above U+10FFFF
      "\x80\x80\x80\x80\x80",  // stray continuation bytes
      "\xFF中",
  };
  for (const char* utf8 : malformed) {
    SCOPED_TRACE(testing::PrintToString(std::string(utf8)));
    EXPECT_EQ(page.fromUtf8(utf8).view(), codepage::fromUtf8(utf8).view());
    EXPECT_EQ(page.encodedSize(utf8), codepage::encodedSize(utf8));
  }
}

TEST(Utf16CodePage, WithoutGb18030KeepsGbkAndMarksWhatItLacks) {
  const codepage::Utf16CodePage page(kWine);
  const qr::Text chinese = codepage::fromUtf8("二维码 v1.0");
  EXPECT_EQ(page.fromUtf8("二维码 v1.0").view(), chinese.view());
  EXPECT_EQ(page.toUtf8(chinese.view()), "二维码 v1.0");
  const std::string beyond(page.fromUtf8("😀").view());
  EXPECT_FALSE(beyond.empty());
  EXPECT_EQ(beyond.find_first_not_of('?'), std::string::npos);
}

TEST(Utf16, UnpairedSurrogatesBecomeTheReplacementCharacter) {
  EXPECT_EQ(codepage::utf16ToUtf8(u"a\xD800"
                                  "b\xDC00"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  EXPECT_EQ(codepage::utf16ToUtf8(u"\xD83D\xDE00"), "😀");
  EXPECT_EQ(codepage::utf8ToUtf16("😀×"), u"\xD83D\xDE00\x00D7");
}

}  // namespace
