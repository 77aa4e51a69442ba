// SPDX-License-Identifier: MIT
// MainWindow: the start window, where the text is typed and the symbol shown.
#pragma once

#include "toolkit/definition.h"

extern const toolkit::WindowDef MainWindow;

namespace main_window {

// The controls of MainWindow by their place in its definition, under the names the
// definition gives them.
enum Control : int {
  图片框2,        // the strip over the web view's top, behind its caption
  透明标签3,      // the web view's caption
  超文本浏览框1,  // the web view with the maker's page
  透明标签2,      // "在下面输入内容：", over the text box
  透明标签1,      // the red line under the symbol: the picture is saved
  按钮2,          // "关于软件": opens AboutWindow
  分组框2,        // the frame of the error-correction list
  组合框_纠错,    // the error-correction level: L, M, Q, H
  分组框1,        // the frame of the version list
  组合框_版本,    // the symbol version: automatic or 1 to 40
  图片框1,        // the symbol, as the encoder library wrote it
  编辑框1,        // the text to encode
  按钮1,          // "生成": generates the symbol
  kControlCount
};

// Event handlers bound in the definition.
void onCreated();       // fills the version list
void onGenerate();      // 按钮1: text to a.bmp, shown in 图片框1
void onAboutClicked();  // 按钮2: AboutWindow, modal

}  // namespace main_window
