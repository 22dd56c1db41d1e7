#include "ListadoErrores.h"
#include "Ventana.h"

#include "PdfTexto.h"
#include "printer/Job.h"
#include "runtime/MessageBox.h"

#include <QComboBox>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace listado_errores;

namespace {
QString rep(char c, int n) { return QString(n, QChar::fromLatin1(c)); }
QString blancos(int n) { return QString(n, u' '); }

QStringList cabecera(const QString& pagina, bool castellano = true,
                     const QString& titulo = QStringLiteral("Lista de errores"))
{
    return {rep('_', 125),
            blancos(125),
            blancos(90) + (castellano ? " Fecha" : "  Data") + " 05/03/2004",
            blancos(5) + titulo + blancos(70 - int(titulo.size())) + blancos(15) + (castellano ? "  Hora" : " Ordua") +
                " 09:07:05",
            blancos(90) + (castellano ? "Página" : " Orria") + " " + pagina,
            rep('_', 125),
            blancos(125)};
}
} // namespace

TEST(ListadoErrores, CutsAtTheLastBlankAndHardWhereThereIsNone)
{
    struct Caso {
        const char* texto;
        int inicio, corte;
    } casos[] = {{"ab cd ef", 7, 6}, {"ab cd ef", 6, 6}, {"ab cd ef", 5, 3}, {"abcdef", 4, 4},
                 {"ab", 10, 10}, {"ab ", 10, 3}, {"", 0, 1}};
    for (const Caso& c : casos)
        EXPECT_EQ(lngPosicionCorte(c.texto, c.inicio), c.corte) << c.texto << " " << c.inicio;

    QStringList trozos;
    SepararEnTrozos("abc def ghij", 4, trozos);  // a text of exactly the width is cut too
    EXPECT_EQ(trozos, QStringList({"abc ", "def ", "ghij"}));
    trozos.clear();
    SepararEnTrozos("abcdefghij", 4, trozos);
    EXPECT_EQ(trozos, QStringList({"abcd", "efgh", "ij"}));
    trozos.clear();
    SepararEnTrozos("abc defg", 4, trozos);  // the last cut at the very end leaves nothing
    EXPECT_EQ(trozos, QStringList({"abc ", "defg"}));
}

TEST(ListadoErrores, EntryTexts)
{
    EXPECT_EQ(TextoEntrada("M", "NIF", "1"), "NIF: M '1'");
    EXPECT_EQ(TextoEntrada("M", "", "1"), "M '1'");
    EXPECT_EQ(TextoEntrada("", "NIF", "1"), "NIF: '1'");
    EXPECT_EQ(TextoEntrada("M", "NIF", ""), "NIF: M");
    EXPECT_EQ(TextoEntrada("", "", "1"), "'1'");
    EXPECT_EQ(TextoEntrada("", "", ""), "");
}

// No line of the listing is longer than 110 characters: a ":" late in the line (its
// continuation indent up to 104 leaves pieces of 6), and a node deeper than the width allows
// (indented 104 at most, its first line cut hard rather than at its indent's last blank).
TEST(ListadoErrores, NoLineIsLongerThan110)
{
    const struct Caso {
        int nivel;
        QString texto;
        QStringList lineas;
    } casos[] = {
        // ":" at column 100: continuations indented 101, in pieces of 9.
        {0, rep('A', 99) + ": " + rep('B', 8) + " " + rep('C', 12),
         {rep('A', 99) + ": " + rep('B', 8) + " ", blancos(101) + rep('C', 9), blancos(101) + rep('C', 3)}},
        // ":" at column 103: indented 104, pieces of 6.
        {0, rep('A', 102) + ": " + rep('B', 14),
         {rep('A', 102) + ": ", blancos(104) + rep('B', 6), blancos(104) + rep('B', 6), blancos(104) + rep('B', 2)}},
        // ":" at column 106: past 104, the level's indent.
        {1, rep('A', 103) + ": " + rep('B', 12), {"  " + rep('A', 103) + ": ", "  " + rep('B', 12)}},
        {60, rep('x', 25), {blancos(104) + rep('x', 6), blancos(104) + rep('x', 6), blancos(104) + rep('x', 6),
                            blancos(104) + rep('x', 6), blancos(104) + rep('x', 1)}},
    };
    for (const Caso& c : casos) {
        const QStringList l = Lineas({{c.nivel, c.texto}});
        EXPECT_EQ(l, c.lineas) << c.texto.toStdString();
        for (const QString& linea : l)
            EXPECT_LE(linea.size(), kAnchoLinea) << linea.toStdString();
    }
}

// The list printed into a PDF file through the window's PDF entry, read back: an entry whose ":"
// comes late keeps within the 110 columns of the listing (the header's rules are 125, its other
// lines end before 110 too).
TEST(ListadoErrores, ThePrintedListKeepsWithin110Columns)
{
    rt::ScopedRecordingBoxes boxes;
    prn::setInstalledPrinterNames(QStringList{});
    prn::ScopedDialogs dialogos;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("errores.pdf");
    dialogos->answers = {pdf};
    VentanaArbol v;
    v.arbol.AgregarGrupo("Declarante 12345678Z", "D1", "", true, "GRUPO");
    v.arbol.booAgregarError("D1", rep('A', 97) + ": " + rep('B', 8) + " " + rep('C', 12), "", "");
    v.abrir();
    ASSERT_EQ(v.ventana->cboImpresoras()->currentText(), "PDF (archivo)");
    v.ventana->cmdImprimir_Click();
    const auto paginas = cupstest::leerPdf(pdf);
    ASSERT_EQ(paginas.size(), 1u);
    const auto& palabras = paginas[0].palabras;
    const auto regla = std::find_if(palabras.begin(), palabras.end(), [](const auto& p) { return p.texto == rep('_', 125); });
    ASSERT_NE(regla, palabras.end()) << paginas[0].textos().join(" ").toStdString();
    const double columna = regla->caja.width() / 125, izquierda = regla->caja.left();
    QStringList continuacion;
    for (const auto& p : palabras) {
        if (p.texto.startsWith(u'C'))
            continuacion << p.texto;
        if (p.texto != rep('_', 125)) {
            EXPECT_LE(p.caja.right(), izquierda + 110 * columna + 0.5) << p.texto.toStdString();
        }
    }
    EXPECT_EQ(continuacion, (QStringList{rep('C', 9), rep('C', 3)}));
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
}

TEST(ListadoErrores, TheListingOfATreeIsPrintedByteForByte)
{
    rt::ScopedRecordingBoxes boxes;
    VentanaArbol v;
    clsArbolErrores& a = v.arbol;
    const QString largo = rep('A', 95) + " " + rep('B', 21);   // after "  NIF_DECLA: ", a line of 130
    const QString justo = rep('C', 50) + " " + rep('D', 46);   // a continuation of exactly 97
    const QString exacto = rep('E', 60) + " " + rep('F', 47);  // after two blanks, a line of 110
    a.AgregarGrupo("Declarante 12345678Z", "D1", "", true, "GRUPO");
    a.AgregarGrupo("Perceptor 1", "P1", "D1", true, "ERROR");
    a.AgregarGrupo("Perceptor 2", "P2", "D1", false, "INFORMATIVO");
    a.AgregarGrupo(rep('G', 120), "D2", "", false, "GRUPO");
    a.booAgregarError("D1", largo, "NIF_DECLA", "");
    a.booAgregarError("D1", rep('A', 95) + " " + justo, "NIF_DECLA", "");
    a.booAgregarError("D1", exacto, "", "");
    a.booAgregarError("P1", "Falta el nombre", "NOMBRE", "");
    a.booAgregarError("P1", rep('A', 95) + " " + justo, "NIF_DECLA", "");
    a.booAgregarError("P2", exacto, "", "");
    a.booAgregarError("D2", "", "", "x");

    prn::setInstalledPrinterNames(QStringList{"Oficina", " impresora LOCAL"});
    prn::ScopedRecordingPrinter impresora("Impresora local");
    v.abrir();
    EXPECT_EQ(v.ventana->cboImpresoras()->currentText(), " impresora LOCAL");
    v.ventana->cmdImprimir_Click();

    QStringList esperado = cabecera("1/1");
    esperado << "Declarante 12345678Z"
             // ":" at 12: cut at the last blank before 110, then pieces of 97 after 13 blanks
             << "  NIF_DECLA: " + rep('A', 95) + " " << blancos(13) + rep('B', 21)
             // a rest of exactly 97 is cut at its last blank
             << "  NIF_DECLA: " + rep('A', 95) + " " << blancos(13) + rep('C', 50) << blancos(13) + rep('D', 46)
             << "  " + exacto  // exactly 110: whole
             << "  Perceptor 1"
             << "    NOMBRE: Falta el nombre"
             // the only blank before 110 is the one after the ":"; the word of 95 is cut hard
             << "    NIF_DECLA: " << blancos(15) + rep('A', 95) << blancos(15) + rep('C', 50)
             << blancos(15) + rep('D', 46)
             << " "  // level 2 to 1
             << "  Perceptor 2"
             // no ":": the continuation indent is the level's
             << "    " + rep('E', 60) + " " << "    " + rep('F', 47)
             << " "
             << rep('G', 110) << rep('G', 10)
             << "  'x'";
    EXPECT_EQ(VentanaArbol::lineas(*impresora), esperado);
    for (const auto& r : impresora->lines()) {
        EXPECT_EQ(r.font.name, "Courier new");
        EXPECT_EQ(r.font.size, 8.0);
        EXPECT_FALSE(r.font.bold);
    }
    EXPECT_EQ(impresora->orientation(), prn::Orientation::Portrait);
    EXPECT_EQ(impresora->documents(), 1);
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(ListadoErrores, PagesOf78LinesUnderTheirHeaders)
{
    struct Caso {
        int lineas;
        const char* idioma;
        QStringList paginas;
        const char* titulo;
    } casos[] = {{78, "C", {"1/1"}, "Lista de errores"},
                 {79, "E", {"1/2", "2/2"}, "Akatsen zerrenda"},
                 // the message table takes no such language (no title), the header words do
                 {79, " c ", {"1/2", "2/2"}, ""}};
    for (const Caso& c : casos) {
        rt::ScopedRecordingBoxes boxes;
        VentanaArbol v;
        v.arbol.lngNumeroMaximoErrores = 1000;
        v.arbol.AgregarGrupo("Grupo", "G", "", false, "GRUPO");
        for (int i = 2; i <= c.lineas; ++i)
            v.arbol.booAgregarError("G", "línea " + QString::number(i), "", "");
        prn::setInstalledPrinterNames(QStringList{"PRN"});
        prn::ScopedRecordingPrinter impresora("PRN");
        v.abrir(c.idioma);
        v.ventana->cmdImprimir_Click();
        const bool castellano = QString(c.idioma).trimmed().toUpper() == "C";
        const auto lineas = impresora->lines();
        ASSERT_EQ(int(lineas.size()), int(c.paginas.size()) * 7 + c.lineas) << c.lineas;
        for (int p = 0; p < c.paginas.size(); ++p) {
            QStringList cab;
            for (int i = 0; i < 7; ++i) {
                const auto& r = lineas[std::size_t(p * 85 + i)];
                cab << r.text;
                EXPECT_EQ(r.page, p + 1);
            }
            EXPECT_EQ(cab, cabecera(c.paginas[p], castellano, c.titulo)) << c.idioma;
        }
        EXPECT_EQ(lineas.back().text, "  línea " + QString::number(c.lineas));
        EXPECT_EQ(lineas.back().page, int(c.paginas.size()));
    }
}

TEST(ListadoErrores, StopsAfter5000Nodes)
{
    VentanaArbol v;
    v.arbol.lngNumeroMaximoErrores = 10000;
    v.arbol.AgregarGrupo("Grupo", "G", "", false, "GRUPO");
    for (int i = 2; i <= 5001; ++i)
        v.arbol.booAgregarError("G", QString::number(i), "", "");
    v.abrir();
    const QStringList l = Lineas(v.ventana->NodosListado());
    ASSERT_EQ(l.size(), 5001);
    EXPECT_EQ(l[4999], "  5000");
    EXPECT_EQ(l[5000], kLineaTruncado);
    EXPECT_EQ(Paginas(l, "", "", "", "C").size(), 65u);  // 5001 / 78, rounded up
}

TEST(ListadoErrores, AnEmptyTreePrintsNothing)
{
    VentanaArbol v;
    prn::setInstalledPrinterNames(QStringList{"PRN"});
    prn::ScopedRecordingPrinter impresora("PRN");
    v.abrir();
    v.ventana->cmdImprimir_Click();
    EXPECT_TRUE(impresora->lines().empty());
    EXPECT_EQ(impresora->documents(), 0);
}

TEST(ListadoErrores, APdfPrintRendersToAPage)
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    VentanaArbol v;
    v.muestra();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("F_ARBOL_ERRORES.pdf");
    const prn::PrinterPtr anterior = prn::installedPrinter();
    prn::installPrinter(prn::pdfPrinter(pdf), "PDF");
    prn::setInstalledPrinterNames(QStringList{"PDF"});
    v.abrir();
    v.ventana->cmdImprimir_Click();
    prn::installPrinter(anterior);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    p.start(pdftoppm, {"-png", "-r", "100", "-f", "1", "-l", "1", pdf, dir.filePath("listado")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    ASSERT_TRUE(QFile::exists(dir.filePath("listado-1.png")));

    // A sheet holds its 85 lines: 79 listing lines make two pages, not more.
    VentanaArbol larga;
    larga.arbol.lngNumeroMaximoErrores = 1000;
    larga.arbol.AgregarGrupo("Grupo", "G", "", false, "GRUPO");
    for (int i = 2; i <= 79; ++i)
        larga.arbol.booAgregarError("G", "línea " + QString::number(i), "", "");
    const QString pdf2 = dir.filePath("largo.pdf");
    prn::installPrinter(prn::pdfPrinter(pdf2), "PDF");
    larga.abrir();
    larga.ventana->cmdImprimir_Click();
    prn::installPrinter(anterior);
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (!pdfinfo.isEmpty()) {
        QProcess info;
        info.start(pdfinfo, {pdf2});
        ASSERT_TRUE(info.waitForFinished(60000));
        EXPECT_TRUE(QString::fromLatin1(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2\\n")));
    }

    // For a person to look at.
    QDir().mkpath("capturas");
    QFile::remove("capturas/listado-1.png");
    QFile::copy(dir.filePath("listado-1.png"), "capturas/listado-1.png");
}
