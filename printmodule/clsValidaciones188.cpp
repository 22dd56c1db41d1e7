#include "clsValidaciones188.h"

#include "FuncConversionImportes.h"
#include "InterfazPresentacion.h"
#include "Principal.h"

#include "GesMI_Parametros.h"

#include "runtime/Error.h"

InterfazPresentacion& clsValidaciones188::presentacion() const
{
    if (!objPresentacion)
        rt::throwError(rt::errObjectRequired);
    return *objPresentacion;
}

const clsgestorObjetos& clsValidaciones188::gestor() const
{
    return presentacion().clsGestorObjetos();
}

QString clsValidaciones188::strIdioma() const
{
    return presentacion().clsGestorParametros().strParametro(QStringLiteral("IDIOMA"));
}

void clsValidaciones188::Coleccionar(const QString& p_strCodigo, const QString& p_strTipo,
                                     const QString& p_strDetalle, rt::Collection& p_Errores) const
{
    InterfazPresentacion& p = presentacion();
    Principal::ColeccionarError(p.clsGestorMensajes(), p.clsGestorParametros(), p.clsGestorErrores(), p_strCodigo,
                                p_strTipo, p.intNumeroDeclaracion(), strReferencia, p_Errores, p_strDetalle);
}

template <class... Nombre>
void clsValidaciones188::leer(const DatosRegistro& p_Datos, rt::Variant& p_valor, const Nombre&... p_Nombre) const
{
    if (!p_Datos.RecuperarValor(gestor(), p_Nombre..., p_valor))
        ++m_intLecturasFallidas;
}

namespace {

QString texto(const rt::Variant& v)
{
    return v.isString() ? v.asString() : QString();
}

std::int32_t entero(const rt::Variant& v)
{
    return v.type() == rt::vbLong ? v.asLong() : 0;
}

rt::Amount importe(const rt::Variant& v)
{
    return v.type() == rt::vbCurrency ? v.asAmount() : rt::Amount();
}

} // namespace

QString clsValidaciones188::strLeer(const DatosRegistro& p_Datos, const QString& p_strObjeto,
                                    const QString& p_strPropiedad) const
{
    rt::Variant v{QString()};
    leer(p_Datos, v, p_strObjeto, p_strPropiedad);
    return texto(v);
}

std::int32_t clsValidaciones188::lngLeer(const DatosRegistro& p_Datos, const QString& p_strObjeto,
                                         const QString& p_strPropiedad) const
{
    rt::Variant v{std::int32_t(0)};
    leer(p_Datos, v, p_strObjeto, p_strPropiedad);
    return entero(v);
}

rt::Amount clsValidaciones188::curLeer(const DatosRegistro& p_Datos, const QString& p_strObjeto,
                                       const QString& p_strPropiedad) const
{
    rt::Variant v{rt::Amount()};
    leer(p_Datos, v, p_strObjeto, p_strPropiedad);
    return importe(v);
}

QString clsValidaciones188::strLeer(const DatosRegistro& p_Datos, const PropiedadRegistro& p_Propiedad) const
{
    QString v;
    if (!p_Datos.RecuperarTexto(gestor(), p_Propiedad, v))
        ++m_intLecturasFallidas;
    return v;
}

std::int32_t clsValidaciones188::lngLeer(const DatosRegistro& p_Datos, const PropiedadRegistro& p_Propiedad) const
{
    std::int32_t v = 0;
    if (!p_Datos.RecuperarEntero(gestor(), p_Propiedad, v))
        ++m_intLecturasFallidas;
    return v;
}

rt::Amount clsValidaciones188::curLeer(const DatosRegistro& p_Datos, const PropiedadRegistro& p_Propiedad) const
{
    rt::Amount v;
    if (!p_Datos.RecuperarImporte(gestor(), p_Propiedad, v))
        ++m_intLecturasFallidas;
    return v;
}

rt::Amount clsValidaciones188::curReescalar(const DatosRegistro& p_Datos, const QString& p_strObjeto,
                                            const QString& p_strPropiedad) const
{
    const rt::Amount unidades = curCentesimasAUnidades(curLeer(p_Datos, p_strObjeto, p_strPropiedad));
    p_Datos.AsignarValor(gestor(), p_strObjeto, p_strPropiedad, unidades);
    return unidades;
}
