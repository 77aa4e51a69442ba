// SPDX-License-Identifier: MIT
// The library's platform pieces on Windows: the Win32 code page functions and MoveFileExW.
// The conversion's rules are utf16_conversion.h's; the calls here are what is Windows.
#include "qrcodewin32/platform.h"

#include <windows.h>

#include <cerrno>
#include <climits>
#include <string>

#include "qrcodewin32/utf16_conversion.h"
#include "qrcodewin32/write_all.h"

namespace qrcodewin32 {
namespace {

// GB18030 where the system has it (every Windows since XP does); Wine 8 lacks it, and its GBK
// code page covers the one- and two-byte characters.
UINT codePage() {
  static const UINT page = IsValidCodePage(54936) ? 54936 : 936;
  return page;
}

// Converts `input` from the code page, refusing invalid sequences; false when it cannot.
bool toWide(std::string_view input, std::wstring& output) {
  output.clear();
  if (input.empty()) return true;
  if (input.size() > INT_MAX) return false;
  const int inputLength = static_cast<int>(input.size());
  const int length =
      MultiByteToWideChar(codePage(), MB_ERR_INVALID_CHARS, input.data(), inputLength, nullptr, 0);
  if (length <= 0) return false;
  output.resize(static_cast<std::size_t>(length));
  return MultiByteToWideChar(codePage(), MB_ERR_INVALID_CHARS, input.data(), inputLength,
                             output.data(), length) == length;
}

// The same for the conversion rules, which speak char16_t: a copy, never an alias.
bool toUtf16(std::string_view input, std::u16string& output) {
  std::wstring wide;
  const bool converted = toWide(input, wide);
  output.assign(wide.begin(), wide.end());
  return converted;
}

// Win32 errors as the errno values the library reports everywhere.
int win32Errno(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY:
      return EACCES;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_NO_UNICODE_TRANSLATION:
      return EILSEQ;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    default:
      return EIO;
  }
}

// Writes all of `bytes`; 0 or the Win32 error.
DWORD writeWhole(HANDLE file, std::span<const std::uint8_t> bytes) {
  return writeAll(bytes, DWORD{1} << 30, static_cast<DWORD>(ERROR_WRITE_FAULT),
                  [file](const std::uint8_t* data, std::size_t size, std::size_t& written) {
                    DWORD put = 0;
                    const BOOL done =
                        WriteFile(file, data, static_cast<DWORD>(size), &put, nullptr);
                    written = put;
                    return done ? DWORD{0} : GetLastError();
                  });
}

// Why the last replaceFile() failed, for reportFailure(): the library has one state anyway.
DWORD replaceError = 0;

int failReplace(DWORD error, int errnoValue) {
  replaceError = error;
  return errnoValue;
}

}  // namespace

std::string codePageToUtf8(std::string_view message) {
  return codePageToUtf8Through(message, toUtf16);
}

int replaceFile(const char* path, std::span<const std::uint8_t> bytes) {
  replaceError = 0;
  if (path == nullptr || *path == '\0') return failReplace(ERROR_INVALID_PARAMETER, EINVAL);
  std::wstring target;
  if (!toWide(path, target)) return failReplace(ERROR_NO_UNICODE_TRANSLATION, EILSEQ);

  // Beside the target, so the move stays within one volume; short, so that a target name as
  // long as the file system allows still leaves room for it.
  const std::size_t separator = target.find_last_of(L"\\/");
  std::wstring directory;
  if (separator != std::wstring::npos)
    directory = target.substr(0, separator + 1);
  else if (target.size() >= 2 && target[1] == L':')
    directory = target.substr(0, 2);  // "C:a.bmp": the drive's current directory

  // A fresh name: CREATE_NEW refuses one that exists, so a clash only costs another try.
  static LONG counter = 0;
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring temporary;
  DWORD error = 0;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    wchar_t name[64];
    _snwprintf(name, 64, L".QRCodeWin32-%lx-%lx.tmp", GetCurrentProcessId(),
               static_cast<unsigned long>(InterlockedIncrement(&counter)) ^ GetTickCount());
    temporary = directory + name;
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return failReplace(error, win32Errno(error));

  error = writeWhole(file, bytes);
  if (!CloseHandle(file) && error == 0) error = GetLastError();
  if (error != 0) {
    DeleteFileW(temporary.c_str());
    return failReplace(error, win32Errno(error));
  }
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
    DeleteFileW(temporary.c_str());
    // A folder at the path refuses the move as access denied; say what it is.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return failReplace(error, EISDIR);
    return failReplace(error, win32Errno(error));
  }
  return 0;
}

unsigned long lastReplaceError() noexcept {
  return replaceError;
}

void reportFailure(int error, unsigned long systemError) noexcept {
  errno = error;
  // The C runtime's errno may itself touch the thread's last error: this goes last. A failure
  // of no system call leaves the last error as it was.
  if (systemError != 0) SetLastError(static_cast<DWORD>(systemError));
}

}  // namespace qrcodewin32
