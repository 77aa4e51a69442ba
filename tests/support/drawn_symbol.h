// SPDX-License-Identifier: MIT
// A symbol drawn by the tests themselves, for what the picture box offers of a picture whose
// module grid it reads: no encoder needed, and exact pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace drawn_symbol {

// A 21-module symbol (the fixed patterns of version 1 and a fixed scatter of data modules) as
// a 24-bit BMP file: `modulePixels` pixels a module, `quietModules` modules of light round it.
// Colours as 0xRRGGBB. Readers may not decode it: it carries no message.
std::vector<std::uint8_t> symbolBmp(int modulePixels, int quietModules,
                                    std::uint32_t light = 0xFFFFFF, std::uint32_t dark = 0x000000);

}  // namespace drawn_symbol
