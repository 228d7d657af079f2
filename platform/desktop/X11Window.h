// What the X11 window system is asked directly, where Qt has no call for it.
#pragma once

class QWidget;

/// True when the X11 display has a system tray (an owner of the selection `_NET_SYSTEM_TRAY_S<n>`
/// for the default screen). False off X11. Asked afresh at every call; UI thread only.
bool X11SystemTrayPresent();

/// Makes the top-level `window`, not shown yet, map iconic (minimised) at its first showing: the
/// window manager then keeps it off the screen, on the task bar, until the user restores it. Qt
/// only marks such a window with `_NET_WM_STATE_HIDDEN`, which window managers take as theirs to
/// set and ignore from a client; the ICCCM's initial state is what they read. Creates the native
/// window. Do not also set Qt's minimised state: Qt then maps the window as normal when it first
/// places it. Returns false, doing nothing, off X11 or once the window is shown.
bool MapIconicAtFirstShow(QWidget* window);
