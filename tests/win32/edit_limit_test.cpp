// SPDX-License-Identifier: MIT
// The edit box's byte limit: what of a change is cut so the text keeps within it.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/win32/edit_limit.h"
#include "toolkit/win32/system/text.h"

namespace {

using toolkit::win32::insertedPart;
using toolkit::win32::overflowOfChange;
using toolkit::win32::UnitRange;

std::size_t bytes(std::wstring_view text) {
  return toolkit::win32::codePageBytes(text);
}

// What the edit box holds after the cut.
std::wstring afterCut(const std::wstring& before, const std::wstring& after, std::size_t limit) {
  const UnitRange cut = overflowOfChange(before, after, limit, bytes);
  std::wstring result = after;
  result.erase(cut.begin, cut.end - cut.begin);
  return result;
}

TEST(EditLimit, InsertedPartIsWhatLiesBetweenCommonEnds) {
  struct Case {
    const char* name;
    std::wstring before, after;
    UnitRange inserted;
  };
  const Case cases[] = {
      {"typed at the end", L"ab", L"abc", {2, 3}},
      {"typed in the middle", L"ac", L"abc", {1, 2}},
      {"pasted over a selection", L"a--d", L"abcd", {1, 3}},
      {"repeated letter", L"aa", L"aaa", {2, 3}},
      {"deleted", L"abc", L"ac", {1, 1}},
      {"line break", L"ab", L"a\r\nb", {1, 3}},
      {"pair split by the comparison", L"\xD83D\xDE00", L"\xD83D\xDE01\xD83D\xDE00", {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(insertedPart(c.before, c.after), c.inserted);
  }
}

TEST(EditLimit, CutsTheInsertionToWhatFits) {
  const std::wstring full119(119, L'a');
  const std::wstring full118(118, L'a');
  struct Case {
    const char* name;
    std::wstring before, after;
    std::size_t limit;
    std::wstring kept;
  };
  const Case cases[] = {
      {"fits whole", L"ab", L"abc", 120, L"abc"},
      {"ASCII up to the limit", full119, full119 + L"xy", 120, full119 + L"x"},
      {"a double-byte character never half", full119, full119 + L"码", 120, full119},
      {"double-byte in the last two bytes", full118, full118 + L"码", 120, full118 + L"码"},
      {"line break counts two and stays whole", full119, full119 + L"\r\n", 120, full119},
      {"paste in the middle keeps its head", L"abcd", L"ab二维码cd", 8, L"ab二维cd"},
      {"sixty Chinese characters", L"", std::wstring(61, L'码'), 120, std::wstring(60, L'码')},
      {"text already too long loses the insertion", std::wstring(130, L'a'),
       std::wstring(130, L'a') + L"b", 120, std::wstring(130, L'a')},
      {"a deletion is never cut", std::wstring(130, L'a'), std::wstring(129, L'a'), 120,
       std::wstring(129, L'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring result = afterCut(c.before, c.after, c.limit);
    EXPECT_EQ(result, c.kept);
  }
}

TEST(EditLimit, SurrogatePairsAreNeverCutApart) {
  // Under GBK a pair becomes one '?' (one byte), under GB18030 four bytes: either way whole.
  const std::wstring before(118, L'a');
  const std::wstring after = before + L"\U0001F600\U0001F600";
  const std::wstring kept = afterCut(before, after, 120);
  ASSERT_GE(kept.size(), before.size());
  EXPECT_EQ((kept.size() - before.size()) % 2, 0u);
  EXPECT_LE(bytes(kept), 120u);
}

}  // namespace
