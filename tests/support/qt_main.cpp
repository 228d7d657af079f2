// The main() of every widget test (ventrask_add_gtest ... QT_MAIN): the program's own application
// object, so the tests see the title, the screen and the error box that the program has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/base/Module.h"
#include "platform/desktop/Application.h"

int main(int argc, char** argv) {
  // Test discovery and direct runs have no display of their own.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Default file names come from the local time; a fixed zone keeps the expected names fixed.
  setenv("TZ", "UTC", 1);
  tzset();
  // The test programs do not sit beside the modules; the program built with them does.
  const ScopedModuleFolderForTesting modules(VENTRASK_TEST_MODULE_DIR);
  TApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
