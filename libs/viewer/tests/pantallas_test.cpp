// The viewer's windows on the screen: the viewer window over a collective file, the record
// field window, the print-out as a PDF, and the viewer object's Mostrar returning once the
// window is closed. Pictures are left in the build folder to be looked at.
#include "Entorno.h"

#include "F_DatoFormat.h"

#include <QKeyEvent>
#include "F_PANTALLA_VISOR.h"
#include "BFG_FINI.h"
#include "forms/Twips.h"
#include "printer/Printer.h"
#include "testing/Cortados.h"

#include <QApplication>
#include <QLabel>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QToolButton>

using namespace visor::pruebas;

TEST(VisorPantallas, ViewerAndFieldWindows)
{
    Entorno e;
    ASSERT_TRUE(e.iniciar());
    ASSERT_TRUE(disquete(e.fichero("colectiva.txt"), colectiva(*e.visor.GesFicheros)));
    EscribirValorINI(e.visor.strFicheroConfiguracion, "Visor", "Fichero", e.fichero("colectiva.txt"));

    F_PANTALLA_VISOR v;
    v.objVisor = &e.visor;
    v.show();
    for (int i = 0; i < 20 && v.controlador().Arbol.count() == 0; ++i)
        QApplication::processEvents();
    ASSERT_EQ(v.controlador().Arbol.count(), 6) << e.cajas->texts().join("|").toStdString();
    EXPECT_EQ(v.windowTitle(), "Visor de ficheros de presentación");
    EXPECT_EQ(v.lblFichero()->text(), e.fichero("colectiva.txt"));
    EXPECT_TRUE(v.cmd(0)->isEnabled());
    v.Arbol()->setCurrentIndex(v.Arbol()->indexOf(2));
    EXPECT_EQ(v.controlador().Arbol.selected(), 2);
    v.resize(v.width() + 150, v.height() + 90);
    QApplication::processEvents();
    EXPECT_EQ(v.Arbol()->width(), ui::twips::toPixels(6345) + 150);
    v.grab().save("visor_ventana.png");

    F_DatoFormat d;
    d.objVisor = &e.visor;
    d.strNombre = v.controlador().Arbol.node(2).text;
    d.strRegistro = colectiva(*e.visor.GesFicheros)[2];
    d.show();
    EXPECT_EQ(d.windowTitle(), "Datos del registro Perceptor: PEREZ LOPEZ ANA");
    EXPECT_EQ(d.lblLongitud()->text(), "Longitud del registro: 250 Caracteres.");
    EXPECT_EQ(d.GridValorCampo()->rows(), 21);
    EXPECT_EQ(d.GridValorCampo()->textMatrix(0, 2), "Valor");
    EXPECT_EQ(d.GridValorCampo()->textMatrix(7, 2), QString("PEREZ LOPEZ ANA").leftJustified(40));
    d.grab().save("visor_datoformat.png");
    // The record window closes from its title bar's close button (a dialog's frame, which
    // window managers give that button) and with Esc; its frame offers neither minimise nor
    // maximise.
    EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(d.windowType(), Qt::Dialog);
    EXPECT_TRUE(d.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d.GridValorCampo(), &esc);
        QApplication::processEvents();
        EXPECT_FALSE(d.isVisible());
    }
    d.close();

    // The print-out as a PDF.
    auto pdf = prn::pdfPrinter("visor_impresion.pdf");
    const auto anterior = prn::installedPrinter();
    prn::installPrinter(pdf);
    v.cmd(2)->click();
    prn::installPrinter(anterior);
    EXPECT_TRUE(QFileInfo("visor_impresion.pdf").size() > 0);

    EXPECT_TRUE(v.close());
    EXPECT_FALSE(v.booActivo());
    EXPECT_EQ(e.cajas->count(), 0u) << e.cajas->texts().join("|").toStdString();
}

// Every field name fits its column, every row is in sight and the value column's heading is in
// sight, though the column is wider than the grid, in both languages; the viewer window's
// captions are whole.
TEST(VisorPantallas, FieldWindowShowsWholeNamesAndTheValueHeading)
{
    for (const char* idioma : {"C", "E"}) {
        Entorno e;
        e.visor.strIdioma = idioma;
        ASSERT_TRUE(e.iniciar());
        F_DatoFormat d;
        d.objVisor = &e.visor;
        d.strNombre = "Perceptor: PEREZ LOPEZ ANA";
        d.strRegistro = colectiva(*e.visor.GesFicheros)[2];
        d.show();
        QApplication::processEvents();
        ui::FlexGrid& g = *d.GridValorCampo();
        ASSERT_EQ(g.rows(), 21);
        const QFontMetrics fm = g.fontMetrics();
        for (int r = 0; r < g.rows(); ++r) {
            const QString nombre = g.textMatrix(r, 0);
            EXPECT_LE(fm.horizontalAdvance(nombre), g.textRect(r, 0).width()) << idioma << ": " << nombre.toStdString();
        }
        const QString valor = g.textMatrix(0, 2);
        EXPECT_EQ(valor, QString(idioma) == "C" ? "Valor" : "Balioa");
        const QRect cabecera = g.textRect(0, 2);
        EXPECT_GE(cabecera.left(), 0) << idioma;
        EXPECT_LE(cabecera.right(), g.viewport()->width()) << idioma;
        EXPECT_GE(cabecera.width(), fm.horizontalAdvance(valor)) << idioma;
        // The value column keeps at least its designed share of the window in sight.
        EXPECT_GE(g.viewport()->width() - g.cellRect(1, 2).left(), ui::twips::toPixels(5790 - 3200) - 20) << idioma;
        // Every row in sight, the last one ("Blancos") whole too: the window is as tall as its
        // rows need (and no taller), within the screen, and the grid has no vertical scroll bar.
        for (int r = 0; r < g.rows(); ++r) {
            const QRect celda = g.cellRect(r, 0);
            EXPECT_TRUE(g.rowIsVisible(r) && !celda.isNull() && celda.bottom() < g.viewport()->height())
                << idioma << ": row " << r << " " << g.textMatrix(r, 0).toStdString();
        }
        EXPECT_LE(g.viewport()->height() - g.cellRect(g.rows() - 1, 0).bottom(), 4) << idioma;
        EXPECT_FALSE(g.verticalScrollBar()->isVisible()) << idioma;
        EXPECT_TRUE(d.screen()->availableGeometry().contains(d.frameGeometry())) << idioma;
        EXPECT_EQ(rt::testing::controlesCortados(d), QStringList()) << idioma;
        d.grab().save(QStringLiteral("visor_datoformat_%1.png").arg(idioma));
        d.close();

        // The viewer window's button captions whole ("Fitxategia bilatu"), inside the window.
        F_PANTALLA_VISOR v;
        v.objVisor = &e.visor;
        v.show();
        QApplication::processEvents();
        int vistos = 0;
        for (QLabel* l : v.findChildren<QLabel*>()) {
            if (!l->objectName().startsWith(QStringLiteral("Lbl")))
                continue;
            ++vistos;
            const QString texto = l->text();
            EXPECT_FALSE(texto.endsWith(u'_')) << idioma << ": " << texto.toStdString();
            EXPECT_LE(l->fontMetrics().horizontalAdvance(texto), l->width()) << idioma << ": " << texto.toStdString();
            EXPECT_LE(l->geometry().right(), l->parentWidget()->width()) << idioma << ": " << texto.toStdString();
            const QRect enVentana(l->mapTo(&v, QPoint(0, 0)), l->size());
            EXPECT_LE(enVentana.right(), v.width()) << idioma << ": " << texto.toStdString();
        }
        EXPECT_EQ(vistos, 4) << idioma;
        // The frame around them is inside the window, which grew for them.
        const QWidget* marco = v.findChild<QWidget*>(QStringLiteral("Fra"));
        ASSERT_TRUE(marco);
        EXPECT_LE(marco->geometry().right(), v.width()) << idioma;
        v.grab().save(QStringLiteral("visor_ventana_%1.png").arg(idioma));
        EXPECT_EQ(rt::testing::controlesCortados(v), QStringList()) << idioma;
        v.close();
    }
}

// Long values in sight: the window opens as wide as its longest value needs, within the
// screen and over its owner; a value the screen is too narrow for is its cell's tip.
TEST(VisorPantallas, FieldWindowShowsLongValuesWhole)
{
    Entorno e;
    ASSERT_TRUE(e.iniciar());
    const QString nombre = QStringLiteral("CONSTRUCCIONES Y PROMOCIONES DEL NORTE S");
    const QString relleno = QStringLiteral("TEXTO QUE LLENA EL HUECO DE LOS BLANCOS ").repeated(3).left(85);
    QWidget dueno;
    const QRect pantalla = dueno.screen()->availableGeometry();
    dueno.setGeometry(QRect(0, 0, 500, 400).translated(pantalla.center() - QPoint(250, 200)));
    dueno.show();
    const struct {
        QString registro;
        bool cabe;  // the whole record in sight on this screen
    } casos[] = {
        {registro(*e.visor.GesFicheros, "2", {{"NOMBRE_PERCEPTOR", nombre}}), true},
        {registro(*e.visor.GesFicheros, "2", {{"NOMBRE_PERCEPTOR", nombre}, {"BLANCOS", relleno}}), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cabe);
        F_DatoFormat d(&dueno);
        d.objVisor = &e.visor;
        d.strNombre = "Perceptor";
        d.strRegistro = c.registro;
        d.show();
        QApplication::processEvents();
        ui::FlexGrid& g = *d.GridValorCampo();
        ASSERT_EQ(g.rows(), 21);
        EXPECT_TRUE(pantalla.contains(d.frameGeometry())) << d.frameGeometry().width() << " > " << pantalla.width();
        EXPECT_LE(std::abs(d.geometry().center().x() - dueno.geometry().center().x()), 1);
        const QFontMetrics fm = g.fontMetrics();
        int vistos = 0;
        for (int r = 1; r < g.rows(); ++r) {
            const QString valor = g.textMatrix(r, 2).trimmed();
            const QRect sitio = g.textRect(r, 2);
            const bool entero = sitio.left() >= 0 && sitio.left() + fm.horizontalAdvance(valor) <= g.viewport()->width();
            vistos += entero;
            if (valor == nombre || c.cabe) {
                EXPECT_TRUE(entero) << valor.toStdString();
            }
            if (!entero) {
                QHelpEvent ayuda(QEvent::ToolTip, sitio.center(), g.viewport()->mapToGlobal(sitio.center()));
                QApplication::sendEvent(g.viewport(), &ayuda);
                EXPECT_EQ(QToolTip::text(), valor);
                QToolTip::hideText();
            }
        }
        EXPECT_EQ(vistos, c.cabe ? 20 : 19);
        d.grab().save(c.cabe ? "visor_datoformat_largo.png" : "visor_datoformat_relleno.png");
        d.close();
    }
    EXPECT_EQ(e.cajas->count(), 0u) << e.cajas->texts().join("|").toStdString();
}

TEST(VisorPantallas, MostrarWaitsForTheWindow)
{
    Entorno e;
    ASSERT_TRUE(e.iniciar());
    bool visto = false;
    QTimer::singleShot(300, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<F_PANTALLA_VISOR*>(w); v && v->isVisible()) {
                visto = v->objVisor == &e.visor;
                v->close();
            }
    });
    e.visor.Mostrar();
    EXPECT_TRUE(visto);
}
