#include "settingsdialog/QrScan.h"

#include <string.h>  // explicit_bzero

#include <QBuffer>
#include <QCoreApplication>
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
  return QCoreApplication::translate(
             "QrScan",
             "%1 is too large to look for a QR code in: %2 × %3 pixels, more than %4 megapixels.")
      .arg(what)
      .arg(width)
      .arg(height)
      .arg(kQrMaxPixels / 1000000);
}

// The raster format of a picture's bytes, told by the signature its format begins with; nullptr
// for anything else. Qt's reader would decide among every format it has a plugin for, SVG
// included, whose <image> elements name files (a FIFO, another picture) that its reader opens.
const char* RasterFormat(const QByteArray& data) {
  if (data.startsWith("\x89PNG\r\n\x1a\n")) return "png";
  if (data.startsWith("\xff\xd8\xff")) return "jpeg";
  if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) return "gif";
  if (data.startsWith("BM")) return "bmp";
  if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP") return "webp";
  return nullptr;
}

// The reader's entry, or nullptr with the kind of refusal in `fault` and its facts in `reason`.
VentraskQrRead QrReader(ModuleFault* fault = nullptr, std::string* reason = nullptr) {
  static ModuleFunction<VentraskQrRead> reader(kQrModuleFile, kQrModuleBuild, kQrReadSymbol);
  return reader.Get(nullptr, fault, reason);
}

}  // namespace

QString QrReaderProblem() {
  ModuleFault fault = ModuleFault::None;
  std::string facts;
  if (QrReader(&fault, &facts) != nullptr) return {};
  // The facts (a path, and the system's or the loader's words) stay as they were found.
  const QString file = QString::fromLatin1(kQrModuleFile);
  const QString reason = ShortPlainText(QString::fromStdString(facts), 240);
  switch (fault) {
    case ModuleFault::Untrusted:
      return QCoreApplication::translate(
                 "QrScan",
                 "QR codes cannot be read: the program's module %1 is not used, as someone else "
                 "could have put it there: %2.")
          .arg(file, reason);
    case ModuleFault::OtherBuild:
      return QCoreApplication::translate(
                 "QrScan",
                 "QR codes cannot be read: the program's module %1 belongs to another build of "
                 "Ventrask (the program was replaced while it ran). Start Ventrask again.")
          .arg(file);
    case ModuleFault::None:
    case ModuleFault::Missing:
    case ModuleFault::Broken:
      break;
  }
  return QCoreApplication::translate(
             "QrScan",
             "QR codes cannot be read: the program's module %1 cannot be loaded (%2). "
             "Reinstall Ventrask.")
      .arg(file, reason);
}

QrCodes ReadQrCodes(const QImage& image) {
  QrCodes found;
  if (image.isNull() || qint64(image.width()) * image.height() > kQrMaxPixels) return found;
  const VentraskQrRead read = QrReader();
  if (read == nullptr) return found;
  // The reader takes a view with the image's own stride: no packed second copy of 64 megapixels.
  // A grey image is read where it is (it is the caller's); a converted one is ours to wipe.
  const bool converted = image.format() != QImage::Format_Grayscale8;
  QImage gray = converted ? image.convertToFormat(QImage::Format_Grayscale8) : image;
  if (gray.isNull()) {
    // QImage gives a null image when it cannot get the memory.
    found.failed = true;
    return found;
  }
  const int status = read(
      gray.constBits(), gray.width(), gray.height(), int(gray.bytesPerLine()),
      [](void* context, const char* text, size_t size) {
        auto& codes = *static_cast<QrCodes*>(context);
        try {
          std::string one(text, size);
          if (std::find(codes.texts.begin(), codes.texts.end(), one) == codes.texts.end()) {
            codes.texts.push_back(std::move(one));
          } else {
            WipeSecret(one);
          }
        } catch (const std::bad_alloc&) {
          // The code found cannot be kept: the search did not give all there is.
          codes.failed = true;
        }
      },
      &found);
  if (status != 0) found.failed = true;
  // Not shared with anyone: bits() does not copy it first.
  if (converted) explicit_bzero(gray.bits(), size_t(gray.sizeInBytes()));
  return found;
}

QString QrSearchFailed(const QString& what) {
  return QCoreApplication::translate(
             "QrScan", "%1 could not be searched for a QR code: there is not enough memory.")
      .arg(what);
}

QrImage LoadQrImageFile(const QString& path) {
  const QString name = ShortPlainText(QFileInfo(path).fileName(), 80);
  const QString what = QCoreApplication::translate("QrScan", "The image \"%1\"").arg(name);
  std::string bytes;
  FileIdentity identity;
  std::string problem;
  switch (ReadRegularFile(path.toStdString(), kQrMaxFileBytes, bytes, identity, problem)) {
    case ReadStatus::Read:
      break;
    case ReadStatus::TooLarge:
      return {{},
              QCoreApplication::translate(
                  "QrScan",
                  "The file \"%1\" is too large to look for a QR code in (more than "
                  "%2 MiB).")
                  .arg(name)
                  .arg(kQrMaxFileBytes / (1024 * 1024)),
              what};
    case ReadStatus::Missing:
    case ReadStatus::NotRegular:
    case ReadStatus::Failed:
      return {{},
              QCoreApplication::translate("QrScan", "The file \"%1\" cannot be read: %2.")
                  .arg(name, ShortPlainText(QString::fromStdString(problem), 160)),
              what};
  }
  QByteArray data = QByteArray::fromStdString(bytes);
  bytes.assign(bytes.size(), '\0');
  return LoadQrImageData(data, what);
}

QrImage LoadQrImageData(QByteArray& data, const QString& what) {
  QrImage loaded;
  loaded.what = what;
  {
    const char* const format = RasterFormat(data);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // That format's reader and no other: Qt would otherwise try the rest when it fails.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // The size in the file's header is looked at before the pixels are decoded.
    const QSize size = format != nullptr ? reader.size() : QSize();
    if (format == nullptr) {
      loaded.error =
          QCoreApplication::translate("QrScan",
                                      "%1 cannot be read as an image: it is not a PNG, JPEG, "
                                      "BMP, GIF or WebP picture.")
              .arg(what);
    } else if (size.isValid() && qint64(size.width()) * size.height() > kQrMaxPixels) {
      loaded.error = TooLarge(what, size.width(), size.height());
    } else {
      // A header that says nothing of its size still must not decode into an unbounded
      // picture: 64 megapixels of four bytes.
      reader.setAllocationLimit(int(kQrMaxPixels * 4 / (1024 * 1024)) + 1);
      QImage image = reader.read();
      if (image.isNull()) {
        loaded.error = QCoreApplication::translate("QrScan", "%1 cannot be read as an image: %2.")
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
