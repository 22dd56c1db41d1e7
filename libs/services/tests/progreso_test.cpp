/*
 * Checks a progress window through the manager that owns it: the bar and its percentage label, the
 * language of the button, the question asked before cancelling, and the shortening of long paths.
 * Setting a percentage moves the bar and the label together. Cancelling only raises a flag, which
 * the running work can read from the manager. Boxes are scripted, so the answers must be queued
 * before the click or close that asks for them.
 */
#include "GesPro_Progreso.h"
#include "runtime/MessageBox.h"
#include "testing/Cortados.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace GesPro;

TEST(Progreso, BarAndLabelFollowThePercent)
{
    clsGestorProgreso g;
    g.setStrIdioma("C");
    g.Mostrar();
    frmProgreso& w = g.ventana();
    // The expected state after setting v: bar width in twips, label text (null when the bar is
    // hidden), whether the label sits at the bar's left edge, and the whole percentage read back.
    struct Case { const char* v; double width; const char* label; bool atLeft; int back; };
    // The full bar is 4995 twips, so 57 gives 4995 * 0.57 = 2847.15. 150 is held at 100. 12.5
    // keeps its fraction in the width and in the label, with a decimal comma, but reads back as
    // 12.
    const Case cases[] = {
        {"150", 4995, "100%", false, 100},
        {"0", 0, nullptr, true, 0},
        {"3", 149.85, "3%", true, 3},
        {"57", 2847.15, "57%", false, 57},
        {"12.5", 624.375, "12,5%", false, 12},
    };
    for (const Case& c : cases) {
        g.setCurProgreso(*rt::Amount::parse(c.v));
        EXPECT_DOUBLE_EQ(w.anchoBarraTwips, c.width) << c.v;
        if (c.label) {
            EXPECT_TRUE(w.barraVisible);
            EXPECT_EQ(w.lblPorcentajeProgreso->text(), c.label);
        } else {
            EXPECT_FALSE(w.barraVisible);
        }
        if (c.atLeft)
            EXPECT_DOUBLE_EQ(w.izquierdaEtiquetaTwips, clsGestorProgreso::kIzquierdaBarra) << c.v;
        else
            EXPECT_GT(w.izquierdaEtiquetaTwips, clsGestorProgreso::kIzquierdaBarra) << c.v;
        EXPECT_EQ(g.curProgreso(), rt::Amount::fromInt(c.back)) << c.v;
    }
    g.setCurProgreso(rt::Amount::fromInt(57));
    // A negative value changes the label and moves it to the left edge, while the width stays at
    // the 2847.15 set by 57.
    g.setCurProgreso(rt::Amount::fromInt(-5));  // the bar keeps its width
    EXPECT_DOUBLE_EQ(w.anchoBarraTwips, 2847.15);
    EXPECT_EQ(w.lblPorcentajeProgreso->text(), "-5%");
    EXPECT_DOUBLE_EQ(w.izquierdaEtiquetaTwips, clsGestorProgreso::kIzquierdaBarra);
}

TEST(Progreso, ButtonLanguageIsFixedAtSetUp)
{
    struct Case { const char* lang; const char* caption; };
    // Only C, in either case, gives the Castilian caption; an empty or unknown language gives
    // Basque, the reverse of the message lookup's default.
    for (const Case& c : {Case{"c", "&Cancelar"}, Case{"E", "&Ezeztatu"}, Case{"", "&Ezeztatu"}, Case{"EUS", "&Ezeztatu"}}) {
        clsGestorProgreso g;
        g.setStrIdioma(c.lang);
        // Setting the title sets up the window, so the language has to be given before it.
        g.setStrTituloProceso("Orbeldia");
        g.setStrIdioma("C");  // too late: the window is set up
        EXPECT_EQ(g.ventana().cmdCancelar->text(), c.caption) << c.lang;
        EXPECT_EQ(g.ventana().windowTitle(), "Orbeldia");
        // A frame with its title and close box, neither minimise nor maximise.
        const Qt::WindowFlags f = g.ventana().windowFlags();
        EXPECT_TRUE(f & Qt::CustomizeWindowHint) << c.lang;
        EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << c.lang;
        EXPECT_TRUE(f & Qt::WindowCloseButtonHint) << c.lang;
        // Shown at work, every control whole, none drawn over another.
        g.Mostrar();
        g.setStrProcesoEnCurso("Perceptor: GOÑI ECHEVERRIA MIREN");
        g.setStrProcesoGeneral("/home/contable/Disquetes/A/SE2003");
        g.setCurProgreso(rt::Amount::fromInt(57));
        EXPECT_EQ(rt::testing::controlesCortados(g.ventana()), QStringList()) << c.lang;
    }
}

TEST(Progreso, CancelAsksFirst)
{
    rt::ScopedRecordingBoxes boxes;
    clsGestorProgreso g;
    g.setStrTituloProceso("Orbeldia");
    g.setStrMensajeCancelacion("¿Cancelar?");
    g.Mostrar();
    boxes->script({rt::BoxAnswer::No});
    g.ventana().cmdCancelar->click();
    EXPECT_FALSE(g.booCancelado());
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Orbeldia");
    EXPECT_EQ(boxes->last().buttons, rt::BoxButtons::YesNo);
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::Question);
    boxes->script({rt::BoxAnswer::No});
    // close() returns false when the window refuses its close event, which is how a No reaches the
    // caller.
    EXPECT_FALSE(g.ventana().close());  // close box, No: stays open
    EXPECT_TRUE(g.ventana().isVisible());
    boxes->script({rt::BoxAnswer::Yes});
    g.ventana().cmdCancelar->click();
    EXPECT_TRUE(g.booCancelado());
    // A Yes on the button records the cancellation but leaves the window open.
    EXPECT_TRUE(g.ventana().isVisible());
    // Closing asks again even though the run is already cancelled, so another answer is queued.
    boxes->script({rt::BoxAnswer::Yes});
    EXPECT_TRUE(g.ventana().close());
    EXPECT_TRUE(g.booCancelado());
}

// The destination's path stays readable however long: its start and its end, the whole as a tip.
TEST(Progreso, ALongDestinationShowsItsStartAndItsEnd)
{
    clsGestorProgreso g;
    g.setStrIdioma("C");
    g.Mostrar();
    QLabel& etiqueta = *g.ventana().lblProcesoGeneral;
    const QString ruta = QStringLiteral("/home/contable/.local/share/tesva2003/Disquetes/A/SE2003");
    g.setStrProcesoGeneral(ruta);
    // The shown text is measured in the label's own font, so the check holds whatever font the
    // machine uses.
    EXPECT_LE(etiqueta.fontMetrics().horizontalAdvance(etiqueta.text()), etiqueta.contentsRect().width());
    EXPECT_TRUE(etiqueta.text().startsWith(QStringLiteral("/home"))) << etiqueta.text().toStdString();
    EXPECT_TRUE(etiqueta.text().endsWith(QStringLiteral("SE2003"))) << etiqueta.text().toStdString();
    EXPECT_EQ(etiqueta.toolTip(), ruta);
    // A text that fits is shown unchanged and must also clear the tip left by the long path.
    g.setStrProcesoGeneral(QStringLiteral("A:"));
    EXPECT_EQ(etiqueta.text(), QStringLiteral("A:"));
    EXPECT_TRUE(etiqueta.toolTip().isEmpty());

}
