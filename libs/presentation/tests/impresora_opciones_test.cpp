// The options window's PDF entry as a user meets it (its checks before the save dialog, the
// entry and its file shown whole, the dialog starting where the last PDF went), its texts and
// its title whole, a print system that does not answer, and the print module's error file shown
// and printed under its list's name.
#include "Presentacion.h"

#include "F_IMPRESORA.h"
#include "F_MOSTRAR.h"
#include "F_SELECCION.h"

#include "CupsPrivado.h"
#include "PdfTexto.h"
#include "forms/Twips.h"
#include "printer/Job.h"
#include "printer/PrintSystem.h"
#include "printer/Printer.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "testing/Cortados.h"
#include "testing/TestFolders.h"
#include "testing/TitleBar.h"
#include "ui/WindowOwner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const QString kSeccion = QStringLiteral("OPCIONES IMPRESION");
QString kdv() { return rt::folders::windows() + QStringLiteral("/KDV.INI"); }

// The texts of a window that do not show whole: a label, button, tick or list box whose text is
// wider (a wrapped label: taller) than the room its style leaves it, one that its frame or the
// window cuts, one lying over another control.
QStringList textosCortados(QWidget& ventana)
{
    QStringList cortados;
    for (QWidget* w : ventana.findChildren<QWidget*>()) {
        if (w->window() != &ventana || !w->isVisibleTo(&ventana))
            continue;
        QString texto;
        QRect sitio;
        bool partido = false;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            texto = l->text();
            sitio = l->contentsRect();
            partido = l->wordWrap();
            if (partido && l->heightForWidth(sitio.width()) > sitio.height())
                cortados << texto + QStringLiteral(": its lines are taller than the label");
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            texto = b->text().replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            sitio = b->style()->subElementRect(
                qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &o, b);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            texto = c->currentText();
            QStyleOptionComboBox o;
            o.initFrom(c);
            sitio = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).adjusted(2, 0, -2, 0);
        } else {
            continue;
        }
        if (texto.isEmpty())
            continue;
        if (!partido && (w->fontMetrics().horizontalAdvance(texto) > sitio.width() || w->fontMetrics().height() > sitio.height() + 2))
            cortados << QStringLiteral("%1: %2 pixels in %3 x %4")
                            .arg(texto)
                            .arg(w->fontMetrics().horizontalAdvance(texto))
                            .arg(sitio.width())
                            .arg(sitio.height());
        for (QWidget* hijo = w; hijo != &ventana; hijo = hijo->parentWidget()) {
            const QRect aqui(w->mapTo(hijo->parentWidget(), QPoint(0, 0)), w->size());
            if (!hijo->parentWidget()->rect().contains(aqui))
                cortados << texto + QStringLiteral(": cut by ") + hijo->parentWidget()->objectName();
        }
        for (QWidget* otro : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (otro != w && otro->isVisibleTo(&ventana) && otro->geometry().intersects(w->geometry()))
                cortados << texto + QStringLiteral(": under ") + otro->objectName();
    }
    return cortados;
}

} // namespace

// Every text of the window shows whole in both languages, in print mode with both strips of
// ticks and the PDF file's line, without the administration's copies, and in Internet mode; the
// window is as wide as its title needs, and under a window manager (the gespre_wm entry:
// openbox) its frame shows the title whole.
TEST(VentanaOpcionesTextos, EveryTextAndTheTitleShowWholeInBothLanguages)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes boxes;
    prn::ScopedPrintSystem sistema(std::make_shared<prn::FakePrintSystem>(QStringList{"Oficina"}));
    rt::ini::writeString(kdv(), kSeccion, "Impresora", carpetas.file("impresos/Modelo188.pdf"));
    QDir().mkpath("capturas");
    const bool gestor = rt::testing::windowManaged();
    struct Caso {
        const char* nombre;
        bool impresion, tiras, administracion;
    } casos[] = {{"impresion", true, true, true}, {"copias", true, false, false}, {"internet", false, false, true}};
    for (const QString idioma : {"C", "E"}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE((idioma + " " + c.nombre).toStdString());
            F_IMPRESORA f;
            f.strIdioma = idioma;
            f.booImpresion = c.impresion;
            f.booHabilDeudaAplaza = f.booHabilCompleSustit = c.tiras;
            f.booAdministracion = c.administracion;
            f.setStrValorParametro("FIN", carpetas.file("2003A00i12345678.188"));
            f.show();
            EXPECT_EQ(textosCortados(f), QStringList());
            EXPECT_EQ(rt::testing::controlesCortados(f), QStringList());
            EXPECT_GE(f.width(), ui::titleWidth(f.windowTitle())) << f.windowTitle().toStdString();
            if (gestor) {
                const QString visto = rt::testing::titleNotWhole(f);
                EXPECT_EQ(visto, QString()) << visto.toStdString();
            }
            EXPECT_TRUE(rt::testing::asSeen(f).save(QStringLiteral("capturas/F_IMPRESORA_textos_%1_%2%3.png")
                                             .arg(c.nombre, idioma, gestor ? QStringLiteral("_wm") : QString())));
        }
    }
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
}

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

// Two runs of the program over the same folders. The first prints the forms to a PDF file
// chosen in the options window. The second, a new process, prints the selection window's list
// of declarations before any options window opens, on a print system without printers: its PDF
// dialog starts in the forms' folder (it started in the home folder).
TEST(VentanaOpcionesPdf, ANewRunsFirstPdfDialogStartsWhereTheLastRunsPdfWent)
{
    if (qEnvironmentVariableIsSet("GESPRE_SEGUNDA_EJECUCION")) {
        // The second run: its answers are the user's; what it was asked goes to the output.
        rt::ScopedRecordingBoxes boxes;
        boxes->push(rt::BoxAnswer::Yes);
        prn::ScopedDialogs dialogos;
        dialogos->answers = {qEnvironmentVariable("GESPRE_SEGUNDA_EJECUCION")};
        BasesPresentacion bases;
        clsGesPresentacion g;
        bases.preparar(g);
        ASSERT_TRUE(g.booCargarConfiguracion(bases.bdl));
        F_SELECCION v;
        v.objGesPresentacion = &g;
        v.Mostrar();
        v.ImprimirLista();
        for (const QString& caja : boxes->texts())
            std::printf("caja: %s\n", caja.toUtf8().constData());
        for (const auto& pregunta : dialogos->asked)
            std::printf("propuesta: %s\n", pregunta.proposal.toUtf8().constData());
        return;
    }
    cupstest::CupsPrivado cups;
    if (!cups.available())
        GTEST_SKIP() << cups.why().toStdString();
    prn::ScopedPrintSystem sistema(prn::cupsPrintSystem());
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes boxes;
    prn::ScopedDialogs dialogos;
    prn::rememberPdfFile({});
    const QString impresos = carpetas.file("Presentaciones 2003/Impresos");
    QDir().mkpath(impresos);
    {
        F_IMPRESORA f;
        f.show();
        ASSERT_EQ(f.cboImpresoras()->currentIndex(), f.indicePdf());
        f.Txt(0)->setText("BILBO");
        dialogos->answers = {impresos + "/forms.pdf"};
        f.Aceptar();
        ASSERT_TRUE(f.booAceptarPulsado) << boxes->texts().join(" / ").toStdString();
    }
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();

    QProcess otra;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("GESPRE_SEGUNDA_EJECUCION", impresos + "/Declaraciones.pdf");
    entorno.insert("HOME", carpetas.path());
    entorno.insert("TESVA_DATA_DIR", rt::folders::data());
    entorno.insert("TESVA_CONFIG_DIR", rt::folders::config());
    entorno.insert("TESVA_WINDOWS_DIR", rt::folders::windows());
    entorno.insert("TESVA_SYSTEM_DIR", rt::folders::system());
    otra.setProcessEnvironment(entorno);
    otra.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=VentanaOpcionesPdf.ANewRunsFirstPdfDialogStartsWhereTheLastRunsPdfWent"});
    ASSERT_TRUE(otra.waitForFinished(60000));
    const QString salida = QString::fromUtf8(otra.readAllStandardOutput());
    EXPECT_EQ(otra.exitCode(), 0) << salida.toStdString();
    QStringList vistas;
    for (const QString& linea : salida.split(u'\n'))
        if (linea.startsWith("caja: ") || linea.startsWith("propuesta: "))
            vistas << linea;
    EXPECT_EQ(vistas, (QStringList{"caja: No se puede imprimir: no hay ninguna impresora instalada. "
                                   "¿Desea guardar el listado en un fichero PDF?",
                                   "propuesta: " + impresos + "/Declaraciones.pdf"}));
    EXPECT_TRUE(cupstest::lineasPdf(impresos + "/Declaraciones.pdf").join("\n").contains("ZUBIRI"));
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
