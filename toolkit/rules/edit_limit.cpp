// SPDX-License-Identifier: MIT
#include "toolkit/rules/edit_limit.h"

#include <algorithm>
#include <string>

namespace toolkit::rules {
namespace {

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The start of the last whole character of text[0, end).
std::size_t lastCharacterStart(std::u16string_view text, std::size_t end) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < end; at += characterLength(text.substr(0, end), at)) start = at;
  return start;
}

}  // namespace

std::size_t characterLength(std::u16string_view text, std::size_t at) {
  if (at + 1 < text.size()) {
    if (isHighSurrogate(text[at]) && isLowSurrogate(text[at + 1])) return 2;
    if (text[at] == u'\r' && text[at + 1] == u'\n') return 2;
  }
  return 1;
}

UnitRange insertionWithin(std::size_t size, std::size_t position, std::size_t added) {
  const std::size_t begin = std::min(position, size);
  return {begin, begin + std::min(added, size - begin)};
}

UnitRange insertedPart(std::u16string_view before, std::u16string_view after) {
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t head = 0;
  while (head < shorter && before[head] == after[head]) ++head;
  // A pair whose first unit is common and whose second is not belongs wholly to the insertion.
  if (head > 0 && characterLength(after, head - 1) == 2) --head;
  std::size_t tail = 0;
  while (tail < shorter - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  std::size_t end = after.size() - tail;
  // Likewise a pair whose second unit is common and whose first is not.
  if (tail > 0 && end > 0 && characterLength(after, end - 1) == 2) ++end;
  return {head, std::max(head, end)};
}

UnitRange overflowOfInsertion(std::u16string_view text, UnitRange inserted, std::size_t limit,
                              const ByteCounter& bytes) {
  if (bytes(text) <= limit) return {};
  inserted.end = std::min(inserted.end, text.size());
  inserted.begin = std::min(inserted.begin, inserted.end);
  const std::u16string_view head = text.substr(0, inserted.begin);
  const std::u16string_view added = text.substr(inserted.begin, inserted.end - inserted.begin);
  const std::u16string_view tail = text.substr(inserted.end);
  std::u16string kept(head);
  kept += tail;
  const std::size_t rest = bytes(kept);
  if (rest >= limit) return inserted;

  // Whole characters from the front while their bytes fit beside the rest.
  const std::size_t budget = limit - rest;
  std::size_t keep = 0;
  std::size_t used = 0;
  while (keep < added.size()) {
    const std::size_t length = characterLength(added, keep);
    const std::size_t size = bytes(added.substr(keep, length));
    if (used + size > budget) break;
    used += size;
    keep += length;
  }
  // Counting each character alone is exact for well-formed text. Lone surrogates may pair up
  // across the edges of what is kept and take more: give back characters until all fits.
  while (keep > 0) {
    kept.assign(head);
    kept += added.substr(0, keep);
    kept += tail;
    if (bytes(kept) <= limit) break;
    keep = lastCharacterStart(added, keep);
  }
  return {inserted.begin + keep, inserted.end};
}

}  // namespace toolkit::rules
