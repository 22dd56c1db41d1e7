// Printed runs under other parameters: numbers of copies, progress steps, the drive window,
// and a barcode too large for the form.
#include "Salidas.h"

#include "GesSalDat_FicherosSalida.h"

#include "runtime/MessageBox.h"
#include "testing/RawFiles.h"
#include "testing/SmallDisk.h"

#include <QDir>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>

using namespace pmsal;

namespace {

QString titulo(const QString& p_strPDF)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {p_strPDF});
    p.waitForFinished(60000);
    return QRegularExpression(QStringLiteral("Title:\\s*(.*)\\n")).match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).trimmed();
}

QStringList titulos(const Entorno& e)
{
    QStringList t;
    for (const QString& f : e.ficherosPDF())
        t << titulo(f);
    return t;
}

const QString kAdm = QStringLiteral("Modelo 188. Ejemplar Administración");
const QString kInt = QStringLiteral("Modelo 188. Ejemplar Interesado");
const QString kEtq = QStringLiteral("Etiquetas Modelo 188");

// The whole percentages the bar was set to, in order.
std::vector<int> progresos(const ProgresoRegistro& p)
{
    std::vector<int> v;
    for (const rt::Amount& a : p.progresos)
        v.push_back(int(a.toDouble()));
    return v;
}

bool contiene(const std::vector<int>& v, const std::vector<int>& seguidos)
{
    return std::search(v.begin(), v.end(), seguidos.begin(), seguidos.end()) != v.end();
}

Declaracion otra(int i)
{
    Declaracion d;
    d.strNif = nif(70000000 + i);
    d.strNombre = QStringLiteral("OTRA EMPRESA NUMERO");
    d.strReferencia = QStringLiteral("D0000000%1").arg(i + 2);
    d.perceptores = {{nif(80000000 + i), QStringLiteral("ETXEBERRIA GOÑI MIREN"), 20000, 20000, false, 1500, 3000}};
    return d;
}

// Fifteen declarations of 380 perceptors each: a filing file over one diskette, each
// declaration small enough for its form.
std::vector<Declaracion> quinceDeclaraciones()
{
    std::vector<Declaracion> v;
    for (int n = 0; n < 15; ++n) {
        Declaracion d = otra(n);
        d.strReferencia = QStringLiteral("D%1").arg(n + 2, 8, 10, QLatin1Char('0'));
        d.perceptores.clear();
        for (int i = 0; i < 380; ++i)
            d.perceptores.push_back({nif(10000000 + n * 1000 + i), QStringLiteral("GARCIA LOPEZ JUAN"), 10000, 10000, false, 1500, 1500});
        v.push_back(d);
    }
    return v;
}

} // namespace

// At most one administration exemplar, with its labels; each taxpayer copy a document of its
// own; a copy count that is not a number ends the run at its start.
TEST(Variantes, NumeroDeCopias)
{
    struct Caso {
        const char* adm;
        const char* inte;
        QStringList documentos;
        bool completada;
    };
    const Caso casos[] = {
        {"3", "0", {kAdm, kEtq}, true},
        {"0", "2", {kInt, kInt}, true},
        {"0", "0", {}, true},
        // Refused with the parameters, before anything is read.
        {"1", "x", {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.adm) + "/" + c.inte);
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        e.escribirParametros({{"COPIASADMINISTRACION", c.adm}, {"COPIASINTERESADO", c.inte}});
        e.ejecutar();
        EXPECT_EQ(e.booCompletada, c.completada) << e.codigos().join(u',').toStdString();
        EXPECT_EQ(titulos(e), c.documentos);
    }
}

// The bar advances by 100 / units per unit: the presenter page and two declarations give 33,
// 66, 99; one declaration in three taxpayer copies 33 a copy; eight declarations on the
// Internet branch 12 a step.
TEST(Variantes, IncrementosDelProgreso)
{
    {
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        e.escribirParametros({{"COPIASINTERESADO", "0"}});
        e.escribirDatos(lineasDatos({declaracionEjemplo(), otra(0)}, true));
        e.ejecutar();
        EXPECT_TRUE(e.booCompletada) << e.codigos().join(u',').toStdString();
        EXPECT_TRUE(contiene(progresos(e.progreso), {0, 33, 66, 99, 0, 0, 100})) << ::testing::PrintToString(progresos(e.progreso));
        EXPECT_EQ(titulos(e), (QStringList{kAdm, kEtq}));
        EXPECT_TRUE(e.progreso.general.contains(QStringLiteral("Declaración D00000001")));
    }
    {
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        e.escribirParametros({{"COPIASADMINISTRACION", "0"}, {"COPIASINTERESADO", "3"}});
        e.ejecutar();
        EXPECT_TRUE(contiene(progresos(e.progreso), {0, 33, 66, 99})) << ::testing::PrintToString(progresos(e.progreso));
        EXPECT_EQ(titulos(e), (QStringList{kInt, kInt, kInt}));
    }
    {
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        e.escribirParametros({{"FICHEROINTERNET", e.ficheroInternet()}});
        std::vector<Declaracion> ocho{declaracionEjemplo()};
        for (int i = 0; i < 7; ++i)
            ocho.push_back(otra(i));
        e.escribirDatos(lineasDatos(ocho, true));
        e.ejecutar();
        EXPECT_TRUE(e.booCompletada) << e.codigos().join(u',').toStdString();
        EXPECT_TRUE(contiene(progresos(e.progreso), {0, 12, 24, 36})) << ::testing::PrintToString(progresos(e.progreso));
    }
}

// An empty UNIDAD shows the drive window; declining it gives 820 and nothing is copied or
// printed.
TEST(Variantes, UnidadRechazadaEnLaVentana)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    e.escribirParametros({{"UNIDAD", ""}});
    int mostrada = 0;
    QString etiqueta;
    e.salidas.mostrarVentanaUnidad = [&](GesSalDat::frmSeleccionarUnidad& v) {
        ++mostrada;
        etiqueta = v.lblTotalDiscos->text();
        v.cmdCancelar_Click();
    };
    e.ejecutar();
    EXPECT_EQ(mostrada, 1);
    EXPECT_TRUE(etiqueta.endsWith(QStringLiteral("1/1")) || etiqueta.endsWith(u'1')) << etiqueta.toStdString();
    EXPECT_FALSE(e.booCompletada);
    EXPECT_TRUE(e.codigos().contains(QStringLiteral("820 AVI"))) << e.codigos().join(u',').toStdString();
    EXPECT_TRUE(QDir(e.carpetaUnidad()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(e.ficherosPDF().isEmpty());
}

// A declaration whose barcode needs more than eight symbols cannot be printed: the run's grave
// message says so and how it can be presented, names the declaration, prints nothing, and the
// drive keeps the earlier presentation's file. The limit is the data's: the same declarant
// with fewer perceptors prints.
TEST(Variantes, CodigoDeBarrasDemasiadoGrande)
{
    for (const int perceptores : {400, 100}) {
        SCOPED_TRACE(perceptores);
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        Declaracion d = declaracionEjemplo();
        d.perceptores.clear();
        std::mt19937 azar(7);
        for (int i = 0; i < perceptores; ++i) {
            QString nombre;
            for (int palabra = 0; palabra < 3; ++palabra) {
                for (int k = 0; k < 10; ++k)
                    nombre += QChar(u'A' + int(azar() % 26));
                nombre += u' ';
            }
            const qint64 base = 10000 + qint64(azar() % 900000);
            d.perceptores.push_back({nif(20000000 + i * 7), nombre.trimmed(), base, base, false, 1500, (base * 15 + 50) / 100});
        }
        e.escribirDatos(lineasDatos({d}, false));
        e.escribirParametros({{"IDIOMA", perceptores == 400 ? "E" : "C"}});
        const QByteArray anterior = "de una presentación anterior\r\n";
        QFile disco(e.carpetaUnidad() + QStringLiteral("/SE2003"));
        ASSERT_TRUE(disco.open(QIODevice::WriteOnly) && disco.write(anterior) == anterior.size());
        disco.close();
        e.ejecutar();
        EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
        if (perceptores == 100) {
            EXPECT_TRUE(e.booCompletada) << e.codigos().join(u',').toStdString();
            EXPECT_EQ(titulos(e), (QStringList{kAdm, kEtq, kInt}));
            continue;
        }
        EXPECT_FALSE(e.booCompletada);
        EXPECT_EQ(e.codigos(), (QStringList{"780 MEN", "816 GRV", "000 -----", "800 MEN"}));
        const QStringList lineas = e.lineasErrores();
        const QString registro = lineas.value(1);
        EXPECT_EQ(registro.left(20), QStringLiteral("00001 D00000001     "));
        EXPECT_EQ((registro.mid(30).trimmed() + u' ' + lineas.value(2).mid(30).trimmed()),
                  QStringLiteral("Aitorpena handiegia da barra-kodeak dituen inprimakirako: diskete bidez edo Internet "
                                 "bidez aurkez dezakezu: NIF = B12345674"));
        EXPECT_TRUE(e.ficherosPDF().isEmpty());
        EXPECT_EQ(QDir(e.carpetaUnidad()).entryList(QDir::Files), QStringList{"SE2003"});
        EXPECT_EQ(e.leer(e.carpetaUnidad() + QStringLiteral("/SE2003")), anterior);
    }
}

// A diskette file over one diskette: numbered volumes and one label per diskette, 1/2 and
// 2/2, each a step of 50; fifteen declarations, each small enough for its form.
TEST(Variantes, DosDisquetesDosEtiquetas)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    e.escribirDatos(lineasDatos(quinceDeclaraciones(), true));
    e.escribirParametros({{"COPIASINTERESADO", "0"}});
    e.ejecutar();
    EXPECT_TRUE(e.booCompletada) << e.codigos().join(u',').toStdString();
    EXPECT_EQ(QDir(e.carpetaUnidad()).entryList(QDir::Files), (QStringList{"SE2003.001", "SE2003.002"}));
    const QStringList pdf = e.ficherosPDF();
    ASSERT_EQ(pdf.size(), 2);
    EXPECT_EQ(titulo(pdf[1]), kEtq);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf[1], QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString etiquetas = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(etiquetas.contains(QStringLiteral("1/2")));
    EXPECT_TRUE(etiquetas.contains(QStringLiteral("2/2")));
    // The records of the filing file: the presenter's, the declarants' and the perceptors'.
    EXPECT_EQ(etiquetas.count(QRegularExpression(QStringLiteral("\\b5\\.?716\\b"))), 2) << etiquetas.toStdString();
    EXPECT_TRUE(contiene(progresos(e.progreso), {0, 0, 50, 100})) << ::testing::PrintToString(progresos(e.progreso));
}

// The drive on a disk that fills part-way, the earlier presentation's file (one volume, or
// numbered volumes) in it: with room for the whole new file the run replaces it; with room for
// about half the write fails, the box says the disk is full (Retry tries again, Cancel ends the
// run), the run ends with its grave message, prints nothing, and the drive keeps the earlier file
// byte for byte, with no work file beside it.
TEST(Variantes, UnidadEnUnDiscoQueSeLlena)
{
    rt::testing::SmallDisk disco(8 << 20, 8 << 20);
    if (!disco.mounted())
        GTEST_SKIP() << "no small disk can be mounted here: a limit on the size of every file would stop the PDF files too";
    const QString carpeta = disco.file(QStringLiteral("disco"));
    const std::vector<Declaracion> quince = quinceDeclaraciones();
    const struct {
        const char* nombre;
        QMap<QString, QByteArray> anterior;
        QStringList nuevos;
        QStringList datos;
    } casos[] = {
        {"one volume", {{"SE2003", "de una presentación anterior\r\n"}}, {"SE2003"}, lineasDatos({quince.front()}, false)},
        {"volumes",
         {{"SE2003.001", "1 de una presentación anterior\r\n"}, {"SE2003.002", "2\r\n"}, {"SE2003.003", "3\r\n"}},
         {"SE2003.001", "SE2003.002"},
         lineasDatos(quince, true)},
    };
    for (const auto& c : casos) {
        qint64 tamano = 0;
        for (const bool cabe : {true, false}) {
            SCOPED_TRACE(std::string(c.nombre) + (cabe ? ", room for it" : ", room for half"));
            QDir(carpeta).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(carpeta));
            rt::testing::writeFiles(carpeta, c.anterior);
            rt::ScopedRecordingBoxes cajas;
            cajas->script({rt::BoxAnswer::Retry, rt::BoxAnswer::Cancel});
            Entorno e;
            e.escribirDatos(c.datos);
            e.escribirParametros({{"UNIDAD", carpeta}, {"COPIASINTERESADO", "0"}});
            // The first run is given room enough for its set and tells its size.
            disco.leaveFree(cabe ? (4 << 20) : tamano / 2);
            e.ejecutar();
            const QMap<QString, QByteArray> ahora = rt::testing::filesOf(carpeta);
            if (cabe) {
                EXPECT_TRUE(e.booCompletada) << e.codigos().join(u',').toStdString();
                EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'|').toStdString();
                EXPECT_EQ(ahora.keys(), c.nuevos);
                for (const QByteArray& v : ahora)
                    tamano += v.size();
                EXPECT_GT(tamano, 64 << 10);  // pages enough for a write that fails part-way
                continue;
            }
            EXPECT_FALSE(e.booCompletada);
            EXPECT_EQ(e.codigos(), (QStringList{"780 MEN", "820 AVI", "815 GRV", "800 MEN"}));
            EXPECT_EQ(cajas->texts(),
                      QStringList(2, QStringLiteral("El disco está lleno. Inserte otro disco y pulse Reintentar. Unidad: ") + carpeta));
            EXPECT_EQ(cajas->last().buttons, rt::BoxButtons::RetryCancel);
            EXPECT_EQ(ahora, c.anterior);  // nothing else beside it: no work file
            EXPECT_TRUE(e.ficherosPDF().isEmpty());
        }
    }
}
