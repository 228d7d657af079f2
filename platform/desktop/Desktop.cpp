#include "platform/desktop/Desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include "platform/desktop/SessionBus.h"

namespace {
std::function<void(const QString&)>& TestOpener() {
  static std::function<void(const QString&)> opener;
  return opener;
}

// Where this process took the session bus away from itself, Qt's opener would hand the browser
// the dead address too: the desktop's own opener is started here instead, with the user's.
bool OpenWithTheUsersBus(const QString& url) {
  const UserBusAddress user = UserSessionBusAddress();
  if (!user.replaced) return false;
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return false;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const QString name = QStringLiteral("DBUS_SESSION_BUS_ADDRESS");
  if (user.wasSet) {
    environment.insert(name, QString::fromStdString(user.address));
  } else {
    environment.remove(name);
  }
  QProcess process;
  process.setProgram(opener);
  process.setArguments({url});
  process.setProcessEnvironment(environment);
  process.setStandardInputFile(QProcess::nullDevice());
  return process.startDetached();
}

}  // namespace

void OpenUrl(const QString& url) {
  if (const auto& opener = TestOpener()) {
    opener(url);
    return;
  }
  if (OpenWithTheUsersBus(url)) return;
  QDesktopServices::openUrl(QUrl(url));
}

ScopedUrlOpenerForTesting::ScopedUrlOpenerForTesting(std::function<void(const QString&)> opener)
    : ScopedForTesting(TestOpener(), std::move(opener)) {}
