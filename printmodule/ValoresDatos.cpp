#include "ValoresDatos.h"

#include "runtime/Error.h"

namespace ValoresDatos {

rt::Collection& objeto(const rt::Collection& p_colDatos, const QString& p_strObjeto)
{
    const auto o = p_colDatos.object<rt::Collection>(p_strObjeto);
    if (!o)
        rt::throwError(rt::errObjectRequired);
    return *o;
}

namespace {

rt::Variant leerValores(const clsgestorObjetos& g, const ValoresObjeto& valores, const QString& o, const QString& p,
                        rt::Variant inicial)
{
    g.RecuperarValor(o, p, inicial, valores);
    return inicial;
}

rt::Variant leer(const clsgestorObjetos& g, const rt::Collection& datos, const QString& o, const QString& p,
                 rt::Variant inicial)
{
    return leerValores(g, objeto(datos, o), o, p, std::move(inicial));
}

} // namespace

QString strLeer(const clsgestorObjetos& g, const rt::Collection& d, const QString& o, const QString& p)
{
    const rt::Variant v = leer(g, d, o, p, QString());
    return v.isString() ? v.asString() : QString();
}

std::int32_t lngLeer(const clsgestorObjetos& g, const rt::Collection& d, const QString& o, const QString& p)
{
    const rt::Variant v = leer(g, d, o, p, std::int32_t(0));
    return v.type() == rt::vbLong ? v.asLong() : 0;
}

rt::Amount curLeer(const clsgestorObjetos& g, const rt::Collection& d, const QString& o, const QString& p)
{
    const rt::Variant v = leer(g, d, o, p, rt::Amount());
    return v.type() == rt::vbCurrency ? v.asAmount() : rt::Amount();
}

QString strLeerValores(const clsgestorObjetos& g, const ValoresObjeto& v, const QString& o, const QString& p)
{
    const rt::Variant r = leerValores(g, v, o, p, QString());
    return r.isString() ? r.asString() : QString();
}

std::int32_t lngLeerValores(const clsgestorObjetos& g, const ValoresObjeto& v, const QString& o, const QString& p)
{
    const rt::Variant r = leerValores(g, v, o, p, std::int32_t(0));
    return r.type() == rt::vbLong ? r.asLong() : 0;
}

bool booAsignar(const clsgestorObjetos& g, rt::Collection& d, const QString& o, const QString& p,
                const rt::Variant& v)
{
    return g.AsignarValor(o, p, v, objeto(d, o));
}

} // namespace ValoresDatos
