// The designed forms' fonts on the desktop: the forms were drawn with an 8-point UI font and a
// fixed-width font for the code; here they take the desktop's own fonts, and keep the designed
// sizes as ratios to the UI font, so a user who asks for larger text gets it in every form.
#pragma once

#include <QFont>
#include <QSize>

class QWidget;

/// The designed forms' point size that the desktop's UI font stands for.
constexpr double kDesignedPointSize = 8.0;

/// The application's font (the desktop's UI font) at `designedPoints` / 8 times its size: 8
/// gives the UI font itself, 20 two and a half times it.
QFont DesignedUiFont(double designedPoints);

/// The desktop's fixed-width font at the size DesignedUiFont gives for `designedPoints`.
QFont DesignedFixedFont(double designedPoints);

/// The size a form with a designed client size of `designed` shows at: at least `designed`, as
/// large as `hint` (what its texts need with the fonts of the desktop), and no larger than the
/// available area of the screen `form` is on (or the primary one) less `frame`, the room of the
/// window manager's frame.
QSize FittedClientSize(const QWidget* form, QSize designed, QSize hint, QSize frame = {});
