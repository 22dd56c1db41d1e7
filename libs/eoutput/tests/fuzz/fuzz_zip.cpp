// Arbitrary bytes as a zip archive: listed and unpacked into a folder of a scratch box.
// Only regular files below that folder may ever appear; the box holds nothing else.
#include "Zip.h"

#include "FuzzComun.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cstdint>
#include <cstdlib>

namespace {
// Every entry of the box must be the archive, the target folder's parent, or lie below the
// target folder.
void comprobar(const QString& caja, const QString& destino)
{
    QDirIterator it(caja, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo i(it.next());
        if (i.isSymLink())
            std::abort();
        const QString p = i.absoluteFilePath();
        if (p != caja + "/A.ZIP" && p != caja + "/destino" && p != destino && !p.startsWith(destino + u'/'))
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString caja = QDir(fuzz::preparar().path()).absolutePath() + "/caja";
    QDir(caja).removeRecursively();
    QDir().mkpath(caja);
    const QString destino = caja + "/destino/sub";
    QDir().mkpath(destino);
    QFile f(caja + "/A.ZIP");
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();

    QStringList nombres;
    (void)eout::zip::entries(f.fileName(), {}, nombres);
    (void)eout::zip::extractAll(f.fileName(), QStringLiteral("clave"), destino);
    comprobar(caja, destino);
    clsCompresorZip z;
    if (z.booDescomprimir(f.fileName(), destino))
        for (std::int32_t i = 1; i <= z.lngFiles(); ++i)
            (void)z.strArchivo(i);
    comprobar(caja, destino);
    return 0;
}
