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

/// What a search of one image found.
struct QrCodes {
  /// The texts (UTF-8) of the QR codes, each once, in the order zxing-cpp finds them.
  std::vector<std::string> texts;
  /// True when the search could not be completed (no memory for it): the image may hold codes
  /// that are not in `texts`, and "no code" is not the answer.
  bool failed = false;
};

/// Looks for QR codes in `image`. The reader is handed the image's luminance with its own row
/// stride, converted (and wiped before it goes) unless `image` is already grey. An image over
/// kQrMaxPixels gives nothing (the callers refuse it first). Any thread (one image per thread
/// at a time).
/// zxing-cpp lives in a module of the program's, loaded at the first use; without it nothing is
/// found, and QrReaderProblem() says why.
QrCodes ReadQrCodes(const QImage& image);

/// "" when the QR code reader can be used; otherwise a sentence for the user saying that QR codes
/// cannot be read and why (the module is missing, does not load, or belongs to another release).
/// Loads the reader.
QString QrReaderProblem();

/// An image taken in for scanning, or why it cannot be: `error` is a sentence for the user,
/// empty when `image` holds the picture.
struct QrImage {
  QImage image;
  QString error;
  /// How sentences name the picture: "The image \"code.png\"".
  QString what;
};

/// Reads the image file at `path`. Only PNG, JPEG, BMP, GIF and WebP pictures are taken, told
/// by their first bytes whatever the name says, and each is decoded by its own format's reader
/// alone: other formats Qt may read (SVG among them, whose pictures can name other files that
/// its reader would open) are refused as no picture. Refused with a sentence that names the
/// file: not a regular file, over kQrMaxFileBytes, over kQrMaxPixels (looked at before the
/// pixels are decoded), not one of those formats, or not decodable, with Qt's reason. Never
/// waits on a FIFO or device at the path.
QrImage LoadQrImageFile(const QString& path);

/// As LoadQrImageFile for the bytes of an image file (the clipboard's picture); `what` starts
/// the sentences ("The picture on the clipboard"). `data` is wiped and emptied.
QrImage LoadQrImageData(QByteArray& data, const QString& what);

/// The sentence for a search that failed (QrCodes::failed) in the picture `what` names ("The
/// image \"code.png\"").
QString QrSearchFailed(const QString& what);
