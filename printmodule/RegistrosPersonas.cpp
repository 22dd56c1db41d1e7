#include "RegistrosPersonas.h"

#include "ObjetosPresentacion.h"
#include "Principal.h"
#include "ValoresDatos.h"
#include "clsDeclaracion.h"
#include "clsPresentacion.h"

#include "ProcesadorFicheros.h"

#include "runtime/Error.h"

namespace {

const QString kTitulo = QStringLiteral("Cargar Registro");

// Runs one step of a load: a fault shows the load's box and fails the step.
template <class Paso> bool paso(Paso&& p_Paso)
{
    bool ok = false;
    if (!rt::trap(kTitulo, [&] { ok = p_Paso(); }))
        return false;
    return ok;
}

void coleccionar(clsPresentacion& p, const QString& codigo, const QString& referencia, rt::Collection& errores)
{
    Principal::ColeccionarError(p.clsGestorMensajes(), p.clsGestorParametros(), p.clsGestorErrores(), codigo,
                                QStringLiteral("GRV"), p.intNumeroDeclaracion(), referencia, errores, QString());
}

QString textoMAO(const rt::Collection& mao, const QString& objeto, const QString& propiedad)
{
    const rt::Variant* o = mao.find(objeto);
    if (!o)
        return QString();
    const auto campos = o->as<rt::Collection>();
    const rt::Variant* v = campos ? campos->find(propiedad) : nullptr;
    return v ? v->toText() : QString();
}

} // namespace

bool clsPresentador::booCargarRegistro(clsPresentacion& p_Presentacion, const QString& p_strRegistro,
                                       rt::Collection& p_colErrores, QString p_strTipo, bool& p_booDatosObligatoriosOK)
{
    const QString kObjeto = QStringLiteral("PRESENTADOR");
    const int esperado = p_strTipo == u"6" ? 1 : 0;
    if (colRegistros.size() != esperado) {
        rt::trap(kTitulo, [&] { coleccionar(p_Presentacion, QStringLiteral("020"), p_Presentacion.strReferencia(), p_colErrores); });
        return false;
    }
    bool ok = true;
    rt::Collection mao;
    ok = paso([&] {
             colRegistros.append(p_strRegistro);
             return p_Presentacion.objProcesadorFicheros->booFTO_MAO(p_strRegistro, mao, p_strTipo);
         }) && ok;
    if (ok)
        ok = paso([&] {
            return FuncionesEspecialesObjetos::booMAO_MEM(p_Presentacion.clsGestorObjetos(), mao, colValores, kObjeto);
        });
    if (!ok)
        return false;
    clsValidaciones188& reglas = *p_Presentacion.objValidaciones;
    QString nif;
    ok = paso([&] {
             reglas.strReferencia = p_Presentacion.strReferencia();
             nif = ValoresDatos::strLeer(p_Presentacion.clsGestorObjetos(), colValores, kObjeto, QStringLiteral("NIF_PRE_0"));
             return true;
         }) && ok;
    if (!paso([&] {
            return reglas.booValidarDatosObligatorios(p_Presentacion.clsGestorObjetos(),
                                                      ValoresDatos::objeto(colValores, kObjeto), kObjeto, p_strTipo,
                                                      nif, p_colErrores);
        })) {
        p_booDatosObligatoriosOK = false;
    }
    ok = paso([&] {
             return reglas.booValidarModeloEjercicio(DatosRegistro::objetos(colValores), kObjeto, p_strTipo,
                                                     p_Presentacion.intEjercicio(), nif, p_colErrores);
         }) && ok;
    if (p_strTipo == u"6")
        ok = paso([&] { return reglas.booValidarDatosPresentador(colValores, p_colErrores); }) && ok;
    return ok;
}

bool clsDeclarante::booCargarRegistro(clsDeclaracion& p_Declaracion, const QString& p_strRegistro,
                                      rt::Collection& p_colErrores, QString p_strTipo, bool& p_booDatosObligatoriosOK)
{
    const QString kRetenedor = QStringLiteral("RETENEDOR");
    const QString kDec188 = QStringLiteral("DEC_188");
    clsPresentacion& presentacion = *p_Declaracion.objPresentacion;
    const clsgestorObjetos& g = presentacion.clsGestorObjetos();
    bool ok = true;
    int esperado = 0;
    if (p_strTipo == u"1") {
        rt::trap(kTitulo, [&] {
            FuncionesEspecialesObjetos::booAgregarObjeto(g, kRetenedor, colValores);
            FuncionesEspecialesObjetos::booAgregarObjeto(g, kDec188, colValores);
        });
    } else if (p_strTipo == u"8") {
        esperado = 1;
    }
    ok = paso([&] {
             const qsizetype n = presentacion.objPresentador->colRegistros.size();
             if (n == 0 || n == 2)
                 return true;
             coleccionar(presentacion, QStringLiteral("030"), presentacion.strReferencia(), p_colErrores);
             return false;
         }) && ok;
    ok = paso([&] {
             if (colRegistros.size() == esperado)
                 return true;
             coleccionar(presentacion, QStringLiteral("050"), presentacion.strReferencia(), p_colErrores);
             return false;
         }) && ok;
    if (ok)
        colRegistros.append(p_strRegistro);
    rt::Collection mao;
    if (ok)
        ok = paso([&] { return presentacion.objProcesadorFicheros->booFTO_MAO(p_strRegistro, mao, p_strTipo); });
    clsValidaciones188& reglas = *presentacion.objValidaciones;
    if (ok) {
        ok = paso([&] {
            const bool uno = p_strTipo == u"1";
            reglas.strReferencia = uno ? presentacion.strReferencia() : textoMAO(mao, kRetenedor, QStringLiteral("REF_8"));
            const QString nif = textoMAO(mao, kRetenedor, uno ? QStringLiteral("NIF_RET_1") : QStringLiteral("NIF_RET_8"));
            return reglas.booValidarTopesImportes(mao, kDec188, p_strTipo, nif, p_colErrores);
        });
    }
    if (ok) {
        ok = paso([&] { return FuncionesEspecialesObjetos::booMAO_MEM(g, mao, colValores, kRetenedor); });
        ok = paso([&] { return FuncionesEspecialesObjetos::booMAO_MEM(g, mao, colValores, kDec188); }) && ok;
    }
    if (ok) {
        QString nif;
        ok = paso([&] {
            reglas.strReferencia = p_Declaracion.strReferencia();
            nif = ValoresDatos::strLeer(g, colValores, kRetenedor, QStringLiteral("NIF_RET_1"));
            return true;
        });
        bool obligatorios = false;
        if (!rt::trap(kTitulo, [&] { obligatorios = booValidarObligatorios(p_Declaracion, nif, p_colErrores, p_strTipo); }))
            ok = false;
        if (!obligatorios)
            p_booDatosObligatoriosOK = false;
        ok = paso([&] {
                 return reglas.booValidarModeloEjercicio(DatosRegistro::objetos(colValores), kRetenedor, p_strTipo,
                                                         p_Declaracion.intEjercicio(), nif, p_colErrores);
             }) && ok;
        if (p_strTipo == u"8") {
            ok = paso([&] { return reglas.booValidarDatosDeclarante(colValores, p_colErrores); }) && ok;
            ok = paso([&] { return reglas.booValidarDatosDeclaracion(colValores, p_colErrores); }) && ok;
        }
        if (ok)
            booAdicionalCargado = p_strTipo == u"8";
    }
    return ok;
}

bool clsDeclarante::booValidarObligatorios(clsDeclaracion& p_Declaracion, const QString& p_strNif,
                                           rt::Collection& p_colErrores, const QString& p_strTipo)
{
    clsPresentacion& presentacion = *p_Declaracion.objPresentacion;
    clsValidaciones188& reglas = *presentacion.objValidaciones;
    const clsgestorObjetos& g = presentacion.clsGestorObjetos();
    bool ok = true;
    for (const QString& objeto : {QStringLiteral("RETENEDOR"), QStringLiteral("DEC_188")}) {
        bool r = false;
        rt::trap(QStringLiteral("Validar Obligatorios"), [&] {
            r = reglas.booValidarDatosObligatorios(g, ValoresDatos::objeto(colValores, objeto), objeto, p_strTipo, p_strNif,
                                                   p_colErrores);
        });
        ok = r && ok;
    }
    return ok;
}
