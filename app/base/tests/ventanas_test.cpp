// The small shared windows of the ground (progress, installation), and pictures of them for a
// person to look at (written beside the test binary's working folder).
#include "Entorno.h"
#include "F_MENSAJES.h"
#include "VentanasInstalacion.h"

#include "runtime/MessageBox.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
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

    F_SELECDIRECT selector;
    selector.strIdioma = "e";
    selector.strArchivoDefecto = carpetas.path();
    selector.Form_Load();
    EXPECT_EQ(selector.windowTitle(), "Aukeratu Direktorioa");
    EXPECT_EQ(selector.strCarpetaActual(), carpetas.path());
    foto(selector, "F_SELECDIRECT");

    F_RED red;
    EXPECT_TRUE(red.optRed(0)->isChecked());
    foto(red, "F_RED");
    red.optRed(1)->setChecked(true);
    red.cmdContinuar_Click();
    EXPECT_TRUE(red.booRed);
}

} // namespace
