#include "FuncConversionImportes.h"

rt::Amount curFIC_MEM_Currency(const QString& p_strTexto)
{
    QString texto = p_strTexto;
    texto.replace(u'.', strSeparadorDecimal());
    return curPAN_MEM_Currency(texto, 2);
}

rt::Amount curCentesimasAUnidades(rt::Amount p_curCentesimas)
{
    return rt::Amount::fromDouble(p_curCentesimas.toDouble() / 100.0);
}
