/*
 * Keeps record layouts in an INI file and applies them to fixed-width text records: a file object
 * holds formats, and a format holds its fields. Loading goes from file to format to field, one INI
 * section for each, and ends by numbering them, working out the record length and gathering the
 * key fields. Recognising a record, generating one and saving a single field depend on those
 * derived values, so GenerarDatosCalculados has to run again after fields change. Reading a record
 * picks a format by name or by its key fields, cuts the values out and can validate them;
 * generating pads the values and lays them over a blank record. Errors are trapped close to where
 * they arise and come back as false or as an empty text.
 */
#include "FormatosPersonalizados.h"

#include "BFG_FINI.h"
#include "DescripcionFormatos.h"
#include "ProcesadorFicheros.h"
#include "runtime/Error.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QLocale>
#include <cmath>
#include <functional>

namespace {

// The two field types with rules of their own: NUM holds digits, filled with zeros on the left,
// and TXT holds text, filled with blanks on the right. The type is stored as text in the INI file,
// so a field can carry some other value, and the methods below handle that case separately.
const QString kNUM = QStringLiteral("NUM");
const QString kTXT = QStringLiteral("TXT");

// Runs one step of an operation: an error is shown under the title (a text, or what makes it
// when it is shown) and marks the operation as failed; the operation goes on with its next step.
template <class Titulo>
void paso(const Titulo& titulo, bool& ok, const std::function<void()>& cuerpo)
{
    // The flag is lowered here and not raised again, so one flag can be passed through a series of
    // steps and ends up false if one of them failed.
    if (!rt::trap(titulo, cuerpo))
        ok = false;
}

// The title of a field's or a layout's box, "<text> '<name>'.", made when the box shows.
auto tituloDe(const char* p_strTexto, const QString& p_strNombre)
{
    // The name is captured by reference, so the string has to outlive the returned function. The
    // callers pass their own strNombre member and use the title before they return.
    return [p_strTexto, &p_strNombre] {
        return QString::fromUtf8(p_strTexto) + p_strNombre + QStringLiteral("'.");
    };
}

QString sn(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }
// The comparison is exact: a lower-case "s", a blank or an unexpected text reads as false.
bool esS(const QString& v) { return v == QLatin1String("S"); }

// At least two digits, so 7 becomes "07" while 100 keeps its three. Section names are built from
// this, for reading as well as for writing, so changing the width would leave existing files
// unreadable.
QString dosCifras(std::int32_t n) { return rt::formatNumber(double(n), QStringLiteral("00")); }

// The leading number of a text as plain decimal text: no blanks, no leading zeros, no
// exponent; reading the result again gives it back unchanged.
QString textoNumero(double v)
{
    // Zero is handled first so that a negative zero also comes out as "0".
    if (v == 0)
        return QStringLiteral("0");
    // Whole numbers go through qint64 to be written without exponent or decimals. The bound stays
    // under the largest qint64, about 9.22e18, because converting a double beyond it is undefined.
    if (v == std::trunc(v) && std::fabs(v) < 9e18)
        return QString::number(qint64(v));
    // Fixed notation with the fewest decimals that still read back as the same double, so 0.1
    // stays "0.1".
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

} // namespace

// ---------------------------------------------------------------------------------------
// clsFPCampo

QString clsFPCampo::strClaveCampoINI(const QString& p_strClaveFormato, std::int32_t p_lngNumero)
{
    // Field 7 of the format with section "Formato03" lives in section "Formato03_Campo07".
    return p_strClaveFormato + QStringLiteral("_Campo") + dosCifras(p_lngNumero);
}

// Last position of the field, counting from 1 and inclusive: start 5 and length 3 give 7.
std::int32_t clsFPCampo::lngPosicionFinal() const
{
    // Summed in 64 bits, since start plus length can exceed the 32-bit range; a result that does
    // not fit is given as 0.
    const qint64 fin = qint64(lngPosicionInicial) + lnglongitud - 1;
    return (fin > INT32_MAX || fin < INT32_MIN) ? 0 : std::int32_t(fin);
}

// Queues the field's keys without writing, so that a format or a whole file can be saved in a
// single write. The key names have to match those in booCargar, which puts a default in place of a
// key it cannot find.
void clsFPCampo::AgregarValoresINI(std::vector<rt::ini::Assignment>& p_valores, const QString& p_strClaveFormato,
                                   std::int32_t p_lngNumero) const
{
    const QString s = strClaveCampoINI(p_strClaveFormato, p_lngNumero);
    auto poner = [&](const char* clave, const QString& valor) {
        p_valores.push_back({s, QString::fromLatin1(clave), valor});
    };
    poner("NOMBRE", strNombre);
    poner("OBLIGATORIO", sn(booObligatorio));
    poner("CLAVE", sn(booClave));
    poner("DES_CAS", strDescripcionCAS);
    poner("DES_EUS", strDescripcionEUS);
    poner("TIPO", strTipo);
    poner("P_INICIAL", QString::number(lngPosicionInicial));
    poner("LONGITUD", QString::number(lnglongitud));
    poner("LMAX", QString::number(lngLongitudMaxima));
    poner("VDEF", strValorDefecto);
    poner("IMPORTABLE", sn(booImportable));
    poner("MODIFICABLE", sn(booModificable));
    poner("TAG", strTag);
    poner("CONTADOR", QString::number(lngContador));
}

// Writes the section of this field alone. The format's NUM_CAMPOS is not touched, so a field whose
// number is above the stored count would not be read back by the format's load.
bool clsFPCampo::booGuardar(const QString& p_strFichero, const QString& p_strClaveFormato, std::int32_t p_lngNumero)
{
    return rt::trap(QStringLiteral("Guardar campo de formato personalizado"), [&] {
        std::vector<rt::ini::Assignment> valores;
        AgregarValoresINI(valores, p_strClaveFormato, p_lngNumero);
        EscribirValorINI(p_strFichero, valores);
    });
}

// Fills the field from its section and goes on after a number that cannot be converted, so the
// rest of the keys are still read. The result is then false, and the format's load leaves the
// field out.
bool clsFPCampo::booCargar(const QString& p_strFichero, const QString& p_strClaveFormatoINI, std::int32_t p_lngNumero)
{
    const QString titulo = QStringLiteral("Cargar campo de formato personalizado");
    const QString s = strClaveCampoINI(p_strClaveFormatoINI, p_lngNumero);
    auto leer = [&](const char* clave, const char* defecto) {
        return strLeerValorINI(p_strFichero, s, QString::fromLatin1(clave), QString::fromLatin1(defecto));
    };
    bool ok = true;
    strNombre = leer("NOMBRE", "");
    booObligatorio = esS(leer("OBLIGATORIO", "N"));
    booClave = esS(leer("CLAVE", "N"));
    strDescripcionCAS = leer("DES_CAS", "");
    strDescripcionEUS = leer("DES_EUS", "@");
    strTipo = leer("TIPO", "TXT");
    // Each conversion has its own step: a bad start position gets its box and leaves that member
    // as it was, and the length and maximum length are still tried.
    paso(titulo, ok, [&] { lngPosicionInicial = rt::clng(leer("P_INICIAL", "0")); });
    paso(titulo, ok, [&] { lnglongitud = rt::clng(leer("LONGITUD", "0")); });
    paso(titulo, ok, [&] { lngLongitudMaxima = rt::clng(leer("LMAX", "0")); });
    strValorDefecto = leer("VDEF", "");
    booImportable = esS(leer("IMPORTABLE", "S"));
    booModificable = esS(leer("MODIFICABLE", "S"));
    strTag = leer("TAG", "");
    // The counter is read from the leading number of its text rather than by a strict conversion,
    // and is not a step that can fail the load. Halves round to the even neighbour, so 2.5 gives
    // 2, and a number outside the 32-bit range gives 0.
    const double contador = rt::roundHalfEven(rt::val(leer("CONTADOR", "")));
    lngContador = (contador > INT32_MAX || contador < INT32_MIN) ? 0 : std::int32_t(contador);
    // The default value is kept in its comparison form, for example "007" as "7" in a NUM field or
    // " ab " as "AB" in a TXT one. This needs strTipo, so it has to come after the type is read.
    strValorDefecto = strValorClave(strValorDefecto);
    return ok;
}

// Cuts the field out of a record. Positions count from 1, and a field that starts beyond the end
// gives an empty text.
QString clsFPCampo::strExtraerValor(const QString& p_strRegistro)
{
    QString resultado;
    rt::trap(tituloDe("Extraer Valor del Campo '", strNombre), [&] {
        if (lnglongitud <= 0 || lngPosicionInicial <= 0 || lngPosicionInicial > p_strRegistro.size())
            return;
        // A record that ends inside the field gives what there is: start 8 and length 5 on a
        // record of 10 characters return 3 characters. The result is neither trimmed nor padded.
        resultado = p_strRegistro.mid(lngPosicionInicial - 1, lnglongitud);
    });
    return resultado;
}

// Brings a value to the form in which key values are compared, so that padding and letter case do
// not matter: "0012" and "12" are both "12" for NUM, and "ab  " and "AB" are both "AB" for TXT.
// With another type the result is empty, whatever the value.
QString clsFPCampo::strValorClave(const QString& p_strValor)
{
    QString resultado = p_strValor;
    rt::trap(QString(), [&] {
        if (strTipo == kNUM)
            resultado = textoNumero(rt::val(p_strValor));
        else if (strTipo == kTXT)
            resultado = rt::ucase(rt::trim(p_strValor));
        else
            resultado.clear();
    });
    return resultado;
}

// Splits off the leading digits and returns true when they are the whole text. Signs, decimal
// points and blanks are not digits, so "12A" gives "12" and false, and "-5" gives an empty text
// and false.
bool clsFPCampo::booComprobarValorNumerico(const QString& p_strValor, QString& p_strDigitos, bool& p_booCeros)
{
    bool todos = false;
    rt::trap(tituloDe("Comprobar Valor Numérico del Campo '", strNombre), [&] {
        int n = 0;
        while (n < p_strValor.size() && p_strValor[n] >= QLatin1Char('0') && p_strValor[n] <= QLatin1Char('9'))
            ++n;
        p_strDigitos = p_strValor.left(n);
        // Starts as true, so a text without leading digits also counts as zeros. An empty NUM
        // value therefore passes as numeric and is reported as zeros, which booValidar takes as
        // empty.
        p_booCeros = true;
        for (const QChar c : p_strDigitos)
            if (c != QLatin1Char('0'))
                p_booCeros = false;
        todos = n == p_strValor.size();
    });
    return todos;
}

// Checks the type first, because that step also decides whether the value is empty, which the
// obligatory check then uses. Both flags are reset on entry and can be raised together: "ABC" in
// an obligatory NUM field has the wrong type and counts as empty.
bool clsFPCampo::booValidar(const QString& p_strValor, bool& p_booErrorObligatorio, bool& p_booErrorTipo)
{
    p_booErrorObligatorio = false;
    p_booErrorTipo = false;
    const auto titulo = tituloDe("Validar campo: '", strNombre);
    bool vacio = false;
    // A step that fails raises its own flag, so a value that could not be checked is reported as
    // invalid and not let through.
    if (!rt::trap(titulo, [&] {
            if (strTipo == kNUM) {
                QString digitos;
                bool ceros = false;
                if (!booComprobarValorNumerico(p_strValor, digitos, ceros))
                    p_booErrorTipo = true;
                // For a number, empty means nothing but zeros: "000" in an obligatory field counts
                // as not filled in, and "010" as filled in.
                vacio = ceros;
            } else if (strTipo == kTXT) {
                vacio = p_strValor.isEmpty();
            }
        }))
        p_booErrorTipo = true;
    if (!rt::trap(titulo, [&] {
            if (booObligatorio && vacio)
                p_booErrorObligatorio = true;
        }))
        p_booErrorObligatorio = true;
    return !p_booErrorObligatorio && !p_booErrorTipo;
}

// Looks the value up under the field's name, trimmed and in upper case. A missing value and a
// failing lookup both give an empty text without a box, so the caller cannot tell them from a
// value that is empty.
QString clsFPCampo::strRecuperarValor(const rt::Collection& p_colValores) const
{
    QString valor;
    rt::ignoreErrors([&] {
        const QString clave = rt::ucase(rt::trim(strNombre));
        if (p_colValores.contains(clave))
            valor = p_colValores.item(clave).toText();
    });
    return valor;
}

// Turns the value supplied for this field into the text that goes into a record, as wide as the
// field for NUM and TXT. A missing value becomes zeros or blanks, because the lookup gives an
// empty text and the padding below fills it.
QString clsFPCampo::strObtenerValorSalida(rt::Collection& p_colValores)
{
    QString resultado;
    rt::trap(QStringLiteral("Obtener Valor Salida"), [&] {
        QString v = rt::trim(strRecuperarValor(p_colValores));
        if (strTipo == kNUM) {
            QString digitos;
            bool ceros = false;
            if (!booComprobarValorNumerico(v, digitos, ceros)) {
                rt::showBox(QStringLiteral("Intenta asignar un valor no numérico '") + v + QStringLiteral("' al campo '") +
                                strNombre + QStringLiteral("'.") + QStringLiteral("\r\n") +
                                QStringLiteral("El valor que será asignado será: '") + digitos + QStringLiteral("'"),
                            rt::BoxKind::Information, QStringLiteral("Fichero con Formato Personalizado"));
                // Output goes on with the leading digits after the box: "12A" is written as "12",
                // padded as usual.
                v = digitos;
            }
        } else if (strTipo != kTXT) {
            // A type other than NUM and TXT has no padding rule, so its trimmed value goes out at
            // its own length; strGenerarRegistro then limits it to the field.
            resultado = v;
            return;
        }
        // The difference decides between cutting and filling. With length 5, the number "12"
        // becomes "00012" and "1234567" keeps its last digits, "34567"; the text "ABCDEFG" keeps
        // its first characters, "ABCDE". A negative length is raised to 0 before cutting, because
        // QString's left and right return the whole string for a negative count.
        const std::int32_t d = lnglongitud - std::int32_t(v.size());
        if (d == 0)
            resultado = v;
        else if (d < 0)
            resultado = strTipo == kNUM ? v.right(lnglongitud < 0 ? 0 : lnglongitud) : v.left(lnglongitud < 0 ? 0 : lnglongitud);
        else
            resultado = strTipo == kNUM ? QString(d, QLatin1Char('0')) + v : v + QString(d, QLatin1Char(' '));
    });
    return resultado;
}

// Appends the field's description as values without keys, so a reader finds them by position and
// their order must not change. The length appears twice, third and tenth, and the last value is a
// marker for fields that are not importable, empty for the others.
void clsFPCampo::ObtenerDatosCampo(rt::Collection& p_colValores)
{
    rt::trap(QStringLiteral("Obtener Datos Campo"), [&] {
        p_colValores.add(lngPosicionInicial);
        p_colValores.add(lngPosicionFinal());
        p_colValores.add(lnglongitud);
        p_colValores.add(strTipo);
        p_colValores.add(strValorDefecto);
        p_colValores.add(strNombre);
        p_colValores.add(strDescripcionCAS);
        p_colValores.add(booObligatorio);
        p_colValores.add(booClave);
        p_colValores.add(lnglongitud);
        p_colValores.add(booImportable ? QString() : QStringLiteral("IMPORTACION_OCULTO"));
    });
}

// ---------------------------------------------------------------------------------------
// clsFPFormato

QString clsFPFormato::strClaveFormatoINI() const
{
    return QStringLiteral("Formato") + dosCifras(lngNumero);
}

// Queues the format's own section followed by those of its fields, numbered by their place in the
// collection.
void clsFPFormato::AgregarValoresINI(std::vector<rt::ini::Assignment>& p_valores, std::int32_t p_lngNumero)
{
    // The number has to be set before the section name is built, since the name comes from it. It
    // stays set afterwards, so saving a format under another number also renumbers the object.
    lngNumero = p_lngNumero;
    const QString s = strClaveFormatoINI();
    p_valores.push_back({s, QStringLiteral("NOMBRE"), strNombre});
    p_valores.push_back({s, QStringLiteral("DES_CAS"), strDescripcionCAS});
    p_valores.push_back({s, QStringLiteral("DES_EUS"), strDescripcionEUS});
    p_valores.push_back({s, QStringLiteral("NUM_CAMPOS"), QString::number(colCampos->count())});
    for (int i = 1; i <= colCampos->count(); ++i)
        colCampos->object<clsFPCampo>(i)->AgregarValoresINI(p_valores, s, i);
}

// The values are gathered first and written together, so an error while gathering them leaves the
// file untouched.
bool clsFPFormato::booGuardar(const QString& p_strFichero, std::int32_t p_lngNumero)
{
    return rt::trap(QStringLiteral("Guardar Formato Personalizado"), [&] {
        std::vector<rt::ini::Assignment> valores;
        AgregarValoresINI(valores, p_lngNumero);
        EscribirValorINI(p_strFichero, valores);
    });
}

// The section is named from the numbers held by the format and the field. They have to be up to
// date, or the values go into the section of another field; GenerarDatosCalculados sets the
// field's number.
bool clsFPFormato::booGuardarCampo(const QString& p_strFichero, clsFPCampo& p_objCampo)
{
    bool ok = false;
    rt::trap(QStringLiteral("Guardar Campo"),
             [&] { ok = p_objCampo.booGuardar(p_strFichero, strClaveFormatoINI(), p_objCampo.lngNumero); });
    return ok;
}

// Replaces the format's fields with those in the file. A field that fails is left out and the loop
// goes on, so one run reports the problems of the whole format.
bool clsFPFormato::booCargar(const QString& p_strFichero, std::int32_t p_lngNumero)
{
    const QString titulo = QStringLiteral("Cargar Formato Personalizado");
    bool ok = true;
    lngNumero = p_lngNumero;
    colCampos = rt::newCollection();
    const QString s = strClaveFormatoINI();
    strNombre = strLeerValorINI(p_strFichero, s, QStringLiteral("NOMBRE"), QString());
    strDescripcionCAS = strLeerValorINI(p_strFichero, s, QStringLiteral("DES_CAS"), QString());
    strDescripcionEUS = strLeerValorINI(p_strFichero, s, QStringLiteral("DES_EUS"), QStringLiteral("@"));
    paso(titulo, ok, [&] {
        const std::int32_t campos = rt::clng(strLeerValorINI(p_strFichero, s, QStringLiteral("NUM_CAMPOS"), QStringLiteral("0")));
        for (std::int32_t i = 1; i <= campos; ++i) {
            auto campo = std::make_shared<clsFPCampo>();
            if (!campo->booCargar(p_strFichero, s, i)) {
                ok = false;
                continue;
            }
            // Adding has a step of its own, so an error with one name does not end the loop over
            // the remaining fields.
            paso(titulo, ok, [&] { colCampos->add(campo, campo->strNombre); });
        }
    });
    // Runs even after a failure and numbers the fields that were kept. If field 2 of 3 failed, the
    // third is now number 2, so numbers and INI sections agree only after a load without errors.
    GenerarDatosCalculados();
    return ok;
}

// Replaces what the collection holds with the record's values, keyed by field name or as "K_" plus
// the counter, such as "K_5". In the second form a field whose counter is not above 0 is left out.
void clsFPFormato::ObtenerValores(const QString& p_strRegistro, rt::Collection& p_colValores,
                                  bool p_booRecuperarNoImportables, bool p_booRecuperarConNombre)
{
    const QString titulo = QStringLiteral("Obtener Valores");
    if (!rt::trap(titulo, [&] { p_colValores.clear(); }))
        return;
    for (const rt::Variant& v : *colCampos) {
        rt::trap(titulo, [&] {
            const auto campo = v.as<clsFPCampo>();
            // A field that is not importable still gets its entry, with an empty text unless the
            // caller asks for its value, so its key can be looked up either way.
            const QString valor = (campo->booImportable || p_booRecuperarNoImportables)
                                      ? campo->strExtraerValor(p_strRegistro)
                                      : QString();
            if (p_booRecuperarConNombre)
                p_colValores.add(valor, campo->strNombre);
            else if (campo->lngContador > 0)
                p_colValores.add(valor, QStringLiteral("K_") + QString::number(campo->lngContador));
        });
    }
}

// A record belongs to the format when every key field matches its default value.
bool clsFPFormato::booIdentificarRegistro(const QString& p_strRegistro)
{
    bool resultado = false;
    rt::trap(QStringLiteral("Identificar Registro"), [&] {
        // Without key fields there is nothing to compare, and the loop would accept any record;
        // such a format is reached by name alone.
        if (m_colCamposClave.isEmpty())
            return;
        for (const rt::Variant& v : m_colCamposClave) {
            const auto campo = v.as<clsFPCampo>();
            // Both sides go through strValorClave, so a record holding "007" matches a NUM default
            // of "7". The first difference ends the check with the result still false.
            if (campo->strValorClave(campo->strExtraerValor(p_strRegistro)) != campo->strValorClave(campo->strValorDefecto))
                return;
        }
        resultado = true;
    });
    return resultado;
}

// Rebuilds what depends on the list of fields: their numbers, the record length and the key
// fields. The key collection refers to the same field objects, so it has to be rebuilt when a
// field is replaced or its booClave changes.
void clsFPFormato::GenerarDatosCalculados()
{
    rt::trap(QStringLiteral("Crear Indice Campos Clave"), [&] {
        m_lnglongitud = 0;
        m_colCamposClave.clear();
        std::int32_t n = 0;
        for (const rt::Variant& v : *colCampos) {
            const auto campo = v.as<clsFPCampo>();
            campo->lngNumero = ++n;
            // The record length is the furthest end of a field, not the sum of lengths: fields at
            // 1-10 and 21-30 give 30, and the gap counts. Ends beyond the 32-bit range are passed
            // over.
            const qint64 fin = qint64(campo->lngPosicionInicial) + campo->lnglongitud - 1;
            if (fin > m_lnglongitud && fin <= INT32_MAX)
                m_lnglongitud = std::int32_t(fin);
            if (campo->booClave)
                m_colCamposClave.add(campo, campo->strNombre);
        }
    });
}

// Checks the importable fields, and the others on request, adding a message for each problem to
// p_colErrores, which is not cleared first. The loop does not stop at the first invalid field.
bool clsFPFormato::booValidar(rt::Collection& p_colDatos, rt::Collection& p_colErrores,
                              bool p_booValidarCamposNoImportables, bool p_booValidarCamposObligatorios)
{
    const auto titulo = tituloDe("Validar Registro Tipo '", strNombre);
    bool ok = true;
    for (const rt::Variant& v : *colCampos) {
        paso(titulo, ok, [&] {
            const auto campo = v.as<clsFPCampo>();
            if (!campo->booImportable && !p_booValidarCamposNoImportables)
                return;
            // Values are looked up by field name. An error in the lookup is shown and fails the
            // validation, but adds no message to p_colErrores.
            const QString valor = p_colDatos.item(campo->strNombre).toText();
            bool errorObligatorio = false;
            bool errorTipo = false;
            if (campo->booValidar(valor, errorObligatorio, errorTipo))
                return;
            ok = false;
            if (p_booValidarCamposObligatorios && errorObligatorio)
                p_colErrores.add(QStringLiteral("Campo obligatorio vacío: '") + campo->strNombre + QStringLiteral("'."));
            if (errorTipo)
                p_colErrores.add(QStringLiteral("El campo '") + campo->strNombre +
                                 QStringLiteral("' es númerico, pero tiene contenido alfanumérico: '") + valor +
                                 QStringLiteral("'."));
        });
    }
    return ok;
}

// Appends one row per field to p_colDatos: the format's name, the field's number and then the
// values from ObtenerDatosCampo, 13 in all. Here too the order is what identifies a value.
void clsFPFormato::ObtenerDatosFormato(rt::Collection& p_colDatos)
{
    rt::trap(QStringLiteral("Obtener datos Formato"), [&] {
        std::int32_t n = 0;
        for (const rt::Variant& v : *colCampos) {
            auto fila = rt::newCollection();
            fila->add(strNombre);
            fila->add(++n);
            v.as<clsFPCampo>()->ObtenerDatosCampo(*fila);
            p_colDatos.add(fila);
        }
    });
}

// ---------------------------------------------------------------------------------------
// clsFPFichero

bool clsFPFichero::booCargar(const QString& p_strFichero)
{
    const QString titulo = QStringLiteral("Cargar Formato");
    bool ok = true;
    colFormatos = rt::newCollection();
    paso(titulo, ok, [&] {
        const QString general = QStringLiteral("General");
        strDescripcionCAS = strLeerValorINI(p_strFichero, general, QStringLiteral("DES_CAS"), QString());
        strDescripcionEUS = strLeerValorINI(p_strFichero, general, QStringLiteral("DES_EUS"), QString());
        const std::int32_t formatos = rt::clng(strLeerValorINI(p_strFichero, general, QStringLiteral("NUM_FORMATOS"), QString()));
        for (std::int32_t i = 1; i <= formatos; ++i) {
            auto formato = std::make_shared<clsFPFormato>();
            if (!formato->booCargar(p_strFichero, i)) {
                ok = false;
                continue;
            }
            paso(titulo, ok, [&] { colFormatos->add(formato, formato->strNombre); });
        }
    });
    if (ok) {
        // The numbers have to be in place before m_strFichero is set, because a non-empty path is
        // what allows single fields to be saved.
        GenerarDatosCalculados();
        m_strFichero = p_strFichero;
    } else {
        // The formats now held are not the ones of the file loaded before: saving a field
        // must not write them into that file.
        m_strFichero.clear();
    }
    return ok;
}

// Saves one field, found by format and field name, into the file loaded last.
bool clsFPFichero::booGuardarCampo(const QString& p_strFormato, const QString& p_strCampo)
{
    const QString titulo = QStringLiteral("Guadar Campo: '") + p_strCampo + QStringLiteral("' del Formato '") +
                           p_strFormato + QStringLiteral("'.");
    if (m_strFichero.isEmpty()) {
        rt::showBox(QStringLiteral("No se puede guardar un campo sin haber cargado antes el fichero."),
                    rt::BoxKind::Information, titulo);
        return false;
    }
    bool ok = false;
    rt::trap(titulo, [&] {
        // Numbers are refreshed first, because they name the section to write and the collections
        // may have changed since the load.
        GenerarDatosCalculados();
        const auto formato = colFormatos->object<clsFPFormato>(p_strFormato);
        const auto campo = formato->colCampos->object<clsFPCampo>(p_strCampo);
        ok = campo->booGuardar(m_strFichero, formato->strClaveFormatoINI(), campo->lngNumero);
    });
    return ok;
}

// Replaces the field that has the same name as p_objCampo, keeping its place, and saves it when a
// file is loaded. Without one the change stays in memory and the result is still true; if saving
// fails the result is false but the replacement remains.
bool clsFPFichero::booModificarCampo(const QString& p_strFormato, clsFPCampoRef& p_objCampo)
{
    const QString titulo = QStringLiteral("Modificar Campo");
    clsFPFormatoRef formato;
    if (!rt::trap(titulo, [&] { formato = colFormatos->object<clsFPFormato>(p_strFormato); })) {
        rt::showBox(QStringLiteral("No se pudo hallar el formato '") + p_strFormato + QStringLiteral("'."),
                    rt::BoxKind::None, QString());
        return false;
    }
    const QString n = p_objCampo->strNombre;
    if (!rt::trap(titulo, [&] { (void)formato->colCampos->item(n); })) {
        rt::showBox(QStringLiteral("No se pudo encontrar el campo '") + n + QStringLiteral("' del formato '") +
                        p_strFormato + QStringLiteral("'."),
                    rt::BoxKind::None, QString());
        return false;
    }
    bool ok = rt::trap(titulo, [&] {
        rt::Collection& campos = *formato->colCampos;
        // Keeping the place matters because the field's number, and with it its INI section, comes
        // from its position. The new field goes in under a temporary key so that the old name is
        // freed before it is used again. Replacing B in A, B, C gives A, B_BORRAR, B, C, then A,
        // B_BORRAR, C, then A, B, B_BORRAR, C and finally A, B, C.
        const QString borrar = n + QStringLiteral("_BORRAR");
        campos.addBefore(p_objCampo, &borrar, campos.indexOf(n));
        campos.remove(n);
        campos.addBefore(p_objCampo, &n, campos.indexOf(borrar));
        campos.remove(borrar);
        // The new object has no valid number until this runs, and booGuardarCampo below builds the
        // section name from it.
        formato->GenerarDatosCalculados();
    });
    if (ok && !m_strFichero.isEmpty() && !formato->booGuardarCampo(m_strFichero, *p_objCampo))
        ok = false;
    return ok;
}

bool clsFPFichero::booGuardar(const QString& p_strFichero)
{
    // The whole file in one replacement: a run stopped half-way leaves it as it was.
    return rt::trap(QStringLiteral("Guardar Formato"), [&] {
        const QString general = QStringLiteral("General");
        std::vector<rt::ini::Assignment> valores = {
            {general, QStringLiteral("DES_CAS"), strDescripcionCAS},
            {general, QStringLiteral("DES_EUS"), strDescripcionEUS},
            {general, QStringLiteral("NUM_FORMATOS"), QString::number(colFormatos->count())}};
        // Formats are numbered by their place in the collection, matching the 1 to NUM_FORMATOS
        // loop in booCargar.
        for (int i = 1; i <= colFormatos->count(); ++i)
            colFormatos->object<clsFPFormato>(i)->AgregarValoresINI(valores, i);
        EscribirValorINI(p_strFichero, valores);
    });
}

// Gives the record's values keyed by field counter instead of by name. An error that escapes the
// steps below is swallowed and gives false.
bool clsFPFichero::booFTO_MAC(const QString& p_strRegistro, rt::Collection& p_colValores, QString& p_strFormato,
                              bool p_booValidar, bool p_booRecuperarValoresNoImportables, rt::Collection* p_colErrores)
{
    bool ok = false;
    rt::ignoreErrors([&] {
        ok = booRecuperarValoresRegistro(p_strRegistro, p_colValores, p_strFormato, p_booValidar,
                                         p_booRecuperarValoresNoImportables, p_colErrores, true);
    });
    return ok;
}

// With an empty p_strFormato the format is worked out from the record and its name is handed back
// through that parameter; otherwise the named format is used. The values are filled in before
// validation, so a false result can still come with values.
bool clsFPFichero::booRecuperarValoresRegistro(const QString& p_strRegistro, rt::Collection& p_colValores,
                                               QString& p_strFormato, bool p_booValidar,
                                               bool p_booRecuperarValoresNoImportables, rt::Collection* p_colErrores,
                                               bool p_booPorContador)
{
    const QString titulo = QStringLiteral("Validar Registro");
    // Stands in when the caller wants no messages, so the code below can add them without testing
    // the pointer.
    rt::Collection propios;
    rt::Collection& errores = p_colErrores ? *p_colErrores : propios;
    bool ok = true;
    clsFPFormatoRef formato;
    paso(titulo, ok, [&] {
        if (p_strFormato.isEmpty()) {
            // The first match in collection order wins, so order matters when the key fields of
            // two formats accept the same record.
            for (const rt::Variant& v : *colFormatos) {
                const auto f = v.as<clsFPFormato>();
                if (f->booIdentificarRegistro(p_strRegistro)) {
                    formato = f;
                    p_strFormato = f->strNombre;
                    return;
                }
            }
            errores.add(QStringLiteral("El registro no pertenece a ninguno de los formatos posibles"));
        } else {
            formato = colFormatos->object<clsFPFormato>(p_strFormato);
        }
    });
    // Covers both an unrecognised record and a name that was not found; p_colValores is left as it
    // was.
    if (!formato)
        return false;
    formato->ObtenerValores(p_strRegistro, p_colValores, p_booRecuperarValoresNoImportables, !p_booPorContador);
    // Fields that are not importable are left out of the check, since their values may have been
    // blanked above.
    if (p_booValidar && !formato->booValidar(p_colValores, errores, false, true))
        ok = false;
    return ok;
}

// Builds a record of the format from values keyed by field name in upper case. The result is
// assigned at the very end, so an error in one field gives an empty text and not half a record.
QString clsFPFichero::strGenerarRegistro(const QString& p_strFormato, rt::Collection& p_colValores)
{
    QString resultado;
    rt::trap(QStringLiteral("Generar Registro"), [&] {
        const auto formato = colFormatos->object<clsFPFormato>(rt::trim(p_strFormato));
        // Starts as blanks over the whole length, so gaps between fields stay blank. Where two
        // fields overlap, the later one in the collection overwrites the earlier.
        QString registro(formato->lnglongitud(), QLatin1Char(' '));
        for (const rt::Variant& v : *formato->colCampos) {
            const auto campo = v.as<clsFPCampo>();
            const QString valor = campo->strObtenerValorSalida(p_colValores);
            if (campo->lngPosicionInicial <= 0 || campo->lngPosicionInicial > registro.size())
                rt::throwError(rt::errInvalidCall);
            // The count is limited by the value, the field and the room left in the record. As
            // many characters are replaced as are put in, so the record keeps its length and later
            // fields stay at their positions.
            const qint64 n = std::min<qint64>({valor.size(), std::max(campo->lnglongitud, 0),
                                               registro.size() - campo->lngPosicionInicial + 1});
            registro.replace(campo->lngPosicionInicial - 1, n, valor.left(n));
        }
        resultado = registro;
    });
    return resultado;
}

// Numbers the formats from 1 in collection order and refreshes each one, which gives the section
// names used when a single field is saved.
void clsFPFichero::GenerarDatosCalculados()
{
    rt::trap(QStringLiteral("Crear Indice Formatos"), [&] {
        std::int32_t n = 0;
        for (const rt::Variant& v : *colFormatos) {
            const auto formato = v.as<clsFPFormato>();
            formato->lngNumero = ++n;
            formato->GenerarDatosCalculados();
        }
    });
}

void clsFPFichero::ObtenerDatosFormato(const QString& p_strFormato, rt::Collection& p_colDatos)
{
    rt::trap(QStringLiteral("Obtener datos Formato"),
             [&] { colFormatos->object<clsFPFormato>(p_strFormato)->ObtenerDatosFormato(p_colDatos); });
}

// Converts layouts of the file processor into formats of this object and adds them to those
// already held. A selection can mix names and positions; without one the whole list is taken, from
// last to first.
bool clsFPFichero::booImportarFormato(const clsProcesadorFicheros& p_ProcesadorFicheros,
                                      const rt::Collection* p_colFormatos)
{
    const QString titulo = QStringLiteral("Importar Formato");
    bool ok = true;
    paso(titulo, ok, [&] {
        const rt::Collection& origen = p_ProcesadorFicheros.colFormatos();
        std::vector<std::shared_ptr<ClsFormato>> elegidos;
        if (p_colFormatos) {
            for (const rt::Variant& v : *p_colFormatos)
                paso(titulo, ok, [&] {
                    // Each choice is looked up in its own step, so an unknown one fails the result
                    // but the rest are still imported.
                    elegidos.push_back(v.isString() ? origen.object<ClsFormato>(v.asString())
                                                    : origen.object<ClsFormato>(int(rt::cdbl(v.toText()))));
                });
        } else {
            for (int i = origen.count(); i >= 1; --i)
                elegidos.push_back(origen.object<ClsFormato>(i));
        }
        for (const auto& definicion : elegidos) {
            // Has to come before the fields are read: the cast below treats every entry as a
            // ClsCampo, which would be undefined behaviour for a table. A layout with tables is
            // skipped with a box and does not make the result false.
            if (definicion->booTieneTabla()) {
                rt::showBox(QStringLiteral("No se puede importar el formato '") + definicion->strNombre() +
                                QStringLiteral("' ya que contiene tablas."),
                            rt::BoxKind::None, QString());
                continue;
            }
            auto formato = std::make_shared<clsFPFormato>();
            formato->strNombre = definicion->strNombre();
            // One step covers the whole conversion, with the format added to colFormatos at its
            // end, so an error in a field leaves that format out instead of adding it incomplete.
            paso(titulo, ok, [&] {
                for (const auto& e : definicion->entradas()) {
                    const auto& c = static_cast<const ClsCampo&>(*e);
                    auto campo = std::make_shared<clsFPCampo>();
                    campo->strNombre = c.strNombreCampo();
                    campo->booClave = c.booDefineTipo();
                    campo->booObligatorio = c.booObligatorio();
                    campo->lnglongitud = c.lngLongRealCampo();
                    campo->lngPosicionInicial = c.lngPosicionInicial();
                    campo->strDescripcionCAS = c.strCampoDescripcion();
                    campo->strDescripcionEUS = QStringLiteral("@");
                    // A field that defines the record type becomes a key and is marked as not
                    // modifiable.
                    campo->booModificable = !c.booDefineTipo();
                    campo->booImportable = fileproc::booImportable(c);
                    campo->strValorDefecto = c.strCampoCiego();
                    campo->strTag.clear();
                    const QString tipo = c.strTipoCampo();
                    // FTO_CENT becomes NUM without notice; other types become TXT, with a box
                    // naming the field unless the type was TXT already.
                    if (tipo == kNUM || tipo == QLatin1String("FTO_CENT")) {
                        campo->strTipo = kNUM;
                    } else {
                        if (tipo != kTXT)
                            rt::showBox(QStringLiteral("Campo de tipo no convertible '") + tipo +
                                            QStringLiteral("' , se asume TEXTO.") + QStringLiteral("\r\n") +
                                            QStringLiteral(" Formato: ") + formato->strNombre + QStringLiteral("\r\n") +
                                            QStringLiteral(" Campo: ") + campo->strNombre,
                                        rt::BoxKind::None, QString());
                        campo->strTipo = kTXT;
                    }
                    campo->lngContador = c.lngContador();
                    formato->colCampos->add(campo, campo->strNombre);
                }
                formato->GenerarDatosCalculados();
                colFormatos->add(formato, formato->strNombre);
            });
        }
    });
    return ok;
}
