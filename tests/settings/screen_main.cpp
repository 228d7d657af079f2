// A GUI application on the offscreen platform, whose one screen is 800 x 600.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

#include "DesktopScreen.h"
#include "Screen.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  SetPrimaryScreenSource(&DesktopPrimaryScreenSize);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
