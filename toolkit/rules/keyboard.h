// SPDX-License-Identifier: MIT
// The keyboard rules of the windows, for every backend: the focus cycle and what Tab,
// Shift+Tab, Esc, Enter, Ctrl+C and Alt+F4 do, decided from the window's definition and what
// the backend knows of the focused control. The backend asks before the focused control sees
// the key (a web view excepted, which gets keys first) and carries out the answer.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "toolkit/definition.h"

namespace toolkit::rules {

// The tab-stop controls of a definition in the order the focus visits them: reverse
// definition order (a definition lists its controls top to bottom in stacking).
std::vector<int> focusCycle(const WindowDef& definition);

// Whether a control (by definition index) takes the focus now: visible and enabled.
using TakesFocus = std::function<bool(int control)>;

enum class Direction { Forward, Backward };
// The control after (`Direction::Forward`) or before `from` in `cycle`, wrapping round and
// passing over controls that do not take the focus; from a control outside the cycle (or -1)
// forward is the first that does, backward the last. -1 when none does.
int nextInCycle(std::span<const int> cycle, int from, Direction direction,
                const TakesFocus& takesFocus);

// The keys with rules of their own; Other for every other key.
enum class Key { Tab, Escape, Enter, C, F4, Other };
// Modifier keys held, as bits.
enum Modifier : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };
struct KeyPress {
  Key key = Key::Other;
  unsigned modifiers = kNoModifier;
};

// Whether a control of this kind has a menu and a clipboard of its own (an edit box, a combo
// box's field, the web view): Ctrl+C and the menu key are then its own, not the picture's.
bool hasOwnMenu(ControlKind kind);

enum class ListState { Closed, Open };      // a combo box's drop-down list
enum class KeyUse { LeftAlone, Used };      // what the web view with the focus did with it
enum class PictureOffer { None, Offered };  // a picture box of the window offers its picture

// What the backend knows when a key comes.
struct KeyContext {
  const WindowDef* window = nullptr;
  std::span<const int> cycle;  // focusCycle(*window)
  TakesFocus takesFocus;
  int focus = -1;  // definition index of the control holding the focus; -1 for none
  ListState list = ListState::Closed;  // of the focused combo box
  KeyUse webView = KeyUse::LeftAlone;  // by the focused web view, which had the key first
  PictureOffer offer = PictureOffer::None;
};

struct KeyAction {
  enum class Kind {
    Deliver,      // the focused control handles the key as it does
    Drop,         // the key does nothing
    MoveFocus,    // to `control`
    CloseWindow,  // a close request, as from the close button
    CopyPicture,  // the offered picture onto the clipboard
  };
  Kind kind = Kind::Deliver;
  int control = -1;
  bool operator==(const KeyAction&) const = default;
};

// The rules:
//  - A key the web view used is done with.
//  - Tab moves the focus to the next control of the cycle, Shift+Tab to the previous one,
//    from any control (a multi-line edit box takes no Tab, an open list closes); nothing when
//    no control takes the focus. With Ctrl or Alt it is not the window's.
//  - Esc alone closes the window where its definition says so, from any control; an open list
//    takes it to close itself.
//  - Enter breaks a line in a multi-line edit box and picks from an open list; elsewhere it
//    does nothing: no button is a default button, and the focus stays. Alt+Enter is not the
//    window's.
//  - Ctrl+C copies the offered picture unless the focus is in a control with a clipboard of
//    its own (an edit box, a combo box's field, the web view).
//  - Alt+F4 closes the window.
KeyAction decideKey(const KeyContext& context, KeyPress key);

}  // namespace toolkit::rules
