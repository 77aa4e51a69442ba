// SPDX-License-Identifier: MIT
// When the web view asks again whether its page answers, the same on every backend. Plain
// arithmetic on times the caller reads from a steady clock, so it is tested without waiting
// and holds no timer of its own: the caller sets one for nextTimer(). What a probe is belongs
// to the backend: one small request (Qt), or the page itself loading in the view (Windows).
//
// Rules: at most one probe at a time; after a failed probe the next one waits
// an interval that doubles up to a ceiling; the network coming up starts over
// from the shortest interval; activating the window asks again once a while
// has passed since the last probe. No probe starts sooner than `minimumGap`
// after the previous one ended, so no trigger can make a busy loop.
#pragma once

#include <chrono>
#include <optional>

namespace toolkit::rules {

class RetryPolicy {
 public:
  using Time = std::chrono::milliseconds;  // on a steady clock, from any fixed start
  using Duration = std::chrono::milliseconds;

  struct Timing {
    Duration first{2000};           // the wait after the first failed probe
    Duration longest{300000};       // the ceiling the doubling stops at
    Duration activationGap{20000};  // since the last probe ended, for activation to count
    Duration minimumGap{1000};      // between the end of a probe and the start of the next
  };

  enum class Trigger {
    Start,            // the view may begin: on screen (Qt) or made (Windows)
    Timer,            // the time nextTimer() gave has come
    NetworkUp,        // the system reports the network reachable again
    WindowActivated,  // the user came back to the window
  };

  explicit RetryPolicy(Timing timing) : timing_(timing) {}
  RetryPolicy() : RetryPolicy(Timing{}) {}

  // Whether to start a probe now, on `trigger` at `now`. When true, the probe
  // counts as in flight until probeFailed() or probeAnswered().
  bool shouldProbe(Trigger trigger, Time now);
  // The probe in flight ended without an answer at `now`.
  void probeFailed(Time now);
  // The page answered: nothing starts a probe any more.
  void probeAnswered();

  // When to come back with Trigger::Timer: nothing while a probe is in flight,
  // before the first one, or once the page has answered.
  std::optional<Time> nextTimer() const;
  bool inFlight() const { return state_ == State::InFlight; }
  bool answered() const { return state_ == State::Answered; }

 private:
  enum class State { NotStarted, InFlight, Waiting, Answered };

  bool begin();
  Duration interval() const;

  Timing timing_;
  State state_ = State::NotStarted;
  int failures_ = 0;      // failed probes since the start or the network last came up
  Time lastEnded_{};      // when the last probe ended (valid once one has)
  Time due_{};            // when Waiting: when the timer trigger starts the next probe
  bool recheck_ = false;  // the network came up while a probe was in flight
};

}  // namespace toolkit::rules
