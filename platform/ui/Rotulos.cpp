/*
 * Fits texts to a width in pixels, measured with the widget's own font: a button gets one line
 * break at most, a label an elided text or as many lines as it needs. The label's width is read at
 * the call, so its size and font must be settled before; a later resize does not fit the text
 * again.
 */
#include "Rotulos.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <cstdlib>

namespace ui {

bool partirRotuloLargo(QAbstractButton& p_Boton, int anchoMaximo)
{
    QString texto = p_Boton.text();
    if (texto.contains(u'\n') || p_Boton.fontMetrics().horizontalAdvance(QString(texto).remove(u'&')) <= anchoMaximo)
        return false;
    const int mitad = int(texto.size()) / 2;
    int corte = -1;
    // On a tie the earlier blank wins: "a b c" has its middle at 2 and blanks at 1 and 3, and
    // breaks at 1.
    for (int i = 0; i < texto.size(); ++i)
        if (texto[i] == u' ' && (corte < 0 || std::abs(i - mitad) < std::abs(corte - mitad)))
            corte = i;
    if (corte <= 0)
        return false;
    texto[corte] = u'\n';
    p_Boton.setText(texto);
    return true;
}

void ponerTextoQueCabe(QLabel& p_Etiqueta, const QString& texto)
{
    const QFontMetrics m = p_Etiqueta.fontMetrics();
    const int ancho = p_Etiqueta.contentsRect().width();
    if (m.horizontalAdvance(texto) <= ancho) {
        p_Etiqueta.setText(texto);
        p_Etiqueta.setToolTip(QString());
        return;
    }
    p_Etiqueta.setText(m.elidedText(texto, Qt::ElideMiddle, ancho));
    p_Etiqueta.setToolTip(texto);
}

void ponerRutaEntera(QLabel& p_Etiqueta, const QString& ruta)
{
    const QFontMetrics m = p_Etiqueta.fontMetrics();
    const int ancho = p_Etiqueta.contentsRect().width();
    QStringList lineas;
    QString resto = ruta;
    while (ancho > 0 && m.horizontalAdvance(resto) > ancho) {
        // The longest start that fits, a character at least, never half of one.
        int cabe = 1;
        while (cabe < resto.size() && m.horizontalAdvance(resto.left(cabe + 1)) <= ancho)
            ++cabe;
        // A cut here would split a surrogate pair: step back one, or forward when that would leave
        // the line empty.
        if (cabe < resto.size() && resto.at(cabe).isLowSurrogate())
            cabe += cabe > 1 ? -1 : 1;
        // With "/home/ana/x" and 8 characters fitting, the last "/" is at 5: the line is "/home/"
        // and "ana/x" remains. A "/" at 0 does not count, as it would stand alone on its line.
        const qsizetype barra = resto.lastIndexOf(u'/', cabe - 1);
        const qsizetype corte = barra > 0 ? barra + 1 : cabe;
        lineas << resto.left(corte);
        resto = resto.mid(corte);
    }
    lineas << resto;
    p_Etiqueta.setTextFormat(Qt::PlainText);
    p_Etiqueta.setWordWrap(false);
    p_Etiqueta.setText(lineas.join(u'\n'));
}

} // namespace ui
