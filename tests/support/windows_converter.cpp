// SPDX-License-Identifier: MIT
#include "windows_converter.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace windows_converter {
namespace {

const char* iconvName(unsigned codePage) {
  switch (codePage) {
    case 54936:
      return "GB18030";
    case 936:
      return "CP936";
    default:
      return nullptr;
  }
}

// Converts `input` with a fresh iconv; at a sequence it cannot convert, `onError` is told the
// rest of the input and the output so far and returns how many input bytes to step over, or 0
// to give up. False when the converter cannot be opened or `onError` gave up.
template <class OnError>
bool convert(const char* to, const char* from, std::string_view input, std::string& output,
             OnError onError) {
  iconv_t handle = iconv_open(to, from);
  if (handle == reinterpret_cast<iconv_t>(-1)) return false;
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  bool whole = true;
  while (inLeft > 0) {
    char buffer[256];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    const std::size_t step = onError(std::string_view(in, inLeft), output);
    if (step == 0) {
      whole = false;
      break;
    }
    in += step;
    inLeft -= step;
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(handle);
  return whole;
}

std::u16string unitsOf(const std::string& utf16le) {
  std::u16string units(utf16le.size() / 2, u'\0');
  for (std::size_t at = 0; at < units.size(); ++at)
    units[at] = static_cast<char16_t>(static_cast<unsigned char>(utf16le[2 * at]) |
                                      static_cast<unsigned char>(utf16le[2 * at + 1]) << 8);
  return units;
}

template <class Unit>
int deliver(const std::basic_string<Unit>& converted, std::span<Unit> out) {
  if (out.empty()) return static_cast<int>(converted.size());
  if (out.size() < converted.size()) return 0;  // ERROR_INSUFFICIENT_BUFFER
  std::memcpy(out.data(), converted.data(), converted.size() * sizeof(Unit));
  return static_cast<int>(converted.size());
}

}  // namespace

bool hasCodePageWithGb18030(unsigned codePage) {
  return iconvName(codePage) != nullptr;
}

bool hasCodePageWithoutGb18030(unsigned codePage) {
  return codePage == 936;
}

int toUtf16(unsigned codePage, std::string_view bytes, std::span<char16_t> out) {
  const char* name = iconvName(codePage);
  std::string utf16le;
  if (!name || bytes.empty()) return 0;
  convert("UTF-16LE", name, bytes, utf16le, [](std::string_view, std::string& output) {
    output += "\xFD\xFF";
    return std::size_t{1};
  });
  return deliver(unitsOf(utf16le), out);
}

int fromUtf16(unsigned codePage, std::u16string_view text, std::span<char> out) {
  const char* name = iconvName(codePage);
  if (!name || text.empty()) return 0;
  std::string utf16le;
  for (const char16_t unit : text) {
    utf16le.push_back(static_cast<char>(unit & 0xFF));
    utf16le.push_back(static_cast<char>(unit >> 8));
  }
  std::string bytes;
  convert(name, "UTF-16LE", utf16le, bytes, [](std::string_view rest, std::string& output) {
    output += '?';
    // A pair stands for one character; anything else is one unit.
    const auto unit = [&rest](std::size_t at) {
      return static_cast<unsigned>(static_cast<unsigned char>(rest[at]) |
                                   static_cast<unsigned char>(rest[at + 1]) << 8);
    };
    const bool pair = rest.size() >= 4 && unit(0) >= 0xD800 && unit(0) <= 0xDBFF &&
                      unit(2) >= 0xDC00 && unit(2) <= 0xDFFF;
    return std::size_t{pair ? 4u : 2u};
  });
  return deliver(bytes, out);
}

bool toUtf16Strictly(unsigned codePage, std::string_view bytes, std::u16string& units) {
  units.clear();
  const char* name = iconvName(codePage);
  std::string utf16le;
  if (!name) return false;
  if (!convert("UTF-16LE", name, bytes, utf16le,
               [](std::string_view, std::string&) { return std::size_t{0}; }))
    return false;
  units = unitsOf(utf16le);
  return true;
}

}  // namespace windows_converter
