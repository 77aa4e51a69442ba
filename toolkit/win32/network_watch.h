// SPDX-License-Identifier: MIT
// Tells when the system reports a connection to the internet, through the network list's
// events, which come in through this thread's message loop (a single-threaded apartment).
#pragma once

#include <functional>
#include <memory>

namespace toolkit::win32 {

class NetworkWatch {
 public:
  // Calls `online` from the message loop each time the system reports the internet reachable.
  // Null where the system keeps no network list or sends no events (Wine keeps one and sends
  // none: nothing ever comes). Needs OleInitialize on this thread; delete before OleUninitialize.
  static std::unique_ptr<NetworkWatch> start(std::function<void()> online);
  ~NetworkWatch();
  NetworkWatch(const NetworkWatch&) = delete;
  NetworkWatch& operator=(const NetworkWatch&) = delete;

  struct Parts;  // the COM objects, private to network_watch.cpp

 private:
  explicit NetworkWatch(Parts* parts) : parts_(parts) {}
  Parts* parts_;
};

}  // namespace toolkit::win32
