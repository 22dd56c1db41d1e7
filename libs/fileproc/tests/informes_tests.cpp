#include "DescripcionFormatos.h"
#include "Fixtures.h"
#include "InformesFormatos.h"

#include "printer/Printer.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <gtest/gtest.h>

using fptest::textos;

namespace {

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

const QStringList kTipos = {
    "I|1|TIPO|TXT|3|INI|S", "I|2|V|TXT|2",
    "D|1|TIPO|TXT|3|DEC|S", "D|2|V|TXT|2",
    "F|1|TIPO|TXT|3|FIR|S", "F|2|V|TXT|2",
    "O|1|TIPO|TXT|3|OTR|S", "O|2|V|TXT|2",
};

} // namespace

TEST(ListadoDatos, GroupsOfInitialRecordAndClosingRecord)
{
    rt::ScopedRecordingBoxes boxes;
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    ASSERT_TRUE(p.booFormatos_Cargar(defs.escribir(kTipos)));
    struct Caso {
        QStringList registros;
        QStringList listados;
    } casos[] = {
        {{"INI01", "DEC02", "FIR03"}, {"INI01", "DEC02", "FIR03"}},
        {{"INI01", "DEC02", "DEC03", "FIR04"}, {"INI01", "DEC02", "FIR04"}},
        {{"DEC01", "FIR02", "INI03", "DEC04"}, {"INI03", "DEC04"}},
        {{"INI01", "FIR02"}, {"INI01"}},
        {{"INI01", "DEC02", "INI03", "DEC04", "FIR05"}, {"INI01", "DEC02", "INI03", "DEC04", "FIR05"}},
        {{"INI01", "OTR02", "OTR03", "FIR04"}, {"INI01", "OTR02", "FIR04"}},
        // Blank lines change nothing; a record no format knows ends the listing.
        {{"INI01", "", "   ", "DEC02", "XXX03", "FIR04"}, {"INI01", "DEC02"}},
    };
    for (const auto& c : casos) {
        const QString datos = defs.escribir(c.registros, "DATOS.TXT");
        rt::Collection contenedor;
        contenedor.add(QString("viejo"));
        p.TratarFicheroDatos(datos, contenedor);
        ASSERT_EQ(contenedor.count(), 4 * c.listados.size()) << c.registros.join(',').toStdString();
        QStringList listados;
        for (int i = 0; i < c.listados.size(); ++i) {
            EXPECT_EQ(contenedor.item(4 * i + 1).asString(), QString(100, '-'));
            EXPECT_EQ(contenedor.item(4 * i + 2).asString(), "    Formato: " + c.listados[i].left(3));
            EXPECT_EQ(contenedor.item(4 * i + 3).asString(), QString(100, '-'));
            listados << textos(*contenedor.object<rt::Collection>(4 * i + 4)).join("");
        }
        EXPECT_EQ(listados, c.listados);
    }
    EXPECT_EQ(boxes->count(), 0u);
    rt::Collection contenedor;
    p.TratarFicheroDatos(defs.ruta("NO_EXISTE.TXT"), contenedor);
    EXPECT_EQ(contenedor.count(), 0);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Tratamiento Datos");
}

TEST(InformeFormatos, ReportsGoToTextFilesByteExact)
{
    rt::ScopedRecordingBoxes boxes;
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    ASSERT_TRUE(p.booFormatos_Cargar(defs.escribir({"A|1|X|TXT|2", "B|0|Y|NUM|3|5|S"})));
    const QString sep(100, '-');
    const QByteArray a = (sep + "\r\n    Formato: A\r\n" + sep + "\r\n" +
                          "    1     1     2     2     1 TXT            X                                       \r\n"
                          "\r\n    Formato: A  tiene longitud de Registro 2\r\n")
                             .toLatin1();
    const QString fichero = defs.ruta("INFORME.TXT");
    ASSERT_TRUE(p.booFormato_A_Fichero(" a ", fichero));
    EXPECT_EQ(leer(fichero), a);
    ASSERT_TRUE(p.booFormato_A_Fichero("", fichero));
    const QByteArray ambos = leer(fichero);
    EXPECT_TRUE(ambos.startsWith(a));
    EXPECT_TRUE(ambos.contains("    1     1     3     3       NUM  5         Y"));
    EXPECT_TRUE(ambos.endsWith("    Formato: B  tiene longitud de Registro 3\r\n"));
    ASSERT_TRUE(p.booFormato_A_Fichero("NINGUNO", fichero));
    EXPECT_EQ(leer(fichero), "");

    rt::Collection xy;
    xy.add(QString("x"));
    xy.add(QString("y"));
    ASSERT_TRUE(p.booCOL_FTX(fichero, xy, true));
    EXPECT_EQ(leer(fichero), "x\r\ny");
    ASSERT_TRUE(p.booCOL_FTX(fichero, xy));
    EXPECT_EQ(leer(fichero), "x\r\ny\r\n");
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_FALSE(p.booGenerarFichero(defs.ruta("no/hay/carpeta.txt"), xy));
    EXPECT_EQ(boxes->last().title, "COL_FXT");
}

TEST(InformeFormatos, ReportsArePrintedInCourierNewEight)
{
    rt::ScopedRecordingBoxes boxes;
    prn::ScopedRecordingPrinter impresora;
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    ASSERT_TRUE(p.booFormatos_Cargar(defs.escribir({"A|1|X|TXT|2", "B|0|Y|NUM|3|5|S"})));

    // Every format a document of its own.
    ASSERT_TRUE(p.booFormato_A_Impresora(""));
    EXPECT_EQ(impresora->documents(), 2);
    const auto lineas = impresora->lines();
    ASSERT_EQ(lineas.size(), 12u);
    EXPECT_EQ(lineas[1].text, "    Formato: A");
    EXPECT_EQ(lineas[7].text, "    Formato: B");
    for (const auto& l : lineas)
        EXPECT_EQ(l.font, (prn::Font{"Courier New", 8.0}));

    // A document left open takes the lines of the next call.
    rt::Collection uno, dos;
    uno.add(QString("uno"));
    dos.add(QString("dos"));
    ASSERT_TRUE(p.booCOL_IMP(uno, false));
    EXPECT_EQ(impresora->documents(), 2);
    ASSERT_TRUE(p.booGenerarImpreso(dos, true));
    EXPECT_EQ(impresora->documents(), 3);
    EXPECT_EQ(impresora->lines().back().text, "dos");
    EXPECT_EQ(boxes->count(), 0u);

    // Without a printer every line is reported and the result is false.
    impresora->setBroken(true);
    EXPECT_FALSE(p.booFormato_A_Impresora("A"));
    EXPECT_EQ(boxes->titles().count("COL_IMP"), 7);
}
