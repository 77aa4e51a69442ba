// SPDX-License-Identifier: MIT
// Where a window centred on the screen goes, for every backend, in whatever unit the platform
// places windows (Qt's logical pixels, Windows' device pixels).
#pragma once

namespace toolkit::rules {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Area {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Top-left corner of a window of outer size `width` × `height` centred on `screen`:
// (screen − window) / 2 on each axis, integer division truncating towards zero. A window
// larger than the screen keeps its title bar on it (offset 0), where it can be grabbed.
Point centredOn(const Area& screen, int width, int height);

}  // namespace toolkit::rules
