// SPDX-License-Identifier: MIT
// Exceptions that reach the edge of the backend end in the program's fatal path. To name the
// size of an allocation that failed, as qr::allocate() does, the program's operator new notes
// it before it throws.
#include <cstdlib>
#include <exception>
#include <new>

#include "common/text.h"
#include "toolkit/win32/backend.h"

namespace {

std::size_t failedAllocation = 0;  // bytes the last failed operator new asked for

}  // namespace

// As the C++ runtime's own, but noting the size that could not be had.
void* operator new(std::size_t size) {
  for (;;) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) {
      failedAllocation = size;
      throw std::bad_alloc();
    }
    handler();
  }
}

namespace toolkit::win32 {

void failFromException() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    qr::fatalOutOfMemory(failedAllocation);
  } catch (const std::exception& error) {
    qr::fatal(error.what());
  } catch (...) {
  }
  qr::fatal("unexpected exception");
}

}  // namespace toolkit::win32
