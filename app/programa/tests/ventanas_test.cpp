// The small windows of the main window, and pictures of them and of the main window for a
// person to look at (written beside the test binary's working folder).
#include "Entorno.h"
#include "F_ATTCON.h"
#include "F_ESCUDO.h"
#include "Mdi.h"

#include "runtime/MessageBox.h"
#include "testing/Cortados.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

class Pequeñas : public ::testing::Test {
protected:
    rt::ScopedRecordingBoxes cajas;
    ProgramaIniciado iniciado;
};

TEST_F(Pequeñas, AtencionAConsultasSubeLasFilas)
{
    F_ATTCON todas(iniciado.ctx);
    todas.booModoLV = false;
    todas.Form_Load();
    EXPECT_EQ(todas.windowTitle(), "Atención a consultas");
    EXPECT_EQ(todas.LblDat(2)->text(), "900 100 188");
    const int designado[] = {todas.Lbl(2)->y(), todas.Lbl(3)->y(), todas.Lbl(6)->y(), todas.Lbl(8)->y(),
                             todas.Lbl(11)->y(), todas.Lbl(10)->y()};
    EXPECT_FALSE(todas.Lbl(6)->isHidden());

    F_ATTCON una(iniciado.ctx);
    una.strIdioma = "E";
    una.Form_Load();
    EXPECT_EQ(una.LblDat(3)->text(), "kontsultak@orbeldia.example");
    for (QLabel* l : {una.Lbl(6), una.Lbl(8), una.LblDat(1), una.LblDat(5)})
        EXPECT_TRUE(l->isHidden());
    // Telephone where the second office-hours row was, e-mail where the telephone was.
    EXPECT_EQ(una.Lbl(2)->y(), designado[2]);
    EXPECT_EQ(una.LblDat(2)->y(), designado[2]);
    EXPECT_EQ(una.Lbl(3)->y(), designado[0]);
    EXPECT_EQ(una.LblDat(3)->y(), designado[0]);
    EXPECT_EQ(una.Lbl(11)->y(), designado[3]);
    EXPECT_EQ(una.Lbl(10)->y(), designado[4]);
    EXPECT_EQ(una.LblDat(7)->y(), designado[4]);
    EXPECT_EQ(cajas->count(), 0u);
    foto(una, "F_ATTCON");
}

// In both languages every caption shows whole, inside the window.
TEST_F(Pequeñas, AtencionAConsultasRotulosEnteros)
{
    for (const char* idioma : {"C", "E"}) {
        F_ATTCON v(iniciado.ctx);
        v.strIdioma = idioma;
        v.Form_Load();
        for (QLabel* l : v.findChildren<QLabel*>()) {
            if (l->isHidden() || l->wordWrap() || l->text().isEmpty())
                continue;
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << idioma << ": " << l->text().toStdString();
            EXPECT_GE(l->x(), 0) << idioma << ": " << l->text().toStdString();
            EXPECT_LE(l->geometry().right(), v.width()) << idioma << ": " << l->text().toStdString();
        }
    }
    EXPECT_EQ(cajas->count(), 0u);
}

TEST(Ventanas, EscudoConSusTextosDeCreacion)
{
    F_ESCUDO e;
    e.Form_Load();
    EXPECT_EQ(e.lblTitulo(0)->text(), "Ereduaren Descripzioa - XXX");
    EXPECT_EQ(e.lblTitulo(1)->text(), "Descripción Modelo - XXX");
    EXPECT_TRUE(e.lblMsg(2)->text().endsWith("declaración de .... - Modelo ...."));
    EXPECT_EQ(e.lblMsg(3)->text(), "Conviene señalar que en el supuesto de diferencias con la normativa vigente, "
                                   "en todo caso, prevalecerá esta.");
}

// The opening notice stands in the middle of the screen its owner is on, wherever the owner is
// (the main window is shown maximised only after the notice was placed), its texts whole.
TEST(Ventanas, EscudoEnElCentroDeLaPantalla)
{
    QWidget dueno;
    const QRect pantalla = dueno.screen()->availableGeometry();
    for (const QRect& donde : {QRect(pantalla.topLeft(), QSize(300, 200)),
                               QRect(pantalla.bottomRight() - QPoint(420, 320), QSize(400, 300))}) {
        dueno.setGeometry(donde);
        dueno.show();
        F_ESCUDO e(&dueno);
        e.strTituloCas = "I.R.P.F - Retenciones Modelo 188";
        e.strTituloEus = "P.F.E.Z - Atxipenak. Eredua: 188";
        e.show();
        QApplication::processEvents();
        EXPECT_LE((e.frameGeometry().center() - pantalla.center()).manhattanLength(), 2)
            << e.frameGeometry().center().x() << "," << e.frameGeometry().center().y();
        EXPECT_TRUE(pantalla.contains(e.frameGeometry()));
        EXPECT_EQ(rt::testing::controlesCortados(e), QStringList());
        e.close();
    }
}

TEST_F(Pequeñas, FotosDeLaVentanaPrincipal)
{
    for (const char* idioma : {"C", "E"}) {
        Mdi mdi(iniciado.ctx, nullptr);
        mdi.mostrarModal = [](QDialog&) {};
        mdi.setStrIdioma(idioma);
        mdi.resize(1000, 700);
        foto(mdi, QStringLiteral("Mdi_") + idioma);
    }
    F_ESCUDO escudo;
    escudo.strTituloCas = "I.R.P.F - Retenciones Modelo 188";
    escudo.strTituloEus = "P.F.E.Z - Atxipenak. Eredua: 188";
    foto(escudo, "F_ESCUDO");
}

} // namespace
