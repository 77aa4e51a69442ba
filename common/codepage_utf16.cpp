// SPDX-License-Identifier: MIT
#include "common/codepage_utf16.h"

#include <algorithm>
#include <cstring>

namespace qr::codepage {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
// Code-page bytes converted at a time without the heap; a byte gives at most one UTF-16 unit.
constexpr std::size_t kPiece = 512;

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The well-formed UTF-8 sequence at the start of `text`: its length and value, or length 0.
struct Decoded {
  std::size_t length = 0;
  char32_t value = 0;
};

Decoded decodeUtf8(std::string_view text) {
  const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead};
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range the second byte must lie in
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return {};
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return {};
  char32_t value = lead & (0x7F >> length);
  for (std::size_t at = 1; at < length; ++at) {
    if (!isContinuation(byte(at))) return {};
    value = value << 6 | (byte(at) & 0x3F);
  }
  return {length, value};
}

// The UTF-8 form of `value` into `out`; returns its length.
std::size_t encodeUtf8(char32_t value, char (&out)[4]) {
  if (value < 0x80) {
    out[0] = static_cast<char>(value);
    return 1;
  }
  if (value < 0x800) {
    out[0] = static_cast<char>(0xC0 | value >> 6);
    out[1] = static_cast<char>(0x80 | (value & 0x3F));
    return 2;
  }
  if (value < 0x10000) {
    out[0] = static_cast<char>(0xE0 | value >> 12);
    out[1] = static_cast<char>(0x80 | (value >> 6 & 0x3F));
    out[2] = static_cast<char>(0x80 | (value & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | value >> 18);
  out[1] = static_cast<char>(0x80 | (value >> 12 & 0x3F));
  out[2] = static_cast<char>(0x80 | (value >> 6 & 0x3F));
  out[3] = static_cast<char>(0x80 | (value & 0x3F));
  return 4;
}

// The character at the start of `units` (a pair counts as one): its value and units taken.
std::pair<char32_t, std::size_t> nextCharacter(std::u16string_view units) {
  const char16_t first = units[0];
  if (isHighSurrogate(first) && units.size() > 1 && isLowSurrogate(units[1]))
    return {0x10000 + ((first - 0xD800) << 10 | (units[1] - 0xDC00)), 2};
  if (isHighSurrogate(first) || isLowSurrogate(first)) return {kReplacement, 1};
  return {first, 1};
}

// The longest start of `bytes`, at most `limit` bytes, that ends between characters.
std::size_t pieceEnd(std::string_view bytes, std::size_t limit) {
  if (bytes.size() <= limit) return bytes.size();
  std::size_t end = 0;
  while (true) {
    const std::size_t length = characterLength(bytes.substr(end));
    if (end + length > limit) return end;
    end += length;
  }
}

}  // namespace

Utf16CodePage::Utf16CodePage(const SystemConverter& system)
    : system_(system),
      codePage_(system.hasCodePage(kGb18030CodePage) ? kGb18030CodePage : kGbkCodePage) {}

std::u16string Utf16CodePage::toUtf16(std::string_view bytes) const {
  if (bytes.empty()) return {};
  const int needed = system_.toUtf16(codePage_, bytes, {});
  if (needed <= 0) return {};
  std::u16string units(static_cast<std::size_t>(needed), u'\0');
  const int written = system_.toUtf16(codePage_, bytes, units);
  units.resize(static_cast<std::size_t>(std::max(written, 0)));
  return units;
}

std::string Utf16CodePage::fromUtf16(std::u16string_view text) const {
  if (text.empty()) return {};
  const int needed = system_.fromUtf16(codePage_, text, {});
  if (needed <= 0) return {};
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  const int written = system_.fromUtf16(codePage_, text, bytes);
  bytes.resize(static_cast<std::size_t>(std::max(written, 0)));
  return bytes;
}

std::size_t Utf16CodePage::bytesOf(std::u16string_view text) const {
  if (text.empty()) return 0;
  return static_cast<std::size_t>(std::max(system_.fromUtf16(codePage_, text, {}), 0));
}

std::string Utf16CodePage::toUtf8(std::string_view bytes) const {
  return utf16ToUtf8(toUtf16(bytes));
}

std::size_t Utf16CodePage::toUtf8(std::string_view bytes, std::span<char> out) const noexcept {
  if (out.empty()) return 0;
  const std::size_t room = out.size() - 1;  // the NUL's place
  std::size_t used = 0;
  bool full = false;
  while (!bytes.empty() && !full) {
    const std::size_t taken = pieceEnd(bytes, kPiece);
    char16_t units[kPiece];
    const int count =
        system_.toUtf16(codePage_, bytes.substr(0, taken), std::span<char16_t>(units));
    if (count <= 0) break;
    std::u16string_view rest(units, static_cast<std::size_t>(count));
    while (!rest.empty()) {
      const auto [value, length] = nextCharacter(rest);
      char encoded[4];
      const std::size_t size = encodeUtf8(value, encoded);
      if (size > room - used) {
        full = true;
        break;
      }
      std::memcpy(out.data() + used, encoded, size);
      used += size;
      rest.remove_prefix(length);
    }
    bytes.remove_prefix(taken);
  }
  out[used] = '\0';
  return used;
}

Text Utf16CodePage::fromUtf8(std::string_view utf8) const {
  return Text::copy(fromUtf16(utf8ToUtf16(utf8)));
}

std::size_t Utf16CodePage::encodedSize(std::string_view utf8) const {
  return bytesOf(utf8ToUtf16(utf8));
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string units;
  units.reserve(utf8.size());
  while (!utf8.empty()) {
    const Decoded decoded = decodeUtf8(utf8);
    std::size_t step = decoded.length;
    if (step == 0) {
      // The lead byte and the continuation bytes behind it stand as one replacement.
      step = 1;
      while (step < utf8.size() && step < 4 &&
             isContinuation(static_cast<unsigned char>(utf8[step])))
        ++step;
      units.push_back(kReplacement);
    } else if (decoded.value >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((decoded.value - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((decoded.value - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(decoded.value));
    }
    utf8.remove_prefix(step);
  }
  return units;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string utf8;
  utf8.reserve(text.size() * 3);
  while (!text.empty()) {
    const auto [value, length] = nextCharacter(text);
    char encoded[4];
    utf8.append(encoded, encodeUtf8(value, encoded));
    text.remove_prefix(length);
  }
  return utf8;
}

std::size_t characterLength(std::string_view bytes) noexcept {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x81 || lead == 0xFF || bytes.size() < 2) return 1;
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second >= 0x30 && second <= 0x39) return bytes.size() >= 4 ? 4 : 1;
  return 2;
}

}  // namespace qr::codepage
