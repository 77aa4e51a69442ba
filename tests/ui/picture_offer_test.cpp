// SPDX-License-Identifier: MIT
// What 图片框1 offers of its symbol: the menu and its state, the keys that
// reach it, the data copy and drag hand out, and the files saved, driven
// in-process.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDrag>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <fstream>

#include "common/texts.h"
#include "picture/vector_symbol.h"
#include "tests/support/drawn_symbol.h"
#include "toolkit/qt/controls.h"
#include "toolkit/qt/picture_offer.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;
using namespace main_window;

const QStringList kItems = {QStringLiteral("复制图片"), QStringLiteral("另存为…"),
                            QStringLiteral("打开所在文件夹")};

QImage decoded(const QByteArray& bytes, const char* format) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, format);
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

class PictureOfferTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureMainWindow();
    self = mainWindow();
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    unsetenv("QRGEN_FAKE_SAVE");
  }

  toolkit::PictureBox* box() { return static_cast<toolkit::PictureBox*>(control(self, 图片框1)); }
  void generate() { QTest::mouseClick(control(self, 按钮1), Qt::LeftButton); }
  // Shows a symbol drawn by the test, as a press of 生成 that wrote it would, and returns its
  // module grid. The stand-in encoder's plain picture has none.
  picture::ModuleGrid showSymbol() {
    const std::vector<std::uint8_t> bmp = drawn_symbol::symbolBmp(16, 4);
    std::ofstream(pictureFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    toolkit::setPicture(self, 图片框1, qr::ByteSet::copy(bmp.data(), bmp.size()));
    const std::optional<picture::ModuleGrid> grid =
        picture::findModuleGrid(picture::decodePicture(bmp, nullptr));
    EXPECT_TRUE(grid) << "the drawn symbol has no grid";
    return grid.value_or(picture::ModuleGrid{});
  }
  std::string pictureFile() { return std::string(shell::programDirectory().c_str()) + "/a.bmp"; }
  QImage shown() { return box()->image().convertToFormat(QImage::Format_RGB32); }

  // The popup open now if it is the picture box's menu.
  QMenu* pictureMenu() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->parentWidget() == box() ? menu : nullptr;
  }
  // What the window sends the box for a right click (QTest's clicks go to the
  // widget directly, past the window that turns them into menu requests).
  QMenu* rightClickPicture() {
    const QPoint at(250, 250);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box()->mapToGlobal(at));
    QApplication::sendEvent(box(), &event);
    return pictureMenu();
  }
  // Runs the menu item, as a click on it does: the command runs once the menu is gone.
  void choose(QMenu* menu, int item) {
    ASSERT_NE(menu, nullptr);
    menu->actions().at(item)->trigger();
    menu->close();
    QCoreApplication::processEvents();
  }

  toolkit::Window* self = nullptr;
};

TEST_F(PictureOfferTest, MenuItemsAreEnabledExactlyWhileASymbolIsShown) {
  struct Case {
    const char* name;
    std::function<void()> before;
    bool enabled;
  };
  const Case cases[] = {
      {"fresh window, nothing generated yet",
       [this] {
         pressEsc(self);
         ensureMainWindow();
         self = mainWindow();
       },
       false},
      {"after generating", [this] { generate(); }, true},
      {"after a generate whose picture was not written",
       [this] {
         setenv("QRGEN_FAKE_SAVE", "fail", 1);
         generate();
       },
       false},
      {"after a later press that wrote it",
       [this] {
         unsetenv("QRGEN_FAKE_SAVE");
         generate();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    QMenu* menu = rightClickPicture();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions()) {
      texts << action->text();
      EXPECT_EQ(action->isEnabled(), c.enabled) << action->text().toStdString();
    }
    EXPECT_EQ(texts, kItems);

    // What a screen reader is told: a popup menu of three items, by their texts.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::PopupMenu);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("二维码图片"));
    ASSERT_EQ(accessible->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
      QAccessibleInterface* item = accessible->child(i);
      EXPECT_EQ(item->role(), QAccessible::MenuItem);
      EXPECT_EQ(item->text(QAccessible::Name), kItems[i]);
      EXPECT_EQ(item->state().disabled, !c.enabled);
    }
    menu->close();
  }
}

TEST_F(PictureOfferTest, MenuAskedForAgainAtOnceStaysOpen) {
  // A right click, Esc, and a right click at the same spot within the double-click time:
  // the second press opens the menu and then reaches it again as a double click.
  generate();
  QWidget* window = toolkit::widgetOf(self);
  const QPoint at = box()->mapTo(window, QPoint(250, 250));
  const QPointF global = window->mapToGlobal(QPointF(at));
  int time = QTest::lastMouseTimestamp + 1000;
  const auto rightButton = [&](QEvent::Type type, int after) {
    time += after;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::MouseButtons();
    qt_handleMouseEvent(window->windowHandle(), at, global, held, Qt::RightButton, type,
                        Qt::NoModifier, time);
    QCoreApplication::processEvents();
  };
  rightButton(QEvent::MouseButtonPress, 0);
  rightButton(QEvent::MouseButtonRelease, 60);
  QPointer<QMenu> first = pictureMenu();
  ASSERT_TRUE(first);
  QTest::keyClick(first, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));

  rightButton(QEvent::MouseButtonPress, 120);
  EXPECT_NE(pictureMenu(), nullptr) << "closed by the press that opened it";
  rightButton(QEvent::MouseButtonRelease, 60);
  EXPECT_NE(pictureMenu(), nullptr);
  QTest::lastMouseTimestamp = time + 1000;  // QTest's own clicks: no double click with these
}

TEST_F(PictureOfferTest, ScreenReaderOpensTheMenuThroughThePicturesAction) {
  QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(box());
  ASSERT_NE(picture, nullptr);
  QAccessibleActionInterface* actions = picture->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
  actions->doAction(QAccessibleActionInterface::showMenuAction());
  EXPECT_NE(pictureMenu(), nullptr);
}

TEST_F(PictureOfferTest, CopyPutsTheShownPixelsAndTheFileOnTheClipboard) {
  generate();
  choose(rightClickPicture(), 0);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(decoded(data->data(QStringLiteral("image/png")), "png"), shown());
  EXPECT_EQ(decoded(data->data(QStringLiteral("image/bmp")), "bmp"), shown());
  const QUrl file = QUrl::fromLocalFile(QString::fromStdString(pictureFile()));
  EXPECT_EQ(data->urls(), QList<QUrl>{file});
  EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")),
            "copy\n" + file.toEncoded());
}

TEST_F(PictureOfferTest, SymbolWithAModuleGridIsCopiedAsSvgToo) {
  const QString svg = QStringLiteral("image/svg+xml");
  const picture::ModuleGrid grid = showSymbol();
  toolkit::copyPicture(*box());
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const std::vector<std::uint8_t> expected = picture::symbolSvg(grid);
  EXPECT_EQ(data->data(svg), QByteArray(reinterpret_cast<const char*>(expected.data()),
                                        static_cast<qsizetype>(expected.size())));
  EXPECT_EQ(decoded(data->data(QStringLiteral("image/png")), "png"), shown());

  // The next picture, without a grid, takes the vector form away.
  generate();
  toolkit::copyPicture(*box());
  data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->hasFormat(svg));
  EXPECT_TRUE(data->hasFormat(QStringLiteral("image/png")));
}

TEST_F(PictureOfferTest, SaveAsWritesTheTypeTypedOrChosenAndVectorTypesOnlyWithAGrid) {
  const QString png = QStringLiteral("PNG 图片 (*.png)"), bmp = QStringLiteral("BMP 图片 (*.bmp)");
  const QStringList raster{png, bmp};
  const QStringList all{png, bmp, QStringLiteral("SVG 矢量图 (*.svg)"),
                        QStringLiteral("PDF 文档 (*.pdf)")};
  struct Case {
    const char* name;
    bool symbol;          // a drawn symbol, else the stand-in's plain picture
    const char* typed;    // into the dialog
    int chosenType;       // the type picked from the dialog's list, or -1
    QStringList filters;  // offered
    const char* saved;    // the file written, or null for none
    const char* head;     // its first bytes
  };
  const Case cases[] = {
      {"no grid: PNG", false, "图.png", -1, raster, "图.png", "\x89PNG"},
      {"no grid: a typed .svg is refused", false, "图.svg", -1, raster, nullptr, nullptr},
      {"no grid: a typed .pdf is refused", false, "图.PDF", 1, raster, nullptr, nullptr},
      {"a symbol: typed .svg", true, "图.svg", -1, all, "图.svg", "<?xml"},
      {"a symbol: typed .pdf", true, "图.pdf", -1, all, "图.pdf", "%PDF-"},
      {"a symbol: the PDF type, no extension", true, "图", 3, all, "图.pdf", "%PDF-"},
      {"a symbol: typed .bmp beats the SVG type", true, "图.bmp", 2, all, "图.bmp", "BM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/保存 矢量-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    std::optional<picture::ModuleGrid> grid;
    if (c.symbol) {
      grid = showSymbol();
    } else {
      generate();
    }
    QStringList offered;
    QString message;
    // The dialog and the message run their own loops inside savePictureAs().
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        offered = dialog->nameFilters();
        if (c.chosenType >= 0) {
          // As the user picks it, from the keyboard on the dialog's list of types.
          auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
          for (int step = 0; step < c.chosenType; ++step) QTest::keyClick(types, Qt::Key_Down);
        }
        // Typed as a whole path: selectFile() changes the folder, whose loading then
        // puts the proposed name back now and then.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(folder.filePath(QString::fromUtf8(c.typed)));
        static_cast<QDialog*>(dialog)->accept();  // Enter on the name: the dialog's own checks
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        message = box->text();
        box->button(QMessageBox::Ok)->click();
      }
    });
    answer.start(10);
    toolkit::savePictureAs(*box());
    answer.stop();

    EXPECT_EQ(offered, c.filters);
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    if (!c.saved) {
      EXPECT_EQ(written, QStringList());
      EXPECT_TRUE(
          message.endsWith(QStringLiteral("这张图片不能转为矢量图，只能存为 PNG 或 BMP 图片。")))
          << message.toStdString();
      continue;
    }
    EXPECT_EQ(message, QString());
    ASSERT_EQ(written, QStringList{QString::fromUtf8(c.saved)});
    QFile file(folder.filePath(written.front()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(c.head));
    if (bytes.startsWith("<?xml")) {
      const std::vector<std::uint8_t> svg = picture::symbolSvg(*grid);
      EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), svg);
    }
  }
}

TEST_F(PictureOfferTest, FileThatNoLongerHoldsTheShownPictureIsNotHandedOut) {
  generate();
  // Another copy of the program in the same folder wrote its own symbol since.
  { std::ofstream(pictureFile(), std::ios::binary | std::ios::app) << "more"; }
  toolkit::copyPicture(*box());
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(decoded(data->data(QStringLiteral("image/png")), "png"), shown());
  EXPECT_FALSE(data->hasUrls());
  EXPECT_FALSE(data->hasFormat(QStringLiteral("x-special/gnome-copied-files")));
}

TEST_F(PictureOfferTest, CtrlCCopiesThePictureUnlessATextFieldHasTheFocus) {
  generate();
  struct Case {
    const char* name;
    int focus;
    const char* text;  // what the field copies instead; null: the picture
  };
  const Case cases[] = {
      {"on the generate button", 按钮1, nullptr},
      {"in the text box", 编辑框1, "文字"},
      {"in a list's field", 组合框_纠错, "L(5%)"},
  };
  auto* edit = static_cast<QPlainTextEdit*>(control(self, 编辑框1));
  auto* list = static_cast<QComboBox*>(control(self, 组合框_纠错));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QGuiApplication::clipboard()->clear();
    edit->setPlainText(QStringLiteral("文字"));
    edit->selectAll();
    list->lineEdit()->selectAll();
    control(self, c.focus)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->hasFormat(QStringLiteral("image/png")), c.text == nullptr);
    if (c.text) {
      EXPECT_EQ(data->text(), QString::fromUtf8(c.text));
    }
  }
  edit->clear();
}

TEST_F(PictureOfferTest, MenuKeysOpenThePictureMenuWhereTheFocusedControlHasNone) {
  generate();
  struct Case {
    const char* name;
    int focus;
    bool shiftF10;
    bool pictureMenu;
  };
  const Case cases[] = {
      {"menu key on the generate button", 按钮1, false, true},
      {"Shift+F10 on the about button", 按钮2, true, true},
      {"menu key in the text box", 编辑框1, false, false},
      {"Shift+F10 in the text box", 编辑框1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* focus = control(self, c.focus);
    focus->setFocus();
    if (c.shiftF10) {
      QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
    } else {
      // What the platform sends the focused widget for the menu key.
      QContextMenuEvent event(QContextMenuEvent::Keyboard, focus->rect().center(),
                              focus->mapToGlobal(focus->rect().center()));
      QApplication::sendEvent(focus, &event);
    }
    EXPECT_EQ(pictureMenu() != nullptr, c.pictureMenu);
    if (c.focus == 编辑框1) {
      EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "the text box's own menu";
    }
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
}

TEST_F(PictureOfferTest, DragCarriesWhatCopyCarries) {
  showSymbol();
  toolkit::copyPicture(*box());
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);

  QMap<QString, QByteArray> carried;
  const QPoint from(250, 250);
  QTest::mousePress(box(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(box(), from + QPoint(QApplication::startDragDistance() + 5, 0));
  // The drag object is the box's child until the event loop takes it away.
  QPointer<QDrag> started = box()->findChild<QDrag*>();
  ASSERT_TRUE(started) << "no drag started";
  for (const QString& format : started->mimeData()->formats())
    carried[format] = started->mimeData()->data(format);
  QTest::mouseRelease(box(), Qt::LeftButton);

  QMap<QString, QByteArray> expected;
  for (const QString& format : copied->formats()) expected[format] = copied->data(format);
  EXPECT_EQ(carried, expected);
  EXPECT_TRUE(carried.contains(QStringLiteral("image/svg+xml")));
  EXPECT_TRUE(carried.contains(QStringLiteral("text/uri-list")));
}

// A file manager on a session bus of the test's own: answers ShowItems and keeps what it was
// asked to show.
class FakeFileManager : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != QLatin1String("ShowItems")) return false;
    shown = message.arguments().value(0).toStringList();
    connection.send(message.createReply());
    return true;
  }
  QStringList shown;
};

TEST_F(PictureOfferTest, OpenFolderAsksTheFileManagerToSelectTheFile) {
  QProcess bus;
  bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                            QStringLiteral("--print-address")});
  ASSERT_TRUE(bus.waitForReadyRead(5000)) << "dbus-daemon did not start";
  const QString address = QString::fromUtf8(bus.readLine()).trimmed();
  // The program's connection is made on first use, from this address.
  qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
  {
    QDBusConnection manager = QDBusConnection::connectToBus(address, QStringLiteral("manager"));
    FakeFileManager fake;
    ASSERT_TRUE(manager.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    ASSERT_TRUE(
        manager.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake));
    generate();
    choose(rightClickPicture(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fake.shown.isEmpty(); }));
    EXPECT_EQ(fake.shown,
              QStringList{QString::fromUtf8(
                  QUrl::fromLocalFile(QString::fromStdString(pictureFile())).toEncoded())});
    manager.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("manager"));
  bus.terminate();
  bus.waitForFinished(5000);
}

}  // namespace
