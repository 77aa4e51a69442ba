// SPDX-License-Identifier: MIT
// Windows' code-page converters as glibc's iconv plays them, so that the Windows edition's rules
// over them run on Linux: code page 54936 is iconv's GB18030, 936 its CP936. The contracts are
// those of MultiByteToWideChar and WideCharToMultiByte (common/codepage_utf16.h); what the real
// converters do with invalid input is not copied, so tests compare valid text only, or their
// own rules.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace windows_converter {

// A Windows, which has both code pages; and Wine 8, which lacks 54936.
bool hasCodePageWithGb18030(unsigned codePage);
bool hasCodePageWithoutGb18030(unsigned codePage);

// MultiByteToWideChar without flags: a byte that starts no valid sequence gives U+FFFD.
int toUtf16(unsigned codePage, std::string_view bytes, std::span<char16_t> out);
// WideCharToMultiByte without flags: a character the code page lacks gives '?'.
int fromUtf16(unsigned codePage, std::u16string_view text, std::span<char> out);
// MultiByteToWideChar with MB_ERR_INVALID_CHARS: all of `bytes` or false.
bool toUtf16Strictly(unsigned codePage, std::string_view bytes, std::u16string& units);

}  // namespace windows_converter
