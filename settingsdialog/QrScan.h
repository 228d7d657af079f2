// Reading QR codes: from an image (a screen capture, a file, the clipboard's picture) to the
// texts the codes hold, within bounds that keep a hostile image from costing unbounded memory.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

/// Larger images are refused, not decoded: 64 megapixels (8K screens are 33), and files over
/// 50 MiB are not read at all.
constexpr qint64 kQrMaxPixels = 64LL * 1000 * 1000;
constexpr size_t kQrMaxFileBytes = 50u * 1024 * 1024;

/// The texts (UTF-8) of the QR codes in `image`, each once, in the order zxing-cpp finds them;
/// empty when there is none. The image is read as luminance in a buffer of its own, wiped before
/// it goes. An image over kQrMaxPixels gives nothing (the callers refuse it first). Any thread
/// (one image per thread at a time).
/// zxing-cpp lives in a module of the program's, loaded at the first use; without it the result
/// is empty, and QrReaderProblem() says why.
std::vector<std::string> ReadQrCodes(const QImage& image);

/// "" when the QR code reader can be used; otherwise a sentence for the user saying that QR codes
/// cannot be read and why (the module is missing, does not load, or belongs to another release).
/// Loads the reader.
QString QrReaderProblem();

/// An image taken in for scanning, or why it cannot be: `error` is a sentence for the user,
/// empty when `image` holds the picture.
struct QrImage {
  QImage image;
  QString error;
};

/// Reads the image file at `path` (PNG, JPEG, BMP, GIF, WebP: whatever Qt's image plugins read).
/// Refused with a sentence that names the file: not a regular file, over kQrMaxFileBytes, over
/// kQrMaxPixels (looked at before the pixels are decoded), or not an image Qt can read, with
/// Qt's reason. Never waits on a FIFO or device at the path.
QrImage LoadQrImageFile(const QString& path);

/// As LoadQrImageFile for the bytes of an image file (the clipboard's picture); `what` starts
/// the sentences ("The picture on the clipboard"). `data` is wiped and emptied.
QrImage LoadQrImageData(QByteArray& data, const QString& what);
