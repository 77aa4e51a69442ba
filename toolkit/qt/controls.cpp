// SPDX-License-Identifier: MIT
#include "toolkit/qt/controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "toolkit/qt/edit_limit.h"
#include "toolkit/qt/offline_note.h"
#include "toolkit/qt/page_watch.h"
#include "toolkit/qt/picture_offer.h"
#include "toolkit/qt/picture_reader.h"
#include "toolkit/qt/webview.h"
#include "toolkit/rules/edit_limit.h"
#include "toolkit/system.h"
#include "toolkit/toolkit.h"

namespace toolkit {

// ---- MultiLineEdit -------------------------------------------------------------

MultiLineEdit::MultiLineEdit(QWidget* parent, int maxBytes, SelectionWhenUnfocused selection)
    : QPlainTextEdit(parent), maxBytes_(maxBytes) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (selection == SelectionWhenUnfocused::Shown) {
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
  }
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { enforceLimit(position, added); });
}

void MultiLineEdit::enforceLimit(int position, int added) {
  if (trimming_ || maxBytes_ <= 0 || added <= 0 || position < 0) return;
  const QString text = toPlainText();
  const std::u16string_view units(QStringView(text).utf16(), static_cast<std::size_t>(text.size()));
  const rules::UnitRange overflow = rules::overflowOfInsertion(
      units,
      rules::insertionWithin(units.size(), static_cast<std::size_t>(position),
                             static_cast<std::size_t>(added)),
      static_cast<std::size_t>(maxBytes_), editBytes);
  if (overflow.empty()) return;
  QTextCursor cut(document());
  cut.setPosition(static_cast<int>(overflow.begin));
  cut.setPosition(static_cast<int>(overflow.end), QTextCursor::KeepAnchor);
  trimming_ = true;
  cut.removeSelectedText();
  trimming_ = false;
}

// ---- DropDown ------------------------------------------------------------------

namespace {

// List items one pixel taller than the style's standard item.
class TallerItems : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 1);
  }
};

}  // namespace

DropDown::DropDown(QWidget* parent, int droppedHeight)
    : QComboBox(parent), droppedHeight_(droppedHeight) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);  // typing must not pick an item behind the user's back
  setItemDelegate(new TallerItems(this));
  // Qt picks the item matching the typed text when editing ends or Enter is
  // pressed; here only the list picks.
  disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
  disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
  connect(this, &QComboBox::activated, this, [this](int index) { selection_ = index; });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { selection_ = -1; });
}

void DropDown::append(const QString& text) {
  const QString field = currentText();
  const int current = currentIndex();
  addItem(text);
  // Qt makes the first item of an empty list current; the field keeps its text.
  if (current < 0) {
    setCurrentIndex(-1);
    setEditText(field);
  }
}

void DropDown::showPopup() {
  // The stored height covers edit field and dropped list together.
  if (droppedHeight_ > 0 && count() > 0) {
    const int itemHeight = view()->sizeHintForRow(0);
    const int listHeight = droppedHeight_ - height();
    if (itemHeight > 0) setMaxVisibleItems(std::max(1, listHeight / itemHeight));
  }
  QComboBox::showPopup();
}

// ---- PictureBox ----------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent, QColor background, PictureMode mode)
    : QWidget(parent), background_(background), mode_(mode) {}

void PictureBox::setImage(QImage image, rules::PictureOrigin origin,
                          std::optional<picture::ModuleGrid> grid) {
  image_ = std::move(image);
  origin_ = image_.isNull() ? rules::PictureOrigin() : origin;
  grid_ = image_.isNull() ? std::nullopt : std::move(grid);
  dragFrom_.reset();
  update();
}

QWidget* PictureBox::showMenu(QPoint globalPos) {
  if (!offersPicture()) return nullptr;
  return openPictureMenu(*this, globalPos);
}

void PictureBox::contextMenuEvent(QContextMenuEvent* event) {
  if (!offersPicture()) return event->ignore();
  // From the keyboard the menu opens over the picture, not where the pointer is.
  showMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                       : mapToGlobal(rect().center()));
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && offersPicture() && !image_.isNull())
    dragFrom_ = event->position().toPoint();
  QWidget::mousePressEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  if (dragFrom_ && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - *dragFrom_).manhattanLength() >=
          QApplication::startDragDistance()) {
    dragFrom_.reset();
    dragPicture(*this);
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  dragFrom_.reset();
  QWidget::mouseReleaseEvent(event);
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
  if (image_.isNull()) return;
  if (mode_ == PictureMode::NaturalTopLeft) {
    painter.drawImage(QPoint(0, 0), image_);
    return;
  }
  const picture::Rect place =
      picture::placePicture({width(), height()}, {image_.width(), image_.height()});
  const QRect target(place.left, place.top, place.width, place.height);
  if (target.size() == image_.size()) {
    painter.drawImage(target.topLeft(), image_);
    return;
  }
  // Smoothing serves a shrink onto the screen. On a scaled screen the picture
  // is enlarged in device pixels, and smoothing would only blur its edges: each
  // device pixel takes the nearest picture pixel instead.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatio() == 1.0);
  painter.drawImage(target, image_);
}

// ---- TextLabel -----------------------------------------------------------------

TextLabel::TextLabel(QWidget* parent, QString text, QColor colour, std::optional<QColor> background,
                     bool wrap)
    : QWidget(parent),
      text_(std::move(text)),
      colour_(colour),
      background_(background),
      wrap_(wrap) {
  // Like a static control: clicks fall through to whatever lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(text_);
}

void TextLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_) painter.fillRect(rect(), *background_);
  painter.setPen(colour_);
  painter.setFont(font());
  if (!wrap_) {
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
    return;
  }
  layOutLines([&painter](QTextLayout& layout) { layout.draw(&painter, QPointF(0, 0)); });
}

QSizeF TextLabel::textExtent() const {
  if (!wrap_) {
    const QFontMetricsF metrics(font());
    return {metrics.horizontalAdvance(text_), metrics.height()};
  }
  QSizeF extent;
  layOutLines([&extent](QTextLayout& layout) {
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      extent.setWidth(std::max(extent.width(), line.naturalTextWidth()));
      extent.setHeight(std::max(extent.height(), line.y() + line.height()));
    }
  });
  return extent;
}

void TextLabel::layOutLines(const std::function<void(QTextLayout&)>& use) const {
  // The fixed layouts were made for faces with tight line spacing; CJK faces
  // here leave half an em between lines, so lines are set 1.2 em apart.
  const int pixelSize = font().pixelSize() > 0 ? font().pixelSize() : QFontMetrics(font()).height();
  const int lineHeight = qRound(pixelSize * 1.2);
  const int baseline = qRound(lineHeight * 0.82);
  int top = 0;
  for (const QString& paragraph : text_.split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, font(), this);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width());
      line.setPosition(QPointF(0, top + lines * lineHeight + baseline - line.ascent()));
      ++lines;
    }
    layout.endLayout();
    use(layout);
    top += std::max(lines, 1) * lineHeight;
  }
}

}  // namespace toolkit

namespace toolkit {

// ---- HtmlFrame -------------------------------------------------------------------

HtmlFrame::HtmlFrame(QWidget* parent, const char* address, int zoomStep)
    : QWidget(parent), address_(fromCodepage(address)), zoomStep_(zoomStep) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  QPalette blank = palette();
  blank.setColor(QPalette::Window, Qt::white);
  setPalette(blank);
}

void HtmlFrame::windowShown() {
  // Without an address the view would stay empty: an engine is not needed
  // to show nothing.
  if (watch_ || view_ || address_.isEmpty()) return;
  watch_ = new PageWatch(
      window(), QUrl(address_),
      [this] {
        unanswered_ = true;
        setAccessibleDescription(offlineNoteWording());
        update();
      },
      [this] {
        watch_->deleteLater();  // it is still on its way out of this call
        watch_ = nullptr;
        setAccessibleDescription(QString());
        startEngine();
      },
      this);
  watch_->start();
}

void HtmlFrame::paintEvent(QPaintEvent*) {
  if (view_ || address_.isEmpty()) return;  // the engine, or the plain background
  QPainter painter(this);
  // The window cuts the frame off at its right and bottom: centre the note in what shows.
  QRect shown = rect();
  if (const QWidget* parent = parentWidget())
    shown &= QRect(mapFromParent(QPoint(0, 0)), parent->size());
  paintOfflineNote(painter, rect(), shown, unanswered_ ? Wording::Shown : Wording::Hidden);
}

void HtmlFrame::startEngine() {
  // Beside the program first, then the system's search. Kept loaded: its
  // widgets live as long as the process may.
  static CreateWebViewFunction create = [] {
    LibraryHandle module = loadLibrary(joinPath(directoryOf(programPath()), kWebViewModule));
    if (!module) module = loadLibrary(Path::of(kWebViewModule));
    return reinterpret_cast<CreateWebViewFunction>(findEntryPoint(module, kCreateWebViewSymbol));
  }();
  if (!create) return;
  view_ = create(this, address_.toUtf8().constData(), zoomStep_);
  setFocusProxy(view_);
}

}  // namespace toolkit
