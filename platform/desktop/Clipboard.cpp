#include "platform/desktop/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <stdexcept>

namespace {
bool failForTesting = false;

QClipboard* OpenClipboard() {
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::clipboard()
                              : nullptr;
  if (failForTesting || clipboard == nullptr)
    throw std::runtime_error(
        QCoreApplication::translate("Clipboard", "Cannot open clipboard").toStdString());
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

QByteArray ClipboardImageData(qsizetype maxBytes, bool& tooLarge) {
  tooLarge = false;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  if (data == nullptr) return {};
  // Raster pictures only, PNG first (every program that copies a picture offers it, and it loses
  // nothing). A vector picture (SVG) can name other files, which its reader would open.
  static const char* const kTypes[] = {"image/png",   "image/jpeg",     "image/jpg", "image/bmp",
                                       "image/x-bmp", "image/x-ms-bmp", "image/gif", "image/webp"};
  const QStringList offered = data->formats();
  for (const char* type : kTypes) {
    if (!offered.contains(QLatin1String(type))) continue;
    QByteArray bytes = data->data(QLatin1String(type));
    if (bytes.isEmpty()) continue;
    if (bytes.size() > maxBytes) {
      tooLarge = true;
      return {};
    }
    return bytes;
  }
  // Our own picture comes as an image object, not as file bytes. Another program's never does:
  // Qt would make it one by decoding whatever image type it offers with every reader Qt has.
  if (!data->inherits("QInternalMimeData") && data->hasImage()) {
    const QImage image = qvariant_cast<QImage>(data->imageData());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.isNull() && image.save(&buffer, "PNG")) return bytes;
  }
  return {};
}

ScopedClipboardFailureForTesting::ScopedClipboardFailureForTesting()
    : ScopedForTesting(failForTesting, true) {}
