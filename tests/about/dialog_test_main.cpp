// The dialog tests need a QApplication, with the display name the program gives itself.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Ventrask"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
