#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  // Test discovery and direct runs have no display of their own.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Default file names come from the local time; pin the zone so the expected names are fixed.
  setenv("TZ", "UTC", 1);
  tzset();
  QApplication app(argc, argv);
  // Hiding the last test window must not end an event loop a later test runs.
  QApplication::setQuitOnLastWindowClosed(false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
