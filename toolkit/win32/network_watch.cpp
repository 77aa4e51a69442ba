// SPDX-License-Identifier: MIT
#include "toolkit/win32/network_watch.h"

#include <windows.h>

#include <netlistmgr.h>
#include <ocidl.h>

#include "toolkit/win32/com.h"

namespace toolkit::win32 {

namespace {

// The sink the network list calls; it may hold the sink for a while after the watch ends, so
// the sink counts its own references and forgets the callback when the watch goes.
class Events : public Counted<INetworkListManagerEvents, IID_INetworkListManagerEvents> {
 public:
  explicit Events(std::function<void()> online) : online_(std::move(online)) {}

  HRESULT STDMETHODCALLTYPE ConnectivityChanged(NLM_CONNECTIVITY connectivity) override {
    constexpr int kInternet = NLM_CONNECTIVITY_IPV4_INTERNET | NLM_CONNECTIVITY_IPV6_INTERNET;
    if ((connectivity & kInternet) != 0 && online_) {
      // A copy: the call may end the watch, and with it this callback.
      const std::function<void()> online = online_;
      online();
    }
    return S_OK;
  }

  void forget() { online_ = nullptr; }

 private:
  ~Events() override = default;
  std::function<void()> online_;
};

}  // namespace

struct NetworkWatch::Parts {
  IConnectionPoint* point = nullptr;
  DWORD cookie = 0;
  Events* events = nullptr;
};

std::unique_ptr<NetworkWatch> NetworkWatch::start(std::function<void()> online) {
  INetworkListManager* list = nullptr;
  if (FAILED(CoCreateInstance(CLSID_NetworkListManager, nullptr, CLSCTX_ALL,
                              IID_INetworkListManager, reinterpret_cast<void**>(&list))))
    return nullptr;
  IConnectionPointContainer* points = nullptr;
  const HRESULT found =
      list->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points));
  list->Release();
  if (FAILED(found)) return nullptr;
  auto* parts = new Parts;
  parts->events = new Events(std::move(online));
  if (FAILED(points->FindConnectionPoint(IID_INetworkListManagerEvents, &parts->point)) ||
      FAILED(parts->point->Advise(parts->events, &parts->cookie))) {
    if (parts->point) parts->point->Release();
    parts->point = nullptr;
  }
  points->Release();
  if (!parts->point) {
    parts->events->Release();
    delete parts;
    return nullptr;
  }
  return std::unique_ptr<NetworkWatch>(new NetworkWatch(parts));
}

NetworkWatch::~NetworkWatch() {
  parts_->events->forget();
  parts_->point->Unadvise(parts_->cookie);
  parts_->point->Release();
  parts_->events->Release();
  delete parts_;
}

}  // namespace toolkit::win32
