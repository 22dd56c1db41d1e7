// Arbitrary bytes as the print module's error file, read the way the main program reads it:
// line by line (Windows-1252), each line split by the shipped error layout (F_LOG.TXT) and
// its code, kind and text taken out.
#include "ProcesadorFicheros.h"

#include "FuzzComun.h"

#include "runtime/LineIO.h"
#include "runtime/Text.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString layout = [] {
        const QString destino = fuzz::preparar().path() + "/F_LOG.TXT";
        if (!fuzz::copiarDefinicion(QStringLiteral(TESVA_SOURCE_DIR "/data/ModImp/_PRN/F_LOG.TXT"), destino))
            std::abort();
        return destino;
    }();
    clsProcesadorFicheros p;
    if (!p.booFormatos_Cargar(layout))
        std::abort();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    int n = 0;
    for (const QByteArray& b : rt::splitLines(bytes)) {
        if (++n > 2000)
            break;
        const QString linea = rt::fromAnsi(b);
        rt::Collection valores, campos, errores;
        (void)p.booFTO_CamposValoresCOL(linea, valores, QStringLiteral("ERROR"));
        (void)p.booFTO_COL(linea, campos);
        (void)p.booVerificarRegistro(linea, errores);
        for (const char* campo : {"CORRELATIVO", "REFERENCIA", "CODIGO", "TIPO_ERROR", "DESCRIPCION_ERROR"})
            (void)p.strFTO_ExtraerCampo(linea, QString::fromLatin1(campo), {}, 0, QStringLiteral("ERROR"));
        (void)p.lngFTO_ExtraerCampo(linea, QStringLiteral("CORRELATIVO"), {}, 0);
    }
    return 0;
}
