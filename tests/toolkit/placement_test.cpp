// SPDX-License-Identifier: MIT
// Where a centred window goes.
#include "toolkit/rules/placement.h"

#include <gtest/gtest.h>

namespace {

using toolkit::rules::centredOn;
using toolkit::rules::Point;

TEST(Centring, HalvesTheSpaceLeftWithIntegerDivision) {
  struct Case {
    const char* name;
    toolkit::rules::Area screen;
    int width, height;
    Point at;
  };
  const Case cases[] = {
      {"main window on 1280 x 1024", {0, 0, 1280, 1024}, 789, 551, {245, 236}},
      {"about window on 1280 x 1024", {0, 0, 1280, 1024}, 467, 320, {406, 352}},
      {"main window on 1920 x 1080", {0, 0, 1920, 1080}, 789, 551, {565, 264}},
      {"odd space rounds down", {0, 0, 800, 600}, 789, 551, {5, 24}},
      {"exact fit", {0, 0, 789, 551}, 789, 551, {0, 0}},
      {"larger than the screen keeps the title bar on it", {0, 0, 640, 480}, 789, 551, {0, 0}},
      {"a screen left of and below the first", {-1280, 100, 1280, 1024}, 789, 551, {-1035, 336}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(centredOn(c.screen, c.width, c.height), c.at);
  }
}

}  // namespace
