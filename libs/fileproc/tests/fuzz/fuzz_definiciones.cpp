// Feeds arbitrary bytes to the definition loader as a definition file, then describes every
// loaded format and writes the definitions back and loads them again.
#include "DescripcionFormatos.h"
#include "ProcesadorFicheros.h"

#include "FuzzComun.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QTemporaryDir& raiz = fuzz::preparar();
    const QString fichero = fuzz::escribir(QStringLiteral("F_FUZZ.TXT"), data, size);
    if (fichero.isEmpty())
        return 0;
    clsProcesadorFicheros p;
    if (!p.booFormatos_Cargar(fichero))
        return 0;
    for (const auto& f : p.formatos()) {
        // A description has one entry per field occurrence: tables of tens of thousands of
        // occurrences only cost time under the sanitizers, and huge ones memory.
        qint64 ocurrencias = 0;
        for (const auto& e : f->entradas())
            ocurrencias += e->esTabla() ? qint64(static_cast<const clsTabla&>(*e).lngFilas()) *
                                              static_cast<const clsTabla&>(*e).lngCampos()
                                        : 1;
        if (ocurrencias > 20000)
            continue;
        rt::Collection d, informe;
        p.ObtenerDatosFormato(f->strNombre(), d);
        fileproc::ObtenerInforme(*f, informe);
    }
    const QString copia = raiz.path() + "/F_COPIA.TXT";
    if (p.booFormatos_Guardar(copia)) {
        clsProcesadorFicheros otra;
        otra.booFormatos_Cargar(copia);
    }
    return 0;
}
