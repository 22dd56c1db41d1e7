/*
 * Answers the definition queries of the tests from rows held in memory. The rows come from a text
 * file or from maps that name only the columns they set, and both ways end in the same
 * constructor. A query first counts itself, then may be refused, answered from a prepared result,
 * or worked out from the table by sorting, projecting and dropping repeats. Whichever way rows are
 * found, they go out through the same loop as one new collection per row.
 */
#include "AlmacenPrueba.h"
#include "DefinicionPropiedad.h"

#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/Text.h"

#include <algorithm>

AlmacenPrueba::AlmacenPrueba(QStringList columnas, QList<QStringList> filas)
    : m_columnas(std::move(columnas)), m_filas(std::move(filas))
{
}

AlmacenPrueba AlmacenPrueba::desdeFichero(const QString& ruta)
{
    QStringList lineas;
    if (!rt::readLines(ruta, lineas) || lineas.isEmpty())
        rt::throwError(rt::errFileNotFound);
    // Header names are kept as written, while the lookup upper-cases the name asked for, so the
    // header has to be in upper case to be found.
    const QStringList columnas = lineas.takeFirst().split(u'|');
    QList<QStringList> filas;
    for (const QString& l : lineas)
        if (!l.isEmpty())
            filas.append(l.split(u'|'));
    return AlmacenPrueba(columnas, filas);
}

AlmacenPrueba AlmacenPrueba::desdeValores(const QList<QMap<QString, QString>>& filas)
{
    QStringList columnas;
    for (const char* c : objetos::col::nombres)
        columnas.append(QString::fromLatin1(c));
    QList<QStringList> tabla;
    for (const auto& f : filas) {
        QStringList fila;
        for (const QString& c : columnas)
            fila.append(f.value(c));
        tabla.append(fila);
    }
    return AlmacenPrueba(columnas, tabla);
}

bool AlmacenPrueba::booRecuperarDatos(rt::Collection& p_Campos, rt::Collection& p_Tablas, rt::Collection&,
                                      rt::Collection& p_CamposOrdenacion, rt::Collection& p_Datos)
{
    // Counted before any check, so a refused call also uses up a number in `fallos` and
    // `respuestas`.
    ++llamadas;
    if (fallos.contains(llamadas))
        return false;
    if (p_Tablas.count() != 1 || rt::ucase(p_Tablas.item(1).toText()) != u"OBJETOS")
        return false;
    auto posicion = [&](const QString& nombre) {
        const auto i = m_columnas.indexOf(rt::ucase(nombre));
        if (i < 0)
            rt::throwError(rt::errInvalidCall, QStringLiteral("Columna desconocida: ") + nombre);
        return int(i);
    };
    QList<QStringList> resultado;
    // A prepared answer goes out as it stands: no column lookup, sorting or removal of repeats, so
    // it may hold rows the table could not give.
    if (respuestas.contains(llamadas)) {
        resultado = respuestas.value(llamadas);
    } else {
        QList<int> campos, orden;
        for (const rt::Variant& c : p_Campos) campos.append(posicion(c.toText()));
        for (const rt::Variant& c : p_CamposOrdenacion) orden.append(posicion(c.toText()));
        QList<QStringList> filas = m_filas;
        std::stable_sort(filas.begin(), filas.end(), [&](const QStringList& a, const QStringList& b) {
            for (int o : orden) {
                const QString& x = a[o];
                const QString& y = b[o];
                int c;
                if (rt::isNumeric(x) && rt::isNumeric(y))
                    c = rt::val(x) < rt::val(y) ? -1 : rt::val(x) > rt::val(y) ? 1 : 0;
                else
                    c = QString::compare(x, y, Qt::CaseInsensitive);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        for (const QStringList& f : filas) {
            QStringList proyectada;
            for (int c : campos) proyectada.append(f[c]);
            // Repeats are judged after projection and by exact text: "A" and "a" both stay.
            if (!resultado.contains(proyectada))
                resultado.append(proyectada);
        }
    }
    for (const QStringList& f : resultado) {
        auto fila = rt::newCollection();
        for (const QString& v : f) fila->add(v);
        p_Datos.add(fila);
    }
    return true;
}
