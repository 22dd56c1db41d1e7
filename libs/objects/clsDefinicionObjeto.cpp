#include "clsDefinicionObjeto.h"
#include "ConversionValores.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

using namespace objetos;

namespace {

inline QString reglaTextoDe(const QString& s) { return rt::ucase(rt::trim(s)); }

// A whole number held as such or written as plain digits (optionally after "-", at most
// nine of them): read directly. False for anything the general conversion must read.
bool enteroDirecto(const rt::Variant& v, std::int32_t& r)
{
    switch (v.type()) {
    case rt::vbLong: r = v.asLong(); return true;
    case rt::vbInteger: r = v.asInteger(); return true;
    case rt::vbString: break;
    default: return false;
    }
    const QString& s = v.asString();
    qsizetype i = s.startsWith(u'-') ? 1 : 0;
    const qsizetype n = s.size() - i;
    if (n < 1 || n > 9)
        return false;
    std::int32_t x = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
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
    if (p_intColumna >= 1 && p_intColumna <= objetos::col::NUMERO_COLUMNAS) {
        const auto it = m_reglas.constFind(p_strPropiedad);
        if (it != m_reglas.constEnd() && it->textos[std::size_t(p_intColumna)])
            return *it->textos[std::size_t(p_intColumna)];
    }
    QString r;
    const bool ok = rt::trap(p_strTitulo, [&] { r = reglaTextoDe(valor(p_strPropiedad, p_intColumna)); });
    // Only what was read is kept: a missing property is reported every time it is asked for.
    if (ok && p_intColumna >= 1 && p_intColumna <= objetos::col::NUMERO_COLUMNAS)
        m_reglas[p_strPropiedad].textos[std::size_t(p_intColumna)] = r;
    return r;
}

std::int32_t clsDefinicionObjeto::reglaEntero(const QString& p_strPropiedad, int p_intColumna,
                                              const QString& p_strTitulo) const
{
    const bool columna = p_intColumna >= 1 && p_intColumna <= objetos::col::NUMERO_COLUMNAS;
    if (columna) {
        const auto it = m_reglas.constFind(p_strPropiedad);
        if (it != m_reglas.constEnd() && it->enteros[std::size_t(p_intColumna)])
            return *it->enteros[std::size_t(p_intColumna)];
    }
    std::int32_t r = 0;
    const bool ok = rt::trap(p_strTitulo, [&] {
        const rt::Variant& v = m_Propiedades.object<DefinicionPropiedad>(p_strPropiedad)->item(p_intColumna);
        if (!enteroDirecto(v, r))
            r = rt::clng(reglaTextoDe(v.toText()));
    });
    if (ok && columna)
        m_reglas[p_strPropiedad].enteros[std::size_t(p_intColumna)] = r;
    return r;
}

bool clsDefinicionObjeto::reglaMarca(const QString& p_strPropiedad, int p_intColumna, const QString& p_strLetra,
                                     const QString& p_strTitulo) const
{
    bool r = false;
    rt::trap(p_strTitulo, [&] { r = reglaTextoDe(valor(p_strPropiedad, p_intColumna)) == p_strLetra; });
    return r;
}

bool clsDefinicionObjeto::booCargarPropiedad(const std::shared_ptr<DefinicionPropiedad>& p_Fila)
{
    m_reglas.clear();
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
        if (!t.isEmpty())
            r = rt::cint(rt::val(t));
    });
    return r;
}

rt::Variant clsDefinicionObjeto::valorDefectoDe(const QString& p_strTipo, const QString& p_strTexto)
{
    if (p_strTipo == u"CUR")
        return p_strTexto.isEmpty() ? rt::Amount() : rt::Amount::fromDouble(rt::val(p_strTexto));
    if (p_strTipo == u"LNG")
        return p_strTexto.isEmpty() ? std::int32_t(0) : rt::clng(rt::val(p_strTexto));
    if (p_strTipo == u"BOO")
        return p_strTexto == u"S";
    if (p_strTipo == u"STR")
        return p_strTexto;
    return QString();
}

rt::Variant clsDefinicionObjeto::varValorDefecto(const QString& p_strPropiedad) const
{
    QString tipo;
    rt::Variant r = QString();
    try {
        const QString texto = rt::trim(valor(p_strPropiedad, col::VAL_DEF));
        tipo = strTipoMemoria(p_strPropiedad);
        r = valorDefectoDe(tipo, texto);
    } catch (...) {
        rt::showBox(rt::currentError().description, rt::BoxKind::Information, QStringLiteral("Valor por defecto"));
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
    bool ok = true;
    if (!rt::trap(titulo, [&] { p_Objeto.clear(); }))
        ok = false;
    for (int i = 1; i <= m_Propiedades.count(); ++i) {
        if (!rt::trap(titulo, [&] {
                const QString nombre = m_Propiedades.object<DefinicionPropiedad>(i)->item(col::CAMPO).toText();
                const QString tipo = strTipoMemoria(nombre);
                if (tipo == u"LNG" || tipo == u"CUR" || tipo == u"BOO" || tipo == u"STR")
                    p_Objeto.add(varValorDefecto(nombre), nombre);
                else
                    rt::showBox(QStringLiteral("Propiedad de tipo desconocido '") + tipo + u'\'',
                                rt::BoxKind::Information, titulo);
            }))
            ok = false;
    }
    return ok;
}

const rt::Variant* clsDefinicionObjeto::valorPlantilla(const rt::CollectionKey& p_Propiedad, std::uint64_t p_edicion) const
{
    return booPrepararPlantilla(p_edicion) && p_edicion != 0 ? m_plantilla.find(p_Propiedad) : nullptr;
}

bool clsDefinicionObjeto::booCrearObjeto(rt::Collection& p_Objeto, std::uint64_t p_edicion) const
{
    if (!booPrepararPlantilla(p_edicion) || p_edicion == 0)
        return booCrearObjeto(p_Objeto);
    bool ok = false;
    rt::trap(QStringLiteral("Crear Objeto"), [&] {
        p_Objeto = m_plantilla;
        ok = true;
    });
    return ok;
}

bool clsDefinicionObjeto::booPrepararPlantilla(std::uint64_t p_edicion) const
{
    if (p_edicion == 0 || m_edicionPlantilla != p_edicion) {
        m_edicionPlantilla = p_edicion;
        m_plantilla.clear();
        // The fresh object, when every property has a known memory type and a default that
        // reads without a box.
        m_plantillaLista = rt::ignoreErrors([&] {
            for (int i = 1; i <= m_Propiedades.count(); ++i) {
                const auto fila = m_Propiedades.object<DefinicionPropiedad>(i);
                if (!fila)
                    rt::throwError(rt::errTypeMismatch);
                const QString tipo = reglaTextoDe(fila->item(col::TIPO).toText());
                if (tipo != u"LNG" && tipo != u"CUR" && tipo != u"BOO" && tipo != u"STR")
                    rt::throwError(rt::errTypeMismatch);
                m_plantilla.add(valorDefectoDe(tipo, rt::trim(fila->item(col::VAL_DEF).toText())),
                                fila->item(col::CAMPO).toText());
            }
        });
        if (!m_plantillaLista)
            m_plantilla.clear();
    }
    return m_plantillaLista;
}

void clsDefinicionObjeto::ObtenerListaPropiedades(rt::Collection& p_Lista) const
{
    rt::ignoreErrors([&] {
        p_Lista.clear();
        for (int i = 1; i <= m_Propiedades.count(); ++i)
            p_Lista.add(m_Propiedades.object<DefinicionPropiedad>(i)->item(col::CAMPO).toText());
    });
}

bool clsDefinicionObjeto::booPrepararCamposFichero(std::uint64_t p_edicion) const
{
    if (p_edicion != 0 && m_edicionFichero == p_edicion)
        return m_ficheroPreparado;
    m_edicionFichero = p_edicion;
    m_camposFichero.clear();
    m_ficheroPreparado = rt::ignoreErrors([&] {
        std::vector<CampoFichero> campos;
        campos.reserve(std::size_t(m_Propiedades.count()));
        for (int i = 1; i <= m_Propiedades.count(); ++i) {
            const auto fila = m_Propiedades.object<DefinicionPropiedad>(i);
            if (!fila)
                rt::throwError(rt::errTypeMismatch);
            CampoFichero c;
            c.nombre = rt::ucase(rt::trim(fila->item(col::CAMPO).toText()));
            // The getters find the row again by that name: it must be this very row.
            if (m_Propiedades.indexOf(c.nombre) != i)
                rt::throwError(rt::errInvalidCall);
            const auto entero = [&](int columna) {
                std::int32_t r = 0;
                if (!enteroDirecto(fila->item(columna), r))
                    rt::throwError(rt::errTypeMismatch);
                return r;
            };
            c.contador = entero(col::CONTADOR);
            c.alternativo = entero(col::CONTADOR_ALTERNATIVO);
            const QString tipo = rt::ucase(rt::trim(fila->item(col::TIPO_DATO).toText()));
            if (tipo == u"TEXTO") {
                c.tipo = TipoFichero::Texto;
            } else if (tipo == u"CODIGO" || tipo == u"ENTERO") {
                c.tipo = TipoFichero::Numero;
            } else if (tipo == u"IMPORTE") {
                c.tipo = TipoFichero::Importe;
                c.decimales = 2;
            } else if (tipo == u"REAL" || tipo == u"PORCENTAJE") {
                c.tipo = TipoFichero::Importe;
                const QString d = rt::trim(fila->item(col::DECIMALES).toText());
                c.decimales = d.isEmpty() ? 0 : rt::cint(rt::val(d));
            }
            c.propiedad = rt::CollectionKey(c.nombre);
            if (c.contador != 0)
                c.clave = rt::CollectionKey(clave(c.contador));
            if (c.alternativo != 0)
                c.claveAlternativa = rt::CollectionKey(clave(c.alternativo));
            campos.push_back(std::move(c));
        }
        m_camposFichero = std::move(campos);
    });
    return m_ficheroPreparado;
}
