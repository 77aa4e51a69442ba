// SPDX-License-Identifier: MIT
// The data codewords of a symbol: segments with their headers, terminator and padding.
#pragma once

#include <cstdint>
#include <vector>

#include "qrcodewin32/payload.h"
#include "qrcodewin32/segmentation.h"
#include "qrcodewin32/settings.h"

namespace qrcodewin32 {

// The ECI designator when the payload has one, each segment as mode indicator, character count
// and data, then the terminator, zero bits to the byte boundary and the pad codewords 11101100
// and 00010001 in turn, exactly dataCodewords(version, level) bytes. The segmentation must fit
// (as planSymbol() promises); anything else is a broken invariant. Throws std::bad_alloc.
std::vector<std::uint8_t> dataCodewordsOf(const Payload& payload, const Segmentation& segmentation,
                                          int version, Level level);

}  // namespace qrcodewin32
