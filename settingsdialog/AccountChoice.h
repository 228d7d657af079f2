// The small modal dialog "Choose the account": one row per account that a QR code (or several)
// gave, OK and Cancel.
#pragma once

#include "settingsdialog/QrSecrets.h"

class QWidget;

/// Shows the accounts of `found` (issuer and name per row, as plain text, the first selected),
/// with LeftOutNote under the list when accounts were left out, modally over `owner`. Returns the
/// index of the chosen account, or -1 when the user cancels. UI thread only.
int ChooseAccount(QWidget* owner, const QrSecrets& found);
