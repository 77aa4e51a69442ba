// SPDX-License-Identifier: MIT
#include "toolkit/qt/picture_offer.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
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
#include <algorithm>
#include <vector>

#include "common/texts.h"
#include "picture/vector_symbol.h"
#include "toolkit/qt/controls.h"
#include "toolkit/rules/picture_offer.h"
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

QByteArray byteArrayOf(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

QString sourcePath(const PictureBox& box) {
  return QFile::decodeName(box.source());
}

// The box as the offer's rules see it; the file is read only for a picture.
rules::PictureFacts factsOf(const PictureBox& box) {
  rules::PictureFacts facts{.hasPicture = !box.image().isNull(),
                            .hasModuleGrid = box.moduleGrid().has_value()};
  if (facts.hasPicture) {
    const qr::ByteSet bytes =
        readWholeFile(Path::of(std::string_view(box.source().constData(), box.source().size())));
    facts.fileHoldsPicture = box.origin().matches(std::span(bytes.data(), bytes.size()));
  }
  return facts;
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

QMimeData* pictureData(const PictureBox& box) {
  const std::vector<rules::ClipForm> forms = rules::clipForms(factsOf(box));
  if (forms.empty()) return nullptr;
  auto* data = new QMimeData;
  for (const rules::ClipForm form : forms) {
    switch (form) {
      case rules::ClipForm::Vector:
        data->setData(QStringLiteral("image/svg+xml"),
                      byteArrayOf(picture::symbolSvg(*box.moduleGrid())));
        break;
      case rules::ClipForm::Bitmap:
        data->setData(QStringLiteral("image/bmp"), encoded(box.image(), "BMP"));
        break;
      case rules::ClipForm::Png:
        data->setData(QStringLiteral("image/png"), encoded(box.image(), "PNG"));
        break;
      case rules::ClipForm::File: {
        const QUrl file = QUrl::fromLocalFile(sourcePath(box));
        data->setUrls({file});
        data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + file.toEncoded());
        break;
      }
    }
  }
  return data;
}

QMenu* openPictureMenu(PictureBox& box, QPoint globalPos) {
  auto* menu = new QMenu(&box);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->installEventFilter(new DoubleClickGuard(menu));
  menu->setAccessibleName(box.accessibleName());
  const bool enabled = rules::menuItemEnabled({.hasPicture = !box.image().isNull()});
  // Queued: the menu is gone before a command opens a dialog.
  QPointer<PictureBox> target(&box);
  for (const rules::PictureMenuItem& item : rules::pictureMenu()) {
    QAction* action = menu->addAction(fromCodepage(item.text));
    action->setEnabled(enabled);
    const rules::PictureCommand command = item.command;
    QObject::connect(action, &QAction::triggered, &box, [target, command] {
      QMetaObject::invokeMethod(
          target,
          [target, command] {
            switch (command) {
              case rules::PictureCommand::Copy:
                copyPicture(*target);
                break;
              case rules::PictureCommand::SaveAs:
                savePictureAs(*target);
                break;
              case rules::PictureCommand::ShowFolder:
                showPictureFolder(*target);
                break;
            }
          },
          Qt::QueuedConnection);
    });
    if (command == rules::PictureCommand::Copy) {
      action->setShortcut(QKeySequence::Copy);
      action->setShortcutContext(Qt::WidgetShortcut);  // shown here; the window handles the key
    }
  }
  menu->popup(globalPos);
  return menu;
}

void copyPicture(const PictureBox& box) {
  if (QMimeData* data = pictureData(box)) QGuiApplication::clipboard()->setMimeData(data);
}

void savePictureAs(PictureBox& box) {
  // What is on screen as the command starts.
  const QImage image = box.image();
  const std::optional<picture::ModuleGrid> grid = box.moduleGrid();
  if (image.isNull()) return;
  const std::span<const rules::SaveType> types =
      rules::saveTypes({.hasPicture = true, .hasModuleGrid = grid.has_value()});
  QStringList filters;
  for (const rules::SaveType& type : types) filters.append(fromCodepage(type.description));
  QFileDialog dialog(box.window(), fromCodepage(qr::texts::kSaveDialogTitle), startFolder());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QString::fromLatin1(types.front().extension));
  dialog.selectFile(fromCodepage(qr::texts::kProposedPictureName));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, &filters, types](const QString& filter) {
                     const qsizetype chosen = std::max<qsizetype>(filters.indexOf(filter), 0);
                     dialog.setDefaultSuffix(
                         QString::fromLatin1(types[static_cast<std::size_t>(chosen)].extension));
                   });
  // The dialog asks before an existing file is replaced.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  savedInto = QFileInfo(path).absolutePath();

  const QString extension = QFileInfo(path).suffix();
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  const std::optional<rules::SaveFormat> format =
      rules::saveFormatFor(types,
                           std::u16string_view(QStringView(extension).utf16(),
                                               static_cast<std::size_t>(extension.size())),
                           chosen < 0 ? types.size() : static_cast<std::size_t>(chosen));
  const char* failure = qr::texts::kSaveFailedNotVector;
  if (format) {
    const std::vector<std::uint8_t> bytes =
        rules::savedFile(*format, grid, [&image](rules::SaveFormat raster) {
          const QByteArray file = encoded(image, raster == rules::SaveFormat::Bmp ? "BMP" : "PNG");
          return std::vector<std::uint8_t>(file.begin(), file.end());
        });
    const QByteArray native = QFile::encodeName(path);
    const WriteResult result =
        bytes.empty()
            ? WriteResult::Failed
            : replaceFile(Path::of(std::string_view(native.constData(), native.size())), bytes);
    if (result == WriteResult::Written) return;
    failure = writeFailureText(result);
  }
  QMessageBox message(QMessageBox::Warning, fromCodepage(qr::texts::kSaveFailedCaption),
                      fromCodepage(qr::texts::kSaveFailed) + QLatin1Char('\n') +
                          QDir::toNativeSeparators(path) + QLatin1Char('\n') +
                          fromCodepage(failure),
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
