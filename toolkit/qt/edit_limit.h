// SPDX-License-Identifier: MIT
// How Qt's edit boxes count code-page bytes for the byte limit (toolkit/rules/edit_limit.h).
// Qt Core only.
#pragma once

#include <cstddef>
#include <string_view>

namespace toolkit {

// Code-page bytes a text takes in an edit box, a line break ('\n') as CR LF. A lone surrogate
// counts as the '?' that Qt's conversion makes of it.
std::size_t editBytes(std::u16string_view text);

}  // namespace toolkit
