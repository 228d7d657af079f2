// Checks of windows on a real X display (tests run with ENV xvfb), and bounded waiting.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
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

/// How long a check waits for the window manager: a bound, not a pause (a check that holds returns
/// at once). On two cores shared with a build, the X server, the manager and the test each get a
/// slice now and then, and a window's mapping or focus can take seconds to come round.
inline constexpr int kWindowManagerBoundMs = 20000;

/// Runs events until `done` holds, for at most `ms` milliseconds; false when it never did.
inline bool WaitUntil(const std::function<bool()>& done, int ms = kWindowManagerBoundMs) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}

/// Waits, for at most `ms` milliseconds, until the window manager stacks `above` higher than
/// `below`; on failure the message gives the stacking it saw.
inline ::testing::AssertionResult StackedAbove(const QWidget& above, const QWidget& below,
                                               int ms = kWindowManagerBoundMs) {
  const quint64 top = above.winId();
  const quint64 bottom = below.winId();
  QList<quint64> order;
  if (WaitUntil(
          [&] {
            order = Stacking();
            return order.contains(top) && order.contains(bottom) &&
                   order.indexOf(top) > order.indexOf(bottom);
          },
          ms)) {
    return ::testing::AssertionSuccess();
  }
  const auto hex = [](quint64 id) { return "0x" + QString::number(id, 16).toStdString(); };
  auto failure = ::testing::AssertionFailure();
  failure << "window " << hex(top) << " is not stacked above " << hex(bottom) << "; bottom to top:";
  for (quint64 id : order) failure << " " << hex(id);
  return failure;
}
