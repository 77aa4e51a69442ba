// SPDX-License-Identifier: MIT
// Windows built from definitions, their controls, and the rules for keys,
// focus and disabled windows.
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "common/codepage.h"
#include "common/texts.h"
#include "toolkit/qt/accessibility.h"
#include "toolkit/qt/controls.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/picture_offer.h"
#include "toolkit/qt/picture_reader.h"
#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/x11.h"
#include "toolkit/rules/keyboard.h"
#include "toolkit/rules/placement.h"
#include "toolkit/toolkit.h"

namespace toolkit {

QString fromCodepage(const char* text) {
  QString result = QString::fromStdString(qr::codepage::toUtf8(text ? text : ""));
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return result;
}

qr::Text toCodepage(const QString& text) {
  return qr::codepage::fromUtf8(text.toStdString());
}

namespace {

CloseRequestHandler closeRequestHandler = nullptr;

// A key as the keyboard rules name it.
rules::KeyPress keyPressOf(const QKeyEvent& event) {
  rules::KeyPress key;
  switch (event.key()) {
    case Qt::Key_Tab:
      key.key = rules::Key::Tab;
      break;
    case Qt::Key_Backtab:  // Qt's name for Shift+Tab
      key.key = rules::Key::Tab;
      key.modifiers |= rules::kShift;
      break;
    case Qt::Key_Escape:
      key.key = rules::Key::Escape;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      key.key = rules::Key::Enter;
      break;
    case Qt::Key_C:
      key.key = rules::Key::C;
      break;
    case Qt::Key_F4:
      key.key = rules::Key::F4;
      break;
    default:
      break;
  }
  const Qt::KeyboardModifiers held = event.modifiers();
  if (held & Qt::ShiftModifier) key.modifiers |= rules::kShift;
  if (held & Qt::ControlModifier) key.modifiers |= rules::kControl;
  if (held & Qt::AltModifier) key.modifiers |= rules::kAlt;
  return key;
}

// The logical client size that gives the logical outer size `outer` around a
// frame of `frame` device pixels, at `ratio` device pixels a logical one. Qt
// puts logical sizes on the screen rounded to device pixels.
QSize clientSizeFor(QSize outer, QSize frame, qreal ratio) {
  return (outer * ratio - frame) / ratio;
}

}  // namespace

// The Qt widget of a live window. Owned by the toolkit: destroyWindow() ends it.
class Window : public QWidget {
 public:
  Window(const WindowDef* definition, Window* owner, Qt::WindowFlags flags)
      : QWidget(owner, flags), definition_(definition), owner_(owner) {}

  const WindowDef* definition_;
  Window* owner_;
  std::vector<QWidget*> controls_;
  std::vector<int> focusCycle_;  // definition indices
  bool inputEnabled_ = true;
  bool shownOnce_ = false;
  bool engineScheduled_ = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The shell decides: it restores disabled windows first, then destroys.
    event->ignore();
    if (closeRequestHandler) {
      closeRequestHandler(this);
    } else {
      destroyWindow(this);
    }
  }

  void keyPressEvent(QKeyEvent* event) override {
    // The rules of toolkit/rules/keyboard.h ran before the focused control saw the key
    // (applyKeyRules()); what reaches the window here is what its control left alone.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
      // As the menu key: the focused control's own menu, else the picture's.
      QWidget* focus = QApplication::focusWidget();
      if (!focus || windowOf(focus) != this) focus = this;
      QContextMenuEvent menu(QContextMenuEvent::Keyboard, focus->rect().center(),
                             focus->mapToGlobal(focus->rect().center()));
      QApplication::sendEvent(focus, &menu);
      return;
    }
    // Everything else reaching the window does nothing.
    event->accept();
  }

  // Tab from where the window's rules do not see the key first: a web page handing the focus
  // on past its last link, a control's own focus move.
  bool focusNextPrevChild(bool next) override {
    moveFocus(rules::nextInCycle(focusCycle_, controlHolding(QApplication::focusWidget()),
                                 next ? rules::Direction::Forward : rules::Direction::Backward,
                                 takesFocus()),
              next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    // A menu request from the keyboard that no focused control took.
    if (event->reason() != QContextMenuEvent::Keyboard || focusHasOwnMenu()) return;
    if (PictureBox* box = offeringBox()) box->showMenu(box->mapToGlobal(box->rect().center()));
  }

  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    shownOnce_ = true;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The web view starts once the window is on screen and drawn: its page
    // and engine take longer than everything before. Qt draws an exposed
    // window while handling the expose event, so a timer set now fires after
    // the drawing.
    if (event->type() == QEvent::Expose && !engineScheduled_ && windowHandle() == watched &&
        windowHandle()->isExposed()) {
      engineScheduled_ = true;
      QTimer::singleShot(0, this, [this] {
        for (QWidget* control : controls_)
          if (auto* frame = dynamic_cast<HtmlFrame*>(control)) frame->windowShown();
      });
    }
    return QWidget::eventFilter(watched, event);
  }

  bool event(QEvent* event) override {
    // A window manager's frame is known only after mapping: keep the outer
    // size as defined by taking the frame off the client area.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) fitOuterSize();
    // The engine view makes Qt recreate the native window for GPU
    // composition; the new one needs the hints again.
    if (event->type() == QEvent::WinIdChange && shownOnce_) applyHints();
    return QWidget::event(event);
  }

 public:
  void applyHints() {
    // Owned windows keep out of the taskbar, as a Windows owned window has no
    // taskbar button.
    applyFixedFrameHints(this, definition_->buttons == TitleButtons::MinimizeAndClose,
                         owner_ ? Taskbar::NoEntry : Taskbar::Entry);
  }

  // The picture box that offers its picture, if any.
  PictureBox* offeringBox() const {
    for (QWidget* control : controls_)
      if (auto* box = dynamic_cast<PictureBox*>(control); box && box->offersPicture()) return box;
    return nullptr;
  }

  // Whether the focus is in a control with a menu (and a clipboard) of its
  // own: a text field, a combo box's field or the web view.
  bool focusHasOwnMenu() const {
    const int focused = controlHolding(QApplication::focusWidget());
    return focused >= 0 &&
           rules::hasOwnMenu(definition_->controls[static_cast<std::size_t>(focused)].kind);
  }

  // The control (definition index) that `widget` is or lies in, a combo box's open list
  // included; -1 for none.
  int controlHolding(const QWidget* widget) const {
    for (const QWidget* at = widget; at && at != this; at = at->parentWidget()) {
      const auto found = std::find(controls_.begin(), controls_.end(), at);
      if (found != controls_.end()) return static_cast<int>(found - controls_.begin());
    }
    return -1;
  }

  rules::TakesFocus takesFocus() const {
    return [this](int control) {
      const QWidget* widget = controls_.at(static_cast<std::size_t>(control));
      return widget->isVisible() && widget->isEnabled();
    };
  }

  void moveFocus(int control, Qt::FocusReason reason) {
    if (control < 0) return;
    // A list the focus leaves closes, as it does on Windows.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->parentWidget())
      if (auto* combo = dynamic_cast<QComboBox*>(popup->parentWidget())) combo->hidePopup();
    controls_.at(static_cast<std::size_t>(control))->setFocus(reason);
  }

  // Applies the keyboard rules to a key on its way to `receiver`, a widget of this window or
  // of one of its combo boxes' lists; true when the key is used up.
  bool applyKeyRules(QWidget* receiver, QKeyEvent& event) {
    const rules::KeyPress key = keyPressOf(event);
    if (key.key == rules::Key::Other) return false;
    // The control the key is sent to; a key that reaches the window itself (passed up by a
    // control that left it alone) belongs to the control with the focus.
    int focused = controlHolding(receiver);
    if (focused < 0 && QApplication::focusWidget())
      focused = controlHolding(QApplication::focusWidget());
    rules::ListState list = rules::ListState::Closed;
    if (focused >= 0) {
      QWidget* control = controls_[static_cast<std::size_t>(focused)];
      // The engine in the web view gets keys first; one it leaves alone comes back to the
      // view's frame, and only then do the rules see it.
      if (dynamic_cast<HtmlFrame*>(control) && receiver != control) return false;
      // A combo box's open list is a popup of its own, the combo box its parent.
      const QWidget* popup = QApplication::activePopupWidget();
      if (dynamic_cast<QComboBox*>(control) && popup && popup->parentWidget() == control)
        list = rules::ListState::Open;
    }
    // Other windows of the program's own (menus, dialogs) keep their keys.
    if (receiver->window() != this && list == rules::ListState::Closed) return false;
    const rules::KeyAction action = rules::decideKey(
        {definition_, focusCycle_, takesFocus(), focused, list, rules::KeyUse::LeftAlone,
         offeringBox() ? rules::PictureOffer::Offered : rules::PictureOffer::None},
        key);
    using Kind = rules::KeyAction::Kind;
    switch (action.kind) {
      case Kind::Deliver:
        return false;
      case Kind::Drop:
        break;
      case Kind::MoveFocus:
        moveFocus(action.control,
                  key.modifiers & rules::kShift ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        break;
      case Kind::CloseWindow:
        close();
        break;
      case Kind::CopyPicture:
        if (PictureBox* box = offeringBox()) copyPicture(*box);
        break;
    }
    event.accept();
    return true;
  }

  void fitOuterSize() {
    if (!isVisible()) return;
    // The frame is the window manager's, in device pixels; taken through
    // logical pixels it would be rounded at fractional scales.
    const qreal ratio = devicePixelRatio();
    const QSize logicalFrame = frameGeometry().size() - geometry().size();
    const QSize frame = nativeFrameSize(this).value_or(logicalFrame * ratio);
    const QSize client =
        clientSizeFor(QSize(definition_->width, definition_->height), frame, ratio);
    if (client != size() && client.isValid()) {
      setFixedSize(client);
      dropResizeIncrements(this);
    }
  }
};

QWidget* widgetOf(const Window* window) {
  return const_cast<Window*>(window);
}

QWidget* widgetOf(const Window* window, int control) {
  return window->controls_.at(static_cast<std::size_t>(control));
}

Window* windowOf(const QWidget* widget) {
  return widget ? dynamic_cast<Window*>(widget->window()) : nullptr;
}

void setCloseRequestHandler(CloseRequestHandler handler) {
  closeRequestHandler = handler;
}

namespace {

// The program window a widget lies in, across the popups of its controls.
Window* owningWindow(QWidget* widget) {
  for (QWidget* at = widget; at; at = at->parentWidget())
    if (auto* window = dynamic_cast<Window*>(at)) return window;
  return nullptr;
}

// Applies the keyboard rules before a key reaches the focused control. Swallows input to
// disabled windows, as Windows does for a disabled window, without greying their controls;
// the user is sent to the window that blocks.
class InputGate : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress) {
      Window* owner = owningWindow(widget);
      if (owner && owner->inputEnabled_)
        return owner->applyKeyRules(widget, *static_cast<QKeyEvent*>(event));
    }
    Window* window = windowOf(widget);
    if (!window || window->inputEnabled_) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        bringBlockerForward();
        return true;
      case QEvent::WindowActivate:
        if (watched == window) bringBlockerForward();
        return false;
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::InputMethod:
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }

 private:
  static void bringBlockerForward() {
    // The newest visible window that takes input is the one in the way.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
      auto* candidate = dynamic_cast<Window*>(*it);
      if (candidate && candidate->isVisible() && candidate->inputEnabled_) {
        QTimer::singleShot(0, candidate, [candidate] {
          candidate->raise();
          candidate->activateWindow();
        });
        return;
      }
    }
  }
};

void installInputGate() {
  static InputGate* gate = nullptr;
  if (gate) return;
  gate = new InputGate;
  qApp->installEventFilter(gate);
}

// A label's text as a name: one line, without the colon that ends a prompt.
QString nameFromText(const char* text) {
  QString name = fromCodepage(text).simplified();
  while (name.endsWith(QChar(0xFF1A)) || name.endsWith(QLatin1Char(':')))
    name = name.chopped(1).trimmed();
  return name;
}

// What a screen reader announces for controls that have no text of their own
// to be named by; the others (buttons, group boxes, labels) name themselves.
void nameControls(const WindowDef& definition, const std::vector<QWidget*>& controls) {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const int label = labelOf(definition, static_cast<int>(i));
    if (label >= 0) {
      controls[i]->setAccessibleName(
          nameFromText(definition.controls[static_cast<std::size_t>(label)].text));
    } else if (definition.controls[i].kind == ControlKind::HtmlViewer) {
      controls[i]->setAccessibleName(fromCodepage(qr::texts::kWebViewName));
    }
  }
}

QWidget* buildControl(const ControlDef& def, QWidget* parent) {
  const ControlSettings& s = *def.settings;
  const QString text = fromCodepage(def.text);
  const QColor textColour = toQColor(s.textColour.value_or(Rgb{}));
  QWidget* widget = nullptr;
  switch (def.kind) {
    case ControlKind::EditBox: {
      if (s.multiLine) {
        auto* edit = new MultiLineEdit(parent, s.maxBytes, s.selection);
        edit->setPlainText(text);
        edit->setFrameShape(s.border == Border::None ? QFrame::NoFrame : QFrame::StyledPanel);
        edit->setFrameShadow(s.border == Border::Sunken ? QFrame::Sunken : QFrame::Plain);
        widget = edit;
      } else {
        auto* edit = new QLineEdit(text, parent);
        edit->setFrame(s.border != Border::None);
        edit->setCursorPosition(0);
        widget = edit;
      }
      break;
    }
    case ControlKind::PicBox:
      widget = new PictureBox(parent, toQColor(s.background.value_or(Rgb{255, 255, 255})),
                              s.pictureMode);
      break;
    case ControlKind::GroupBox:
      widget = new QGroupBox(text, parent);
      break;
    case ControlKind::Label:
      widget = new TextLabel(parent, text, textColour,
                             s.background ? std::optional(toQColor(*s.background)) : std::nullopt,
                             s.wrap);
      break;
    case ControlKind::TransLabel:
      widget = new TextLabel(parent, text, textColour, std::nullopt, s.wrap);
      break;
    case ControlKind::Button: {
      auto* button = new QPushButton(text, parent);
      button->setAutoDefault(false);  // no default button: Enter clicks nothing
      if (Handler clicked = s.clicked)
        QObject::connect(button, &QPushButton::clicked, [clicked] { clicked(); });
      widget = button;
      break;
    }
    case ControlKind::ComboBox: {
      auto* combo = new DropDown(parent, s.droppedHeight);
      for (const char* item : s.items) combo->append(fromCodepage(item));
      combo->setCurrentIndex(-1);
      combo->setEditText(text);
      widget = combo;
      break;
    }
    case ControlKind::HtmlViewer:
      widget = new HtmlFrame(parent, s.address, s.zoomStep);
      break;
  }
  widget->setObjectName(fromCodepage(def.name));
  widget->setGeometry(def.left, def.top, def.width, def.height);
  widget->setFont(fontFor(s.font));
  if (s.textColour && def.kind != ControlKind::Label && def.kind != ControlKind::TransLabel) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, textColour);
    palette.setColor(QPalette::Text, textColour);
    widget->setPalette(palette);
  }
  widget->setFocusPolicy(def.tabStop ? Qt::StrongFocus : Qt::NoFocus);
  return widget;
}

}  // namespace

Window* createHiddenOwner() {
  static const WindowDef kOwner{
      "owner", "",    1,  1,      0, 0, Position::AsStored, TitleButtons::CloseOnly,
      false,   false, {}, nullptr};
  auto* owner = new Window(&kOwner, nullptr, Qt::Window | Qt::Tool);
  owner->setAttribute(Qt::WA_DontShowOnScreen);
  owner->winId();  // a native window that owned windows can name as transient-for
  return owner;
}

Window* createWindow(const WindowDef& definition, Window* owner) {
  installInputGate();
  installAccessibility();
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (definition.buttons == TitleButtons::MinimizeAndClose) flags |= Qt::WindowMinimizeButtonHint;
  // An owned window is a dialog of its owner: transient-for, no taskbar entry.
  if (owner) flags = (flags & ~Qt::Window) | Qt::Dialog;
  auto* window = new Window(&definition, owner, flags);
  window->setWindowTitle(fromCodepage(definition.title));
  window->setFixedSize(definition.width, definition.height);
  window->setAutoFillBackground(true);
  window->setPalette(QApplication::palette());

  // Definition order is top to bottom; Qt stacks later siblings above, so
  // each new control goes beneath the ones before it.
  for (const ControlDef& def : definition.controls) {
    QWidget* parent = window;
    if (def.parent)
      parent = window->controls_.at(static_cast<std::size_t>(controlIndex(definition, def.parent)));
    QWidget* control = buildControl(def, parent);
    control->lower();
    window->controls_.push_back(control);
  }
  nameControls(definition, window->controls_);
  window->focusCycle_ = rules::focusCycle(definition);
  // The first of the cycle; nothing is on screen yet to say which takes the focus.
  if (!window->focusCycle_.empty())
    window->controls_[static_cast<std::size_t>(window->focusCycle_.front())]->setFocus();

  if (definition.position == Position::CentredOnScreen) {
    // Logical pixels, as the window's size.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const rules::Point at =
        rules::centredOn({screen.x(), screen.y(), screen.width(), screen.height()},
                         definition.width, definition.height);
    window->move(at.x, at.y);
  } else {
    window->move(definition.storedLeft, definition.storedTop);
  }
  return window;
}

void showWindow(Window* window) {
  window->applyHints();
  // The web engine starts from the first expose, so the native window must
  // exist now on every platform, not only where the X11 hints made it.
  window->winId();
  window->windowHandle()->installEventFilter(window);
  window->show();
  dropResizeIncrements(window);
  window->fitOuterSize();
  window->raise();
  window->activateWindow();
}

void destroyWindow(Window* window) {
  // It may be inside its own event handler (a close request): the widget goes
  // once control is back in the event loop; to the program it is gone now.
  window->hide();
  window->inputEnabled_ = false;
  window->deleteLater();
}

const WindowDef& definitionOf(const Window* window) {
  return *window->definition_;
}
Window* ownerOf(const Window* window) {
  return window->owner_;
}
bool isMinimised(const Window* window) {
  return window->isMinimized();
}
void restoreWindow(Window* window) {
  window->showNormal();
}
void activateWindow(Window* window) {
  window->raise();
  window->activateWindow();
}

bool isInputEnabled(const Window* window) {
  return window->inputEnabled_;
}

void setInputEnabled(Window* window, bool enabled) {
  window->inputEnabled_ = enabled;
  if (!enabled && window->isActiveWindow()) {
    if (QWidget* focus = window->focusWidget()) focus->clearFocus();
  }
}

// ---- Controls -------------------------------------------------------------------

namespace {

template <class Widget>
Widget* controlAs(const Window* window, int control) {
  auto* widget = dynamic_cast<Widget*>(widgetOf(window, control));
  // A handler reaching a control of another kind is a bug in the program.
  if (!widget) qFatal("control %d is not of the kind asked for", control);
  return widget;
}

}  // namespace

qr::Text editText(const Window* window, int control) {
  QWidget* widget = widgetOf(window, control);
  QString text;
  if (auto* multi = dynamic_cast<MultiLineEdit*>(widget)) {
    text = multi->toPlainText();
  } else {
    text = controlAs<QLineEdit>(window, control)->text();
  }
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return toCodepage(text);
}

void setEditText(Window* window, int control, const char* text) {
  QWidget* widget = widgetOf(window, control);
  if (auto* multi = dynamic_cast<MultiLineEdit*>(widget)) {
    multi->setPlainText(fromCodepage(text));
  } else {
    controlAs<QLineEdit>(window, control)->setText(fromCodepage(text));
  }
}

int comboSelection(const Window* window, int control) {
  return controlAs<DropDown>(window, control)->selection();
}

void comboAppend(Window* window, int control, const char* itemText) {
  controlAs<DropDown>(window, control)->append(fromCodepage(itemText));
}

int comboCount(const Window* window, int control) {
  return controlAs<DropDown>(window, control)->count();
}

qr::Text comboItem(const Window* window, int control, int index) {
  return toCodepage(controlAs<DropDown>(window, control)->itemText(index));
}

qr::Text comboEditText(const Window* window, int control) {
  return toCodepage(controlAs<DropDown>(window, control)->currentText());
}

void setPicture(Window* window, int control, const qr::ByteSet& imageFile) {
  auto* box = controlAs<PictureBox>(window, control);
  box->setImage(QImage());  // the old picture goes first
  const std::span bytes(imageFile.data(), imageFile.size());
  picture::Image decoded = decodeWithQt(bytes);
  if (!box->offersPicture()) return box->setImage(toQImage(std::move(decoded)));
  // Read once here rather than at each copy or save.
  std::optional<picture::ModuleGrid> grid = picture::findModuleGrid(decoded);
  box->setImage(toQImage(std::move(decoded)), rules::PictureOrigin(bytes), std::move(grid));
}

void setPictureSource(Window* window, int control, const Path& file) {
  controlAs<PictureBox>(window, control)
      ->setSource(QByteArray(file.view().data(), static_cast<qsizetype>(file.view().size())));
}

bool hasPicture(const Window* window, int control) {
  return !controlAs<PictureBox>(window, control)->image().isNull();
}

void setAccessibleText(Window* window, int control, const char* name, const char* description) {
  QWidget* widget = widgetOf(window, control);
  if (name) widget->setAccessibleName(fromCodepage(name));
  if (description) widget->setAccessibleDescription(fromCodepage(description));
}

}  // namespace toolkit
