// The perceptor's checks on its split record: the NIF it is identified by, its name,
// province, modality and accrual year, and its signs and amounts, which are rescaled from
// hundredths into units on the way.
#include "clsValidaciones188.h"

#include "FuncConversionImportes.h"
#include "InterfazPresentacion.h"
#include "Validaciones188Comprobacion.h"

#include "clsValNIF.h"

#include "runtime/Text.h"

#include <initializer_list>

namespace {

// Must stay above the properties below: objects of one source file are initialised in the order
// they are written, and those are built from this text.
const QString kPERCEPTOR = QStringLiteral("PERCEPTOR");
// The three kinds of person the amount checks tell apart. PJ is the strictest: it may have neither
// an amount not integrated nor reductions, while PJ_ENTIDAD passes those two rules as a natural
// person does.
const QString kPF = QStringLiteral("PF");
const QString kPJ = QStringLiteral("PJ");
const QString kPJ_ENTIDAD = QStringLiteral("PJ_ENTIDAD");

// The perceptor's properties the checks read in every record.
const PropiedadRegistro kNifPer2(kPERCEPTOR, QStringLiteral("NIF_PER_2"));
const PropiedadRegistro kNifRep2(kPERCEPTOR, QStringLiteral("NIF_REP_2"));
const PropiedadRegistro kNomPer2(kPERCEPTOR, QStringLiteral("NOM_PER_2"));
const PropiedadRegistro kModalidad(kPERCEPTOR, QStringLiteral("MODALIDAD"));
const PropiedadRegistro kEjDevengo(kPERCEPTOR, QStringLiteral("EJ_DEVENGO"));
// The signs are kept apart from the amounts, which are read as magnitudes. The checks join the two
// through conSigno before they compare or subtract.
const PropiedadRegistro kSignoRdtos(kPERCEPTOR, QStringLiteral("SIGNO_RDTOS"));
const PropiedadRegistro kRdtosCapMob(kPERCEPTOR, QStringLiteral("RDTOS_CAP_MOB"));
const PropiedadRegistro kSignoNoInt(kPERCEPTOR, QStringLiteral("SIGNO_NO_INT"));
const PropiedadRegistro kImpNoInt(kPERCEPTOR, QStringLiteral("IMP_NOINT"));
const PropiedadRegistro kReducciones(kPERCEPTOR, QStringLiteral("REDUCCIONES"));
const PropiedadRegistro kSignoBase(kPERCEPTOR, QStringLiteral("SIGNO_BASE"));
const PropiedadRegistro kBaseRetIC(kPERCEPTOR, QStringLiteral("BASE_RET_IC"));
const PropiedadRegistro kRet(kPERCEPTOR, QStringLiteral("RET"));
const PropiedadRegistro kRetIC(kPERCEPTOR, QStringLiteral("RET_IC"));

// A sign text as the checks compare it.
QString signo(const QString& p_strSigno)
{
    // A blank or a capital, the field's usual text, is its own.
    if (p_strSigno.size() == 1) {
        // A shortcut that gives what the general way below would give for these characters,
        // without building a new text. Anything else, such as "n" or " N", goes on and becomes
        // "N".
        const char16_t c = p_strSigno.front().unicode();
        if (c == u' ')
            return QString();
        if (c >= u'A' && c <= u'Z')
            return p_strSigno;
    }
    return rt::ucase(rt::trim(p_strSigno));
}

// The magnitude with its sign: positive only for the blank sign.
rt::Amount conSigno(rt::Amount p_curMagnitud, const QString& p_strSigno)
{
    // Any sign that is not blank turns the amount negative, so 100.00 with "N" is -100.00. A sign
    // that is neither blank nor "N" does so too and is reported by the sign checks.
    return signo(p_strSigno).isEmpty() ? p_curMagnitud : -p_curMagnitud;
}

rt::Amount porcentaje(int p_intCentesimas)
{
    // Percentages are written in whole hundredths to keep the comparison exact, with no floating
    // point: 750 is 7.50 and 1500 is 15.00.
    return rt::Amount::fromRaw(std::int64_t(p_intCentesimas) * (rt::Amount::Scale / 100));
}

// Exact equality with one of the listed percentages; 7.51 does not pass for 750. The value must
// already be in units, not in hundredths as read from the record.
bool unoDe(rt::Amount p_curValor, std::initializer_list<int> p_Centesimas)
{
    for (int c : p_Centesimas)
        if (p_curValor == porcentaje(c))
            return true;
    return false;
}

} // namespace

// ---- The perceptor's record -------------------------------------------------------------------

bool clsValidaciones188::booValidarDatosPerceptor(rt::Collection& p_Declaracion, rt::Collection& p_Errores)
{
    // Chooses the NIF that identifies the perceptor and runs the other checks with it. Each has
    // its own title and box but adds to the same collection, and a false from any of them fails
    // the whole, while those after it still run.
    Comprobacion188 c(*this, QStringLiteral("Validar Datos del Perceptor"), p_Errores);
    const DatosRegistro datos = DatosRegistro::mao(p_Declaracion);
    QString nif;
    bool representante = false;
    bool elegido = false;
    c([&] {
        const QString perceptor = rt::trim(strLeer(datos, kNifPer2));
        const QString legal = rt::trim(strLeer(datos, kNifRep2));
        // Exactly one of the two NIFs must be present. Both blank or both filled in compare equal
        // here and give a 680, without a NIF in the detail because none could be chosen.
        if (perceptor.isEmpty() == legal.isEmpty()) {
            c.grave(QStringLiteral("680"), QString());
            return;
        }
        representante = perceptor.isEmpty();
        // The flag goes along with the NIF so that a wrong one is reported under the
        // representative's code and not under the perceptor's.
        nif = representante ? legal : perceptor;
        elegido = true;
    });
    // Without a chosen NIF its own check would only repeat the 680 in another form. The checks
    // after it run all the same, with an empty NIF.
    if (elegido)
        c([&] { return booValidarNifRegistro(nif, 2, p_Errores, representante); });
    c([&] { return booValidarNombre(strLeer(datos, kNomPer2), nif, p_Errores); });
    c([&] { return booValidarCodProvincia(datos, kPERCEPTOR, nif, p_Errores); });
    c([&] { return booValidarModalidad(p_Declaracion, nif, p_Errores); });
    // This check also changes the record: it stores the amounts back in units. Run a second time
    // on the same record it would take units for hundredths and divide again, and a check that
    // expects hundredths has to come before it.
    c([&] { return booValidarImportesPerceptor(nif, p_Declaracion, p_Errores); });
    c([&] { return booValidarEjDevengo(p_Declaracion, nif, p_Errores); });
    return c.ok();
}

bool clsValidaciones188::booValidarModalidad(rt::Collection& p_Declaracion, const QString& p_strNif,
                                             rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Modalidad"), p_Errores);
    c([&] {
        // Only 1 and 2 are accepted, so an empty field read as 0 also gives a 260.
        const std::int32_t modalidad = lngLeer(DatosRegistro::mao(p_Declaracion), kModalidad);
        if (modalidad != 1 && modalidad != 2)
            c.grave(QStringLiteral("260"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

bool clsValidaciones188::booValidarEjDevengo(rt::Collection& p_Declaracion, const QString& p_strNif,
                                             rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Ejercicio de Devengo"), p_Errores);
    c([&] {
        // Zero stands for no earlier accrual year and passes, as do the years 1993 to 2003. A
        // later year gives a 500, and one from 1 to 1992 a 510.
        const std::int32_t ejercicio =
            lngLeer(DatosRegistro::mao(p_Declaracion), kEjDevengo);
        if (ejercicio > 2003)
            c.grave(QStringLiteral("500"), strDetalleNif(p_strNif));
        else if (ejercicio >= 1 && ejercicio < 1993)
            c.grave(QStringLiteral("510"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

// ---- Signs and amounts ----------------------------------------------------------------------------

bool clsValidaciones188::booValidarImportesPerceptor(const QString& /*p_strNif*/, rt::Collection& p_Declaracion,
                                                     rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Importes del Perceptor"), p_Errores);
    // The same view of the record serves for reading the amounts here and for storing them again
    // after they are rescaled.
    const DatosRegistro datos = DatosRegistro::mao(p_Declaracion);
    QString sRdtos, sNoInt, sBase, nifPer, nifRep;
    rt::Amount rdtos, noInt, reducciones, base, ret, retIC;
    std::int32_t devengo = 0;
    // One step per value: a reading that faults leaves its variable blank or zero and fails the
    // check, but the remaining values are still read and compared. At this point the amounts are
    // in hundredths.
    c([&] { sRdtos = strLeer(datos, kSignoRdtos); });
    c([&] { rdtos = curLeer(datos, kRdtosCapMob); });
    c([&] { sNoInt = strLeer(datos, kSignoNoInt); });
    c([&] { noInt = curLeer(datos, kImpNoInt); });
    c([&] { reducciones = curLeer(datos, kReducciones); });
    c([&] { sBase = strLeer(datos, kSignoBase); });
    c([&] { base = curLeer(datos, kBaseRetIC); });
    c([&] { ret = curLeer(datos, kRet); });
    c([&] { retIC = curLeer(datos, kRetIC); });
    c([&] { nifPer = rt::trim(strLeer(datos, kNifPer2)); });
    c([&] { nifRep = rt::trim(strLeer(datos, kNifRep2)); });
    c([&] { devengo = lngLeer(datos, kEjDevengo); });

    // The NIF the findings quote, and the kind of person it denotes. A perceptor known by
    // its representative only is a natural person.
    const bool representante = nifPer.isEmpty() && !nifRep.isEmpty();
    // With both NIFs filled in, the perceptor's own is quoted; that case has its own finding in
    // the check of the whole record.
    const QString nif = representante ? nifRep : nifPer;
    // The starting value is the kind with the strictest rules, and it remains when the NIF fits
    // none of the cases below or cannot be analysed.
    QString persona = kPJ;
    c([&] {
        const clsValNIF& validador = nifAnalizado(nif);
        // Asked first because a representative settles the matter whatever the validator says of
        // the NIF. The associations and the two kinds of community are then set apart from the
        // other legal persons.
        if (validador.booPF() || representante)
            persona = kPF;
        else if (validador.booPJAsociacion() || validador.booPJComunidadDePropietarios() ||
                 validador.booPJComunidadDeBienes())
            persona = kPJ_ENTIDAD;
    });

    // Changes the local amount first and then the record, in one step: 12345 becomes 123.45 in
    // both. Should storing it fault, the checks below still work with the amount in units. It must
    // run once for each amount.
    const auto reescalar = [&](rt::Amount& p_curImporte, const PropiedadRegistro& p_Propiedad) {
        c([&] {
            p_curImporte = curCentesimasAUnidades(p_curImporte);
            datos.AsignarValor(gestor(), p_Propiedad, p_curImporte);
        });
    };
    // From here the order counts. Each check needs its amounts in units, so each rescaling stands
    // before the first check that compares the amount, and findings do not stop the rescalings
    // that follow.
    c([&] { return booValidarSignoRendimientos(sRdtos, nif, p_Errores); });
    reescalar(rdtos, kRdtosCapMob);
    // The amount not integrated is still in hundredths here, which does no harm: this check only
    // asks whether it is above zero.
    c([&] { return booValidarSignoCantidadNoIntegrada(sNoInt, noInt, sRdtos, persona, nif, p_Errores); });
    reescalar(noInt, kImpNoInt);
    // Both amounts are in units by now. With one rescaled and the other not, 80.00 would be
    // compared as 8000 against 100.00 and give a false finding.
    c([&] { return booValidarCantidadNoIntegrada(noInt, sNoInt, rdtos, sRdtos, persona, nif, p_Errores); });
    reescalar(reducciones, kReducciones);
    c([&] { return booValidarReducciones(reducciones, rdtos, sRdtos, noInt, sNoInt, persona, nif, p_Errores); });
    c([&] { return booValidarSignoBase(sBase, sRdtos, nif, p_Errores); });
    reescalar(base, kBaseRetIC);
    c([&] { return booValidarBase(base, sBase, rdtos, sRdtos, noInt, sNoInt, reducciones, nif, p_Errores); });
    // The percentage is kept in hundredths like the amounts: 1500 becomes 15.00, the form in which
    // the lists of allowed percentages are compared.
    reescalar(ret, kRet);
    c([&] { return booValidarPorcentajeRetencion(ret, devengo, base, sBase, persona, nif, p_Errores); });
    reescalar(retIC, kRetIC);
    // Comes last because it recalculates the withholding from the base and the percentage, both
    // already rescaled above.
    c([&] { return booValidarRetencion(retIC, sBase, base, ret, nif, p_Errores); });
    return c.ok();
}

bool clsValidaciones188::booValidarSigno(const QString& p_strSigno)
{
    bool valido = false;
    rt::trap(QStringLiteral("Validar Signo"), [&] {
        // Blank and "N" are the two valid signs, after trimming and in capitals, so "n" is valid
        // and "P" is not.
        const QString s = signo(p_strSigno);
        valido = s.isEmpty() || s == u"N";
    });
    return valido;
}

bool clsValidaciones188::booValidarSignoRendimientos(const QString& p_strSignoRdtos, const QString& p_strNif,
                                                     rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Signo Rendimientos"), p_Errores);
    c([&] {
        if (!booValidarSigno(p_strSignoRdtos))
            c.grave(QStringLiteral("270"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

bool clsValidaciones188::booValidarSignoCantidadNoIntegrada(const QString& p_strSignoNoInt, rt::Amount p_curImpNoInt,
                                                            const QString& p_strSignoRdtos,
                                                            const QString& p_strTipoPersona, const QString& p_strNif,
                                                            rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Signo Cantidad No Integrada"), p_Errores);
    c([&] {
        // An invalid sign ends the check here: the rules below reason on blank or "N" and would
        // add findings that follow from the same mistake.
        if (!booValidarSigno(p_strSignoNoInt)) {
            c.grave(QStringLiteral("290"), strDetalleNif(p_strNif));
            return;
        }
        const QString s = signo(p_strSignoNoInt);
        const QString r = signo(p_strSignoRdtos);
        // A blank sign clashes with negative income only when there is an amount: zero with a
        // blank sign is accepted next to an "N", a positive amount gives a 310.
        if (s.isEmpty()) {
            if (r == u"N" && p_curImpNoInt > rt::Amount())
                c.grave(QStringLiteral("310"), strDetalleNif(p_strNif));
            return;
        }
        // From here the sign is "N". The two rules are independent, so a PJ with a blank income
        // sign gets both 320 and 330.
        if (p_strTipoPersona == kPJ)
            c.grave(QStringLiteral("320"), strDetalleNif(p_strNif));
        if (r.isEmpty())
            c.grave(QStringLiteral("330"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

bool clsValidaciones188::booValidarCantidadNoIntegrada(rt::Amount p_curImpNoInt, const QString& p_strSignoNoInt,
                                                       rt::Amount p_curRdtos, const QString& p_strSignoRdtos,
                                                       const QString& p_strTipoPersona, const QString& p_strNif,
                                                       rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Cantidad No Integrada"), p_Errores);
    c([&] {
        // Both amounts come as magnitudes in units and take their sign here, before they are
        // compared.
        const rt::Amount noInt = conSigno(p_curImpNoInt, p_strSignoNoInt);
        const rt::Amount rdtos = conSigno(p_curRdtos, p_strSignoRdtos);
        const QString s = signo(p_strSignoNoInt);
        const QString r = signo(p_strSignoRdtos);
        // Stands apart from the comparisons below, so a PJ can receive this finding together with
        // a 350 or a 970.
        if (!noInt.isZero() && p_strTipoPersona == kPJ)
            c.grave(QStringLiteral("340"), strDetalleNif(p_strNif));
        // The part not integrated may equal the income but not exceed it. With both signs "N" the
        // magnitudes are compared: -80.00 against -100.00 passes, -120.00 gives a 970. Differing
        // signs are left to the check of the sign.
        if (r.isEmpty() && s.isEmpty()) {
            if (noInt > rdtos)
                c.grave(QStringLiteral("350"), strDetalleNif(p_strNif));
        } else if (r == u"N" && s == u"N") {
            if (noInt.abs() > rdtos.abs())
                c.grave(QStringLiteral("970"), strDetalleNif(p_strNif));
        }
    });
    return c.ok();
}

bool clsValidaciones188::booValidarReducciones(rt::Amount p_curReducciones, rt::Amount p_curRdtos,
                                               const QString& p_strSignoRdtos, rt::Amount p_curImpNoInt,
                                               const QString& p_strSignoNoInt, const QString& p_strTipoPersona,
                                               const QString& p_strNif, rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Reducciones"), p_Errores);
    c([&] {
        const QString r = signo(p_strSignoRdtos);
        // Applies to PJ alone and whatever the sign of the income; the limits below are examined
        // besides.
        if (!p_curReducciones.isZero() && p_strTipoPersona == kPJ)
            c.grave(QStringLiteral("360"), strDetalleNif(p_strNif));
        if (r.isEmpty()) {
            // The reductions may take up what is left of the income after the part not integrated.
            // With 1000.00 and 200.00, a reduction of 800.00 passes and 800.01 gives a 370.
            if (p_curReducciones > conSigno(p_curRdtos, p_strSignoRdtos) - conSigno(p_curImpNoInt, p_strSignoNoInt))
                c.grave(QStringLiteral("370"), strDetalleNif(p_strNif));
        } else if (r == u"N") {
            // Negative income admits no reduction at all, whatever its size.
            if (!p_curReducciones.isZero())
                c.grave(QStringLiteral("950"), strDetalleNif(p_strNif));
        }
    });
    return c.ok();
}

bool clsValidaciones188::booValidarSignoBase(const QString& p_strSignoBase, const QString& p_strSignoRdtos,
                                             const QString& p_strNif, rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Signo Base Retenciones e Ingresos a Cuenta"), p_Errores);
    c([&] {
        const QString b = signo(p_strSignoBase);
        const QString r = signo(p_strSignoRdtos);
        // An invalid sign of the base is reported alone. Otherwise the base must carry the sign of
        // the income, blank with blank and "N" with "N"; at most one of the three findings is
        // raised.
        if (!booValidarSigno(p_strSignoBase))
            c.grave(QStringLiteral("380"), strDetalleNif(p_strNif));
        else if (b.isEmpty() && r == u"N")
            c.grave(QStringLiteral("390"), strDetalleNif(p_strNif));
        else if (b == u"N" && r.isEmpty())
            c.grave(QStringLiteral("400"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

bool clsValidaciones188::booValidarBase(rt::Amount p_curBase, const QString& p_strSignoBase, rt::Amount p_curRdtos,
                                        const QString& p_strSignoRdtos, rt::Amount p_curImpNoInt,
                                        const QString& p_strSignoNoInt, rt::Amount p_curReducciones,
                                        const QString& p_strNif, rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Base Retenciones e Ingresos a Cuenta"), p_Errores);
    c([&] {
        // The reductions have no sign of their own and are subtracted as they come. Income
        // 1000.00, not integrated 200.00 and reductions 100.00 give 700.00; income -500.00 and not
        // integrated -200.00 give -300.00.
        const rt::Amount esperada = (conSigno(p_curRdtos, p_strSignoRdtos) - conSigno(p_curImpNoInt, p_strSignoNoInt)) -
                                    p_curReducciones;
        // The comparison is exact, to the hundredth and in the sign: an expected -300.00 needs a
        // base of 300.00 with "N". It relies on all four amounts being in units.
        if (conSigno(p_curBase, p_strSignoBase) != esperada)
            c.grave(QStringLiteral("420"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

bool clsValidaciones188::booValidarPorcentajeRetencion(rt::Amount p_curPorcentaje, std::int32_t p_lngEjDevengo,
                                                       rt::Amount p_curBase, const QString& p_strSignoBase,
                                                       const QString& p_strTipoPersona, const QString& p_strNif,
                                                       rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar % Retención"), p_Errores);
    c([&] {
        // The percentages of the year itself, and those of earlier accrual years.
        if (p_lngEjDevengo == 0) {
            // With no earlier accrual year, 0, 7.50 and 15.00 are allowed. This first look ignores
            // the person and the base, so a percentage that passes here can still be refused
            // below.
            if (!unoDe(p_curPorcentaje, {0, 750, 1500}))
                c.grave(QStringLiteral("450"), strDetalleNif(p_strNif));
        } else if (!unoDe(p_curPorcentaje, {0, 750, 900, 1250, 1500, 1800, 2500})) {
            c.grave(QStringLiteral("460"), strDetalleNif(p_strNif));
        }
        // The rules by person and base apply only without an earlier accrual year; for the others
        // the list above is the whole check.
        if (p_lngEjDevengo != 0)
            return;
        const rt::Amount base = conSigno(p_curBase, p_strSignoBase);
        // With a zero or negative base nothing is withheld, so the percentage has to be zero as
        // well.
        if (base <= rt::Amount()) {
            if (!p_curPorcentaje.isZero())
                c.grave(QStringLiteral("430"), strDetalleNif(p_strNif));
        } else if (p_strTipoPersona == kPJ) {
            // A PJ with a positive base may have 15.00 or 7.50. The zero accepted by the first
            // list is refused here, as there is a base to withhold from.
            if (!unoDe(p_curPorcentaje, {1500, 750}))
                c.grave(QStringLiteral("980"), strDetalleNif(p_strNif));
        } else if (!unoDe(p_curPorcentaje, {1500})) {
            // Natural persons and PJ_ENTIDAD have 15.00 as their one percentage, so 7.50 passes
            // the first list and is reported here. A percentage such as 12.00 gets both 450 and
            // 440.
            c.grave(QStringLiteral("440"), strDetalleNif(p_strNif));
        }
    });
    return c.ok();
}

bool clsValidaciones188::booValidarRetencion(rt::Amount p_curRetencion, const QString& p_strSignoBase,
                                             rt::Amount p_curBase, rt::Amount p_curPorcentaje,
                                             const QString& p_strNif, rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Retención e Ingresos a Cuenta"), p_Errores);
    c([&] {
        const QString b = signo(p_strSignoBase);
        if (b.isEmpty()) {
            // Uses the percentage as declared, even one reported by the check before, so this
            // finding concerns the calculation alone.
            const rt::Amount producto = p_curBase * p_curPorcentaje;
            // Divided by 100 and rounded to hundredths before comparing: 123.45 at 15.00 gives
            // 18.5175, so 18.52 is expected. Without the rounding a correct withholding of two
            // decimals would differ from the product.
            const rt::Amount esperada = curRedondear(rt::Amount::fromDouble(producto.toDouble() / 100.0), 2);
            if (p_curRetencion != esperada)
                c.grave(QStringLiteral("480"), strDetalleNif(p_strNif));
        } else if (b == u"N" || p_curBase.isZero()) {
            // A negative base allows no withholding above zero. A zero base with a blank sign is
            // covered by the branch above, where the expected amount comes out as 0.00.
            if (p_curRetencion > rt::Amount())
                c.grave(QStringLiteral("490"), strDetalleNif(p_strNif));
        }
    });
    return c.ok();
}
