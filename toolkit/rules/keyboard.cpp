// SPDX-License-Identifier: MIT
#include "toolkit/rules/keyboard.h"

namespace toolkit::rules {
namespace {

const ControlDef* controlAt(const WindowDef& window, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= window.controls.size()) return nullptr;
  return &window.controls[static_cast<std::size_t>(index)];
}

bool isMultiLineEdit(const ControlDef* control) {
  return control && control->kind == ControlKind::EditBox && control->settings &&
         control->settings->multiLine;
}

}  // namespace

bool hasOwnMenu(ControlKind kind) {
  switch (kind) {
    case ControlKind::EditBox:
    case ControlKind::ComboBox:
    case ControlKind::HtmlViewer:
      return true;
    default:
      return false;
  }
}

std::vector<int> focusCycle(const WindowDef& definition) {
  std::vector<int> cycle;
  for (std::size_t index = definition.controls.size(); index-- > 0;)
    if (definition.controls[index].tabStop) cycle.push_back(static_cast<int>(index));
  return cycle;
}

int nextInCycle(std::span<const int> cycle, int from, Direction direction,
                const TakesFocus& takesFocus) {
  const auto count = static_cast<std::ptrdiff_t>(cycle.size());
  std::ptrdiff_t at = -1;
  for (std::ptrdiff_t position = 0; position < count; ++position)
    if (cycle[static_cast<std::size_t>(position)] == from) at = position;
  // From outside the cycle, one step lands on its first or last control.
  if (at < 0) at = direction == Direction::Forward ? count - 1 : 0;
  const std::ptrdiff_t step = direction == Direction::Forward ? 1 : -1;
  for (std::ptrdiff_t taken = 1; taken <= count; ++taken) {
    const std::ptrdiff_t position = ((at + step * taken) % count + count) % count;
    const int control = cycle[static_cast<std::size_t>(position)];
    if (!takesFocus || takesFocus(control)) return control;
  }
  return -1;
}

KeyAction decideKey(const KeyContext& context, KeyPress key) {
  using Kind = KeyAction::Kind;
  if (context.webView == KeyUse::Used) return {Kind::Drop};
  const ControlDef* focused = context.window ? controlAt(*context.window, context.focus) : nullptr;
  const bool listOpen = context.list == ListState::Open;
  switch (key.key) {
    case Key::Tab: {
      if (key.modifiers & (kControl | kAlt)) return {};
      const int next = nextInCycle(
          context.cycle, context.focus,
          key.modifiers & kShift ? Direction::Backward : Direction::Forward, context.takesFocus);
      return next < 0 ? KeyAction{Kind::Drop} : KeyAction{Kind::MoveFocus, next};
    }
    case Key::Escape:
      if (key.modifiers != kNoModifier || listOpen) return {};
      if (context.window && context.window->closeOnEsc) return {Kind::CloseWindow};
      return {};
    case Key::Enter:
      if ((key.modifiers & kAlt) || listOpen || isMultiLineEdit(focused)) return {};
      return {Kind::Drop};
    case Key::C:
      if (key.modifiers != kControl || (focused && hasOwnMenu(focused->kind))) return {};
      return context.offer == PictureOffer::Offered ? KeyAction{Kind::CopyPicture} : KeyAction{};
    case Key::F4:
      return key.modifiers == kAlt ? KeyAction{Kind::CloseWindow} : KeyAction{};
    case Key::Other:
      return {};
  }
  return {};
}

}  // namespace toolkit::rules
