// SPDX-License-Identifier: MIT
// The edit box's byte limit, for every backend: what of an insertion must go so that the text
// keeps within a number of code-page bytes. The backend says what was inserted (where and how
// long, or the text before and after the change) and how its platform counts the bytes, and
// removes what this says.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace toolkit::rules {

// A range [begin, end) of UTF-16 units; empty when begin >= end.
struct UnitRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool empty() const { return begin >= end; }
  bool operator==(const UnitRange&) const = default;
};

// The code-page bytes a UTF-16 text takes on the platform, its line breaks as CR LF. Counts of
// two texts need not add up to the count of both joined: a lone surrogate at the end of one
// may pair with one at the start of the other.
using ByteCounter = std::function<std::size_t(std::u16string_view)>;

// Units of the character starting at `at` (< text.size()): 2 for a surrogate pair and for CR
// LF, which are never cut apart, else 1 (a lone surrogate too).
std::size_t characterLength(std::u16string_view text, std::size_t at);

// The insertion of `added` units at `position`, cut to lie inside a text of `size` units: a
// platform may report an insertion that replaced all of the text as one unit longer.
UnitRange insertionWithin(std::size_t size, std::size_t position, std::size_t added);

// What was inserted when the text changed from `before` to `after`: what lies between their
// common beginning and their common end, widened where that boundary would part a pair.
// Empty for a plain deletion.
UnitRange insertedPart(std::u16string_view before, std::u16string_view after);

// What to remove from `text` (which holds the insertion `inserted`) so that it takes at most
// `limit` bytes by `bytes`: nothing (an empty range) when the whole text fits; otherwise the
// tail of the insertion after the longest run of its first whole characters with which the
// text fits, which is all of the insertion when the rest alone does not fit. The result lies
// within `inserted` (cut to the text) and ends where it ends.
UnitRange overflowOfInsertion(std::u16string_view text, UnitRange inserted, std::size_t limit,
                              const ByteCounter& bytes);

}  // namespace toolkit::rules
