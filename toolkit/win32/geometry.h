// SPDX-License-Identifier: MIT
// Plain arithmetic of the Windows backend, apart from the system so that it is tested without
// a display: how places scale with the screen's DPI, which Windows leaves to the program.
#pragma once

namespace toolkit::win32 {

// A length of the window definitions (pixels at 96 DPI) at `dpi`, rounded to the nearest
// pixel; negative lengths (places above the parent) scale alike.
int scaledForDpi(int length, int dpi);

}  // namespace toolkit::win32
