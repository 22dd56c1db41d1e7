#include "clsPresentacion.h"

#include "InterfazSalidas.h"
#include "ObjetosPresentacion.h"
#include "Principal.h"
#include "PrincipalFicheros.h"
#include "ValoresDatos.h"

#include "BFG_FIC.h"
#include "GesMI_Parametros.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

namespace {
const QString kPresentador = QStringLiteral("PRESENTADOR");
const QString kRetenedor = QStringLiteral("RETENEDOR");
} // namespace

clsPresentacion::clsPresentacion()
{
    rt::ignoreErrors([&] { objPresentador = std::make_unique<clsPresentador>(); });
    rt::ignoreErrors([&] {
        objValidaciones = std::make_unique<clsValidaciones188>();
        objValidaciones->objPresentacion = this;
    });
    rt::ignoreErrors([&] { CrearFicherosTemporales(); });
}

clsPresentacion::~clsPresentacion() = default;

clsgestorObjetos& clsPresentacion::clsGestorObjetos()
{
    if (!objGestorObjetos)
        rt::throwError(rt::errObjectRequired);
    return *objGestorObjetos;
}

GesMI::clsGestorParametros& clsPresentacion::clsGestorParametros()
{
    if (!objGestorParametros)
        rt::throwError(rt::errObjectRequired);
    return *objGestorParametros;
}

GesMI::clsGestorMensajes& clsPresentacion::clsGestorMensajes()
{
    if (!objGestorMensajes)
        rt::throwError(rt::errObjectRequired);
    return *objGestorMensajes;
}

GesMI::ClsGestorErrores& clsPresentacion::clsGestorErrores()
{
    if (!objGestorErrores)
        rt::throwError(rt::errObjectRequired);
    return *objGestorErrores;
}

clsLstDescrip& clsPresentacion::clsProvincias()
{
    if (!objProvincias)
        rt::throwError(rt::errObjectRequired);
    return *objProvincias;
}

std::int16_t clsPresentacion::intNumeroDeclaracion()
{
    std::int16_t n = 0;
    rt::trap(QStringLiteral("Número Declaración"), [&] { n = std::int16_t(colDeclaraciones.size()); });
    return n;
}

void clsPresentacion::Terminar()
{
    rt::ignoreErrors([&] { objPresentador.reset(); });
    rt::ignoreErrors([&] { objValidaciones.reset(); });
    while (!colDeclaraciones.empty()) {
        rt::ignoreErrors([&] { colDeclaraciones.front()->Terminar(); });
        colDeclaraciones.erase(colDeclaraciones.begin());
    }
    rt::ignoreErrors([&] { colOtros.clear(); });
    rt::ignoreErrors([&] {
        if (!strFicheroDisco.isEmpty())
            booBorrarFichero(strFicheroDisco);
    });
}

QString clsPresentacion::strReferencia()
{
    QString r;
    rt::trap(QStringLiteral("Referencia"), [&] {
        r = ValoresDatos::strLeer(clsGestorObjetos(), objPresentador->colValores, kPresentador, QStringLiteral("REF_6"));
    });
    return r;
}

rt::Amount clsPresentacion::sumar(const QString& p_strTitulo, rt::Amount clsGrupoPerceptor::*p_Total)
{
    rt::Amount suma;
    for (const auto& declaracion : colDeclaraciones)
        rt::trap(p_strTitulo, [&] { suma += declaracion->objGrupoPerceptor.get()->*p_Total; });
    return suma;
}

rt::Amount clsPresentacion::curBaseRIC_Pos()
{
    return sumar(QStringLiteral("Base Retenciones e Ingresos a Cuenta (Signo Positivo)"),
                 &clsGrupoPerceptor::curBaseRIC_Pos);
}

rt::Amount clsPresentacion::curBaseRIC_Neg()
{
    return sumar(QStringLiteral("Base Retenciones e Ingresos a Cuenta (Signo Negativo)"),
                 &clsGrupoPerceptor::curBaseRIC_Neg);
}

rt::Amount clsPresentacion::curRetIC()
{
    return sumar(QStringLiteral("Retenciones e Ingresos a Cuenta"), &clsGrupoPerceptor::curRetIC);
}

bool clsPresentacion::booValidar(rt::Collection& p_colErrores)
{
    bool ok = true;
    auto coleccionar = [&](const QString& codigo, const QString& detalle) {
        ok = false;
        Principal::ColeccionarError(clsGestorMensajes(), clsGestorParametros(), clsGestorErrores(), codigo,
                                    QStringLiteral("GRV"), intNumeroDeclaracion(), strReferencia(), p_colErrores,
                                    detalle);
    };
    const bool ran = rt::trap(QStringLiteral("Validar Presentación"), [&] {
        const clsgestorObjetos& g = clsGestorObjetos();
        const rt::Collection& datos = objPresentador->colValores;
        const std::int32_t perceptores = ValoresDatos::lngLeer(g, datos, kPresentador, QStringLiteral("TOT_PERCEPTORES"));
        const std::int32_t retenedores = ValoresDatos::lngLeer(g, datos, kPresentador, QStringLiteral("TOT_RETENEDORES"));
        const QString nif = ValoresDatos::strLeer(g, datos, kPresentador, QStringLiteral("NIF_PRE_0"));
        if (std::int32_t(colDeclaraciones.size()) != retenedores)
            coleccionar(QStringLiteral("520"), QStringLiteral("NIF = ") + nif);
        std::int32_t suma = 0;
        for (const auto& d : colDeclaraciones)
            suma += d->objGrupoPerceptor->lngTotalPerceptores_Pos + d->objGrupoPerceptor->lngTotalPerceptores_Neg;
        if (suma != perceptores)
            coleccionar(QStringLiteral("530"), QString());
        if (!booAgregarNifsDeclarantes())
            coleccionar(QStringLiteral("540"), QString());
    });
    return ran && ok;
}

bool clsPresentacion::booRegistrosPDFUsados()
{
    if (!m_booRegistrosPDFUsados) {
        bool usados = true;
        rt::ignoreErrors([&] {
            GesMI::clsGestorParametros& par = clsGestorParametros();
            if (!par.strParametro(QStringLiteral("F_INTERNET")).isEmpty()) {
                usados = false;
                return;
            }
            bool numero = false;
            const int copias = rt::trim(par.strParametro(QStringLiteral("COP_ADM"))).toInt(&numero);
            usados = numero && copias >= 1;
        });
        m_booRegistrosPDFUsados = usados;
    }
    return *m_booRegistrosPDFUsados;
}

bool clsPresentacion::booAsignarValoresPorDefecto()
{
    return rt::trap(QStringLiteral("Asignar Valores Por Defecto"), [&] {
        const clsgestorObjetos& g = clsGestorObjetos();
        if (!FuncionesEspecialesObjetos::booAgregarObjeto(g, kPresentador, objPresentador->colValores))
            rt::throwError(rt::errInvalidCall, QStringLiteral("No se ha podido crear el objeto PRESENTADOR"));
        if (!FuncionesEspecialesObjetos::booAgregarObjeto(g, QStringLiteral("OTROS"), colOtros))
            rt::throwError(rt::errInvalidCall, QStringLiteral("No se ha podido crear el objeto OTROS"));
        bool kdv = true;
        rt::ignoreErrors([&] { kdv = clsGestorParametros().BooKdv(); });
        ValoresDatos::booAsignar(g, colOtros, QStringLiteral("OTROS"), QStringLiteral("ORIGEN_FICHERO"),
                                 kdv ? QStringLiteral("Y") : QStringLiteral("M"));
        ValoresDatos::booAsignar(g, colOtros, QStringLiteral("OTROS"), QStringLiteral("SELLO"), strSelloDigital);
    });
}

void clsPresentacion::CrearFicherosTemporales()
{
    m_booFicherosTemporales = Principal::booCrearFicherosTemporales({{"KDD", &strFicheroDisco}});
}

bool clsPresentacion::booSeleccionarUnidad(bool& p_booAceptado)
{
    p_booAceptado = false;
    if (!objSalidas)
        return false;
    return objSalidas->booSeleccionarUnidad(*this, p_booAceptado);
}

bool clsPresentacion::booObtenerSalidas(bool p_booExistePresentador)
{
    return objSalidas && objSalidas->booObtenerSalidas(*this, p_booExistePresentador);
}

QString clsPresentacion::strImpresosNoEntregados() const
{
    return objSalidas ? objSalidas->strImpresosNoEntregados() : QString();
}

clsDeclaracion* clsPresentacion::objDeclaracionDemasiadoGrande() const
{
    return objSalidas ? objSalidas->objDeclaracionDemasiadoGrande() : nullptr;
}

bool clsPresentacion::booPonerFicheroDisquette()
{
    return objSalidas && objSalidas->booPonerFicheroDisquette();
}

void clsPresentacion::DescartarFicheroDisquette()
{
    if (objSalidas)
        objSalidas->DescartarFicheroDisquette();
}

bool clsPresentacion::booObtenerInternet(rt::Collection& p_colErrores)
{
    return objSalidas && objSalidas->booObtenerInternet(*this, p_colErrores);
}

bool clsPresentacion::booAgregarNifsDeclarantes()
{
    bool ok = true;
    rt::Collection nifs;
    for (const auto& d : colDeclaraciones) {
        const bool anadido = rt::ignoreErrors([&] {
            const rt::Collection& valores = d->objDeclarante->colValores;
            const QString primero = valores.keyAt(1) ? *valores.keyAt(1) : kRetenedor;
            const QString nif =
                rt::trim(rt::ucase(ValoresDatos::strLeer(clsGestorObjetos(), valores, primero, QStringLiteral("NIF_RET_1"))));
            nifs.add(nif, nif);
        });
        ok = anadido && ok;
    }
    return ok;
}

bool clsPresentacion::booEsPersonaContacto(const rt::Collection& p_colValores, const QString& p_strObjeto,
                                           QString& p_strTelefono)
{
    bool es = false;
    rt::ignoreErrors([&] {
        const clsgestorObjetos& g = clsGestorObjetos();
        const QString propiedad =
            p_strObjeto == kPresentador ? QStringLiteral("NOMBRE_PRE") : QStringLiteral("NOMBRE_RET_1");
        const QString nombre = ValoresDatos::strLeerValores(g, p_colValores, p_strObjeto, propiedad);
        const QString contacto = ValoresDatos::strLeerValores(g, p_colValores, p_strObjeto, QStringLiteral("NOM_CONTACTO"));
        if (rt::trim(rt::ucase(contacto)) != rt::trim(rt::ucase(nombre)))
            return;
        const std::int32_t telefono =
            ValoresDatos::lngLeerValores(g, p_colValores, p_strObjeto, QStringLiteral("TEL_CONTACTO"));
        p_strTelefono = telefono == 0 ? QString() : QString::number(telefono);
        es = true;
    });
    return es;
}

namespace FuncionesEspecialesObjetos {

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
