// Kill safety of the print module's own writes: a whole run in a child of this executable,
// killed at its counted system calls and at random moments, over a folder that holds the
// parameter and data files, the error file, the data folder and the diskette drive.
#include "KillSweep.h"
#include "Salidas.h"
#include "Zip.h"
#include "clsMain.h"
#include "GesMI_VentanaParametros.h"
#include "clsSalidas.h"

#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ks = rt::testing::killsafety;

namespace {

// What a run is given: printed forms into PDF files and the diskette file into a folder
// standing in for the drive, or the Internet filing file.
void antes(const QString& folder, bool internet)
{
    QDir(folder).removeRecursively();
    for (const char* d : {"data/ModImp", "disco", "pdf", "tmp"})
        QDir().mkpath(folder + "/" + d);
    QStringList par{QStringLiteral("[Parametros]")};
    const QMap<QString, QString> v{{"FICHERODATOS", folder + "/DATOS.TXT"},
                                   {"FICHEROERRORES", folder + "/ERRORES.TXT"},
                                   {"FICHEROINTERNET", internet ? folder + "/SALIDA.188" : QString()},
                                   {"COPIASINTERESADO", "1"},
                                   {"COPIASADMINISTRACION", "1"},
                                   {"IMPRESORA", folder + "/pdf/forms.pdf"},
                                   {"UNIDAD", folder + "/disco"},
                                   {"IDIOMA", "C"},
                                   {"TIPO_CARACTERES", "ANSI"}};
    for (auto i = v.begin(); i != v.end(); ++i)
        par << i.key() + u'=' + i.value();
    ASSERT_TRUE(rt::writeLines(folder + "/PARAMETROS.INI", par));
    std::vector<pmsal::Declaracion> declaraciones{pmsal::declaracionEjemplo()};
    pmsal::Declaracion otra = pmsal::declaracionEjemplo();
    otra.strNif = QStringLiteral("A48000020");
    otra.strReferencia = QStringLiteral("D00000002");
    declaraciones.push_back(otra);
    ASSERT_TRUE(rt::writeLines(folder + "/DATOS.TXT", pmsal::lineasDatos(declaraciones, true)));
    // What an earlier run left: its error file, its copies beside the program, its outputs (a
    // diskette filing file of two volumes among them).
    for (const char* f : {"ERRORES.TXT", "data/ModImp/KDVPAR.TXT", "data/ModImp/KDVDAT.TXT", "data/ModImp/KDVERR.TXT",
                          "data/ModImp/KDVNET.TXT", "disco/SE2003.001", "disco/SE2003.002", "SALIDA.188",
                          "pdf/forms.pdf"}) {
        QFile o(folder + "/" + f);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write(QByteArray("de una presentación anterior: ") + f + "\r\n");
    }
}

void childModulo(const QString& folder)
{
    rt::folders::setOverride(rt::folders::Kind::Data, folder + "/data");
    rt::folders::setOverride(rt::folders::Kind::Temp, folder + "/tmp");
    ConfiguracionEjecucion c;
    c.strCarpetaPrograma = pmsal::carpetaPrograma();
    c.strCarpetaDatos = folder + "/data/ModImp";
    c.strLineaComandos = folder + "/PARAMETROS.INI";
    c.version = {1, 0, 0};
    c.reloj = [] { return QDateTime(QDate(2004, 1, 15), QTime(10, 20, 30)); };
    c.aleatorio = [] { return 0.25; };
    clsSalidas salidas(c.strCarpetaDatos);
    pmsal::ProgresoRegistro progreso;
    clsMain driver(c);
    driver.objSalidas = &salidas;
    ks::arm();
    const bool ok = driver.booRealizarDeclaraciones(progreso);
    ks::disarm();
    EXPECT_TRUE(ok) << static_cast<rt::RecordingBoxes&>(rt::boxes()).texts().join("|").toStdString();
    EXPECT_TRUE(driver.booCompletada());
}

TEST(KillChild, Modulo)
{
    if (!ks::inChild())
        GTEST_SKIP() << "run by the sweep only";
    childModulo(ks::childFolder());
}

// What differs from run to run without being a fault: the creation time the PDF files
// carry, and the compressed bytes and work-file names of the Internet file, compared by
// the contents of its entries.
QByteArray sinHora(const QByteArray& b)
{
    static const QRegularExpression pdf(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
    QString t = QString::fromLatin1(b);
    t.replace(pdf, QStringLiteral("/CreationDate ()"));
    return t.toLatin1();
}

QByteArray normalizar(const QString& ruta, const QByteArray& bytes)
{
    if (!bytes.startsWith("PK\x03\x04"))
        return sinHora(bytes);
    QTemporaryDir dir;
    const QString zip = dir.filePath("a.zip");
    QFile f(zip);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return bytes;
    f.close();
    if (eout::zip::extractAll(zip, QString(), dir.filePath("x")) != 0)
        return bytes;
    // Entries are named after the run's work files: only their contents count.
    QByteArray out = "zip " + ruta.toUtf8() + "\n";
    for (const QString& e : QDir(dir.filePath("x")).entryList(QDir::Files, QDir::Name)) {
        QFile entrada(dir.filePath("x/" + e));
        if (!entrada.open(QIODevice::ReadOnly))
            return bytes;
        out += sinHora(entrada.readAll()) + "\n";
    }
    return out;
}

// What a kill of a printed run left in the drive and the PDF folder belongs to one presentation:
// the earlier one's volumes, or the new run's file once every one of its forms was printed; a set
// the kill left half replaced does not look whole (it has no first volume).
QString unaSolaPresentacion(const QString& folder)
{
    const QDir disco(folder + "/disco");
    QMap<QString, bool> volumenes;  // name -> from the earlier presentation
    static const QRegularExpression volumen(QStringLiteral("^SE2003(\\.\\d{3})?$"));
    for (const QString& n : disco.entryList(QDir::Files | QDir::Hidden))
        if (volumen.match(n).hasMatch()) {
            QFile f(disco.filePath(n));
            volumenes[n] = f.open(QIODevice::ReadOnly) && f.read(6) == "de una";
        }
    const QString hay = QStringList(volumenes.keys()).join(u' ');
    if (volumenes.contains("SE2003.001") &&
        (volumenes != QMap<QString, bool>{{"SE2003.001", true}, {"SE2003.002", true}}))
        return "the earlier volumes mixed: " + hay;
    if (volumenes.contains("SE2003") && (volumenes.size() != 1 || volumenes.value("SE2003")))
        return "the new file beside other volumes: " + hay;
    if (volumenes.contains("SE2003") && !QFile::exists(folder + "/pdf/forms-3.pdf"))
        return QStringLiteral("the new diskette filing file before every form was printed");
    return {};
}

ks::Result barrer(bool internet)
{
    QTemporaryDir dir;
    ks::Options o;
    o.gtestFilter = "KillChild.Modulo";
    o.folder = dir.filePath("w");
    o.prepare = [&] { antes(o.folder, internet); };
    // The copy of the barcode record of the form being printed is replaced whole for each
    // declaration: a kill between two leaves the earlier one's, whole, and a kill during one
    // may leave its work file beside it.
    o.litter = {"tmp/.*", "data/ModImp/KDVPDF\\.txt(\\.[^/]*)?"};
    o.normalise = normalizar;
    o.limit = 40;
    o.samples = 16;
    if (!internet) {
        // The end of the run: the last forms, the diskette filing file taking the earlier one's
        // place, the error file.
        o.tail = 40;
        o.afterKill = [&] { return unaSolaPresentacion(o.folder); };
    }
    const ks::Result r = ks::sweep(o);
    std::printf("%s: %s\n", internet ? "Internet" : "printed and diskette", qPrintable(ks::describe(r)));
    return r;
}

TEST(KillSweep, PrintModuleRun)
{
    for (bool internet : {false, true}) {
        const ks::Result r = barrer(internet);
        EXPECT_GT(r.calls, 0) << internet;
        EXPECT_GT(r.killed, 0) << internet;
        EXPECT_GT(r.asBefore, 0) << internet;
        EXPECT_TRUE(r.faults.isEmpty()) << internet << ": " << ks::describe(r).toStdString();
    }
}

// The parameter window's accepted values, written into the parameter file it names.
void childVentanaParametros(const QString& folder)
{
    rt::folders::setOverride(rt::folders::Kind::Data, folder);
    GesMI::frmCargarParametros w;
    const char* campos[][2] = {{"FICHERODATOS", "F_DATOS"}, {"FICHEROERRORES", "F_ERRORES"}, {"IMPRESORA", "IMPRESORA"},
                               {"IDIOMA", "IDIOMA"}};
    for (const auto& [clave, marca] : campos) {
        auto def = rt::newCollection();
        for (const char* f : {"N", "TXT", "Parametros", clave, marca, "1", "", "", "TXT"})
            def->add(QString::fromLatin1(f));
        w.colPlantillaForm.add(def, QString::fromLatin1(marca));
    }
    ASSERT_TRUE(w.booCrearControles());
    int n = 0;
    for (const auto& f : w.filas())
        f.texto->setText(QStringLiteral("nuevo valor %1").arg(++n));
    ks::arm();
    w.cmdAceptar_Click();
    ks::disarm();
    EXPECT_TRUE(w.booAceptar);
}

TEST(KillChild, VentanaParametros)
{
    if (!ks::inChild())
        GTEST_SKIP() << "run by the sweep only";
    childVentanaParametros(ks::childFolder());
}

TEST(KillSweep, ParameterWindowWritesEveryValueOrNone)
{
    QTemporaryDir dir;
    ks::Options o;
    o.gtestFilter = "KillChild.VentanaParametros";
    o.folder = dir.filePath("w");
    o.prepare = [&] {
        QDir(o.folder).removeRecursively();
        QDir().mkpath(o.folder);
        ASSERT_TRUE(rt::writeLines(o.folder + "/~FicPar.ini",
                                   {"; la última vez", "[Parametros]", "FICHERODATOS=a", "FICHEROERRORES=b",
                                    "IMPRESORA=c", "IDIOMA=C", "[Otros]", "X=1"}));
    };
    const ks::Result r = ks::sweep(o);
    std::printf("%s\n", qPrintable(ks::describe(r)));
    EXPECT_GT(r.killed, 0);
    EXPECT_GT(r.asBefore, 0);
    EXPECT_TRUE(r.faults.isEmpty()) << ks::describe(r).toStdString();
}

} // namespace
