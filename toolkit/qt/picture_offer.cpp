// SPDX-License-Identifier: MIT
#include "toolkit/qt/picture_offer.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

#include "common/texts.h"
#include "toolkit/qt/controls.h"
#include "toolkit/system.h"

namespace toolkit {
namespace {

QString savedInto;  // the folder of the last save; empty before the first

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) return {};
  return bytes;
}

QString sourcePath(const PictureBox& box) {
  return QFile::decodeName(box.source());
}

// Whether the source file still holds what the box shows: a later write by
// anyone else (another copy of the program in the same folder) must not go out
// under this picture's name.
bool sourceHoldsPicture(const PictureBox& box) {
  if (box.image().isNull() || box.fileDigest().isEmpty()) return false;
  const qr::ByteSet bytes =
      readWholeFile(Path::of(std::string_view(box.source().constData(), box.source().size())));
  return !bytes.empty() && pictureDigest(std::span(bytes.data(), bytes.size())) == box.fileDigest();
}

enum class Format { Png, Bmp };

// The type the user chose: the typed extension, else the dialog's file type.
Format formatFor(const QString& path, bool bmpFilter) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("bmp")) return Format::Bmp;
  if (suffix == QLatin1String("png")) return Format::Png;
  return bmpFilter ? Format::Bmp : Format::Png;
}

QString startFolder() {
  if (!savedInto.isEmpty() && QFileInfo(savedInto).isDir()) return savedInto;
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// Keeps a menu open against the second half of a double click. A right press
// within the double-click time of the one before, at the same spot (the menu
// dismissed from the keyboard and asked for again), opens the menu and then
// comes to it once more as a double click at its own top-left corner, which
// QMenu takes for a click outside and closes on.
class DoubleClickGuard : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::MouseButtonDblClick;
  }
};

}  // namespace

QByteArray pictureDigest(std::span<const std::uint8_t> fileBytes) {
  return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(fileBytes.data()),
                                                 static_cast<qsizetype>(fileBytes.size())),
                                  QCryptographicHash::Sha256);
}

QMimeData* pictureData(const PictureBox& box) {
  const QImage& image = box.image();
  if (image.isNull()) return nullptr;
  auto* data = new QMimeData;
  data->setData(QStringLiteral("image/png"), encoded(image, "PNG"));
  data->setData(QStringLiteral("image/bmp"), encoded(image, "BMP"));
  if (sourceHoldsPicture(box)) {
    const QUrl file = QUrl::fromLocalFile(sourcePath(box));
    data->setUrls({file});
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + file.toEncoded());
  }
  return data;
}

QMenu* openPictureMenu(PictureBox& box, QPoint globalPos) {
  auto* menu = new QMenu(&box);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->installEventFilter(new DoubleClickGuard(menu));
  menu->setAccessibleName(box.accessibleName());
  const bool hasPicture = !box.image().isNull();
  // Queued: the menu is gone before a command opens a dialog.
  QPointer<PictureBox> target(&box);
  const auto add = [&](const char* text, void (*command)(PictureBox&)) {
    QAction* action = menu->addAction(fromCodepage(text));
    action->setEnabled(hasPicture);
    QObject::connect(action, &QAction::triggered, &box, [target, command] {
      QMetaObject::invokeMethod(
          target, [target, command] { command(*target); }, Qt::QueuedConnection);
    });
    return action;
  };
  QAction* copy = add(qr::texts::kCopyPicture, [](PictureBox& b) { copyPicture(b); });
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);  // shown here; the window handles the key
  add(qr::texts::kSavePictureAs, savePictureAs);
  add(qr::texts::kOpenPictureFolder, [](PictureBox& b) { showPictureFolder(b); });
  menu->popup(globalPos);
  return menu;
}

void copyPicture(const PictureBox& box) {
  if (QMimeData* data = pictureData(box)) QGuiApplication::clipboard()->setMimeData(data);
}

void savePictureAs(PictureBox& box) {
  const QImage image = box.image();  // what is on screen as the command starts
  if (image.isNull()) return;
  const QString png = fromCodepage(qr::texts::kPngPictures);
  const QString bmp = fromCodepage(qr::texts::kBmpPictures);
  QFileDialog dialog(box.window(), fromCodepage(qr::texts::kSaveDialogTitle), startFolder());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({png, bmp});
  dialog.setDefaultSuffix(QStringLiteral("png"));
  dialog.selectFile(fromCodepage(qr::texts::kProposedPictureName));
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, bmp](const QString& f) {
        dialog.setDefaultSuffix(f == bmp ? QStringLiteral("bmp") : QStringLiteral("png"));
      });
  // The dialog asks before an existing file is replaced.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  savedInto = QFileInfo(path).absolutePath();

  const bool asBmp = formatFor(path, dialog.selectedNameFilter() == bmp) == Format::Bmp;
  const QByteArray bytes = encoded(image, asBmp ? "BMP" : "PNG");
  const QByteArray native = QFile::encodeName(path);
  const WriteResult result =
      bytes.isEmpty()
          ? WriteResult::Failed
          : replaceFile(Path::of(std::string_view(native.constData(), native.size())),
                        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                  static_cast<std::size_t>(bytes.size())));
  if (result == WriteResult::Written) return;
  QMessageBox message(QMessageBox::Warning, fromCodepage(qr::texts::kSaveFailedCaption),
                      fromCodepage(qr::texts::kSaveFailed) + QLatin1Char('\n') +
                          QDir::toNativeSeparators(path) + QLatin1Char('\n') +
                          fromCodepage(writeFailureText(result)),
                      QMessageBox::Ok, box.window());
  message.exec();
}

void showPictureFolder(const PictureBox& box) {
  const QString file = sourcePath(box);
  if (file.isEmpty() || box.image().isNull()) return;
  const QUrl folder = QUrl::fromLocalFile(QFileInfo(file).absolutePath());
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!QFileInfo::exists(file) || !bus.isConnected()) {
    QDesktopServices::openUrl(folder);
    return;
  }
  // The file manager's own interface selects the file; an answer that is an
  // error (none running, none that can be started) leaves the folder plain.
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded())} << QString();
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [folder](QDBusPendingCallWatcher* answer) {
                     if (answer->isError()) QDesktopServices::openUrl(folder);
                     answer->deleteLater();
                   });
}

void dragPicture(PictureBox& box) {
  QMimeData* data = pictureData(box);
  if (!data) return;
  QPointer<QDrag> drag = new QDrag(&box);
  drag->setMimeData(data);
  const QImage thumbnail =
      box.image().scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  drag->setPixmap(QPixmap::fromImage(thumbnail));
  drag->setHotSpot(QPoint(thumbnail.width() / 2, thumbnail.height() / 2));
  drag->exec(Qt::CopyAction);
  if (drag) drag->deleteLater();
}

QString lastSaveFolder() {
  return startFolder();
}

}  // namespace toolkit
