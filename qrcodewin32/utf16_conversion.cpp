// SPDX-License-Identifier: MIT
#include "qrcodewin32/utf16_conversion.h"

#include "qrcodewin32/platform.h"

namespace qrcodewin32 {
namespace {

// Length of the GB18030 sequence that starts `bytes`: 1 for ASCII and for a byte no sequence
// starts with, 2 or 4 otherwise, as far as the lead and following bytes tell. Validity of the
// whole sequence is the converter's to judge.
std::size_t sequenceLength(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x81 || lead == 0xFF || bytes.size() < 2) return 1;
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second >= 0x30 && second <= 0x39) return bytes.size() >= 4 ? 4 : 1;
  return 2;
}

void appendCharacter(char32_t value, std::string& output) {
  if (value < 0x80) {
    output.push_back(static_cast<char>(value));
  } else if (value < 0x800) {
    output.push_back(static_cast<char>(0xC0 | value >> 6));
    output.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  } else if (value < 0x10000) {
    output.push_back(static_cast<char>(0xE0 | value >> 12));
    output.push_back(static_cast<char>(0x80 | (value >> 6 & 0x3F)));
    output.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  } else {
    output.push_back(static_cast<char>(0xF0 | value >> 18));
    output.push_back(static_cast<char>(0x80 | (value >> 12 & 0x3F)));
    output.push_back(static_cast<char>(0x80 | (value >> 6 & 0x3F)));
    output.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  }
}

}  // namespace

void appendUtf8(std::u16string_view units, std::string& output) {
  for (std::size_t at = 0; at < units.size(); ++at) {
    const char16_t unit = units[at];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && at + 1 < units.size() && units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF) {
      appendCharacter(0x10000 + ((unit - 0xD800) << 10 | (units[at + 1] - 0xDC00)), output);
      ++at;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      output += kReplacementUtf8;
    } else {
      appendCharacter(static_cast<char32_t>(unit), output);
    }
  }
}

std::string codePageToUtf8Through(std::string_view message, StrictToUtf16 toUtf16) {
  std::string output;
  output.reserve(message.size() * 2);
  std::u16string units;
  // The whole message at once when it is valid, which is nearly always.
  if (toUtf16(message, units)) {
    appendUtf8(units, output);
    return output;
  }
  for (std::size_t at = 0; at < message.size();) {
    const std::string_view rest = message.substr(at);
    const std::size_t length = sequenceLength(rest);
    if (static_cast<unsigned char>(rest[0]) < 0x80) {
      output.push_back(rest[0]);
      ++at;
    } else if (toUtf16(rest.substr(0, length), units)) {
      appendUtf8(units, output);
      at += length;
    } else {
      output += kReplacementUtf8;
      ++at;
    }
  }
  return output;
}

}  // namespace qrcodewin32
