/*
 * Loads, stores, deletes, checks and calculates perceptors, and turns them into the lines of the
 * return. A perceptor is spread over two tables, PERCEPTOR for its own row and PERSONAS for the
 * person, so most work goes through two connections on one data set that also holds the declarant.
 * booMEM_BAS first fixes the codes with booAsignarCodigos and then writes, all in one transaction.
 * booRecorrerPerceptores walks a declarant's perceptors with a single joined query where it can,
 * and falls back to booBAS_MEM where it cannot. COD_REP "0" means no representative and decides
 * which name and NIF field apply.
 */
#include "clsPerceptor.h"

#include "FuncConversionYColecciones.h"
#include "clsDeclaracion.h"
#include "clsGestorConexSQL.h"
#include "Literales.h"
#include "RegistrosComun.h"
#include "TESVA_MAIN.h"
#include "clsGesVal188.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "runtime/Amount.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

using namespace registros;

namespace {
const QString kPerceptor = QStringLiteral("PERCEPTOR");
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kRegPerceptor = QStringLiteral("REG_PERCEPTOR");
const QString kPersona = QStringLiteral("DATOS_PERSONA_PERCEPTOR");
const QString kConexion = QStringLiteral("DATOS_PERCEPTOR");
// booCalcularRegPerceptor compares EJ_DEVENGO with this year.
constexpr std::int32_t kEjercicio = 2003;

// A missing property or a value that is no amount raises here, so callers use it inside a trap.
rt::Amount importe(const rt::Collection& o, const char* p)
{
    return o.item(QLatin1String(p)).asAmount();
}

// A perceptor's value read for its line, under a key folded once; a missing one raises as
// reading a missing key does.
const rt::Variant& valorDe(const rt::Collection& o, const rt::CollectionKey& clave)
{
    const rt::Variant* v = o.find(clave);
    if (!v)
        rt::throwError(rt::errInvalidCall);
    // The reference points into the collection, so it has to be used before that entry is changed
    // or removed.
    return *v;
}
} // namespace

bool clsPerceptor::booNUEVO(rt::Collection& p_Datos)
{
    return rt::trap(QStringLiteral("Perceptor NUEVO"), [&] {
        p_Datos.clear();
        m_ctx.objGestorObjetos->booCrearObjeto(kPerceptor, p_Datos);
    });
}

bool clsPerceptor::booBAS_MEM(rt::Collection& p_Datos, rt::Collection& p_Retenedor, const QString& p_strNif,
                              const QString& p_strCodRep, std::int32_t p_lngCodPer)
{
    bool ok = false;
    rt::trap(QStringLiteral("(Perceptor) BAS->MEM"), [&] {
        if (!booNUEVO(p_Datos))
            return;
        rt::Collection datos = conjunto({{kPerceptor, &p_Datos}, {kDeclarante, &p_Retenedor}});
        // Without a usable key the result is a new, empty perceptor and true, not a failure. The
        // code is compared as text, so an empty COD_REP also counts as unusable, being less than
        // "0".
        if (p_strNif.isEmpty() || p_strCodRep < u"0" || p_lngCodPer <= 0) {
            ok = true;
            return;
        }
        auto& objetos = *m_ctx.objGestorObjetos;
        // The key goes into the object first because the connections take their search values from
        // the data set.
        objetos.AsignarValor(kPerceptor, QStringLiteral("NIF"), p_strNif, p_Datos);
        objetos.AsignarValor(kPerceptor, QStringLiteral("COD_REP"), p_strCodRep, p_Datos);
        objetos.AsignarValor(kPerceptor, QStringLiteral("COD_PER"), p_lngCodPer, p_Datos);
        // The person is looked up by the NIF that the perceptor's row has just loaded, so the two
        // reads cannot change places.
        ok = m_ctx.RecuperarDatosConexion(kConexion, datos) && m_ctx.RecuperarDatosConexion(kPersona, datos);
    });
    return ok;
}

namespace {
// The declarant's perceptors as the perceptor list orders them (its view LST02: by the
// person's name, or the representative's for a represented perceptor), each with the columns
// of its own row and of its person that the two connections read, under names of their own
// (a result's name read twice would give its first column), and whether its person is the
// row that the look-up by the perceptor's NIF finds.
struct LecturaPerceptores {
    QString sql;
    // Positions in a row count from 1. The two `desde` fields give the number of columns ahead of
    // their block, while the other two are the positions of the columns themselves.
    int desdePerceptor = 0, desdePersona = 0, columnaNifDec = 0, columnaPersona = 0;

    // Builds the query from the columns that the two connections declare. It returns false, and
    // the caller reads by key instead, when the tables are not the two expected or NIF_DEC is not
    // among the perceptor's columns.
    bool preparar(clsGestorConexSQL& conexiones, const QString& nifRet)
    {
        QString tablaPer, tablaPersona;
        QStringList per, persona;
        if (!conexiones.booColumnasSELECT(kConexion, tablaPer, per) ||
            !conexiones.booColumnasSELECT(kPersona, tablaPersona, persona) || tablaPer != u"[PERCEPTOR]" ||
            tablaPersona != u"[PERSONAS]")
            return false;
        // NIF_DEC has to be in the row because the loader checks it against the declarant asked
        // for.
        const int nifDec = int(per.indexOf(QStringLiteral("[NIF_DEC]")));
        if (nifDec < 0)
            return false;
        static const QString nombre = QStringLiteral("CASE WHEN R.COD_REP = 0 THEN P.NOMBRE ELSE R.NOMBRE_REP END COLLATE FOLD");
        sql = QStringLiteral("SELECT R.NIF AS NIF, R.COD_REP AS COD_REP, R.COD_PER AS COD_PER, ") + nombre +
              QStringLiteral(" AS NOMBRE");
        // The four fixed columns come first. With 10 perceptor columns and 6 of the person, the
        // perceptor takes C_5 to C_14, desdePersona is 14, the person takes C_15 to C_20 and
        // columnaPersona is 21; a NIF_DEC in first place gives columnaNifDec 5.
        int n = 4;
        desdePerceptor = n;
        for (const QString& c : std::as_const(per))
            sql += QStringLiteral(", R.") + c + QStringLiteral(" AS C_") + QString::number(++n);
        desdePersona = n;
        for (const QString& c : std::as_const(persona))
            sql += QStringLiteral(", P.") + c + QStringLiteral(" AS C_") + QString::number(++n);
        columnaPersona = ++n;
        // Gives 1 when the joined person also matches the trimmed NIF, and NULL when the left join
        // found no person. Only 1 lets the loader take the person from this row.
        sql += QStringLiteral(", P.NIF = TRIM(R.NIF) AS C_") + QString::number(n);
        columnaNifDec = desdePerceptor + nifDec + 1;
        sql += QStringLiteral(" FROM PERCEPTOR AS R LEFT JOIN PERSONAS AS P ON P.NIF = R.NIF WHERE R.NIF_DEC = ") +
               literales::strTexto(nifRet) + QStringLiteral(" ORDER BY ") + nombre;
        return true;
    }
};
} // namespace

// Gives the callback each row together with a function that loads the full perceptor on request,
// so rows that are only looked at cost no further work. That function refers to the row and to
// locals of this method, so it must be called during the callback and never kept.
bool clsPerceptor::booRecorrerPerceptores(
    rt::Collection& p_Retenedor, const QString& p_strNifRet,
    const std::function<bool(const rt::CollectionRef&, const Cargar&)>& p_alLeer)
{
    LecturaPerceptores lectura;
    if (!lectura.preparar(*m_ctx.objGestorConexSQL, p_strNifRet)) {
        // Connections of another shape: each perceptor read by its key.
        return clsDeclaracion(m_ctx).booRecorrerPerceptores(p_strNifRet, [&](rt::CollectionRef fila) {
            const Cargar cargar = [&](rt::Collection& p_Datos) {
                // Positions 1 to 3 are the NIF, COD_REP and COD_PER of the query in
                // clsDeclaracion.
                return booBAS_MEM(p_Datos, p_Retenedor, fila->item(1).toText(), fila->item(2).toText(),
                                  std::int32_t(rt::Variant(fila->item(3).toText()).toDouble()));
            };
            return p_alLeer(fila, cargar);
        });
    }
    auto& objetos = *m_ctx.objGestorObjetos;
    auto& conexiones = *m_ctx.objGestorConexSQL;
    // The key is built once and serves for every row.
    static const rt::CollectionKey claveNif(QStringLiteral("NIF"));
    return rt::trap(QStringLiteral("Obtener Perceptores"), [&] {
        m_ctx.objBDEscritura->booRecorrerDatosSQL(lectura.sql, [&](rt::CollectionRef fila) {
            const Cargar cargar = [&](rt::Collection& p_Datos) {
                const QString nif = fila->item(1).toText(), codRep = fila->item(2).toText();
                const std::int32_t codPer = std::int32_t(rt::Variant(fila->item(3).toText()).toDouble());
                // The row is the one its key (the declarant's NIF, COD_PER) reads when both are
                // the texts the look-up would write; otherwise the perceptor is read by its key.
                const rt::Variant* nifDec = p_Retenedor.find(claveNif);
                // An unusable key goes to booBAS_MEM too, which answers it with a new perceptor.
                // The last test compares texts: a COD_PER stored as "007" converts to 7 but is not
                // "7", so that perceptor is read by its key.
                if (nif.isEmpty() || codRep < u"0" || codPer <= 0 || !nifDec || nifDec->toText() != p_strNifRet ||
                    fila->item(lectura.columnaNifDec).toText() != p_strNifRet ||
                    fila->item(3).toText() != QString::number(codPer))
                    return booBAS_MEM(p_Datos, p_Retenedor, nif, codRep, codPer);
                bool ok = false;
                rt::trap(QStringLiteral("(Perceptor) BAS->MEM"), [&] {
                    if (!booNUEVO(p_Datos))
                        return;
                    rt::Collection datos = conjunto({{kPerceptor, &p_Datos}, {kDeclarante, &p_Retenedor}});
                    // Its row gives the key's three values again (each goes to the end of
                    // the object in the row's order, where setting them first would leave them).
                    conexiones.booBAS_MEM(kConexion, *fila, lectura.desdePerceptor, datos, objetos);
                    // Its person, unless the look-up by the NIF just loaded would find another.
                    const rt::Variant* nifPer = p_Datos.find(claveNif);
                    // The NIF is compared again after loading because the row's columns may have
                    // put a different text into the object than the one in position 1.
                    if (fila->item(lectura.columnaPersona).toText() != u"1" || !nifPer || nifPer->toText() != nif) {
                        ok = m_ctx.RecuperarDatosConexion(kPersona, datos);
                        return;
                    }
                    conexiones.booBAS_MEM(kPersona, *fila, lectura.desdePersona, datos, objetos);
                    ok = true;
                });
                return ok;
            };
            return p_alLeer(fila, cargar);
        });
    });
}

// The result says whether the query worked; the code itself comes back as text in p_strCodigo. MAX
// over no rows yields an empty value, which becomes "0", so the caller's next code is 1. On
// failure p_strCodigo is no longer the caller's text.
bool clsPerceptor::lngMaxCodRepresentante(const QString& p_strNifDec, const QString& p_strNif, QString& p_strCodigo)
{
    bool ok = false;
    rt::trap(QStringLiteral("Funciones generales de colecciones:lngMaxCodRepresentante"), [&] {
        p_strCodigo.clear();
        QString valor;
        if (!booValorConsulta(m_ctx,
                              QStringLiteral("SELECT MAX(COD_REP) FROM PERCEPTOR WHERE NIF_DEC = ") +
                                  literales::strTexto(p_strNifDec) + QStringLiteral(" AND NIF = ") +
                                  literales::strTexto(p_strNif),
                              valor))
            return;
        p_strCodigo = valor.isEmpty() ? QStringLiteral("0") : valor;
        ok = true;
    });
    return ok;
}

// Works out COD_REP and, for a new perceptor, COD_PER, and writes them into the perceptor inside
// p_Datos. It must run before the statements are generated, since they carry these values.
bool clsPerceptor::booAsignarCodigos(rt::Collection& p_Datos, bool p_booAlta)
{
    auto& objetos = *m_ctx.objGestorObjetos;
    auto& perceptor = *p_Datos.object<rt::Collection>(kPerceptor);
    auto& retenedor = *p_Datos.object<rt::Collection>(kDeclarante);
    QString codigo = perceptor.item(QStringLiteral("COD_REP")).toText();
    // A code above "0" only says that there is a representative; its value is replaced below by
    // the one the database calls for.
    if (codigo > u"0") {
        const QString nifDec = retenedor.item(QStringLiteral("NIF")).toText();
        const QString nif = perceptor.item(QStringLiteral("NIF")).toText();
        // The search uses the formatted name, so a stored representative is found only if its name
        // has that same form.
        const QString nombre =
            TESVA_MAIN::strFormatearNombre(perceptor.item(QStringLiteral("NOMBRE_REP")).toText(), nif);
        rt::Collection filas;
        m_ctx.objBDEscritura->booRecuperarDatosSQL(
            QStringLiteral("SELECT COD_REP FROM PERCEPTOR WHERE NIF_DEC = ") + literales::strTexto(nifDec) +
                QStringLiteral(" AND NIF = ") + literales::strTexto(nif) + QStringLiteral(" AND NOMBRE_REP = ") +
                literales::strTexto(nombre),
            filas, false);
        // The same representative name under the same declarant and NIF reuses its code, taken
        // from the first row found.
        if (!filas.isEmpty()) {
            const QString encontrado = rt::trim(filas.object<rt::Collection>(1)->item(1).toText());
            codigo = encontrado.isEmpty() ? QStringLiteral("0") : encontrado;
        } else {
            QString maximo;
            if (!lngMaxCodRepresentante(nifDec, nif, maximo))
                return false;
            // A new name takes the next code for that declarant and NIF: with 1 and 2 stored it
            // gets 3.
            codigo = QString::number(qint64(rt::val(maximo)) + 1);
        }
        objetos.AsignarValor(kPerceptor, QStringLiteral("COD_REP"), codigo, perceptor);
    }
    if (p_booAlta) {
        QString maximo;
        // The maximum is taken over the whole table, not per declarant: if the highest code is 41,
        // the next perceptor of any declarant gets 42.
        if (!booValorConsulta(m_ctx, QStringLiteral("SELECT MAX(COD_PER) FROM PERCEPTOR"), maximo))
            return false;
        // The first perceptor of the database gets code 1.
        const std::int32_t nuevo = maximo.isEmpty() ? 1 : std::int32_t(rt::val(maximo)) + 1;
        objetos.AsignarValor(kPerceptor, QStringLiteral("COD_PER"), nuevo, perceptor);
    }
    return true;
}

bool clsPerceptor::booMEM_BAS(rt::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma)
{
    bool ok = false;
    // The transaction is opened before the codes are worked out, so reading the maximum and
    // inserting with the next number belong to the same unit.
    Transaccion transaccion(m_ctx, p_strIdioma);
    if (!transaccion.booIniciada())
        return false;
    rt::trap(QStringLiteral("(Perceptor) MEM->BAS"), [&] {
        if (!booAsignarCodigos(p_Datos, p_booAlta))
            return;
        auto& perceptor = *p_Datos.object<rt::Collection>(kPerceptor);
        rt::Collection sql;
        if (p_booAlta) {
            // For a new perceptor the person's insert is statement 1 and the perceptor's is
            // statement 2. In an update it is the other way round, so the numbers passed further
            // down depend on this order.
            if (!booGenerar(m_ctx, Sentencia::Insert, kPersona, p_Datos, sql) ||
                !booGenerar(m_ctx, Sentencia::Insert, kConexion, p_Datos, sql))
                return;
        } else if (!booGenerar(m_ctx, Sentencia::Update, kConexion, p_Datos, sql)) {
            return;
        }
        // Read after booAsignarCodigos, which may have changed the code.
        const bool representado = perceptor.item(QStringLiteral("COD_REP")).toText() != u"0";
        if (!p_booAlta) {
            // Only an unrepresented perceptor has its person updated. That is statement 2 and runs
            // first, so that booRegistroEncontrado comes straight after the perceptor's own
            // update, statement 1.
            if (!representado) {
                if (!booGenerar(m_ctx, Sentencia::Update, kPersona, p_Datos, sql) || !booEjecutar(m_ctx, sql, 2))
                    return;
            }
            ok = booEjecutar(m_ctx, sql, 1) && booRegistroEncontrado(m_ctx, p_strIdioma);
            return;
        }
        ok = booInsertarConPersona(m_ctx, sql, p_Datos, kPersona, 2, p_strIdioma, !representado);
    });
    return transaccion.terminar(ok);
}

bool clsPerceptor::booExiste(std::int32_t p_lngCodPer)
{
    // COD_PER is enough to search by, with no declarant, because new codes are drawn from the
    // whole table.
    return m_ctx.booHayFilas(QStringLiteral("SELECT COD_PER FROM PERCEPTOR WHERE COD_PER = "),
                             QString::number(p_lngCodPer), QStringLiteral("Existe Perceptor"));
}

bool clsPerceptor::booELIMINAR(rt::Collection& p_Datos, rt::Collection& p_Retenedor, const QString& p_strIdioma)
{
    bool ok = false;
    Transaccion transaccion(m_ctx, p_strIdioma);
    if (!transaccion.booIniciada())
        return false;
    rt::trap(QStringLiteral("(Perceptor) ELIMINAR"), [&] {
        rt::Collection datos = conjunto({{kPerceptor, &p_Datos}, {kDeclarante, &p_Retenedor}});
        rt::Collection sql;
        // Only the perceptor's row is deleted; no statement is generated for the person, who stays
        // in PERSONAS.
        ok = booGenerar(m_ctx, Sentencia::Delete, kConexion, datos, sql) && booEjecutar(m_ctx, sql, 1);
    });
    return transaccion.terminar(ok);
}

// Derives the REG_PERCEPTOR object that booGenerarRegistro adds to the line. It also changes
// p_Perceptor: an EJ_DEVENGO of 2003 becomes 0 in the caller's object, while 2002 stays as it is.
bool clsPerceptor::booCalcularRegPerceptor(rt::Collection& p_Perceptor, rt::Collection& p_RegPerceptor)
{
    return rt::trap(QString(), [&] {
        auto& objetos = *m_ctx.objGestorObjetos;
        static const rt::CollectionKey codRep(QStringLiteral("COD_REP")), nifPer(QStringLiteral("NIF")),
            nombrePer(QStringLiteral("NOMBRE")), nombreRep(QStringLiteral("NOMBRE_REP")),
            provincia(QStringLiteral("PROVINCIA_COD")), devengo(QStringLiteral("EJ_DEVENGO"));
        p_RegPerceptor.clear();
        objetos.booCrearObjeto(kRegPerceptor, p_RegPerceptor);
        const QString codigo = valorDe(p_Perceptor, codRep).toText();
        const QString nif = valorDe(p_Perceptor, nifPer).toText();
        QString nombre;
        // The code's leading number ("0", the usual code, at once).
        if ((codigo == u"0" ? 0.0 : rt::val(codigo)) != 0) {
            // With a representative, as in COD_REP "2", the NIF goes out as NIF_REP with the name
            // from NOMBRE_REP; with "0" it goes out as NIF_PER with NOMBRE.
            nombre = valorDe(p_Perceptor, nombreRep).toText();
            objetos.AsignarValor(kRegPerceptor, QStringLiteral("NIF_REP"), nif, p_RegPerceptor);
        } else {
            nombre = valorDe(p_Perceptor, nombrePer).toText();
            objetos.AsignarValor(kRegPerceptor, QStringLiteral("NIF_PER"), nif, p_RegPerceptor);
        }
        objetos.AsignarValor(kRegPerceptor, QStringLiteral("NOMBRE"), nombre, p_RegPerceptor);
        objetos.AsignarValor(kRegPerceptor, QStringLiteral("PROVINCIA_COD"), valorDe(p_Perceptor, provincia).asLong(),
                             p_RegPerceptor);
        // Income accrued in the year of the return goes out as 0.
        if (valorDe(p_Perceptor, devengo).asLong() == kEjercicio)
            objetos.AsignarValor(kPerceptor, QStringLiteral("EJ_DEVENGO"), std::int32_t(0), p_Perceptor);
    });
}

bool clsPerceptor::booObtenerRegistros(rt::Collection& p_Retenedor, rt::Collection& p_Perceptor,
                                       rt::Collection& p_Otros, rt::Collection& p_Registros)
{
    bool ok = false;
    rt::trap(QStringLiteral("(Perceptor) ObtenerRegistros"),
             [&] { ok = booObtenerRegistroPerceptor(p_Retenedor, p_Perceptor, p_Otros, p_Registros); });
    return ok;
}

bool clsPerceptor::booObtenerRegistroPerceptor(rt::Collection& p_Retenedor, rt::Collection& p_Perceptor,
                                               rt::Collection& p_Otros, rt::Collection& p_Registros)
{
    // Starts true and is cleared by a failed calculation, a failed line or a trapped error. The
    // line is still attempted after a failed calculation, yet the result stays false.
    bool ok = true;
    rt::trap(QStringLiteral("(Perceptor) booObtener registro de Perceptor"), [&] {
        rt::Collection reg;
        if (!booCalcularRegPerceptor(p_Perceptor, reg))
            ok = false;
        QString tipo = QStringLiteral("2");
        if (!booGenerarRegistro(p_Retenedor, p_Perceptor, p_Otros, reg, p_Registros, tipo))
            ok = false;
    }) || (ok = false);
    return ok;
}

bool clsPerceptor::booGenerarRegistro(rt::Collection& p_Retenedor, rt::Collection& p_Perceptor,
                                      rt::Collection& p_Otros, rt::Collection& p_RegPerceptor,
                                      rt::Collection& p_Registros, QString& p_TipoReg)
{
    return rt::trap(QStringLiteral("Generar registro"), [&] {
        // The named array keeps the bytes alive while GenerarLineas reads them through constData.
        const QByteArray tipo = p_TipoReg.toLatin1();
        GenerarLineas(m_ctx,
                      {{&p_Retenedor, kDeclarante, true},
                       {&p_Perceptor, kPerceptor, true},
                       {&p_Otros, QStringLiteral("OTROS"), true},
                       {&p_RegPerceptor, kRegPerceptor, false}},
                      {tipo.constData()}, p_Registros);
    });
}

bool clsPerceptor::booValidar(rt::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma)
{
    bool ok = false;
    rt::trap(QStringLiteral("(Perceptor) Validar"), [&] {
        rt::Collection errores;
        // The perceptor is checked together with its declarant, so the data set must hold both
        // objects.
        if (m_ctx.objGesVal188->booValidarPerceptor(*p_Datos.object<rt::Collection>(kPerceptor),
                                                    *p_Datos.object<rt::Collection>(kDeclarante), p_strIdioma,
                                                    errores)) {
            ok = true;
            return;
        }
        // The first error is shown and p_strProp goes along with it; with no errors listed nothing
        // is shown, and the result is still false.
        if (!errores.isEmpty())
            MostrarPrimerError(m_ctx, errores, kPerceptor, p_strIdioma, p_strProp);
    });
    return ok;
}

// Recalculates the amounts in three separate traps, so a failure in one does not stop the others.
// They run in order because the second uses the base that the first leaves in `base`; if an amount
// cannot be read, `base` stays zero and so does the withholding.
void clsPerceptor::Calcular(rt::Collection& p_Perceptor, rt::Collection&)
{
    auto& objetos = *m_ctx.objGestorObjetos;
    const QString titulo = QStringLiteral("Calcular");
    rt::Amount base;
    rt::trap(titulo, [&] {
        // For example, 1000.00 less 100.00 of IMP_NOINT and 50.00 of REDUCCIONES leaves a base of
        // 850.00; a RET of 15 then gives a RET_IC of 127.50.
        base = importe(p_Perceptor, "RDTOS_CAP_MOB") - importe(p_Perceptor, "IMP_NOINT") -
               importe(p_Perceptor, "REDUCCIONES");
        objetos.AsignarValor(kPerceptor, QStringLiteral("BASE_RET_IC"), base, p_Perceptor);
    });
    rt::trap(titulo, [&] {
        // Stays zero unless the base is positive: 100.00 less 150.00 stores a BASE_RET_IC of
        // -50.00 but a RET_IC of 0.
        rt::Amount retencion;
        if (base > rt::Amount()) {
            // In double precision, the rate divided by 100 first; then to the amount type and
            // to whole cents, halves away from zero.
            const double r = importe(p_Perceptor, "RET").toDouble() / 100.0 * base.toDouble();
            retencion = curRedondear(rt::Amount::fromDouble(r), 2);
        }
        objetos.AsignarValor(kPerceptor, QStringLiteral("RET_IC"), retencion, p_Perceptor);
    });
    rt::trap(titulo, [&] {
        // Only the name that applies is kept: NOMBRE_REP is emptied without a representative and
        // NOMBRE with one, so a name left from an earlier choice is not stored.
        if (p_Perceptor.item(QStringLiteral("COD_REP")).toText() == u"0")
            objetos.AsignarValor(kPerceptor, QStringLiteral("NOMBRE_REP"), QString(), p_Perceptor);
        else
            objetos.AsignarValor(kPerceptor, QStringLiteral("NOMBRE"), QString(), p_Perceptor);
    });
}
