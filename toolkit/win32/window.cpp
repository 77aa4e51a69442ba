// SPDX-License-Identifier: MIT
// Windows built from definitions, their window procedure, and the rules for keys, focus and
// activation.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "toolkit/rules/keyboard.h"
#include "toolkit/rules/placement.h"
#include "toolkit/win32/backend.h"
#include "toolkit/win32/system/text.h"

namespace toolkit {

Window::~Window() {
  for (const auto& control : controls)
    if (control && control->ownsFont) DeleteObject(control->font);
}

namespace win32 {
namespace {

CloseRequestHandler closeRequestHandler = nullptr;
std::vector<Window*> windows;

// Asks the window of a message to bring forward the window that blocks it.
constexpr UINT kBringBlockerForward = WM_APP + 1;

// Windows closed but not yet destroyed, each with the depth of the loop that ran when it was
// closed (0: none).
struct Closed {
  Window* window;
  int depth;
};
std::vector<Closed> closed;
int loopDepth = 0;

void forgetClosed(const Window* window) {
  closed.erase(std::remove_if(closed.begin(), closed.end(),
                              [window](const Closed& entry) { return entry.window == window; }),
               closed.end());
}

// Destroys the closed windows `due` picks, one at a time: destroying one also destroys the
// windows it owns, which then leave the list.
template <class Due>
void destroyClosed(Due due) {
  for (;;) {
    const auto next = std::find_if(closed.begin(), closed.end(), due);
    if (next == closed.end()) return;
    HWND hwnd = next->window->hwnd;
    closed.erase(next);
    DestroyWindow(hwnd);  // the window's last message deletes it
  }
}

void requestClose(Window* window) {
  if (closeRequestHandler) {
    closeRequestHandler(window);
  } else {
    destroyWindow(window);
  }
}

bool takesFocus(HWND hwnd) {
  return hwnd && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

rules::TakesFocus controlTakesFocus(const Window& window) {
  return [&window](int control) {
    return takesFocus(window.controls.at(static_cast<std::size_t>(control))->hwnd);
  };
}

// The control (definition index) that `hwnd` is or lies in (a combo box's own edit field, the
// web view's inner windows); -1 for none.
int controlHolding(const Window& window, HWND hwnd) {
  for (HWND at = hwnd; at && at != window.hwnd; at = GetParent(at))
    for (const auto& control : window.controls)
      if (control->hwnd == at) return control->index;
  return -1;
}

void focusFirst(Window& window) {
  const int first = rules::nextInCycle(window.focusCycle, -1, rules::Direction::Forward,
                                       controlTakesFocus(window));
  SetFocus(first < 0 ? window.hwnd : window.controls[static_cast<std::size_t>(first)]->hwnd);
}

// The newest other program window that can take the activation.
Window* successorOf(const Window* leaving) {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    Window* candidate = *it;
    if (candidate != leaving && !candidate->closing && IsWindowVisible(candidate->hwnd) &&
        IsWindowEnabled(candidate->hwnd))
      return candidate;
  }
  return nullptr;
}

LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    window->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      requestClose(window);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !IsWindowEnabled(hwnd)) {
        // Activated from the taskbar or by Alt+Tab while a modal window blocks it: that one
        // comes forward, once this activation is over.
        PostMessageW(hwnd, kBringBlockerForward, 0, 0);
        return 0;
      }
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) window->lastFocus = focus;
      } else if (!IsIconic(hwnd)) {
        if (window->lastFocus && IsWindow(window->lastFocus) && takesFocus(window->lastFocus)) {
          SetFocus(window->lastFocus);
        } else {
          focusFirst(*window);
        }
        // The user is back: a page that did not come may be asked for again.
        for (const auto& control : window->controls)
          if (control->browser) control->browser->windowActivated();
      }
      return 0;
    case WM_SETCURSOR:
      // A click on a window disabled by a modal one brings the modal one forward.
      if (LOWORD(lParam) == static_cast<WORD>(HTERROR) &&
          (HIWORD(lParam) == WM_LBUTTONDOWN || HIWORD(lParam) == WM_RBUTTONDOWN)) {
        if (Window* blocker = successorOf(window)) {
          SetForegroundWindow(blocker->hwnd);
          FlashWindow(blocker->hwnd, TRUE);
        }
        return TRUE;
      }
      break;
    case kBringBlockerForward:
      if (!IsWindowEnabled(hwnd) && GetForegroundWindow() == hwnd)
        if (Window* blocker = successorOf(window)) SetForegroundWindow(blocker->hwnd);
      return 0;
    case WM_COMMAND:
      handleCommand(*window, wParam, lParam);
      return 0;
    case WM_CONTEXTMENU:
      // From the keyboard (the menu key, Shift+F10), passed up by a control without a menu of
      // its own: the picture's menu.
      if (lParam == -1) {
        if (Control* box = offeringBox(*window)) showPictureMenu(*window, *box, lParam);
        return 0;
      }
      break;
    case WM_DRAWITEM:
      drawButton(*window, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      // An edit box's or combo box's text colour from its definition.
      if (HBRUSH brush = colourControlText(*window, reinterpret_cast<HDC>(wParam),
                                           reinterpret_cast<HWND>(lParam)))
        return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      paintLabels(*window, hwnd, dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_DESTROY:
      releaseWebViews(*window);
      return 0;
    case WM_NCDESTROY: {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
      forgetClosed(window);
      delete window;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded([=] { return handleMessage(hwnd, message, wParam, lParam); });
}

}  // namespace

void registerClasses() {
  WNDCLASSEXW programClass{};
  programClass.cbSize = sizeof programClass;
  programClass.lpfnWndProc = windowProc;
  programClass.hInstance = instance();
  programClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  programClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  // No icon of the class: the windows show the one setApplicationIcon() gives, or none.
  programClass.lpszClassName = windowClass();
  RegisterClassExW(&programClass);

  WNDCLASSEXW panelClass{};
  panelClass.cbSize = sizeof panelClass;
  panelClass.lpfnWndProc = panelProc;
  panelClass.hInstance = instance();
  panelClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  panelClass.lpszClassName = kPanelClass;
  RegisterClassExW(&panelClass);
}

const std::vector<Window*>& liveWindows() {
  return windows;
}

Window* windowOf(HWND hwnd) {
  HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  for (Window* window : windows)
    if (window->hwnd == root) return window;
  return nullptr;
}

Control* controlOf(HWND hwnd) {
  Window* window = windowOf(hwnd);
  if (!window) return nullptr;
  for (const auto& control : window->controls)
    if (control->hwnd && control->hwnd == hwnd) return control.get();
  return nullptr;
}

namespace {

// A key as the keyboard rules name it.
rules::KeyPress keyPressOf(WPARAM virtualKey) {
  rules::KeyPress key;
  switch (virtualKey) {
    case VK_TAB:
      key.key = rules::Key::Tab;
      break;
    case VK_ESCAPE:
      key.key = rules::Key::Escape;
      break;
    case VK_RETURN:
      key.key = rules::Key::Enter;
      break;
    case 'C':
      key.key = rules::Key::C;
      break;
    case VK_F4:
      key.key = rules::Key::F4;
      break;
    default:
      break;
  }
  if (GetKeyState(VK_SHIFT) < 0) key.modifiers |= rules::kShift;
  if (GetKeyState(VK_CONTROL) < 0) key.modifiers |= rules::kControl;
  if (GetKeyState(VK_MENU) < 0) key.modifiers |= rules::kAlt;
  return key;
}

}  // namespace

bool filterKey(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  Window* window = windowOf(message.hwnd);
  if (!window || !window->definition) return false;
  // Keys queued before the window was disabled or closed reach none of its rules.
  if (window->closing || !IsWindowEnabled(window->hwnd)) return true;
  const int focused = controlHolding(*window, message.hwnd);
  const Control* control =
      focused < 0 ? nullptr : window->controls[static_cast<std::size_t>(focused)].get();
  // A web view with the focus takes what it uses before the window's rules.
  const rules::KeyUse webView =
      control && control->browser && control->browser->translateKey(message)
          ? rules::KeyUse::Used
          : rules::KeyUse::LeftAlone;
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
    return webView == rules::KeyUse::Used;
  const rules::KeyPress key = keyPressOf(message.wParam);
  if (key.key == rules::Key::Other) return webView == rules::KeyUse::Used;
  const bool listOpen = control && control->definition->kind == ControlKind::ComboBox &&
                        SendMessageW(control->hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
  const rules::KeyAction action = rules::decideKey(
      {window->definition, window->focusCycle, controlTakesFocus(*window), focused,
       listOpen ? rules::ListState::Open : rules::ListState::Closed, webView,
       offeringBox(*window) ? rules::PictureOffer::Offered : rules::PictureOffer::None},
      key);
  using Kind = rules::KeyAction::Kind;
  switch (action.kind) {
    case Kind::Deliver:
      return false;
    case Kind::Drop:
      return true;
    case Kind::MoveFocus:
      // An open list closes as the focus leaves it.
      SetFocus(window->controls[static_cast<std::size_t>(action.control)]->hwnd);
      return true;
    case Kind::CloseWindow:
      requestClose(window);
      return true;
    case Kind::CopyPicture:
      if (Control* box = offeringBox(*window)) copyPicture(*window, *box);
      return true;
  }
  return false;
}

LoopLevel::LoopLevel() : depth_(++loopDepth) {}

LoopLevel::~LoopLevel() {
  --loopDepth;
}

void LoopLevel::destroyClosedWindows() const {
  destroyClosed([this](const Closed& entry) { return entry.depth == 0 || entry.depth >= depth_; });
}

void destroyAllClosedWindows() {
  destroyClosed([](const Closed&) { return true; });
}

}  // namespace win32

void setCloseRequestHandler(CloseRequestHandler handler) {
  win32::closeRequestHandler = handler;
}

Window* createHiddenOwner() {
  static const WindowDef kOwner{
      "owner", "",    1,  1,      0, 0, Position::AsStored, TitleButtons::CloseOnly,
      false,   false, {}, nullptr};
  auto* owner = new Window;
  owner->definition = &kOwner;
  // Never shown: it only owns, so that what it owns has no taskbar button.
  if (!CreateWindowExW(WS_EX_TOOLWINDOW, win32::windowClass(), L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                       nullptr, win32::instance(), owner)) {
    delete owner;
    return nullptr;
  }
  win32::windows.push_back(owner);
  return owner;
}

Window* createWindow(const WindowDef& definition, Window* owner) {
  auto* window = new Window;
  window->definition = &definition;
  window->owner = owner;
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (definition.buttons == TitleButtons::MinimizeAndClose) style |= WS_MINIMIZEBOX;
  const int width = win32::scaled(definition.width);
  const int height = win32::scaled(definition.height);
  rules::Point at{win32::scaled(definition.storedLeft), win32::scaled(definition.storedTop)};
  if (definition.position == Position::CentredOnScreen)
    at = rules::centredOn({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                          width, height);
  const std::wstring title = win32::toWide(definition.title);
  if (!CreateWindowExW(0, win32::windowClass(), title.c_str(), style, at.x, at.y, width, height,
                       owner ? owner->hwnd : nullptr, nullptr, win32::instance(), window)) {
    delete window;
    return nullptr;
  }
  win32::windows.push_back(window);
  win32::applyApplicationIcon(window->hwnd);
  // Definition order is top to bottom, and a new child window goes beneath its siblings.
  for (std::size_t index = 0; index < definition.controls.size(); ++index)
    window->controls.push_back(win32::createControl(*window, static_cast<int>(index)));
  window->focusCycle = rules::focusCycle(definition);
  return window;
}

void showWindow(Window* window) {
  ShowWindow(window->hwnd, SW_SHOWNORMAL);
  UpdateWindow(window->hwnd);
  SetForegroundWindow(window->hwnd);
}

void destroyWindow(Window* window) {
  if (window->closing) return;
  HWND hwnd = window->hwnd;
  // The system would activate the (hidden) owner or nothing: hand the activation on first.
  if (GetActiveWindow() == hwnd || GetForegroundWindow() == hwnd) {
    if (Window* next = win32::successorOf(window)) {
      SetForegroundWindow(next->hwnd);
      SetActiveWindow(next->hwnd);
    }
  }
  // Gone for the user now; destroyed when control is back in the loop, since the caller may be
  // inside one of the window's own messages.
  window->closing = true;
  ShowWindow(hwnd, SW_HIDE);
  win32::closed.push_back({window, win32::loopDepth});
  PostMessageW(hwnd, WM_NULL, 0, 0);  // wakes a loop that waits for a message
}

const WindowDef& definitionOf(const Window* window) {
  return *window->definition;
}
Window* ownerOf(const Window* window) {
  return window->owner;
}
bool isMinimised(const Window* window) {
  return IsIconic(window->hwnd) != 0;
}
void restoreWindow(Window* window) {
  ShowWindow(window->hwnd, SW_RESTORE);
}
void activateWindow(Window* window) {
  SetForegroundWindow(window->hwnd);
  SetActiveWindow(window->hwnd);
}

bool isInputEnabled(const Window* window) {
  return IsWindowEnabled(window->hwnd) != 0;
}

void setInputEnabled(Window* window, bool enabled) {
  EnableWindow(window->hwnd, enabled ? TRUE : FALSE);
}

}  // namespace toolkit
