// The small shared windows of the ground (progress, installation), and pictures of them for a
// person to look at (written beside the test binary's working folder).
#include "Entorno.h"
#include "F_MENSAJES.h"
#include "VentanasInstalacion.h"

#include "runtime/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

TEST(Ventanas, MensajesNoPasaDelMaximo)
{
    F_MENSAJES m;
    m.setStrMensaje("Cargando declarantes");
    m.setLngMaximo(2);
    EXPECT_EQ(m.pgb()->value(), 0);
    for (int i = 0; i < 4; ++i)
        m.Incrementar();
    EXPECT_EQ(m.pgb()->value(), 2);
    EXPECT_EQ(m.lbl()->text(), "Cargando declarantes");
    foto(m, "F_MENSAJES");
}

TEST(Ventanas, RutaDeRedYSelectorDeCarpetas)
{
    rt::ScopedRecordingBoxes cajas;
    rt::testing::ScratchFolders carpetas;
    F_RUTA_BD ruta;
    ruta.txtRuta()->setText("   ");
    ruta.cmdAceptar_Click();
    EXPECT_FALSE(ruta.booAceptado);
    EXPECT_EQ(cajas->last().text, "Debe especificar la ruta.");
    ruta.txtRuta()->setText(" " + carpetas.file("nueva/de red/") + " ");
    ruta.cmdAceptar_Click();
    EXPECT_TRUE(ruta.booAceptado);
    EXPECT_EQ(ruta.strRuta, carpetas.file("nueva/de red"));
    EXPECT_TRUE(QDir(ruta.strRuta).exists());
    foto(ruta, "F_RUTA_BD");

    ruta.mostrarModal = [&](QDialog& d) {
        auto& selector = static_cast<F_SELECDIRECT&>(d);
        selector.strArchivoDefecto = carpetas.path();
        selector.Form_Load();
        selector.Abrir(carpetas.file("nueva"));
        selector.Seleccionar_Click();
    };
    ruta.cmdExaminar_Click();
    EXPECT_EQ(ruta.txtRuta()->text(), carpetas.file("nueva"));

    for (const char* idioma : {"C", "e"}) {
        F_SELECDIRECT selector;
        selector.strIdioma = idioma;
        selector.strArchivoDefecto = carpetas.path();
        selector.Form_Load();
        EXPECT_EQ(selector.windowTitle(), idioma == QString("C") ? "Seleccionar directorio" : "Aukeratu Direktorioa");
        EXPECT_EQ(selector.strCarpetaActual(), carpetas.path());
        foto(selector, QStringLiteral("F_SELECDIRECT_") + idioma);
    }

    F_RED red;
    EXPECT_TRUE(red.optRed(0)->isChecked());
    foto(red, "F_RED");
    red.optRed(1)->setChecked(true);
    red.cmdContinuar_Click();
    EXPECT_TRUE(red.booRed);
}

// The installation question has no way out but its button: Escape, the window manager's close
// box and a minimise leave it open with the network installation chosen, and Continuar then
// answers network; its frame offers neither minimise nor maximise and its size is fixed.
TEST(Ventanas, ElTipoDeInstalacionSoloSeCierraConSuBoton)
{
    DialogosInstalacionQt dialogos;
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* red = qobject_cast<F_RED*>(QApplication::activeModalWidget());
        ASSERT_TRUE(red);
        visto = true;
        EXPECT_FALSE(red->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));
        EXPECT_EQ(red->minimumSize(), red->maximumSize());
        red->optRed(1)->click();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(red, &escape);
        EXPECT_TRUE(red->isVisible()) << "Escape closed it";
        EXPECT_FALSE(red->close()) << "the close box closed it";
        red->showMinimized();
        for (int i = 0; i < 20 && red->isMinimized(); ++i)
            QApplication::processEvents();
        EXPECT_FALSE(red->isMinimized());
        EXPECT_TRUE(red->isVisible());
        EXPECT_EQ(red->result(), 0);
        EXPECT_TRUE(red->optRed(1)->isChecked());
        red->findChild<QPushButton*>("cmdContinuar")->click();
    });
    EXPECT_TRUE(dialogos.booPreguntarRed());
    EXPECT_TRUE(visto);
}

} // namespace
