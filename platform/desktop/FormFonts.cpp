#include "platform/desktop/FormFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

// A font sized as the UI font scaled by `ratio`, whether the UI font is given in points or, as
// some desktops do, in pixels.
QFont Scaled(QFont font, double ratio) {
  const QFont ui = QApplication::font();
  if (ui.pointSizeF() > 0) {
    font.setPointSizeF(ui.pointSizeF() * ratio);
  } else if (ui.pixelSize() > 0) {
    font.setPixelSize(static_cast<int>(std::lround(ui.pixelSize() * ratio)));
  }
  return font;
}

}  // namespace

QFont DesignedUiFont(double designedPoints) {
  return Scaled(QApplication::font(), designedPoints / kDesignedPointSize);
}

QFont DesignedFixedFont(double designedPoints) {
  return Scaled(QFontDatabase::systemFont(QFontDatabase::FixedFont),
                designedPoints / kDesignedPointSize);
}

QSize FittedClientSize(const QWidget* form, QSize designed, QSize hint, QSize frame) {
  QSize size = designed.expandedTo(hint);
  const QScreen* screen = form != nullptr && form->screen() != nullptr
                              ? form->screen()
                              : QGuiApplication::primaryScreen();
  if (screen != nullptr) size = size.boundedTo(screen->availableGeometry().size() - frame);
  return size;
}
