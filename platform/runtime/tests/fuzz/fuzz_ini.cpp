// Arbitrary bytes as an INI file: every section and key read, listed, then written,
// removed and read again. The file must stay readable and a written value must read back.
#include "runtime/Ini.h"

#include "FuzzComun.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString fichero = fuzz::escribir(QStringLiteral("F.INI"), data, size);
    if (fichero.isEmpty())
        return 0;
    const QStringList secciones = rt::ini::sections(fichero);
    for (const QString& s : secciones) {
        (void)rt::ini::sectionLines(fichero, s);
        for (const QString& k : rt::ini::keys(fichero, s)) {
            QString fuera;
            rt::ini::getString(s, k, QStringLiteral("-"), fuera, 8, fichero);
            (void)rt::ini::readString(fichero, s, k);
        }
    }
    const QString s = secciones.isEmpty() ? QStringLiteral("NUEVA") : secciones.first();
    if (!rt::ini::writeString(fichero, s, QStringLiteral("CLAVE_FUZZ"), QStringLiteral("VALOR")))
        return 0;
    if (rt::ini::readString(fichero, s, QStringLiteral("CLAVE_FUZZ")) != QStringLiteral("VALOR"))
        std::abort();
    rt::ini::writeString(fichero, QStringLiteral("OTRA"), QStringLiteral("K"), QStringLiteral("\"v\""));
    rt::ini::removeKey(fichero, s, QStringLiteral("CLAVE_FUZZ"));
    if (rt::ini::readString(fichero, s, QStringLiteral("CLAVE_FUZZ"), QStringLiteral("no")) != QStringLiteral("no"))
        std::abort();
    rt::ini::removeSection(fichero, QStringLiteral("OTRA"));
    (void)rt::ini::sections(fichero);
    return 0;
}
