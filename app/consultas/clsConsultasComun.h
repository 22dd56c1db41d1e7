#pragma once
// What the files of the query engine share: the positions of the items of a selection row and
// of an output row, the keys of the engine's own rows, and the reading of their texts.
#include "FuncConversionYColecciones.h"

#include "runtime/Collection.h"

#include <QChar>
#include <QString>

namespace consultas::motor {

// Positions of the items of a selection row and of an output row.
enum PosSeleccion { selNombreBD = 1, selDescripcion, selTipoDato, selIndice, selEspecial, selOperador };
enum PosSalida {
    salNombreBD = 1, salDesCas, salDesCasAbr, salDesEus, salDesEusAbr, salAlineacion, salLongitud, salTipoDato,
    salAnchuraPan, salAnchuraImp, salTotalizar, salInvisible, salOrden
};
inline const QString kColLis = QStringLiteral("COL_LIS");
inline const QString kValor = QStringLiteral("VALOR");
inline const QString kDescripcion = QStringLiteral("DESCRIPCION");
inline const QString kTipo = QStringLiteral("TIPO");
inline const QString kCampo = QStringLiteral("CAMPO");
inline const QString kTipoOrden = QStringLiteral("TIPO_ORDEN");

inline QString dato(const rt::Collection& fila, int pos) { return fila.item(pos).toText(); }
inline bool lleno(const rt::Collection& fila, int pos) { return !dato(fila, pos).trimmed().isEmpty(); }
inline rt::CollectionRef fila(const rt::Collection& c, int i) { return c.item(i).as<rt::Collection>(); }

// A whole number as the runtime reads a text: its leading digits (0 when there are none).
inline int entero(const QString& texto)
{
    const QString t = texto.trimmed();
    int i = 0, signo = 1;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        signo = t[i++] == u'-' ? -1 : 1;
    long long v = 0;
    for (; i < t.size() && t[i].isDigit() && v < 1000000000; ++i)
        v = v * 10 + t[i].digitValue();
    return int(signo * v);
}

inline QString repetir(QChar c, int n) { return n > 0 ? QString(n, c) : QString(); }

inline QString importePantalla(rt::Amount a) { return strMEM_PAN_Currency(a, true, 2, true); }

} // namespace consultas::motor
