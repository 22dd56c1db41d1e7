#include "GesMI_Errores.h"
#include "ProcesadorFicheros.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GesMI;

namespace {
const QString kFLog = QStringLiteral(TESVA_TEST_DATA_DIR "/tests/data/F_LOG.TXT");

QString layout(QTemporaryDir& d, int width)
{
    const QString p = d.filePath("F_LOG10.TXT");
    rt::writeLines(p, {"ERROR|1|CORRELATIVO|NUM|5", "ERROR|2|S1|TXT|1", "ERROR|3|REFERENCIA|TXT|4", "ERROR|4|S2|TXT|1",
                       "ERROR|5|CODIGO|TXT|3", "ERROR|6|S3|TXT|1", "ERROR|7|TIPO_ERROR|TXT|5", "ERROR|8|S4|TXT|1",
                       QString("ERROR|9|DESCRIPCION_ERROR|TXT|%1").arg(width)});
    return p;
}

QStringList lines(const QString& p)
{
    QStringList l;
    rt::readLines(p, l);
    return l;
}
}

TEST(ErroresImpresion, DescriptionsBreakAtBlanksWithinTheWidth)
{
    QTemporaryDir d;
    rt::ScopedRecordingBoxes boxes;
    ClsGestorErrores g;
    ASSERT_TRUE(g.booInicializar(layout(d, 10)));
    struct Case { QString in; QStringList out; };
    const Case cases[] = {
        {"abcd efgh ijkl mnop", {"abcd efgh", " ijkl mnop"}},
        {"abcdefghijklmno", {"abcdefghij", "klmno"}},
        {"abcdefghij klm", {"abcdefghij", " klm"}},
        {"corto", {"corto"}},
        {"", {}},
        {" abcdefghijklm", {" abcdefghij", "klm"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.DescomponerDescripcion(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(ErroresImpresion, WritesRecordsThatTheFileProcessorReadsBack)
{
    QTemporaryDir d;
    rt::ScopedRecordingBoxes boxes;
    ClsGestorErrores g;
    g.strFicheroErrores = d.filePath("errores.txt");
    ASSERT_TRUE(g.booInicializar(kFLog));
    rt::Collection lista;
    ASSERT_TRUE(g.booActualizarColeccionErrores(3, "080", "GRV",
                                                "El NIF del perceptor no es correcto: tiene una letra de control que no "
                                                "corresponde con su número",
                                                "B12345678", lista));
    ASSERT_TRUE(g.booActualizarColeccionErrores(3, "090", "AVI", "Aviso\tcon tabulador", "B12345678", lista));
    ASSERT_TRUE(g.booActualizarColeccionErrores(4, "091", "GRV", "", "X", lista));  // no pieces: no record
    ASSERT_TRUE(g.booGrabarListaErrores(lista));
    ASSERT_TRUE(g.booGrabarError(*lista.object<rt::Collection>(2)));  // appended, never truncated
    EXPECT_EQ(boxes->count(), 0u);

    const QStringList l = lines(g.strFicheroErrores);
    ASSERT_EQ(l.size(), 5);
    clsProcesadorFicheros lector;
    ASSERT_TRUE(lector.booFormatos_Cargar(kFLog));
    int graves = 0;
    QStringList tipos, codigos, textos;
    for (const QString& r : l) {
        ASSERT_EQ(r.size(), 77);
        const QString tipo = lector.strFTO_ExtraerCampo(r, "TIPO_ERROR", "", 0).trimmed();
        tipos << tipo;
        codigos << lector.strFTO_ExtraerCampo(r, "CODIGO", "", 0);
        textos << lector.strFTO_ExtraerCampo(r, "DESCRIPCION_ERROR", "", 0).trimmed();
        EXPECT_EQ(lector.strFTO_ExtraerCampo(r, "CORRELATIVO", "", 0), "00003");
        if (tipo == "GRV")
            ++graves;
    }
    EXPECT_EQ(graves, 1);
    EXPECT_EQ(tipos, QStringList({"GRV", "-----", "-----", "AVI", "AVI"}));
    EXPECT_EQ(codigos, QStringList({"080", "000", "000", "090", "090"}));
    EXPECT_EQ(textos[0] + " " + textos[1] + " " + textos[2],
              QString::fromUtf8("El NIF del perceptor no es correcto: tiene una letra de control que no corresponde con su número"));
    EXPECT_EQ(textos[3], "Avisocon tabulador");
}

TEST(ErroresImpresion, GraveRunErrorsAndFailures)
{
    QTemporaryDir d;
    rt::ScopedRecordingBoxes boxes;
    ClsGestorErrores g;
    g.strFicheroErrores = d.filePath("errores.txt");
    ASSERT_TRUE(g.booInicializar(kFLog));
    g.strCodigoErroresEjecucion = "999";
    ASSERT_TRUE(g.booGrabarErrorEjGrave("No se pudo abrir el fichero de datos", "RUN"));
    const QStringList l = lines(g.strFicheroErrores);
    ASSERT_EQ(l.size(), 1);
    clsProcesadorFicheros lector;
    ASSERT_TRUE(lector.booFormatos_Cargar(kFLog));
    EXPECT_EQ(lector.strFTO_ExtraerCampo(l[0], "TIPO_ERROR", "", 0).trimmed(), "GRV");
    EXPECT_EQ(lector.strFTO_ExtraerCampo(l[0], "CORRELATIVO", "", 0), "00001");

    rt::Collection sinCorrelativo;
    sinCorrelativo.add(QString("080"), "CODIGO");
    EXPECT_FALSE(g.booGrabarError(sinCorrelativo));
    EXPECT_EQ(boxes->last().title, "Escribir Fichero Errores");
    EXPECT_EQ(lines(g.strFicheroErrores).size(), 1);

    rt::Collection vacia;
    EXPECT_TRUE(g.booGrabarListaErrores(vacia));

    ClsGestorErrores sinFormato;  // layouts not loaded: the record cannot be built
    sinFormato.strFicheroErrores = g.strFicheroErrores;
    EXPECT_FALSE(sinFormato.booGrabarErrorEjGrave("x", "y"));
    EXPECT_EQ(lines(g.strFicheroErrores).size(), 1);  // no empty line

    g.strFicheroErrores = d.filePath("no/such/folder/e.txt");
    EXPECT_FALSE(g.booGrabarErrorEjGrave("x", "y"));
    EXPECT_EQ(boxes->last().title, "Grabar Error");
}

// The sequence number is read as a 16-bit integer: a number that does not fit fails the write with
// the writer's box and leaves no record, never a record of zeros; a layout whose ERROR format has
// no description field cannot split the description and writes nothing, saying so.
TEST(ErroresImpresion, NumbersThatDoNotFitAndDescriptionsThatCannotBeSplit)
{
    QTemporaryDir d;
    const QString sinDescripcion = d.filePath("F_LOG8.TXT");
    rt::writeLines(sinDescripcion, {"ERROR|1|CORRELATIVO|NUM|5", "ERROR|2|S1|TXT|1", "ERROR|3|REFERENCIA|TXT|4",
                                    "ERROR|4|S2|TXT|1", "ERROR|5|CODIGO|TXT|3", "ERROR|6|S3|TXT|1",
                                    "ERROR|7|TIPO_ERROR|TXT|5", "ERROR|8|S4|TXT|1"});
    struct Case {
        const char* name;
        rt::Variant correlativo;
        QString layout;
        bool ok;
        QStringList titles;
        QString correlativoEscrito;  // empty: no record
    };
    const Case cases[] = {
        {"40000", std::int32_t(40000), kFLog, false, {"Escribir Fichero Errores"}, ""},
        {"-32769", std::int32_t(-32769), kFLog, false, {"Escribir Fichero Errores"}, ""},
        {"32767", std::int32_t(32767), kFLog, true, {}, "32767"},
        {"text 7", QString("7"), kFLog, true, {}, "00007"},
        {"no description field", std::int16_t(3), sinDescripcion, false,
         {"Longitud Campo", QString::fromUtf8("Descomponer Descripción")}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        rt::ScopedRecordingBoxes boxes;
        ClsGestorErrores g;
        g.strFicheroErrores = d.filePath(QString("e%1.txt").arg(++n));
        ASSERT_TRUE(g.booInicializar(c.layout)) << c.name;
        rt::Collection e;
        e.add(c.correlativo, "CORRELATIVO");
        e.add(QString("080"), "CODIGO");
        e.add(QString("GRV"), "TIPO");
        e.add(QString("El NIF no es correcto"), "DESCRIPCION");
        e.add(QString("R1"), "REFERENCIA");
        EXPECT_EQ(g.booGrabarError(e), c.ok) << c.name;
        EXPECT_EQ(boxes->titles(), c.titles) << c.name << ": " << boxes->texts().join(" / ").toStdString();
        const QStringList l = lines(g.strFicheroErrores);
        if (c.correlativoEscrito.isEmpty()) {
            EXPECT_TRUE(l.isEmpty()) << c.name << ": " << l.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(l.size(), 1) << c.name;
        clsProcesadorFicheros lector;
        ASSERT_TRUE(lector.booFormatos_Cargar(kFLog));
        EXPECT_EQ(lector.strFTO_ExtraerCampo(l[0], "CORRELATIVO", "", 0), c.correlativoEscrito) << c.name;
    }
}
