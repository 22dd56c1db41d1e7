#include "clsRetenedor.h"

#include "Literales.h"
#include "RegistrosComun.h"
#include "TESVA_MAIN.h"
#include "clsGesVal188.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

using namespace registros;

namespace {
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kPersona = QStringLiteral("DATOS_PERSONA_RETENEDOR");
const QString kRetenedor = QStringLiteral("DATOS_RETENEDOR");
} // namespace

bool clsRetenedor::booNUEVO(rt::Collection& p_Datos)
{
    return rt::trap(QStringLiteral("NUEVO Retenedor"), [&] {
        p_Datos.clear();
        m_ctx.objGestorObjetos->booCrearObjeto(kDeclarante, p_Datos);
    });
}

bool clsRetenedor::booBAS_MEM(rt::Collection& p_Datos, QString p_strNif)
{
    bool ok = false;
    rt::trap(QStringLiteral("(Retenedor) BAS->MEM"), [&] {
        p_strNif = rt::trim(p_strNif.toUpper());
        if (!booNUEVO(p_Datos))
            return;
        rt::Collection datos = conjunto({{kDeclarante, &p_Datos}});
        if (p_strNif.isEmpty()) {
            ok = true;
            return;
        }
        m_ctx.objGestorObjetos->AsignarValor(kDeclarante, QStringLiteral("NIF"), p_strNif, p_Datos);
        ok = m_ctx.RecuperarDatosConexion(kPersona, datos) && m_ctx.RecuperarDatosConexion(kRetenedor, datos);
    });
    return ok;
}

bool clsRetenedor::booMEM_BAS(rt::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma)
{
    bool ok = false;
    Transaccion transaccion(m_ctx, p_strIdioma);
    if (!transaccion.booIniciada())
        return false;
    rt::trap(QStringLiteral("(Retenedor) MEM->BAS"), [&] {
        rt::Collection sql;
        const Sentencia tipo = p_booAlta ? Sentencia::Insert : Sentencia::Update;
        if (!booGenerar(m_ctx, tipo, kPersona, p_Datos, sql) || !booGenerar(m_ctx, tipo, kRetenedor, p_Datos, sql))
            return;
        if (!p_booAlta) {
            ok = booEjecutar(m_ctx, sql, 1) && booEjecutar(m_ctx, sql, 2) && booRegistroEncontrado(m_ctx, p_strIdioma);
            return;
        }
        ok = booInsertarConPersona(m_ctx, sql, p_Datos, kPersona, 1, p_strIdioma, true);
    });
    return transaccion.terminar(ok);
}

bool clsRetenedor::booExiste(const QString& p_strNif)
{
    return m_ctx.booExisteRetenedor(rt::trim(p_strNif.toUpper()));
}

bool clsRetenedor::booELIMINAR(rt::Collection& p_Datos, const QString& p_strIdioma)
{
    bool ok = false;
    Transaccion transaccion(m_ctx, p_strIdioma);
    if (!transaccion.booIniciada())
        return false;
    rt::trap(QStringLiteral("(Retenedor) ELIMINAR"), [&] {
        rt::Collection datos = conjunto({{kDeclarante, &p_Datos}});
        rt::Collection sql;
        ok = booGenerar(m_ctx, Sentencia::Delete, kRetenedor, datos, sql) && booEjecutar(m_ctx, sql, 1);
    });
    return transaccion.terminar(ok);
}

bool clsRetenedor::booObtenerRegistros(rt::Collection& p_Retenedor, rt::Collection& p_Declaracion,
                                       rt::Collection& p_Otros, rt::Collection& p_Registros)
{
    return rt::trap(QStringLiteral("(Retenedor) ObtenerRegistros"), [&] {
        GenerarLineas(m_ctx,
                      {{&p_Retenedor, kDeclarante, true},
                       {&p_Declaracion, QStringLiteral("DEC_188"), true},
                       {&p_Otros, QStringLiteral("OTROS"), true}},
                      {"1", "8"}, p_Registros);
    });
}

bool clsRetenedor::booValidar(rt::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma)
{
    bool ok = false;
    rt::trap(QStringLiteral("(Retenedor) Validar"), [&] {
        rt::Collection errores;
        auto retenedor = p_Datos.object<rt::Collection>(kDeclarante);
        if (m_ctx.objGesVal188->booValidarRetenedor(*retenedor, p_strIdioma, errores)) {
            ok = true;
            return;
        }
        if (!errores.isEmpty())
            MostrarPrimerError(m_ctx, errores, kDeclarante, p_strIdioma, p_strProp);
    });
    return ok;
}

void clsRetenedor::Calcular(rt::Collection& p_Presentador, rt::Collection& p_Retenedor)
{
    rt::trap(QStringLiteral("Calcular"), [&] {
        auto& objetos = *m_ctx.objGestorObjetos;
        const QString tipo = texto(p_Retenedor, QStringLiteral("TIPO_CONTACTO")).toUpper();
        if (tipo == u"P") {
            for (const char* p : {"NOM_CONTACTO", "TEL_CONTACTO"})
                objetos.AsignarValor(kDeclarante, QLatin1String(p),
                                     p_Presentador.item(QLatin1String(p)).toText(), p_Retenedor);
        } else if (tipo == u"R") {
            objetos.AsignarValor(kDeclarante, QStringLiteral("NOM_CONTACTO"),
                                 p_Retenedor.item(QStringLiteral("NOMBRE")).toText(), p_Retenedor);
        }
    });
}

void clsRetenedor::Recalcular_Perceptores(rt::Collection& p_Datos)
{
    rt::trap(QStringLiteral("Recalcular_Perceptores"), [&] {
        const QString nif = p_Datos.item(QStringLiteral("NIF")).toText();
        const QString sql =
            QStringLiteral("UPDATE PERCEPTOR SET MEDIADOR = ' ', CLAVE = 0, COD_EMISOR = '%1', PAGO = 0, "
                           "TIPO_COD = ' ', COD_CV = '%2', ING_EJ_ANT = 0, GASTOS = 0 WHERE NIF_DEC = ")
                .arg(QString(12, u' '), QString(20, u' ')) +
            literales::strTexto(nif);
        m_ctx.objBDEscritura->booEjecutarSQL(sql, true, true);
    });
}
