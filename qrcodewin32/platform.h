// SPDX-License-Identifier: MIT
// What the library asks of the operating system, one file per platform: platform_posix.cpp
// (iconv, a temporary file and rename) and platform_windows.cpp (the Win32 code page
// functions, a temporary file and MoveFileExW; its conversion rules are utf16_conversion.h's).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#if !defined(_WIN32)
#include <sys/types.h>
#endif

namespace qrcodewin32 {

// The UTF-8 form of the replacement character U+FFFD, which stands for invalid bytes.
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// GB18030 (the program's code page) to UTF-8. A byte that does not start a valid sequence
// becomes U+FFFD and conversion resumes right after it, so the result is always valid UTF-8 and
// every byte leaves a trace. On Windows without code page 54936 (Wine) the GBK code page 936
// stands in: its two-byte characters convert, a four-byte sequence is then invalid (its lead
// bytes become U+FFFD, its digits stay). Throws std::bad_alloc.
std::string codePageToUtf8(std::string_view message);

// Writes `bytes` to a new temporary file beside `path` and moves it over `path` in one step,
// so readers see the old file or the whole new one. Returns 0 on success, else an errno value
// for the step that failed, after removing the temporary file; the old file is then untouched.
// `path` (bytes of the code page on Windows, of the file system elsewhere) must not be null or
// empty (EINVAL).
//   POSIX:   the new file gets the old file's permission bits (a new one 0666 less the umask);
//            no fsync: readers are safe, a power failure may lose the file.
//   Windows: the path is converted to UTF-16 as codePageToUtf8() reads the code page (EILSEQ
//            when it cannot be); the move is written through to the disk. Win32 errors map to
//            errno values (see win32Errno() there).
int replaceFile(const char* path, std::span<const std::uint8_t> bytes);

// The system's own code for why the last replaceFile() failed: the Win32 error on Windows, the
// errno value elsewhere; 0 after a success.
unsigned long lastReplaceError() noexcept;

// Leaves an entry point's failure for its caller: `error` in errno, then, on Windows,
// `systemError` as the thread's last error (SetLastError), the very last call, so that
// GetLastError() still gives it when the entry point has returned.
void reportFailure(int error, unsigned long systemError) noexcept;

#if !defined(_WIN32)
// The process's umask, read without changing it where the system allows.
mode_t currentUmask();
#endif

}  // namespace qrcodewin32
