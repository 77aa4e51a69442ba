// SPDX-License-Identifier: MIT
// Files named by UTF-16 paths, for what the backend gets from the system as such (a save
// dialog's answer), so that no character is lost to a code page on the way.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "toolkit/system.h"

namespace toolkit::win32 {

// replaceFile() (toolkit/system.h) for a UTF-16 path.
WriteResult replaceFileAt(const std::wstring& file, std::span<const std::uint8_t> bytes);

// readWholeFile() (toolkit/system.h) for a UTF-16 path.
qr::ByteSet readWholeFileAt(const std::wstring& file);

// Opens an existing file to read it, as every reader of the program does: others may read it
// and may replace or delete it meanwhile (another copy of the program saving its picture), but
// nobody may write into it. INVALID_HANDLE_VALUE when it cannot be opened.
HANDLE openForReading(const std::wstring& file);

}  // namespace toolkit::win32
