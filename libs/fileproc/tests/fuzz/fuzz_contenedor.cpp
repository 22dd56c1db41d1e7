// Feeds arbitrary bytes to the container reader: open, list and extract every entry into a
// scratch folder, which must be all that is ever written.
#include "FicheroMultiple.h"

#include "FuzzComun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QTemporaryDir& raiz = fuzz::preparar();
    const QString destino = raiz.path() + "/destino";
    QDir(destino).removeRecursively();
    QDir().mkpath(destino);
    const QString contenedor = fuzz::escribir(QStringLiteral("C.BIN"), data, size);
    if (contenedor.isEmpty())
        return 0;
    clsFicheroMultiple multiple;
    if (multiple.booAbrir(contenedor)) {
        for (std::int32_t i = 1; i <= multiple.lngItemNumero(); ++i) {
            (void)multiple.strItemNombre(i);
            if (multiple.lngItemPosicion(i) < 1 || multiple.lngItemTamano(i) < 0)
                std::abort();
        }
        std::int32_t todas = 0;
        QString carpeta = destino;
        QString nuevo;
        multiple.booExtraerFichero(todas, carpeta, nuevo);
    }
    // Only the container and the target folder may exist in the scratch root.
    const QStringList hay = QDir(raiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (hay.size() > 2)
        std::abort();
    for (const QFileInfo& i : QDir(destino).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!i.isFile())
            std::abort();
    return 0;
}
