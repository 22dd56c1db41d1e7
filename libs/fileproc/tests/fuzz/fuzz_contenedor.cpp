// Feeds arbitrary bytes to the container reader: open, list and extract every entry into a
// scratch folder, which must be all that is ever written.
#include "FicheroMultiple.h"

#include "runtime/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {
class SinCajas : public rt::BoxService {
public:
    rt::BoxAnswer show(const rt::Box&) override { return rt::BoxAnswer::Ok; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool instaladas = [] {
        rt::installBoxes(std::make_shared<SinCajas>());
        return true;
    }();
    (void)instaladas;
    static QTemporaryDir raiz;
    const QString contenedor = raiz.path() + "/C.BIN";
    const QString destino = raiz.path() + "/destino";
    QDir(destino).removeRecursively();
    QDir().mkpath(destino);
    {
        QFile f(contenedor);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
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
