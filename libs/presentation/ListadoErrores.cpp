#include "ListadoErrores.h"

#include "BFG_STR.h"

#include "runtime/Text.h"

#include <algorithm>

namespace listado_errores {

QString TextoEntrada(const QString& p_strMensaje, const QString& p_strCampo, const QString& p_strValor)
{
    QString texto;
    if (!p_strCampo.isEmpty())
        texto = p_strCampo + u':';
    if (!p_strMensaje.isEmpty())
        texto = rt::trim(texto + u' ' + p_strMensaje);
    if (!p_strValor.isEmpty())
        texto = rt::trim(texto + QStringLiteral(" '") + p_strValor + u'\'');
    return rt::trim(texto).isEmpty() ? QString() : texto;
}

std::int32_t lngPosicionCorte(const QString& p_strTexto, std::int32_t p_lngInicio)
{
    for (std::int32_t i = std::min<std::int32_t>(p_lngInicio, std::int32_t(p_strTexto.size())); i >= 1; --i)
        if (p_strTexto[i - 1] == u' ')
            return i;
    return std::max<std::int32_t>(p_lngInicio, 1);
}

void SepararEnTrozos(const QString& p_strTexto, std::int32_t p_lngAncho, QStringList& trozos)
{
    QString resto = p_strTexto;
    while (resto.size() >= p_lngAncho) {
        const std::int32_t c = lngPosicionCorte(resto, p_lngAncho);
        trozos << resto.left(c);
        resto = resto.mid(c);
        if (resto.isEmpty())
            return;  // a cut at the very end leaves no piece of nothing behind
    }
    trozos << resto;
}

QStringList Lineas(const std::vector<Nodo>& nodos)
{
    QStringList lineas;
    int anterior = 0;
    int contador = 0;
    for (const Nodo& nodo : nodos) {
        if (++contador > kMaximoNodos) {
            lineas << kLineaTruncado;
            break;
        }
        if (nodo.nivel < anterior)
            lineas << QStringLiteral(" ");
        anterior = nodo.nivel;
        const int sangria = std::min(2 * nodo.nivel, kAnchoLinea - kAnchoMinimoTrozo);
        const QString linea = QString(sangria, u' ') + nodo.texto;
        if (linea.size() <= kAnchoLinea) {
            lineas << linea;
            continue;
        }
        const qsizetype dosPuntos = linea.indexOf(u':');
        int k = int(dosPuntos) + 2;  // the 1-based position of the ":" plus 1
        if (dosPuntos < 0 || k > kAnchoLinea - kAnchoMinimoTrozo)
            k = sangria;
        // Cut at the last blank before the width, unless that blank is the indent's: a line of
        // blanks alone says nothing.
        std::int32_t corte = lngPosicionCorte(linea, kAnchoLinea);
        if (corte <= sangria)
            corte = kAnchoLinea;
        lineas << linea.left(corte);
        QStringList trozos;
        SepararEnTrozos(linea.mid(corte), kAnchoLinea - k, trozos);
        const QString continuacion(k, u' ');
        for (const QString& t : trozos)
            lineas << continuacion + rt::trim(t);
    }
    return lineas;
}

QStringList Cabeceras(const QString& fecha, const QString& hora, const QString& titulo, int pagina, int paginas,
                      const QString& idioma)
{
    const bool castellano = rt::ucase(rt::trim(idioma)) == u"C";
    const QString palabraFecha = castellano ? QStringLiteral("Fecha") : QStringLiteral("Data");
    const QString palabraHora = castellano ? QStringLiteral("Hora") : QStringLiteral("Ordua");
    const QString palabraPagina = castellano ? QStringLiteral("Página") : QStringLiteral("Orria");
    auto derecha6 = [](const QString& palabra) {
        return strJustificar(rt::trim(palabra), bfg_str::kJustTexto, bfg_str::kAlinDerecha, 6);
    };
    const QString raya(kAnchoCabecera, u'_');
    const QString blanca(kAnchoCabecera, u' ');
    return {raya,
            blanca,
            QString(90, u' ') + derecha6(palabraFecha) + u' ' + fecha,
            QString(5, u' ') + strJustificar(rt::trim(titulo), bfg_str::kJustTexto, bfg_str::kAlinIzquierda, 70) +
                QString(15, u' ') + derecha6(palabraHora) + u' ' + hora,
            QString(90, u' ') + derecha6(palabraPagina) + u' ' + QString::number(pagina) + u'/' +
                QString::number(paginas),
            raya,
            blanca};
}

std::vector<QStringList> Paginas(const QStringList& lineas, const QString& fecha, const QString& hora,
                                 const QString& titulo, const QString& idioma)
{
    const int paginas = int((lineas.size() + kLineasPorPagina - 1) / kLineasPorPagina);
    std::vector<QStringList> out;
    for (int p = 1; p <= paginas; ++p)
        out.push_back(Cabeceras(fecha, hora, titulo, p, paginas, idioma) +
                      lineas.mid(qsizetype(p - 1) * kLineasPorPagina, kLineasPorPagina));
    return out;
}

} // namespace listado_errores
