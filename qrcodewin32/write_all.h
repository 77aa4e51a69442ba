// SPDX-License-Identifier: MIT
// Writing a whole buffer through a system call that may write only part of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qrcodewin32 {

// Hands `bytes` to `write` until all are written. `write(data, size, written)` writes at most
// `size` bytes of `data`, sets `written` and returns 0 or the system's error; it is never asked
// for more than `largest` bytes at once. A write that reports success without writing anything
// fails with `stalled`: a device that takes nothing would otherwise be asked for ever.
template <class Error, class Write>
Error writeAll(std::span<const std::uint8_t> bytes, std::size_t largest, Error stalled,
               Write write) {
  while (!bytes.empty()) {
    const std::size_t chunk = bytes.size() < largest ? bytes.size() : largest;
    std::size_t written = 0;
    if (const Error error = write(bytes.data(), chunk, written); error != Error{}) return error;
    if (written == 0 || written > chunk) return stalled;
    bytes = bytes.subspan(written);
  }
  return Error{};
}

}  // namespace qrcodewin32
