#pragma once
// Enter in every window of the program: on a focused push or tool button it presses that
// button, whatever the window; anywhere else (a check box and an option button included) the
// window does with it what it does (a dialog presses its default button, an entry window moves
// on as Tab does).

namespace ui {

// Installs the rule for the whole program; once the QApplication exists. Calling it again
// changes nothing.
void installEnterKey();

} // namespace ui
