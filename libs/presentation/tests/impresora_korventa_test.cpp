// The printer chosen for the user when the options window opens, and the online filing
// prompt's Sí on a machine where nothing opens web pages.
#include "F_IMPRESORA.h"
#include "F_KORVENTA.h"

#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Only the default printer is chosen for the user; without one (or with a default that is not
// among the printers) the PDF entry is.
TEST(VentanaImpresoraInicial, TheDefaultPrinterOrElseThePdfEntryIsSelected)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes boxes;
    struct Caso {
        QStringList impresoras;
        QString predeterminada;
        QString elegida;
    };
    const Caso casos[] = {
        {{"Oficina", "Local"}, "", "PDF (archivo)"},
        {{"Oficina", "Local"}, "Otra", "PDF (archivo)"},
        {{"Oficina", "Local"}, "Local", "Local"},
        {{"Oficina"}, "Oficina", "Oficina"},
        {{}, "", "PDF (archivo)"},
        {{"PDF"}, "PDF", "PDF"},  // a printer called PDF is no PDF file
    };
    for (const Caso& c : casos) {
        for (bool impresion : {true, false}) {
            F_IMPRESORA f;
            f.booImpresion = impresion;
            f.impresoras = [&] { return c.impresoras; };
            f.impresoraPredeterminada = [&] { return c.predeterminada; };
            f.show();
            EXPECT_EQ(f.cboImpresoras()->currentText(), c.elegida)
                << c.impresoras.join(",").toStdString() << " / " << c.predeterminada.toStdString();
            EXPECT_EQ(f.cboImpresoras()->count(), c.impresoras.size() + 1);
        }
    }
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
}

// Sí on a machine without a web browser: a box says so and gives the address to open.
TEST(VentanaKorventaSinNavegador, SayingYesWithoutABrowserGivesTheAddress)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("KORVENTA.INI");
    struct Caso {
        const char* idioma;
        QString direccion;
        const char* texto;
    };
    const Caso casos[] = {
        {"C", F_KORVENTA::strDireccionCastellano(),
         "No se ha encontrado ningún navegador de Internet. Abra esta dirección en un navegador:\n"},
        {"E", F_KORVENTA::strDireccionEuskera(),
         "Ez da web nabigatzailerik aurkitu. Ireki helbide hau nabigatzaile batean:\n"},
    };
    for (const Caso& c : casos) {
        rt::ScopedRecordingBoxes boxes;
        F_KORVENTA k;
        QStringList pedidas;
        k.abrirDireccion = [&](const QString& d) {
            pedidas << d;
            return false;  // as the desktop's opener answers without a browser
        };
        k.alMostrar = [](F_KORVENTA& w) { w.cmd(0)->click(); };
        k.booConectarKorventa(c.idioma, "", "", "", ini);
        EXPECT_EQ(pedidas, QStringList{c.direccion});
        ASSERT_EQ(boxes->count(), 1u) << c.idioma;
        EXPECT_EQ(boxes->last().text, QString::fromUtf8(c.texto) + c.direccion);
        EXPECT_EQ(boxes->last().title, "Korventa");
        EXPECT_FALSE(k.isVisible());
    }
    // With a browser, nothing is said.
    rt::ScopedRecordingBoxes boxes;
    F_KORVENTA k;
    k.abrirDireccion = [](const QString&) { return true; };
    k.alMostrar = [](F_KORVENTA& w) { w.cmd(0)->click(); };
    EXPECT_TRUE(k.booConectarKorventa("C", "", "", "", ini));
    EXPECT_EQ(boxes->count(), 0u);
}
