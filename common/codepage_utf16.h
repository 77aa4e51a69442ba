// SPDX-License-Identifier: MIT
// The program's code page as the Windows edition converts it: through UTF-16 with the system's
// converters, GB18030 (54936) where the system has it, else GBK (936). The rules live here,
// apart from the system, so that they run on any platform against a converter that acts as
// Windows' does; toolkit/win32/system/codepage.cpp hands in the real one. UTF-8 is converted
// here, with the same rule for malformed input as common/codepage.cpp on Linux.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "common/text.h"

namespace qr::codepage {

inline constexpr unsigned kGb18030CodePage = 54936;
inline constexpr unsigned kGbkCodePage = 936;

// A system's converters between its code pages and UTF-16, with the contract of Windows'
// MultiByteToWideChar and WideCharToMultiByte called without flags: each converts all of its
// input into `out` and returns the units or bytes written, or, for an empty `out`, how many it
// needs; 0 when it fails (no room, an unknown code page). Decoding gives U+FFFD for bytes that
// are not valid; encoding gives '?' for characters the code page lacks.
struct SystemConverter {
  bool (*hasCodePage)(unsigned codePage);
  int (*toUtf16)(unsigned codePage, std::string_view bytes, std::span<char16_t> out);
  int (*fromUtf16)(unsigned codePage, std::u16string_view text, std::span<char> out);
};

class Utf16CodePage {
 public:
  // Chooses the code page once: GB18030 where `system` has it, else GBK, which lacks only the
  // characters outside GBK.
  explicit Utf16CodePage(const SystemConverter& system);

  unsigned codePage() const { return codePage_; }

  // Code-page bytes to UTF-16 and back; empty for empty input or a failed conversion.
  std::u16string toUtf16(std::string_view bytes) const;
  std::string fromUtf16(std::u16string_view text) const;
  // The bytes `text` takes in the code page: CR LF 2, a GBK character 2, a four-byte GB18030
  // sequence 4 (a character GBK lacks takes the 1 of its '?').
  std::size_t bytesOf(std::u16string_view text) const;

  // common/codepage.h's conversions over this system's converter.
  std::string toUtf8(std::string_view bytes) const;
  // Into `out`, NUL-terminated, cut after the last whole character that fits; converts in
  // pieces on the stack, cut between code-page characters, so it takes no memory.
  std::size_t toUtf8(std::string_view bytes, std::span<char> out) const noexcept;
  Text fromUtf8(std::string_view utf8) const;
  std::size_t encodedSize(std::string_view utf8) const;

 private:
  SystemConverter system_;
  unsigned codePage_;
};

// UTF-8 to UTF-16. A malformed sequence (an overlong form, a surrogate, a value above
// U+10FFFF, a cut or stray byte) becomes one U+FFFD for its lead byte and the continuation
// bytes after it, at most four bytes in all.
std::u16string utf8ToUtf16(std::string_view utf8);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// How many bytes the code-page character starting `bytes` takes, as GB18030 lays them out:
// 4 for a lead byte (0x81-0xFE) followed by a digit with four bytes left, 2 for a lead byte
// followed by any byte, else 1. Says where a text may be cut, not whether it is valid.
std::size_t characterLength(std::string_view bytes) noexcept;

}  // namespace qr::codepage
