#include "app/ClockWarning.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>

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
  return QCoreApplication::translate(
      "ClockWarning", "The system clock is not synchronised: codes may be rejected.");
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
  // Drawn, not taken from the style: the style looks the warning sign up in the icon theme,
  // whose index it reads and parses first, which costs the running program most of a megabyte
  // of memory for one small picture. A warning triangle in the usual colours, sharp at the
  // screen's scale.
  const qreal scale = icon->devicePixelRatioF();
  QPixmap pixmap(QSize(kIconSize, kIconSize) * scale);
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath triangle;
  triangle.moveTo(8, 1);
  triangle.lineTo(15.2, 14.5);
  triangle.lineTo(0.8, 14.5);
  triangle.closeSubpath();
  // The yellow sign reads on any bar; its rim is dark on a light palette and light on a dark one.
  const bool dark = icon->palette().color(QPalette::Window).lightness() < 128;
  const QColor rim = dark ? QColor(0xfa, 0xd8, 0x6a) : QColor(0x8a, 0x5c, 0x00);
  painter.setPen(QPen(rim, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(QColor(0xf6, 0xc3, 0x2b));
  painter.drawPath(triangle);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x24, 0x1f, 0x31));
  painter.drawRoundedRect(QRectF(7.1, 5, 1.8, 5.5), 0.8, 0.8);
  painter.drawEllipse(QPointF(8, 12.4), 1.05, 1.05);
  painter.end();
  return pixmap;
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
    // The picture is made when it is first needed: with a synchronised clock, never.
    if (show && icon_->pixmap().isNull()) icon_->setPixmap(Picture(icon_));
    icon_->setVisible(show);
  }
}
