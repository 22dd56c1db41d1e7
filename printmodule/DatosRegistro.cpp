#include "DatosRegistro.h"

#include "ConversionValores.h"
#include "ObjetosPresentacion.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <cstdint>
#include <vector>
#include <limits>
#include <type_traits>

namespace {

const QString kRecuperar = QStringLiteral("Recuperar Valor");
const QString kAsignar = QStringLiteral("Asignar Valor");

rt::VarType tipoDeMemoria(const QString& p_strTipo)
{
    if (p_strTipo == u"LNG") return rt::vbLong;
    if (p_strTipo == u"CUR") return rt::vbCurrency;
    if (p_strTipo == u"BOO") return rt::vbBoolean;
    if (p_strTipo == u"STR") return rt::vbString;
    return rt::vbEmpty;
}

using Lugar = PropiedadRegistro::Lugar;

} // namespace

const PropiedadRegistro& propiedadNombrada(const QString& objeto, const QString& propiedad)
{
    static thread_local std::vector<std::unique_ptr<PropiedadRegistro>> nombradas;
    static thread_local std::size_t siguiente = 0;
    // Texts written in the code share their characters with the copies kept here.
    for (const auto& p : nombradas)
        if (p->strPropiedad.constData() == propiedad.constData() && p->strObjeto.constData() == objeto.constData() &&
            p->strPropiedad.size() == propiedad.size() && p->strObjeto.size() == objeto.size())
            return *p;
    for (const auto& p : nombradas)
        if (p->strPropiedad == propiedad && p->strObjeto == objeto)
            return *p;
    constexpr std::size_t kMaximo = 64;
    auto nueva = std::make_unique<PropiedadRegistro>(objeto, propiedad);
    if (nombradas.size() < kMaximo) {
        nombradas.push_back(std::move(nueva));
        return *nombradas.back();
    }
    auto& p = nombradas[siguiente++ % kMaximo];
    p = std::move(nueva);
    return *p;
}

namespace {

// The object of the split record, as p_MAO.object<rt::Collection>(p_strObjeto) gives it: the
// one found last when the record holds that very object at the place it was found.
rt::Collection& objetoMAO(const rt::Collection& p_MAO, const QString& p_strObjeto, Lugar& l)
{
    const rt::Variant& v = valorEnLugar(p_MAO, p_strObjeto, l.objeto);
    if (const rt::ObjectRef* o = v.objectIf(); o && o->get() == l.direccion && !l.coleccion.expired())
        return *l.direccion;
    const auto c = v.as<rt::Collection>();
    l.coleccion = c;
    l.direccion = c.get();
    return *c;
}

// The memory type the object manager gives the property (vbEmpty: one it reports itself),
// worked out once per edition of its definitions.
rt::VarType tipoSabido(const clsgestorObjetos& g, const QString& objeto, const QString& propiedad, Lugar& l)
{
    if (l.edicion == 0 || l.edicion != g.edicion()) {
        l.sabido = FuncionesEspecialesObjetos::tipoMemoriaSabido(g, objeto, propiedad);
        l.edicion = g.edicion();
    }
    return l.sabido;
}

// False, after the object manager's kind of box, when the value is not of the memory type.
bool encaja(const clsgestorObjetos& g, const QString& objeto, const QString& propiedad, const rt::Variant& v,
            const QString& verbo, const QString& titulo, Lugar* l = nullptr)
{
    // The type the manager gives, read once per edition: the value that has it fits.
    const rt::VarType sabido = l ? tipoSabido(g, objeto, propiedad, *l)
                                 : FuncionesEspecialesObjetos::tipoMemoriaSabido(g, objeto, propiedad);
    if (sabido != rt::vbEmpty && v.type() == sabido)
        return true;
    const QString tipo = g.strTipoMemoria(objeto, propiedad);
    const rt::VarType t = tipoDeMemoria(tipo);
    if (t == rt::vbEmpty || v.type() == t)
        return true;
    rt::showBox(QStringLiteral("Intenta ") + verbo + QStringLiteral(" la propiedad '") + propiedad +
                    QStringLiteral("' del objeto '") + objeto +
                    QStringLiteral("' una variable que no es del tipo '") + tipo + u'\'',
                rt::BoxKind::Information, titulo);
    return false;
}

// The whole number a field's digits give: blanks around are dropped, an empty field is 0, a
// sign may lead; anything else does not read as a number (13), and more than the type holds
// overflows (6).
template <std::int64_t maximo>
std::int64_t digitos(const QString& texto)
{
    const QStringView t = rt::trimView(texto);
    qsizetype i = 0;
    bool negativo = false;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        negativo = t[0] == u'-';
        i = 1;
        if (t.size() == 1)
            rt::throwError(rt::errTypeMismatch);
    }
    std::int64_t n = 0;
    // Leading zeros add nothing; fewer digits after them than the maximum has cannot overflow.
    while (i < t.size() && t[i] == u'0')
        ++i;
    constexpr int cifras = [] {
        int c = 1;
        for (std::int64_t m = maximo; m >= 10; m /= 10)
            ++c;
        return c;
    }();
    if (t.size() - i < cifras) {
        for (; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                rt::throwError(rt::errTypeMismatch);
            n = n * 10 + (c - u'0');
        }
        return negativo ? -n : n;
    }
    constexpr std::int64_t decimo = maximo / 10;
    constexpr int ultima = int(maximo % 10);
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            rt::throwError(rt::errTypeMismatch);
        const int d = c - u'0';
        if (n > decimo || (n == decimo && d > ultima))
            rt::throwError(rt::errOverflow);
        n = n * 10 + d;
    }
    return negativo ? -n : n;
}

rt::Variant leerCampo(const rt::Variant& campo, rt::VarType deseado)
{
    const QString* texto = campo.stringIf();
    if (!texto)
        return objetos::convertirAlTipo(campo, deseado);
    switch (deseado) {
    case rt::vbString: return *texto;
    case rt::vbLong: return std::int32_t(digitos<std::numeric_limits<std::int32_t>::max()>(*texto));
    case rt::vbCurrency: return rt::Amount::fromInt(digitos<922337203685477>(*texto));
    default: return objetos::convertirAlTipo(campo, deseado);
    }
}

} // namespace

namespace {

bool recuperarMAO(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto, const QString& p_strPropiedad,
                  rt::Variant& p_valor, const rt::Collection& p_MAO, Lugar& l)
{
    const rt::Collection& objeto = objetoMAO(p_MAO, p_strObjeto, l);
    bool r = false;
    rt::trap(kRecuperar, [&] {
        if (!encaja(p_GestorObjetos, p_strObjeto, p_strPropiedad, p_valor, QStringLiteral("recuperar"), kRecuperar, &l))
            return;
        p_valor = leerCampo(valorEnLugar(objeto, p_strPropiedad, l.propiedad), p_valor.type());
        r = true;
    });
    return r;
}

bool asignarMAO(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto, const QString& p_strPropiedad,
                const rt::Variant& p_valor, const rt::Collection& p_MAO, Lugar& l)
{
    rt::Collection& objeto = objetoMAO(p_MAO, p_strObjeto, l);
    bool r = false;
    rt::trap(kAsignar, [&] {
        if (!encaja(p_GestorObjetos, p_strObjeto, p_strPropiedad, p_valor, QStringLiteral("asignar a"), kAsignar, &l))
            return;
        if (const int i = posicionRecordada(objeto, p_strPropiedad, l.propiedad, false))
            objeto.replaceKeepingText(i, p_valor);
        else
            objeto.add(p_valor, p_strPropiedad);
        r = true;
    });
    return r;
}

// A property of an object set, read as the object manager's RecuperarValor reads it: of a
// known memory type, the value at its remembered place in that type.
bool recuperarObjetos(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                      const QString& p_strPropiedad, rt::Variant& p_valor, const rt::Collection& p_colDatos, Lugar& l)
{
    const rt::Collection& valores = objetoMAO(p_colDatos, p_strObjeto, l);
    const rt::VarType sabido = tipoSabido(p_GestorObjetos, p_strObjeto, p_strPropiedad, l);
    if (sabido == rt::vbEmpty || p_valor.type() != sabido)
        return p_GestorObjetos.RecuperarValor(p_strObjeto, p_strPropiedad, p_valor, valores);
    bool r = false;
    rt::trap(kRecuperar, [&] {
        rt::Variant v = objetos::convertirAlTipo(valorEnLugar(valores, p_strPropiedad, l.propiedad), sabido);
        p_valor = std::move(v);
        r = true;
    });
    return r;
}

// The plain value of a variant of the type.
void extraer(const rt::Variant& v, QString& p_valor) { p_valor = v.asString(); }
void extraer(const rt::Variant& v, std::int32_t& p_valor) { p_valor = v.asLong(); }
void extraer(const rt::Variant& v, rt::Amount& p_valor) { p_valor = v.asAmount(); }

// A split record's field text read as recuperarMAO reads it into a value of the type.
void leerTexto(const QString& texto, QString& p_valor) { p_valor = texto; }
void leerTexto(const QString& texto, std::int32_t& p_valor)
{
    p_valor = std::int32_t(digitos<std::numeric_limits<std::int32_t>::max()>(texto));
}
void leerTexto(const QString& texto, rt::Amount& p_valor)
{
    p_valor = rt::Amount::fromInt(digitos<922337203685477>(texto));
}

template <class T> constexpr rt::VarType tipoDe()
{
    if constexpr (std::is_same_v<T, QString>)
        return rt::vbString;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return rt::vbLong;
    else
        return rt::vbCurrency;
}

// recuperarMAO into a plain value: the same boxes, the same value, no variant on the way.
template <class T>
bool recuperarMAOTipado(const clsgestorObjetos& p_GestorObjetos, const PropiedadRegistro& p, T& p_valor,
                        const rt::Collection& p_MAO)
{
    Lugar& l = p.lugar;
    const rt::Collection& objeto = objetoMAO(p_MAO, p.strObjeto, l);
    bool r = false;
    rt::trap(kRecuperar, [&] {
        if (tipoSabido(p_GestorObjetos, p.strObjeto, p.strPropiedad, l) != tipoDe<T>() &&
            !encaja(p_GestorObjetos, p.strObjeto, p.strPropiedad, rt::Variant(p_valor), QStringLiteral("recuperar"),
                    kRecuperar, &l))
            return;
        const rt::Variant& campo = valorEnLugar(objeto, p.strPropiedad, l.propiedad);
        if (const QString* texto = campo.stringIf())
            leerTexto(*texto, p_valor);
        else
            extraer(objetos::convertirAlTipo(campo, tipoDe<T>()), p_valor);
        r = true;
    });
    return r;
}

template <class T>
bool recuperarTipado(const DatosRegistro& d, const clsgestorObjetos& g, const PropiedadRegistro& p, T& p_valor)
{
    if (d.forma() == DatosRegistro::Forma::MAO)
        return recuperarMAOTipado(g, p, p_valor, d.colDatos());
    rt::Variant v(p_valor);
    const bool r = d.RecuperarValor(g, p, v);
    if (v.type() == tipoDe<T>())
        extraer(v, p_valor);
    return r;
}

} // namespace

bool DatosRegistro::RecuperarTexto(const clsgestorObjetos& g, const PropiedadRegistro& p, QString& v) const
{
    return recuperarTipado(*this, g, p, v);
}

bool DatosRegistro::RecuperarEntero(const clsgestorObjetos& g, const PropiedadRegistro& p, std::int32_t& v) const
{
    return recuperarTipado(*this, g, p, v);
}

bool DatosRegistro::RecuperarImporte(const clsgestorObjetos& g, const PropiedadRegistro& p, rt::Amount& v) const
{
    return recuperarTipado(*this, g, p, v);
}

const rt::Variant* valorMAO(const rt::Collection& p_MAO, const PropiedadRegistro& p_Propiedad)
{
    const rt::Collection& objeto = objetoMAO(p_MAO, p_Propiedad.strObjeto, p_Propiedad.lugar);
    return valorEnLugarSiHay(objeto, p_Propiedad.strPropiedad, p_Propiedad.lugar.propiedad);
}

bool booRecuperarValorMAO(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                          const QString& p_strPropiedad, rt::Variant& p_valor, const rt::Collection& p_MAO)
{
    return recuperarMAO(p_GestorObjetos, p_strObjeto, p_strPropiedad, p_valor, p_MAO,
                        propiedadNombrada(p_strObjeto, p_strPropiedad).lugar);
}

bool booAsignarValorMAO(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                        const QString& p_strPropiedad, const rt::Variant& p_valor, rt::Collection& p_MAO)
{
    return asignarMAO(p_GestorObjetos, p_strObjeto, p_strPropiedad, p_valor, p_MAO,
                      propiedadNombrada(p_strObjeto, p_strPropiedad).lugar);
}

bool DatosRegistro::RecuperarValor(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                                   const QString& p_strPropiedad, rt::Variant& p_valor) const
{
    if (m_Forma == Forma::MAO)
        return booRecuperarValorMAO(p_GestorObjetos, p_strObjeto, p_strPropiedad, p_valor, m_colDatos);
    const auto objeto = m_colDatos.object<rt::Collection>(p_strObjeto);
    return p_GestorObjetos.RecuperarValor(p_strObjeto, p_strPropiedad, p_valor, *objeto);
}

bool DatosRegistro::RecuperarValor(const clsgestorObjetos& p_GestorObjetos, const PropiedadRegistro& p_Propiedad,
                                   rt::Variant& p_valor) const
{
    if (m_Forma == Forma::MAO)
        return recuperarMAO(p_GestorObjetos, p_Propiedad.strObjeto, p_Propiedad.strPropiedad, p_valor, m_colDatos,
                            p_Propiedad.lugar);
    return recuperarObjetos(p_GestorObjetos, p_Propiedad.strObjeto, p_Propiedad.strPropiedad, p_valor, m_colDatos,
                            p_Propiedad.lugar);
}

bool DatosRegistro::AsignarValor(const clsgestorObjetos& p_GestorObjetos, const PropiedadRegistro& p_Propiedad,
                                 const rt::Variant& p_valor) const
{
    if (m_Forma == Forma::MAO)
        return asignarMAO(p_GestorObjetos, p_Propiedad.strObjeto, p_Propiedad.strPropiedad, p_valor, m_colDatos,
                          p_Propiedad.lugar);
    return AsignarValor(p_GestorObjetos, p_Propiedad.strObjeto, p_Propiedad.strPropiedad, p_valor);
}

bool DatosRegistro::AsignarValor(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                                 const QString& p_strPropiedad, const rt::Variant& p_valor) const
{
    if (m_Forma == Forma::MAO)
        return booAsignarValorMAO(p_GestorObjetos, p_strObjeto, p_strPropiedad, p_valor, m_colDatos);
    const auto objeto = m_colDatos.object<rt::Collection>(p_strObjeto);
    return p_GestorObjetos.AsignarValor(p_strObjeto, p_strPropiedad, p_valor, *objeto);
}

int posicionRecordada(const rt::Collection& p_Coleccion, const QString& p_strClave, LugarClave& p_Lugar,
                      bool p_booObligada)
{
    const int recordada = p_Lugar.intPosicion;
    if (recordada >= 1 && recordada <= p_Coleccion.count()) {
        const QString* k = p_Coleccion.keyAt(recordada);
        const QString& encontrada = p_Lugar.strClave;
        if (k && !encontrada.isEmpty() && k->constData() == encontrada.constData() && k->size() == encontrada.size())
            return recordada;
        if (k && *k == p_strClave) {
            p_Lugar.strClave = *k;
            return recordada;
        }
    }
    const int i = p_Coleccion.indexOf(p_strClave);
    if (i != 0) {
        p_Lugar.intPosicion = i;
        p_Lugar.strClave = *p_Coleccion.keyAt(i);
    } else if (p_booObligada) {
        p_Coleccion.item(p_strClave);  // raises as a missing key does
    }
    return i;
}
