#include "clsGrupoPerceptor.h"

#include "DatosRegistro.h"
#include "Principal.h"
#include "clsDeclaracion.h"
#include "clsPresentacion.h"

#include "ProcesadorFicheros.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

namespace {

const QString kPerceptor = QStringLiteral("PERCEPTOR");
const PropiedadRegistro kNifPer2(kPerceptor, QStringLiteral("NIF_PER_2"));
const PropiedadRegistro kNifRep2(kPerceptor, QStringLiteral("NIF_REP_2"));
const PropiedadRegistro kNifRet2(kPerceptor, QStringLiteral("NIF_RET_2"));
const PropiedadRegistro kSignoBase(kPerceptor, QStringLiteral("SIGNO_BASE"));
const PropiedadRegistro kBaseRetIC(kPerceptor, QStringLiteral("BASE_RET_IC"));
const PropiedadRegistro kRetIC(kPerceptor, QStringLiteral("RET_IC"));

QString texto(const rt::Collection& mao, const PropiedadRegistro& propiedad)
{
    const rt::Variant* v = valorMAO(mao, propiedad);
    return v ? v->toText() : QString();
}

// The perceptor's NIF, or its representative's when the perceptor's is blank.
QString nifPerceptor(const rt::Collection& mao)
{
    const QString nif = rt::trim(texto(mao, kNifPer2));
    return nif.isEmpty() ? rt::trim(texto(mao, kNifRep2)) : nif;
}

} // namespace

bool clsGrupoPerceptor::booValidar(const QString& p_strRegistro, rt::Collection& p_colErrores)
{
    const QString titulo = QStringLiteral("Validar");
    bool ok = true;
    rt::Collection& mao = m_MAO;
    QString tipo;
    m_strFormato.clear();
    if (!rt::trap(titulo, [&] { ok = objDeclaracion->objPresentacion->objProcesadorFicheros->booFTO_MAO(p_strRegistro, mao, tipo); }) ||
        !ok)
        return false;
    m_strFormato = tipo;
    clsPresentacion& presentacion = *objDeclaracion->objPresentacion;
    clsValidaciones188& reglas = *presentacion.objValidaciones;
    ok = rt::trap(titulo, [&] { reglas.strReferencia = objDeclaracion->strReferencia(); });
    if (tipo != u"2")
        return ok;
    const QString nif = nifPerceptor(mao);
    auto comprobar = [&](auto&& regla) {
        bool r = false;
        if (!rt::trap(titulo, [&] { r = regla(); }))
            r = false;
        ok = r && ok;
    };
    comprobar([&] { return reglas.booValidarTopesImportes(mao, kPerceptor, QStringLiteral("2"), nif, p_colErrores); });
    comprobar([&] {
        return reglas.booValidarDatosObligatorios(presentacion.clsGestorObjetos(), *mao.object<rt::Collection>(kPerceptor),
                                                  kPerceptor, QStringLiteral("2"), nif, p_colErrores);
    });
    comprobar([&] {
        return reglas.booValidarModeloEjercicio(DatosRegistro::mao(mao), kPerceptor, QStringLiteral("2"),
                                                objDeclaracion->intEjercicio(), nif, p_colErrores);
    });
    comprobar([&] { return booValidarRegistro(mao, p_colErrores); });
    comprobar([&] { return reglas.booValidarDatosPerceptor(mao, p_colErrores); });
    if (ok)
        comprobar([&] { return booAcumularDatosPerceptor(mao); });
    return ok;
}

bool clsGrupoPerceptor::booValidarRegistro(rt::Collection& p_MAO, rt::Collection& p_colErrores)
{
    bool ok = true;
    const bool ran = rt::trap(QStringLiteral("Validar Registro"), [&] {
        clsPresentacion& p = *objDeclaracion->objPresentacion;
        auto coleccionar = [&](const QString& codigo) {
            ok = false;
            Principal::ColeccionarError(p.clsGestorMensajes(), p.clsGestorParametros(), p.clsGestorErrores(), codigo,
                                        QStringLiteral("GRV"), p.intNumeroDeclaracion(), objDeclaracion->strReferencia(),
                                        p_colErrores, QString());
        };
        const QString r = rt::trim(texto(p_MAO, kNifRet2));
        if (r != objDeclaracion->strNifDeclarante())
            coleccionar(QStringLiteral("130"));
        if (r == nifPerceptor(p_MAO))
            coleccionar(QStringLiteral("230"));
    });
    return ran && ok;
}

bool clsGrupoPerceptor::booAcumularDatosPerceptor(rt::Collection& p_MAO)
{
    return rt::trap(QStringLiteral("Acumular Datos del Perceptor"), [&] {
        const clsgestorObjetos& g = objDeclaracion->objPresentacion->clsGestorObjetos();
        const DatosRegistro datos = DatosRegistro::mao(p_MAO);
        rt::Variant signo{QString()};
        rt::Variant base{rt::Amount()};
        rt::Variant retencion{rt::Amount()};
        if (!datos.RecuperarValor(g, kSignoBase, signo) || !datos.RecuperarValor(g, kBaseRetIC, base) ||
            !datos.RecuperarValor(g, kRetIC, retencion))
            rt::throwError(rt::errTypeMismatch);
        const QString s = rt::trim(signo.asString());
        std::int32_t pos = lngTotalPerceptores_Pos;
        std::int32_t neg = lngTotalPerceptores_Neg;
        rt::Amount basePos = curBaseRIC_Pos;
        rt::Amount baseNeg = curBaseRIC_Neg;
        if (s.isEmpty()) {
            if (__builtin_add_overflow(pos, 1, &pos))
                rt::throwError(rt::errOverflow);
            basePos += base.asAmount();
        } else if (s == u"N") {
            if (__builtin_add_overflow(neg, 1, &neg))
                rt::throwError(rt::errOverflow);
            baseNeg += base.asAmount();
        }
        const rt::Amount ret = curRetIC + retencion.asAmount();
        lngTotalPerceptores_Pos = pos;
        lngTotalPerceptores_Neg = neg;
        curBaseRIC_Pos = basePos;
        curBaseRIC_Neg = baseNeg;
        curRetIC = ret;
    });
}
