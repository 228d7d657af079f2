// Plain-text clipboard of the desktop session.
#pragma once

#include <QByteArray>
#include <string>

#include "platform/base/ScopedForTesting.h"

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
