#include "platform/desktop/Application.h"

#include <QCloseEvent>
#include <QWidget>
#include <utility>

#include "config/BuildConfig.h"
#include "platform/base/Screen.h"
#include "platform/desktop/DesktopScreen.h"
#include "platform/desktop/MessageBox.h"

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("ventrask");
  setApplicationDisplayName("Ventrask");
  setDesktopFileName(QStringLiteral(VENTRASK_DESKTOP_FILE_NAME));
  // The main form's close ends the program even while the log window is shown.
  setQuitOnLastWindowClosed(false);
  Application = this;
  SetPrimaryScreenSource(&DesktopPrimaryScreenSize);
}

TApplication::~TApplication() {
  DestroyForms();
  SetPrimaryScreenSource(nullptr);
  Application = nullptr;
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    delete forms_.back().form.data();
    const CreatedForm created = forms_.back();
    forms_.pop_back();
    created.clear(created.reference);
  }
}

QString TApplication::Title() const { return applicationDisplayName(); }

void TApplication::ShowException(std::exception_ptr error) {
  QString text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
  }
  ShowMessageBox(activeWindow(), Title(), text, MessageIcon::Critical);
}

QWidget* TApplication::MainForm() const {
  return forms_.empty() ? nullptr : forms_.front().form.data();
}

int TApplication::Run() {
  QWidget* main = MainForm();
  if (main == nullptr) return 0;
  // Back before the showing: the platform loads plugins of its own when it makes the first
  // window (Wayland's shell integration, without which the window never reaches the desktop,
  // and its window decorations). The showing reads no picture: the built forms hold theirs.
  if (!pluginPaths_.isEmpty()) setLibraryPaths(std::exchange(pluginPaths_, {}));
  main->show();
  return exec();
}

int TApplication::Start(const std::function<void()>& steps) {
  // The first window shows PNG and XPM pictures only, which Qt reads itself. While its forms are
  // built no plugin folder is looked in: a menu bar's own icon goes through an image reader that
  // would otherwise load every image-format plugin (GIF, ICO, JPEG with libjpeg, SVG with QtSvg)
  // to ask whether it reads PNG. The platform plugin is loaded already; Run gives the folders
  // back before it shows the main form.
  pluginPaths_ = libraryPaths();
  setLibraryPaths({});
  try {
    steps();
  } catch (...) {
    ShowException(std::current_exception());
  }
  if (!pluginPaths_.isEmpty()) setLibraryPaths(std::exchange(pluginPaths_, {}));
  return 0;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    const bool handled = QApplication::notify(receiver, event);
    if (event->type() == QEvent::Close && event->isAccepted() && receiver != nullptr &&
        receiver == MainForm()) {
      quit();
    }
    return handled;
  } catch (...) {
    ShowException(std::current_exception());
    return false;
  }
}
