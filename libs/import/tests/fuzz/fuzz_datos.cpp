// Fuzz target: arbitrary bytes as the data file of an import, read with the shipped record
// layouts and a permissive importer that accepts and stores every record.
#include "ModeloAvance.h"
#include "ProcesoImportacion.h"
#include "clsGesImportacion.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

class Permisivo : public IImportador {
public:
    bool rechazarTodo = false;
    void AntesDeImportar() override {}
    void DespuesDeImportar() override {}
    void AgregarNoImportable(const QString&, const QString&, const QString&, const QString&,
                             clsGesImportacion&) override {}
    bool booIdentificarRegistrosEspeciales(const QString&, QString&, bool, const QString&) override { return true; }
    bool booImportar(rt::Collection& datos, const QString&, rt::Collection&, QString&, bool&, bool, bool,
                     rt::Collection& errores) override
    {
        errores.add(QString::number(datos.count()));
        return true;
    }
    bool booRechazarTodo() const override { return rechazarTodo; }
    void setBooRechazarTodo(bool b) override { rechazarTodo = b; }
    bool booValidar(rt::Collection& datos, const QString&, clsGesImportacion&, const QString&, const QString&,
                    bool& rechazar, bool&) override
    {
        rechazar = datos.count() > 3;
        return true;
    }
};

struct Banco {
    QTemporaryDir dir;
    std::shared_ptr<Permisivo> imp = std::make_shared<Permisivo>();
    std::unique_ptr<clsGesImportacion> gestor;
    Banco()
    {
        rt::installBoxes(std::make_shared<rt::RecordingBoxes>());
        rt::folders::setOverride(rt::folders::Kind::Data, dir.path());
        gestor = std::make_unique<clsGesImportacion>();
        gestor->objAppImportacion = imp;
        gestor->StrFicheroINI = dir.path() + QStringLiteral("/f.ini");
        if (!gestor->booInicializar(QStringLiteral(TESVA_PROGRAM_DIR "/TESVA_BDL.MDB")) ||
            !gestor->booAgregarFormato(QStringLiteral("GAZ2002"), QStringLiteral(TESVA_PROGRAM_DIR "/ModImp/_PRN/F_ENT.TXT"),
                                       QStringLiteral("F"), false) ||
            gestor->colFormatosImportacion->count() != 1)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Banco banco;
    const QString fichero = banco.dir.path() + QStringLiteral("/datos.txt");
    {
        QFile f(fichero);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    importacion::ProcesoImportacion p(*banco.gestor);
    p.fabricaAvance = [] { return std::make_unique<ModeloAvance>(); };
    p.eventos = [] {};
    p.intFormato = 0;
    p.strFichero = fichero;
    p.booAscii = size > 0 && (data[0] & 1);
    p.chkDatos = {size > 1 && (data[1] & 1) ? 0 : 1, 1, 1};
    p.cboDatos = {size > 1 && (data[1] & 2) ? 0 : -1, -1, -1};
    auto lista = rt::newCollection();
    if (!banco.gestor->colListas->contains(QStringLiteral("LST_RETENEDORES"))) {
        auto fila = rt::newCollection();
        fila->add(QStringLiteral("X"), QStringLiteral("C020_NOMBRE"));
        lista->add(fila);
        banco.gestor->booAgregarListaCOL(lista, QStringLiteral("LST_RETENEDORES"));
    }
    p.CargarEntidadesProceso();
    p.ProcesarFichero(false);
    for (const auto& f : p.filas)
        if (f.procesados != f.correctos + f.erroneos + f.rechazados)
            std::abort();
    QStringList textos;
    p.RealizarImportacion(true, textos);
    return 0;
}
