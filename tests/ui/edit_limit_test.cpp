// SPDX-License-Identifier: MIT
// How the Qt backend counts an edit box's code-page bytes for its limit; the cut itself is the
// shared rule's (tests/toolkit/edit_limit_test.cpp).
#include <gtest/gtest.h>

#include "toolkit/qt/edit_limit.h"

namespace {

TEST(EditBytes, CountsAsTheCodePageHoldsTheText) {
  struct Case {
    const char* name;
    std::u16string text;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"ASCII", u"abc", 3},
      {"double-byte characters", u"二维码", 6},
      {"a line break stands for CR LF", u"ab\nc", 5},
      {"beyond the basic plane, four bytes", u"😀", 4},
      {"a lone surrogate as Qt's '?'", u"a\xD83D", 2},
      {"empty", u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toolkit::editBytes(c.text), c.bytes);
  }
}

}  // namespace
