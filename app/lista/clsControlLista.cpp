#include "clsControlLista.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {
const rt::Variant* buscar(const rt::CollectionRef& fila, const QString& clave)
{
    return fila ? fila->find(clave) : nullptr;
}
} // namespace

rt::Variant clsControlLista::Propiedad(const QString& p_varClave) const
{
    if (!m_colPropiedades)
        rt::throwError(rt::errInvalidCall);
    return m_colPropiedades->item(p_varClave);
}

bool clsControlLista::booExiste(const QString& p_varClave, rt::Variant* p_varValor) const
{
    const rt::Variant* v = buscar(m_colPropiedades, p_varClave);
    if (v && p_varValor)
        *p_varValor = *v;
    return v != nullptr;
}

bool clsControlLista::booTieneValor(const QString& p_varClave, rt::Variant* p_varValor) const
{
    const rt::Variant* v = buscar(m_colPropiedades, p_varClave);
    if (!v || v->isEmpty() || v->isNull())
        return false;
    if (p_varValor)
        *p_varValor = *v;
    return true;
}

QString clsControlLista::strPropiedad(const QString& p_varClave) const
{
    rt::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toText() : QString();
}

double clsControlLista::dblPropiedad(const QString& p_varClave) const
{
    rt::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toDouble() : 0.0;
}

std::int32_t clsControlLista::lngPropiedad(const QString& p_varClave) const
{
    return rt::clng(dblPropiedad(p_varClave));
}

std::int16_t clsControlLista::intPropiedad(const QString& p_varClave) const
{
    return rt::cint(dblPropiedad(p_varClave));
}

rt::Amount clsControlLista::curPropiedad(const QString& p_varClave) const
{
    rt::Variant v;
    if (!booTieneValor(p_varClave, &v))
        return {};
    if (v.type() == rt::vbCurrency)
        return v.asAmount();
    if (const QString* s = v.stringIf())
        return rt::ccur(*s);
    return rt::Amount::fromDouble(v.toDouble());
}

bool clsControlLista::booTexto() const
{
    return m_strTipoDato == u"STR" || m_strTipoDato == u"TXT" || m_strTipoDato == u"TX";
}
bool clsControlLista::booNumericoEntero() const { return m_strTipoDato == u"NE"; }
bool clsControlLista::booNumericoNum() const { return m_strTipoDato == u"NUM"; }
bool clsControlLista::booNumericoLng() const { return m_strTipoDato == u"LNG"; }
bool clsControlLista::booNumericoCur() const { return m_strTipoDato == u"CUR"; }
bool clsControlLista::booNumericoDecimal() const { return m_strTipoDato == u"ND"; }
bool clsControlLista::booNumericoDoble() const { return m_strTipoDato == u"NB"; }
bool clsControlLista::booImporte() const { return m_strTipoDato == u"IMP" || m_strTipoDato == u"IM"; }
bool clsControlLista::booFecha() const { return m_strTipoDato == u"FE"; }
bool clsControlLista::booBooleano() const { return m_strTipoDato == u"BO"; }

bool clsControlLista::booNumerico() const
{
    return booNumericoEntero() || booNumericoDecimal() || booNumericoDoble() || booImporte() ||
           booNumericoNum() || booNumericoLng() || booNumericoCur();
}

bool clsControlLista::booEstablecerOrden(const QString& p_strCampo, rt::Collection& p_colOrden,
                                         const QString& p_strTipoOrden)
{
    bool ok = true;
    try {
        auto entrada = rt::newCollection();
        entrada->add(p_strCampo, QStringLiteral("CAMPO"));
        entrada->add(p_strTipoOrden, QStringLiteral("TIPO_ORDEN"));
        p_colOrden.add(rt::Variant(entrada));
    } catch (...) {
        rt::showBox(rt::currentError().description, rt::BoxKind::Information, QStringLiteral("Establecer Orden"));
        ok = false;
    }
    return ok;
}
