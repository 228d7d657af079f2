#include "Screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace {

std::optional<ScreenSize> fixedSize;

}  // namespace

ScreenSize PrimaryScreenSize() {
  if (fixedSize) return *fixedSize;
  constexpr ScreenSize fallback{1024, 768};
  // primaryScreen() is only valid while a QGuiApplication exists; a plain QCoreApplication has
  // no screens at all.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return fallback;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return fallback;
  const QRect geometry = screen->geometry();
  if (geometry.width() <= 0 || geometry.height() <= 0) return fallback;
  return {geometry.width(), geometry.height()};
}

void SetPrimaryScreenSizeForTesting(std::optional<ScreenSize> size) { fixedSize = size; }
