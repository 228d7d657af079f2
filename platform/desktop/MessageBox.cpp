#include "platform/desktop/MessageBox.h"

#include <QMessageBox>

namespace {
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}
}  // namespace

void ShowMessageBox(QWidget* owner, const QString& title, const QString& text, MessageIcon icon) {
  if (const auto& hook = Hook()) {
    hook(owner, title, text, icon);
    return;
  }
  QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Critical,
                  title, text, QMessageBox::Ok, owner);
  // The text may carry outside words (an address read from a QR code, a file's name): a box
  // must never take them for markup, which QMessageBox does by default for text that looks so.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

ScopedMessageBoxForTesting::ScopedMessageBoxForTesting(MessageBoxHook hook)
    : ScopedForTesting(Hook(), std::move(hook)) {}
