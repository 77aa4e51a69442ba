// SPDX-License-Identifier: MIT
// The Windows backend of the platform interface (toolkit/toolkit.h), on plain Win32: USER32,
// GDI32, COMCTL32 6 and OLE. Shared between its files; nothing outside toolkit/win32 includes it.
//
// What it realises, beside the Qt backend, is ticked in toolkit/README.md.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture/module_grid.h"
#include "picture/picture.h"
#include "toolkit/rules/picture_offer.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/web_browser.h"

namespace toolkit {

namespace win32 {

// One control of a live window. Labels have no window of their own: their container draws
// them (hwnd null).
struct Control {
  const ControlDef* definition = nullptr;
  int index = 0;
  HWND hwnd = nullptr;
  HWND container = nullptr;  // the window or the group box / picture box holding it
  RECT rect{};               // in the container's client coordinates, scaled
  HFONT font = nullptr;
  bool ownsFont = false;
  std::wstring text;  // labels and group-box titles
  // Edit box: the text as it was after the last change, for the byte limit.
  std::u16string lastText;
  bool trimming = false;
  // Combo box: the position the user picked, -1 for none.
  int selection = -1;
  // Picture box: rows from the top, each pixel 0xAARRGGBB, blue first in memory as a 32-bit DIB
  // has it; opaque (transparency is mixed with the box's background when it is set).
  picture::Image picture;
  // Picture box that offers its picture: the file its pictures come from, and what that file
  // held when the picture shown was decoded from it (the file is handed out only while it
  // still holds that).
  std::wstring source;
  rules::PictureOrigin origin;
  // The symbol's modules read from the picture as it was decoded, for its vector forms.
  std::optional<picture::ModuleGrid> grid;
  // Push button: the pointer lies over it.
  bool hot = false;
  // Web view: the WebBrowser control in its container; its window is `hwnd`.
  std::unique_ptr<WebBrowser> browser;
};

}  // namespace win32

// A live window built from a WindowDef. Owned by the backend: deleted when its window is.
class Window {
 public:
  const WindowDef* definition = nullptr;
  Window* owner = nullptr;
  HWND hwnd = nullptr;
  std::vector<std::unique_ptr<win32::Control>> controls;  // by definition index
  std::vector<int> focusCycle;                            // toolkit/rules/keyboard.h
  HWND lastFocus = nullptr;  // the control that had the focus at the last deactivation
  bool closing = false;      // destroyWindow() came; hidden until its destruction
  ~Window();
};

namespace win32 {

HINSTANCE instance();
// A length of the definitions (96-DPI pixels) at the system's DPI.
int scaled(int length);

// The application icon (setApplicationIcon), by ICON_SMALL and ICON_BIG; null for none.
extern HICON applicationIcons[2];
// Gives a window the application icon, large and small.
void applyApplicationIcon(HWND hwnd);
// An icon `width` × `height` from an icon file's pictures: that size where the file has it, else
// the smallest larger one, else the largest, each time its deepest picture. Null for none.
HICON iconOf(const std::vector<picture::IconPicture>& pictures, int width, int height);

// The class of the program's windows: the application's name (setApplicationIdentity).
const wchar_t* windowClass();
inline constexpr wchar_t kPanelClass[] = L"QrgenPanel";
void registerClasses();

// The program's live windows, oldest first (the hidden owner among them).
const std::vector<Window*>& liveWindows();
Window* windowOf(HWND hwnd);  // the program window `hwnd` is, or lies in; null for none
Control* controlOf(HWND hwnd);

// The key rules; true when the message was used up and must not be dispatched.
bool filterKey(MSG& message);
// Dispatches one message through the key filter.
void dispatch(MSG& message);

// Windows closed by destroyWindow() are destroyed once control is back in the loop that ran when
// they were closed (window.cpp). Each loop says how deep it runs (1 for the main loop) while it
// lives, and between messages destroys what was closed at its depth or deeper, or outside any
// loop.
class LoopLevel {
 public:
  LoopLevel();
  ~LoopLevel();
  LoopLevel(const LoopLevel&) = delete;
  LoopLevel& operator=(const LoopLevel&) = delete;
  void destroyClosedWindows() const;

 private:
  int depth_;
};
// Destroys every closed window, whatever loop runs: the last step before OLE stops.
void destroyAllClosedWindows();

// Runs the work of a window procedure or a COM method the system calls. Whatever it throws ends
// in the fatal path (qr::fatal(), with "分配 N 字节内存失败!" for a failed allocation): an
// exception must not unwind through the system's frames, which know nothing of it.
[[noreturn]] void failFromException() noexcept;
template <class Work>
auto guarded(Work work) noexcept -> decltype(work()) {
  try {
    return work();
  } catch (...) {
    failFromException();
  }
}

// Controls (controls.cpp).
std::unique_ptr<Control> createControl(Window& window, int index);
void paintLabels(const Window& window, HWND container, HDC dc);
void handleCommand(Window& window, WPARAM wParam, LPARAM lParam);
void drawButton(const Window& window, const DRAWITEMSTRUCT& item);
// For WM_CTLCOLOREDIT and WM_CTLCOLORLISTBOX: sets the text colour the definition gives the edit
// box or combo box that `child` is or belongs to, and returns the field's brush; null when the
// definition gives none.
HBRUSH colourControlText(const Window& window, HDC dc, HWND child);
LRESULT CALLBACK panelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Deletes the window's web views, which must go before their parent window.
void releaseWebViews(Window& window);
// Mixes the picture's transparency with `background`, so that every pixel is opaque.
void flattenOnto(picture::Image& picture, Rgb background);

// What a picture box with a source file offers (picture_offer.cpp).
// The formats the clipboard and a drag carry of the box's picture, toolkit/rules/
// picture_offer.h's forms as CF_ENHMETAFILE, CF_DIB, "PNG" and CF_HDROP; empty without a
// picture.
struct ClipFormat {
  UINT format;
  // The content of its global memory block; for CF_ENHMETAFILE the metafile's bytes, handed
  // out as a metafile handle (TYMED_ENHMF) made from them.
  std::vector<std::uint8_t> bytes;
};
std::vector<ClipFormat> pictureFormats(const Control& box);
// An IDataObject over those formats, for a drag; the caller releases it. Null without a picture.
IDataObject* pictureDataObject(const Control& box);
// The box that offers its picture, if any.
Control* offeringBox(const Window& window);
// Opens the box's menu: at the screen point of a WM_CONTEXTMENU's lParam, or over the box when
// it came from the keyboard (-1); runs the chosen command.
void showPictureMenu(Window& window, Control& box, LPARAM at);
void copyPicture(const Window& window, const Control& box);
// Starts dragging the box's picture out if the pointer moves far enough from where the left
// button went down (`at`, screen coordinates).
void dragPictureFrom(Control& box, POINT at);

// Themed drawing (theme.cpp). Colours as COLORREF.
struct Scheme {
  COLORREF frame, glyph, fillTop, fillBottom, hotFrame, pressedTop, pressedBottom;
};
// The scheme in force, or null while themed drawing is off.
const Scheme* currentScheme();
void fillGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);
void drawFrame(HDC dc, const RECT& rect, COLORREF colour, int radius);
void drawDropArrow(HDC dc, const RECT& rect, COLORREF colour);
// Subclasses a native control so that it is drawn in the scheme while one is on; a button's
// double click counts as a press.
void themeNativeControl(HWND hwnd, ControlKind kind);

}  // namespace win32
}  // namespace toolkit
