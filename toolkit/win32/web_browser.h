// SPDX-License-Identifier: MIT
// The embedded web view on Windows: the system's WebBrowser control
// (IWebBrowser2) in a small OLE container of its own, inside a child window.
//
//  [X] Opens its address at creation; text zoom step; never offline; script
//      errors shown or suppressed as asked.
//  [X] Pages in the control's newest document mode: before the first control
//      is made, the value named after the program's file (such as qrgen.exe)
//      under the key FEATURE_BROWSER_EMULATION in HKEY_CURRENT_USER's
//      Software\Microsoft\Internet Explorer\Main\FeatureControl is set to
//      11001 where it is missing or holds another number, making the key if
//      need be. Nothing else is written, nothing at all where it is right.
//  [X] No new windows of the program: every window a page asks for is refused.
//  [X] No downloads: a file the control would save instead of show is refused.
//  [X] A page that has not finished loading after a few seconds, or that
//      failed, gives way to a short note of the view's own (Wine without its
//      HTML engine accepts an address and never finishes). No dialog, no wait.
//  [X] While the page does not come, the view loads it again as the retry
//      policy says (toolkit/rules/retry_policy.h): each load is a probe, its
//      DocumentComplete the answer, its NavigateError or the patience running
//      out none; the window's activation and the system reporting the internet
//      reachable again (the network list's events) ask sooner.
//  [X] Keys reach the control first while it has the focus (translateKey).
//  [ ] The control's own context menu and drag and drop of links stay as the
//      control has them.
#pragma once

#include <windows.h>

#include "toolkit/rules/retry_policy.h"

namespace toolkit::win32 {

struct WebBrowserTiming {
  // How long a page may take to load before its load counts as no answer: long enough for a
  // page from a slow server, short enough that an empty area does not look broken.
  UINT patienceMs = 3000;
  rules::RetryPolicy::Timing retries{};
};

class WebBrowser {
 public:
  using Timing = WebBrowserTiming;

  // Makes the view as a child window of `parent` at `area` (client
  // coordinates of `parent`) and starts opening `address` (null or empty: no
  // page, the view stays empty). `zoomStep`: text zoom 0 (smallest) to 4
  // (largest), clamped; `silent`: TRUE suppresses the page's script-error
  // dialogs. Needs OleInitialize on this thread. Returns null when the window
  // cannot be made; when the control cannot be made the view still exists and
  // shows its note. The caller owns the result and deletes it before
  // OleUninitialize; deleting it destroys the child window too, and must come
  // before `parent` is destroyed.
  static WebBrowser* create(HWND parent, const RECT& area, LPCWSTR address, int zoomStep,
                            BOOL silent, const Timing& timing = {});
  ~WebBrowser();
  WebBrowser(const WebBrowser&) = delete;
  WebBrowser& operator=(const WebBrowser&) = delete;

  // The view's child window: to place in the focus order and stacking, give
  // the focus to (it hands it on to the control) and show or hide. Valid until
  // the view is deleted.
  HWND window() const;

  // Offers a keyboard message taken from the queue to the control before it is
  // translated and dispatched. Returns TRUE when the control used it: the
  // caller then drops it. Only messages for the view's own windows are
  // considered; others give FALSE at once.
  BOOL translateKey(MSG& message);

  // TRUE once the view shows its own note instead of a page.
  BOOL showsNote() const;

  // The window the view lies in was activated: the user is back, and a page that did not come
  // may be asked for sooner.
  void windowActivated();

#ifdef QRGEN_WEB_BROWSER_TEST
  // Views whose container objects are still alive: made and not yet deleted,
  // or still referenced by a control that did not let go.
  static LONG liveContainers();
  // The control's IWebBrowser2, not counted; null when there is no control.
  void* browserForTest() const;
  // The IDispatch that takes the control's DWebBrowserEvents2, not counted.
  void* eventSinkForTest() const;
  // How many times the view asked the control for its page.
  int loadsForTest() const;
#endif

  struct Parts;  // the OLE objects, private to web_browser.cpp

 private:
  WebBrowser() = default;
  Parts* parts_ = nullptr;
};

}  // namespace toolkit::win32
