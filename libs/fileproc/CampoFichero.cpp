// The file text of a field built from a value collection, with the boxes of what is missing
// or wrong, or written straight into its place when no box is needed; and one field written
// into a record held as text.
#include "Campo.h"

#include "AvisosFormatos.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <algorithm>

using fileproc::aviso;
using fileproc::avisoError;
using fileproc::Formateo;
using fileproc::kCargaMaestro;
using fileproc::kObligatorio;

// ---- building ----

namespace {
const QString kValorFichero = QStringLiteral("Valor Fichero");

// The value as text; false when it has no text form (an object).
bool comoTexto(const rt::Variant& v, QString& texto)
{
    if (v.isString()) {
        texto = v.asString();
        return true;
    }
    if (v.isObject())
        return false;
    texto = v.toText();
    return true;
}
} // namespace

void ClsCampo::valorFicheroPorContador(const rt::Collection& valores, QString& salida) const
{
    if (m_contador == 0) {
        agregarValorFormateado(salida, strValorDefecto());
        return;
    }
    // The value found is used in place; only values that are not texts are converted. The
    // default is worked out only when it is needed (always for an unknown type, whose box
    // comes first).
    QString defecto;
    const QString* valor = nullptr;
    if (!m_tipoConocido) {
        defecto = strValorDefecto();
        valor = &defecto;
    }
    QString convertido;
    const rt::Variant* v = valores.find(m_claveContador);
    bool encontrado = v != nullptr;
    if (encontrado) {
        if (v->isString())
            valor = &v->asString();
        else if ((encontrado = comoTexto(*v, convertido)))
            valor = &convertido;
    }
    if (!valor) {
        defecto = strValorDefecto();
        valor = &defecto;
    }
    const bool conValor = booValidarObligatorio(*valor);
    if (!conValor)
        aviso(QStringLiteral("El campo ") + m_nombre + kObligatorio, kCargaMaestro);
    if (!encontrado || !conValor)
        aviso(QStringLiteral("No se encuentra el contador '") + QString::number(m_contador) +
                  QStringLiteral("' en el objeto '") + m_objeto + QStringLiteral("'."),
              kValorFichero);
    agregarValorFormateado(salida, *valor);
}

void ClsCampo::valorFicheroPorObjetoyPropiedad(const rt::Collection& valores, QString& salida) const
{
    QString valor = strValorDefecto();
    if (!m_objeto.isEmpty() || !m_propiedad.isEmpty()) {
        bool encontrado = false;
        try {
            const auto objeto = valores.item(m_objeto).as<rt::Collection>();
            QString texto;
            if (!comoTexto(objeto->item(m_propiedad), texto))
                rt::throwError(rt::errTypeMismatch);
            valor = texto;
            encontrado = true;
        } catch (...) {
            avisoError(kValorFichero);
        }
        const bool conValor = booValidarObligatorio(valor);
        if (!conValor)
            aviso(QStringLiteral("El campo ") + m_nombre + kObligatorio, kCargaMaestro);
        if (!encontrado || !conValor)
            aviso(QStringLiteral("No se encuentra la propiedad '") + m_propiedad + QStringLiteral("' en el objeto '") +
                      m_objeto + QStringLiteral("'."),
                  kValorFichero);
    }
    agregarValorFormateado(salida, valor);
}

void ClsCampo::valorFicheroCol(const rt::Collection& valores, int posicion, QString& salida) const
{
    QString valor = strValorDefecto();
    if (posicion >= 1 && posicion <= valores.count()) {
        QString texto;
        if (comoTexto(valores.item(posicion), texto))
            valor = texto;
    }
    if (!booValidarObligatorio(valor))
        aviso(QStringLiteral("El campo ") + m_nombre + kObligatorio, kCargaMaestro);
    agregarValorFormateado(salida, valor);
}

void ClsCampo::valorFicheroPorNombre(const rt::Collection* fila, QString& salida) const
{
    // A text found under the field's name is used as it is (a known type has no box to show
    // while its default is worked out).
    if (m_tipoConocido && fila && fila->count() > 0) {
        const rt::Variant* v = fila->find(rt::trim(m_nombre));
        if (v && v->isString() && booValidarObligatorio(v->asString())) {
            agregarValorFormateado(salida, v->asString());
            return;
        }
    }
    QString valor = strValorDefecto();
    bool fallo = false;
    if (fila && fila->count() > 0) {
        try {
            QString texto;
            if (!comoTexto(fila->item(rt::trim(m_nombre)), texto))
                rt::throwError(rt::errTypeMismatch);
            valor = texto;
        } catch (...) {
            avisoError(kValorFichero);
            fallo = true;
        }
    }
    const bool conValor = booValidarObligatorio(valor);
    if (!conValor)
        aviso(QStringLiteral("El campo ") + m_nombre + kObligatorio, kCargaMaestro);
    if (fallo || !conValor)
        aviso(QStringLiteral("No se encuentra el Campo '") + m_nombre + QStringLiteral("' en el objeto '") + m_objeto +
                  QStringLiteral("'."),
              kValorFichero);
    agregarValorFormateado(salida, valor);
}

// ---- building without boxes ----
//
// The same slots as the procedures above, for the common case where they show no box: the
// value is found, is text (or converts to text), is there when mandatory and formats as it
// is. Anything else answers false with nothing shown, and the caller builds the record the
// long way, boxes included.

namespace {
// The text of a value without a copy where it is one; false for an object.
bool textoDe(const rt::Variant& v, QString& convertido, const QString*& texto)
{
    if ((texto = v.stringIf()))
        return true;
    if (v.isObject())
        return false;
    convertido = v.toText();
    texto = &convertido;
    return true;
}
} // namespace

bool ClsCampo::escribirPorContador(const rt::Collection& valores, int& cursor, char16_t* hueco) const
{
    if (!m_tipoConocido)
        return false;
    if (m_contador == 0)
        return escribirSinAvisos(strValorDefecto(), hueco);
    const rt::Variant* v = valores.findFrom(m_claveContador, cursor);
    QString convertido;
    const QString* texto = nullptr;
    if (!v || !textoDe(*v, convertido, texto) || !booValidarObligatorio(*texto))
        return false;
    return escribirSinAvisos(*texto, hueco);
}

bool ClsCampo::escribirPorObjetoyPropiedad(const rt::Collection& valores, char16_t* hueco) const
{
    if (!m_tipoConocido)
        return false;
    if (m_objeto.isEmpty() && m_propiedad.isEmpty())
        return escribirSinAvisos(strValorDefecto(), hueco);
    const rt::Variant* v = valores.find(m_claveObjeto);
    const rt::Collection* objeto = v ? fileproc::comoColeccion(*v) : nullptr;
    const rt::Variant* p = objeto ? objeto->find(m_clavePropiedad) : nullptr;
    QString convertido;
    const QString* texto = nullptr;
    if (!p || !textoDe(*p, convertido, texto) || !booValidarObligatorio(*texto))
        return false;
    return escribirSinAvisos(*texto, hueco);
}

bool ClsCampo::escribirCol(const rt::Collection& valores, int posicion, char16_t* hueco) const
{
    if (!m_tipoConocido)
        return false;
    QString convertido;
    const QString* texto = nullptr;
    if (posicion < 1 || posicion > valores.count() || !textoDe(valores.item(posicion), convertido, texto)) {
        convertido = strValorDefecto();
        texto = &convertido;
    }
    return booValidarObligatorio(*texto) && escribirSinAvisos(*texto, hueco);
}

bool ClsCampo::escribirPorNombre(const rt::Collection* fila, int& cursor, char16_t* hueco) const
{
    if (!m_tipoConocido)
        return false;
    QString convertido;
    const QString* texto = nullptr;
    if (fila && fila->count() > 0) {
        const rt::Variant* v = fila->findFrom(m_claveNombre, cursor);
        if (!v || !textoDe(*v, convertido, texto))
            return false;
    } else {
        convertido = strValorDefecto();
        texto = &convertido;
    }
    return booValidarObligatorio(*texto) && escribirSinAvisos(*texto, hueco);
}

QString ClsCampo::strValorFichero_PorContador(const rt::Collection& valores) const
{
    QString s;
    valorFicheroPorContador(valores, s);
    return s;
}

QString ClsCampo::strValorFichero_PorObjetoyPropiedad(const rt::Collection& valores) const
{
    QString s;
    valorFicheroPorObjetoyPropiedad(valores, s);
    return s;
}

QString ClsCampo::strValorFichero_Col(const rt::Collection& valores, int posicion) const
{
    QString s;
    valorFicheroCol(valores, posicion, s);
    return s;
}

QString ClsCampo::strValorFichero_PorNombre(const rt::Collection& fila) const
{
    QString s;
    valorFicheroPorNombre(&fila, s);
    return s;
}
// ---- writing one field ----

bool ClsCampo::BooAsignarValor(QString& registro, const QString& valor, std::int32_t fila) const
{
    try {
        const std::int32_t inicio = lngPosicionInicial(fila);
        if (inicio < 1)
            return false;
        const std::int64_t fin = std::int64_t(inicio) + lngLongRealCampo();
        QString nuevo;
        nuevo.reserve(std::max<qsizetype>(registro.size(), qsizetype(fin)));
        nuevo += QStringView(registro).left(inicio - 1);
        agregarValorFormateado(nuevo, valor);
        if (fin - 1 < registro.size())
            nuevo += QStringView(registro).mid(qsizetype(fin - 1));
        registro = nuevo;
        return true;
    } catch (...) {
        avisoError(QStringLiteral("Asignar Valor"));
        return false;
    }
}
