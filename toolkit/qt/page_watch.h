// SPDX-License-Identifier: MIT
// Watches whether the web view's page answers, until it does: a probe once the
// window is on screen, then as the retry policy says, on a timer of its own,
// when the network comes up (where Qt has a network-information backend) and
// when the user comes back to the window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>

#include "toolkit/qt/page_probe.h"
#include "toolkit/rules/retry_policy.h"

namespace toolkit {

class PageWatch : public QObject {
 public:
  using Report = std::function<void()>;

  // Probes `address`, watching `window` (the view's top-level widget) for
  // activation. `noAnswer` follows each probe the page did not answer;
  // `answered` the one it did, after which the watch does nothing more. Both
  // come from the event loop.
  PageWatch(QObject* window, QUrl address, Report noAnswer, Report answered,
            QObject* parent = nullptr, rules::RetryPolicy::Timing timing = {});
  ~PageWatch() override;

  // The first probe; later ones follow by themselves.
  void start();

  // How long one probe may take in all.
  static constexpr std::chrono::milliseconds kProbeTimeout{5000};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void trigger(rules::RetryPolicy::Trigger trigger);
  void probed(PageProbe::Outcome outcome);
  void watchNetwork();
  void setTimer();
  static rules::RetryPolicy::Time now();

  QPointer<QObject> window_;
  QUrl address_;
  Report noAnswer_;
  Report answered_;
  rules::RetryPolicy policy_;
  PageProbe probe_;
  QTimer timer_;
  bool watchingNetwork_ = false;
};

}  // namespace toolkit
