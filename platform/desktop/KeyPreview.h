// Key preview for a form: the form sees each typed character before the control that has the
// focus, as a desktop form with key preview on does.
#pragma once

#include <functional>

class QObject;
class QWidget;

/// A form's key-press handler. `Sender` is the control the character was typed in (or the form);
/// `Key` is the character, Esc being 27, and the handler sets it to 0 to consume it, so that the
/// control does not get it.
using KeyPressHandler = std::function<void(QObject* Sender, char& Key)>;

/// Gives `form` key preview: `handler` sees every character (ASCII, and Esc) typed in the form,
/// whichever of its controls has the focus, before that control does. Windows of their own are
/// not part of the form: while a popup is open (a menu, a combo box's list) the keys are the
/// popup's, so Esc closes only the popup, and a message box over the form keeps its own keys.
/// The preview lives as long as `form`.
void InstallKeyPreview(QWidget* form, KeyPressHandler handler);
