// Arbitrary bytes as a backup file: header reading, member extraction, comparison and
// replacement into a scratch folder. Nothing may be written outside it.
#include "clsGestorCopiaSeguridad.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {
class SinCajas : public rt::BoxService {
public:
    rt::BoxAnswer show(const rt::Box&) override { return rt::BoxAnswer::Yes; }
};
class Ventanas : public VentanasCopiaSeguridad {
public:
    QString ruta;
    Respuesta guardar(const QString&, const QString&, const QString&) override { return {false, {}}; }
    Respuesta elegir(const QString&, const QString&, const std::vector<ExtensionCopia>&) override
    {
        return {true, ruta};
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir raiz;
    static const bool listo = [] {
        rt::installBoxes(std::make_shared<SinCajas>());
        rt::folders::setOverride(rt::folders::Kind::Temp, raiz.path() + "/tmp");
        return true;
    }();
    (void)listo;
    const QString datos = raiz.path() + "/caja/datos";
    QDir(raiz.path() + "/caja").removeRecursively();
    QDir().mkpath(datos);
    QFile f(raiz.path() + "/caja/entrada.KDV");
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();

    auto v = std::make_shared<Ventanas>();
    v->ruta = f.fileName();
    clsGestorCopiaSeguridad g(v);
    g.strClave = "COP_188_2003";
    g.strRuta = datos;
    bool cancelado = false;
    g.booRestaurar(cancelado);
    // Only the data folder and the input may exist in the box.
    const QStringList fuera = QDir(raiz.path() + "/caja").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (fuera != QStringList{"datos", "entrada.KDV"} && fuera != QStringList{"entrada.KDV", "datos"})
        std::abort();
    return 0;
}
