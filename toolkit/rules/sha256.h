// SPDX-License-Identifier: MIT
// SHA-256 of a block of bytes, for telling whether a file still holds what it held: strong
// enough that no other content gives the same digest by chance, and the same on every platform.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace toolkit::rules {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::span<const std::uint8_t> bytes);

}  // namespace toolkit::rules
