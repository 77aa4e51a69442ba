// SPDX-License-Identifier: MIT
// The system services on POSIX (Linux): paths are native bytes joined with '/'.
//  [X] Program path from /proc/self/exe; directory cut at the last '/'.
//  [X] The user's data folder under $XDG_DATA_HOME or ~/.local/share, made 0700 if missing.
//  [X] Whole files read without blocking on a pipe or device, at most 256 MiB.
//  [X] Files replaced through a new file beside them, fsync and rename.
//  [X] Libraries through dlopen (symbols bound at once), a file cut short refused first.
//  [X] The end of the process through _exit.
#include "toolkit/system.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "toolkit/rules/paths.h"

namespace toolkit {
namespace {

constexpr char kSeparator = rules::kPosixPaths.separator;
constexpr std::size_t kMaxFileSize = std::size_t{256} * 1024 * 1024;

bool readAt(int fd, void* buffer, std::size_t size, off_t offset) {
  return pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

// The loader maps a library's segments straight from its file and faults
// (SIGBUS) on a page beyond the file's end, so a file cut short must be
// refused before dlopen sees it. What else a file may lack, dlopen reports.
bool segmentsLieInFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  bool whole = false;
  struct stat info {};
  ElfW(Ehdr) header{};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readAt(fd, &header, sizeof header, 0) &&
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
      header.e_phentsize == sizeof(ElfW(Phdr))) {
    const auto size = static_cast<std::uint64_t>(info.st_size);
    whole = true;
    for (unsigned index = 0; whole && index < header.e_phnum; ++index) {
      ElfW(Phdr) segment{};
      const std::uint64_t at = header.e_phoff + std::uint64_t{index} * sizeof segment;
      whole = at <= size && sizeof segment <= size - at &&
              readAt(fd, &segment, sizeof segment, static_cast<off_t>(at));
      if (whole && segment.p_type == PT_LOAD)
        whole = segment.p_offset <= size && segment.p_filesz <= size - segment.p_offset;
    }
  }
  close(fd);
  return whole;
}

}  // namespace

char pathSeparator() {
  return rules::kPosixPaths.separator;
}

Path joinPath(const Path& directory, std::string_view name) {
  return rules::joinPath(directory, name, rules::kPosixPaths);
}

Path directoryOf(const Path& file) {
  return rules::directoryOf(file, rules::kPosixPaths);
}

Path programPath() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return {};
  return Path::of(std::string_view(buffer, static_cast<std::size_t>(length)));
}

bool setCurrentDirectory(const Path& directory) {
  const char root[] = {kSeparator, '\0'};
  return chdir(directory.empty() ? root : directory.c_str()) == 0;
}

namespace {

// Makes the folder `path` (absolute) with its missing parents; what it makes is for this user
// alone, as a data folder should be. True when `path` is a folder afterwards.
bool makeFolders(const qr::Text& path) {
  const std::string_view whole = path.view();
  for (std::size_t end = whole.find(kSeparator, 1);; end = whole.find(kSeparator, end + 1)) {
    const qr::Text part = qr::Text::copy(whole.substr(0, end));
    if (mkdir(part.c_str(), 0700) != 0) {
      struct stat info {};
      if (errno != EEXIST || stat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    }
    if (end == std::string_view::npos) return true;
  }
}

// The home folder: $HOME, else the account's; null when neither is an absolute path.
const char* homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == kSeparator) return home;
  const passwd* account = getpwuid(getuid());
  if (account && account->pw_dir && account->pw_dir[0] == kSeparator) return account->pw_dir;
  return nullptr;
}

}  // namespace

Path userDataFolder(std::string_view name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find(kSeparator) != std::string_view::npos)
    return {};
  // A relative XDG_DATA_HOME is invalid and stands for the default.
  const char* data = std::getenv("XDG_DATA_HOME");
  qr::Text base;
  if (data && data[0] == kSeparator) {
    base = qr::Text::copy(data);
  } else {
    const char* home = homeFolder();
    if (!home) return {};
    base = qr::join({home, "/.local/share"});
  }
  std::string_view trimmed = base.view();
  while (trimmed.size() > 1 && trimmed.back() == kSeparator) trimmed.remove_suffix(1);
  if (trimmed == "/") trimmed = "";
  const qr::Text folder = qr::join({trimmed, "/", name});
  if (!makeFolders(folder)) return {};
  return Path::of(folder.view());
}

qr::ByteSet readWholeFile(const Path& file) {
  // Not blocking: a named pipe put in the file's place would otherwise hold
  // the program until someone writes to it. Regular files read as ever.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {};
  qr::ByteSet bytes;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<std::size_t>(info.st_size) <= kMaxFileSize) {
    bytes = qr::ByteSet::withSize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    // A file that shrank while it was read is not a whole file.
    if (done != bytes.size()) bytes.reset();
  }
  close(fd);
  return bytes;
}

namespace {

WriteResult writeResultOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return WriteResult::NoPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return WriteResult::NoSpace;
    default:
      return WriteResult::Failed;
  }
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

WriteResult replaceFile(const Path& file, std::span<const std::uint8_t> bytes) {
  const std::string_view target = file.view();
  const std::size_t slash = target.rfind(kSeparator);
  const std::string_view folder =
      slash == std::string_view::npos ? "" : target.substr(0, slash + 1);
  const std::string_view name = target.substr(folder.size());
  if (name.empty()) return WriteResult::Failed;

  // A hidden name of its own beside the target: rename() is atomic only within
  // one file system, and a file manager showing the folder does not list it.
  std::random_device random;
  int fd = -1;
  qr::Text scratch;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08x.part", static_cast<unsigned>(random()));
    scratch = qr::join({folder, ".", name, suffix});
    // 0666 less the umask: what a new file of this user gets.
    fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno != EEXIST) return writeResultOf(errno);
  }
  if (fd < 0) return WriteResult::Failed;

  struct stat existing {};
  if (stat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    (void)fchmod(fd, existing.st_mode & 07777);
  bool written = writeAll(fd, bytes) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && rename(scratch.c_str(), file.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    unlink(scratch.c_str());
    return writeResultOf(error);
  }
  // The rename itself reaches the disk with the folder's entry.
  const int directory = open(folder.empty() ? "." : qr::Text::copy(folder).c_str(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    (void)fsync(directory);
    close(directory);
  }
  return WriteResult::Written;
}

LibraryHandle loadLibrary(const Path& path) {
  if (path.empty()) return nullptr;
  // A bare name goes through the system's search, whose file is not known here.
  if (path.view().find(kSeparator) != std::string_view::npos && !segmentsLieInFile(path.c_str()))
    return nullptr;
  // Symbols are bound now, so a broken library fails here and not mid-call.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findEntryPoint(LibraryHandle library, const char* name) {
  return library ? dlsym(library, name) : nullptr;
}

void freeLibrary(LibraryHandle library) {
  if (library) dlclose(library);
}

void endProcess(int status) {
  _exit(status & 0xFF);
}

}  // namespace toolkit
