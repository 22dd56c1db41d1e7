// The perceptor rules (identity, province, year of accrual, modality and amounts), the annual
// summary's limits and the computed totals of a presentation.
#include "clsGesVal188.h"

#include "FuncConversionYColecciones.h"
#include "Trampa.h"
#include "clsValNIF.h"
#include "clsgestorObjetos.h"
#include "runtime/Text.h"

using gesval::Pasos;
using gesval::trampa;

namespace {

const QString kN = QStringLiteral("N");
// These names serve both as the key a value is read by and as the property named in its error, so
// a changed text affects both uses.
const QString kIMP_NOINT = QStringLiteral("IMP_NOINT");
const QString kREDUCCIONES = QStringLiteral("REDUCCIONES");
const QString kBASE_RET_IC = QStringLiteral("BASE_RET_IC");
const QString kRET = QStringLiteral("RET");
const QString kRET_IC = QStringLiteral("RET_IC");

// Percentages, exact to the fourth decimal.
constexpr rt::Amount pct(std::int64_t diezmilesimas) { return rt::Amount::fromRaw(diezmilesimas); }
// Amounts hold ten-thousandths, so 75000 stands for 7.5 and 150000 for 15. The percentage checks
// compare with these values exactly, without a tolerance.
constexpr rt::Amount k0 = pct(0);
constexpr rt::Amount k7_5 = pct(75000);
constexpr rt::Amount k9 = pct(90000);
constexpr rt::Amount k12_5 = pct(125000);
constexpr rt::Amount k15 = pct(150000);
constexpr rt::Amount k18 = pct(180000);
constexpr rt::Amount k25 = pct(250000);

// The summary's upper limit: 99,999,999,999.99.
constexpr rt::Amount kLimiteResumen = rt::Amount::fromRaw(999999999999900);

// Zero has no sign of its own: it yields the same empty text as a positive amount, and the rules
// below treat both alike.
QString signo(rt::Amount a) { return a.isNegative() ? kN : QString(); }

// Blanks removed, upper case.
QString normalizar(const QString& s) { return rt::ucase(QString(s).remove(QLatin1Char(' '))); }

// Tells whether the letter chosen in booValidarImportes marks one of the entities that some rules
// treat like natural persons. An empty letter gives false.
bool esEntidad(const QString& clave)
{
    return clave == QLatin1String("G") || clave == QLatin1String("E") || clave == QLatin1String("H");
}

} // namespace

// ---- Perceptor ----------------------------------------------------------------------------

bool clsGesVal188::booValidarPerceptor(rt::Collection& p_Perceptor, rt::Collection& p_Retenedor,
                                       const QString& p_strIdioma, rt::Collection& p_colErrores)
{
    const QString& obj = strOBJ_PERCEPTOR;
    // Gathers the outcome of the steps below; its ok() is the method's result. The steps add their
    // errors to the same p_colErrores.
    Pasos paso(QStringLiteral("Validar Perceptor"));
    QString nif;

    paso([&] { return booValidarCamposObligatorios(obj, p_Perceptor, p_colErrores); });
    paso([&] {
        // Kept outside the step because the name check further down needs it too. It is assigned
        // before either test, so the name check has the number even when this step refuses it.
        nif = strLeer(obj, QStringLiteral("NIF"), p_Perceptor);
        const QString nifRetenedor = strLeer(strOBJ_RETENEDOR, QStringLiteral("NIF"), p_Retenedor);
        // Perceptor and withholder may not share a number. This comes before the validity test, so
        // a shared number is recorded as 89 and not also as 2.
        if (nif == nifRetenedor) {
            AgregarError(89, obj, gesval::kGrave, p_colErrores, QStringLiteral("NIF"));
            return false;
        }
        if (!booValidarNIF(nif)) {
            AgregarError(2, obj, gesval::kGrave, p_colErrores, QStringLiteral("NIF"));
            return false;
        }
        return true;
    });
    paso([&] {
        // With COD_REP "0" the number belongs to the perceptor and is checked against NOMBRE. With
        // another value it belongs to the representative, so NOMBRE_REP is the name that has to go
        // with it.
        const QString propiedad = rt::trim(strLeer(obj, QStringLiteral("COD_REP"), p_Perceptor)) == QLatin1String("0")
                                      ? QStringLiteral("NOMBRE")
                                      : QStringLiteral("NOMBRE_REP");
        return booValidarNombre(nif, strLeer(obj, propiedad, p_Perceptor), obj, propiedad, p_colErrores);
    });
    paso([&] {
        return booValidarCodProvincia(p_Perceptor, &lista(QStringLiteral("PROVINCIAS")), p_strIdioma, p_colErrores);
    });
    paso([&] { return booValidarEjDevengo(p_Perceptor, p_colErrores); });
    paso([&] { return booValidarModalidad(p_Perceptor, p_colErrores); });
    paso([&] { return booValidarImportes(p_Perceptor, p_Retenedor, p_colErrores); });
    return paso.ok();
}

bool clsGesVal188::booValidarCodProvincia(rt::Collection& p_Perceptor, rt::Collection* /*p_colProvincias*/,
                                          const QString& /*p_strIdioma*/, rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Provincia"));
    paso([&] {
        const std::int32_t provincia = lngLeer(strOBJ_PERCEPTOR, QStringLiteral("PROVINCIA_COD"), p_Perceptor);
        // Only 48 passes. A missing province (0) gives error 1 and another one, such as 20, gives
        // 102; a codigo of 0 means there is nothing to record.
        const std::int32_t codigo = provincia == 0 ? 1 : provincia != 48 ? 102 : 0;
        if (codigo == 0)
            return true;
        AgregarError(codigo, strOBJ_PERCEPTOR, gesval::kGrave, p_colErrores, QStringLiteral("PROVINCIA"));
        return false;
    });
    return paso.ok();
}

// A year of 0 counts as the current one, so a record without a year of accrual follows the current
// year's rules in booValidarEjDevengo and booValidarRetencion.
bool clsGesVal188::booEsEjercicioCorriente(std::int32_t p_lngEjercicio)
{
    return p_lngEjercicio == 0 || p_lngEjercicio == gesval::kEjercicio;
}

bool clsGesVal188::booValidarEjDevengo(rt::Collection& p_Perceptor, rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Ejercicio Devengo"));
    paso([&] {
        const std::int32_t ejercicio = lngLeer(strOBJ_PERCEPTOR, QStringLiteral("EJ_DEVENGO"), p_Perceptor);
        std::int32_t codigo = 0;
        // A year after kEjercicio gives 34 and one before 1993 gives 35, so 1992 is refused and
        // 1993 is accepted. The call to booEsEjercicioCorriente is what lets 0 through; without
        // it, 0 would count as earlier than 1993.
        if (ejercicio > gesval::kEjercicio)
            codigo = 34;
        else if (!booEsEjercicioCorriente(ejercicio) && ejercicio < 1993)
            codigo = 35;
        if (codigo == 0)
            return true;
        AgregarError(codigo, strOBJ_PERCEPTOR, gesval::kGrave, p_colErrores, QStringLiteral("EJ_DEVENGO"));
        return false;
    });
    return paso.ok();
}

bool clsGesVal188::booValidarModalidad(rt::Collection& p_Perceptor, rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Modalidad"));
    paso([&] {
        const std::int32_t modalidad = lngLeer(strOBJ_PERCEPTOR, QStringLiteral("MODALIDAD"), p_Perceptor);
        // A record with no modality reads as 0 and is accepted; values outside 0 to 2 give error
        // 30.
        if (modalidad == 0 || modalidad == 1 || modalidad == 2)
            return true;
        AgregarError(30, strOBJ_PERCEPTOR, gesval::kGrave, p_colErrores, QStringLiteral("MODALIDAD"));
        return false;
    });
    return paso.ok();
}

// ---- Amounts ------------------------------------------------------------------------------

bool clsGesVal188::booValidarImportes(rt::Collection& p_Perceptor, rt::Collection& /*p_Retenedor*/,
                                      rt::Collection& p_colErrores)
{
    const QString& obj = strOBJ_PERCEPTOR;
    // The steps share the locals declared below. The first two fill them from the record and the
    // later ones only pass them on, so a new check that needs another property should have it read
    // in the first step.
    Pasos paso(QStringLiteral("Validar Importes"));
    rt::Amount rdtos, noInt, base, ret, retIC, reducciones;
    QString nif, codRep;
    std::int32_t ejercicio = 0;
    bool pf = false;
    QString tipoPersona, clave;

    paso([&] {
        rdtos = curLeer(obj, QStringLiteral("RDTOS_CAP_MOB"), p_Perceptor);
        noInt = curLeer(obj, kIMP_NOINT, p_Perceptor);
        base = curLeer(obj, kBASE_RET_IC, p_Perceptor);
        ret = curLeer(obj, kRET, p_Perceptor);
        retIC = curLeer(obj, kRET_IC, p_Perceptor);
        nif = strLeer(obj, QStringLiteral("NIF"), p_Perceptor);
        codRep = strLeer(obj, QStringLiteral("COD_REP"), p_Perceptor);
        ejercicio = lngLeer(obj, QStringLiteral("EJ_DEVENGO"), p_Perceptor);
        reducciones = curLeer(obj, kREDUCCIONES, p_Perceptor);
        return true;
    });
    // Sorts the perceptor into the forms the later checks ask for: pf, the entity letter in clave,
    // and tipoPersona. All three must agree, since some checks take pf and clave and the sign
    // check takes tipoPersona.
    paso([&] {
        clsValNIF validador;
        // The validator must receive the number before its booPF and booPJ questions are asked.
        validador.strValor(nif);
        if (validador.booPF() || codRep != QLatin1String("0")) {
            // A natural person, or a minor represented by the holder of the number.
            pf = true;
            tipoPersona = QStringLiteral("PF");
        } else {
            tipoPersona = QStringLiteral("PJ");
            if (validador.booPJAsociacion())
                clave = QStringLiteral("G");
            else if (validador.booPJComunidadDePropietarios())
                clave = QStringLiteral("H");
            else if (validador.booPJComunidadDeBienes())
                clave = QStringLiteral("E");
            // An empty letter leaves the perceptor as plain "PJ", the group that may carry neither
            // a non-integrated amount nor reductions.
            if (!clave.isEmpty())
                tipoPersona = QStringLiteral("PJ_ENTIDAD");
        }
        return true;
    });
    // The signs are derived from amounts read in the first step, so these two lines cannot move
    // above it. Taken earlier, both would come from default amounts.
    const QString signoRdtos = signo(rdtos);
    const QString signoBase = signo(base);
    paso([&] { return booValidarSignoCantidadNoIntegrada(signo(noInt), noInt, signoRdtos, tipoPersona, p_colErrores); });
    paso([&] { return booValidarCantidadNoIntegrada(noInt, rdtos, signoRdtos, pf, clave, p_colErrores); });
    paso([&] { return booValidarReducciones(reducciones, rdtos, signoRdtos, noInt, pf, clave, p_colErrores); });
    paso([&] { return booValidarSignoBaseRetenciones(signoBase, signoRdtos, p_colErrores); });
    paso([&] { return booValidarBaseRetenciones(base, rdtos, reducciones, noInt, p_colErrores); });
    paso([&] { return booValidarRetencion(ret, base, ejercicio, pf, clave, p_colErrores); });
    paso([&] { return booValidarRetencionIngresosCuenta(retIC, base, signoBase, ret, p_colErrores); });
    // Income of earlier years by periodification: no property of the record feeds it yet.
    paso([&] { return booValidarIngresosEjerciciosAnteriores(rt::Amount(), QString(), QString(), p_colErrores); });
    return paso.ok();
}

// The two signs are taken by value because the method normalises them in place; the caller's texts
// stay as they were.
bool clsGesVal188::booValidarSignoCantidadNoIntegrada(QString p_strSignoNoInt, rt::Amount p_curNoInt,
                                                      QString p_strSignoRdtos, const QString& p_strTipoPersona,
                                                      rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Signo Cantidad No Integrada"));
    paso([&] {
        p_strSignoNoInt = normalizar(p_strSignoNoInt);
        p_strSignoRdtos = normalizar(p_strSignoRdtos);
        std::int32_t codigo = 0;
        if (p_strSignoNoInt.isEmpty()) {
            // Negative income cannot go with a positive non-integrated amount. The test on the
            // amount is needed because zero also has an empty sign and is allowed here.
            if (p_strSignoRdtos == kN && p_curNoInt > k0)
                codigo = 99;
        } else if (p_strSignoNoInt == kN) {
            if (p_strTipoPersona != QLatin1String("PF") && p_strTipoPersona != QLatin1String("PJ_ENTIDAD"))
                codigo = 100;
            // This may replace the 100 set just above. For a plain "PJ" with -50 not integrated
            // and income of 200, both tests fail and only 101 is recorded.
            if (p_strSignoRdtos.isEmpty())
                codigo = 101;
        }
        if (codigo == 0)
            return true;
        AgregarError(codigo, strOBJ_PERCEPTOR, gesval::kGrave, p_colErrores, kIMP_NOINT);
        return false;
    });
    return paso.ok();
}

bool clsGesVal188::booValidarCantidadNoIntegrada(rt::Amount p_curNoInt, rt::Amount p_curRdtos,
                                                 const QString& p_strSignoRdtos, bool p_booPF,
                                                 const QString& p_strClave, rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Cantidad No Integrada"));
    paso([&] {
        std::int32_t codigo = 0;
        // With negative income the sizes are compared without sign: -120 not integrated against
        // income of -100 gives 104. Compared as signed amounts, -120 would be the smaller and
        // would pass.
        if (p_strSignoRdtos == kN) {
            if (p_curNoInt.abs() > p_curRdtos.abs())
                codigo = 104;
        } else if (p_strSignoRdtos.isEmpty()) {
            // Zero income also takes this branch, so a positive non-integrated amount on it gives
            // 85.
            if (p_curNoInt > p_curRdtos)
                codigo = 85;
        }
        // Checked only when the size is in order, so 85 or 104 takes precedence over 43. Natural
        // persons and the G, E and H entities may have a non-integrated amount; for others it has
        // to be zero.
        if (codigo == 0 && !p_booPF && !esEntidad(p_strClave) && !p_curNoInt.isZero())
            codigo = 43;
        if (codigo == 0)
            return true;
        AgregarError(codigo, strOBJ_PERCEPTOR, gesval::kGrave, p_colErrores, kIMP_NOINT);
        return false;
    });
    return paso.ok();
}

bool clsGesVal188::booValidarReducciones(rt::Amount p_curReducciones, rt::Amount p_curRdtos,
                                         const QString& p_strSignoRdtos, rt::Amount p_curNoInt, bool p_booPF,
                                         const QString& p_strClave, rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Reducciones"));
    paso([&] {
        std::int32_t codigo = 0;
        // Reductions can take no more than what is left after the non-integrated part. With income
        // of 1000 and 400 not integrated, 600 passes and 600.01 gives 91.
        if (p_strSignoRdtos.isEmpty() && p_curReducciones > p_curRdtos - p_curNoInt)
            codigo = 91;
        // Negative income admits no reductions at all, whatever their size.
        if (p_strSignoRdtos == kN && !p_curReducciones.isZero())
            codigo = 105;
        // The same limit by kind of perceptor as in booValidarCantidadNoIntegrada, and it too
        // gives way to an error already found.
        if (codigo == 0 && !p_booPF && !esEntidad(p_strClave) && !p_curReducciones.isZero())
            codigo = 92;
        if (codigo == 0)
            return true;
        AgregarError(codigo, strOBJ_PERCEPTOR, gesval::kGrave, p_colErrores, kREDUCCIONES);
        return false;
    });
    return paso.ok();
}

bool clsGesVal188::booValidarSignoBaseRetenciones(QString p_strSignoBase, QString p_strSignoRdtos,
                                                  rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Signo Base Retenciones e Ingresos a Cuenta"));
    paso([&] {
        p_strSignoBase = normalizar(p_strSignoBase);
        p_strSignoRdtos = normalizar(p_strSignoRdtos);
        std::int32_t codigo = 0;
        // Base and income must carry the same sign. Since zero has an empty sign, negative income
        // with a base of 0 gives 96, and a negative base with income of 0 gives 97.
        if (p_strSignoBase.isEmpty() && p_strSignoRdtos == kN)
            codigo = 96;
        else if (p_strSignoBase == kN && p_strSignoRdtos.isEmpty())
            codigo = 97;
        if (codigo == 0)
            return true;
        AgregarError(codigo, strOBJ_PERCEPTOR, gesval::kGrave, p_colErrores, kBASE_RET_IC);
        return false;
    });
    return paso.ok();
}

bool clsGesVal188::booValidarBaseRetenciones(rt::Amount p_curBase, rt::Amount p_curRdtos,
                                             rt::Amount p_curReducciones, rt::Amount p_curNoInt,
                                             rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Base Ret. Ing. Cta."));
    paso([&] {
        // The base must match to the last decimal: income of 1000 with reductions of 100 and 400
        // not integrated requires exactly 500, and 499.99 gives error 45. Signed amounts need no
        // special case: -1000 with -400 not integrated gives -600.
        if (p_curBase == p_curRdtos - p_curReducciones - p_curNoInt)
            return true;
        AgregarError(45, strOBJ_PERCEPTOR, gesval::kGrave, p_colErrores, kBASE_RET_IC);
        return false;
    });
    return paso.ok();
}

// Here p_curRet is a percentage, not an amount of money. The current year is judged by rate, base
// and kind of perceptor together; for earlier years only the list of rates applies.
bool clsGesVal188::booValidarRetencion(rt::Amount p_curRet, rt::Amount p_curBase, std::int32_t p_lngEjDevengo,
                                       bool p_booPF, const QString& p_strClave, rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Retención"));
    paso([&] {
        const bool corriente = booEsEjercicioCorriente(p_lngEjDevengo);
        const rt::Amount r = p_curRet;
        // Each check that fails sets its code; the record carries the last one set.
        std::int32_t codigo = 0;
        // The rates accepted for the current year are fewer than those for earlier ones: 18 passes
        // for a past year but sets 48 for the current one.
        if (corriente) {
            if (r != k0 && r != k7_5 && r != k15)
                codigo = 48;
        } else if (r != k0 && r != k7_5 && r != k9 && r != k12_5 && r != k15 && r != k18 && r != k25) {
            codigo = 49;
        }
        // Without a positive base there is nothing to withhold from, so the percentage has to be
        // 0.
        if (corriente && p_curBase <= k0 && r != k0)
            codigo = 47;
        // Natural persons and entities must have exactly 15 on a positive base. A rate of 9 first
        // sets 48 above and then 50 here, so 50 is the code recorded.
        if (corriente && (p_booPF || esEntidad(p_strClave)) && p_curBase > k0 && r != k15)
            codigo = 50;
        // Other perceptors may have 15 or 7.5. This test and the one above exclude each other by
        // kind of perceptor, and both exclude 47 because they need a base above zero.
        if (corriente && !p_booPF && !esEntidad(p_strClave) && p_curBase > k0 && r != k15 && r != k7_5)
            codigo = 53;
        if (codigo == 0)
            return true;
        AgregarError(codigo, strOBJ_PERCEPTOR, gesval::kGrave, p_colErrores, kRET);
        return false;
    });
    return paso.ok();
}

bool clsGesVal188::booValidarRetencionIngresosCuenta(rt::Amount p_curRetIC, rt::Amount p_curBase,
                                                     const QString& p_strSignoBase, rt::Amount p_curRet,
                                                     rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Retención e Ingresos a Cuenta"));
    // A base of 100.20 at 7.5 gives 751.50, then 7.515 and finally 7.52. The division keeps the
    // third decimal that the rounding needs, so rounding must stay the last operation.
    paso([&] {
        // Base by percentage, to four decimals, over 100 to the nearest four decimals, then
        // rounded half away from zero to cents.
        const rt::Amount calculada = curRedondear((p_curBase * p_curRet) / rt::Amount::fromInt(100), 2);
        std::int32_t codigo = 0;
        // The declared amount has to equal the calculated one to the cent, but only for a base
        // that is not negative; with sign "N" it is not compared.
        if (p_strSignoBase.isEmpty() && p_curRetIC != calculada)
            codigo = 54;
        if ((p_strSignoBase == kN || p_curBase.isZero()) && calculada > k0)
            codigo = 93;
        if (codigo == 0)
            return true;
        AgregarError(codigo, strOBJ_PERCEPTOR, gesval::kGrave, p_colErrores, kRET_IC);
        return false;
    });
    return paso.ok();
}

bool clsGesVal188::booValidarIngresosEjerciciosAnteriores(rt::Amount p_curImporte, QString p_strTexto1,
                                                          QString p_strTexto2, rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Ing. Ej. Ant. por Periodificación"));
    paso([&] {
        p_strTexto1 = normalizar(p_strTexto1);
        p_strTexto2 = normalizar(p_strTexto2);
        std::int32_t codigo = 0;
        // The first condition that holds decides the code, unlike in booValidarRetencion, where
        // the last one wins. An amount other than zero needs "B" as first text, and then a second
        // text other than "O" or "S".
        if (p_strTexto1 != QLatin1String("B") && !p_curImporte.isZero())
            codigo = 56;
        else if ((p_strTexto2 == QLatin1String("O") || p_strTexto2 == QLatin1String("S")) && !p_curImporte.isZero())
            codigo = 57;
        else if (p_curImporte > rt::Amount::fromInt(10000000000LL))
            codigo = 58;
        if (codigo == 0)
            return true;
        AgregarError(codigo, strOBJ_PERCEPTOR, gesval::kGrave, p_colErrores, QStringLiteral("ING_EJ_ANT"));
        return false;
    });
    return paso.ok();
}

// ---- Annual summary and computed totals ---------------------------------------------------

bool clsGesVal188::booValidarDeclaracion(rt::Collection& p_Declaracion, const QString& /*p_strIdioma*/,
                                         rt::Collection& p_colErrores)
{
    // These names are used as property keys in the declaration, so they must match its spelling;
    // they are not texts for display.
    static const char* const meses[] = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                                        "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    Pasos paso(QStringLiteral("Validar Declaracion"));
    // Reads one amount and checks it under its own name, so an error points to the month or total
    // concerned. The inner block holds propiedad by reference, and that may be a temporary lasting
    // only until this call returns, so the block must run within the call.
    auto validar = [&](const QString& propiedad, std::int32_t codigo) {
        paso([&] {
            return booValidarImporteResumen(curLeer(strOBJ_DECLARACION, propiedad, p_Declaracion), codigo, propiedad,
                                            p_colErrores);
        });
    };
    for (const char* mes : meses)
        validar(QLatin1String(mes), 66);
    // The total is checked against the same limit as a single month but has its own code, 67
    // instead of 66. It is not compared here with the sum of the months.
    validar(QStringLiteral("TOTAL"), 67);
    return paso.ok();
}

bool clsGesVal188::booValidarImporteResumen(rt::Amount p_curImporte, std::int32_t p_lngCodigo,
                                            const QString& p_strPropiedad, rt::Collection& p_colErrores)
{
    Pasos paso(QStringLiteral("Validar Resumen_RIC"));
    paso([&] {
        // The limit itself is accepted; one cent more is refused. There is no lower limit, so
        // negative amounts pass.
        if (p_curImporte <= kLimiteResumen)
            return true;
        AgregarError(p_lngCodigo, strOBJ_DECLARACION, gesval::kGrave, p_colErrores, p_strPropiedad);
        return false;
    });
    return paso.ok();
}

bool clsGesVal188::booValidarTotCalculados(rt::Collection& p_Otros, rt::Collection& /*p_Retenedor*/,
                                           const QString& /*p_strIdioma*/, rt::Collection& /*p_colErrores*/)
{
    // The totals are read for the record of the presentation; none of them is judged.
    return trampa(QStringLiteral("Validar Totales Calculados"), [&] {
        // The values read are dropped, and the result is the one trampa gives for the block. Bases
        // and withholdings are read as amounts and the two TOT_PER properties as whole numbers.
        curLeer(strOBJ_OTROS, QStringLiteral("BASE_RET_IC_POS"), p_Otros);
        curLeer(strOBJ_OTROS, QStringLiteral("BASE_RET_IC_NEG"), p_Otros);
        curLeer(strOBJ_OTROS, kRET_IC, p_Otros);
        lngLeer(strOBJ_OTROS, QStringLiteral("TOT_PER_POS"), p_Otros);
        lngLeer(strOBJ_OTROS, QStringLiteral("TOT_PER_NEG"), p_Otros);
    });
}
