// SPDX-License-Identifier: MIT
// The web view's container: it is made where asked, never blocks or raises a
// dialog when its page does not come, shows its note instead and asks for the
// page again as the retry policy says, and lets go of the control before the
// component system shuts down.
// winsock2.h must come before windows.h, which the view's header brings.
#include <winsock2.h>

#include "toolkit/win32/web_browser.h"

#include <exdisp.h>
#include <exdispid.h>
#include <gtest/gtest.h>
#include <ole2.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using toolkit::win32::WebBrowser;

// An address that resolves nowhere, on every system.
constexpr wchar_t kUnreachable[] = L"http://qrgen.invalid/admin/ad/erweima.htm";
// A little more than the view's patience.
constexpr DWORD kPatienceMs = 4500;

// Handles messages until `done` holds or `milliseconds` have passed;
// returns whether it held.
template <typename Condition>
bool pumpUntil(Condition done, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > milliseconds) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

BOOL CALLBACK countShown(HWND window, LPARAM count) {
  if (IsWindowVisible(window)) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// Top-level windows of this thread on screen: a dialog of the control would be one.
int shownTopLevelWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), countShown, reinterpret_cast<LPARAM>(&count));
  return count;
}

// A server on this machine that takes connections and never answers: the
// system completes the connections it queues without the server's help.
class SilentServer {
 public:
  SilentServer() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    started_ = true;
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (socket_ == INVALID_SOCKET ||
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(socket_, 8) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    if (started_) WSACleanup();
  }
  // Empty when no server could be set up.
  std::wstring address() const {
    return port_ ? L"http://127.0.0.1:" + std::to_wstring(port_) + L"/admin/ad/erweima.htm" : L"";
  }

 private:
  bool started_ = false;
  SOCKET socket_ = INVALID_SOCKET;
  unsigned short port_ = 0;
};

class WebBrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    WNDCLASSW type{};
    type.lpfnWndProc = DefWindowProcW;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"WebBrowserTestParent";
    RegisterClassW(&type);
    // Hidden, as the program builds its windows.
    parent_ = CreateWindowExW(0, L"WebBrowserTestParent", L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 600,
                              400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override {
    if (parent_) DestroyWindow(parent_);
    // Everything the control held of the container is back.
    EXPECT_EQ(WebBrowser::liveContainers(), 0);
    OleUninitialize();
  }

  HWND parent_ = nullptr;
};

TEST_F(WebBrowserTest, SitsInItsParentAtTheAskedPlace) {
  const RECT area{512, 432, 832, 552};
  std::unique_ptr<WebBrowser> view(WebBrowser::create(parent_, area, L"", 2, FALSE));
  ASSERT_NE(view, nullptr);
  HWND window = view->window();
  EXPECT_EQ(GetParent(window), parent_);
  RECT placed;
  GetWindowRect(window, &placed);
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, area.left);
  EXPECT_EQ(placed.top, area.top);
  EXPECT_EQ(placed.right, area.right);
  EXPECT_EQ(placed.bottom, area.bottom);
}

TEST_F(WebBrowserTest, PageThatDoesNotComeGivesWayToTheNoteWithoutBlocking) {
  const RECT area{0, 0, 320, 120};
  SilentServer server;
  ASSERT_FALSE(server.address().empty());
  const struct {
    const char* name;
    std::wstring address;
    BOOL silent;
  } cases[] = {
      {"host unknown", kUnreachable, FALSE},
      {"host unknown, script errors suppressed", kUnreachable, TRUE},
      {"server never answers", server.address(), FALSE},
  };
  for (const auto& page : cases) {
    SCOPED_TRACE(page.name);
    const DWORD start = GetTickCount();
    std::unique_ptr<WebBrowser> view(
        WebBrowser::create(parent_, area, page.address.c_str(), 2, page.silent));
    ASSERT_NE(view, nullptr);
    EXPECT_LT(GetTickCount() - start, 2000u) << "making the view waited for the page";
    EXPECT_TRUE(pumpUntil([&] { return view->showsNote(); }, kPatienceMs));
    EXPECT_EQ(shownTopLevelWindows(), 0) << "a window of the control's own came up";
  }
}

TEST_F(WebBrowserTest, ViewWithoutAnAddressStaysEmpty) {
  std::unique_ptr<WebBrowser> view(
      WebBrowser::create(parent_, RECT{8, 200, 200, 285}, nullptr, 2, FALSE));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(pumpUntil([&] { return view->showsNote(); }, kPatienceMs));
  EXPECT_EQ(shownTopLevelWindows(), 0);
  EXPECT_EQ(view->loadsForTest(), 0);
}

TEST_F(WebBrowserTest, ControlTakesTheSettingsAsked) {
  for (const BOOL silent : {FALSE, TRUE}) {
    std::unique_ptr<WebBrowser> view(
        WebBrowser::create(parent_, RECT{0, 0, 100, 100}, kUnreachable, 2, silent));
    ASSERT_NE(view, nullptr);
    auto* browser = static_cast<IWebBrowser2*>(view->browserForTest());
    ASSERT_NE(browser, nullptr);
    VARIANT_BOOL value = VARIANT_TRUE;
    ASSERT_EQ(browser->get_Silent(&value), S_OK);
    EXPECT_EQ(value, silent ? VARIANT_TRUE : VARIANT_FALSE);
    ASSERT_EQ(browser->get_Offline(&value), S_OK);
    EXPECT_EQ(value, VARIANT_FALSE);
    ASSERT_EQ(browser->get_RegisterAsDropTarget(&value), S_OK);
    EXPECT_EQ(value, VARIANT_FALSE) << "a file dropped on the view would open in it";
  }
}

TEST_F(WebBrowserTest, AsksForTheNewestDocumentModeWhereTheUserHasNoneOrAnother) {
  // The value of this program in the test's own Wine prefix. Where it holds the newest mode
  // already the view writes nothing, which Wine cannot show: it drops a write of the same data.
  constexpr wchar_t kKey[] =
      L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
  constexpr wchar_t kName[] = L"web_browser_test.exe";
  for (const DWORD before : {DWORD{0}, DWORD{7000}}) {  // 0: no value
    SCOPED_TRACE(before);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    if (before != 0) {
      RegSetValueExW(key, kName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&before),
                     sizeof before);
    } else {
      RegDeleteValueW(key, kName);
    }
    std::unique_ptr<WebBrowser> view(
        WebBrowser::create(parent_, RECT{0, 0, 100, 100}, L"", 2, FALSE));
    ASSERT_NE(view, nullptr);
    DWORD mode = 0;
    DWORD size = sizeof mode;
    EXPECT_EQ(RegGetValueW(key, nullptr, kName, RRF_RT_REG_DWORD, nullptr, &mode, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(mode, 11001u);
    view.reset();
    RegDeleteValueW(key, kName);
    RegCloseKey(key);
  }
}

// Calls an event with arguments in the order of its declaration; returns
// what the sink left in the Cancel argument at `cancelIndex` (declaration order).
VARIANT_BOOL fire(IDispatch* sink, DISPID event, std::initializer_list<VARIANT> declared,
                  std::size_t cancelIndex) {
  std::vector<VARIANT> arguments(declared.begin(), declared.end());
  VARIANT_BOOL cancel = VARIANT_FALSE;
  arguments[cancelIndex].vt = VT_BYREF | VT_BOOL;
  arguments[cancelIndex].pboolVal = &cancel;
  std::reverse(arguments.begin(), arguments.end());  // IDispatch takes them last first
  DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  sink->Invoke(event, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
  return cancel;
}

VARIANT boolean(bool value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

TEST_F(WebBrowserTest, NewWindowsAndDownloadsAreRefused) {
  std::unique_ptr<WebBrowser> view(
      WebBrowser::create(parent_, RECT{0, 0, 100, 100}, kUnreachable, 2, FALSE));
  ASSERT_NE(view, nullptr);
  // Called directly: Wine's control raises none of these without an HTML engine.
  auto* sink = static_cast<IDispatch*>(view->eventSinkForTest());
  VARIANT none;
  VariantInit(&none);
  // NewWindow2(ppDisp, Cancel); NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext,
  // bstrUrl); FileDownload(ActiveDocument, Cancel).
  EXPECT_EQ(fire(sink, DISPID_NEWWINDOW2, {none, none}, 1), VARIANT_TRUE);
  EXPECT_EQ(fire(sink, DISPID_NEWWINDOW3, {none, none, none, none, none}, 1), VARIANT_TRUE);
  EXPECT_EQ(fire(sink, DISPID_FILEDOWNLOAD, {boolean(false), none}, 1), VARIANT_TRUE);
  EXPECT_EQ(fire(sink, DISPID_FILEDOWNLOAD, {boolean(true), none}, 1), VARIANT_FALSE)
      << "a page the control shows itself is no download";
}

// ---- A page that does not come, asked for again as the retry policy says ----------------

using std::chrono::milliseconds;

// Short figures, so that the rules show within a second or two.
WebBrowser::Timing quick(milliseconds patience, milliseconds firstRetry,
                         milliseconds activationGap) {
  WebBrowser::Timing timing;
  timing.patienceMs = static_cast<UINT>(patience.count());
  timing.retries = {.first = firstRetry,
                    .longest = firstRetry * 4,
                    .activationGap = activationGap,
                    .minimumGap = milliseconds(100)};
  return timing;
}

VARIANT dispatch(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  return v;
}

// Calls an event that has no Cancel argument, arguments in the order of its declaration.
void fireEvent(IDispatch* sink, DISPID event, std::initializer_list<VARIANT> declared) {
  std::vector<VARIANT> arguments(declared.begin(), declared.end());
  std::reverse(arguments.begin(), arguments.end());
  DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  sink->Invoke(event, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
}

TEST_F(WebBrowserTest, PageThatDoesNotComeIsAskedForAgainUntilItComes) {
  std::unique_ptr<WebBrowser> view(
      WebBrowser::create(parent_, RECT{0, 0, 320, 120}, kUnreachable, 2, FALSE,
                         quick(milliseconds(300), milliseconds(200), milliseconds(60000))));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->loadsForTest(), 1) << "the first load starts with the view";
  EXPECT_TRUE(pumpUntil([&] { return view->loadsForTest() >= 3; }, 5000))
      << "loads: " << view->loadsForTest();
  EXPECT_TRUE(pumpUntil([&] { return view->showsNote(); }, 1000));

  // The page comes at last (Wine's control completes none without its HTML engine).
  auto* browser = static_cast<IWebBrowser2*>(view->browserForTest());
  ASSERT_NE(browser, nullptr);
  VARIANT none;
  VariantInit(&none);
  fireEvent(static_cast<IDispatch*>(view->eventSinkForTest()), DISPID_DOCUMENTCOMPLETE,
            {dispatch(browser), none});
  EXPECT_FALSE(view->showsNote());
  const int loads = view->loadsForTest();
  EXPECT_FALSE(pumpUntil([&] { return view->loadsForTest() != loads; }, 1500))
      << "asked again for a page that came";
  view->windowActivated();
  EXPECT_EQ(view->loadsForTest(), loads);
}

TEST_F(WebBrowserTest, AnErrorIsNoAnswerAtOnce) {
  // Patience longer than the test: only the error can end the first load.
  std::unique_ptr<WebBrowser> view(
      WebBrowser::create(parent_, RECT{0, 0, 320, 120}, kUnreachable, 2, FALSE,
                         quick(milliseconds(600000), milliseconds(200), milliseconds(60000))));
  ASSERT_NE(view, nullptr);
  auto* browser = static_cast<IWebBrowser2*>(view->browserForTest());
  ASSERT_NE(browser, nullptr);
  VARIANT none;
  VariantInit(&none);
  // NavigateError(pDisp, URL, Frame, StatusCode, Cancel) of the page itself.
  EXPECT_EQ(fire(static_cast<IDispatch*>(view->eventSinkForTest()), DISPID_NAVIGATEERROR,
                 {dispatch(browser), none, none, none, none}, 4),
            VARIANT_TRUE)
      << "the control's own error page was not refused";
  EXPECT_TRUE(view->showsNote());
  EXPECT_TRUE(pumpUntil([&] { return view->loadsForTest() >= 2; }, 3000));
}

TEST_F(WebBrowserTest, ActivationAsksAgainOnlyAWhileAfterTheLastLoad) {
  // No timer of the policy's within the test: only activation asks again.
  std::unique_ptr<WebBrowser> view(
      WebBrowser::create(parent_, RECT{0, 0, 320, 120}, kUnreachable, 2, FALSE,
                         quick(milliseconds(300), milliseconds(600000), milliseconds(800))));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return view->showsNote(); }, kPatienceMs));
  view->windowActivated();
  EXPECT_EQ(view->loadsForTest(), 1) << "asked again right after the last load";
  pumpUntil([] { return false; }, 1000);
  view->windowActivated();
  EXPECT_EQ(view->loadsForTest(), 2);
}

TEST_F(WebBrowserTest, ParentDestroyedFirstStillLetsGo) {
  std::unique_ptr<WebBrowser> view(
      WebBrowser::create(parent_, RECT{0, 0, 100, 100}, kUnreachable, 2, FALSE));
  ASSERT_NE(view, nullptr);
  DestroyWindow(parent_);
  parent_ = nullptr;
  EXPECT_EQ(view->window(), nullptr);
  view.reset();
}

}  // namespace
