// SPDX-License-Identifier: MIT
// DPI scaling and the paths of the Windows system services.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/system.h"
#include "toolkit/win32/geometry.h"

namespace {

TEST(DpiScaling, KeepsPixelsAt96AndRoundsElsewhere) {
  struct Case {
    int length, dpi, scaled;
  };
  const Case cases[] = {
      {789, 96, 789}, {789, 144, 1184}, {551, 120, 689}, {-4, 144, -6}, {-3, 120, -4}, {0, 192, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " at " << c.dpi);
    EXPECT_EQ(toolkit::win32::scaledForDpi(c.length, c.dpi), c.scaled);
  }
}

TEST(Paths, JoinWithABackslash) {
  EXPECT_EQ(toolkit::pathSeparator(), '\\');
  EXPECT_EQ(toolkit::joinPath(toolkit::Path::of("C:\\乗"), "a.bmp").view(), "C:\\乗\\a.bmp");
  EXPECT_EQ(toolkit::joinPath(toolkit::Path::of("C:"), "a.bmp").view(), "C:\\a.bmp");
}

// The Windows system services follow the rule in Windows' style (tests/toolkit/paths_test.cpp).
TEST(ProgramDirectory, StepsOverTrailBytesThatLookLikeABackslash) {
  EXPECT_EQ(toolkit::directoryOf(toolkit::Path::of("C:\\乗\\qrgen.exe")).view(), "C:\\乗");
}

}  // namespace
