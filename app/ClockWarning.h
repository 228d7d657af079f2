// The status bar's warning while the kernel reports the system clock unsynchronised, and the log
// lines of what the clock did; the main window calls Tick at start and at every refresh tick.
#pragma once

#include <QPixmap>
#include <QString>

#include "app/ClockWatch.h"

class QLabel;
class QStatusBar;

class ClockWarning {
 public:
  /// The text of the icon's tool tip and its accessible name.
  static QString Text();

  /// Adds the (hidden) icon at the right end of `bar`, after its other permanent widgets.
  explicit ClockWarning(QStatusBar* bar);

  /// One look at a fresh reading of the kernel (the synchronised state only when it is due).
  void Tick();

  /// One look at `reading`: shows or hides the icon, and logs a change of the synchronised
  /// state and a jump of the wall clock.
  void Tick(const ClockReading& reading);

 private:
  static QPixmap Picture(const QLabel* icon);

  QLabel* icon_;
  ClockWatch watch_;
};
