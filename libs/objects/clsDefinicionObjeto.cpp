/*
 * Answers questions about the properties of a business object from their loaded rows, and creates
 * new objects filled with the defaults. Rows enter through booCargarPropiedad, which also drops
 * everything worked out from earlier rows. The simple getters name a column and a box title and
 * leave the reading, tidying and trapping to reglaTexto, reglaEntero or reglaMarca. booCrearObjeto
 * joins memory types and defaults into an object and may keep it as the model for later ones.
 * Const calls therefore still write to the mutable members.
 */
#include "clsDefinicionObjeto.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

using namespace objetos;

namespace {

// Makes rule texts comparable whatever their case or outer blanks: " s " matches "S".
inline QString reglaTextoDe(const QString& s) { return rt::ucase(rt::trim(s)); }

// A whole number held as such or written as plain digits (optionally after "-", at most
// nine of them): read directly. False for anything the general conversion must read.
bool enteroDirecto(const rt::Variant& v, std::int32_t& r)
{
    // r is written only when the result is true, so on false the caller's value is untouched.
    switch (v.type()) {
    case rt::vbLong: r = v.asLong(); return true;
    case rt::vbInteger: r = v.asInteger(); return true;
    case rt::vbString: break;
    default: return false;
    }
    const QString& s = v.asString();
    qsizetype i = s.startsWith(u'-') ? 1 : 0;
    const qsizetype n = s.size() - i;
    // Nine digits reach 999999999 at most, which fits in 32 bits; a tenth digit could overflow x.
    // An empty text and a lone "-" are refused here too.
    if (n < 1 || n > 9)
        return false;
    std::int32_t x = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        // For "-42" the loop starts after the sign, x goes from 4 to 42, and the sign is applied
        // at the end.
        x = x * 10 + (c - u'0');
    }
    r = s.startsWith(u'-') ? -x : x;
    return true;
}

} // namespace

QString clsDefinicionObjeto::valor(const QString& p_strPropiedad, int p_intColumna) const
{
    return m_Propiedades.object<DefinicionPropiedad>(p_strPropiedad)->item(p_intColumna).toText();
}

QString clsDefinicionObjeto::reglaTexto(const QString& p_strPropiedad, int p_intColumna,
                                        const QString& p_strTitulo) const
{
    // The memory and data types are read for every value: each is worked out once.
    const bool guardar = p_intColumna == col::TIPO || p_intColumna == col::TIPO_DATO;
    // For columns other than TIPO this refers to the data-type cache, but it is touched only when
    // guardar is true, so other columns never mix with it.
    QHash<QString, QString>& guardadas = p_intColumna == col::TIPO ? m_TiposMemoria : m_TiposDato;
    if (guardar) {
        const auto hallada = guardadas.constFind(p_strPropiedad);
        if (hallada != guardadas.constEnd())
            return *hallada;
    }
    QString r;
    // Only a successful reading is kept. After a failure the next call tries again and shows its
    // box again.
    if (rt::trap(p_strTitulo, [&] { r = reglaTextoDe(valor(p_strPropiedad, p_intColumna)); }) && guardar)
        guardadas.insert(p_strPropiedad, r);
    return r;
}

std::int32_t clsDefinicionObjeto::reglaEntero(const QString& p_strPropiedad, int p_intColumna,
                                              const QString& p_strTitulo) const
{
    std::int32_t r = 0;
    rt::trap(p_strTitulo, [&] {
        const rt::Variant& v = m_Propiedades.object<DefinicionPropiedad>(p_strPropiedad)->item(p_intColumna);
        // Anything that is not a plain whole number, such as " 12 ", is trimmed and left to clng,
        // whose errors end as 0.
        if (!enteroDirecto(v, r))
            r = rt::clng(reglaTextoDe(v.toText()));
    });
    return r;
}

bool clsDefinicionObjeto::reglaMarca(const QString& p_strPropiedad, int p_intColumna, const QString& p_strLetra,
                                     const QString& p_strTitulo) const
{
    bool r = false;
    // The comparison is exact after tidying, so p_strLetra must be given in upper case. A missing
    // property counts as not marked.
    rt::trap(p_strTitulo, [&] { r = reglaTextoDe(valor(p_strPropiedad, p_intColumna)) == p_strLetra; });
    return r;
}

bool clsDefinicionObjeto::booCargarPropiedad(const std::shared_ptr<DefinicionPropiedad>& p_Fila)
{
    // Cleared before the add: a kept prototype would lack the new property, and every later object
    // would be copied without it. If the add fails, the cleared data is simply worked out again
    // when needed.
    m_Prototipo.reset();
    m_TiposMemoria.clear();
    m_TiposDato.clear();
    return rt::trap(QStringLiteral("Cargar Propiedad"),
                    [&] { m_Propiedades.add(p_Fila, p_Fila->item(col::CAMPO).toText()); });
}

std::int32_t clsDefinicionObjeto::lngNumero(const QString& p) const
{
    return reglaEntero(p, col::NUM, QStringLiteral("Longitud del campo"));
}
std::int32_t clsDefinicionObjeto::lngLongitudExterna(const QString& p) const
{
    return reglaEntero(p, col::LON_EXT, QStringLiteral("Longitud externa del campo"));
}
std::int32_t clsDefinicionObjeto::lngLongitudSalida(const QString& p) const
{
    return reglaEntero(p, col::LON_SAL, QStringLiteral("Longitud salida del campo"));
}
std::int32_t clsDefinicionObjeto::lngContador(const QString& p) const
{
    return reglaEntero(p, col::CONTADOR, QStringLiteral("Contador"));
}
std::int32_t clsDefinicionObjeto::lngContadorAlternativo(const QString& p) const
{
    return reglaEntero(p, col::CONTADOR_ALTERNATIVO, QStringLiteral("Contador"));
}
QString clsDefinicionObjeto::strTipoMemoria(const QString& p) const
{
    // This and strTipoDato are the two getters whose results reglaTexto keeps.
    return reglaTexto(p, col::TIPO, QStringLiteral("Tipo Memoria"));
}
QString clsDefinicionObjeto::strTipoDato(const QString& p) const
{
    return reglaTexto(p, col::TIPO_DATO, QStringLiteral("Tipo Dato"));
}
QString clsDefinicionObjeto::strTipoExterno(const QString& p) const
{
    return reglaTexto(p, col::TIPO_EXT, QStringLiteral("Tipo Externo"));
}
QString clsDefinicionObjeto::strTipoSalida(const QString& p) const
{
    return reglaTexto(p, col::TIPO_SAL, QStringLiteral("Tipo Salida"));
}
QString clsDefinicionObjeto::strModalidad(const QString& p) const
{
    return reglaTexto(p, col::MODALIDAD, QStringLiteral("Modalidad"));
}
QString clsDefinicionObjeto::strTag(const QString& p) const
{
    return reglaTexto(p, col::TAG, QStringLiteral("Tag"));
}

QString clsDefinicionObjeto::strPropiedad(std::int16_t p_intPosicion) const
{
    QString r;
    rt::trap(QStringLiteral("Propiedad"), [&] {
        // The row is fetched by position here, not by name. A position out of range ends as "".
        r = reglaTextoDe(m_Propiedades.object<DefinicionPropiedad>(p_intPosicion)->item(col::CAMPO).toText());
    });
    return r;
}

bool clsDefinicionObjeto::booObligatorio(const QString& p) const
{
    return reglaMarca(p, col::OBLIGATORIO, QStringLiteral("S"), QStringLiteral("Obligatorio"));
}
bool clsDefinicionObjeto::booAdmiteNegativo(const QString& p) const
{
    return reglaMarca(p, col::ADMITE_NEG, QStringLiteral("S"), QStringLiteral("Admite Negativo"));
}
bool clsDefinicionObjeto::booSubPartida(const QString& p) const
{
    return reglaMarca(p, col::SUBPARTIDA, QStringLiteral("X"), QStringLiteral("SubPartida"));
}

QString clsDefinicionObjeto::strDescripcion(const QString& p_strPropiedad, const QString& p_strIdioma) const
{
    QString r;
    rt::trap(QStringLiteral("Descripcion"), [&] {
        // The language is tidied first, so " e " also selects DES_EUS.
        const int columna = reglaTextoDe(p_strIdioma) == u"E" ? col::DES_EUS : col::DES_CAS;
        r = valor(p_strPropiedad, columna);
    });
    return r;
}

std::int32_t clsDefinicionObjeto::lngPartida(const QString& p) const
{
    std::int32_t r = 0;
    rt::trap(QStringLiteral("Partida"), [&] {
        const QString t = rt::trim(valor(p, col::PARTIDA));
        // A blank cell means no box number and gives 0 without calling clng, so it shows no box.
        if (!t.isEmpty())
            r = rt::clng(rt::ucase(t));
    });
    return r;
}

std::int16_t clsDefinicionObjeto::intDecimales(const QString& p) const
{
    std::int16_t r = 0;
    rt::trap(QStringLiteral("Decimales"), [&] {
        const QString t = rt::trim(valor(p, col::DECIMALES));
        // val reads the number and cint brings it to 16 bits; a blank cell, like a failure, means
        // no decimals.
        if (!t.isEmpty())
            r = rt::cint(rt::val(t));
    });
    return r;
}

rt::Variant clsDefinicionObjeto::varValorDefecto(const QString& p_strPropiedad) const
{
    // The flag is needed by valorDefecto but has no use here, so it is dropped.
    bool limpio = true;
    return valorDefecto(p_strPropiedad, limpio);
}

rt::Variant clsDefinicionObjeto::valorDefecto(const QString& p_strPropiedad, bool& p_booLimpio) const
{
    QString tipo;
    // The empty text remains the result for a memory type outside the four handled below.
    rt::Variant r = QString();
    try {
        const QString texto = rt::trim(valor(p_strPropiedad, col::VAL_DEF));
        // Read after the default's text: if that reading raises, tipo is still empty and the
        // result stays "". strTipoMemoria traps its own errors.
        tipo = strTipoMemoria(p_strPropiedad);
        if (tipo == u"CUR")
            r = texto.isEmpty() ? rt::Amount() : rt::Amount::fromDouble(rt::val(texto));
        else if (tipo == u"LNG")
            r = texto.isEmpty() ? std::int32_t(0) : rt::clng(rt::val(texto));
        else if (tipo == u"BOO")
            r = texto == u"S";
        else if (tipo == u"STR")
            r = texto;
    } catch (...) {
        // Tells booCrearObjeto not to keep the object being built as its prototype.
        p_booLimpio = false;
        rt::showBox(rt::currentError().description, rt::BoxKind::Information, QStringLiteral("Valor por defecto"));
        // An unreadable amount or whole number becomes zero of the right type, so the object still
        // holds a value of its memory type. BOO and STR keep the empty text.
        if (tipo == u"CUR")
            r = rt::Amount();
        else if (tipo == u"LNG")
            r = std::int32_t(0);
    }
    return r;
}

bool clsDefinicionObjeto::booCrearObjeto(rt::Collection& p_Objeto) const
{
    const QString titulo = QStringLiteral("Crear Objeto");
    // The definitions do not change once loaded: later objects are copies of the first.
    if (m_Prototipo)
        return rt::trap(titulo, [&] { p_Objeto = *m_Prototipo; });
    // ok turns false when a step raises; limpio turns false when a default is unreadable or a type
    // unknown. The second case alone still returns true.
    bool ok = true;
    bool limpio = true;
    if (!rt::trap(titulo, [&] { p_Objeto.clear(); }))
        ok = false;
    for (int i = 1; i <= m_Propiedades.count(); ++i) {
        // A trap for each property lets the remaining ones be added after a failure.
        if (!rt::trap(titulo, [&] {
                const QString nombre = m_Propiedades.object<DefinicionPropiedad>(i)->item(col::CAMPO).toText();
                const QString tipo = strTipoMemoria(nombre);
                if (tipo == u"LNG" || tipo == u"CUR" || tipo == u"BOO" || tipo == u"STR") {
                    p_Objeto.add(valorDefecto(nombre, limpio), nombre);
                } else {
                    // The property is left out of the object. As no prototype is kept, the box
                    // appears again for each new object.
                    limpio = false;
                    rt::showBox(QStringLiteral("Propiedad de tipo desconocido '") + tipo + u'\'',
                                rt::BoxKind::Information, titulo);
                }
            }))
            ok = false;
    }
    // Keeping the prototype only saves work, so an error while copying is ignored and the next
    // call builds the object again. Keeping one after a failure would repeat the gaps without any
    // box.
    if (ok && limpio)
        rt::ignoreErrors([&] { m_Prototipo = p_Objeto; });
    return ok;
}

void clsDefinicionObjeto::ObtenerListaPropiedades(rt::Collection& p_Lista) const
{
    // An error part of the way leaves the names added so far, and no box is shown.
    rt::ignoreErrors([&] {
        p_Lista.clear();
        for (int i = 1; i <= m_Propiedades.count(); ++i)
            p_Lista.add(m_Propiedades.object<DefinicionPropiedad>(i)->item(col::CAMPO).toText());
    });
}
