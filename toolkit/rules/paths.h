// SPDX-License-Identifier: MIT
// Joining a path and finding a file's folder, for the system services of every platform. A
// platform differs only in its separator and in how its path bytes are laid out.
#pragma once

#include <string_view>

#include "toolkit/system.h"

namespace toolkit::rules {

// How a platform's path bytes are laid out, as far as finding a separator is concerned.
enum class PathBytes {
  // Any byte equal to the separator is one (UTF-8 and other encodings in which no byte of a
  // longer character can be mistaken for it).
  Plain,
  // The code page: a byte from 0x81 on begins a character of two bytes (GBK), or two such
  // pairs (GB18030's four-byte sequences), whose second byte may be the separator's 0x5C.
  DoubleByte,
};

struct PathStyle {
  char separator;
  PathBytes bytes;
};
inline constexpr PathStyle kPosixPaths{'/', PathBytes::Plain};
inline constexpr PathStyle kWindowsPaths{'\\', PathBytes::DoubleByte};

// `directory`, the separator, then `name` (a file name, no separator). The empty directory is
// the root, so a name joined to it is the root's file.
Path joinPath(const Path& directory, std::string_view name, PathStyle style);

// Everything before the last separator of `file`: empty for a file at the root or for a bare
// name. A drive's root on Windows gives the drive alone ("C:").
Path directoryOf(const Path& file, PathStyle style);

}  // namespace toolkit::rules
