// SPDX-License-Identifier: MIT
#include "toolkit/rules/paths.h"

namespace toolkit::rules {

Path joinPath(const Path& directory, std::string_view name, PathStyle style) {
  const char separator[] = {style.separator, '\0'};
  return Path::of(qr::join({directory.view(), separator, name}).view());
}

Path directoryOf(const Path& file, PathStyle style) {
  const std::string_view path = file.view();
  std::size_t last = std::string_view::npos;
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (path[at] == style.separator) {
      last = at;
    } else if (style.bytes == PathBytes::DoubleByte &&
               static_cast<unsigned char>(path[at]) >= 0x81) {
      ++at;  // the second byte belongs to the same character, whatever its value
    }
  }
  if (last == std::string_view::npos) return {};
  return Path::of(path.substr(0, last));
}

}  // namespace toolkit::rules
