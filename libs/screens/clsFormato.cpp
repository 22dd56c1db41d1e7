/*
 * Turns one row of text columns into the typed fields of a format. The generic kind is read first
 * and decides which other columns are read; fields outside that kind keep the values they had, so
 * the result is only predictable on a new object. Each read is a separate step, so one bad column
 * costs one field and turns the final result false while the rest still load.
 */
#include "clsFormato.h"

#include "FuncConversionYColecciones.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {

// A flag column: "S"/"X" true, "N"/"" false, otherwise the text's truth value.
bool booLeerIndicador(const QString& texto)
{
    const QString t = rt::ucase(rt::trim(texto));
    if (t == u"S" || t == u"X")
        return true;
    if (t == u"N" || t.isEmpty())
        return false;
    if (t == u"TRUE" || t == u"VERDADERO")
        return true;
    if (t == u"FALSE" || t == u"FALSO")
        return false;
    // Only numeric text reaches the conversion: "-1" gives true, "0" false, and a word such as
    // "ABC" is false without raising an error.
    return rt::isNumeric(t) && rt::cdbl(t) != 0.0;
}

} // namespace

bool clsFormato::booCargar(rt::Collection& p_Valores)
{
    bool ok = true;
    // Each step traps its own failure and loading goes on with the next one.
    auto paso = [&](const std::function<void()>& f) {
        // The result only ever goes from true to false, so a later good step cannot hide an
        // earlier failure.
        if (!rt::trap(QStringLiteral("Cargar"), f))
            ok = false;
    };
    // These readers trap nothing themselves and must be called inside a step.
    auto texto = [&](const char* columna) { return p_Valores.item(QString::fromLatin1(columna)).toText(); };
    auto indicador = [&](const char* columna) { return booLeerIndicador(texto(columna)); };
    auto numero = [&](const char* columna) { return lngBAS_MEM(texto(columna), 20); };

    paso([&] { strFormato = rt::ucase(rt::trim(texto("FORMATO"))); });
    // Has to run before the comparisons below, which expect upper case without outer blanks. If
    // this read fails on a new object the kind stays empty and ends in the unknown kind message.
    paso([&] { strFormatoGenerico = rt::ucase(rt::trim(texto("FORMATO_GENERICO"))); });

    if (strFormatoGenerico == u"FECHA") {
        lngLongitud = 10;
    } else if (strFormatoGenerico == u"HORA") {
        lngLongitud = 8;
    } else if (strFormatoGenerico == u"IMPORTE") {
        paso([&] { booSeparadoresMiles = indicador("SEPARADORES_MILES"); });
        paso([&] { booSigno = indicador("SIGNO"); });
        paso([&] { booPuntoComa = indicador("PUNTO_COMA"); });
        // A length of 0 becomes 21 for amounts. For the other kinds that read the column, 0 stays
        // 0.
        paso([&] { lngLongitud = numero("LONGITUD"); if (lngLongitud == 0) lngLongitud = 21; });
        lngDecimales = 2;
        paso([&] { booMostrarCero = indicador("MOSTRAR_CERO"); });
    } else if (strFormatoGenerico == u"NUMERO") {
        paso([&] { booSigno = indicador("SIGNO"); });
        paso([&] { booSeparadoresMiles = indicador("SEPARADORES_MILES"); });
        paso([&] { lngLongitud = numero("LONGITUD"); });
        paso([&] { booPuntoComa = indicador("PUNTO_COMA"); });
        paso([&] { booMostrarCero = indicador("MOSTRAR_CERO"); });
        paso([&] { lngDecimales = numero("DECIMALES"); });
    } else if (strFormatoGenerico == u"CODIGO") {
        paso([&] { booCerosDER = indicador("CEROS_DERECHA"); });
        paso([&] { booCerosIZQ = indicador("CEROS_IZQUIERDA"); });
        paso([&] { lngLongitud = numero("LONGITUD"); });
        paso([&] { booMostrarCero = indicador("MOSTRAR_CERO"); });
        paso([&] { lngDecimales = numero("DECIMALES"); });
    } else if (strFormatoGenerico == u"TEXTO") {
        paso([&] { booMayusculas = indicador("MAYUSCULAS"); });
        lngLongitud = 0;
        paso([&] { booCualquierCaracter = indicador("CUALQUIER_CARACTER"); });
        // The finer character rules are read only when not every character is accepted. If reading
        // the flag failed, its default of true leads to the other branch.
        if (!booCualquierCaracter) {
            paso([&] { booAlfabeticos = indicador("ALFABETICOS"); });
            paso([&] { booDigitos = indicador("DIGITOS"); });
            paso([&] { booEspacios = indicador("ESPACIOS"); });
            paso([&] { strOtrosCaracteres = rt::trim(texto("OTROS_CARACTERES")); });
        } else {
            paso([&] {
                // The contradictory options are only reported: their fields keep their defaults
                // and loading goes on.
                if (indicador("ALFABETICOS") || indicador("DIGITOS") || indicador("ESPACIOS")
                    || !rt::trim(texto("OTROS_CARACTERES")).isEmpty())
                    rt::showBox(QStringLiteral("Error al cargar el formato de pantalla '") + strFormato + QStringLiteral("'\r\n")
                                    + QStringLiteral("En un campo del tipo '") + strFormatoGenerico
                                    + QStringLiteral("' si ha marcado la opción 'Cualquier Caracter', no puede utilizar "
                                                     "ninguna de las siguientes opciones: 'Alfabetico', 'Digitos', "
                                                     "'Espacios', 'Otros Caracteres'."),
                                rt::BoxKind::Information, QStringLiteral("Cargar Formato"));
            });
        }
        // Read for both settings and not trimmed, so blanks at either end of the list are kept.
        paso([&] { strProhibidos = texto("PROHIBIDOS"); });
    } else {
        rt::showBox(QStringLiteral("Formato Genérico desconocido: '") + strFormatoGenerico + QStringLiteral("'"),
                    rt::BoxKind::Information, QStringLiteral("Cargar Formatos"));
    }
    // Applies to whatever kind was loaded: a LONGITUD of -5 ends as 0.
    if (lngLongitud < 0)
        lngLongitud = 0;
    return ok;
}
