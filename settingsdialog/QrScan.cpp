#include "settingsdialog/QrScan.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <new>

#include "config/QrModuleBuild.h"
#include "platform/base/Files.h"
#include "platform/base/Module.h"
#include "platform/protect/Protect.h"
#include "settingsdialog/SecretInput.h"
#include "settingsdialog/qrmodule/QrModule.h"

namespace {

QString TooLarge(const QString& what, qint64 width, qint64 height) {
  return QStringLiteral(
             "%1 is too large to look for a QR code in: %2 × %3 pixels, more than %4 megapixels.")
      .arg(what)
      .arg(width)
      .arg(height)
      .arg(kQrMaxPixels / 1000000);
}

// Zeros that the compiler may not drop as dead stores.
void Wipe(std::vector<uint8_t>& bytes) {
  volatile uint8_t* p = bytes.data();
  for (size_t i = 0; i < bytes.size(); ++i) p[i] = 0;
  bytes.clear();
}

// The reader's entry, or nullptr with the reason in `problem`.
VentraskQrRead QrReader(std::string* problem) {
  static ModuleFunction<VentraskQrRead> reader(kQrModuleFile, kQrModuleBuild, kQrReadSymbol);
  return reader.Get(problem);
}

}  // namespace

QString QrReaderProblem() {
  std::string problem;
  if (QrReader(&problem) != nullptr) return {};
  return QStringLiteral("QR codes cannot be read: %1")
      .arg(ShortPlainText(QString::fromStdString(problem), 300));
}

std::vector<std::string> ReadQrCodes(const QImage& image) {
  std::vector<std::string> texts;
  if (image.isNull() || qint64(image.width()) * image.height() > kQrMaxPixels) return texts;
  const VentraskQrRead read = QrReader(nullptr);
  if (read == nullptr) return texts;
  // Luminance of our own: the reader takes a view, and the converted copy is ours to wipe.
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  std::vector<uint8_t> pixels(size_t(gray.width()) * size_t(gray.height()));
  for (int y = 0; y < gray.height(); ++y) {
    std::copy_n(gray.constScanLine(y), gray.width(), pixels.data() + size_t(y) * gray.width());
  }
  read(
      pixels.data(), gray.width(), gray.height(),
      [](void* context, const char* text, size_t size) {
        auto& found = *static_cast<std::vector<std::string>*>(context);
        try {
          std::string one(text, size);
          if (std::find(found.begin(), found.end(), one) == found.end()) {
            found.push_back(std::move(one));
          } else {
            WipeSecret(one);
          }
        } catch (const std::bad_alloc&) {
          // Out of memory: this code is left out, as the reader leaves out what it cannot read.
        }
      },
      &texts);
  Wipe(pixels);
  return texts;
}

QrImage LoadQrImageFile(const QString& path) {
  const QString name = ShortPlainText(QFileInfo(path).fileName(), 80);
  std::string bytes;
  FileIdentity identity;
  std::string problem;
  switch (ReadRegularFile(path.toStdString(), kQrMaxFileBytes, bytes, identity, problem)) {
    case ReadStatus::Read:
      break;
    case ReadStatus::TooLarge:
      return {{},
              QStringLiteral("The file \"%1\" is too large to look for a QR code in (more than "
                             "%2 MiB).")
                  .arg(name)
                  .arg(kQrMaxFileBytes / (1024 * 1024))};
    case ReadStatus::Missing:
    case ReadStatus::NotRegular:
    case ReadStatus::Failed:
      return {{},
              QStringLiteral("The file \"%1\" cannot be read: %2.")
                  .arg(name, ShortPlainText(QString::fromStdString(problem), 160))};
  }
  QByteArray data = QByteArray::fromStdString(bytes);
  bytes.assign(bytes.size(), '\0');
  return LoadQrImageData(data, QStringLiteral("The image \"%1\"").arg(name));
}

QrImage LoadQrImageData(QByteArray& data, const QString& what) {
  QrImage loaded;
  {
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The size in the file's header is looked at before the pixels are decoded.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kQrMaxPixels) {
      loaded.error = TooLarge(what, size.width(), size.height());
    } else {
      // A header that says nothing of its size still must not decode into an unbounded
      // picture: 64 megapixels of four bytes.
      reader.setAllocationLimit(int(kQrMaxPixels * 4 / (1024 * 1024)) + 1);
      QImage image = reader.read();
      if (image.isNull()) {
        loaded.error = QStringLiteral("%1 cannot be read as an image: %2.")
                           .arg(what, ShortPlainText(reader.errorString(), 120));
      } else if (qint64(image.width()) * image.height() > kQrMaxPixels) {
        loaded.error = TooLarge(what, image.width(), image.height());
      } else {
        loaded.image = std::move(image);
      }
    }
  }
  data.fill('\0');
  data.clear();
  return loaded;
}
