// SPDX-License-Identifier: MIT
#include "toolkit/rules/retry_policy.h"

#include <algorithm>

namespace toolkit::rules {

bool RetryPolicy::begin() {
  state_ = State::InFlight;
  return true;
}

RetryPolicy::Duration RetryPolicy::interval() const {
  // Doubling from `first`, stopped at the ceiling before it can overflow.
  Duration wait = timing_.first;
  for (int i = 1; i < failures_ && wait < timing_.longest; ++i) wait *= 2;
  return std::max(std::min(wait, timing_.longest), timing_.minimumGap);
}

bool RetryPolicy::shouldProbe(Trigger trigger, Time now) {
  switch (state_) {
    case State::Answered:
      return false;
    case State::InFlight:
      // The probe under way may have started before the network was back:
      // its failure would say nothing, so the next one follows it soon.
      if (trigger == Trigger::NetworkUp) recheck_ = true;
      return false;
    case State::NotStarted:
      return trigger == Trigger::Start && begin();
    case State::Waiting:
      break;
  }
  const Time earliest = lastEnded_ + timing_.minimumGap;
  switch (trigger) {
    case Trigger::Start:
      return false;
    case Trigger::Timer:
      return now >= due_ && begin();
    case Trigger::NetworkUp:
      failures_ = 0;
      due_ = std::max(earliest, std::min(due_, now));
      return now >= due_ && begin();
    case Trigger::WindowActivated:
      return now >= lastEnded_ + std::max(timing_.activationGap, timing_.minimumGap) && begin();
  }
  return false;
}

void RetryPolicy::probeFailed(Time now) {
  if (state_ != State::InFlight) return;
  state_ = State::Waiting;
  lastEnded_ = now;
  if (recheck_) {
    recheck_ = false;
    failures_ = 0;
    due_ = now + timing_.minimumGap;
    return;
  }
  ++failures_;
  due_ = now + interval();
}

void RetryPolicy::probeAnswered() {
  state_ = State::Answered;
  recheck_ = false;
}

std::optional<RetryPolicy::Time> RetryPolicy::nextTimer() const {
  if (state_ != State::Waiting) return std::nullopt;
  return due_;
}

}  // namespace toolkit::rules
