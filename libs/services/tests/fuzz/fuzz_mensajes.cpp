// Arbitrary bytes as the print module's message file (MENSAJES.TXT): loaded, and messages
// asked for in both languages, loaded or not.
#include "GesMI_Mensajes.h"

#include "FuzzComun.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString fichero = fuzz::escribir(QStringLiteral("MENSAJES.TXT"), data, size);
    if (fichero.isEmpty())
        return 0;
    GesMI::clsGestorMensajes m;
    m.setStrFicheroMensajes(fichero);
    if (!m.booCargarTabla())
        return 0;
    for (const char* codigo : {"790", "815", "001", "", "K_"})
        for (const char* tipo : {"E", "W", "I", ""})
            for (const char* idioma : {"C", "E", "X"}) {
                try {
                    (void)m.strMensaje(QString::fromLatin1(codigo), QString::fromLatin1(tipo), QString::fromLatin1(idioma));
                } catch (...) {
                }
            }
    return 0;
}
