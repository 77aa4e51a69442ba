// SPDX-License-Identifier: MIT
// The code-page crossings of the Windows backend. Compiled with GB18030 literals, as the
// program's texts are.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "common/codepage.h"
#include "toolkit/win32/system/text.h"

namespace {

using toolkit::win32::codePageBytes;
using toolkit::win32::fromWide;
using toolkit::win32::programCodePage;
using toolkit::win32::toWide;

TEST(CodePage, IsGb18030WhereTheSystemHasItElseGbk) {
  const unsigned codePage = programCodePage();
  EXPECT_EQ(codePage, IsValidCodePage(54936) ? 54936u : 936u);
}

TEST(CodePage, TextsCrossBothWaysUnchanged) {
  struct Case {
    const char* name;
    const char* bytes;
    const wchar_t* wide;
  };
  const Case cases[] = {
      {"ascii", "QR 123", L"QR 123"},
      {"chinese", "二维码生成器 v1.0", L"二维码生成器 v1.0"},
      {"line breaks stay CR LF", "第一行\r\n第二行\r\n", L"第一行\r\n第二行\r\n"},
      {"multiplication sign", "版本_1   21×21", L"版本_1   21×21"},
      {"second byte 0x5C", "乗\\俓", L"乗\\俓"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toWide(c.bytes), std::wstring(c.wide));
    EXPECT_EQ(fromWide(c.wide).view(), std::string_view(c.bytes));
  }
}

TEST(CodePage, EmptyAndNullTexts) {
  EXPECT_EQ(toWide(static_cast<const char*>(nullptr)), L"");
  EXPECT_EQ(toWide(""), L"");
  EXPECT_TRUE(fromWide(L"").isNull());
}

TEST(CodePage, BytesCountAsTheCodePageStoresThem) {
  struct Case {
    const wchar_t* text;
    std::size_t bytes;
  };
  const Case cases[] = {
      {L"", 0}, {L"abc", 3}, {L"二维码", 6}, {L"a\r\nb", 4}, {L"×", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(toolkit::win32::wideToUtf8(c.text)));
    EXPECT_EQ(codePageBytes(c.text), c.bytes);
  }
}

TEST(CodePage, ConsoleTextFitsItsBufferAtACharacterBoundary) {
  struct Case {
    const char* name;
    const char* bytes;
    std::size_t room;  // the buffer, NUL included
    std::string_view utf8;
  };
  const Case cases[] = {
      {"fits", "错误 1", 16, "\xE9\x94\x99\xE8\xAF\xAF 1"},
      {"cut before a character that would not fit", "错误", 6, "\xE9\x94\x99"},
      {"exactly full", "错误", 7, "\xE9\x94\x99\xE8\xAF\xAF"},
      {"nothing fits", "错", 3, ""},
      {"nothing to convert", "", 8, ""},
  };
  qr::codepage::prepare();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char out[16];
    std::fill(std::begin(out), std::end(out), 'x');
    const std::size_t written = qr::codepage::toUtf8(c.bytes, std::span(out, c.room));
    EXPECT_EQ(std::string_view(out, written), c.utf8);
    EXPECT_EQ(out[written], '\0');
  }
  char none[1] = {'x'};
  EXPECT_EQ(qr::codepage::toUtf8("错误", std::span(none, 0)), 0u);
  EXPECT_EQ(none[0], 'x');
}

TEST(CodePage, CharactersBeyondGbkNeedGb18030) {
  // U+1F600 and U+20000: four bytes in GB18030; GBK has no byte for them.
  const std::wstring beyond = L"\U0001F600\U00020000";
  if (programCodePage() == 54936) {
    EXPECT_EQ(codePageBytes(beyond), 8u);
    EXPECT_EQ(toWide(fromWide(beyond).view()), beyond);
  } else {
    EXPECT_EQ(fromWide(beyond).view().find_first_not_of('?'), std::string_view::npos);
  }
}

}  // namespace
