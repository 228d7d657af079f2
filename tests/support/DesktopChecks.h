// Checks of windows on a real X display (tests run with ENV xvfb), and bounded waiting.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <functional>
#include <optional>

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

/// Where the window manager shows `window` with its frame, as the X server has it (not Qt's idea
/// of it, which Qt caches and refreshes only on some events): the client's place on the root
/// window widened by the manager's _NET_FRAME_EXTENTS. Empty until the manager has framed it.
inline std::optional<QRect> FrameOnScreen(const QWidget& window) {
  const QString id = QString::number(window.winId());
  QProcess xprop;
  xprop.start("xprop", {"-id", id, "_NET_FRAME_EXTENTS"});
  QProcess xwininfo;
  xwininfo.start("xwininfo", {"-id", id});
  if (!xprop.waitForFinished(5000) || !xwininfo.waitForFinished(5000)) return std::nullopt;
  // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
  const auto extents = QRegularExpression(R"(= (\d+), (\d+), (\d+), (\d+))")
                           .match(QString::fromLatin1(xprop.readAllStandardOutput()));
  const QString info = QString::fromLatin1(xwininfo.readAllStandardOutput());
  const auto number = [&info](const char* label) {
    const auto m = QRegularExpression(QString::fromLatin1(label) + R"(:\s+(-?\d+))").match(info);
    return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
  };
  const auto x = number("Absolute upper-left X");
  const auto y = number("Absolute upper-left Y");
  const auto width = number("Width");
  const auto height = number("Height");
  if (!extents.hasMatch() || !x || !y || !width || !height) return std::nullopt;
  const int left = extents.captured(1).toInt();
  const int right = extents.captured(2).toInt();
  const int top = extents.captured(3).toInt();
  const int bottom = extents.captured(4).toInt();
  return QRect(*x - left, *y - top, *width + left + right, *height + top + bottom);
}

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

/// Waits until the window manager shows `window` framed, the frame's centre within `slack` pixels
/// of the centre of `area`; on failure the message says how far off it was.
inline ::testing::AssertionResult CentredOn(const QWidget& window, const QRect& area,
                                            int slack = 40) {
  std::optional<QRect> frame;
  const auto off = [&] { return (frame->center() - area.center()).manhattanLength(); };
  if (WaitUntil([&] {
        frame = FrameOnScreen(window);
        return frame && off() <= slack;
      })) {
    return ::testing::AssertionSuccess();
  }
  if (!frame) return ::testing::AssertionFailure() << "the window manager never framed the window";
  return ::testing::AssertionFailure() << "the window's centre is off by " << off();
}

/// Waits until the window manager no longer manages the hidden `window`. Qt takes a modal
/// dialog's opener for active again as soon as the dialog is hidden, before the manager has seen
/// the unmapping; a user's next opening of the dialog comes after the manager has let it go.
inline ::testing::AssertionResult LetGo(const QWidget& window) {
  const quint64 id = window.winId();
  if (WaitUntil([&] { return !Stacking().contains(id); })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the window manager still manages the hidden window";
}
