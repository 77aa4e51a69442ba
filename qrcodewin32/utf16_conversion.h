// SPDX-License-Identifier: MIT
// GB18030 to UTF-8 the way the Windows build converts it: through the system's converter to
// UTF-16, which takes all of its input or refuses it (MultiByteToWideChar with
// MB_ERR_INVALID_CHARS). Apart from the system, so that the rules run on any platform against
// a converter that acts as Windows' does; platform_windows.cpp hands in the real one.
#pragma once

#include <string>
#include <string_view>

namespace qrcodewin32 {

// Converts all of `bytes` to UTF-16 into `units`; false when any sequence is invalid.
using StrictToUtf16 = bool (*)(std::string_view bytes, std::u16string& units);

// codePageToUtf8() (platform.h) through `toUtf16`: the whole message at once when it is valid,
// else one character at a time, where a byte that starts no valid sequence becomes U+FFFD and
// conversion resumes right after it. Throws std::bad_alloc.
std::string codePageToUtf8Through(std::string_view message, StrictToUtf16 toUtf16);

// Appends the UTF-8 form of `units`; an unpaired surrogate becomes U+FFFD.
void appendUtf8(std::u16string_view units, std::string& output);

}  // namespace qrcodewin32
