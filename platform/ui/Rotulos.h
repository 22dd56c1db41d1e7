#pragma once
// Captions that do not fit their button on one line.
class QAbstractButton;

namespace ui {
// Breaks the button's caption onto two lines, at the blank nearest its middle, when the
// caption (its mnemonic mark aside) is wider than `anchoMaximo` pixels; true when it did.
bool partirRotuloLargo(QAbstractButton& p_Boton, int anchoMaximo);
} // namespace ui
