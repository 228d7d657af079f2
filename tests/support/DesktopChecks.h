// Checks of windows on a real X display (tests run with ENV xvfb), and bounded waiting.
#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <functional>

/// The managed windows from bottom to top, as the window manager stacks them.
inline QList<quint64> Stacking() {
  QProcess xprop;
  xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  if (!xprop.waitForFinished(5000)) return {};
  QList<quint64> ids;
  const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
  for (const auto& m : QRegularExpression("0x[0-9a-f]+").globalMatch(out)) {
    ids << m.captured().toULongLong(nullptr, 16);
  }
  return ids;
}

/// Runs events until `done` holds, for at most `ms` milliseconds; false when it never did.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}
