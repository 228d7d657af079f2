// An installation that lost its modules: the QR scan says why in the user's words, and finds
// nothing; nothing else needs a module.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "platform/base/Module.h"
#include "settingsdialog/QrScan.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(ModulesMissing, ScanningSaysQrCodesCannotBeReadAndFindsNothing) {
  TempFolder empty;
  const ScopedModuleFolderForTesting none(empty.path());
  const QString problem = QrReaderProblem();
  const QString missing = QString::fromStdString(empty / "ventrask-qr.so");
  // The path and the system's own reason, and what to do.
  EXPECT_EQ(problem,
            "QR codes cannot be read: the program's module ventrask-qr.so cannot be "
            "loaded (" +
                missing + ": No such file or directory). Reinstall Ventrask.")
      << problem.toStdString();
  QImage image(64, 64, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  EXPECT_TRUE(ReadQrCodes(image).texts.empty());
}

}  // namespace
