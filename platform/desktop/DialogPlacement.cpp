/*
 * Ties a parentless dialog to the active window, then centres it on its screen.
 */
#include "platform/desktop/DialogPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void PlaceOverOpener(QWidget* dialog) {
  QWidget* opener = QApplication::activeWindow();
  if (!dialog->parentWidget() && opener && opener != dialog && opener->windowHandle() &&
      dialog->windowHandle()) {
    dialog->windowHandle()->setTransientParent(opener->windowHandle());
  }
  if (const QScreen* where = dialog->screen()) {
    // A 400 x 300 dialog on a free 1920 x 1080 area goes to 959 - 199, 539 - 149, that is (760,
    // 390).
    dialog->move(where->availableGeometry().center() - dialog->rect().center());
  }
}
