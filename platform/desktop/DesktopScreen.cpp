/*
 * Asks Qt about the screen and the window system on each call, keeping no answer; only the test
 * override of WindowPlaceKnown is stored.
 */
#include "platform/desktop/DesktopScreen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

std::optional<ScreenSize> DesktopPrimaryScreenSize() {
  // primaryScreen() is only valid while a QGuiApplication exists.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return std::nullopt;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::nullopt;
  const QRect geometry = screen->geometry();
  if (geometry.width() <= 0 || geometry.height() <= 0) return std::nullopt;
  return ScreenSize{geometry.width(), geometry.height()};
}

namespace {
std::optional<bool> placeKnownForTesting;
}  // namespace

bool WindowPlaceKnown() {
  // This tests whether an override is present, not its value, so an override of false is returned
  // too.
  if (placeKnownForTesting) return *placeKnownForTesting;
  // A prefix test, so "wayland-egl" counts as Wayland as well.
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

ScopedWindowPlaceKnownForTesting::ScopedWindowPlaceKnownForTesting(bool known)
    : ScopedForTesting(placeKnownForTesting, known) {}
