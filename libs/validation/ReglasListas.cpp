// Lookups in the code lists and the checks that read no business object: street types,
// provinces, municipalities, countries, postal codes, telephones and expense records.
// A code list is a Collection of rows keyed "K_" + code; each row holds "CODIGO", "DES_CAS"
// and "DES_EUS" texts.
#include "clsGesVal188.h"

#include "Trampa.h"
#include "runtime/Text.h"

using gesval::sinMensaje;
using gesval::trampa;

namespace {

const QString kCODIGO = QStringLiteral("CODIGO");
const QString kDES_CAS = QStringLiteral("DES_CAS");
const QString kDES_EUS = QStringLiteral("DES_EUS");

// Builds the key from the code itself, without padding: 1 becomes "K_1", not "K_01". The reference
// points at the row, so it must not be used once the row is gone.
const rt::Collection& fila(const rt::Collection& lista, int codigo)
{
    return *lista.object<rt::Collection>(QStringLiteral("K_") + QString::number(codigo));
}

// The description column of a language: "C" Castilian, "E" Basque, none for any other code
// (every comparison then fails as a fault).
QString columnaIdioma(const QString& idioma)
{
    if (idioma == QLatin1String("C"))
        return kDES_CAS;
    if (idioma == QLatin1String("E"))
        return kDES_EUS;
    return QString();
}

// An empty text passes, because the loop finds nothing to refuse, so callers test the length
// first. Comparing with '0' to '9' keeps out the digits of other scripts, which QChar::isDigit
// would accept.
bool esDigitos(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// Finds the row by key instead of searching: " cl " is looked up as "K_CL". The result is set by
// the last statement of the block, so a lookup that breaks off leaves it false, as does a row with
// an empty Castilian text.
bool clsGesVal188::booValidarSiglas(rt::Collection& p_colSiglas, const QString& p_strCod)
{
    bool ok = false;
    sinMensaje([&] {
        const auto f = p_colSiglas.object<rt::Collection>(QStringLiteral("K_") + rt::ucase(rt::trim(p_strCod)));
        ok = !f->item(kDES_CAS).toText().isEmpty();
    });
    return ok;
}

// The index i goes to fila as a province code, not as a position, so the list has to hold the
// codes 1 to count() without a gap.
bool clsGesVal188::booValidarProvincia(rt::Collection& p_colProvincias, const QString& p_strProv,
                                       bool& p_booCorrecta, const QString& p_strIdioma, std::int32_t& p_lngCod)
{
    p_booCorrecta = false;
    const bool ok = sinMensaje([&] {
        const QString columna = columnaIdioma(p_strIdioma);
        // Only the given name is trimmed and upper-cased. The list text is compared as it stands,
        // so it must already be in upper case.
        const QString nombre = rt::ucase(rt::trim(p_strProv));
        for (int i = 1; i <= p_colProvincias.count(); ++i) {
            const rt::Collection& f = fila(p_colProvincias, i);
            if (nombre == f.item(columna).toText()) {
                p_booCorrecta = true;
                p_lngCod = rt::clng(f.item(kCODIGO).toText());
                break;
            }
        }
    });
    return ok && p_lngCod != 0;
}

// Reads the rows by position, unlike booValidarProvincia, so municipality codes may have gaps.
bool clsGesVal188::booValidarMunicipio(rt::Collection& p_colMunicipio, const QString& p_strMunicipio,
                                       bool& p_booCorrecta, const QString& p_strIdioma, std::int32_t& p_lngCod)
{
    p_booCorrecta = false;
    // Cleared first so that, with no match, the closing test against 0 returns false.
    p_lngCod = 0;
    const bool ok = sinMensaje([&] {
        const QString columna = columnaIdioma(p_strIdioma);
        const QString nombre = rt::ucase(rt::trim(p_strMunicipio));
        for (int i = 1; i <= p_colMunicipio.count(); ++i) {
            const auto f = p_colMunicipio.object<rt::Collection>(i);
            if (nombre == f->item(columna).toText()) {
                p_booCorrecta = true;
                p_lngCod = rt::clng(f->item(kCODIGO).toText());
                break;
            }
        }
    });
    return ok && p_lngCod != 0;
}

// The return value is trampa's; whether the country was found is told only by p_booCorrecta. A
// text that is not a number ends the search before it starts and leaves that flag false.
bool clsGesVal188::booValidarCodigoPais(rt::Collection& p_colPaises, const QString& p_strCodigo,
                                        const QString& /*p_strIdioma*/, bool& p_booCorrecta)
{
    p_booCorrecta = false;
    return trampa(QStringLiteral("Validar Código País"), [&] {
        if (!rt::isNumeric(p_strCodigo))
            return;
        const double codigo = rt::cdbl(p_strCodigo);
        for (int i = 1; i <= p_colPaises.count(); ++i) {
            // Both sides are compared as numbers, so leading zeros make no difference: "004"
            // matches "4".
            if (codigo == rt::cdbl(p_colPaises.object<rt::Collection>(i)->item(kCODIGO).toText())) {
                p_booCorrecta = true;
                break;
            }
        }
    });
}

bool clsGesVal188::booValidarCodigoPostal(rt::Collection& p_colProvincias, const QString& p_strCP,
                                          bool& p_booCorrecta, std::int32_t& p_lngCod)
{
    p_booCorrecta = false;
    const bool ok = trampa(QStringLiteral("Validar Codigo Postal"), [&] {
        // With "48001" this gives 48, and the row whose code equals 48 is the match. The remaining
        // characters are not looked at here; booEsFormaCodigoPostal is the check for length and
        // digits.
        const std::int32_t cabeza = rt::clng(rt::left(p_strCP, 2));
        for (int i = 1; i <= p_colProvincias.count(); ++i) {
            const rt::Collection& f = fila(p_colProvincias, i);
            if (rt::cdbl(f.item(kCODIGO).toText()) == double(cabeza)) {
                p_booCorrecta = true;
                p_lngCod = rt::clng(f.item(kCODIGO).toText());
                break;
            }
        }
    });
    return ok && p_lngCod != 0;
}

// Trims the caller's own text, which stays trimmed even when the number is refused. An empty
// telephone is valid; otherwise blanks between groups of digits make it fail.
bool clsGesVal188::booValidarTelefono(QString& p_strTelefono)
{
    bool ok = false;
    trampa(QStringLiteral("Validar Teléfono"), [&] {
        p_strTelefono = rt::trim(p_strTelefono);
        ok = p_strTelefono.isEmpty() || (p_strTelefono.size() == 9 && esDigitos(p_strTelefono));
    });
    return ok;
}

bool clsGesVal188::booEsFormaCodigoPostal(const QString& p_strCP)
{
    // Exactly five digits 0 to 9: no sign, no decimal mark, no blanks inside.
    return p_strCP.size() == 5 && esDigitos(p_strCP);
}

// Counts the values that are filled in. Five or fewer make it an expense record, so five give
// true, six give false and an empty collection gives true.
bool clsGesVal188::booEsRegistroGastos(rt::Collection& p_Perceptor)
{
    std::int16_t rellenos = 0;
    for (std::int16_t i = 1; i <= p_Perceptor.count(); ++i) {
        trampa(QStringLiteral("Es registro de gastos"), [&] {
            const rt::Variant& v = p_Perceptor.item(i);
            switch (v.type()) {
            case rt::vbLong:
                if (v.asLong() != 0)
                    ++rellenos;
                break;
            // Only zero counts as not filled; a negative amount is counted like a positive one.
            case rt::vbCurrency:
                if (!v.asAmount().isZero())
                    ++rellenos;
                break;
            case rt::vbString:
                if (!rt::trim(v.asString()).isEmpty())
                    ++rellenos;
                break;
            // Values of other types do not add to the count, whatever they hold.
            default:
                break;
            }
        });
    }
    return rellenos <= 5;
}
