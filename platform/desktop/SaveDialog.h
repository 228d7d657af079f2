// The desktop's save-file dialog, behind a seam so that tests answer it instead of a user.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "platform/base/ScopedForTesting.h"

class QWidget;

/// Asks for the file to save to in a modal dialog owned by `owner`, proposing `fileName` (UTF-8)
/// and offering `filters` ("Log files (*.log)", ...); `defaultSuffix` (without the dot) is added
/// to a chosen name without one, and the dialog asks before an existing file is replaced.
/// Returns the chosen path (UTF-8), or "" when the user cancels. UI thread only.
std::string AskSaveFileName(QWidget* owner, const std::string& fileName, const QStringList& filters,
                            const QString& defaultSuffix);

/// Answers AskSaveFileName instead of a dialog: gets the owner and the proposed file name,
/// returns the chosen path or "" for a cancel.
using SaveDialogAnswer = std::function<std::string(QWidget* owner, const std::string& fileName)>;

/// Routes AskSaveFileName to `answer` while the guard lives, so no test blocks on a dialog; what
/// was in place before comes back at its end.
class ScopedSaveDialogForTesting : public ScopedForTesting<SaveDialogAnswer> {
 public:
  explicit ScopedSaveDialogForTesting(SaveDialogAnswer answer);
};
