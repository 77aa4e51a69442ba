// SPDX-License-Identifier: MIT
// The keyboard rules: the focus cycle and what each key with a rule does, from every kind of
// control and state the backends report.
#include "toolkit/rules/keyboard.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace toolkit;
using rules::Direction;
using rules::KeyAction;
using Kind = rules::KeyAction::Kind;
using rules::Key;
using rules::KeyUse;
using rules::ListState;
using rules::PictureOffer;

const ControlSettings kPlain{};
const ControlSettings kMultiLine{.multiLine = true, .maxBytes = 120};

// A window like the main one: every kind that has a key rule, and controls without tab stops
// between them. Definition order is top to bottom, so the cycle runs upwards.
enum : int { kWebView, kAbout, kGroup, kCombo, kText, kPicture, kLine, kGenerate };
// clang-format off
const ControlDef kControls[] = {
    // name      kind                     parent   l  t  w   h   tab    text     settings
    {"web",      ControlKind::HtmlViewer, nullptr, 0, 0, 10, 10, true,  nullptr, &kPlain},
    {"about",    ControlKind::Button,     nullptr, 0, 0, 10, 10, true,  "a",     &kPlain},
    {"group",    ControlKind::GroupBox,   nullptr, 0, 0, 10, 10, false, "g",     &kPlain},
    {"combo",    ControlKind::ComboBox,   nullptr, 0, 0, 10, 10, true,  nullptr, &kPlain},
    {"text",     ControlKind::EditBox,    nullptr, 0, 0, 10, 10, true,  nullptr, &kMultiLine},
    {"picture",  ControlKind::PicBox,     nullptr, 0, 0, 10, 10, false, nullptr, &kPlain},
    {"line",     ControlKind::EditBox,    nullptr, 0, 0, 10, 10, true,  nullptr, &kPlain},
    {"generate", ControlKind::Button,     nullptr, 0, 0, 10, 10, true,  "g",     &kPlain},
};
// clang-format on
const WindowDef kClosesOnEsc{
    "w", "w", 100, 100, 0, 0, Position::AsStored, TitleButtons::CloseOnly, true, true, kControls};
const WindowDef kKeepsEsc{
    "w", "w", 100, 100, 0, 0, Position::AsStored, TitleButtons::CloseOnly, true, false, kControls};

rules::TakesFocus allBut(std::set<int> refusing) {
  return [refusing](int control) { return !refusing.contains(control); };
}

TEST(FocusCycle, RunsThroughTheTabStopsInReverseDefinitionOrder) {
  EXPECT_EQ(rules::focusCycle(kClosesOnEsc),
            (std::vector<int>{kGenerate, kLine, kText, kCombo, kAbout, kWebView}));
}

TEST(FocusCycle, StepsWrapRoundAndPassOverControlsThatTakeNoFocus) {
  const std::vector<int> cycle = rules::focusCycle(kClosesOnEsc);
  struct Case {
    const char* name;
    int from;
    Direction direction;
    std::set<int> refusing;
    int to;
  };
  const Case cases[] = {
      {"forward", kGenerate, Direction::Forward, {}, kLine},
      {"backward", kCombo, Direction::Backward, {}, kText},
      {"forward past the last wraps", kWebView, Direction::Forward, {}, kGenerate},
      {"backward past the first wraps", kGenerate, Direction::Backward, {}, kWebView},
      {"from no control forward: the first", -1, Direction::Forward, {}, kGenerate},
      {"from no control backward: the last", -1, Direction::Backward, {}, kWebView},
      {"from a control without tab stop", kPicture, Direction::Forward, {}, kGenerate},
      {"hidden or disabled controls are passed over",
       kGenerate,
       Direction::Forward,
       {kLine, kText},
       kCombo},
      {"passing over wraps too", kAbout, Direction::Forward, {kWebView, kGenerate}, kLine},
      {"the only one that takes it is itself",
       kText,
       Direction::Forward,
       {kGenerate, kLine, kCombo, kAbout, kWebView},
       kText},
      {"none takes it",
       kText,
       Direction::Forward,
       {kGenerate, kLine, kText, kCombo, kAbout, kWebView},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rules::nextInCycle(cycle, c.from, c.direction, allBut(c.refusing)), c.to);
  }
  EXPECT_EQ(rules::nextInCycle({}, -1, Direction::Forward, allBut({})), -1);
}

TEST(KeyRules, EachKeyDoesWhatItsRuleSays) {
  const std::vector<int> cycle = rules::focusCycle(kClosesOnEsc);
  constexpr unsigned kNone = rules::kNoModifier;
  constexpr unsigned kShift = rules::kShift;
  constexpr unsigned kCtrl = rules::kControl;
  constexpr unsigned kAlt = rules::kAlt;
  struct Case {
    const char* name;
    Key key;
    unsigned modifiers;
    int focus;
    KeyAction action;
    ListState list = ListState::Closed;
    KeyUse webView = KeyUse::LeftAlone;
    PictureOffer offer = PictureOffer::Offered;
    const WindowDef* window = &kClosesOnEsc;
    std::set<int> refusing = {};
  };
  // name, key, modifiers, focus, what it does; then the list, the web view, the offer, the
  // window and the controls that take no focus where they differ
  // clang-format off
  const Case cases[] = {
      {"Tab moves on", Key::Tab, kNone, kGenerate, {Kind::MoveFocus, kLine}},
      {"Shift+Tab moves back, wrapping", Key::Tab, kShift, kGenerate, {Kind::MoveFocus, kWebView}},
      {"a multi-line edit box takes no Tab", Key::Tab, kNone, kText, {Kind::MoveFocus, kCombo}},
      {"Tab leaves an open list",
       Key::Tab, kNone, kCombo, {Kind::MoveFocus, kAbout}, ListState::Open},
      {"Tab the web view left alone", Key::Tab, kNone, kWebView, {Kind::MoveFocus, kGenerate}},
      {"Tab the web view used",
       Key::Tab, kNone, kWebView, {Kind::Drop}, ListState::Closed, KeyUse::Used},
      {"Tab without a control that takes the focus",
       Key::Tab, kNone, -1, {Kind::Drop},
       ListState::Closed, KeyUse::LeftAlone, PictureOffer::Offered, &kClosesOnEsc,
       {kGenerate, kLine, kText, kCombo, kAbout, kWebView}},
      {"Ctrl+Tab is not the window's", Key::Tab, kCtrl, kText, {Kind::Deliver}},
      {"Alt+Tab is not the window's", Key::Tab, kAlt, kText, {Kind::Deliver}},

      {"Esc closes from a button", Key::Escape, kNone, kGenerate, {Kind::CloseWindow}},
      {"Esc closes from a multi-line edit box", Key::Escape, kNone, kText, {Kind::CloseWindow}},
      {"Esc closes from a closed combo box", Key::Escape, kNone, kCombo, {Kind::CloseWindow}},
      {"Esc closes with no focus", Key::Escape, kNone, -1, {Kind::CloseWindow}},
      {"Esc the web view left alone closes", Key::Escape, kNone, kWebView, {Kind::CloseWindow}},
      {"Esc the web view used",
       Key::Escape, kNone, kWebView, {Kind::Drop}, ListState::Closed, KeyUse::Used},
      {"Esc closes an open list, not the window",
       Key::Escape, kNone, kCombo, {Kind::Deliver}, ListState::Open},
      {"Shift+Esc is no close request", Key::Escape, kShift, kGenerate, {Kind::Deliver}},
      {"Ctrl+Esc is no close request", Key::Escape, kCtrl, kGenerate, {Kind::Deliver}},
      {"Esc where the definition keeps the window",
       Key::Escape, kNone, kGenerate, {Kind::Deliver},
       ListState::Closed, KeyUse::LeftAlone, PictureOffer::Offered, &kKeepsEsc},

      {"Enter breaks a line in a multi-line edit box", Key::Enter, kNone, kText, {Kind::Deliver}},
      {"Enter picks from an open list",
       Key::Enter, kNone, kCombo, {Kind::Deliver}, ListState::Open},
      {"Enter on a button presses nothing", Key::Enter, kNone, kGenerate, {Kind::Drop}},
      {"Enter in a single-line edit box", Key::Enter, kNone, kLine, {Kind::Drop}},
      {"Enter in a closed combo box picks nothing", Key::Enter, kNone, kCombo, {Kind::Drop}},
      {"Shift+Enter on a button", Key::Enter, kShift, kGenerate, {Kind::Drop}},
      {"Alt+Enter is not the window's", Key::Enter, kAlt, kGenerate, {Kind::Deliver}},

      {"Ctrl+C on a button copies the picture", Key::C, kCtrl, kGenerate, {Kind::CopyPicture}},
      {"Ctrl+C with no focus copies the picture", Key::C, kCtrl, -1, {Kind::CopyPicture}},
      {"Ctrl+C without an offered picture",
       Key::C, kCtrl, kGenerate, {Kind::Deliver},
       ListState::Closed, KeyUse::LeftAlone, PictureOffer::None},
      {"Ctrl+C in an edit box copies its text", Key::C, kCtrl, kLine, {Kind::Deliver}},
      {"Ctrl+C in a combo box copies its text", Key::C, kCtrl, kCombo, {Kind::Deliver}},
      {"Ctrl+C the web view left alone", Key::C, kCtrl, kWebView, {Kind::Deliver}},
      {"Ctrl+Shift+C", Key::C, kCtrl | kShift, kGenerate, {Kind::Deliver}},
      {"C alone", Key::C, kNone, kGenerate, {Kind::Deliver}},

      {"Alt+F4 closes", Key::F4, kAlt, kText, {Kind::CloseWindow}},
      {"Alt+F4 closes where Esc does not",
       Key::F4, kAlt, kText, {Kind::CloseWindow},
       ListState::Closed, KeyUse::LeftAlone, PictureOffer::Offered, &kKeepsEsc},
      {"F4 alone", Key::F4, kNone, kCombo, {Kind::Deliver}},
      {"any other key", Key::Other, kNone, kText, {Kind::Deliver}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const rules::KeyContext context{c.window,  cycle,  allBut(c.refusing), c.focus, c.list,
                                    c.webView, c.offer};
    const KeyAction action = rules::decideKey(context, {c.key, c.modifiers});
    EXPECT_EQ(action.kind, c.action.kind);
    EXPECT_EQ(action.control, c.action.control);
  }
}

}  // namespace
