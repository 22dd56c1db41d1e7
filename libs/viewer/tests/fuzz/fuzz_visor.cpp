// Feeds arbitrary bytes to the viewer as a diskette filing file and as the one entry of an
// Internet filing file: the tree load, the record field window of every node and the
// print-out, with boxes that answer without anyone looking and a recording printer. The
// viewer loads the shipped layouts and rules once.
#include "ControladorVisor.h"
#include "DatoFormato.h"
#include "Zip.h"
#include "clsVisor.h"
#include "forms/FakeForm.h"
#include "printer/Printer.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

class SinCajas : public rt::BoxService {
public:
    rt::BoxAnswer show(const rt::Box&) override { return rt::BoxAnswer::Ok; }
};

struct Estado {
    QTemporaryDir raiz;
    clsVisor visor;
    ui::FakeForm forma{QStringLiteral("F_PANTALLA_VISOR")};
    std::unique_ptr<ControladorVisor> c;
    int mostrados = 0;

    Estado()
    {
        rt::installBoxes(std::make_shared<SinCajas>());
        rt::folders::setOverride(rt::folders::Kind::Data, raiz.path() + "/data");
        rt::folders::setOverride(rt::folders::Kind::Config, raiz.path() + "/config");
        visor.strFicheroConfiguracion = raiz.path() + "/config/Visor.ini";
        visor.strBDL = QStringLiteral(TESVA_PROGRAM_DIR "/Visor.MDB");
        visor.strFicFormatoEntrada = QStringLiteral(TESVA_PROGRAM_DIR "/ModImp/_PRN/F_ENT.TXT");
        visor.strMascaraFicDisquete = QStringLiteral("*.*");
        visor.strMascaraFicInternet = QStringLiteral("*.188");
        if (!visor.booInicializar())
            std::abort();
        ServiciosVisor s;
        s.mostrarRegistro = [this](const QString&, const QString& registro) {
            visor::ContenidoDatoFormato contenido;
            visor::booCargarDatoFormato(visor, registro, QString(), contenido);
            ++mostrados;
        };
        c = std::make_unique<ControladorVisor>(forma, std::move(s));
        c->objVisor = &visor;
        c->Form_Load();
    }

    void recorrer(const QString& ruta)
    {
        c->lblFichero = ruta;
        c->CargarArbol(ruta);
        const int nodos = std::min(c->Arbol.count(), 50);
        for (int i = 0; i < nodos; ++i) {
            c->Arbol.setSelected(i);
            c->cmd_Click(1);
        }
        prn::ScopedRecordingPrinter impresora;
        c->cmd_Click(2);
    }
};

Estado& estado()
{
    static int argc = 1;
    static char nombre[] = "fuzz_visor";
    static char* argv[] = {nombre, nullptr};
    static QCoreApplication app(argc, argv);
    static Estado e;
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Estado& e = estado();
    const QString disquete = e.raiz.path() + "/F.TXT";
    QFile f(disquete);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
    e.recorrer(disquete);

    const QString internet = e.raiz.path() + "/F.188";
    const QString entrada = e.raiz.path() + "/KDVF.XML";
    QFile::rename(disquete, entrada);
    if (eout::zip::pack({entrada}, internet, QString()) == 0)
        e.recorrer(internet);
    QFile::remove(entrada);
    // Nothing unpacked may stay once the next load or the close has come.
    e.c->CargarArbol(QString());
    if (!e.c->strFicheroExtraido().isEmpty() || QFile::exists(e.raiz.path() + "/data/ZIP_TEMP/KDVF.XML"))
        std::abort();
    return 0;
}
