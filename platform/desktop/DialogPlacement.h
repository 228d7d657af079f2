// Where a modal dialog appears when it is shown from another window.
#pragma once

class QWidget;

/// For a parentless dialog about to be shown: makes it transient for the window that is
/// active (the one that opens it), so the window manager stacks it above its opener even when
/// that stays on top, and centres it on its screen, where a window manager would otherwise
/// centre a transient dialog on its opener. Call from the dialog's own (non-spontaneous) show.
void PlaceOverOpener(QWidget* dialog);
