// SPDX-License-Identifier: MIT
// The platform interface: windows, controls, the event loop and themed drawing, as the program
// uses them. Plain C++: no type of a window system or of a platform library appears here.
// Texts cross it as code-page bytes; each backend converts them to what its platform speaks.
// Backends: toolkit/qt/ (Qt 6 Widgets and Qt WebEngine) and toolkit/win32/ (plain Win32). What
// a backend must realise is one checklist both tick, in toolkit/README.md; the rules they all
// follow are decided once in toolkit/rules/. System services are in toolkit/system.h.
#pragma once

#include <cstdint>
#include <span>

#include "common/text.h"
#include "toolkit/definition.h"
#include "toolkit/system.h"

namespace toolkit {

class Window;  // a live window built from a WindowDef; owned by the toolkit

// ---- Process and event loop ----------------------------------------------

// Starts the platform: whatever the backend needs before its first window
// (the component-system start-up: an application object, what the web view
// needs). Call once, before anything else here but setApplicationIdentity().
void startPlatform(int& argc, char** argv);
// What desktops know the program by; call before startPlatform(). `name` becomes the class
// of every window (X11's WM_CLASS, a window class on Windows), `desktopEntry` is the desktop
// entry's file name without ".desktop" where desktops have entries. Both are copied.
void setApplicationIdentity(const char* name, const char* desktopEntry);
// The icon every window shows in its title bar and task switcher, from the bytes of an icon
// file: for each size, its deepest picture. Call after startPlatform(); `iconFile` is only
// read during the call. Bytes holding no picture leave the windows without an icon.
void setApplicationIcon(std::span<const std::uint8_t> iconFile);
// Ends what startPlatform() started; the last step of shutdown.
void stopPlatform();

// Runs the main loop until quit() is called; returns the quit code.
int runEventLoop();
// Asks the main loop (and any loop nested in it) to end with `code`.
void quit(int code);
// Handles the events already waiting, then returns.
void processWaitingEvents();

// A nested loop that dispatches all windows' events until end() is called or a quit request
// arrives; the quit request stays for the loops beneath it.
class ModalLoop {
 public:
  ModalLoop();
  ~ModalLoop();
  ModalLoop(const ModalLoop&) = delete;
  ModalLoop& operator=(const ModalLoop&) = delete;
  // True when end() ended it; false when a quit request did, and then a caller that runs it
  // again gets false at once: it must give up waiting instead.
  bool run();
  void end();

 private:
  struct Private;
  Private* d;
};

enum class MessageIcon { Error };
// Shows a message box without owner and one OK button; returns when it is closed.
void showMessageBox(const char* caption, const char* text, MessageIcon icon);

// ---- Windows ---------------------------------------------------------------

// Told by a window that the user asks to close it (close button, system menu,
// Alt+F4, or Esc when the definition says so). The receiver decides and calls
// destroyWindow(); without a receiver the window is destroyed at once.
using CloseRequestHandler = void (*)(Window* window);
void setCloseRequestHandler(CloseRequestHandler handler);

// The invisible window that owns windows opened without a parent.
Window* createHiddenOwner();

// Builds the window and its controls hidden; null when it cannot be built.
// The controls are visible inside it; nothing is raised yet.
Window* createWindow(const WindowDef& definition, Window* owner);
// Shows the window (placed as its definition says) and activates it.
void showWindow(Window* window);
// Hides the window and destroys it once control is back in the event loop;
// the caller must not use the pointer afterwards.
void destroyWindow(Window* window);

Window* ownerOf(const Window* window);  // null for none
bool isMinimised(const Window* window);
void restoreWindow(Window* window);
void activateWindow(Window* window);

// Whether the window takes mouse and keyboard input (Windows' EnableWindow).
bool isInputEnabled(const Window* window);
void setInputEnabled(Window* window, bool enabled);

// ---- Controls, by index in the window's definition ---------------------------

// The live text of an edit box in code-page bytes, line breaks as CR LF; null
// when empty.
qr::Text editText(const Window* window, int control);
void setEditText(Window* window, int control, const char* text);
// Selection position of a combo box: the 0-based list item the user picked, -1
// for none.
int comboSelection(const Window* window, int control);
void comboAppend(Window* window, int control, const char* itemText);
// Sets a picture box's picture from the bytes of an image file; bytes of no
// recognised format (or none) leave it without a picture.
void setPicture(Window* window, int control, const qr::ByteSet& imageFile);
// Makes a picture box offer its picture to the user, naming the file its pictures are read
// from (a path as toolkit/system.h has them; copied). Such a box has a context menu (the
// right mouse button; the menu key or Shift+F10 while the focus is on a control without a
// menu of its own): copy the picture, save it under another name and type, show the file in
// its folder. Ctrl+C outside text fields copies, and the picture can be dragged out. The
// clipboard and a drag carry the picture and, while the file still holds the picture shown,
// the file. Without a picture the menu's items are disabled. An empty path ends the offer.
void setPictureSource(Window* window, int control, const Path& file);
// Gives a control the name and description a screen reader announces, for a
// control whose definition gives it none (a picture box). Code-page texts; a
// null text keeps what the control has.
void setAccessibleText(Window* window, int control, const char* name, const char* description);

// ---- Themed drawing ------------------------------------------------------------

// Windows' visual styles and their colour schemes (toolkit/scheme.h holds their colours).
enum class ColourScheme { Off = 0, Blue = 1, OliveGreen = 2, Silver = 3 };
// Themes the standard controls of every window, open now or built later: push buttons, group
// boxes, edit boxes and combo boxes with their lists. 1 blue, 2 olive green, 3 silver; any
// other number switches theming off. Picture boxes, labels and the web view keep their look.
void setThemedDrawing(int scheme);

}  // namespace toolkit
