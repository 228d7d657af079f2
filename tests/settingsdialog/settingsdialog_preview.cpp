// Shows the settings dialog on one page and leaves it open, for looking at it on a real display:
//   settingsdialog_preview <page 0..2> [--report | --qr <address>]
// --report prints, for each control with text, the room it needs and the room it has; --qr
// reads the address as "Scan QR code > From the clipboard" does, once the dialog is up.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "settingsdialog/FormSettings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int page = argc > 1 ? std::atoi(argv[1]) : 0;
  const bool report = argc > 2 && std::strcmp(argv[2], "--report") == 0;
  const char* qr = argc > 3 && std::strcmp(argv[2], "--qr") == 0 ? argv[3] : nullptr;

  Settings record;
  record.frmMain = {30, 30, 300, 350, false, false, false};
  record.Logging = {false, false, 10485760, 5000};
  record.Totp.Password = "JBSWY3DPEHPK3PXP";
  record.Totp.StorePasswordInFile = true;

  TfrmSettings dialog;
  dialog.settings = &record;
  dialog.findChild<QTabWidget*>("pages")->setCurrentIndex(page);
  if (report) {
    QTimer::singleShot(0, &dialog, [&] {
      std::printf("font %s\n", qPrintable(QFontInfo(dialog.font()).family()));
      for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w))
          continue;
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
        std::printf("%-28s hint %3dx%-3d min %3dx%-3d has %3dx%-3d at %d,%d\n",
                    qPrintable(w->objectName()), w->sizeHint().width(), w->sizeHint().height(),
                    w->minimumSizeHint().width(), w->minimumSizeHint().height(), w->width(),
                    w->height(), w->x(), w->y());
      }
      const QWidget* pageArea = dialog.findChild<QTabWidget*>("pages")->currentWidget();
      std::printf("page area %dx%d\n", pageArea->width(), pageArea->height());
      dialog.close();
    });
  }
  if (qr) {
    QTimer::singleShot(0, &dialog, [&] {
      QGuiApplication::clipboard()->setText(QString::fromUtf8(qr));
      dialog.findChild<QAction*>("actScanClipboard")->trigger();
    });
  }
  dialog.exec();
  return 0;
}
