// SPDX-License-Identifier: MIT
// The note a web view shows in place of a page that cannot be reached, alike on every backend:
// its words are qr::texts::kPageUnreachable, centred in what shows of the view, in these
// colours.
#pragma once

#include "toolkit/definition.h"

namespace toolkit::rules {

inline constexpr Rgb kOfflineNoteBackground{0xF4, 0xF6, 0xFA};
inline constexpr Rgb kOfflineNoteText{0x5A, 0x62, 0x70};

}  // namespace toolkit::rules
