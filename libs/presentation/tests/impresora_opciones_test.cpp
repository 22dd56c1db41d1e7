// The options window's PDF entry as a user meets it (its checks before the save dialog, the
// entry and its file shown whole, the dialog starting where the last PDF went), a print system
// that does not answer, and the print module's error file shown and printed under its list's name.
#include "Presentacion.h"

#include "F_IMPRESORA.h"
#include "F_MOSTRAR.h"

#include "CupsPrivado.h"
#include "PdfTexto.h"
#include "forms/Twips.h"
#include "printer/Job.h"
#include "printer/PrintSystem.h"
#include "printer/Printer.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const QString kSeccion = QStringLiteral("OPCIONES IMPRESION");
QString kdv() { return rt::folders::windows() + QStringLiteral("/KDV.INI"); }
} // namespace

// Aceptar checks the window's own values first: a missing place, zero copies or a wrong date is
// told before any save dialog, and the dialog comes only once they are right (in Internet mode,
// once the Internet file may be replaced); it starts where the last PDF of the program went (a
// list's here), and the file chosen is where the next list's PDF dialog starts.
TEST(VentanaOpcionesPdf, ItsOwnValuesAreCheckedBeforeThePdfFileIsAskedFor)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes boxes;
    prn::ScopedPrintSystem sistema(std::make_shared<prn::FakePrintSystem>());
    prn::ScopedDialogs dialogos;
    prn::rememberPdfFile({});
    prn::rememberPdfFile(carpetas.file("listas/declarantes.pdf"), "Listado.pdf");
    const QString pdf = carpetas.file("impresos/forms.pdf");
    F_IMPRESORA f;
    f.show();
    ASSERT_EQ(f.cboImpresoras()->currentIndex(), f.indicePdf());
    struct Caso {
        const char* localidad;
        const char* copias;
        const char* fecha;
        const char* caja;
    } casos[] = {{"", "1", "15/01/2004", "Falta dato obligatorio"},
                 {"BILBO", "0", "15/01/2004", "El número de copias no puede ser 0"},
                 {"BILBO", "1", "31/04/2004", "Fecha incorrecta"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        f.Txt(0)->setText(c.localidad);
        f.Txt(1)->setText(c.copias);
        f.Txt(2)->setText(c.copias);
        f.Txt(3)->setText(c.fecha);
        boxes->clear();
        f.Aceptar();
        EXPECT_EQ(boxes->texts(), QStringList{c.caja});
        EXPECT_TRUE(dialogos->asked.empty());
        EXPECT_FALSE(f.booAceptarPulsado);
        EXPECT_TRUE(f.isVisible());
    }
    f.Txt(3)->setText("15/01/2004");
    boxes->clear();
    dialogos->answers = {pdf};
    f.Aceptar();
    EXPECT_TRUE(f.booAceptarPulsado);
    ASSERT_EQ(dialogos->asked.size(), 1u);
    EXPECT_EQ(dialogos->asked[0].proposal, carpetas.file("listas/Modelo188.pdf"));
    EXPECT_EQ(f.strValorParametro("IMP"), pdf);
    EXPECT_EQ(rt::ini::readString(kdv(), kSeccion, "Impresora"), pdf);
    EXPECT_EQ(prn::pdfProposal("Errores.pdf"), carpetas.file("impresos/Errores.pdf"));
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();

    // Internet mode: the question of the Internet file first; No keeps the window, no dialog.
    const QString internet = carpetas.file("2003A00i12345678.188");
    QFile(internet).open(QIODevice::WriteOnly);
    F_IMPRESORA g;
    g.booImpresion = false;
    g.setStrValorParametro("FIN", internet);
    g.show();
    dialogos->asked.clear();
    boxes->push(rt::BoxAnswer::No);
    g.Aceptar();
    EXPECT_FALSE(g.booAceptarPulsado);
    EXPECT_EQ(boxes->texts(), QStringList{"El Fichero ya existe ¿Desea sobreescribirlo?"});
    EXPECT_TRUE(dialogos->asked.empty());
}

// The PDF entry reads its name whole in the list's box, and its file's path shows on a line of
// its own below, its end (the file's name) kept where the path is too long, the whole path as
// the tip; the strips below the buttons move down under it. Choosing a printer hides the line.
TEST(VentanaOpcionesPdf, ThePdfEntryReadsWholeAndItsFileShowsOnItsOwnLine)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes boxes;
    prn::ScopedPrintSystem sistema(std::make_shared<prn::FakePrintSystem>(QStringList{"Oficina", "Local"}));
    QDir().mkpath("capturas");
    const QString pdf =
        carpetas.file("Presentaciones del ejercicio 2003/Declarantes de Bizkaia/forms-errrun.pdf");
    rt::ini::writeString(kdv(), kSeccion, "Impresora", pdf);
    for (const QString idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma.toStdString());
        F_IMPRESORA f;
        f.strIdioma = idioma;
        f.booHabilCompleSustit = true;
        f.booHabilDeudaAplaza = true;
        f.show();
        QComboBox* caja = f.cboImpresoras();
        ASSERT_EQ(caja->currentIndex(), f.indicePdf());
        EXPECT_EQ(caja->currentText(), f.textoPdf());
        QStyleOptionComboBox opcion;
        opcion.initFrom(caja);
        const QRect campo = caja->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, caja);
        EXPECT_LE(caja->fontMetrics().horizontalAdvance(f.textoPdf()), campo.width() - 4);
        EXPECT_EQ(caja->toolTip(), pdf);

        QLabel* linea = f.lblFicheroPdf();
        ASSERT_TRUE(linea->isVisible());
        EXPECT_TRUE(linea->text().endsWith("/Declarantes de Bizkaia/forms-errrun.pdf")) << linea->text().toStdString();
        EXPECT_TRUE(linea->text().startsWith(QChar(0x2026))) << linea->text().toStdString();
        EXPECT_LE(linea->fontMetrics().horizontalAdvance(linea->text()), linea->width());
        EXPECT_EQ(linea->toolTip(), pdf);
        EXPECT_GT(linea->y(), caja->geometry().bottom());
        EXPECT_LE(linea->geometry().bottom(), f.Fra(3)->y());
        EXPECT_LE(f.Fra(3)->geometry().bottom(), f.Fra(2)->y());
        EXPECT_LE(f.Fra(2)->geometry().bottom(), f.height());
        EXPECT_TRUE(f.grab().save("capturas/F_IMPRESORA_fichero_pdf_" + idioma + ".png"));
        const int alto = f.height();

        caja->setCurrentIndex(0);
        EXPECT_FALSE(linea->isVisible());
        EXPECT_EQ(caja->toolTip(), "Oficina");
        EXPECT_EQ(f.height(), alto - ui::twips::toPixels(250));
        EXPECT_EQ(f.Fra(3)->y(), ui::twips::toPixels(2025) + ui::twips::toPixels(45));
        caja->setCurrentIndex(f.indicePdf());
        EXPECT_TRUE(linea->isVisible());
        EXPECT_EQ(f.height(), alto);
    }
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
}

// On a private print system: a printer remembered that is not installed is not found; with the
// scheduler stopped, the window says the print system does not answer, and the PDF entry stands.
TEST(VentanaOpcionesCups, APrintSystemThatDoesNotAnswerIsSaidSo)
{
    cupstest::CupsPrivado cups;
    if (!cups.available())
        GTEST_SKIP() << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue("OFICINA"));
    prn::ScopedPrintSystem sistema(prn::cupsPrintSystem());
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes boxes;
    struct Caso {
        const char* recordada;
        bool parado;
        const char* elegida;
        QStringList cajas;
    } casos[] = {{"OFICINA", false, "OFICINA", {}},
                 {"VIEJA", false, "PDF (archivo)", {"No se encuentra la impresora 'VIEJA'."}},
                 {"OFICINA", true, "PDF (archivo)",
                  {"No se puede usar la impresora 'OFICINA': el sistema de impresión no responde."}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.recordada);
        if (c.parado)
            cups.stop();
        rt::ini::writeString(kdv(), kSeccion, "Impresora", c.recordada);
        boxes->clear();
        F_IMPRESORA f;
        f.show();
        EXPECT_EQ(f.cboImpresoras()->currentText(), c.elegida);
        EXPECT_EQ(boxes->texts(), c.cajas);
    }
}

// The print module's error file is shown in a window named after its list, in the user's
// language, and printed under that name (on a private print system).
TEST(FicheroDeErrores, TheWindowAndItsPrintJobAreNamedAfterTheList)
{
    cupstest::CupsPrivado cups;
    if (!cups.available())
        GTEST_SKIP() << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue("OFICINA", cupstest::ppdOficina()));
    ASSERT_TRUE(cups.run("lpadmin", {"-d", "OFICINA"}));
    prn::ScopedPrintSystem sistema(prn::cupsPrintSystem());
    rt::ScopedRecordingBoxes boxes;
    QTemporaryDir dir;
    const QString errores = dir.filePath("KDVERR.TXT");
    {
        QFile f(errores);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("GRV|0|Falta el NIF del declarante\r\n");
    }
    QStringList titulos;
    for (const QString idioma : {"C", "E"}) {
        BasesPresentacion bases;
        clsGesPresentacion g;
        bases.preparar(g, idioma);
        ASSERT_TRUE(g.booCargarConfiguracion(bases.bdl));
        QTimer::singleShot(0, [&] {
            auto* ventana = qobject_cast<F_MOSTRAR*>(QApplication::activeModalWidget());
            if (!ventana) {
                ADD_FAILURE() << "no window";
                return;
            }
            titulos << ventana->windowTitle();
            // The window as it shows: on an X display with its window manager's frame and title.
            QDir().mkpath("capturas");
            const bool pantalla = QGuiApplication::platformName() == u"xcb";
            QElapsedTimer reloj;
            reloj.start();
            while (pantalla && (reloj.elapsed() < 1500 || (!ventana->isActiveWindow() && reloj.elapsed() < 3000))) {
                QApplication::processEvents();
                QThread::msleep(20);
            }
            const QPixmap imagen = pantalla
                                       ? QGuiApplication::primaryScreen()->grabWindow(0)
                                       : ventana->grab();
            EXPECT_TRUE(imagen.save("capturas/F_MOSTRAR_errores_" + idioma + ".png"));
            ventana->cmd_Click();
            ventana->close();
        });
        g.booMostrarFichero(errores);
    }
    EXPECT_EQ(titulos, (QStringList{"Errores de la presentación", "Aurkezpenaren akatsak"}));
    EXPECT_EQ(cups.jobNames(), (QStringList{"Errores de la presentación", "Aurkezpenaren akatsak"}));
    const QStringList documentos = cups.documents();
    ASSERT_EQ(documentos.size(), 2);
    EXPECT_TRUE(cupstest::lineasPdf(documentos[0]).join("\n").contains("GRV|0|Falta el NIF del declarante"));
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
}
