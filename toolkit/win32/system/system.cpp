// SPDX-License-Identifier: MIT
// The system services on Windows: paths are code-page text joined with '\', handed to the
// system as UTF-16 through the wide (W) functions.
//  [X] Program path from GetModuleFileNameW, however long; directory cut at the last '\',
//      stepping over double-byte characters (toolkit/rules/paths.h).
//  [X] SetCurrentDirectoryW; a drive alone ("C:") is its root.
//  [X] The user's data folder under the known folder LocalAppData, made if missing.
//  [X] Whole files through CreateFileW sharing reading and deleting (others may read, replace
//      or delete the file meanwhile, not write into it), disk files only, at most 256 MiB.
//  [X] Libraries through LoadLibraryExW searching the program's folder and the system folder
//      only (never the current directory or PATH), with no error box for a broken file (the
//      thread's error mode); GetProcAddress and FreeLibrary.
//  [X] Files replaced through a new file of a short name beside them, flushed, then MoveFileExW
//      over them.
//  [X] The end of the process through ExitProcess.
#include "toolkit/system.h"

#include <windows.h>
// After windows.h, which these need.
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <string>

#include "toolkit/rules/paths.h"
#include "toolkit/win32/system/files.h"
#include "toolkit/win32/system/text.h"

namespace toolkit {
namespace {

constexpr ULONGLONG kMaxFileSize = ULONGLONG{256} * 1024 * 1024;

std::wstring nativePath(const Path& path) {
  return win32::toWide(path.view());
}

}  // namespace

char pathSeparator() {
  return rules::kWindowsPaths.separator;
}

Path joinPath(const Path& directory, std::string_view name) {
  return rules::joinPath(directory, name, rules::kWindowsPaths);
}

Path directoryOf(const Path& file) {
  return rules::directoryOf(file, rules::kWindowsPaths);
}

Path programPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return Path::of(win32::fromWide(path).view());
    }
    if (path.size() >= 32768) return {};  // longer than any Windows path
    path.resize(path.size() * 2);
  }
}

bool setCurrentDirectory(const Path& directory) {
  std::wstring wide = nativePath(directory);
  // A drive alone ("C:") names that drive's current directory; its root is meant.
  if (wide.size() == 2 && wide[1] == L':') wide += L'\\';
  return !wide.empty() && SetCurrentDirectoryW(wide.c_str()) != 0;
}

Path userDataFolder(std::string_view name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("\\/:") != std::string_view::npos)
    return {};
  PWSTR known = nullptr;
  const HRESULT found =
      SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &known);
  std::wstring folder = SUCCEEDED(found) && known ? known : L"";
  CoTaskMemFree(known);
  if (folder.empty()) return {};
  if (folder.back() != L'\\') folder += L'\\';
  folder += win32::toWide(name);
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return {};
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  // Paths travel as code-page text: a folder whose name the code page cannot spell would be
  // another folder by the time it is used.
  qr::Text text = win32::fromWide(folder);
  if (win32::toWide(text.view()) != folder) return {};
  return Path::of(text.view());
}

qr::ByteSet readWholeFile(const Path& file) {
  return file.empty() ? qr::ByteSet() : win32::readWholeFileAt(nativePath(file));
}

namespace win32 {

qr::ByteSet readWholeFileAt(const std::wstring& file) {
  if (file.empty()) return {};
  HANDLE handle = openForReading(file);
  if (handle == INVALID_HANDLE_VALUE) return {};
  qr::ByteSet bytes;
  LARGE_INTEGER size{};
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size) && size.QuadPart > 0 &&
      static_cast<ULONGLONG>(size.QuadPart) <= kMaxFileSize) {
    bytes = qr::ByteSet::withSize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD got = 0;
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
      if (!ReadFile(handle, bytes.data() + done, want, &got, nullptr) || got == 0) break;
      done += got;
    }
    // A file that shrank while it was read is not a whole file.
    if (done != bytes.size()) bytes.reset();
  }
  CloseHandle(handle);
  return bytes;
}

namespace {

WriteResult writeResultOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
      return WriteResult::NoPermission;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return WriteResult::NoSpace;
    default:
      return WriteResult::Failed;
  }
}

}  // namespace

HANDLE openForReading(const std::wstring& file) {
  return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

WriteResult replaceFileAt(const std::wstring& file, std::span<const std::uint8_t> bytes) {
  const std::size_t slash = file.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : file.substr(0, slash + 1);
  if (folder.size() == file.size()) return WriteResult::Failed;
  // A name of its own beside the target, so the move replaces within one volume; short, so that
  // a target name as long as the file system allows leaves room for it.
  static unsigned counter = 0;
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring scratch;
  for (unsigned attempt = 0; handle == INVALID_HANDLE_VALUE && attempt < 16; ++attempt) {
    scratch = folder + L".qrgen-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(++counter) + L".part";
    handle = CreateFileW(scratch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
      return writeResultOf(GetLastError());
  }
  if (handle == INVALID_HANDLE_VALUE) return WriteResult::Failed;
  bool written = true;
  DWORD error = ERROR_SUCCESS;
  for (std::size_t done = 0; written && done < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD put = 0;
    written = WriteFile(handle, bytes.data() + done, chunk, &put, nullptr) && put == chunk;
    if (!written) error = GetLastError();
    done += put;
  }
  if (written && !FlushFileBuffers(handle)) {
    written = false;
    error = GetLastError();
  }
  CloseHandle(handle);
  if (written && !MoveFileExW(scratch.c_str(), file.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    written = false;
    error = GetLastError();
  }
  if (!written) {
    DeleteFileW(scratch.c_str());
    return writeResultOf(error);
  }
  return WriteResult::Written;
}

}  // namespace win32

WriteResult replaceFile(const Path& file, std::span<const std::uint8_t> bytes) {
  return win32::replaceFileAt(nativePath(file), bytes);
}

LibraryHandle loadLibrary(const Path& path) {
  if (path.empty()) return nullptr;
  // A broken library file must not put up the system's error box; the mode is this thread's
  // alone, so nothing else of the process is changed meanwhile.
  DWORD previous = 0;
  const bool modeSet =
      SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous) != 0;
  // The program's folder and the system's only: a file of the same name that someone left in
  // the current directory or a folder on PATH is never loaded.
  HMODULE module =
      LoadLibraryExW(nativePath(path).c_str(), nullptr,
                     LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (modeSet) SetThreadErrorMode(previous, nullptr);
  return reinterpret_cast<LibraryHandle>(module);
}

void* findEntryPoint(LibraryHandle library, const char* name) {
  if (!library || !name) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void freeLibrary(LibraryHandle library) {
  if (library) FreeLibrary(static_cast<HMODULE>(library));
}

void endProcess(int status) {
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace toolkit
