#pragma once
// Captions that do not fit their button or label on one line.
class QAbstractButton;
class QLabel;
class QString;

namespace ui {
// Breaks the button's caption onto two lines, at the blank nearest its middle, when the
// caption (its mnemonic mark aside) is wider than `anchoMaximo` pixels; true when it did.
bool partirRotuloLargo(QAbstractButton& p_Boton, int anchoMaximo);
// Puts the text on a one-line label: whole when it fits, else cut in the middle (its start and
// its end shown, a path's folder and file) with the whole text as the label's tip.
void ponerTextoQueCabe(QLabel& p_Etiqueta, const QString& texto);
// Puts a path on a label whole, on as many lines as the label's width needs: each line broken
// after a "/" where one falls on it, else where the line is full. The label's size hint is then
// as high as its lines.
void ponerRutaEntera(QLabel& p_Etiqueta, const QString& ruta);
} // namespace ui
