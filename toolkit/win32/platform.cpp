// SPDX-License-Identifier: MIT
// The process side of the Windows backend: start-up and shutdown, the message loops and the
// message box.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include "toolkit/win32/backend.h"
#include "toolkit/win32/geometry.h"
#include "toolkit/win32/system/text.h"

namespace toolkit {
namespace win32 {
namespace {

int systemDpi = 96;
std::wstring applicationName = L"qrgen";
bool oleStarted = false;

}  // namespace

HINSTANCE instance() {
  return GetModuleHandleW(nullptr);
}

const wchar_t* windowClass() {
  return applicationName.c_str();
}

int scaled(int length) {
  return scaledForDpi(length, systemDpi);
}

void dispatch(MSG& message) {
  if (filterKey(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace win32

void setApplicationIdentity(const char* name, const char*) {
  // The name is the class of the program's windows; the taskbar groups them by the program's
  // file, and Windows has no desktop entries.
  if (name && *name) win32::applicationName = win32::utf8ToWide(name);
}

void startPlatform(int&, char**) {
  // The web view's control needs OLE on this thread before any window exists.
  win32::oleStarted = SUCCEEDED(OleInitialize(nullptr));
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  if (HDC screen = GetDC(nullptr)) {
    win32::systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  if (win32::systemDpi <= 0) win32::systemDpi = 96;
  win32::registerClasses();
}

void setApplicationIcon(std::span<const std::uint8_t>) {
  // The windows' class carries the icon from the program's resources (registerClasses).
}

void stopPlatform() {
  if (win32::oleStarted) OleUninitialize();
  win32::oleStarted = false;
}

int runEventLoop() {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got < 0) return 0;
    win32::dispatch(message);
  }
}

void quit(int code) {
  PostQuitMessage(code);
}

void processWaitingEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the loop that is to end.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    win32::dispatch(message);
  }
}

struct ModalLoop::Private {
  bool ended = false;
};

ModalLoop::ModalLoop() : d(new Private) {}
ModalLoop::~ModalLoop() {
  delete d;
}

void ModalLoop::run() {
  d->ended = false;
  MSG message;
  while (!d->ended) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The quit request belongs to the main loop: hand it on.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    win32::dispatch(message);
  }
}

void ModalLoop::end() {
  d->ended = true;
  // Wakes the loop should it be waiting for a message.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void showMessageBox(const char* caption, const char* text, MessageIcon) {
  MessageBoxW(nullptr, win32::toWide(text).c_str(), win32::toWide(caption).c_str(),
              MB_ICONERROR | MB_OK);
}

}  // namespace toolkit
