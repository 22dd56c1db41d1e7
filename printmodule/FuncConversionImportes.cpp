#include "FuncConversionImportes.h"

rt::Amount curFIC_MEM_Currency(const QString& p_strTexto)
{
    QString texto = p_strTexto;
    texto.replace(u'.', strSeparadorDecimal());
    return curPAN_MEM_Currency(texto, 2);
}

rt::Amount curCentesimasAUnidades(rt::Amount p_curCentesimas)
{
    // Whole hundredths of a unit (a field's digits always are) come out divided exactly: the
    // double then lies within a few parts in 10^16 of a whole ten-thousandth, which is the
    // amount it is brought back to, as long as that amount is well below 2^50 of them.
    const std::int64_t raw = p_curCentesimas.raw();
    constexpr std::int64_t kExacto = 100000000000000000;  // 10^17
    if (raw % 100 == 0 && raw < kExacto && raw > -kExacto)
        return rt::Amount::fromRaw(raw / 100);
    return rt::Amount::fromDouble(p_curCentesimas.toDouble() / 100.0);
}
