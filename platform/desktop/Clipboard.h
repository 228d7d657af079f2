// Plain-text clipboard of the desktop session.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <string>

#include "platform/base/ScopedForTesting.h"

class QTimer;

/// Replaces the clipboard's content with `text` (UTF-8) as plain text.
/// Throws std::runtime_error("Cannot open clipboard") when the session has no clipboard.
void SetClipboardText(const std::string& text);

/// As SetClipboardText, and marks the content as a secret for clipboard managers (the MIME type
/// "x-kde-passwordManagerHint" with the value "secret"), which then keep it out of their
/// history. Throws as SetClipboardText does.
void SetClipboardSecret(const std::string& text);

/// The clipboard's plain text (UTF-8); "" when it holds none.
std::string ClipboardText();

/// The clipboard's picture as the bytes of an image file: the data of the first raster image type
/// it offers (image/png, then JPEG, BMP, GIF and WebP; no other type is asked for), read only when
/// its size is at most `maxBytes`; empty when it holds none or a larger one (`tooLarge` then
/// true). The bytes are the offering program's: their format is still to be checked. A picture
/// put there by this program itself comes as PNG.
QByteArray ClipboardImageData(qsizetype maxBytes, bool& tooLarge);

/// Makes SetClipboardText fail as above while the guard lives, so tests can exercise the error
/// path.
class ScopedClipboardFailureForTesting : public ScopedForTesting<bool> {
 public:
  ScopedClipboardFailureForTesting();
};

/// The one way this program puts a code on the clipboard: marked as a secret (SetClipboardSecret)
/// and taken off again `clearAfter` seconds after the last copy, at the latest when this object
/// goes (at exit), but only while the clipboard still holds that very copy: whatever the user or
/// another program has copied since is never touched. UI thread only.
class CodeClipboard : public QObject {
  Q_OBJECT

 public:
  explicit CodeClipboard(QObject* owner = nullptr);
  /// Clears the clipboard as ClearNow() does.
  ~CodeClipboard() override;

  /// Seconds from a copy to its clearing; 0 keeps every copy. Applies from the next copy on.
  void SetClearAfter(int seconds) { clearAfterSeconds_ = seconds; }

  /// Puts `code` on the clipboard (throws as SetClipboardText does, the clipboard then unchanged)
  /// and starts the time to its clearing again. An empty code leaves an empty text there, which
  /// needs no clearing.
  void Copy(const std::string& code);

  /// Takes our copy off the clipboard now, if the clipboard still holds it. True when it did.
  bool ClearNow();

 signals:
  /// Our copy was taken off the clipboard (by the time or by ClearNow()).
  void cleared();

 private:
  QPointer<QMimeData> copy_;  // what we put there; Qt deletes it once another copy replaces it
  QTimer* timer_ = nullptr;
  int clearAfterSeconds_ = 0;
};
