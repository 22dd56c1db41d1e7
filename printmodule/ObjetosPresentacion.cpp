#include "ObjetosPresentacion.h"

#include "ValoresDatos.h"
#include "clsPresentacion.h"

#include "FuncConversionObjetos.h"
#include "FuncConversionYColecciones.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

bool booMAO_MEM_Boolean(const QString& p_strTexto)
{
    const QString t = rt::ucase(rt::trim(p_strTexto));
    return t == u"S" || t == u"X";
}

std::int32_t lngMAO_MEM_Long(const QString& p_strTexto)
{
    return lngPAN_MEM(p_strTexto);
}

QString strMAO_MEM_String(const QString& p_strTexto)
{
    return rt::trim(p_strTexto);
}

rt::Amount curMAO_MEM_Currency(const QString& p_strTexto)
{
    QString t = p_strTexto;
    t.replace(u'.', u',');
    return curPAN_MEM_Currency(t, 2);
}

namespace FuncionesEspecialesObjetos {

namespace {
constexpr int kLimiteDomicilio = 23;
}

bool booAgregarObjeto(const clsgestorObjetos& p_GestorObjetos, const QString& p_strNombre, rt::Collection& p_colDatos)
{
    bool ok = false;
    rt::trap(QStringLiteral("Agregar Objeto"), [&] {
        const QString clave = rt::ucase(rt::trim(p_strNombre));
        auto objeto = rt::newCollection();
        if (!p_GestorObjetos.booCrearObjeto(clave, *objeto))
            return;
        p_colDatos.add(objeto, clave);
        ok = true;
    });
    return ok;
}

bool booExistePropiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const rt::Collection& p_MAO)
{
    const rt::Variant* o = p_MAO.find(p_strObjeto);
    if (!o)
        return false;
    const auto campos = o->as<rt::Collection>();
    return campos && campos->contains(p_strPropiedad);
}

bool booMAO_MEM(const clsgestorObjetos& p_GestorObjetos, const rt::Collection& p_MAO, rt::Collection& p_colDatos,
                const QString& p_strObjeto)
{
    bool ok = true;
    rt::Collection propiedades;
    ok = rt::trap(QStringLiteral("MAO->MEM"), [&] { p_GestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades); });
    // The object's fields in the MAO, found once; an entry that is no collection of fields
    // fails each property as it comes, below.
    std::shared_ptr<rt::Collection> campos;
    bool camposValidos = true;
    try {
        if (const rt::Variant* o = p_MAO.find(p_strObjeto))
            campos = o->as<rt::Collection>();
    } catch (...) {
        camposValidos = false;
    }
    while (propiedades.count() > 0) {
        const QString propiedad = propiedades.item(1).toText();
        propiedades.remove(1);
        ok = rt::trap(QStringLiteral("MAO->MEM"), [&] {
                 if (!camposValidos && !booExistePropiedad(p_strObjeto, propiedad, p_MAO))
                     return;
                 const rt::Variant* campo = campos ? campos->find(propiedad) : nullptr;
                 if (!campo)
                     return;
                 const QString texto = campo->toText();
                 const QString tipo = p_GestorObjetos.strTipoMemoria(p_strObjeto, propiedad);
                 rt::Variant valor;
                 if (tipo == u"CUR")
                     valor = curMAO_MEM_Currency(texto);
                 else if (tipo == u"BOO")
                     valor = booMAO_MEM_Boolean(texto);
                 else if (tipo == u"LNG")
                     valor = lngMAO_MEM_Long(texto);
                 else
                     valor = strMAO_MEM_String(texto);
                 p_GestorObjetos.AsignarValor(p_strObjeto, propiedad, valor, ValoresDatos::objeto(p_colDatos, p_strObjeto));
             }) && ok;
    }
    return ok;
}

bool booObtenerImportesEspeciales(const clsgestorObjetos& p_GestorObjetos, const rt::Collection& p_colDatos,
                                  const QString& p_strObjeto, rt::Collection& p_MAC)
{
    const QString titulo = QStringLiteral("Obtener Importes Especiales");
    rt::Collection propiedades;
    bool ok = rt::trap(titulo, [&] { p_GestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades); });
    while (propiedades.count() > 0) {
        const QString propiedad = propiedades.item(1).toText();
        propiedades.remove(1);
        ok = rt::trap(titulo, [&] {
                 const std::int32_t partida = p_GestorObjetos.lngPartida(p_strObjeto, propiedad);
                 if (partida <= 0)
                     return;
                 const rt::Amount importe = ValoresDatos::curLeer(p_GestorObjetos, p_colDatos, p_strObjeto, propiedad);
                 p_MAC.add(strMEM_FIC_Currency(importe, 0), QStringLiteral("K_") + QString::number(partida));
             }) && ok;
    }
    return ok;
}

QString strAñadirDomicilio(const QString& p_strDomicilio, const QString& p_strParte, const QString& p_strSeparador,
                           bool p_booCortar)
{
    QString candidato = p_strDomicilio;
    rt::trap(QStringLiteral("Añadir Domicilio"), [&] {
        if (!p_strParte.isEmpty())
            candidato = p_strDomicilio.isEmpty() ? p_strParte : p_strDomicilio + p_strSeparador + p_strParte;
        if (candidato.size() <= kLimiteDomicilio)
            return;
        if (!p_booCortar) {
            candidato = p_strDomicilio;
            return;
        }
        candidato = candidato.left(kLimiteDomicilio);
        if (candidato.endsWith(u','))
            candidato.chop(1);
    });
    return candidato;
}

QString strCalcularDireccionParaEtiquetas(clsPresentacion& p_Presentacion, bool p_booPresentador)
{
    QString s;
    rt::trap(QStringLiteral("Calcular Dirección Para Etiquetas"), [&] {
        const clsgestorObjetos& g = p_Presentacion.clsGestorObjetos();
        const QString objeto = p_booPresentador ? QStringLiteral("PRESENTADOR") : QStringLiteral("RETENEDOR");
        const rt::Collection& datos = p_booPresentador ? p_Presentacion.objPresentador->colValores
                                                       : p_Presentacion.colDeclaraciones.at(0)->objDeclarante->colValores;
        auto texto = [&](const char* p) { return rt::trim(ValoresDatos::strLeer(g, datos, objeto, QString::fromLatin1(p))); };
        auto numero = [&](const char* p) { return ValoresDatos::lngLeer(g, datos, objeto, QString::fromLatin1(p)); };
        s = strAñadirDomicilio(QString(), texto("SIGLAS") + texto("VIA"), QString(), true);
        const std::int32_t n = numero("NUMERO");
        const QString textoNumero = n != 0 ? QString::number(n) : QString();
        if (s.size() >= 1 && s.size() <= kLimiteDomicilio - 1)
            s = strAñadirDomicilio(s, textoNumero, QStringLiteral(" "), false);
        const std::int32_t cp = numero("CP");
        QString textoCP = cp != 0 ? rt::formatNumber(double(cp), QStringLiteral("00000")) : QString();
        if (textoCP.size() < 4)
            textoCP.clear();
        if (s.size() < kLimiteDomicilio)
            s = strAñadirDomicilio(s, textoCP, QStringLiteral(","), false);
        if (s.size() < kLimiteDomicilio)
            s = strAñadirDomicilio(s, texto("MUNICIPIO"), QStringLiteral(","), true);
    });
    return s;
}

} // namespace FuncionesEspecialesObjetos
