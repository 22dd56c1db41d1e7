// Arbitrary bytes as a compressed stream: expanded in memory and through the file-level
// call; a stream that expands must expand the same way both times, and recompressing the
// result must expand back to it.
#include "Dcl.h"

#include "FuzzComun.h"

#include <QFile>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView entrada(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray salida;
    const int r = dcl::explode(entrada, salida);
    const QString origen = fuzz::escribir(QStringLiteral("E.DCL"), data, size);
    if (origen.isEmpty())
        return 0;
    const QString destino = fuzz::preparar().path() + "/E.OUT";
    QFile::remove(destino);
    const int f = dcl::files::extractFile(origen, destino);
    if ((r == dcl::Ok) != (f == dcl::Ok))
        std::abort();
    if (r != dcl::Ok)
        return 0;
    QFile o(destino);
    if (!o.open(QIODevice::ReadOnly) || o.readAll() != salida)
        std::abort();
    if (salida.size() > 65536)
        return 0;
    for (const int d : {1024, 4096}) {
        QByteArray vuelta;
        if (dcl::explode(dcl::implode(salida, dcl::Mode::Binary, d), vuelta) != dcl::Ok || vuelta != salida)
            std::abort();
    }
    return 0;
}
