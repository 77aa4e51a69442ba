// SPDX-License-Identifier: MIT
// The process side of the Windows backend: start-up and shutdown, the message loops and the
// message box.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <cstring>
#include <vector>

#include "toolkit/win32/backend.h"
#include "toolkit/win32/geometry.h"
#include "toolkit/win32/picture_reader.h"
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
  if (guarded([&message] { return filterKey(message); })) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

HICON applicationIcons[2] = {};

void applyApplicationIcon(HWND hwnd) {
  SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(applicationIcons[ICON_BIG]));
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(applicationIcons[ICON_SMALL]));
}

HICON iconOf(const std::vector<picture::IconPicture>& pictures, int width, int height) {
  // The size asked for, else the smallest larger one, else the largest; the deepest of that.
  const picture::IconPicture* best = nullptr;
  const auto better = [width, height](const picture::IconPicture& candidate,
                                      const picture::IconPicture& than) {
    const auto rank = [width, height](const picture::Image& image) {
      if (image.width == width && image.height == height) return 0;
      return image.width >= width && image.height >= height ? 1 : 2;
    };
    const int ours = rank(candidate.image);
    const int theirs = rank(than.image);
    if (ours != theirs) return ours < theirs;
    const long long ourArea =
        static_cast<long long>(candidate.image.width) * candidate.image.height;
    const long long theirArea = static_cast<long long>(than.image.width) * than.image.height;
    if (ourArea != theirArea) return ours == 2 ? ourArea > theirArea : ourArea < theirArea;
    return candidate.bitsPerPixel > than.bitsPerPixel;
  };
  for (const picture::IconPicture& candidate : pictures)
    if (!candidate.image.isNull() && (!best || better(candidate, *best))) best = &candidate;
  if (!best) return nullptr;

  const picture::Image& image = best->image;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = image.width;
  header.bV5Height = -image.height;  // rows from the top, as the picture has them
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header),
                                    DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!colour) return nullptr;
  std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(picture::Pixel));
  // The alpha channel decides what shows; the mask, all zeros, says nothing is left out.
  HBITMAP mask = CreateBitmap(image.width, image.height, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = mask ? CreateIconIndirect(&info) : nullptr;
  if (mask) DeleteObject(mask);
  DeleteObject(colour);
  return icon;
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

void setApplicationIcon(std::span<const std::uint8_t> iconFile) {
  std::vector<picture::IconPicture> pictures =
      picture::decodeIconPictures(iconFile, win32::readWithSystem);
  for (HICON& icon : win32::applicationIcons) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
  win32::applicationIcons[ICON_SMALL] =
      win32::iconOf(pictures, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  win32::applicationIcons[ICON_BIG] =
      win32::iconOf(pictures, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  for (Window* window : win32::liveWindows()) win32::applyApplicationIcon(window->hwnd);
}

void stopPlatform() {
  // Web views among the windows closed last must go while OLE still runs.
  win32::destroyAllClosedWindows();
  for (HICON& icon : win32::applicationIcons) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
  if (win32::oleStarted) OleUninitialize();
  win32::oleStarted = false;
}

int runEventLoop() {
  const win32::LoopLevel level;
  MSG message;
  for (;;) {
    level.destroyClosedWindows();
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

bool ModalLoop::run() {
  const win32::LoopLevel level;
  d->ended = false;
  MSG message;
  while (!d->ended) {
    level.destroyClosedWindows();
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The quit request is the main loop's too: handed on, it ends a later run at once.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    win32::dispatch(message);
  }
  // The window whose closing ended the loop goes now.
  level.destroyClosedWindows();
  return true;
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
