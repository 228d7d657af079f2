// The desktop's open-file dialog, behind a seam so that tests answer it instead of a user.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/base/ScopedForTesting.h"

class QWidget;

/// Asks for an existing file in a modal dialog owned by `owner`, titled `title`, offering
/// `filters` ("Images (*.png *.jpg)", "All files (*)"). Returns the chosen path, or "" when the
/// user cancels. UI thread only.
QString AskOpenFileName(QWidget* owner, const QString& title, const QStringList& filters);

/// Answers AskOpenFileName instead of a dialog: gets the owner and the filters, returns the
/// chosen path or "" for a cancel.
using OpenDialogAnswer = std::function<QString(QWidget* owner, const QStringList& filters)>;

/// Routes AskOpenFileName to `answer` while the guard lives; what was in place before comes back
/// at its end.
class ScopedOpenDialogForTesting : public ScopedForTesting<OpenDialogAnswer> {
 public:
  explicit ScopedOpenDialogForTesting(OpenDialogAnswer answer);
};
