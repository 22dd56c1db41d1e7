#include "clsDeclaracion.h"

#include "DatosRegistro.h"
#include "InterfazSalidas.h"
#include "Principal.h"
#include "PrincipalFicheros.h"
#include "TextosHost.h"
#include "ValoresDatos.h"
#include "clsPresentacion.h"

#include "BFG_FIC.h"
#include "ProcesadorFicheros.h"

#include "runtime/Error.h"

clsDeclaracion::clsDeclaracion()
    : objDeclarante(std::make_unique<clsDeclarante>()), objGrupoPerceptor(std::make_unique<clsGrupoPerceptor>())
{
    CrearFicherosTemporales();
}

clsDeclaracion::~clsDeclaracion() = default;

void clsDeclaracion::Terminar()
{
    objPresentacion = nullptr;
    objGrupoPerceptor.reset();
    objDeclarante.reset();
    EliminarFicherosTemporales();
}

QString clsDeclaracion::strLeerTexto(const PropiedadRegistro& p_Propiedad, const QString& p_strTitulo)
{
    QString r;
    rt::trap(p_strTitulo, [&] {
        rt::Variant v{QString()};
        DatosRegistro::objetos(objDeclarante->colValores).RecuperarValor(objPresentacion->clsGestorObjetos(), p_Propiedad, v);
        if (v.isString())
            r = v.asString();
    });
    return r;
}

namespace {
// The declarant's values every perceptor's checks read.
const PropiedadRegistro kRef8(QStringLiteral("RETENEDOR"), QStringLiteral("REF_8"));
const PropiedadRegistro kNifRet1(QStringLiteral("RETENEDOR"), QStringLiteral("NIF_RET_1"));
} // namespace

QString clsDeclaracion::strReferencia()
{
    return strLeerTexto(kRef8, QStringLiteral("Referencia"));
}

QString clsDeclaracion::strNifDeclarante()
{
    return strLeerTexto(kNifRet1, QStringLiteral("Nif Declarante"));
}

bool clsDeclaracion::booValidarDeclaracion(rt::Collection& p_colErrores)
{
    bool ok = true;
    const bool ran = rt::trap(QStringLiteral("Validar Declaración"), [&] {
        clsPresentacion& p = *objPresentacion;
        const clsgestorObjetos& g = p.clsGestorObjetos();
        const rt::Collection& v = objDeclarante->colValores;
        const QString dec = QStringLiteral("DEC_188");
        const std::int32_t totPos = ValoresDatos::lngLeer(g, v, dec, QStringLiteral("TOT_PER_POS"));
        const rt::Amount basePos = ValoresDatos::curLeer(g, v, dec, QStringLiteral("BASE_RET_IC_POS"));
        const rt::Amount retIC = ValoresDatos::curLeer(g, v, dec, QStringLiteral("RET_IC"));
        const std::int32_t totNeg = ValoresDatos::lngLeer(g, v, dec, QStringLiteral("TOT_PER_NEG"));
        const rt::Amount baseNeg = ValoresDatos::curLeer(g, v, dec, QStringLiteral("BASE_RET_IC_NEG"));
        const QString nif = ValoresDatos::strLeer(g, v, QStringLiteral("RETENEDOR"), QStringLiteral("NIF_RET_1"));
        const clsGrupoPerceptor& grupo = *objGrupoPerceptor;
        auto comparar = [&](bool igual, const char* codigo) {
            if (igual)
                return;
            ok = false;
            Principal::ColeccionarError(p.clsGestorMensajes(), p.clsGestorParametros(), p.clsGestorErrores(),
                                        QString::fromLatin1(codigo), QStringLiteral("GRV"), p.intNumeroDeclaracion(),
                                        strReferencia(), p_colErrores, QStringLiteral("NIF = ") + nif);
        };
        comparar(grupo.lngTotalPerceptores_Pos == totPos, "560");
        comparar(grupo.curBaseRIC_Pos == basePos, "550");
        comparar(grupo.curRetIC == retIC, "570");
        comparar(grupo.lngTotalPerceptores_Neg == totNeg, "590");
        comparar(grupo.curBaseRIC_Neg == baseNeg, "580");
    });
    return ran && ok;
}

void clsDeclaracion::CrearFicherosTemporales()
{
    Principal::booCrearFicherosTemporales({{"KDD", &strFicheroDisco}, {"KDP", &strFicheroPDF}});
    m_Disco = std::make_unique<Principal::AnexoRegistros>(strFicheroDisco);
    m_PDF = std::make_unique<Principal::AnexoRegistros>(strFicheroPDF);
}

void clsDeclaracion::AgruparRegistros()
{
    m_Disco->Agrupar();
    m_PDF->Agrupar();
}

bool clsDeclaracion::booVaciarRegistros()
{
    const bool disco = m_Disco->booVaciar();
    return m_PDF->booVaciar() && disco;
}

void clsDeclaracion::EliminarFicherosTemporales()
{
    rt::ignoreErrors([&] {
        if (m_Disco)
            m_Disco->Cerrar();
        if (m_PDF)
            m_PDF->Cerrar();
    });
    rt::ignoreErrors([&] {
        if (!strFicheroDisco.isEmpty())
            booBorrarFichero(strFicheroDisco);
    });
    rt::ignoreErrors([&] {
        if (!strFicheroPDF.isEmpty())
            booBorrarFichero(strFicheroPDF);
    });
}

bool clsDeclaracion::booGuardarRegistro(const QString& p_strRegistro, const QString& p_strTipo, bool p_booComprobado,
                                        const QString& p_strFormato)
{
    const QString titulo = QStringLiteral("Guardar Registros");
    bool ok = true;
    QString linea = p_strRegistro;
    auto hacer = [&](auto&& accion) {
        bool r = false;
        if (!rt::trap(titulo, [&] { r = accion(); }))
            r = false;
        ok = r && ok;
    };
    clsPresentacion& p = *objPresentacion;
    clsProcesadorFicheros& fic = *p.objProcesadorFicheros;
    if (p_strTipo == u"1") {
        QString origen;
        hacer([&] {
            origen = ValoresDatos::strLeer(p.clsGestorObjetos(), p.colOtros, QStringLiteral("OTROS"),
                                           QStringLiteral("ORIGEN_FICHERO"));
            return fic.booFTO_AsignarValor(linea, origen, QStringLiteral("ORIGEN_FIC"), QString(), 0);
        });
        hacer([&] { return fic.booFTO_AsignarValor(linea, QStringLiteral("D"), QStringLiteral("SOPORTE"), QString(), 0); });
        hacer([&] { return fic.booFTO_AsignarValor(linea, p.strSelloDigital, QStringLiteral("SELLO"), QString(), 0); });
    } else {
        hacer([&] {
            if (fic.lngFTO_ExtraerCampo(linea, QStringLiteral("EJ_DEVENGO"), QString(), 0, p_strFormato) != intEjercicio())
                return true;
            return fic.booFTO_AsignarValor(linea, QStringLiteral("0000"), QStringLiteral("EJ_DEVENGO"), QString(), 0,
                                           p_strFormato);
        });
    }
    hacer([&] { return m_Disco->booAgregar(linea); });
    if (ok && p_booComprobado && p_strTipo == u"2" && m_lngRegistrosPDFPerceptor > 0 && !p.booRegistrosPDFUsados())
        return ok;
    if (ok) {
        if (p_strTipo == u"2")
            ++m_lngRegistrosPDFPerceptor;
        hacer([&] {
            QString registroPDF;
            if (!p.objSalidas || !p.objSalidas->booCalcularRegistroPDF(*this, linea, p_strTipo, registroPDF))
                return false;
            return m_PDF->booAgregar(TextosHost::strCadena_HOST_OEM(registroPDF));
        });
    }
    return ok;
}
