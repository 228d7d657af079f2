// The desktop portal's GlobalShortcuts as a stand-in (global_shortcuts_portal_standin.py) on the
// test's own session bus, for the life of an object.
#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <string>

#include "tests/support/DesktopChecks.h"

/// True while a desktop portal holds its name on the session bus.
inline bool ShortcutsPortalOwned() {
  return QDBusConnection::sessionBus()
      .interface()
      ->isServiceRegistered("org.freedesktop.portal.Desktop")
      .value();
}

// The stand-in portal for the life of the object; its calls go to `calls`.
class ShortcutsPortal {
 public:
  explicit ShortcutsPortal(const std::string& calls, bool refuse = false) {
    const std::string here = __FILE__;
    const std::string script =
        here.substr(0, here.rfind('/')) + "/global_shortcuts_portal_standin.py";
    QStringList arguments{QString::fromStdString(script), "--calls", QString::fromStdString(calls)};
    if (refuse) arguments << "--refuse";
    process_.start("/usr/bin/python3", arguments);
    EXPECT_TRUE(WaitUntil(
        [this] { return ShortcutsPortalOwned() || process_.state() == QProcess::NotRunning; },
        10000));
    EXPECT_TRUE(ShortcutsPortalOwned()) << process_.readAllStandardError().toStdString();
  }
  ~ShortcutsPortal() {
    process_.terminate();
    process_.waitForFinished(5000);
    WaitUntil([] { return !ShortcutsPortalOwned(); });
  }

  // Has the stand-in send Activated, as the portal ("portal") or from another peer ("impostor").
  void Press(const QString& who) {
    QDBusMessage press = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop",
                                                        "/org/freedesktop/portal/desktop",
                                                        "org.ventrask.Test", "Press");
    press << who;
    EXPECT_EQ(QDBusConnection::sessionBus().call(press, QDBus::Block, 5000).type(),
              QDBusMessage::ReplyMessage);
  }

 private:
  QProcess process_;
};
