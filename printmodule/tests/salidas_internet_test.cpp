// The Internet branch with the real XML manager: the zipped file, its copy KDVNET.TXT, its
// digest, the sheet, and the block limit.
#include "Salidas.h"

#include "GestorXML.h"
#include "KdvMD5.h"
#include "clsPresentacion.h"

#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "testing/SmallDisk.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace pmsal;

namespace {

QByteArray salida(const QString& p_strPrograma, const QStringList& p_Argumentos)
{
    QProcess p;
    p.start(p_strPrograma, p_Argumentos);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

std::vector<Declaracion> declaraciones(int p_intNumero)
{
    std::vector<Declaracion> d;
    for (int i = 0; i < p_intNumero; ++i) {
        Declaracion x;
        x.strNif = nif(50000000 + i);
        x.strNombre = QStringLiteral("DECLARANTE %1 SL").arg(i + 1);
        x.strReferencia = QStringLiteral("D%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        x.intCP = 1008;
        const QString nombre = QStringLiteral("GARCIA LOPEZ ") + QChar(u'A' + i % 26) + QChar(u'A' + i / 26);
        x.perceptores = {{nif(60000000 + i), nombre, 10000, 10000, false, 1500, 1500}};
        d.push_back(x);
    }
    return d;
}

// The keyed digest of a file's content: from the line after "</RC>" to "</DATOS>", without
// its line end.
QString digestoDelContenido(const Entorno& e, const QByteArray& p_Fichero)
{
    const qsizetype inicio = p_Fichero.indexOf("</RC>\r\n") + 7;
    const qsizetype fin = p_Fichero.lastIndexOf("\r\n</ENVIO>");
    const QString cuerpo = e.carpetas.file(QStringLiteral("cuerpo.txt"));
    QFile f(cuerpo);
    if (!f.open(QIODevice::WriteOnly) || f.write(p_Fichero.mid(inicio, fin - inicio)) < 0)
        return {};
    f.close();
    clsKdvMD5 marca;
    marca.booUtilizarTemporal(true);
    return marca.booCodificarFichero(cuerpo) ? marca.strMD5() : QString();
}

} // namespace

// One declaration: the archive holds the one entry, equal to KDVNET.TXT; the XML, read as
// Windows-1252, parses and carries the individual block values; its HASH is the keyed digest
// of its content; the sheet shows the shortened name, the date and the size.
TEST(Internet, UnaDeclaracionDaElFicheroSuCopiaYLaHoja)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    e.escribirParametros({{"FICHEROINTERNET", e.ficheroInternet()}});
    ASSERT_TRUE(e.ejecutar());
    EXPECT_EQ(e.codigos(), (QStringList{"780 MEN", "795 MEN", "790 MEN"}));
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
    // No diskette file on the Internet branch.
    EXPECT_FALSE(QFile::exists(e.carpetaUnidad() + QStringLiteral("/SE2003")));

    const QStringList entradas =
        QString::fromUtf8(salida(QStringLiteral("unzip"), {QStringLiteral("-Z1"), e.ficheroInternet()}))
            .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(entradas.size(), 1);
    const QByteArray contenido = salida(QStringLiteral("unzip"), {QStringLiteral("-p"), e.ficheroInternet()});
    const QByteArray kdvnet = e.leer(e.carpetaDatos() + QStringLiteral("/KDVNET.TXT"));
    ASSERT_FALSE(kdvnet.isEmpty());
    EXPECT_EQ(contenido, kdvnet);

    const QString xml = rt::fromAnsi(kdvnet);
    EXPECT_FALSE(xml.startsWith(QStringLiteral("<?xml")));
    QXmlStreamReader lector(xml);
    while (!lector.atEnd())
        lector.readNext();
    EXPECT_FALSE(lector.hasError()) << lector.errorString().toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<IDENTIFICADOR>ATXIKITZAILEA / RETENEDOR</IDENTIFICADOR>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<PRESIND>X</PRESIND>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<PRESRET />")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<ELEMDOMI>B 3 IZ</ELEMDOMI>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<CP>48001</CP>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<PORTAL>12</PORTAL>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<TELEFONO>944123456</TELEFONO>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<TOTALDEC>0</TOTALDEC>")) ||
                xml.contains(QStringLiteral("<TOTALDEC />")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<MODELO>188</MODELO>")));
    // The header's origin is the declarant's ORIGEN_FIC as the data file gave it (blank).
    EXPECT_TRUE(xml.contains(QStringLiteral("<ORIGEN />")));
    // The declarant's record goes with SOPORTE "I"; the perceptors' records unchanged.
    EXPECT_TRUE(xml.contains(QStringLiteral("IBAÑEZ, S.A.") + QString(13, u' ') + u'I'));
    EXPECT_EQ(xml.count(QStringLiteral("<SUBREG ")), 4);

    const QString hash = QRegularExpression(QStringLiteral("<HASH>([0-9A-F]{32})</HASH>")).match(xml).captured(1);
    ASSERT_FALSE(hash.isEmpty());
    EXPECT_EQ(digestoDelContenido(e, kdvnet), hash);

    const QStringList pdf = e.ficherosPDF();
    ASSERT_EQ(pdf.size(), 1);
    const QString hoja = QString::fromUtf8(salida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf[0], QStringLiteral("-")}));
    const QFileInfo info(e.ficheroInternet());
    EXPECT_TRUE(hoja.contains(info.lastModified().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(hoja.contains(QStringLiteral("SALIDA.188")));
    QString tam = QString::number(info.size());
    for (qsizetype i = tam.size() - 3; i > 0; i -= 3)
        tam.insert(i, u'.');
    EXPECT_TRUE(hoja.contains(tam)) << tam.toStdString();
    EXPECT_TRUE(hoja.contains(QStringLiteral("Banakoa / Individual")));
    EXPECT_TRUE(hoja.contains(QStringLiteral("CONSTRUCCIONES IBAÑEZ, S.A.")));
}

// A collective filing of 25 declarations is 26 blocks and is written; 26 declarations give
// 090 alone and no file, and no sheet.
TEST(Internet, VeintiseisBloquesComoMucho)
{
    for (int n : {25, 26}) {
        SCOPED_TRACE(n);
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        e.escribirParametros({{"FICHEROINTERNET", e.ficheroInternet()}});
        e.escribirDatos(lineasDatos(declaraciones(n), true));
        e.ejecutar();
        if (n == 25) {
            EXPECT_EQ(e.codigos(), (QStringList{"780 MEN", "795 MEN", "790 MEN"}));
            const QString xml = rt::fromAnsi(e.leer(e.carpetaDatos() + QStringLiteral("/KDVNET.TXT")));
            EXPECT_EQ(xml.count(QStringLiteral("<REG NAME=")), 26);
            EXPECT_TRUE(xml.contains(QStringLiteral("<PRESPRESENT>X</PRESPRESENT>")));
            EXPECT_TRUE(xml.contains(QStringLiteral("<TOTALDEC>25</TOTALDEC>")));
            EXPECT_TRUE(xml.contains(QStringLiteral("<PRESRET>X</PRESRET>")));
            EXPECT_TRUE(xml.contains(QStringLiteral("<NIFP>") + nif(11111111) + QStringLiteral("</NIFP>")));
            EXPECT_TRUE(xml.contains(QStringLiteral("<IDENTIFICADOR>AURKEZLEA / PRESENTADOR</IDENTIFICADOR>")));
            EXPECT_TRUE(xml.contains(QStringLiteral("<TOTALPERC>25</TOTALPERC>")));
            // The presenter is its own contact: its telephone in every declaration block.
            EXPECT_EQ(xml.count(QStringLiteral("<TELEFONOP>944000000</TELEFONOP>")), 25);
            EXPECT_EQ(xml.count(QStringLiteral("<TELEFONO>944123456</TELEFONO>")), 25);
            EXPECT_EQ(xml.count(QStringLiteral("<PRESRET>X</PRESRET>")), 25);
            EXPECT_EQ(xml.count(QStringLiteral("<CP>01008</CP>")), 25);
            EXPECT_TRUE(QFile::exists(e.ficheroInternet()));
            EXPECT_EQ(e.ficherosPDF().size(), 1);
        } else {
            // The refused file's one grave message, and no other.
            EXPECT_EQ(e.codigos(), (QStringList{"780 MEN", "090 GRV", "800 MEN"}));
            EXPECT_FALSE(QFile::exists(e.ficheroInternet()));
            EXPECT_TRUE(e.ficherosPDF().isEmpty());
        }
    }
}

// A cancel read just before the sheet: the file is written, no sheet is printed, and the run
// still ends produced.
TEST(Internet, SinHojaTrasCancelar)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    e.escribirParametros({{"FICHEROINTERNET", e.ficheroInternet()}});
    const QString generando = QStringLiteral("Generando los datos Internet de la declaración");
    e.progreso.cancelarSi = [&] { return !e.progreso.enCurso.isEmpty() && e.progreso.enCurso.last() == generando; };
    e.ejecutar();
    EXPECT_TRUE(e.booCompletada) << e.codigos().join(u',').toStdString();
    EXPECT_TRUE(QFile::exists(e.ficheroInternet()));
    EXPECT_TRUE(e.ficherosPDF().isEmpty());
}

// The marks of a complementary or substitutive declaration and the telephone of a declarant
// whose contact is someone else, in the block and on the sheet's source values.
TEST(Internet, MarcasDeLaDeclaracionYTelefono)
{
    struct Caso {
        const char* complementaria;
        const char* sustitutiva;
        const char* contacto;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"c", "", "", {"<COMPLEMENTARIA>X</COMPLEMENTARIA>", "<SUSTITUTIVA />", "<TELEFONO>944123456</TELEFONO>"}},
        {"", "S", "ANA LOPEZ GARCIA", {"<COMPLEMENTARIA />", "<SUSTITUTIVA>X</SUSTITUTIVA>", "<TELEFONO />"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sustitutiva);
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        e.escribirParametros({{"FICHEROINTERNET", e.ficheroInternet()}});
        Declaracion d = declaracionEjemplo();
        d.strComplementaria = QString::fromLatin1(c.complementaria);
        d.strSustitutiva = QString::fromLatin1(c.sustitutiva);
        d.strContacto = QString::fromLatin1(c.contacto);
        e.escribirDatos(lineasDatos({d}, false));
        e.ejecutar();
        EXPECT_TRUE(e.booCompletada) << e.codigos().join(u',').toStdString();
        const QString xml = rt::fromAnsi(e.leer(e.carpetaDatos() + QStringLiteral("/KDVNET.TXT")));
        for (const QString& x : c.esperado)
            EXPECT_TRUE(xml.contains(x)) << x.toStdString();
    }
}

// Names holding "&" and "<" go into the file unchanged: each record keeps its 250 characters
// and its fields their places, and the digest covers the bytes as written. (Apostrophes and
// quotes of the data file are blanks once its lines are read into the host's characters.)
TEST(Internet, NombresConAmpersandYMenor)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    e.escribirParametros({{"FICHEROINTERNET", e.ficheroInternet()}});
    Declaracion d = declaracionEjemplo();
    d.strNombre = QStringLiteral("C&U S.L.L.");
    d.perceptores = {{nif(12345678), QStringLiteral("O'NEIL <MARTIN> \"JON\""), 12345, 12345, false, 1500, 1852},
                     {nif(23456789), QStringLiteral("AB&CD <EF & GH"), 50000, 50000, true, 1500, 0}};
    const QStringList datos = lineasDatos({d}, false);
    e.escribirDatos(datos);
    ASSERT_TRUE(e.ejecutar()) << e.codigos().join(u',').toStdString();
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
    const QByteArray kdvnet = e.leer(e.carpetaDatos() + QStringLiteral("/KDVNET.TXT"));

    // The records as given, apostrophes and quotes blank: the declarant's with its support
    // "I" and its origin, the perceptors' with the fiscal year's accrual written 0000; the
    // seal is the run's own.
    QByteArray registros = "<DATOS>\r\n<REG NAME='1'>\r\n";
    int orden = 0;
    for (QString l : datos) {
        if (l.startsWith(u'8'))
            continue;
        EXPECT_EQ(l.size(), 250);
        l.replace(u'\'', u' ').replace(u'"', u' ');
        if (l.startsWith(u'1')) {
            l[57] = u'I';
            l[185] = u'M';
            const qsizetype sello = kdvnet.indexOf("<SUBREG ORDEN='1'>") + 18 + 186;
            l.replace(186, 13, rt::fromAnsi(kdvnet.mid(sello, 13)));
        } else {
            l.replace(161, 4, QStringLiteral("0000"));
        }
        registros += "<SUBREG ORDEN='" + QByteArray::number(++orden) + "'>" + rt::toAnsi(l) + "</SUBREG>\r\n";
    }
    registros += "</REG>\r\n</DATOS>\r\n</ENVIO>\r\n";
    EXPECT_TRUE(kdvnet.endsWith(registros)) << kdvnet.constData();
    EXPECT_TRUE(kdvnet.contains("C&U S.L.L.")) << kdvnet.constData();
    EXPECT_FALSE(kdvnet.contains("&amp;") || kdvnet.contains("&lt;") || kdvnet.contains("&quot;"));

    // The digest of the content as written.
    EXPECT_EQ(digestoDelContenido(e, kdvnet), QRegularExpression(QStringLiteral("<HASH>([0-9A-F]{32})</HASH>"))
                                                  .match(QString::fromLatin1(kdvnet))
                                                  .captured(1));
}

namespace {

// The outputs with the XML manager's size limit changed once the driver has set its own.
class SalidasConLimite : public clsSalidas {
public:
    using clsSalidas::clsSalidas;
    bool booObtenerInternet(clsPresentacion& p_Presentacion, rt::Collection& p_colErrores) override
    {
        limiteDelPrograma = p_Presentacion.objGestorXML->lngMaxTamaño;
        bloquesDelPrograma = p_Presentacion.objGestorXML->lngMaxDeclaraciones;
        if (limite > 0)
            p_Presentacion.objGestorXML->lngMaxTamaño = limite;
        return clsSalidas::booObtenerInternet(p_Presentacion, p_colErrores);
    }
    std::int32_t limite = 0;
    std::int32_t limiteDelPrograma = 0;
    std::int32_t bloquesDelPrograma = 0;
};

} // namespace

// The program allows 26 blocks and 5,000,000 bytes; an archive over the limit is not written,
// with 920, a file that cannot be written (its folder missing, its disk full) gives 930; each is
// the run's one grave message, neither prints the sheet, and an earlier Internet file of that
// name stays as it was.
TEST(Internet, FalloDelFicheroComoMensajeGrave)
{
    enum class Donde { Carpeta, SinCarpeta, DiscoLleno };
    struct Caso {
        std::int32_t limite;  // 0: the program's; -1: half the archive of a first run
        Donde donde;
        const char* codigo;
    };
    qint64 tamano = 0;
    rt::testing::SmallDisk disco(1024 * 1024, 512 * 1024);
    const QByteArray anterior = "PK de una presentación anterior";
    for (const Caso& c : {Caso{0, Donde::Carpeta, ""}, Caso{-1, Donde::Carpeta, "920 GRV"},
                          Caso{0, Donde::SinCarpeta, "930 GRV"}, Caso{0, Donde::DiscoLleno, "930 GRV"}}) {
        SCOPED_TRACE(c.codigo + std::to_string(int(c.donde)));
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        const QString fichero = c.donde == Donde::SinCarpeta   ? e.carpetas.file(QStringLiteral("no/existe/SALIDA.188"))
                                : c.donde == Donde::DiscoLleno ? disco.file(QStringLiteral("SALIDA.188"))
                                                               : e.ficheroInternet();
        if (c.donde != Donde::SinCarpeta) {
            QFile f(fichero);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(anterior) == anterior.size());
        }
        e.escribirParametros({{"FICHEROINTERNET", fichero}});
        SalidasConLimite salidas(e.carpetaDatos());
        salidas.limite = c.limite < 0 ? std::int32_t(tamano / 2) : c.limite;
        clsMain driver(e.configuracion());
        driver.objSalidas = &salidas;
        if (c.donde == Donde::DiscoLleno) {
            disco.leaveFree(tamano / 2);
            disco.arm();
        }
        driver.booRealizarDeclaraciones(e.progreso);
        disco.disarm();
        EXPECT_EQ(salidas.limiteDelPrograma, 5000000);
        EXPECT_EQ(salidas.bloquesDelPrograma, 26);
        if (!*c.codigo) {
            EXPECT_TRUE(driver.booCompletada());
            tamano = QFileInfo(fichero).size();
            EXPECT_GT(tamano, 100);
            continue;
        }
        EXPECT_FALSE(driver.booCompletada());
        EXPECT_EQ(e.codigos(), (QStringList{"780 MEN", QString::fromLatin1(c.codigo), "800 MEN"}));
        if (c.donde == Donde::SinCarpeta)
            EXPECT_FALSE(QFile::exists(fichero));
        else
            EXPECT_EQ(e.leer(fichero), anterior);
        // Nothing else is left beside it, no work file of the archive.
        EXPECT_EQ(QDir(QFileInfo(fichero).path()).entryList({QStringLiteral("SALIDA.188*")}, QDir::Files | QDir::Hidden),
                  c.donde == Donde::SinCarpeta ? QStringList() : QStringList{"SALIDA.188"});
        if (c.donde == Donde::DiscoLleno && disco.mounted())
            EXPECT_EQ(cajas->texts(), QStringList{"Disco lleno: " + fichero});
        EXPECT_TRUE(e.ficherosPDF().isEmpty());
    }
}
