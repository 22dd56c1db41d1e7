/*
 * Creates, loads, stores, clears, checks and totals the DEC_188 summary, and reads the perceptors
 * of a declarant. Loading and writing go through the DATOS_DEC_188 connection with a data set that
 * pairs the summary with its declarant. The writing methods open a Transaccion, work inside
 * rt::trap and hand the outcome to terminar, so an error raised on the way ends as a false result.
 * Calcular changes only the collection in memory, so a new total reaches the database when
 * booMEM_BAS is called afterwards.
 */
#include "clsDeclaracion.h"

#include "Literales.h"
#include "RegistrosComun.h"
#include "TESVA_MAIN.h"
#include "clsGesVal188.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "runtime/Amount.h"
#include "runtime/Error.h"

using namespace registros;

namespace {
const QString kDec188 = QStringLiteral("DEC_188");
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kConexion = QStringLiteral("DATOS_DEC_188");
} // namespace

// These are property names of the DEC_188 object, which Calcular looks up one by one, so they are
// keys and not captions to translate.
const char* const clsDeclaracion::kMeses[12] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO",
                                                "JULIO", "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

bool clsDeclaracion::booNUEVA(rt::Collection& p_Datos)
{
    return rt::trap(QStringLiteral("Declaración NUEVA"), [&] {
        p_Datos.clear();
        m_ctx.objGestorObjetos->booCrearObjeto(kDec188, p_Datos);
    });
}

bool clsDeclaracion::booBAS_MEM(rt::Collection& p_Datos, rt::Collection& p_Retenedor)
{
    bool ok = false;
    rt::trap(QStringLiteral("(Declaración) BAS->MEM"), [&] {
        if (!booNUEVA(p_Datos))
            return;
        // The set is built from the addresses of the caller's collections, so what the connection
        // reads ends up in p_Datos.
        rt::Collection datos = conjunto({{kDec188, &p_Datos}, {kDeclarante, &p_Retenedor}});
        ok = m_ctx.RecuperarDatosConexion(kConexion, datos);
    });
    return ok;
}

bool clsDeclaracion::booMEM_BAS(rt::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma)
{
    bool ok = false;
    Transaccion transaccion(m_ctx, p_strIdioma);
    if (!transaccion.booIniciada())
        return false;
    // `ok` turns true only in the last step; an early return or a trapped error therefore reaches
    // terminar as false.
    rt::trap(QStringLiteral("(Declaración) MEM->BAS"), [&] {
        rt::Collection sql;
        if (!p_booAlta && !booGenerar(m_ctx, Sentencia::Update, kConexion, p_Datos, sql))
            return;
        // No statement for a new summary: an error.
        ok = booEjecutar(m_ctx, sql, 1) && booRegistroEncontrado(m_ctx, p_strIdioma);
    });
    return transaccion.terminar(ok);
}

bool clsDeclaracion::booELIMINAR(rt::Collection& p_Datos, rt::Collection& p_Retenedor, const QString& p_strIdioma)
{
    bool ok = false;
    Transaccion transaccion(m_ctx, p_strIdioma);
    if (!transaccion.booIniciada())
        return false;
    rt::trap(QStringLiteral("(Declaración) ELIMINAR"), [&] {
        // The summary's columns are the declarant row's: deleting it would take the
        // declarant, so its columns go back to a fresh summary's values instead.
        rt::Collection vacia;
        if (!booNUEVA(vacia))
            return;
        rt::Collection datos = conjunto({{kDec188, &vacia}, {kDeclarante, &p_Retenedor}});
        rt::Collection sql;
        ok = booGenerar(m_ctx, Sentencia::Update, kConexion, datos, sql) && booEjecutar(m_ctx, sql, 1);
        // The caller's summary is reset only once the update has run, so a failed statement leaves
        // its values as they were.
        if (ok)
            booNUEVA(p_Datos);
    });
    return transaccion.terminar(ok);
}

bool clsDeclaracion::booValidar(rt::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma)
{
    bool ok = false;
    rt::trap(QStringLiteral("(Declaración) Validar"), [&] {
        rt::Collection errores;
        if (m_ctx.objGesVal188->booValidarDeclaracion(*p_Datos.object<rt::Collection>(kDec188), p_strIdioma,
                                                      errores)) {
            ok = true;
            return;
        }
        // A refusal that lists no errors shows nothing and still returns false.
        if (!errores.isEmpty())
            MostrarPrimerError(m_ctx, errores, kDec188, p_strIdioma, p_strProp);
    });
    return ok;
}

void clsDeclaracion::Calcular(rt::Collection& p_Datos)
{
    rt::trap(QStringLiteral("Calcular"), [&] {
        rt::Amount total;
        for (const char* mes : kMeses) {
            rt::Amount importe;
            // A month that is missing or cannot be read as an amount counts as zero instead of
            // stopping the sum: ENERO 100.10, FEBRERO unreadable and MARZO 50.05, with the rest at
            // zero, give 150.15.
            rt::ignoreErrors([&] { importe = p_Datos.item(QLatin1String(mes)).asAmount(); });
            total += importe;
        }
        m_ctx.objGestorObjetos->AsignarValor(kDec188, QStringLiteral("TOTAL"), total, p_Datos);
    });
}

namespace {
QString sqlPerceptores(const QString& nif)
{
    // The order of the columns matters: clsPerceptor reads NIF, COD_REP and COD_PER from these
    // rows by positions 1, 2 and 3.
    return QStringLiteral("SELECT NIF, COD_REP, COD_PER, NOMBRE FROM LST02 WHERE NIF_DEC = ") + literales::strTexto(nif) +
           QStringLiteral(" ORDER BY NOMBRE");
}
} // namespace

bool clsDeclaracion::booObtenerPerceptores(const QString& p_strNifRet, rt::Collection& p_Datos)
{
    return rt::trap(QStringLiteral("Obtener Perceptores"),
                    [&] { m_ctx.objBDEscritura->booRecuperarDatosSQL(sqlPerceptores(p_strNifRet), p_Datos, false); });
}

bool clsDeclaracion::booRecorrerPerceptores(const QString& p_strNifRet,
                                            const std::function<bool(rt::CollectionRef)>& p_alLeer)
{
    // The result tells only whether an error was raised; a callback that stops the reading early
    // does not make it false.
    return rt::trap(QStringLiteral("Obtener Perceptores"),
                    [&] { m_ctx.objBDEscritura->booRecorrerDatosSQL(sqlPerceptores(p_strNifRet), p_alLeer, false); });
}
