// SPDX-License-Identifier: MIT
// The process side of the platform layer: the application object, the event
// loops and the message box.
#include <dirent.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QTranslator>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "toolkit/qt/controls.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/picture_reader.h"
#include "toolkit/qt/x11.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

// Deliberately not a static object: if Qt ends the process itself (the
// display went away), exit handlers must not tear down a live application.
QApplication* application = nullptr;

QtMessageHandler defaultMessageHandler = nullptr;

void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // The engine, started from a module after the application object, says so
  // each start; that is by design here.
  if (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")))
    return;
  defaultMessageHandler(type, context, message);
  // Qt's X11 platform says this when the display has dropped the connection, then calls
  // exit(1). Exit handlers would tear Qt's globals down under its network and D-Bus threads,
  // which go on running, and that can crash: end at once instead, with the same status.
  if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke")))
    _exit(EXIT_FAILURE);
}

// Whether a thread of Qt's thread pool is still on its way out.
bool pooledThreadsRunning() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return false;
  bool found = false;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    if (std::getline(comm, name) && name == "Thread (pooled)") {
      found = true;
      break;
    }
  }
  closedir(tasks);
  return found;
}

}  // namespace

void setApplicationIdentity(const char* name, const char* desktopEntry) {
  QCoreApplication::setApplicationName(QString::fromUtf8(name));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopEntry));
}

void startPlatform(int& argc, char** argv) {
  // WebEngine's sandbox refuses to run as root; only then is it switched off.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  const SessionEnvironment session{std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"),
                                   std::getenv("DISPLAY"), std::getenv("XDG_SESSION_TYPE")};
  if (const char* platform = platformForSession(session)) setenv("QT_QPA_PLATFORM", platform, 1);
  defaultMessageHandler = qInstallMessageHandler(handleQtMessage);
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  application = new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // the shell decides when to quit
  // One look on every desktop; windows and dialogs in the button-face colour.
  QApplication::setStyle(QStringLiteral("Fusion"));
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Window, QColor(240, 240, 240));
  palette.setColor(QPalette::Button, QColor(240, 240, 240));
  QApplication::setPalette(palette);
  installFonts();
  // Qt's own texts (the edit box's menu, the save dialog, message-box buttons) in the
  // program's language, whatever the desktop's; English where the translations are missing.
  auto* qtTexts = new QTranslator(application);
  if (qtTexts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(qtTexts);
}

void setApplicationIcon(std::span<const std::uint8_t> iconFile) {
  // One picture a size: Qt would otherwise pick among equal sizes by chance.
  std::map<std::pair<int, int>, picture::IconPicture> deepest;
  for (picture::IconPicture& entry : picture::decodeIconPictures(iconFile, readWithQt)) {
    const std::pair size{entry.image.width, entry.image.height};
    const auto found = deepest.find(size);
    if (found == deepest.end() || entry.bitsPerPixel > found->second.bitsPerPixel)
      deepest[size] = std::move(entry);
  }
  QIcon icon;
  for (auto& [size, entry] : deepest)
    icon.addPixmap(QPixmap::fromImage(toQImage(std::move(entry.image))));
  QApplication::setWindowIcon(icon);
}

void stopPlatform() {
  // Windows destroyed during the last events are still waiting to go.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete application;
  application = nullptr;
  // Smooth scaling of a picture runs on Qt's pool threads, which are detached: the
  // application's end waits until they have finished, but each frees its thread data
  // only on its way out. Let them get there before the process ends, so that nothing
  // of Qt's is left behind (a leak check at exit would otherwise find it now and then).
  for (int waited = 0; waited < 2000 && pooledThreadsRunning(); ++waited) usleep(1000);
}

int runEventLoop() {
  return QApplication::exec();
}

void quit(int code) {
  QCoreApplication::exit(code);
}

void processWaitingEvents() {
  QCoreApplication::processEvents();
}

struct ModalLoop::Private {
  QEventLoop loop;
  bool ended = false;
};

ModalLoop::ModalLoop() : d(new Private) {}
ModalLoop::~ModalLoop() {
  delete d;
}
bool ModalLoop::run() {
  // QCoreApplication::exit() ends every loop, and one entered after it returns at once.
  d->ended = false;
  d->loop.exec();
  return d->ended;
}
void ModalLoop::end() {
  d->ended = true;
  d->loop.exit(0);
}

void showMessageBox(const char* caption, const char* text, MessageIcon) {
  QMessageBox box(QMessageBox::Critical, fromCodepage(caption), fromCodepage(text),
                  QMessageBox::Ok);
  box.exec();
}

}  // namespace toolkit
