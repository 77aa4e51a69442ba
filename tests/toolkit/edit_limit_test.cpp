// SPDX-License-Identifier: MIT
// The edit box's byte limit: what of an insertion is cut so the text keeps within it, reported
// either as a place and a length or as the text before and after the change.
#include "toolkit/rules/edit_limit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using toolkit::rules::insertedPart;
using toolkit::rules::insertionWithin;
using toolkit::rules::overflowOfInsertion;
using toolkit::rules::UnitRange;

bool isSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}
bool pairs(std::u16string_view text, std::size_t at) {
  return at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
         text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
}

// The code page as the platforms count it: ASCII one byte, other characters of the basic plane
// two, a lone surrogate the one byte of its '?', a character beyond the basic plane four bytes
// (GB18030) or, where the code page lacks it, one '?' (GBK).
enum class CodePage { Gb18030, Gbk };
std::size_t countIn(CodePage codePage, std::u16string_view text) {
  std::size_t bytes = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (pairs(text, at)) {
      bytes += codePage == CodePage::Gb18030 ? 4 : 1;
      ++at;
    } else {
      bytes += text[at] < 0x80 || isSurrogate(text[at]) ? 1 : 2;
    }
  }
  return bytes;
}
std::size_t gb18030(std::u16string_view text) {
  return countIn(CodePage::Gb18030, text);
}
std::size_t gbk(std::u16string_view text) {
  return countIn(CodePage::Gbk, text);
}

std::u16string removed(std::u16string text, UnitRange range) {
  return text.erase(range.begin, range.end - range.begin);
}

const std::u16string k119(119, u'a');
const std::u16string k118(118, u'a');

// As Qt reports a change: the text after it, the place and the length of the insertion.
TEST(EditLimit, CutsAnInsertionReportedByPlaceAndLength) {
  struct Case {
    const char* name;
    std::u16string text;
    std::size_t position, added, limit;
    UnitRange cut;
  };
  const Case cases[] = {
      {"fits whole", u"abc", 1, 2, 3, {}},
      {"ASCII cut at the limit", u"abcdef", 2, 4, 4, {4, 6}},
      {"a double-byte character never half", k119 + u"中", 119, 1, 120, {119, 120}},
      {"double-byte in the last two bytes", k118 + u"码", 118, 1, 120, {}},
      {"CR LF counts two and stays whole", k119 + u"\r\n", 119, 2, 120, {119, 121}},
      {"a surrogate pair kept whole or not at all", u"a😀😀", 1, 4, 5, {3, 5}},
      {"the rest alone too long loses the insertion", u"abcdef", 5, 1, 3, {5, 6}},
      {"sixty Chinese characters", std::u16string(61, u'码'), 0, 61, 120, {60, 61}},
      // The document reports one unit more than it holds when an insertion replaced all text.
      {"insertion reported past the end", std::u16string(100, u'中'), 0, 101, 120, {60, 100}},
      {"position past the end", u"abcd", 7, 2, 2, {4, 4}},
      // A lone high surrogate kept at the end of the insertion would pair with the lone low
      // one after it: two '?' would become one four-byte character.
      {"lone surrogates pairing across the cut", u"\xD83D\xD83Dy\xDE00", 0, 3, 3, {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UnitRange insertion = insertionWithin(c.text.size(), c.position, c.added);
    const UnitRange cut = overflowOfInsertion(c.text, insertion, c.limit, gb18030);
    EXPECT_EQ(cut.empty(), c.cut.empty());
    if (!c.cut.empty()) {
      EXPECT_EQ(cut, c.cut);
    }
    // Where the text without the insertion fits, so does what is kept.
    if (gb18030(removed(c.text, insertion)) <= c.limit) {
      EXPECT_LE(gb18030(removed(c.text, cut)), c.limit);
    }
  }
}

// As Win32 sees a change: the text before and after it, nothing else.
TEST(EditLimit, InsertedPartIsWhatLiesBetweenCommonEnds) {
  struct Case {
    const char* name;
    std::u16string before, after;
    UnitRange inserted;
  };
  const Case cases[] = {
      {"typed at the end", u"ab", u"abc", {2, 3}},
      {"typed in the middle", u"ac", u"abc", {1, 2}},
      {"pasted over a selection", u"a--d", u"abcd", {1, 3}},
      {"repeated letter", u"aa", u"aaa", {2, 3}},
      {"deleted", u"abc", u"ac", {1, 1}},
      {"line break", u"ab", u"a\r\nb", {1, 3}},
      {"pair split at the front by the comparison",
       u"\xD83D\xDE00",
       u"\xD83D\xDE01\xD83D\xDE00",
       {0, 2}},
      {"pair split at the back by the comparison", u"a\xD83C\xDE00", u"a\xD83D\xDE00", {1, 3}},
      {"CR LF split at the back by the comparison", u"a\ny", u"a\r\ny", {1, 3}},
      {"line break typed before a line break", u"x\r\ny", u"x\r\nZ\r\ny", {3, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(insertedPart(c.before, c.after), c.inserted);
  }
}

TEST(EditLimit, CutsAChangeSeenAsTheTextBeforeAndAfter) {
  struct Case {
    const char* name;
    std::u16string before, after;
    std::size_t limit;
    std::u16string kept;
  };
  const Case cases[] = {
      {"fits whole", u"ab", u"abc", 120, u"abc"},
      {"ASCII up to the limit", k119, k119 + u"xy", 120, k119 + u"x"},
      {"a double-byte character never half", k119, k119 + u"码", 120, k119},
      {"line break counts two and stays whole", k119, k119 + u"\r\n", 120, k119},
      {"paste in the middle keeps its head", u"abcd", u"ab二维码cd", 8, u"ab二维cd"},
      {"paste replacing all of the text", std::u16string(60, u'码'), std::u16string(70, u'a'), 120,
       std::u16string(70, u'a')},
      {"paste replacing all of the text, too long", u"旧", std::u16string(130, u'a'), 120,
       std::u16string(120, u'a')},
      {"text already too long loses the insertion", std::u16string(130, u'a'),
       std::u16string(130, u'a') + u"b", 120, std::u16string(130, u'a')},
      {"a deletion is never cut", std::u16string(130, u'a'), std::u16string(129, u'a'), 120,
       std::u16string(129, u'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(removed(c.after, overflowOfInsertion(c.after, insertedPart(c.before, c.after),
                                                   c.limit, gb18030)),
              c.kept);
  }
}

// Under GBK a pair becomes one '?', under GB18030 four bytes: either way it stays whole, and
// what is kept fits.
TEST(EditLimit, SurrogatePairsAreNeverCutApartUnderEitherCodePage) {
  const std::u16string after = k118 + u"😀😀";
  for (const auto bytes : {gb18030, gbk}) {
    const UnitRange cut = overflowOfInsertion(after, insertedPart(k118, after), 120, bytes);
    const std::u16string kept = removed(after, cut);
    EXPECT_EQ((kept.size() - k118.size()) % 2, 0u);
    EXPECT_LE(bytes(kept), 120u);
  }
  EXPECT_EQ(removed(after, overflowOfInsertion(after, insertedPart(k118, after), 120, gbk)), after);
}

}  // namespace
