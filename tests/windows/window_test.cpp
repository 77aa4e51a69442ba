// SPDX-License-Identifier: MIT
// The Win32 backend's windows under the shell, in a display: when a closed window goes, loops
// that a quit request ends, exceptions in window procedures, the application icon and the text
// colours of the definitions. Windows of test definitions of its own; clicks are the messages a
// button sends its window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "app/icon/application_icon.h"
#include "app/shell.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/backend.h"

namespace {

using toolkit::ControlDef;
using toolkit::ControlKind;
using toolkit::ControlSettings;
using toolkit::Rgb;
using toolkit::WindowDef;

// What the test's handlers do, set by each test.
std::function<void()> onMainButton;
std::function<void()> onModalCreated;
std::function<void()> onModalButton;

constexpr Rgb kEditInk{200, 0, 0};
constexpr Rgb kGroupInk{0, 0, 200};
constexpr Rgb kComboInk{0, 150, 0};
constexpr Rgb kButtonInk{160, 0, 160};

const ControlSettings kMainButton{.textColour = kButtonInk, .clicked = [] { onMainButton(); }};
const ControlSettings kModalButton{.clicked = [] { onModalButton(); }};
const ControlSettings kEdit{.textColour = kEditInk, .multiLine = true};
const ControlSettings kGroup{.textColour = kGroupInk};
const ControlSettings kCombo{.textColour = kComboInk, .droppedHeight = 100};

enum MainControl { kButton, kEditBox, kGroupBox, kComboBox };
// clang-format off
constexpr ControlDef kMainControls[] = {
//  name      kind                    parent  left top width height tab   text    settings
  {"button",  ControlKind::Button,    nullptr,  10,  10, 100,  30,  true, "OK 好", &kMainButton},
  {"edit",    ControlKind::EditBox,   nullptr,  10,  50, 100,  40,  true, "text",  &kEdit},
  {"group",   ControlKind::GroupBox,  nullptr, 120,  10, 150,  80, false, "GROUP", &kGroup},
  {"combo",   ControlKind::ComboBox,  "group",  10,  25, 120,  20,  true, "item",  &kCombo},
};
constexpr ControlDef kModalControls[] = {
  {"button",  ControlKind::Button,    nullptr,  10,  10,  80,  30,  true, "quit",  &kModalButton},
};
// clang-format on

const WindowDef kMain{"main",
                      "window test main",
                      300,
                      160,
                      0,
                      0,
                      toolkit::Position::CentredOnScreen,
                      toolkit::TitleButtons::MinimizeAndClose,
                      true,
                      true,
                      kMainControls};
const WindowDef kModal{"modal",
                       "window test modal",
                       200,
                       120,
                       0,
                       0,
                       toolkit::Position::CentredOnScreen,
                       toolkit::TitleButtons::CloseOnly,
                       true,
                       true,
                       kModalControls,
                       [] { onModalCreated(); }};
const WindowDef* const kDefinitions[] = {&kMain, &kModal};

// What a button tells its window when it is pressed, posted to come through the loop.
void postClick(toolkit::Window* window, int control) {
  PostMessageW(window->hwnd, WM_COMMAND, MAKEWPARAM(control + 1, BN_CLICKED),
               reinterpret_cast<LPARAM>(window->controls[control]->hwnd));
}

// Ends this process with a failure should the loops under test spin instead of returning.
class Watchdog {
 public:
  Watchdog() : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = CreateThread(nullptr, 0, watch, done_, 0, nullptr);
  }
  ~Watchdog() {
    SetEvent(done_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(done_);
  }

 private:
  static DWORD WINAPI watch(void* done) {
    if (WaitForSingleObject(done, 30000) == WAIT_TIMEOUT) {
      std::fputs("the loop never returned\n", stderr);
      std::fflush(stderr);
      ExitProcess(3);
    }
    return 0;
  }
  HANDLE done_;
  HANDLE thread_;
};

// The shell with the test's two definitions, MainWindow shown, for one test.
class ShellTest : public testing::Test {
 protected:
  void SetUp() override {
    onMainButton = [] {};
    onModalCreated = [] {};
    onModalButton = [] {};
    static int argc = 1;
    static char name[] = "window_test";
    static char* argv[] = {name, nullptr};
    shell::start(argc, argv, kDefinitions);
    main_ = shell::liveWindow(kMain);
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override { shell::shutdown(); }

  toolkit::Window* main_ = nullptr;
};

TEST_F(ShellTest, ClosedWindowLastsUntilControlIsBackInTheLoop) {
  static HWND window;
  static bool keptInItsHandler;
  window = main_->hwnd;
  keptInItsHandler = false;
  // Closed from its own button's handler, while one of its messages is being handled.
  onMainButton = [] {
    SendMessageW(window, WM_CLOSE, 0, 0);
    keptInItsHandler = IsWindow(window) && !IsWindowVisible(window);
  };
  postClick(main_, kButton);
  const Watchdog watchdog;
  EXPECT_EQ(shell::run(), 0);
  EXPECT_TRUE(keptInItsHandler) << "destroyed inside its own handler";
  EXPECT_FALSE(IsWindow(window)) << "still there once the loop had control again";
}

TEST_F(ShellTest, EscQueuedWhileAWindowIsLoadedEndsTheProgramInOrder) {
  static HWND mainWindow;
  static bool loaded;
  static bool mainKept;
  mainWindow = main_->hwnd;
  loaded = mainKept = false;
  onMainButton = [] {
    // Typed before the modal window came: LoadWindow handles it while it builds that window.
    PostMessageW(mainWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    loaded = LoadWindow(kModal, nullptr, Modal::Yes);
    mainKept = IsWindow(mainWindow);
  };
  postClick(main_, kButton);
  const Watchdog watchdog;
  EXPECT_EQ(shell::run(), 0);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(mainKept) << "MainWindow destroyed under its own click handler";
  EXPECT_FALSE(IsWindow(mainWindow));
  EXPECT_EQ(shell::liveWindow(kMain), nullptr);
}

TEST_F(ShellTest, QuitRequestEndsTheModalLoopAndThenTheMainLoop) {
  static bool loaded;
  loaded = false;
  onModalCreated = [] { postClick(shell::liveWindow(kModal), 0); };
  onModalButton = [] { toolkit::quit(0); };
  onMainButton = [] { loaded = LoadWindow(kModal, nullptr, Modal::Yes); };
  postClick(main_, kButton);
  const Watchdog watchdog;
  EXPECT_EQ(shell::run(), 0);
  EXPECT_TRUE(loaded);
}

// ---- Exceptions in window procedures ----------------------------------------------------
// Each ends the process, so each runs in a copy of this program started with --throw=KIND.

[[noreturn]] void reportAndEnd(const char* message) {
  std::fprintf(stderr, "fatal path: %s\n", message);
  std::fflush(stderr);
  toolkit::endProcess(7);
}

std::unique_ptr<char[]> kept;
volatile std::size_t huge = std::size_t{1} << 62;

// Builds MainWindow and presses its button, whose handler throws, inside the window procedure
// as a click does. Returns only if the exception came back out of it.
int throwInAHandler(std::string_view kind) {
  if (kind == "allocation") {
    onMainButton = [] { kept.reset(new char[huge]); };
  } else {
    onMainButton = [] { throw std::runtime_error("no such thing"); };
  }
  qr::setFatalHandler(reportAndEnd);
  int argc = 1;
  toolkit::startPlatform(argc, nullptr);
  toolkit::Window* window = toolkit::createWindow(kMain, nullptr);
  try {
    SendMessageW(window->hwnd, WM_COMMAND, MAKEWPARAM(kButton + 1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window->controls[kButton]->hwnd));
  } catch (...) {
    std::fputs("the exception unwound through the system\n", stderr);
  }
  return 0;
}

// Runs this program with `argument`; its exit code and what it wrote to standard error.
std::pair<DWORD, std::string> runCopy(const std::wstring& argument) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  wchar_t log[MAX_PATH];
  GetTempFileNameW(folder, L"win", 0, log);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE output = CreateFileW(log, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = output;
  std::wstring line = L"\"" + std::wstring(self) + L"\" " + argument;
  PROCESS_INFORMATION process{};
  DWORD code = 0xFFFFFFFF;
  if (CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    // Messages keep flowing meanwhile: the copy's start-up sends to this thread's windows.
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT) !=
           WAIT_OBJECT_0) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(output);
  std::string text;
  HANDLE input =
      CreateFileW(log, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  char chunk[512];
  DWORD got = 0;
  while (ReadFile(input, chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
  CloseHandle(input);
  DeleteFileW(log);
  return {code, text};
}

TEST(FatalPath, ExceptionInAWindowProcedureEndsThere) {
  const struct {
    const wchar_t* kind;
    const char* message;
  } cases[] = {
      // The size asked for is in the message, as for the program's own allocations.
      {L"allocation", "4611686018427387904"},
      {L"other", "fatal path: no such thing"},
  };
  for (const auto& c : cases) {
    const auto [code, output] = runCopy(std::wstring(L"--throw=") + c.kind);
    SCOPED_TRACE(output);
    EXPECT_EQ(code, 7u);
    EXPECT_NE(output.find(c.message), std::string::npos);
  }
}

// ---- What the definitions ask of the windows -------------------------------------------

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    int argc = 1;
    toolkit::startPlatform(argc, nullptr);
    window_ = toolkit::createWindow(kMain, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    toolkit::destroyWindow(window_);
    toolkit::stopPlatform();
  }

  toolkit::Window* window_ = nullptr;
};

TEST_F(WindowTest, ApplicationIconIsTheIconFilesPicturesAtTheSystemsSizes) {
  toolkit::setApplicationIcon(shell::applicationIcon());
  toolkit::Window* later = toolkit::createWindow(kModal, nullptr);
  for (toolkit::Window* window : {window_, later}) {
    for (const auto& [which, metric] :
         {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
      SCOPED_TRACE(which);
      const auto icon = reinterpret_cast<HICON>(SendMessageW(window->hwnd, WM_GETICON, which, 0));
      ASSERT_NE(icon, nullptr);
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(icon, &info));
      BITMAP colour{};
      GetObjectW(info.hbmColor, sizeof colour, &colour);
      EXPECT_EQ(colour.bmWidth, GetSystemMetrics(metric));
      EXPECT_EQ(colour.bmBitsPixel, 32) << "the deepest picture of that size";
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
    }
  }
  // Bytes holding no picture leave every window without an icon.
  const std::uint8_t noPicture[] = {'n', 'o', 'n', 'e'};
  toolkit::setApplicationIcon(noPicture);
  EXPECT_EQ(SendMessageW(window_->hwnd, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(SendMessageW(later->hwnd, WM_GETICON, ICON_SMALL, 0), 0);
  toolkit::destroyWindow(later);
}

// How many of `count` pixels (32 bits each) are drawn in `ink` on `background`: away from the
// background in the ink's direction, however much a smoothed glyph's edge mixes the two.
int inkedPixels(const std::uint32_t* pixels, int count, Rgb ink, COLORREF background) {
  const double away[3] = {GetRValue(background) - static_cast<double>(ink.red),
                          GetGValue(background) - static_cast<double>(ink.green),
                          GetBValue(background) - static_cast<double>(ink.blue)};
  int found = 0;
  for (int at = 0; at < count; ++at) {
    const std::uint32_t pixel = pixels[at];
    const double off[3] = {GetRValue(background) - static_cast<double>(pixel >> 16 & 0xFF),
                           GetGValue(background) - static_cast<double>(pixel >> 8 & 0xFF),
                           GetBValue(background) - static_cast<double>(pixel & 0xFF)};
    double dot = 0, offLength = 0, awayLength = 0;
    for (int channel = 0; channel < 3; ++channel) {
      dot += off[channel] * away[channel];
      offLength += off[channel] * off[channel];
      awayLength += away[channel] * away[channel];
    }
    if (offLength > 400 && dot * dot > 0.98 * offLength * awayLength && dot > 0) ++found;
  }
  return found;
}

// A memory DC on a white 32-bit picture of `width` × `height`.
class Canvas {
 public:
  Canvas(int width, int height) : count_(width * height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<std::uint32_t*>(bits);
    old_ = SelectObject(dc_, bitmap_);
    std::fill(pixels_, pixels_ + count_, 0xFFFFFFu);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  int inked(Rgb ink) const { return inkedPixels(pixels_, count_, ink, GetSysColor(COLOR_BTNFACE)); }

 private:
  int count_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  std::uint32_t* pixels_;
};

TEST_F(WindowTest, TextColoursOfTheDefinitionReachEveryKindThatTakesOne) {
  const auto& controls = window_->controls;
  HWND edit = controls[kEditBox]->hwnd;
  HWND combo = controls[kComboBox]->hwnd;
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  ASSERT_TRUE(GetComboBoxInfo(combo, &parts));
  // What a field asks of its parent before it draws its text.
  const struct {
    const char* name;
    HWND asking;
    UINT message;
    HWND field;
    Rgb ink;
  } fields[] = {
      {"edit box", GetParent(edit), WM_CTLCOLOREDIT, edit, kEditInk},
      {"combo box's field", combo, WM_CTLCOLOREDIT, parts.hwndItem, kComboInk},
      {"combo box's list", combo, WM_CTLCOLORLISTBOX, parts.hwndList, kComboInk},
  };
  for (const auto& field : fields) {
    SCOPED_TRACE(field.name);
    Canvas canvas(4, 4);
    SendMessageW(field.asking, field.message, reinterpret_cast<WPARAM>(canvas.dc()),
                 reinterpret_cast<LPARAM>(field.field));
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(field.ink.red, field.ink.green, field.ink.blue));
  }

  // The button and the group box's title are drawn by the backend.
  RECT area;
  GetClientRect(controls[kButton]->hwnd, &area);
  Canvas button(area.right, area.bottom);
  DRAWITEMSTRUCT item{ODT_BUTTON,  kButton + 1, 0, ODA_DRAWENTIRE, 0, controls[kButton]->hwnd,
                      button.dc(), area,        0};
  SendMessageW(window_->hwnd, WM_DRAWITEM, kButton + 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_GT(button.inked(kButtonInk), 0) << "caption";
  GetClientRect(controls[kGroupBox]->hwnd, &area);
  Canvas group(area.right, area.bottom);
  SendMessageW(controls[kGroupBox]->hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(group.dc()),
               PRF_CLIENT);
  EXPECT_GT(group.inked(kGroupInk), 0) << "title";
}

}  // namespace

int main(int argc, char** argv) {
  for (int at = 1; at < argc; ++at) {
    const std::string_view argument = argv[at];
    if (argument.starts_with("--throw=")) return throwInAHandler(argument.substr(8));
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
