// SPDX-License-Identifier: MIT
// System services: paths, the program's own file, the current directory, whole files, run-time
// library loading and the end of the process. No window system here, so the shell and the
// encoder calls are tested without a display. Each platform realises this header in a file of
// its own: toolkit/posix/system.cpp on Linux, toolkit/win32/system/system.cpp on Windows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "common/text.h"

namespace toolkit {

// A file-system path in the platform's own encoding: native bytes on Linux (passed to the
// system as they are), code-page text on Windows. A directory is kept without a trailing
// separator; the empty path is the file-system root. Copies take new blocks through
// qr::allocate(), so running out of memory reaches the fatal path.
class Path {
 public:
  Path() = default;
  // Copies `bytes`, which are in the platform's path encoding.
  static Path of(std::string_view bytes) { return Path(qr::Text::copy(bytes)); }
  Path copy() const { return of(view()); }

  const char* c_str() const { return bytes_.c_str(); }  // "" for the empty path
  std::string_view view() const { return bytes_.view(); }
  bool empty() const { return bytes_.empty(); }

 private:
  explicit Path(qr::Text bytes) : bytes_(std::move(bytes)) {}
  qr::Text bytes_;
};

// The platform's path separator.
char pathSeparator();
// `directory`, the separator, then `name` (a file name in the path encoding, no separator).
Path joinPath(const Path& directory, std::string_view name);
// Everything before the last separator of `file`: empty for a file at the root or for a bare
// name without any separator.
Path directoryOf(const Path& file);

// The full path of the running program; empty if unknown.
Path programPath();
// Makes `directory` the current directory (the empty path: the root); false when that fails.
bool setCurrentDirectory(const Path& directory);
// The folder for this user's files of the program called `name` (a plain file name), for what
// cannot go beside the program: on Linux $XDG_DATA_HOME/name, or ~/.local/share/name when that
// variable is unset or not an absolute path; on Windows %LOCALAPPDATA%\name. It is made, with
// any missing parent (new ones private to the user on Linux), on each call. Empty when there
// is no such folder, it cannot be made, or (Windows) its path does not survive the code page.
Path userDataFolder(std::string_view name);
// The whole content of a file; empty when it is missing, unreadable, empty, not a regular file
// (a pipe or device is not waited on) or larger than anything the picture box could show
// (256 MiB).
qr::ByteSet readWholeFile(const Path& file);

// How replacing a file's content ended.
enum class WriteResult { Written, NoPermission, NoSpace, Failed };
// Makes `bytes` the whole content of `file`, atomically: they go into a new file in the same
// folder, which is flushed to the disk and then renamed over `file`. Readers see the old
// content or all of the new, never a part; on failure nothing new is left behind and an
// existing `file` is untouched. An existing file is replaced (whoever asked has agreed to
// that) and keeps its permission bits; a new one gets the usual ones for new files.
WriteResult replaceFile(const Path& file, std::span<const std::uint8_t> bytes);
// Why a write failed, as the line (code page) a message to the user gives; for Written and
// Failed the general reason.
const char* writeFailureText(WriteResult result);

// Run-time library loading (Windows' LoadLibrary / GetProcAddress / FreeLibrary).
using LibraryHandle = void*;
// Loads a shared library: a path with a separator is taken as it is, a bare file name goes
// through the system's search for libraries, which on Windows is narrowed to the program's
// folder and the system folder (never the current directory or PATH, where anyone may leave a
// file of that name). Null when it cannot be loaded; a file at a path that is cut short is
// refused before the loader maps it.
LibraryHandle loadLibrary(const Path& path);
// The address of an exported function, or null.
void* findEntryPoint(LibraryHandle library, const char* name);
// Releases a handle from loadLibrary(); null does nothing.
void freeLibrary(LibraryHandle library);

// Ends the process at once with `status` (-1 shows as 255 to a POSIX parent), without running
// exit handlers or destructors; flushes nothing. Takes no memory.
[[noreturn]] void endProcess(int status);

}  // namespace toolkit
