#include "F_AVANCE.h"

#include "forms/Events.h"
#include "forms/Twips.h"
#include "testing/Cortados.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

namespace {
std::vector<int> pasos(ModeloAvance& m, int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        m.Avanzar(ModeloAvance::kMantenerTexto);
        out.push_back(m.lngValor());
    }
    return out;
}

void pulsarEsc(QWidget& w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}
} // namespace

TEST(ModeloAvance, StepsStopAtTheMaximumOrStartAgainFromTheMinimum)
{
    struct Caso {
        bool reverse;
        std::int32_t incremento, inicioMaximo;
        std::vector<int> esperado;
    } casos[] = {
        {false, 3, 10, {4, 7, 10, 10}},
        {true, 3, 10, {4, 7, 10, 4, 7}},
        {false, 50, 100, {51, 100}},
    };
    for (const Caso& c : casos) {
        ModeloAvance m;
        m.lngMinimo = 1;
        m.lngMaximo = c.inicioMaximo;
        m.lngIncremento = c.incremento;
        m.booAutoReverse = c.reverse;
        m.Cargar();
        EXPECT_EQ(m.lngValor(), 1);
        EXPECT_EQ(pasos(m, int(c.esperado.size())), c.esperado);
    }
    ModeloAvance m;  // 95 + 50 of 100
    m.Cargar();
    m.Incrementar(94, "a");
    EXPECT_EQ(m.lngValor(), 95);
    m.Incrementar(50, "b");
    EXPECT_EQ(m.lngValor(), 100);
    EXPECT_EQ(m.strMensaje(), "b");
}

TEST(ModeloAvance, NothingMovesBeforeTheLoadAndTheMarkerKeepsTheText)
{
    ModeloAvance m;
    m.setStrMensaje("antes");
    m.Avanzar("x");
    EXPECT_EQ(m.strMensaje(), "antes");
    EXPECT_FALSE(m.booCargado());
    m.Cargar();
    EXPECT_EQ(m.lngValor(), 1);
    m.Avanzar(ModeloAvance::kMantenerTexto);
    EXPECT_EQ(m.lngValor(), 2);
    EXPECT_EQ(m.strMensaje(), "antes");
    m.Avanzar("después");
    EXPECT_EQ(m.strMensaje(), "después");
}

TEST(ModeloAvance, SettingsAreTakenAtLoadOnly)
{
    ModeloAvance m;
    m.lngMinimo = 5;
    m.lngMaximo = 50;
    m.booHabilitarCancelar = true;
    m.booAutoIncremento = true;
    m.dblSegundos = 0.3;
    m.Cargar();
    EXPECT_EQ(m.intIntervalo(), 300);
    EXPECT_TRUE(m.booTemporizadorActivo());
    m.lngMinimo = 1;
    m.lngMaximo = 10;
    m.booHabilitarCancelar = false;
    m.dblSegundos = 2.0009;
    EXPECT_EQ(m.lngMinimoBarra(), 5);
    EXPECT_EQ(m.lngMaximoBarra(), 50);
    EXPECT_TRUE(m.booCancelarHabilitado());
    m.Descargar(false);
    EXPECT_FALSE(m.booTemporizadorActivo());
    m.Cargar();
    EXPECT_EQ(m.lngMinimoBarra(), 1);
    EXPECT_EQ(m.lngMaximoBarra(), 10);
    EXPECT_FALSE(m.booCancelarHabilitado());
    EXPECT_EQ(m.intIntervalo(), 2000);

    // A range the bar refuses, as the control does: a minimum not below the designed maximum.
    ModeloAvance r;
    r.lngMinimo = 200;
    r.lngMaximo = 300;
    r.Cargar();
    EXPECT_EQ(r.lngMinimoBarra(), 0);
    EXPECT_EQ(r.lngMaximoBarra(), 300);
}

TEST(ModeloAvance, DescargarFillsTheBarOnlyWhenAsked)
{
    ModeloAvance m;
    m.lngMaximo = 10;
    m.booAutoIncremento = true;
    m.booHabilitarCancelar = true;
    m.Cargar();
    m.Avanzar("");
    m.Descargar(false);
    EXPECT_FALSE(m.booCargado());
    EXPECT_EQ(m.lngValor(), 2);
    EXPECT_TRUE(m.booAutoIncremento);

    m.Cargar();
    m.booAutoReverse = true;
    m.Descargar(true);
    EXPECT_EQ(m.lngValor(), 10);
    EXPECT_FALSE(m.booCancelarHabilitado());
    EXPECT_FALSE(m.booAutoReverse);
    EXPECT_FALSE(m.booAutoIncremento);
    m.Cargar();  // shown again without resetting: no timer
    EXPECT_FALSE(m.booTemporizadorActivo());

    for (std::int32_t paso : {0, -2}) {  // a fill that could never end fills at once
        ModeloAvance z;
        z.lngIncremento = paso;
        z.Cargar();
        z.Descargar(true);
        EXPECT_EQ(z.lngValor(), 100) << paso;
    }
    ModeloAvance nunca;  // never loaded: nothing to fill, and no hang
    nunca.Descargar(true);
    EXPECT_EQ(nunca.lngValor(), 0);
}

TEST(ModeloAvance, ClearRestoresTheCreationState)
{
    ModeloAvance m;
    m.lngMinimo = 3;
    m.lngMaximo = 7;
    m.lngIncremento = 2;
    m.booHabilitarCancelar = m.booAutoReverse = m.booAutoIncremento = true;
    m.dblSegundos = 1;
    m.setStrTitulo("t");
    m.setStrCancelar("c");
    m.setStrMensaje("m");
    m.Cargar();
    m.PulsarCancelar();
    m.Clear();
    EXPECT_FALSE(m.booCargado());
    EXPECT_EQ(m.lngMinimo, 1);
    EXPECT_EQ(m.lngMaximo, 100);
    EXPECT_EQ(m.lngIncremento, 1);
    EXPECT_FALSE(m.booHabilitarCancelar || m.booAutoReverse || m.booAutoIncremento || m.booCancelarPulsado);
    EXPECT_EQ(m.dblSegundos, 0.3);
    EXPECT_EQ(m.strTitulo() + m.strCancelar() + m.strMensaje(), "");
    const int antes = m.lngValor();
    m.Avanzar("x");
    EXPECT_EQ(m.lngValor(), antes);
    EXPECT_EQ(m.strMensaje(), "");
}

TEST(ModeloAvance, OpensOneWindowHeightAboveTheCentre)
{
    EXPECT_DOUBLE_EQ(ModeloAvance::dblArriba(11520, 1545), 3442.5);
    EXPECT_DOUBLE_EQ(ModeloAvance::dblIzquierda(15360, 4740), 5310);
}

TEST(VentanaAvance, ShowsTheTextsAndTheBarAndStaysOnTop)
{
    F_AVANCE w;
    w.setStrTitulo("Transmisión");
    w.setStrMensaje("Declarante 1");
    w.lngMaximo = 10;
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    w.Mostrar();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lblTitulo()->text(), "Transmisión");
    EXPECT_EQ(w.lblMensaje()->text(), "Declarante 1");
    EXPECT_EQ(w.cmdCancelar()->text(), "");  // strCancelar left empty
    EXPECT_FALSE(w.cmdCancelar()->isEnabled());
    EXPECT_EQ(w.Pgb()->minimum(), 1);
    EXPECT_EQ(w.Pgb()->maximum(), 10);
    EXPECT_EQ(w.Pgb()->value(), 1);
    EXPECT_FALSE(w.Timer().isActive());
    w.Avanzar("Perceptor 7");
    EXPECT_EQ(w.Pgb()->value(), 2);
    EXPECT_EQ(w.lblMensaje()->text(), "Perceptor 7");

    // Placed across the centre and one window height above the vertical centre.
    const QRect g = w.screen()->availableGeometry();
    const QRect f = w.frameGeometry();
    EXPECT_NEAR(f.x() - g.x(), (g.width() - f.width()) / 2.0, 1.0);
    EXPECT_NEAR(f.y() - g.y(), (g.height() - f.height()) / 2.0 - f.height(), 1.0);

    w.Descargar(false);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Pgb()->value(), 2);

    // Clear while shown: steps no longer reach the window, and Descargar still closes it.
    w.Mostrar();
    w.Clear();
    w.Avanzar("nada");
    EXPECT_EQ(w.lblMensaje()->text(), "Perceptor 7");
    EXPECT_TRUE(w.isVisible());
    w.Descargar(true);
    EXPECT_FALSE(w.isVisible());
}

TEST(VentanaAvance, TheTimerAdvancesWhileEventsRun)
{
    F_AVANCE w;
    w.booAutoIncremento = true;
    w.Mostrar();
    EXPECT_EQ(w.Timer().interval(), 300);
    ASSERT_TRUE(w.Timer().isActive());
    const int antes = w.Pgb()->value();
    QElapsedTimer espera;
    espera.start();
    while (w.Pgb()->value() == antes && espera.elapsed() < 10000)
        ui::waitLettingEventsRun(50);
    EXPECT_GT(w.Pgb()->value(), antes);

    w.booAutoIncremento = false;  // ticks now do nothing
    const int parado = w.Pgb()->value();
    QMetaObject::invokeMethod(&w.Timer(), "timeout");
    EXPECT_EQ(w.Pgb()->value(), parado);
    w.booAutoIncremento = true;
    QMetaObject::invokeMethod(&w.Timer(), "timeout");
    EXPECT_EQ(w.Pgb()->value(), parado + 1);

    w.Descargar(true);
    EXPECT_FALSE(w.Timer().isActive());
    w.booAutoIncremento = false;
    w.Mostrar();
    w.booAutoIncremento = true;  // set after the load: starts nothing until the next load
    EXPECT_FALSE(w.Timer().isActive());
    w.Descargar(false);
}

TEST(VentanaAvance, EscPressesTheCancelButtonOnlyWhenEnabled)
{
    F_AVANCE w;
    w.setStrCancelar("&Cancelar");
    w.Mostrar();
    pulsarEsc(w);
    EXPECT_FALSE(w.booCancelarPulsado);
    w.Descargar(false);

    w.booHabilitarCancelar = true;
    w.Mostrar();
    EXPECT_EQ(w.cmdCancelar()->text(), "&Cancelar");
    ASSERT_TRUE(w.cmdCancelar()->isEnabled());
    pulsarEsc(w);
    EXPECT_TRUE(w.booCancelarPulsado);
    EXPECT_TRUE(w.isVisible());  // the button only sets the flag

    QDir().mkpath("capturas");
    w.lngMaximo = 10;
    w.Descargar(false);
    w.setStrTitulo("Transmisión de las declaraciones");
    w.setStrMensaje("EMPRESA DE PRUEBA, S.A.");
    w.Mostrar();
    for (int i = 0; i < 5; ++i)
        w.Avanzar(ModeloAvance::kMantenerTexto);
    w.grab().save("capturas/F_AVANCE.png");
    EXPECT_EQ(rt::testing::controlesCortados(w), QStringList());
    w.Descargar(false);
}
