#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <stdexcept>

namespace {
bool failForTesting = false;
}

void SetClipboardText(const std::string& text) {
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::clipboard()
                              : nullptr;
  if (failForTesting || clipboard == nullptr) throw std::runtime_error("Cannot open clipboard");
  clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

std::string ClipboardText() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString();
}

ScopedClipboardFailureForTesting::ScopedClipboardFailureForTesting()
    : ScopedForTesting(failForTesting, true) {}
