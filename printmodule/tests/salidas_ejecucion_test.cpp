// The fixture declaration run to the end with the real outputs: the diskette filing file,
// the barcode records and their symbols on the printed administration exemplar, the printed
// documents, and the same run as the built program.
#include "Salidas.h"
#include "Simbolos.h"

#include "ProcesadorFicheros.h"
#include "PrincipalFicheros.h"

#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace pmsal;

namespace {

// tests/salidas/<name> (UTF-8, LF) as Windows-1252 lines with CR LF.
QByteArray esperado(const QString& p_strNombre)
{
    QFile f(QStringLiteral(TESVA_OUTPUTS_EXPECTED) + u'/' + p_strNombre);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << p_strNombre.toStdString();
    QByteArray b;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
        b += rt::toAnsi(l) + "\r\n";
    return b;
}

// The text of a PDF's pages (pdftotext, layout kept).
QString textoPDF(const QString& p_strPDF)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), p_strPDF, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The seal of a diskette file's declarant line (its 13 characters after ORIGEN_FIC).
QByteArray sinSello(QByteArray p_Fichero)
{
    const qsizetype i = p_Fichero.indexOf("\r\n2");
    if (i > 13)
        p_Fichero.replace(i - 13 - 51, 13, QByteArray(13, '#'));
    return p_Fichero;
}

// Reads every PDF417 symbol of the barcode page of the run's administration exemplar (its
// second page).
int leerSimbolos(const Entorno& e, QByteArray& p_Explotado)
{
    return pmsal::leerSimbolos(e.ficherosPDF().value(0), 2, e.carpetas.path(), p_Explotado);
}

} // namespace

// The run ends with 790; the diskette file is the presentation's lines with the rewritten
// fields; the administration exemplar, the label and the taxpayer copy are three documents,
// each named once in the error file.
TEST(Ejecucion, LaDeclaracionDeEjemploTerminaConSusSalidas)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    ASSERT_TRUE(e.ejecutar());
    EXPECT_TRUE(e.booCompletada);
    EXPECT_EQ(e.codigos(), (QStringList{"780 MEN", "795 MEN", "795 MEN", "795 MEN", "790 MEN"}));
    const QStringList lineas = e.lineasErrores();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(lineas.value(i).mid(30).trimmed(), QStringLiteral("Impreso guardado en el fichero: ") +
                                                         (i == 1 ? QStringLiteral("forms.pdf")
                                                                 : QStringLiteral("forms-%1.pdf").arg(i)));
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();

    // A single diskette is named without a volume number.
    EXPECT_EQ(QDir(e.carpetaUnidad()).entryList(QDir::Files), QStringList{"SE2003"});
    EXPECT_EQ(e.leer(e.carpetaUnidad() + QStringLiteral("/SE2003")), esperado(QStringLiteral("SE2003.txt")));

    const QStringList pdf = e.ficherosPDF();
    ASSERT_EQ(pdf.size(), 3);
    const QString administracion = textoPDF(pdf[0]);
    EXPECT_TRUE(administracion.contains(QStringLiteral("CONSTRUCCIONES IBAÑEZ, S.A.")));
    EXPECT_TRUE(administracion.contains(QStringLiteral("123,45")));
    EXPECT_TRUE(administracion.contains(QStringLiteral("500,00")));
    EXPECT_TRUE(administracion.contains(QStringLiteral("18,52")));
    EXPECT_TRUE(administracion.contains(QStringLiteral("KDV 994895999")));
    EXPECT_TRUE(administracion.contains(QStringLiteral("V1.0 2-2003")));
    const QString etiqueta = textoPDF(pdf[1]);
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("1/1")));
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("CLGRAN VIA 12,48001,BIL")));
    const QString interesado = textoPDF(pdf[2]);
    EXPECT_TRUE(interesado.contains(QStringLiteral("CONSTRUCCIONES IBAÑEZ, S.A.")));
    EXPECT_FALSE(interesado.contains(QStringLiteral("Códigos de barras")));

    // The barcode images were deleted after printing, and no work file is left.
    EXPECT_EQ(QDir(e.carpetas.file(QStringLiteral("tmp"))).entryList(QDir::Files), QStringList());
}

// The symbols printed on the administration exemplar's barcode page decode, joined in
// segment order and exploded, to KDVPDF.txt: the declarant's line and one line per
// perceptor, amounts in whole cents that the barcode layouts read back exactly.
TEST(Ejecucion, LosCodigosDeBarrasImpresosDanElRegistroPDF)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    ASSERT_TRUE(e.ejecutar());
    const QByteArray kdvpdf = e.leer(e.carpetaDatos() + QStringLiteral("/KDVPDF.txt"));
    ASSERT_FALSE(kdvpdf.isEmpty());

    QByteArray explotado;
    ASSERT_EQ(leerSimbolos(e, explotado), 1);
    EXPECT_EQ(explotado, kdvpdf);

    QList<QByteArray> lineas = rt::splitLines(explotado);
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_TRUE(lineas[0].startsWith("11882003B12345674CONSTRUCCIONES IBA\xA5" "EZ, S.A."));
    // The perceptor names folded to capitals, Ñ in the OEM code page (165).
    EXPECT_TRUE(lineas[1].startsWith("212345678Z         MU\xA5OZ PEREZ, JOSE"));
    EXPECT_TRUE(lineas[2].contains("IBA\xA5" "EZ \xA5U\xA5" "EZ ANA"));

    clsProcesadorFicheros pdf;
    ASSERT_TRUE(pdf.booFormatos_Cargar(carpetaPrograma() + QStringLiteral("/_PRN/F_PDF.TXT")));
    const QString l1 = rt::fromAnsi(lineas[0]);
    const QString l2 = rt::fromAnsi(lineas[1]);
    const QString l3 = rt::fromAnsi(lineas[2]);
    EXPECT_EQ(pdf.strFTO_ExtraerCampo(l1, QStringLiteral("BASE_RET_IC_POS"), QString(), 0, QStringLiteral("1")),
              QStringLiteral("000000000012345"));
    EXPECT_EQ(pdf.curFTO_ExtraerCampo(l1, QStringLiteral("BASE_RET_IC_POS"), QString(), 0, rt::Amount::fromInt(1)),
              rt::Amount::fromDouble(123.45));
    EXPECT_EQ(pdf.curFTO_ExtraerCampo(l1, QStringLiteral("BASE_RET_IC_NEG"), QString(), 0, rt::Amount::fromInt(1)),
              rt::Amount::fromDouble(500.00));
    EXPECT_EQ(pdf.curFTO_ExtraerCampo(l1, QStringLiteral("RET_IC"), QString(), 0, rt::Amount::fromInt(1)),
              rt::Amount::fromDouble(18.52));
    EXPECT_EQ(pdf.curFTO_ExtraerCampo(l2, QStringLiteral("BASE_RET_IC"), QString(), 0, rt::Amount::fromInt(1)),
              rt::Amount::fromDouble(123.45));
    EXPECT_EQ(pdf.strFTO_ExtraerCampo(l3, QStringLiteral("SIGNO_BASE"), QString(), 0), QStringLiteral("N"));
    // The accrual year 2003 travels as 0.
    EXPECT_EQ(pdf.lngFTO_ExtraerCampo(l2, QStringLiteral("EJ_DEVENGO"), QString(), 0), 0);
    EXPECT_EQ(pdf.strFTO_ExtraerCampo(l1, QStringLiteral("ORIGEN_FICHERO"), QString(), 0), QStringLiteral("M"));
    EXPECT_EQ(pdf.strFTO_ExtraerCampo(l1, QStringLiteral("SELLO"), QString(), 0), QStringLiteral("KDV 994895999"));
}

// A declaration whose barcode takes several symbols: they decode in segment order to the
// barcode record file.
TEST(Ejecucion, VariosSimbolosSeUnenEnOrden)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    Declaracion d = declaracionEjemplo();
    std::mt19937 azar(11);
    for (int i = 0; i < 60; ++i) {
        QString nombre;
        for (int palabra = 0; palabra < 3; ++palabra) {
            for (int k = 0; k < 8; ++k)
                nombre += QChar(u'A' + int(azar() % 26));
            nombre += u' ';
        }
        d.perceptores.push_back({nif(30000000 + i * 11), nombre.trimmed(), 20000, 20000, false, 1500, 3000});
    }
    e.escribirDatos(lineasDatos({d}, false));
    e.escribirParametros({{"COPIASINTERESADO", "0"}});
    ASSERT_TRUE(e.ejecutar());
    EXPECT_TRUE(e.booCompletada) << e.codigos().join(u',').toStdString();
    QByteArray explotado;
    const int n = leerSimbolos(e, explotado);
    EXPECT_GT(n, 1);
    EXPECT_LE(n, 8);
    EXPECT_EQ(explotado, e.leer(e.carpetaDatos() + QStringLiteral("/KDVPDF.txt")));
    EXPECT_EQ(rt::splitLines(explotado).size(), 64);
}

// The built program, run offscreen on the same parameter file, ends with 0 and writes the
// same diskette file but for its own seal.
TEST(Ejecucion, ElProgramaConstruidoProduceLoMismo)
{
    Entorno e;
    ASSERT_EQ(ejecutarPrograma(e), 0);
    const QByteArray disco = e.leer(e.carpetaUnidad() + QStringLiteral("/SE2003"));
    EXPECT_EQ(sinSello(disco), sinSello(esperado(QStringLiteral("SE2003.txt"))));
    EXPECT_EQ(e.ficherosPDF().size(), 3);
    EXPECT_TRUE(QFile::exists(e.carpetaDatos() + QStringLiteral("/KDVPDF.txt")));
}

// The program's Main has the real outputs: on the program folder it ends produced, exit 0.
TEST(Ejecucion, ElMainDelProgramaTieneLasSalidas)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    rt::folders::setOverride(rt::folders::Kind::Program, QStringLiteral(TESVA_PROGRAM_FOLDER));
    const int codigo = Principal::Main(e.ficheroParametros());
    rt::folders::setOverride(rt::folders::Kind::Program, QString());
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(e.codigos().last(), QStringLiteral("790 MEN"));
    EXPECT_EQ(QDir(e.carpetaUnidad()).entryList(QDir::Files), QStringList{"SE2003"});
    EXPECT_EQ(e.ficherosPDF().size(), 3);
    EXPECT_TRUE(QFile::exists(e.carpetaDatos() + QStringLiteral("/KDVPDF.txt")));
}

// The built program on a data file that holds no declaration (the presenter alone, or its
// first record alone), or whose lines end in a lone LF: a grave record, 815 and 800, a
// non-zero exit and no filing file, on the diskette and the Internet runs alike.
TEST(Ejecucion, SinDeclaracionesNoHayFicheroDePresentacion)
{
    // The presenter's two records as they stand before two declarations.
    const QStringList presentador = lineasDatos({declaracionEjemplo(), declaracionEjemplo()}, true).mid(0, 2);
    const QStringList ejemplo = lineasDatos({declaracionEjemplo()}, true);
    struct Caso {
        const char* nombre;
        QByteArray datos;
        const char* grave;
    };
    auto lineas = [](const QStringList& l, const char* fin) { return rt::toAnsi(l.join(QString::fromLatin1(fin)) + QString::fromLatin1(fin)); };
    const Caso casos[] = {
        {"el presentador solo", lineas(presentador, "\r\n"), "775 GRV"},
        {"su primer registro solo", lineas(presentador.mid(0, 1), "\r\n"), "030 GRV"},
        {"lineas acabadas en LF", lineas(ejemplo, "\n"), "010 GRV"},
    };
    for (const Caso& c : casos) {
        for (const bool internet : {false, true}) {
            Entorno e;
            if (internet)
                e.escribirParametros({{"FICHEROINTERNET", e.ficheroInternet()}});
            QFile f(e.ficheroDatos());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.datos);
            f.close();
            const std::string caso = std::string(c.nombre) + (internet ? ", Internet" : ", disquete");
            EXPECT_NE(ejecutarPrograma(e), 0) << caso;
            EXPECT_EQ(e.codigos(), (QStringList{"780 MEN", c.grave, "815 GRV", "800 MEN"})) << caso;
            EXPECT_EQ(QDir(e.carpetaUnidad()).entryList(QDir::Files), QStringList()) << caso;
            EXPECT_FALSE(QFile::exists(e.ficheroInternet())) << caso;
            EXPECT_EQ(e.ficherosPDF(), QStringList()) << caso;
        }
    }
}

// Amounts beyond what the amount type holds once read (a base of 9,999,999,999,999.99 in
// its fifteen digits, in the perceptor and in the summary alike) are no amount of 0: the
// record fails with its grave record and nothing is filed.
TEST(Ejecucion, UnImporteQueDesbordaNoValeCero)
{
    rt::ScopedRecordingBoxes cajas;
    Declaracion d = declaracionEjemplo();
    d.perceptores = {{nif(12345678), QStringLiteral("Muñoz Pérez, José"), 999999999999999, 999999999999999, false, 0, 0}};
    Entorno e;
    e.escribirDatos(lineasDatos({d}, false));
    e.ejecutar();
    EXPECT_FALSE(e.booCompletada);
    const QStringList codigos = e.codigos();
    EXPECT_TRUE(codigos.contains(QStringLiteral("750 GRV"))) << codigos.join(u',').toStdString();
    EXPECT_EQ(codigos.mid(codigos.size() - 2), (QStringList{"815 GRV", "800 MEN"}));
    EXPECT_EQ(QDir(e.carpetaUnidad()).entryList(QDir::Files), QStringList());
}

// Random valid declarations whose perceptors hold the edge amounts (up to the largest the
// amount type reads, 922,337,203,685,477 hundredths) end produced, and the diskette file is
// their records as given: the declarant's with its support "D", its origin and its seal, the
// perceptors' with an accrual year of the fiscal year written 0000; the declarant's further
// data (its record "8") is no record of the file.
TEST(Ejecucion, ElFicheroDeDisqueteConImportesExtremos)
{
    const qint64 extremos[] = {922337203685477, 99999999999999, 65360003655621, 9999999999999, 1, 0};
    std::mt19937_64 azar(47);
    auto retencion = [](qint64 base) { return (base * 15 + 50) / 100; };
    auto nombre = [&] {
        QString n;
        for (int k = 0; k < 12; ++k)
            n += QChar(u'A' + int(azar() % 26));
        return n + QStringLiteral(" PEREZ LOPEZ");
    };
    for (std::size_t caso = 0; caso < std::size(extremos) + 2; ++caso) {
        SCOPED_TRACE(caso);
        Declaracion d;
        d.strNombre = QStringLiteral("TALLERES UNO SL");
        // An edge amount, or a random one of fourteen digits, and small perceptors beside it
        // unless the edge is the largest the summary holds.
        const qint64 grande =
            caso < std::size(extremos) ? extremos[caso] : qint64(10000000000000 + azar() % 90000000000000);
        const int pequenos = grande == extremos[0] ? 0 : int(azar() % 4);
        d.perceptores.push_back({nif(20000000 + int(caso)), nombre(), grande, grande, false, 1500, retencion(grande)});
        for (int i = 0; i < pequenos; ++i) {
            const qint64 base = qint64(azar() % 1000000000);
            if (azar() % 3 == 0)
                d.perceptores.push_back({nif(21000000 + i), nombre(), base, base, true, 1500, 0});
            else
                d.perceptores.push_back({nif(22000000 + i), nombre(), base, base, false, 1500, retencion(base)});
        }
        Entorno e;
        const QStringList datos = lineasDatos({d}, false);
        e.escribirDatos(datos);
        e.escribirParametros({{"COPIASINTERESADO", "0"}, {"COPIASADMINISTRACION", "0"}});
        ASSERT_TRUE(e.ejecutar()) << e.codigos().join(u',').toStdString();
        QByteArray esperadoDisco;
        for (QString l : datos) {
            if (l.startsWith(u'8'))
                continue;  // the declarant's further data: no record of the filing file
            if (l.startsWith(u'1')) {
                l[57] = u'D';
                l[185] = u'M';
            } else if (l.startsWith(u'2')) {
                l.replace(161, 4, QStringLiteral("0000"));
            }
            esperadoDisco += rt::toAnsi(l) + "\r\n";
        }
        EXPECT_EQ(sinSello(e.leer(e.carpetaUnidad() + QStringLiteral("/SE2003"))), sinSello(esperadoDisco));
    }
}
