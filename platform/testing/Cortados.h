#pragma once
// What of a window its user would not see whole, for the tests that look at a window as the
// user does (offscreen and on an X display alike).
#include <QStringList>

class QWidget;

namespace rt::testing {

// The controls of `ventana` that would show cut once it is shown: a control that shows a text
// (a label, a button, an option, a box) and reaches out of the window or of the widget it sits
// in, and a label, button or option whose text is wider or taller than the room its control
// gives it. One entry for each, "<control> '<text>': <why>"; empty when every control shows
// whole. Hidden controls, and what lists, grids and boxes hold inside them, are not looked at.
QStringList controlesCortados(const QWidget& ventana);

} // namespace rt::testing
