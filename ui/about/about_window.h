// SPDX-License-Identifier: MIT
// AboutWindow: what the program is for and how to reach its maker.
#pragma once

#include "toolkit/definition.h"

extern const toolkit::WindowDef AboutWindow;

namespace about_window {

// The controls of AboutWindow by their place in its definition, under the names the
// definition gives them.
enum Control : int {
  超文本浏览框1,  // an empty web view in the lower left corner
  编辑框2,        // the maker's web address
  透明标签3,      // "网站地址：", before the web address
  编辑框1,        // the maker's e-mail address
  透明标签2,      // "电子邮件：", before the e-mail address
  透明标签1,      // the maker's welcome, in blue
  标签1,          // what scanning a QR code with a phone does
  kControlCount
};

}  // namespace about_window
