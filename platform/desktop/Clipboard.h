// Plain-text clipboard of the desktop session.
#pragma once

#include <string>

/// Replaces the clipboard's content with `text` (UTF-8) as plain text.
/// Throws std::runtime_error("Cannot open clipboard") when the session has no clipboard.
void SetClipboardText(const std::string& text);

/// The clipboard's plain text (UTF-8); "" when it holds none.
std::string ClipboardText();

/// Makes SetClipboardText fail as above, so tests can exercise the error path.
void SetClipboardFailureForTesting(bool fail);
