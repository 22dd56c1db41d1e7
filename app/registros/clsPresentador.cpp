#include "clsPresentador.h"

#include "Literales.h"
#include "RegistrosComun.h"
#include "TESVA_MAIN.h"
#include "clsGesVal188.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

using namespace registros;

namespace {
const QString kPresentador = QStringLiteral("PRESENTADOR");
const QString kPersona = QStringLiteral("DATOS_PERSONA_PRESENTADOR");
const QString kConexion = QStringLiteral("DATOS_PRESENTADOR");
} // namespace

bool clsPresentador::booNUEVO(rt::Collection& p_Datos)
{
    return rt::trap(QStringLiteral("Nuevo Presentador"), [&] {
        p_Datos.clear();
        m_ctx.objGestorObjetos->booCrearObjeto(kPresentador, p_Datos);
    });
}

bool clsPresentador::booBAS_MEM(rt::Collection& p_Datos)
{
    bool ok = false;
    rt::trap(QStringLiteral("(Presentador) BAS->MEM"), [&] {
        booNUEVO(p_Datos);
        rt::Collection datos = conjunto({{kPresentador, &p_Datos}});
        m_ctx.objGestorObjetos->AsignarValor(kPresentador, QStringLiteral("COD_PRESENTADOR"), kPresentador, p_Datos);
        ok = m_ctx.RecuperarDatosConexion(kConexion, datos) && m_ctx.RecuperarDatosConexion(kPersona, datos);
    });
    return ok;
}

bool clsPresentador::booMEM_BAS(rt::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma)
{
    bool ok = false;
    Transaccion transaccion(m_ctx, p_strIdioma);
    if (!transaccion.booIniciada())
        return false;
    rt::trap(QStringLiteral("(Presentador) MEM->BAS"), [&] {
        rt::Collection sql;
        const bool persona =
            booGenerar(m_ctx, p_booAlta ? Sentencia::Insert : Sentencia::Update, kPersona, p_Datos, sql);
        const bool presentador = booGenerar(m_ctx, Sentencia::Update, kConexion, p_Datos, sql);
        if (!persona || !presentador)
            return;
        if (!p_booAlta) {
            ok = booEjecutar(m_ctx, sql, 1) && booEjecutar(m_ctx, sql, 2);
            return;
        }
        if (booEjecutar(m_ctx, sql, 1, true, false)) {
            ok = booEjecutar(m_ctx, sql, 2);
            return;
        }
        if (!m_ctx.objBDEscritura->booClaveDuplicada())
            return;
        // The person row exists (the presenter is also a declarant, for instance): it takes
        // the presenter's values.
        if (!booEjecutar(m_ctx, sql, 2))
            return;
        ok = booGenerar(m_ctx, Sentencia::Update, kPersona, p_Datos, sql) && booEjecutar(m_ctx, sql, 3);
    });
    return transaccion.terminar(ok);
}

bool clsPresentador::booELIMINAR(rt::Collection& p_Datos, const QString& p_strIdioma)
{
    bool ok = false;
    Transaccion transaccion(m_ctx, p_strIdioma);
    if (!transaccion.booIniciada())
        return false;
    rt::trap(QStringLiteral("(Presentador) ELIMINAR"), [&] {
        // The single presenter row stays, emptied, so that a later store finds it again; the
        // person row goes only when nobody else uses the NIF.
        const QString nif = p_Datos.item(QStringLiteral("NIF")).toText();
        rt::Collection vacio;
        booNUEVO(vacio);
        m_ctx.objGestorObjetos->AsignarValor(kPresentador, QStringLiteral("COD_PRESENTADOR"), kPresentador, vacio);
        rt::Collection vaciado = conjunto({{kPresentador, &vacio}});
        rt::Collection actual = conjunto({{kPresentador, &p_Datos}});
        rt::Collection sql, borrado;
        if (!booGenerar(m_ctx, Sentencia::Update, kConexion, vaciado, sql) ||
            !booGenerar(m_ctx, Sentencia::Delete, kPersona, actual, borrado))
            return;
        if (!booEjecutar(m_ctx, sql, 1))
            return;
        QString usos;
        const QString valor = literales::strTexto(nif);
        if (!booValorConsulta(m_ctx,
                              QStringLiteral("SELECT (SELECT COUNT(*) FROM DECLARANTE WHERE NIF = %1) + "
                                             "(SELECT COUNT(*) FROM PERCEPTOR WHERE NIF = %1)")
                                  .arg(valor),
                              usos))
            return;
        ok = rt::val(usos) > 0 || booEjecutar(m_ctx, borrado, 1);
    });
    return transaccion.terminar(ok);
}

bool clsPresentador::booObtenerRegistros(rt::Collection& p_Presentador, rt::Collection& p_Otros,
                                         rt::Collection& p_Registros)
{
    return rt::trap(QStringLiteral("(Presentador) ObtenerRegistros"), [&] {
        GenerarLineas(m_ctx, {{&p_Presentador, kPresentador, false}, {&p_Otros, QStringLiteral("OTROS"), false}},
                      {"0", "6"}, p_Registros);
    });
}

bool clsPresentador::booValidar(rt::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma)
{
    bool ok = false;
    rt::trap(QStringLiteral("(Presentador) Validar"), [&] {
        rt::Collection errores;
        if (m_ctx.objGesVal188->booValidarPresentador(*p_Datos.object<rt::Collection>(kPresentador), p_strIdioma,
                                                      errores)) {
            ok = true;
            return;
        }
        if (!errores.isEmpty())
            MostrarPrimerError(m_ctx, errores, kPresentador, p_strIdioma, p_strProp);
    });
    return ok;
}

void clsPresentador::Calcular(rt::Collection& p_Datos)
{
    rt::trap(QStringLiteral("Calcular"), [&] {
        if (texto(p_Datos, QStringLiteral("TIPO_CONTACTO")).toUpper() == u"P")
            m_ctx.objGestorObjetos->AsignarValor(kPresentador, QStringLiteral("NOM_CONTACTO"),
                                                 p_Datos.item(QStringLiteral("NOMBRE")).toText(), p_Datos);
    });
}
