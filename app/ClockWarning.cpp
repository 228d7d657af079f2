#include "app/ClockWarning.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include "log/Log.h"

namespace {
constexpr int kIconSize = 16;

const char* SyncLine(ClockSync sync) {
  switch (sync) {
    case ClockSync::Synchronised:
      return "System clock synchronised\n";
    case ClockSync::Unsynchronised:
      return "System clock not synchronised: codes may be rejected\n";
    case ClockSync::Unknown:
      break;
  }
  return "System clock state unknown: the kernel cannot be asked\n";
}
}  // namespace

QString ClockWarning::Text() {
  return QStringLiteral("The system clock is not synchronised: codes may be rejected.");
}

ClockWarning::ClockWarning(QStatusBar* bar) : icon_(new QLabel(bar)) {
  icon_->setObjectName("ClockWarning");
  icon_->setAlignment(Qt::AlignCenter);
  icon_->setToolTip(Text());
  icon_->setAccessibleName(Text());
  // Its room is kept while the picture is still to come (see Tick).
  icon_->setMinimumWidth(kIconSize);
  bar->addPermanentWidget(icon_);
  // Hidden, it takes no room: with a synchronised clock the status bar is as it always was.
  icon_->hide();
}

QPixmap ClockWarning::Picture(const QLabel* icon) {
  return icon->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kIconSize, kIconSize);
}

void ClockWarning::Tick() {
  // The clocks cost nothing (vDSO); the kernel is asked about synchronisation once a minute.
  ClockReading reading = ReadClock(false);
  if (watch_.WantsSync(reading.steadyMs)) reading = ReadClock(true);
  Tick(reading);
}

void ClockWarning::Tick(const ClockReading& reading) {
  const ClockEvents events = watch_.Look(reading);
  if (events.jumped) {
    CSingleton<CLog>::Instance()->Write("System clock changed by %lld s\n",
                                        static_cast<long long>(events.jumpSeconds));
  }
  if (events.syncChanged) {
    CSingleton<CLog>::Instance()->Write("%s", SyncLine(watch_.Sync()));
    const bool show = watch_.Sync() == ClockSync::Unsynchronised;
    // The picture is made when it is first needed: with a synchronised clock, never. The style
    // looks for it in the icon theme, whose index is read and parsed first; the first tick comes
    // while the main window is built, so that is left to the event loop, which sets the picture
    // before the window is first drawn.
    if (show && icon_->pixmap().isNull()) {
      QTimer::singleShot(0, icon_, [icon = icon_] {
        if (icon->pixmap().isNull()) icon->setPixmap(Picture(icon));
      });
    }
    icon_->setVisible(show);
  }
}
