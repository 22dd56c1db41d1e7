// Arbitrary bytes as the print module's data file: its start-up and record loop run in
// process on the shipped definition files, with the outputs and the progress window faked
// and a recording printer as the program's printer (no printer named in the parameters).
// Every run starts from an empty data folder.
#include "Ejecucion.h"
#include "GesMI_Parametros.h"
#include "clsMain.h"

#include "FuzzComun.h"

#include "printer/Printer.h"
#include "runtime/Folders.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

namespace {

struct Instalacion {
    QString programa, datos, parametros, fichero, errores;
};

// The program folder with the shipped definitions, made once.
const Instalacion& instalacion()
{
    static const Instalacion i = [] {
        const QString raiz = fuzz::preparar().path();
        Instalacion r;
        r.programa = raiz + "/programa/ModImp";
        r.datos = raiz + "/datos/ModImp";
        r.parametros = raiz + "/datos/PARAMETROS.INI";
        r.fichero = raiz + "/datos/KDVDAT.TXT";
        r.errores = raiz + "/datos/KDVERR.TXT";
        QDir().mkpath(r.programa + "/_PRN");
        QDir().mkpath(r.programa + "/_WMF");
        const QDir prn(QStringLiteral(TESVA_SOURCE_DIR "/data/ModImp/_PRN"));
        for (const QString& nombre : prn.entryList(QDir::Files))
            if (!fuzz::copiarDefinicion(prn.filePath(nombre), r.programa + "/_PRN/" + nombre))
                std::abort();
        rt::folders::setOverride(rt::folders::Kind::Temp, raiz + "/tmp");
        QDir().mkpath(raiz + "/tmp");
        GesMI::Impresoras::fijar([] { return QStringList{QStringLiteral("FUZZ")}; },
                                 [] { return QStringLiteral("FUZZ"); });
        prn::setInstalledPrinterNames(QStringList{QStringLiteral("FUZZ")});
        return r;
    }();
    return i;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Instalacion& i = instalacion();
    QDir(i.datos).removeRecursively();
    QDir().mkpath(i.datos);
    {
        QFile p(i.parametros);
        if (!p.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        p.write("[Parametros]\r\nFICHERODATOS=" + QFile::encodeName(i.fichero) + "\r\nFICHEROERRORES=" +
                QFile::encodeName(i.errores) +
                "\r\nFICHEROINTERNET=\r\nCOPIASINTERESADO=1\r\nCOPIASADMINISTRACION=1\r\nIMPRESORA=\r\n"
                "IDIOMA=C\r\nTIPO_CARACTERES=ANSI\r\n");
        QFile d(i.fichero);
        if (!d.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        d.write(reinterpret_cast<const char*>(data), qint64(size));
        QFile(i.errores).open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    auto impresora = std::make_shared<prn::RecordingPrinter>();
    prn::installPrinter(impresora, QStringLiteral("FUZZ"));

    ConfiguracionEjecucion c;
    c.strCarpetaPrograma = i.programa;
    c.strCarpetaDatos = i.datos;
    c.strLineaComandos = i.parametros;
    c.version = TextosHost::Version{1, 0, 0};
    c.reloj = [] { return QDateTime(QDate(2004, 1, 15), QTime(10, 20, 30)); };
    c.aleatorio = [] { return 0.25; };
    pmrun::SalidasFalsas salidas;
    pmrun::ProgresoFalso progreso;
    {
        clsMain driver(c);
        driver.objSalidas = &salidas;
        (void)driver.booRealizarDeclaraciones(progreso);
    }
    prn::installPrinter(nullptr);
    // The error file is always there and readable when the run ends.
    if (!QFile::exists(i.errores))
        std::abort();
    return 0;
}
