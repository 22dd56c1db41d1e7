/*
 * Turns one row of field settings into the members of a field, and answers from them which column
 * to query, how the filter value is written in a statement and how values are aligned. Codes are
 * trimmed and upper-cased while loading, which the later comparisons with "S", "C", "D" or "STR"
 * rely on; titles and descriptions are kept as they come. The language picks the title and
 * description once, at loading, but the query column at each call, so a later change of language
 * moves only the column.
 */
#include "clsCampoConsulta.h"

#include "clsGesPresentacionBase.h"

#include "BFG_STR.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
const QString kTituloCargar = QStringLiteral("Cargar Valores de Campo");

QString texto(const rt::Collection& fila, const char* columna)
{
    return fila.item(QString::fromLatin1(columna)).toText();
}
QString limpio(const rt::Collection& fila, const char* columna)
{
    return rt::ucase(rt::trim(texto(fila, columna)));
}
// Without a manager this raises an error, so the step of booCargar that asked fails; strCampoTabla
// instead falls back to strCampoTablaEus.
bool esCastellano(const clsGesPresentacionBase* gestor)
{
    if (!gestor)
        rt::throwError(rt::errObjectRequired);
    return gestor->strIdioma == QStringLiteral("C");
}
// O'Brien becomes 'O''Brien'.
QString literalTexto(const QString& valor)
{
    QString v = valor;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}
} // namespace

QString clsCampoConsulta::strCampoTabla() const
{
    return objGesPresentacion && objGesPresentacion->strIdioma == QStringLiteral("C") ? strCampoTablaCas
                                                                                       : strCampoTablaEus;
}

bool clsCampoConsulta::booCargar(const rt::Collection& p_Valores)
{
    bool ok = true;
    // &= evaluates its right side even when ok is already false, so a failed step does not keep
    // the later ones from running.
    auto paso = [&](auto&& cuerpo) { ok &= rt::trap(kTituloCargar, cuerpo); };
    paso([&] { strNombre = limpio(p_Valores, "CAMPO"); });
    paso([&] { strTipo = limpio(p_Valores, "TIPO"); });
    paso([&] { strAlinecion = limpio(p_Valores, "ALINEACION"); });
    paso([&] { lngLongitud = rt::clng(rt::val(texto(p_Valores, "LONGITUD"))); });
    paso([&] {
        strDescripcion = texto(p_Valores, esCastellano(objGesPresentacion) ? "DES_CAS" : "DES_EUS");
    });
    paso([&] { booVisible = limpio(p_Valores, "VISIBLE") == QStringLiteral("S"); });
    paso([&] { booOrdenable = limpio(p_Valores, "ORDENABLE") == QStringLiteral("S"); });
    paso([&] { intOrdenInicial = rt::cint(rt::val(texto(p_Valores, "ORDEN_INICIAL"))); });
    // Loading a field again also drops its filter.
    strValorSeleccion.clear();
    paso([&] {
        strCampoTablaCas = limpio(p_Valores, "CAMPO_TABLA_CAS");
        strCampoTablaEus = limpio(p_Valores, "CAMPO_TABLA_EUS");
        // The order matters: with both columns empty and CAMPO "NIF", the first takes "NIF" from
        // strNombre, loaded above, and the second then copies it.
        if (strCampoTablaCas.isEmpty())
            strCampoTablaCas = strNombre;
        if (strCampoTablaEus.isEmpty())
            strCampoTablaEus = strCampoTablaCas;
    });
    paso([&] { strTitulo = texto(p_Valores, esCastellano(objGesPresentacion) ? "TIT_CAS" : "TIT_EUS"); });
    paso([&] { strFormateo = limpio(p_Valores, "FORMATEO"); });
    // Comes after the steps because it overrides the alignment they loaded: a hidden field with
    // "D" ends as "I".
    if (!booVisible)
        strAlinecion = QStringLiteral("I");
    return ok;
}

bool clsCampoConsulta::booFiltra() const { return !rt::trim(strValorSeleccion).isEmpty(); }

QString clsCampoConsulta::strValorSQL() const
{
    const QString v = rt::trim(strValorSeleccion);
    if (v.isEmpty())
        return QStringLiteral("NULL");
    // Takes "12", "-3.5", "12." and ".5", but not "1,5" or "1e3", which get quoted. A "STR" field
    // skips the test, so "007" is written '007'.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (strTipo != QStringLiteral("STR") && numero.match(v).hasMatch())
        return v;
    return literalTexto(v);
}

std::int32_t clsCampoConsulta::lngColAlignment() const
{
    if (strAlinecion == QStringLiteral("C"))
        return 2;
    if (strAlinecion == QStringLiteral("D"))
        return 1;
    return 0;
}

std::int32_t clsCampoConsulta::lngAnchoImpreso() const
{
    // With lngLongitud 5 and the title "IMPORTE" the width is 7; blanks around the title do not
    // count.
    return std::max(lngLongitud, std::int32_t(rt::trim(strTitulo).size()));
}

QString clsCampoConsulta::strValorFormateado(const QString& p_strValor) const
{
    std::int16_t alineacion = bfg_str::kAlinIzquierda;
    if (strAlinecion == QStringLiteral("C"))
        alineacion = bfg_str::kAlinCentro;
    else if (strAlinecion == QStringLiteral("D"))
        alineacion = bfg_str::kAlinDerecha;
    QString resultado;
    // An error while justifying does not reach the caller, who then gets an empty text.
    rt::ignoreErrors([&] { resultado = strJustificar(p_strValor, bfg_str::kJustTexto, alineacion, lngAnchoImpreso()); });
    return resultado;
}
