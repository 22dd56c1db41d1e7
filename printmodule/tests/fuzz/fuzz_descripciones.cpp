// Arbitrary bytes as the print module's description lists (PROVINCIAS.TXT, MESES.TXT):
// loaded as the module loads them and every code looked up.
#include "clsLstDescrip.h"

#include "FuzzComun.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString fichero = fuzz::escribir(QStringLiteral("PROVINCIAS.TXT"), data, size);
    if (fichero.isEmpty())
        return 0;
    for (const std::int16_t campos : {2, 0, 5}) {
        clsLstDescrip l;
        l.intNumeroCampos = campos;
        l.intPosicionClave = 1;
        l.intPosicionDescripcion = 2;
        l.strSeparador = QStringLiteral("|");
        (void)l.booCargar_FicDescripciones(fichero);
        for (int codigo = 0; codigo <= 60; ++codigo) {
            QString d;
            (void)l.booObtenerDescripcion(QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')), d);
        }
        QString d;
        (void)l.booObtenerDescripcion(QString(), d);
    }
    return 0;
}
