#include "platform/desktop/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <stdexcept>

namespace {
bool failForTesting = false;

QClipboard* OpenClipboard() {
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::clipboard()
                              : nullptr;
  if (failForTesting || clipboard == nullptr) throw std::runtime_error("Cannot open clipboard");
  return clipboard;
}
}  // namespace

void SetClipboardText(const std::string& text) {
  OpenClipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

void SetClipboardSecret(const std::string& text) {
  QClipboard* clipboard = OpenClipboard();
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(text));
  data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
  clipboard->setMimeData(data, QClipboard::Clipboard);  // the clipboard owns it from here
}

std::string ClipboardText() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString();
}

ScopedClipboardFailureForTesting::ScopedClipboardFailureForTesting()
    : ScopedForTesting(failForTesting, true) {}
