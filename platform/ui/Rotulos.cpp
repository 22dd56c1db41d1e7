#include "Rotulos.h"

#include <QAbstractButton>
#include <cstdlib>

namespace ui {

bool partirRotuloLargo(QAbstractButton& p_Boton, int anchoMaximo)
{
    QString texto = p_Boton.text();
    if (texto.contains(u'\n') || p_Boton.fontMetrics().horizontalAdvance(QString(texto).remove(u'&')) <= anchoMaximo)
        return false;
    const int mitad = int(texto.size()) / 2;
    int corte = -1;
    for (int i = 0; i < texto.size(); ++i)
        if (texto[i] == u' ' && (corte < 0 || std::abs(i - mitad) < std::abs(corte - mitad)))
            corte = i;
    if (corte <= 0)
        return false;
    texto[corte] = u'\n';
    p_Boton.setText(texto);
    return true;
}

} // namespace ui
