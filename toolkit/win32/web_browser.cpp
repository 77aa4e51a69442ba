// SPDX-License-Identifier: MIT
// The WebBrowser control in an OLE container of its own: a client site that
// is also the in-place site, a frame, and a sink for the control's events.
// The three live inside one Parts block that counts references for all of
// them, so the control may hold any of them for as long as it likes.
#include "toolkit/win32/web_browser.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmdid.h>
#include <ocidl.h>
#include <oleidl.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/texts.h"
#include "toolkit/rules/offline_note.h"
#include "toolkit/win32/network_watch.h"
#include "toolkit/win32/system/text.h"

namespace toolkit::win32 {

namespace {

constexpr wchar_t kViewClass[] = L"QrgenWebBrowser";
constexpr wchar_t kNoteClass[] = L"QrgenWebBrowserNote";
constexpr UINT_PTR kLoadTimer = 1;   // the page's patience
constexpr UINT_PTR kRetryTimer = 2;  // the next load the retry policy asks for

LONG liveParts = 0;

const std::wstring& noteText() {
  static const std::wstring text = toWide(qr::texts::kPageUnreachable);
  return text;
}

COLORREF colourOf(Rgb rgb) {
  return RGB(rgb.red, rgb.green, rgb.blue);
}

// The control shows pages in its oldest document mode unless the program asks, in the user's
// registry, for another: a value named after the program's file under this key.
constexpr wchar_t kEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
constexpr DWORD kNewestDocumentMode = 11001;  // the newest mode, whatever the page declares

// The program's file name, such as "qrgen.exe"; empty when unknown.
std::wstring programFileName() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  const std::wstring_view whole(path, length);
  const std::size_t slash = whole.find_last_of(L"\\/");
  return std::wstring(slash == std::wstring_view::npos ? whole : whole.substr(slash + 1));
}

// Asks for the newest document mode for this program, before a control is made. The value is
// written only where it is missing or holds another mode; nothing else is touched.
void askForNewestDocumentMode() {
  const std::wstring name = programFileName();
  if (name.empty()) return;
  DWORD mode = 0;
  DWORD size = sizeof mode;
  if (RegGetValueW(HKEY_CURRENT_USER, kEmulationKey, name.c_str(), RRF_RT_REG_DWORD, nullptr, &mode,
                   &size) == ERROR_SUCCESS &&
      mode == kNewestDocumentMode)
    return;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kEmulationKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExW(key, name.c_str(), 0, REG_DWORD,
                 reinterpret_cast<const BYTE*>(&kNewestDocumentMode), sizeof kNewestDocumentMode);
  RegCloseKey(key);
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK noteProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool registerClasses() {
  static const bool registered = [] {
    WNDCLASSEXW view{};
    view.cbSize = sizeof view;
    view.lpfnWndProc = viewProcedure;
    view.hInstance = GetModuleHandleW(nullptr);
    view.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    view.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    view.lpszClassName = kViewClass;
    WNDCLASSEXW note = view;
    note.lpfnWndProc = noteProcedure;
    note.hbrBackground = nullptr;
    note.lpszClassName = kNoteClass;
    return RegisterClassExW(&view) != 0 && RegisterClassExW(&note) != 0;
  }();
  return registered;
}

// The argument of a DWebBrowserEvents2 call at `index` (0 is the last one)
// when it is a VARIANT_BOOL passed by reference, such as Cancel.
VARIANT_BOOL* boolReference(const DISPPARAMS* parameters, UINT index) {
  if (!parameters || index >= parameters->cArgs) return nullptr;
  const VARIANT& argument = parameters->rgvarg[index];
  return argument.vt == (VT_BYREF | VT_BOOL) ? argument.pboolVal : nullptr;
}

template <typename Interface>
void release(Interface*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

}  // namespace

struct WebBrowser::Parts {
  // Client site and in-place site of the control; also answers the control's
  // questions about ambient properties.
  class Site : public IOleClientSite, public IOleInPlaceSite, public IDispatch {
   public:
    explicit Site(Parts& parts) : parts_(parts) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
      if (!out) return E_POINTER;
      if (id == IID_IUnknown || id == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
      else if (id == IID_IOleWindow || id == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
      else if (id == IID_IDispatch)
        *out = static_cast<IDispatch*>(this);
      else {
        *out = nullptr;
        return E_NOINTERFACE;
      }
      AddRef();
      return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return parts_.addReference(); }
    ULONG STDMETHODCALLTYPE Release() override { return parts_.dropReference(); }

    // IOleClientSite: nothing is stored, so there is nothing to save or name.
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** out) override {
      if (out) *out = nullptr;
      return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** out) override {
      if (out) *out = nullptr;
      return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleInPlaceSite: the control lives in the view's window, filling it.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
      if (!out) return E_POINTER;
      *out = parts_.view;
      return parts_.view ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame,
                                               IOleInPlaceUIWindow** document, LPRECT position,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
      if (!frame || !document || !position || !clip || !info) return E_POINTER;
      *frame = &parts_.frame;
      parts_.frame.AddRef();
      *document = nullptr;  // no document window between frame and control
      GetClientRect(parts_.view, position);
      *clip = *position;
      info->fMDIApp = FALSE;
      info->hwndFrame = GetAncestor(parts_.view, GA_ROOT);
      info->haccel = nullptr;
      info->cAccelEntries = 0;
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
      release(parts_.active);
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IDispatch, for ambient properties only.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
      if (count) *count = 0;
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
      return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*,
                                     VARIANT* result, EXCEPINFO*, UINT*) override {
      if (member != DISPID_AMBIENT_DLCONTROL || !result) return DISP_E_MEMBERNOTFOUND;
      // Pictures, video and sounds as usual; no ActiveX controls or Java
      // fetched or run. Script errors are left to put_Silent.
      VariantInit(result);
      result->vt = VT_I4;
      result->lVal = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS | DLCTL_NO_DLACTIVEXCTLS |
                     DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_JAVA;
      return S_OK;
    }

   private:
    Parts& parts_;
  };

  // The frame: the program's top-level window. It has no menus, toolbars or
  // status bar to share.
  class Frame : public IOleInPlaceFrame {
   public:
    explicit Frame(Parts& parts) : parts_(parts) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
      if (!out) return E_POINTER;
      if (id == IID_IUnknown || id == IID_IOleWindow || id == IID_IOleInPlaceUIWindow ||
          id == IID_IOleInPlaceFrame) {
        *out = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        return S_OK;
      }
      *out = nullptr;
      return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return parts_.addReference(); }
    ULONG STDMETHODCALLTYPE Release() override { return parts_.dropReference(); }

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
      if (!out) return E_POINTER;
      *out = parts_.view ? GetAncestor(parts_.view, GA_ROOT) : nullptr;
      return *out ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override {
      return INPLACE_E_NOTOOLSPACE;
    }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override {
      // Kept to hand it the keys first.
      if (object) object->AddRef();
      release(parts_.active);
      parts_.active = object;
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS widths) override {
      if (widths) std::fill(std::begin(widths->width), std::end(widths->width), 0);
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

   private:
    Parts& parts_;
  };

  // DWebBrowserEvents2: refuses new windows and downloads, and tells a
  // finished page from one that failed.
  class Events : public IDispatch {
   public:
    explicit Events(Parts& parts) : parts_(parts) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
      if (!out) return E_POINTER;
      if (id == IID_IUnknown || id == IID_IDispatch || id == DIID_DWebBrowserEvents2) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
      }
      *out = nullptr;
      return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return parts_.addReference(); }
    ULONG STDMETHODCALLTYPE Release() override { return parts_.dropReference(); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
      if (count) *count = 0;
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
      return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters,
                                     VARIANT*, EXCEPINFO*, UINT*) override {
      // Arguments come last first: index 0 is the event's last parameter.
      switch (member) {
        case DISPID_NEWWINDOW2:  // (ppDisp, Cancel)
          cancel(boolReference(parameters, 0));
          break;
        case DISPID_NEWWINDOW3:  // (ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl)
          cancel(boolReference(parameters, 3));
          break;
        case DISPID_FILEDOWNLOAD:  // (ActiveDocument, Cancel)
          // A document the control shows itself is a page, not a download.
          if (parameters && parameters->cArgs == 2 && parameters->rgvarg[1].vt == VT_BOOL &&
              parameters->rgvarg[1].boolVal == VARIANT_FALSE)
            cancel(boolReference(parameters, 0));
          break;
        case DISPID_NAVIGATEERROR:  // (pDisp, URL, Frame, StatusCode, Cancel)
          if (parameters && parameters->cArgs == 5 && parts_.isTopLevel(parameters->rgvarg[4])) {
            // Instead of the control's own error page.
            cancel(boolReference(parameters, 0));
            parts_.failed = true;
            parts_.noAnswer();
          }
          break;
        case DISPID_DOCUMENTCOMPLETE:  // (pDisp, URL)
          if (parameters && parameters->cArgs == 2 && parts_.isTopLevel(parameters->rgvarg[1]))
            parts_.pageComplete();
          break;
        default:
          break;
      }
      return S_OK;
    }

   private:
    static void cancel(VARIANT_BOOL* flag) {
      if (flag) *flag = VARIANT_TRUE;
    }
    Parts& parts_;
  };

  Parts() : site(*this), frame(*this), events(*this) { InterlockedIncrement(&liveParts); }
  ~Parts() { InterlockedDecrement(&liveParts); }

  ULONG addReference() { return static_cast<ULONG>(InterlockedIncrement(&references)); }
  ULONG dropReference() {
    const LONG left = InterlockedDecrement(&references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  bool makeControl(LPCWSTR address, BOOL silent) {
    askForNewestDocumentMode();
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&object))))
      return false;
    if (FAILED(object->SetClientSite(&site))) return false;
    if (FAILED(object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser))))
      return false;
    browser->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE);
    browser->put_Offline(VARIANT_FALSE);
    // A file dropped on the view would open in it.
    browser->put_RegisterAsDropTarget(VARIANT_FALSE);
    browser->put_RegisterAsBrowser(VARIANT_FALSE);

    IConnectionPointContainer* points = nullptr;
    if (SUCCEEDED(browser->QueryInterface(IID_IConnectionPointContainer,
                                          reinterpret_cast<void**>(&points)))) {
      if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point)) &&
          FAILED(point->Advise(&events, &cookie)))
        release(point);
      points->Release();
    }
    // Without the events there is no way to refuse new windows or downloads.
    if (!point) return false;

    RECT area;
    GetClientRect(view, &area);
    if (FAILED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, view, &area)))
      return false;
    if (address && *address) this->address = address;
    return true;
  }

  static rules::RetryPolicy::Time now() {
    return rules::RetryPolicy::Time(static_cast<rules::RetryPolicy::Time::rep>(GetTickCount64()));
  }

  // Loads the page where the retry policy says a probe starts now.
  void trigger(rules::RetryPolicy::Trigger trigger) {
    if (address.empty() || !browser) return;
    if (policy.shouldProbe(trigger, now())) {
      KillTimer(view, kRetryTimer);
      load();
    } else {
      setRetryTimer();  // the trigger may have moved the next load nearer
    }
  }

  void load() {
    failed = false;
    loaded = false;
    ++loads;
    BSTR url = SysAllocString(address.c_str());
    VARIANT empty;
    VariantInit(&empty);
    const HRESULT navigated = browser->Navigate(url, &empty, &empty, &empty, &empty);
    SysFreeString(url);
    if (FAILED(navigated)) {
      noAnswer();
      return;
    }
    SetTimer(view, kLoadTimer, patienceMs, nullptr);
  }

  void setRetryTimer() {
    const std::optional<rules::RetryPolicy::Time> due = policy.nextTimer();
    if (!due) {
      KillTimer(view, kRetryTimer);
      return;
    }
    const auto wait = std::max(*due - now(), rules::RetryPolicy::Duration::zero());
    SetTimer(view, kRetryTimer, static_cast<UINT>(std::max<long long>(wait.count(), 1)), nullptr);
  }

  // The load under way failed or ran out of patience.
  void noAnswer() {
    KillTimer(view, kLoadTimer);
    showNote(true);
    if (!policy.inFlight()) return;
    policy.probeFailed(now());
    // Only once a load has failed: a page that comes at once needs no watch.
    if (!network)
      network = NetworkWatch::start([this] { trigger(rules::RetryPolicy::Trigger::NetworkUp); });
    setRetryTimer();
  }

  void answered() {
    policy.probeAnswered();
    KillTimer(view, kRetryTimer);
    network.reset();
    showNote(false);
  }

  bool isTopLevel(const VARIANT& which) const {
    if (!browser || which.vt != VT_DISPATCH || !which.pdispVal) return false;
    // COM identity: the same object gives the same IUnknown.
    IUnknown* theirs = nullptr;
    IUnknown* ours = nullptr;
    which.pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&theirs));
    browser->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ours));
    const bool same = theirs && theirs == ours;
    release(theirs);
    release(ours);
    return same;
  }

  void pageComplete() {
    loaded = true;
    KillTimer(view, kLoadTimer);
    // The text size applies to a document, so each new page gets it anew.
    VARIANT step;
    VariantInit(&step);
    step.vt = VT_I4;
    step.lVal = zoomStep;
    browser->ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &step, nullptr);
    // Late is still an answer; a page after an error is the control's own.
    if (!failed) answered();
  }

  void loadTimeUp() {
    KillTimer(view, kLoadTimer);
    READYSTATE state = READYSTATE_UNINITIALIZED;
    if (browser) browser->get_ReadyState(&state);
    if (!loaded && state != READYSTATE_COMPLETE) noAnswer();
  }

  void showNote(bool shown) {
    if (!note) {
      if (!shown || !view) return;
      RECT area;
      GetClientRect(view, &area);
      note = CreateWindowExW(0, kNoteClass, noteText().c_str(), WS_CHILD | WS_CLIPSIBLINGS, 0, 0,
                             area.right, area.bottom, view, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
      if (!note) return;
    }
    if (shown) {
      SetWindowPos(note, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    } else {
      ShowWindow(note, SW_HIDE);
    }
    noteShown = shown;
  }

  void resize(int width, int height) {
    if (inPlace()) {
      RECT area{0, 0, width, height};
      IOleInPlaceObject* placed = nullptr;
      if (SUCCEEDED(
              object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&placed)))) {
        placed->SetObjectRects(&area, &area);
        placed->Release();
      }
    }
    if (note) MoveWindow(note, 0, 0, width, height, TRUE);
  }

  bool inPlace() const { return object != nullptr; }

  void focus() {
    // The control takes the focus into its own window when it has one.
    if (!object || noteShown) return;
    RECT area;
    GetClientRect(view, &area);
    object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &site, 0, view, &area);
  }

  // Lets go of the control, in the order its documentation asks for:
  // events, in-place state, the object's own close, then the site.
  void releaseControl() {
    network.reset();
    if (view) {
      KillTimer(view, kLoadTimer);
      KillTimer(view, kRetryTimer);
    }
    if (point) {
      point->Unadvise(cookie);
      release(point);
    }
    if (browser) browser->Stop();
    release(browser);
    if (object) {
      IOleInPlaceObject* placed = nullptr;
      if (SUCCEEDED(
              object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&placed)))) {
        placed->InPlaceDeactivate();
        placed->Release();
      }
      object->Close(OLECLOSE_NOSAVE);
      object->SetClientSite(nullptr);
      release(object);
    }
    release(active);
  }

  LONG references = 1;  // the WebBrowser's own
  Site site;
  Frame frame;
  Events events;
  HWND view = nullptr;
  HWND note = nullptr;
  IOleObject* object = nullptr;
  IWebBrowser2* browser = nullptr;
  IOleInPlaceActiveObject* active = nullptr;
  IConnectionPoint* point = nullptr;
  DWORD cookie = 0;
  LONG zoomStep = 2;
  std::wstring address;  // empty: no page
  UINT patienceMs = 3000;
  rules::RetryPolicy policy;
  std::unique_ptr<NetworkWatch> network;  // once a load has failed, until the page came
  int loads = 0;
  bool loaded = false;
  bool failed = false;  // the load under way ended in an error
  bool noteShown = false;
};

namespace {

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* parts = reinterpret_cast<WebBrowser::Parts*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
      break;
    }
    case WM_TIMER:
      if (parts && wParam == kLoadTimer) parts->loadTimeUp();
      if (parts && wParam == kRetryTimer) {
        KillTimer(window, kRetryTimer);
        parts->trigger(rules::RetryPolicy::Trigger::Timer);
      }
      return 0;
    case WM_SIZE:
      if (parts) parts->resize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_SETFOCUS:
      if (parts) parts->focus();
      return 0;
    case WM_DESTROY:
      // The parent may go first: the control must not outlive its window.
      if (parts) {
        parts->releaseControl();
        parts->view = nullptr;
        parts->note = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK noteProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT area;
  GetClientRect(window, &area);
  HBRUSH background = CreateSolidBrush(colourOf(rules::kOfflineNoteBackground));
  FillRect(dc, &area, background);
  DeleteObject(background);
  HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colourOf(rules::kOfflineNoteText));
  // The window may cut the view off at its right and bottom: centre the note in what shows.
  RECT shown = area;
  if (HWND top = GetAncestor(window, GA_ROOT); top && top != window) {
    RECT client;
    GetClientRect(top, &client);
    MapWindowPoints(top, window, reinterpret_cast<POINT*>(&client), 2);
    IntersectRect(&shown, &area, &client);
  }
  DrawTextW(dc, noteText().c_str(), -1, &shown,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, font);
  EndPaint(window, &paint);
  return 0;
}

}  // namespace

WebBrowser* WebBrowser::create(HWND parent, const RECT& area, LPCWSTR address, int zoomStep,
                               BOOL silent, const Timing& timing) {
  if (!registerClasses()) return nullptr;
  auto* parts = new Parts;
  parts->zoomStep = std::clamp(zoomStep, 0, 4);
  parts->patienceMs = timing.patienceMs;
  parts->policy = rules::RetryPolicy(timing.retries);
  parts->view =
      CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                      area.left, area.top, area.right - area.left, area.bottom - area.top, parent,
                      nullptr, GetModuleHandleW(nullptr), parts);
  if (!parts->view) {
    parts->dropReference();
    return nullptr;
  }
  auto* view = new WebBrowser;
  view->parts_ = parts;
  if (!parts->makeControl(address, silent)) {
    // A view that cannot show pages says so, like one that cannot reach its page.
    parts->releaseControl();
    if (address && *address) parts->showNote(true);
    return view;
  }
  // The control is cheap beside the window: the first load starts with it, before it shows.
  parts->trigger(rules::RetryPolicy::Trigger::Start);
  return view;
}

WebBrowser::~WebBrowser() {
  if (parts_->view) DestroyWindow(parts_->view);  // releases the control
  parts_->releaseControl();
  parts_->dropReference();
}

HWND WebBrowser::window() const {
  return parts_->view;
}

BOOL WebBrowser::translateKey(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return FALSE;
  if (!parts_->active || !parts_->view) return FALSE;
  if (message.hwnd != parts_->view && !IsChild(parts_->view, message.hwnd)) return FALSE;
  return parts_->active->TranslateAccelerator(&message) == S_OK;
}

BOOL WebBrowser::showsNote() const {
  return parts_->noteShown;
}

void WebBrowser::windowActivated() {
  parts_->trigger(rules::RetryPolicy::Trigger::WindowActivated);
}

#ifdef QRGEN_WEB_BROWSER_TEST
LONG WebBrowser::liveContainers() {
  return liveParts;
}
void* WebBrowser::browserForTest() const {
  return parts_->browser;
}
void* WebBrowser::eventSinkForTest() const {
  return static_cast<IDispatch*>(&parts_->events);
}
int WebBrowser::loadsForTest() const {
  return parts_->loads;
}
#endif

}  // namespace toolkit::win32
