// SPDX-License-Identifier: MIT
#include "toolkit/qt/page_watch.h"

#include <QEvent>
#include <QNetworkInformation>

namespace toolkit {

PageWatch::PageWatch(QObject* window, QUrl address, Report noAnswer, Report answered,
                     QObject* parent, rules::RetryPolicy::Timing timing)
    : QObject(parent),
      window_(window),
      address_(std::move(address)),
      noAnswer_(std::move(noAnswer)),
      answered_(std::move(answered)),
      policy_(timing) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);  // a coarse one may come early and find nothing due
  connect(&timer_, &QTimer::timeout, this, [this] { trigger(rules::RetryPolicy::Trigger::Timer); });
}

PageWatch::~PageWatch() {
  if (window_) window_->removeEventFilter(this);
}

void PageWatch::start() {
  if (window_) window_->installEventFilter(this);
  trigger(rules::RetryPolicy::Trigger::Start);
}

rules::RetryPolicy::Time PageWatch::now() {
  return std::chrono::duration_cast<rules::RetryPolicy::Time>(
      std::chrono::steady_clock::now().time_since_epoch());
}

bool PageWatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::WindowActivate)
    trigger(rules::RetryPolicy::Trigger::WindowActivated);
  return QObject::eventFilter(watched, event);
}

void PageWatch::trigger(rules::RetryPolicy::Trigger trigger) {
  if (policy_.shouldProbe(trigger, now())) {
    timer_.stop();
    probe_.start(address_, kProbeTimeout, [this](PageProbe::Outcome outcome) { probed(outcome); });
  } else {
    setTimer();  // a trigger may have moved the next probe nearer
  }
}

void PageWatch::probed(PageProbe::Outcome outcome) {
  if (outcome == PageProbe::Outcome::Answered) {
    policy_.probeAnswered();
    timer_.stop();
    if (window_) window_->removeEventFilter(this);
    if (auto* information = QNetworkInformation::instance()) information->disconnect(this);
    answered_();
    return;
  }
  policy_.probeFailed(now());
  watchNetwork();
  setTimer();
  noAnswer_();
}

void PageWatch::watchNetwork() {
  // Only once a probe has failed: a page that answers at once needs no backend.
  if (watchingNetwork_) return;
  watchingNetwork_ = true;
  using Information = QNetworkInformation;
  if (!Information::instance())
    Information::loadBackendByFeatures(Information::Feature::Reachability);
  Information* information = Information::instance();
  if (!information || !information->supports(Information::Feature::Reachability)) return;
  connect(information, &Information::reachabilityChanged, this,
          [this](Information::Reachability reachability) {
            if (reachability == Information::Reachability::Online)
              trigger(rules::RetryPolicy::Trigger::NetworkUp);
          });
}

void PageWatch::setTimer() {
  const std::optional<rules::RetryPolicy::Time> due = policy_.nextTimer();
  if (!due) {
    timer_.stop();
    return;
  }
  const auto wait = std::max(*due - now(), rules::RetryPolicy::Duration::zero());
  timer_.start(wait);
}

}  // namespace toolkit
