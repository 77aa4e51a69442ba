// SPDX-License-Identifier: MIT
// The Windows edition's one crossing between the program's code-page bytes and UTF-16, the
// text of every wide (W) function. The program's code page is GB18030 (54936) where the
// system has it, as every Windows does; a system without it (Wine 8) gets GBK (936), which
// lacks only the characters outside GBK. The rules are common/codepage_utf16.h's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/codepage_utf16.h"
#include "common/text.h"

namespace toolkit::win32 {

// The code page over the system's converters (toolkit/win32/system/codepage.cpp).
const qr::codepage::Utf16CodePage& systemCodePage();

// 54936 where IsValidCodePage says the system has it, else 936. Decided once.
unsigned programCodePage();

// Code-page bytes to UTF-16; null reads as empty. Bytes that are not valid in the code page
// become the system's replacement character; nothing is dropped.
std::wstring toWide(std::string_view bytes);
std::wstring toWide(const char* text);
// UTF-16 to code-page bytes; empty gives the null text. A character the code page lacks
// becomes '?' (only under 936).
qr::Text fromWide(std::wstring_view text);
// How many code-page bytes `text` takes: CR LF counts 2, a GBK character 2, a four-byte
// GB18030 sequence 4.
std::size_t codePageBytes(std::wstring_view text);

// UTF-16 and UTF-8, for what reaches a console or a log.
std::string wideToUtf8(std::wstring_view text);
std::wstring utf8ToWide(std::string_view text);

}  // namespace toolkit::win32
