/*
 * Builds amount, point-free and date texts; each function starts from an empty result, which is
 * what remains when its work fails.
 */
#include "FuncConversionObjetos.h"

#include "FuncConversionYColecciones.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

QString strMEM_FIC_Currency(rt::Amount p_curValor, std::int32_t p_lngDecimales)
{
    QString r;
    rt::trap(QStringLiteral("MEM->FIC (currency)"), [&] { r = strMEM_BAS_Currency(p_curValor, p_lngDecimales); });
    return r;
}

QString strQuitarPuntoDecimal(const QString& p_strTexto)
{
    QString r;
    rt::trap(QStringLiteral("strQuitarPuntoDecimal"), [&] {
        const int p = rt::instr(p_strTexto, QStringLiteral("."));
        // For "12.50" the point is at 3: left keeps "12", mid resumes at 4 with "50", giving
        // "1250".
        if (p > 0)
            r = rt::left(p_strTexto, p - 1) + rt::mid(p_strTexto, p + 1);
    });
    return r;
}

QString strFechaAAAAMMDD(const QString& p_strTexto)
{
    QString r;
    rt::ignoreErrors([&] {
        const QString t = rt::trim(p_strTexto);
        // For "05031999" the pieces are "1999", "03" and "05".
        if (t.size() == 8)
            r = rt::mid(t, 5, 4) + rt::mid(t, 3, 2) + rt::mid(t, 1, 2);
    });
    return r;
}
