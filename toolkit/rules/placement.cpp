// SPDX-License-Identifier: MIT
#include "toolkit/rules/placement.h"

#include <algorithm>

namespace toolkit::rules {

Point centredOn(const Area& screen, int width, int height) {
  return {screen.left + std::max(0, (screen.width - width) / 2),
          screen.top + std::max(0, (screen.height - height) / 2)};
}

}  // namespace toolkit::rules
