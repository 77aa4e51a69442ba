// SPDX-License-Identifier: MIT
// When the web view asks again whether its page answers: scripted runs of
// triggers and probe results on a made-up clock.
#include "toolkit/rules/retry_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

namespace {

using toolkit::rules::RetryPolicy;
using Trigger = RetryPolicy::Trigger;
using std::chrono::milliseconds;

// Short, distinct figures, so a wrong one shows which rule it came from.
constexpr RetryPolicy::Timing kTiming{.first = milliseconds(2000),
                                      .longest = milliseconds(16000),
                                      .activationGap = milliseconds(10000),
                                      .minimumGap = milliseconds(500)};

enum class Event { Start, Timer, NetworkUp, Activated, Failed, Answered };

struct Step {
  long at;  // ms on the made-up clock
  Event event;
  bool probes;                // for a trigger: whether a probe starts
  std::optional<long> timer;  // what nextTimer() says afterwards
};

struct Script {
  const char* name;
  std::vector<Step> steps;
};

constexpr std::nullopt_t kNone = std::nullopt;

// clang-format off
const Script kScripts[] = {
  {"the interval doubles after each failure, up to the ceiling", {
    {0,      Event::Start,     true,  kNone},
    {100,    Event::Failed,    false, 2100},
    {2100,   Event::Timer,     true,  kNone},
    {2200,   Event::Failed,    false, 6200},
    {6200,   Event::Timer,     true,  kNone},
    {6300,   Event::Failed,    false, 14300},
    {14300,  Event::Timer,     true,  kNone},
    {14400,  Event::Failed,    false, 30400},
    {30400,  Event::Timer,     true,  kNone},
    {30500,  Event::Failed,    false, 46500},
    {46500,  Event::Timer,     true,  kNone},
    {46600,  Event::Failed,    false, 62600},
  }},
  {"a timer that comes early starts nothing and keeps the time", {
    {0,      Event::Start,     true,  kNone},
    {100,    Event::Failed,    false, 2100},
    {2000,   Event::Timer,     false, 2100},
    {2100,   Event::Timer,     true,  kNone},
  }},
  {"nothing starts a second probe while one is in flight", {
    {0,      Event::Start,     true,  kNone},
    {10,     Event::Timer,     false, kNone},
    {20,     Event::Activated, false, kNone},
    {30,     Event::Start,     false, kNone},
    {40,     Event::NetworkUp, false, kNone},
  }},
  {"the network coming up during a probe brings the next one near", {
    {0,      Event::Start,     true,  kNone},
    {50,     Event::NetworkUp, false, kNone},
    {100,    Event::Failed,    false, 600},
    {600,    Event::Timer,     true,  kNone},
    {700,    Event::Failed,    false, 2700},
  }},
  {"the network coming up while waiting probes at once and starts the intervals over", {
    {0,      Event::Start,     true,  kNone},
    {100,    Event::Failed,    false, 2100},
    {2100,   Event::Timer,     true,  kNone},
    {2200,   Event::Failed,    false, 6200},
    {3000,   Event::NetworkUp, true,  kNone},
    {3100,   Event::Failed,    false, 5100},
  }},
  {"the network coming up right after a probe waits the least gap", {
    {0,      Event::Start,     true,  kNone},
    {100,    Event::Failed,    false, 2100},
    {300,    Event::NetworkUp, false, 600},
    {600,    Event::Timer,     true,  kNone},
  }},
  {"activation asks again only a while after the last probe", {
    {0,      Event::Start,     true,  kNone},
    {100,    Event::Failed,    false, 2100},
    {2100,   Event::Timer,     true,  kNone},
    {2200,   Event::Failed,    false, 6200},
    {5000,   Event::Activated, false, 6200},
    {6200,   Event::Timer,     true,  kNone},
    {6300,   Event::Failed,    false, 14300},
    {14300,  Event::Timer,     true,  kNone},
    {14400,  Event::Failed,    false, 30400},
    {24399,  Event::Activated, false, 30400},
    {24400,  Event::Activated, true,  kNone},
    {24500,  Event::Failed,    false, 40500},
  }},
  {"nothing but the start begins", {
    {0,      Event::Timer,     false, kNone},
    {0,      Event::NetworkUp, false, kNone},
    {0,      Event::Activated, false, kNone},
    {0,      Event::Failed,    false, kNone},
    {10,     Event::Start,     true,  kNone},
  }},
  {"an answer ends the watch for good", {
    {0,      Event::Start,     true,  kNone},
    {100,    Event::Failed,    false, 2100},
    {2100,   Event::Timer,     true,  kNone},
    {2200,   Event::Answered,  false, kNone},
    {9000,   Event::Timer,     false, kNone},
    {9000,   Event::NetworkUp, false, kNone},
    {99000,  Event::Activated, false, kNone},
    {99000,  Event::Start,     false, kNone},
  }},
};
// clang-format on

Trigger triggerOf(Event event) {
  switch (event) {
    case Event::Start:
      return Trigger::Start;
    case Event::Timer:
      return Trigger::Timer;
    case Event::NetworkUp:
      return Trigger::NetworkUp;
    default:
      return Trigger::WindowActivated;
  }
}

TEST(RetryPolicy, FollowsItsRules) {
  for (const Script& script : kScripts) {
    RetryPolicy policy(kTiming);
    for (const Step& step : script.steps) {
      const milliseconds at(step.at);
      const std::string where = std::string(script.name) + ", at " + std::to_string(step.at);
      switch (step.event) {
        case Event::Failed:
          policy.probeFailed(at);
          break;
        case Event::Answered:
          policy.probeAnswered();
          break;
        default:
          EXPECT_EQ(policy.shouldProbe(triggerOf(step.event), at), step.probes) << where;
      }
      const std::optional<milliseconds> timer = policy.nextTimer();
      EXPECT_EQ(timer ? std::optional(timer->count()) : std::nullopt, step.timer) << where;
    }
  }
}

// The program's own figures keep to the rules: doubling from the first wait
// up to a ceiling of minutes, and no probe storm whatever the triggers do.
TEST(RetryPolicy, DefaultTimingLeavesMinutesBetweenLateProbes) {
  RetryPolicy policy;
  milliseconds now(0);
  ASSERT_TRUE(policy.shouldProbe(Trigger::Start, now));
  std::vector<long> waits;
  for (int i = 0; i < 12; ++i) {
    policy.probeFailed(now);
    const milliseconds due = *policy.nextTimer();
    waits.push_back((due - now).count());
    now = due;
    ASSERT_TRUE(policy.shouldProbe(Trigger::Timer, now));
  }
  EXPECT_EQ(waits, (std::vector<long>{2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 300000,
                                      300000, 300000, 300000}));
}

// Random triggers from every source, many of them at once: probes never
// overlap, each starts at least the least gap after the one before ended,
// and a probe never waits longer than the ceiling allows.
TEST(RetryPolicy, NoTriggerMakesABusyLoop) {
  std::mt19937 random(14);
  std::uniform_int_distribution<int> source(0, 3);
  std::uniform_int_distribution<int> step(0, 700);
  RetryPolicy policy(kTiming);
  milliseconds now(0);
  bool inFlight = policy.shouldProbe(Trigger::Start, now);
  ASSERT_TRUE(inFlight);
  std::optional<milliseconds> lastEnded;
  int probes = 1;
  for (int i = 0; i < 20000; ++i) {
    now += milliseconds(step(random));
    if (inFlight) {
      // A probe ends after a while; until then every trigger bounces off.
      if (source(random) == 0) {
        policy.probeFailed(now);
        inFlight = false;
        lastEnded = now;
        const milliseconds due = *policy.nextTimer();
        ASSERT_GE(due - now, kTiming.minimumGap);
        ASSERT_LE(due - now, kTiming.longest);
      } else {
        ASSERT_FALSE(policy.shouldProbe(Trigger(source(random)), now));
      }
      continue;
    }
    const auto trigger = Trigger(1 + source(random) % 3);  // no second start
    if (policy.shouldProbe(trigger, now)) {
      ASSERT_GE(now - *lastEnded, kTiming.minimumGap);
      inFlight = true;
      ++probes;
    }
  }
  EXPECT_GT(probes, 100) << "the script should have probed often";
}

}  // namespace
