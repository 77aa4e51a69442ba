// SPDX-License-Identifier: MIT
// The Qt backend: toolkit/toolkit.h realised on Qt 6 Widgets and Qt WebEngine (and JPEG, GIF
// and PNG pictures on Qt's image readers). This header reaches the Qt objects behind windows
// and controls, for the backend's own files and for tests that drive them directly; the
// program's code neither includes it nor can: Qt is linked privately.
//
// What it realises, beside the Win32 backend, is ticked in toolkit/README.md.
#pragma once

#include <QWidget>

#include "common/text.h"
#include "toolkit/definition.h"
#include "toolkit/toolkit.h"

namespace toolkit {

class Window;

QWidget* widgetOf(const Window* window);
// The widget of a control; for an HtmlViewer, its frame (the engine view
// arrives inside it after the first show).
QWidget* widgetOf(const Window* window, int control);
// The window a widget belongs to, or null when it is none of ours.
Window* windowOf(const QWidget* widget);

// ---- For tests: what the program itself never asks ---------------------------

const WindowDef& definitionOf(const Window* window);
int comboCount(const Window* window, int control);
qr::Text comboItem(const Window* window, int control, int index);
// The text shown in the combo box's edit field.
qr::Text comboEditText(const Window* window, int control);
bool hasPicture(const Window* window, int control);
// The scheme themed drawing uses now.
ColourScheme themedDrawing();

}  // namespace toolkit
