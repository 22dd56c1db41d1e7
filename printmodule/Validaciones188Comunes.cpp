// The checks every record goes through (mandatory data, fiscal year, amount limits) and the
// shared checks of NIFs, names, provinces, postal codes and the signature.
#include "clsValidaciones188.h"

#include "FuncConversionImportes.h"
#include "FuncionesEspecialesObjetos.h"
#include "ObjetosPresentacion.h"
#include "InterfazPresentacion.h"
#include "Validaciones188Comprobacion.h"
#include "clsLstDescrip.h"

#include "ConversionValores.h"
#include "clsValFecha.h"
#include "clsValNIF.h"
#include "clsDefinicionObjeto.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The detail of 610 and 750: the property's description, then the NIF in brackets.
QString strDetalleDescripcion(const QString& p_strDescripcion, const QString& p_strNif)
{
    // The bracket opens straight after the description, with no space before it: a description "X"
    // and a NIF "1" give "X( NIF = 1)".
    return p_strDescripcion + QStringLiteral("( NIF = ") + p_strNif + u')';
}

QString strTipo(const QString& p_strTipoReg)
{
    // Trimming and capitals make " p " and "P" the same record type, both for the key of the kept
    // lists and for the comparison with a property's tag.
    return rt::ucase(rt::trim(p_strTipoReg));
}

// A number written with at least `cifras` digits, zeros on the left, its sign in front.
QString strCifras(std::int64_t p_lngNumero, int p_intCifras)
{
    // The width covers the digits alone and the sign comes on top: 5 in 2 digits gives "05", -5
    // gives "-05". A longer number is not cut, so 2004 in 2 digits stays "2004".
    const QString digitos = QStringLiteral("%1").arg(p_lngNumero < 0 ? -p_lngNumero : p_lngNumero, p_intCifras, 10,
                                                     QLatin1Char('0'));
    return p_lngNumero < 0 ? u'-' + digitos : digitos;
}

// The largest amount a field of `p_lngNumero` digits with two decimals holds.
rt::Amount curTope(std::int32_t p_lngNumero)
{
    // Two of the field's digits are the decimals. A field of 13 digits leaves 11 whole ones, so
    // the limit is 100,000,000,000 less one hundredth: 99,999,999,999.99. A field of 2 digits
    // gives 0.99.
    const int enteros = p_lngNumero - 2;
    // A field too short for its two decimals is refused as an invalid call, and one of more than
    // 16 digits as an overflow, before the powers of ten are multiplied. The fault reaches the
    // step that is reading the property.
    if (enteros < 0)
        rt::throwError(rt::errInvalidCall);
    if (enteros > 14)
        rt::throwError(rt::errOverflow);
    std::int64_t unidades = 1;
    for (int i = 0; i < enteros; ++i)
        unidades *= 10;
    // Raw values count in parts of 1 / Scale, so Scale / 100 is one hundredth, taken off the first
    // amount that no longer fits the field.
    return rt::Amount::fromRaw(unidades * rt::Amount::Scale - rt::Amount::Scale / 100);
}

// The checks read a record's amount as its digits taken whole, before they rescale it from
// hundredths: the largest amount a field may hold is also the one whose digits the amount
// type holds.
rt::Amount curTopeLegible(std::int32_t p_lngNumero)
{
    // The largest whole number an amount holds. The division drops the remainder, so multiplying
    // back by Scale cannot pass the 64-bit range.
    constexpr std::int64_t kDigitos = std::numeric_limits<std::int64_t>::max() / rt::Amount::Scale;
    // The digits 12345 are first read as 12345 units and later become 123.45, so the whole-number
    // reading is what has to fit. Its limit, turned into hundredths, takes over for the fields
    // wide enough to exceed it.
    return std::min(curTope(p_lngNumero), rt::Amount::fromRaw(kDigitos * (rt::Amount::Scale / 100)));
}

} // namespace

// ---- Every record ------------------------------------------------------------------------

const std::vector<clsValidaciones188::PropiedadExaminada>&
clsValidaciones188::propiedadesExaminadas(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                                          const QString& p_strTipoReg, bool p_booImportes, Comprobacion188& c)
{
    // Gives the properties one check must look at, kept between records because finding them asks
    // the manager several questions per property. The steps run in the caller's check, so a fault
    // here also fails the check that asked. The reference points into the kept lists: use it up
    // before asking for another list, since a later call may clear them.
    const QString tipo = strTipo(p_strTipoReg);
    QString idioma;
    // The descriptions depend on the language, so it is part of the key. When it cannot be read,
    // no kept list is accepted and a new one is built.
    bool leidas = c([&] { idioma = strIdioma(); });
    for (const PropiedadesExaminadas& e : m_colPropiedadesExaminadas)
        if (leidas && e.edicion == p_GestorObjetos.edicion() && e.booImportes == p_booImportes &&
            e.strObjeto == p_strObjeto && e.strTipoReg == tipo && e.strIdioma == idioma)
            return e.lista;

    // The new list takes the same five values the search above compares. A key value added to one
    // place must be added to the other, or lists of different origin would be mixed up.
    PropiedadesExaminadas nuevas{p_GestorObjetos.edicion(), p_strObjeto, tipo, idioma, p_booImportes, {}};
    rt::Collection propiedades;
    // The step stands on the left of && on purpose: it runs even when an earlier one failed, and
    // the flag still remembers the earlier failure.
    leidas = c([&] { p_GestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades); }) && leidas;
    std::shared_ptr<clsDefinicionObjeto> definicion;
    leidas = c([&] { definicion = p_GestorObjetos.Objetos().object<clsDefinicionObjeto>(p_strObjeto); }) && leidas;
    for (const rt::Variant& v : propiedades) {
        leidas = c([&] {
            const QString propiedad = v.toText();
            // Leaving the step early counts as a step that ran through, so a property of another
            // record type is skipped without marking the list as badly read.
            if (p_GestorObjetos.strTag(p_strObjeto, propiedad) != tipo)
                return;
            PropiedadExaminada e{propiedad, {}, p_GestorObjetos.strTipoDato(p_strObjeto, propiedad), {}, {}, {}};
            // The memory type is settled once here, so the mandatory data check can judge a value
            // without asking the manager each time. vbEmpty sends that check back to the manager.
            e.tipoMemoria = FuncionesEspecialesObjetos::tipoMemoriaSabido(p_GestorObjetos, p_strObjeto, propiedad);
            if (p_booImportes) {
                // In the list for amount limits a property of another data type has no limit to
                // compare, so it is left out before its description and digits are asked for.
                if (e.strTipoDato != u"IMPORTE")
                    return;
                e.strDescripcion = rt::trim(p_GestorObjetos.strDescripcion(p_strObjeto, propiedad, idioma));
                e.curTope = curTopeLegible(p_GestorObjetos.lngNumero(p_strObjeto, propiedad));
            } else {
                // In the other list only the properties the object's definition marks as mandatory
                // remain.
                if (!definicion->booObligatorio(propiedad))
                    return;
                e.strDescripcion = p_GestorObjetos.strDescripcion(p_strObjeto, propiedad, idioma);
            }
            // The entry joins the list after all its data have been read. A fault on the way
            // leaves this property out, and the loop goes on with the next.
            nuevas.lista.push_back(std::move(e));
        }) && leidas;
    }
    // A list that could not be read whole is read again next time (and its faults shown again).
    if (!leidas)
        nuevas.edicion = 0;
    // A ceiling on the kept lists: at 16 all are dropped together and built again as they are
    // asked for. This is also the moment when references given earlier stop being valid.
    if (m_colPropiedadesExaminadas.size() >= 16)
        m_colPropiedadesExaminadas.clear();
    m_colPropiedadesExaminadas.push_back(std::move(nuevas));
    return m_colPropiedadesExaminadas.back().lista;
}

namespace {

// Whether a property's value leaves it empty, as the object manager's booVacio finds it: read
// in the property's memory type (a value that does not read as it leaves that type's empty
// value, after the manager's box "Recuperar Valor"); a boolean is never empty.
bool booVacioComoGestor(const rt::Variant& p_valor, rt::VarType p_Tipo)
{
    // Stays false if the outer step faults, so a value that could not be judged is not reported as
    // missing by this function.
    bool vacio = false;
    rt::trap(QStringLiteral("Comprobar campo vacío"), [&] {
        if (p_Tipo == rt::vbBoolean)
            return;
        // The type's empty value is set before the conversion because the inner trap leaves it
        // untouched on a fault. An unreadable text in a vbLong property therefore stays 0 and
        // counts as empty.
        rt::Variant v = p_Tipo == rt::vbCurrency ? rt::Variant(rt::Amount())
                        : p_Tipo == rt::vbLong   ? rt::Variant(std::int32_t(0))
                                                 : rt::Variant(QString());
        rt::trap(QStringLiteral("Recuperar Valor"), [&] { v = objetos::convertirAlTipo(p_valor, p_Tipo); });
        // Zero counts as empty for amounts and whole numbers, and a text of blanks counts as empty
        // too: a mandatory amount of 0.00 is reported as missing.
        vacio = p_Tipo == rt::vbCurrency ? v.asAmount().isZero()
                : p_Tipo == rt::vbLong   ? v.asLong() == 0
                                         : rt::trim(v.asString()).isEmpty();
    });
    return vacio;
}

} // namespace

// Reports a 610 for each mandatory property of the record type that is empty. Every property has
// its own step, so one that faults does not hide the findings of those after it.
bool clsValidaciones188::booValidarDatosObligatorios(const clsgestorObjetos& p_GestorObjetos,
                                                     const ValoresObjeto& p_colValores, const QString& p_strObjeto,
                                                     const QString& p_strTipoReg, const QString& p_strNif,
                                                     rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Datos Obligatorios"), p_Errores);
    for (const PropiedadExaminada& e : propiedadesExaminadas(p_GestorObjetos, p_strObjeto, p_strTipoReg, false, c)) {
        c([&] {
            // The value at its place, read as the object manager reads it; one not found there
            // (or of a type the manager reports) is the manager's to look for.
            const rt::Variant* valor = nullptr;
            // With no known memory type the pointer stays null, and the question below goes to the
            // manager instead of to the quick reading.
            if (e.tipoMemoria != rt::vbEmpty)
                valor = valorEnLugarSiHay(p_colValores, e.strNombre, e.lugar);
            if (valor ? booVacioComoGestor(*valor, e.tipoMemoria)
                      : p_GestorObjetos.booErrorDatoObligatorio(p_strObjeto, e.strNombre, p_colValores))
                c.grave(QStringLiteral("610"), strDetalleDescripcion(e.strDescripcion, p_strNif));
        });
    }
    return c.ok();
}

// The fiscal year is kept in a property named after the record type: type "2" reads EJERCICIO_2.
// It must equal the year passed in exactly, otherwise the record gets a 110.
bool clsValidaciones188::booValidarModeloEjercicio(const DatosRegistro& p_colDatos, const QString& p_strObjeto,
                                                   const QString& p_strTipoReg, std::int16_t p_intEjercicio,
                                                   const QString& p_strNif, rt::Collection& p_colErrores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Modelo Ejercicio"), p_colErrores);
    c([&] {
        const std::int32_t ejercicio =
            lngLeer(p_colDatos, propiedadNombrada(p_strObjeto, QStringLiteral("EJERCICIO_") + p_strTipoReg));
        if (ejercicio != p_intEjercicio)
            c.grave(QStringLiteral("110"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

namespace {

// The amount of an IMPORTE field's text of plain digits, its last two the hundredths: what
// the file form of the text read with two decimals gives. False for any other text.
bool importeDeDigitos(const QString& p_strTipoDato, const QString& p_strTexto, rt::Amount& p_curImporte)
{
    // The quick way for the usual text, which spares the conversion through the file form.
    // "0012345" gives 12345 hundredths, that is 123.45.
    const qsizetype n = p_strTexto.size();
    // Texts of one digit or none, and those of more than 16, take the general way. The upper bound
    // also keeps the running number far inside 64 bits.
    if (n < 2 || n > 16 || p_strTipoDato != u"IMPORTE")
        return false;
    std::int64_t v = 0;
    for (const QChar ch : p_strTexto) {
        const char16_t c = ch.unicode();
        // Only the ASCII digits count here. A sign, a blank or a decimal point sends the text to
        // the general conversion.
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    p_curImporte = rt::Amount::fromRaw(v * (rt::Amount::Scale / 100));
    return true;
}

} // namespace

bool clsValidaciones188::booValidarTopesImportes(const rt::Collection& p_MAO, const QString& p_strObjeto,
                                                 const QString& p_TipoRegistro, const QString& p_strNif,
                                                 rt::Collection& p_colErrores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Topes Importes"), p_colErrores);
    // The manager is fetched in a step of its own so that a fault shows the check's box. Without
    // it there is no property list to ask for, and the check ends as failed.
    const clsgestorObjetos* g = nullptr;
    c([&] { g = &gestor(); });
    if (!g)
        return false;
    rt::CollectionRef campos;
    c([&] { campos = p_MAO.object<rt::Collection>(p_strObjeto); });
    for (const PropiedadExaminada& e : propiedadesExaminadas(*g, p_strObjeto, p_TipoRegistro, true, c)) {
        c([&] {
            // When the object's fields were not found, the fault is raised inside each property's
            // step, so nothing is read through an empty reference and the check fails.
            if (!campos)
                rt::throwError(rt::errObjectRequired);
            const QString texto = valorEnLugar(*campos, e.strNombre, e.lugar).toText();
            rt::Amount importe;
            if (!importeDeDigitos(e.strTipoDato, texto, importe))
                importe = curFIC_MEM_Currency(FuncionesEspecialesObjetos::strConvertirValorFIC(e.strTipoDato, texto));
            // The sign does not matter and the limit itself is allowed: in a field of 13 digits
            // 99,999,999,999.99 passes. Both sides must be in units here, which is why the text is
            // read with two decimals first.
            if (importe.abs() > e.curTope)
                c.grave(QStringLiteral("750"), strDetalleDescripcion(e.strDescripcion, p_strNif));
        });
    }
    return c.ok();
}

bool clsValidaciones188::booValidarCodProvincia(const DatosRegistro& p_Declaracion, const QString& p_strObjeto,
                                                const QString& p_strNif, rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Código Provincia"), p_Errores);
    c([&] {
        // The plain comparison comes first and settles the usual spelling; the trimmed one in
        // capitals accepts the other spellings of the same object.
        const bool perceptor = p_strObjeto == u"PERCEPTOR" || rt::ucase(rt::trim(p_strObjeto)) == u"PERCEPTOR";
        const std::int32_t provincia = lngLeer(p_Declaracion, p_strObjeto,
                                               perceptor ? QStringLiteral("COD_PRO") : QStringLiteral("PROVINCIA_COD"));
        // The perceptor must carry province 48 exactly, or gets a 250. For any other object only a
        // code above 52 is reported, as 730, so a 0 brings no finding.
        if (perceptor && provincia != 48)
            c.grave(QStringLiteral("250"), strDetalleNif(p_strNif));
        else if (!perceptor && provincia > 52)
            c.grave(QStringLiteral("730"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

// ---- Shared checks -------------------------------------------------------------------------

bool clsValidaciones188::booValidarNifRegistro(const QString& p_strNif, std::int16_t p_intTipoRegistro,
                                               rt::Collection& p_Errores, bool p_booRepresentante)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Nif"), p_Errores);
    c([&] {
        // The NIF is trimmed before it is analysed, and the same trimmed text is quoted in the
        // finding.
        const QString nif = rt::trim(p_strNif);
        const clsValNIF& validador = nifAnalizado(nif);
        if (validador.booVal_Correcto())
            return;
        // The check is failed before the code is chosen, so a wrong NIF in a record type without a
        // code below still gives false, just without an entry in the collection.
        c.fallar();
        QString codigo;
        switch (p_intTipoRegistro) {
        case 0: codigo = QStringLiteral("620"); break;
        case 6: codigo = QStringLiteral("660"); break;
        case 1: codigo = QStringLiteral("630"); break;
        case 8: codigo = QStringLiteral("670"); break;
        // Type 2 is the one with two codes, because its NIF may be the perceptor's own (640) or
        // the legal representative's (650).
        case 2: codigo = p_booRepresentante ? QStringLiteral("650") : QStringLiteral("640"); break;
        default: break;
        }
        if (!codigo.isEmpty())
            c.grave(codigo, strDetalleNif(nif));
    });
    return c.ok();
}

// The number of words required depends on whom the NIF denotes: one for a NIF that is not a
// natural person's (710), two for a foreign natural person (690), three for other natural persons
// (700).
bool clsValidaciones188::booValidarNombre(const QString& p_strNombre, const QString& p_strNif,
                                          rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Nombre"), p_Errores);
    c([&] {
        const std::int16_t palabras = intNumeroPalabras(p_strNombre);
        bool fisica = false;
        // When the kind of NIF cannot be told, the required number of words is unknown. The check
        // then fails without a finding, as the classification has shown its own box.
        if (!booPersonaFisica(p_strNif, fisica)) {
            c.fallar();
            return;
        }
        if (!fisica) {
            if (palabras < 1)
                c.grave(QStringLiteral("710"), strDetalleNif(p_strNif));
            return;
        }
        bool extranjero = false;
        if (!booNifExtranjero(p_strNif, extranjero)) {
            c.fallar();
            return;
        }
        if (extranjero && palabras < 2)
            c.grave(QStringLiteral("690"), strDetalleNif(p_strNif));
        else if (!extranjero && palabras < 3)
            c.grave(QStringLiteral("700"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

// A contact needs two words whatever the kind of NIF, which serves here just for the text of the
// finding.
bool clsValidaciones188::booValidarNombreContacto(const QString& p_strNombre, const QString& p_strNif,
                                                  rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Nombre de Contacto"), p_Errores);
    c([&] {
        if (intNumeroPalabras(p_strNombre) < 2)
            c.grave(QStringLiteral("740"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

bool clsValidaciones188::booValidarCodPostal(const DatosRegistro& p_Declaracion, const QString& p_strObjeto,
                                             const QString& p_strNif, rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Código Postal"), p_Errores);
    c([&] {
        const std::int32_t cp = lngLeer(p_Declaracion, p_strObjeto, QStringLiteral("CP"));
        // A code of zero or below is not looked up and brings no finding. A code that could not be
        // read still fails the check, through the count of failed readings.
        if (cp <= 0)
            return;
        // The province is the first two of five digits, so the zeros on the left matter: 8015
        // becomes "08015" and gives "08", where a cut of the bare number would give "80".
        const QString clave = strCifras(strCifras(cp, 5).left(2).toInt(), 2);
        QString descripcion;
        if (!presentacion().clsProvincias().booObtenerDescripcion(clave, descripcion))
            c.grave(QStringLiteral("720"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

// Checks the place and date of signature and writes them as one text into IMP_FIRMA. A bad date is
// a warning, so it does not fail the check by itself; a fault or a wrong record type does.
bool clsValidaciones188::booValidarFechaFirma(const DatosRegistro& p_Declaracion, const QString& p_strTipoReg,
                                              const QString& p_strNif, rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Fecha-Firma Impreso"), p_Errores);
    QString objeto;
    c([&] {
        // The record type decides which object holds the signature: the PRESENTADOR for 6 and the
        // DEC_188 for 8. Another type raises a fault and leaves the object's name empty, which
        // ends the check just below.
        const QString tipo = strTipo(p_strTipoReg);
        if (tipo == u"6")
            objeto = QStringLiteral("PRESENTADOR");
        else if (tipo == u"8")
            objeto = QStringLiteral("DEC_188");
        else
            rt::throwError(rt::errInvalidCall);
    });
    if (objeto.isEmpty())
        return c.ok();
    QString firma;
    c([&] {
        const QString lugar = strLeer(p_Declaracion, objeto, QStringLiteral("FIRMA_LOC_") + p_strTipoReg);
        const std::int32_t dia = lngLeer(p_Declaracion, objeto, QStringLiteral("FIRMA_DIA_") + p_strTipoReg);
        const QString mes = strLeer(p_Declaracion, objeto, QStringLiteral("FIRMA_MES_") + p_strTipoReg);
        const std::int32_t ano = lngLeer(p_Declaracion, objeto, QStringLiteral("FIRMA_ANO_") + p_strTipoReg);
        // The month is a text and is only required not to be blank; its wording is not compared
        // with any list. Years before 2003 are refused.
        bool valida = !rt::trim(mes).isEmpty() && ano >= 2003;
        if (valida) {
            // The day is tested with January: any day from 1 to 31 passes.
            clsValFecha fecha;
            // The format and the text built next must agree: day 5 and year 2004 make "05012004".
            // The zeros on the left keep each part at its place.
            fecha.Formato(tipffDDMMAAAA);
            fecha.strValor(strCifras(dia, 2) + QStringLiteral("01") + strCifras(ano, 4));
            valida = fecha.booVal_Correcto();
        }
        if (valida) {
            const QString dma = strCifras(dia, 2) + u' ' + mes + u' ' + strCifras(ano, 4);
            // With a place the text reads like "Madrid, 05 ENERO 2004"; with a blank place the
            // date stands alone, without the comma.
            firma = rt::trim(lugar).isEmpty() ? dma : lugar + QStringLiteral(", ") + dma;
        } else {
            c.aviso(QStringLiteral("760"), strDetalleNif(p_strNif));
        }
    });
    // Written in every case once the object is known. After a warning or a fault the text is still
    // empty, so a signature from an earlier pass does not remain in the record.
    c([&] { p_Declaracion.AsignarValor(gestor(), objeto, QStringLiteral("IMP_FIRMA"), firma); });
    return c.ok();
}

// ---- Kinds of NIF and words --------------------------------------------------------------------

namespace {

// Creates a NIF validator over the trimmed NIF and asks it one question, under the box title.
template <class Pregunta>
bool clasificar(const QString& p_strTitulo, const QString& p_strNif, bool& p_booResultado, Pregunta&& pregunta)
{
    // Cleared first, so a caller that ignores a failed question sees false and not an old value.
    // The return value tells whether the question was answered, and the reference parameter
    // carries the answer.
    p_booResultado = false;
    return rt::trap(p_strTitulo, [&] { p_booResultado = pregunta(nifAnalizado(rt::trim(p_strNif))); });
}

} // namespace

const clsValNIF& nifAnalizado(const QString& p_strNif)
{
    // One slot per thread, so threads do not overwrite each other's analysis. The reference given
    // out is to this slot: a call with another NIF changes what it refers to, so it must not be
    // held across such a call.
    struct Ultimo {
        QString nif;
        clsValNIF validador;
        bool hecho = false;
    };
    static thread_local Ultimo ultimo;
    // The flag is needed besides the text: on the first call an empty NIF equals the empty text of
    // the slot, and without the flag an analysis that was not made would be returned.
    if (!ultimo.hecho || ultimo.nif != p_strNif) {
        // Taken down until the new analysis is complete. If the validator faults half way, the
        // slot is not taken as the answer for either NIF, and the next call analyses again.
        ultimo.hecho = false;
        clsValNIF v;
        v.strValor(p_strNif);
        ultimo.validador = v;
        ultimo.nif = p_strNif;
        ultimo.hecho = true;
    }
    return ultimo.validador;
}

bool clsValidaciones188::booPersonaFisica(const QString& p_strNif, bool& p_booPersonaFisica)
{
    return clasificar(QStringLiteral("Persona Fisica"), p_strNif, p_booPersonaFisica,
                      [](const clsValNIF& v) { return v.booPF(); });
}

// Three kinds of NIF count as foreign: with a NIE, with a NIE as non-resident, and without a NIE.
// The name check then asks for two words instead of three.
bool clsValidaciones188::booNifExtranjero(const QString& p_strNif, bool& p_booExtranjero)
{
    return clasificar(QStringLiteral("Nif extranjero"), p_strNif, p_booExtranjero, [](const clsValNIF& v) {
        return v.booPFExtranjeroConNie() || v.booPFExtranjeroConNieNoResidente() || v.booPFExtranjeroSinNie();
    });
}

bool clsValidaciones188::booMenorDeEdad(const QString& p_strNif, bool& p_booMenor)
{
    return clasificar(QStringLiteral("Menor de Edad"), p_strNif, p_booMenor,
                      [](const clsValNIF& v) { return v.booPFMenorDeEdad(); });
}

// Counts the changes from separator to word, so several separators in a row count once: "A  B, C"
// has 3 words and " , " has none. Only the blank and the comma separate; a hyphen or a tab belongs
// to the word.
std::int16_t clsValidaciones188::intNumeroPalabras(const QString& p_strTexto)
{
    std::int16_t palabras = 0;
    rt::trap(QStringLiteral("Obtener Número de Palabras"), [&] {
        bool enPalabra = false;
        for (const QChar ch : p_strTexto) {
            if (ch == u' ' || ch == u',') {
                enPalabra = false;
            } else if (!enPalabra) {
                enPalabra = true;
                ++palabras;
            }
        }
    });
    return palabras;
}

// True for a natural person who is not a minor. It gathers no findings, and a question that could
// not be answered gives false as well.
bool clsValidaciones188::booValidarRepresentanteLegal(const QString& p_strNif)
{
    bool ok = false;
    rt::trap(QStringLiteral("Validar Representante Legal"), [&] {
        const QString nif = rt::trim(p_strNif);
        bool fisica = false;
        bool menor = false;
        ok = booPersonaFisica(nif, fisica) && booMenorDeEdad(nif, menor) && fisica && !menor;
    });
    return ok;
}
