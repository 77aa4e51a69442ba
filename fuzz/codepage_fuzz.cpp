// SPDX-License-Identifier: MIT
// Fuzz entry for the code page and the edit box's byte limit. Every input is read three ways:
// as code-page bytes, as UTF-8, and as an insertion into an edit box (its first bytes say where,
// how much and under which limit).
//
// Properties: conversions always give well-formed output; valid input survives the round trip
// both ways; encodedSize() agrees with fromUtf8(); the edit box's cut keeps the text within its
// limit, lies inside the insertion, never parts a surrogate pair, a CR LF or a code-page
// character, and keeps as much as fits; the same insertion seen as the text before and after
// it is found whole, and cut alike.
#include <iconv.h>

#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "toolkit/qt/edit_limit.h"
#include "toolkit/rules/edit_limit.h"

namespace {

[[noreturn]] void failCheck(const char* what) {
  std::fprintf(stderr, "codepage_fuzz: %s\n", what);
  std::abort();
}

void check(bool holds, const char* what) {
  if (!holds) failCheck(what);
}

// Well-formed UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool isWellFormedUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      ++at;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
    } else {
      return false;
    }
    if (text.size() - at < length) return false;
    for (std::size_t index = 1; index < length; ++index) {
      const auto next = static_cast<unsigned char>(text[at + index]);
      if ((next & 0xC0) != 0x80) return false;
      value = value << 6 | (next & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
      return false;
    at += length;
  }
  return true;
}

// `input` converted by iconv alone, or nullopt when iconv refuses some of it.
std::optional<std::string> strictlyConvert(iconv_t handle, std::string_view input) {
  if (handle == reinterpret_cast<iconv_t>(-1)) std::abort();
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  std::string output(input.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  if (iconv(handle, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) return {};
  if (iconv(handle, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) return {};
  output.resize(output.size() - outLeft);
  return output;
}

// The code-page bytes as UTF-8, or nullopt when they are not valid GB18030.
std::optional<std::string> strictlyToUtf8(std::string_view bytes) {
  static const iconv_t handle = iconv_open("UTF-8", "GB18030");
  return strictlyConvert(handle, bytes);
}

// The UTF-8 text as code-page bytes, or nullopt when it holds a character the system's GB18030
// converter has no bytes for (glibc leaves a few private-use code points unmapped).
std::optional<std::string> strictlyFromUtf8(std::string_view utf8) {
  static const iconv_t handle = iconv_open("GB18030", "UTF-8");
  return strictlyConvert(handle, utf8);
}

void checkFromCodepage(std::string_view bytes) {
  const std::string utf8 = qr::codepage::toUtf8(bytes);
  check(isWellFormedUtf8(utf8), "toUtf8 gave malformed UTF-8");
  const std::optional<std::string> expected = strictlyToUtf8(bytes);
  if (!expected) return;
  check(utf8 == *expected, "toUtf8 differs from iconv on valid input");
  check(qr::codepage::fromUtf8(utf8).view() == bytes, "code page to UTF-8 and back differs");
}

void checkFromUtf8(std::string_view utf8) {
  const qr::Text bytes = qr::codepage::fromUtf8(utf8);
  check(bytes.isNull() == utf8.empty(), "fromUtf8 null for a non-empty text, or not for \"\"");
  check(qr::codepage::encodedSize(utf8) == bytes.size(), "encodedSize disagrees with fromUtf8");
  check(strictlyToUtf8(bytes.view()).has_value(), "fromUtf8 gave invalid bytes");
  if (!isWellFormedUtf8(utf8) || !strictlyFromUtf8(utf8)) return;
  check(qr::codepage::toUtf8(bytes.view()) == utf8, "UTF-8 to code page and back differs");
}

// ---- The edit box's cut --------------------------------------------------------------------

using toolkit::rules::UnitRange;

std::u16string remove(std::u16string text, UnitRange range) {
  return text.erase(range.begin, range.end - range.begin);
}

bool isHigh(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLow(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether a cut at `at` parts a surrogate pair or a CR LF.
bool partsPair(std::u16string_view text, std::size_t at) {
  return at > 0 && at < text.size() &&
         ((isHigh(text[at - 1]) && isLow(text[at])) ||
          (text[at - 1] == u'\r' && text[at] == u'\n'));
}

bool hasLoneSurrogate(std::u16string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (isHigh(text[at]) && at + 1 < text.size() && isLow(text[at + 1]))
      ++at;
    else if (isHigh(text[at]) || isLow(text[at]))
      return true;
  }
  return false;
}

std::size_t bytes(std::u16string_view text) {
  return toolkit::editBytes(text);
}

qr::Text codePageBytes(std::u16string_view text) {
  return qr::codepage::fromUtf8(
      QStringView(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString());
}

// The cut of an insertion known by its place (as Qt reports it).
void checkInsertionCut(std::u16string_view text, UnitRange insertion, std::size_t limit) {
  const UnitRange cut = toolkit::rules::overflowOfInsertion(text, insertion, limit, bytes);
  const std::size_t begin = insertion.begin;
  const std::size_t end = insertion.end;
  if (bytes(text) <= limit) {
    check(cut.empty(), "a text within the limit was cut");
    return;
  }
  if (cut.empty()) {
    check(begin == end, "a text over the limit was left whole");
    return;
  }
  check(cut.begin >= begin && cut.end == end, "the cut lies outside the insertion");

  const std::u16string text16(text);
  const std::u16string rest = remove(text16, {begin, end});
  const std::u16string kept = remove(text16, cut);
  if (bytes(rest) <= limit) check(bytes(kept) <= limit, "the cut leaves the text over the limit");
  // Where the insertion's own edges part no pair, neither does the cut.
  if (!partsPair(text, begin) && !partsPair(text, end))
    check(!partsPair(text, cut.begin), "the cut parts a pair");

  // As code-page bytes, what is kept is the start of the insertion: no character is cut apart.
  const qr::Text insertionBytes = codePageBytes(text.substr(begin, end - begin));
  const qr::Text keptBytes = codePageBytes(text.substr(begin, cut.begin - begin));
  check(insertionBytes.view().starts_with(keptBytes.view()), "the cut parts a character");

  // As much as fits: one more whole character would not. Lone surrogates, or an insertion that
  // parts a pair (Qt's document never reports one), may pair up across the cut, which counting
  // each character alone cannot foresee; the cut then keeps less, never more.
  const bool wellFormed =
      !hasLoneSurrogate(text) && !partsPair(text, begin) && !partsPair(text, end);
  if (cut.begin < end && bytes(rest) <= limit && wellFormed) {
    const std::size_t next = toolkit::rules::characterLength(text.substr(0, end), cut.begin);
    check(bytes(remove(text16, {cut.begin + next, end})) > limit,
          "the cut removes more than it must");
  }
}

// The same change seen as the text before and after it (as Win32 sees it).
void checkChangeCut(std::u16string_view before, std::u16string_view after, std::size_t limit) {
  const UnitRange inserted = toolkit::rules::insertedPart(before, after);
  check(inserted.begin <= inserted.end && inserted.end <= after.size(),
        "the inserted part lies outside the text");
  const std::size_t tail = after.size() - inserted.end;
  check(inserted.begin <= before.size() && tail <= before.size() - inserted.begin &&
            before.substr(0, inserted.begin) == after.substr(0, inserted.begin) &&
            before.substr(before.size() - tail) == after.substr(inserted.end),
        "the inserted part leaves out a change");
  check(!partsPair(after, inserted.begin) && !partsPair(after, inserted.end),
        "the inserted part parts a pair");
  checkInsertionCut(after, inserted, limit);
}

void checkCut(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return;
  // The limit the program uses, mostly; any other small one now and then.
  const std::size_t limit = data[0] < 128 ? 120 : data[0] - 128;
  const bool rawUnits = (data[1] & 1) != 0;
  const std::size_t wantedPosition = data[2] | data[3] << 8;
  const std::size_t wantedAdded = data[4] | data[5] << 8;
  data += 6;
  size -= 6;
  const QString qtText =
      rawUnits
          ? QString(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2))
          : QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::u16string text(QStringView(qtText).utf16(), static_cast<std::size_t>(qtText.size()));
  // Positions a little past the end too: the document reports such insertions.
  const std::size_t position = wantedPosition % (text.size() + 2);
  const std::size_t added = wantedAdded % (text.size() + 3);
  const UnitRange insertion = toolkit::rules::insertionWithin(text.size(), position, added);
  checkInsertionCut(text, insertion, limit);
  checkChangeCut(remove(text, insertion), text, limit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A text ends at its first NUL, as every text the program passes on does.
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  checkFromCodepage(text);
  checkFromUtf8(text);
  checkCut(data, size);
  return 0;
}
