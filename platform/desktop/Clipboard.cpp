#include "platform/desktop/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <chrono>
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

namespace {
QMimeData* PutSecret(const std::string& text) {
  QClipboard* clipboard = OpenClipboard();
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(text));
  data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
  clipboard->setMimeData(data, QClipboard::Clipboard);  // the clipboard owns it from here
  return data;
}
}  // namespace

void SetClipboardSecret(const std::string& text) { PutSecret(text); }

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

CodeClipboard::CodeClipboard(QObject* owner) : QObject(owner), timer_(new QTimer(this)) {
  timer_->setObjectName("tmrClearClipboard");
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { ClearNow(); });
}

CodeClipboard::~CodeClipboard() { ClearNow(); }

void CodeClipboard::Copy(const std::string& code) {
  if (code.empty()) {
    SetClipboardText(code);
    timer_->stop();
    return;
  }
  copy_ = PutSecret(code);
  if (clearAfterSeconds_ > 0) {
    timer_->start(std::chrono::seconds(clearAfterSeconds_));
  } else {
    timer_->stop();
  }
}

bool CodeClipboard::ClearNow() {
  timer_->stop();
  if (copy_.isNull() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  // While we own the clipboard it hands back the very data we gave it; after anyone else's copy
  // (ours included) it no longer does, and Qt has deleted ours.
  if (clipboard->mimeData(QClipboard::Clipboard) != copy_.data()) {
    copy_.clear();
    return false;
  }
  copy_.clear();
  clipboard->clear(QClipboard::Clipboard);
  emit cleared();
  return true;
}

ScopedClipboardFailureForTesting::ScopedClipboardFailureForTesting()
    : ScopedForTesting(failForTesting, true) {}
