// Modal message boxes, behind a seam so that tests never block on one.
#pragma once

#include <QString>
#include <functional>

#include "platform/base/ScopedForTesting.h"

class QWidget;

enum class MessageIcon { Warning, Critical };

/// Shows a modal box with `text` (plain text, never read as markup), the icon and a single OK
/// button, owned by `owner` (may be null), titled `title`; returns when the user has closed it.
/// Timers keep running meanwhile.
void ShowMessageBox(QWidget* owner, const QString& title, const QString& text, MessageIcon icon);

using MessageBoxHook = std::function<void(QWidget* owner, const QString& title, const QString& text,
                                          MessageIcon icon)>;

/// Routes ShowMessageBox to `hook` instead of a real box while the guard lives; what was in
/// place before comes back at its end.
class ScopedMessageBoxForTesting : public ScopedForTesting<MessageBoxHook> {
 public:
  explicit ScopedMessageBoxForTesting(MessageBoxHook hook);
};
