/*
 * Sets the font on the program's current printer and prints one line, with both steps inside one
 * error guard.
 */
#include "BFG_IMP.h"

#include "printer/Printer.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

void ImprimirCadena(bool p_booNegrita, const QString& p_strTexto, std::int32_t& p_lngTamano)
{
    rt::ignoreErrors([&] {
        prn::Printer& impresora = prn::printer();
        impresora.setFont({QStringLiteral("Courier new"), double(p_lngTamano), p_booNegrita});
        // The name is read back because a printer may substitute the font it was asked for.
        if (!rt::ucase(rt::trim(impresora.fontName())).startsWith(QLatin1String("COURIER NEW")))
            impresora.setFont({QStringLiteral("Courier"), double(p_lngTamano), p_booNegrita});
        impresora.printLine(p_strTexto);
    });
}
