// SPDX-License-Identifier: MIT
// The library's platform pieces on POSIX systems: glibc's iconv and a rename.
#include "qrcodewin32/platform.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "qrcodewin32/write_all.h"

namespace qrcodewin32 {
namespace {

// Opened on first use and kept: opening reads conversion tables, far slower than converting.
class Gb18030ToUtf8 {
 public:
  Gb18030ToUtf8() : handle_(iconv_open("UTF-8", "GB18030")) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      // glibc always carries this converter; without it the library cannot do its work.
      std::fputs("QRCodeWin32: iconv has no GB18030 to UTF-8 converter\n", stderr);
      std::abort();
    }
  }
  ~Gb18030ToUtf8() { iconv_close(handle_); }
  Gb18030ToUtf8(const Gb18030ToUtf8&) = delete;
  Gb18030ToUtf8& operator=(const Gb18030ToUtf8&) = delete;

  std::string convert(std::string_view input) {
    std::string output;
    output.reserve(input.size() * 2);
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[512];
    while (inLeft > 0) {
      char* out = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
      output.append(buffer, static_cast<std::size_t>(out - buffer));
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      // An invalid or truncated sequence starts at `in`: its first byte stands as U+FFFD and
      // conversion resumes right after it.
      output += kReplacementUtf8;
      ++in;
      --inLeft;
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }
    return output;
  }

 private:
  iconv_t handle_;
};

// Beside the target, so the rename stays within one file system; short, so a long target name
// cannot push it past NAME_MAX.
std::string temporaryTemplate(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string directory;
  if (slash == std::string_view::npos)
    directory = ".";
  else if (slash == 0)
    directory = "/";
  else
    directory = std::string(path.substr(0, slash));
  return directory + "/.QRCodeWin32-XXXXXX";
}

int writeWhole(int descriptor, std::span<const std::uint8_t> bytes) {
  return writeAll(bytes, std::size_t{1} << 30, EIO,
                  [descriptor](const std::uint8_t* data, std::size_t size, std::size_t& written) {
                    ssize_t put = 0;
                    do {
                      put = ::write(descriptor, data, size);
                    } while (put < 0 && errno == EINTR);
                    written = put < 0 ? 0 : static_cast<std::size_t>(put);
                    return put < 0 ? errno : 0;
                  });
}

// Why the last replaceFile() failed: the library has one state anyway.
int replaceError = 0;

mode_t permissionsFor(const char* path) {
  struct stat old;
  if (::stat(path, &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 0777;
  return 0666 & ~currentUmask();
}

}  // namespace

std::string codePageToUtf8(std::string_view message) {
  static Gb18030ToUtf8 converter;
  return converter.convert(message);
}

mode_t currentUmask() {
  // Linux shows it in /proc; setting and restoring it would race with other threads.
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status))
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

int replaceFile(const char* path, std::span<const std::uint8_t> bytes) {
  replaceError = EINVAL;
  if (path == nullptr || *path == '\0') return EINVAL;
  std::string temporary = temporaryTemplate(path);
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return replaceError = errno;

  int error = writeWhole(descriptor, bytes);
  if (error == 0 && ::fchmod(descriptor, permissionsFor(path)) != 0) error = errno;
  // Linux closes the descriptor even when close() is interrupted.
  if (::close(descriptor) != 0 && errno != EINTR && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  replaceError = error;
  return error;
}

unsigned long lastReplaceError() noexcept {
  return static_cast<unsigned long>(replaceError);
}

void reportFailure(int error, unsigned long) noexcept {
  errno = error;
}

}  // namespace qrcodewin32
