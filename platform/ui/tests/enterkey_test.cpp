// Enter on a focused push button presses that button in every kind of window; elsewhere the
// window keeps its own handling (a dialog's default button).
#include "ui/EnterKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Ventana {
    std::unique_ptr<QWidget> w;
    QLineEdit* caja = nullptr;
    QPushButton* boton[2] = {};
    int pulsado[2] = {};
    int enterEnLaVentana = 0;
};

// A window that turns every Enter into a move to the next control, as the entry windows do.
class ComoTab : public QWidget {
public:
    int* enters = nullptr;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
            ++*enters;
            focusNextChild();
            return true;
        }
        return false;
    }
};

enum class Tipo { DialogoConPredeterminado, DialogoSinAutoDefault, VentanaQueTabula };

std::unique_ptr<Ventana> crear(Tipo tipo)
{
    auto v = std::make_unique<Ventana>();
    if (tipo == Tipo::VentanaQueTabula) {
        auto* w = new ComoTab;
        w->enters = &v->enterEnLaVentana;
        v->w.reset(w);
    } else {
        v->w = std::make_unique<QDialog>();
    }
    v->caja = new QLineEdit(v->w.get());
    for (int i = 0; i < 2; ++i) {
        v->boton[i] = new QPushButton(QStringLiteral("b%1").arg(i), v->w.get());
        v->boton[i]->move(10 + 80 * i, 40);
        QObject::connect(v->boton[i], &QPushButton::clicked, [p = &v->pulsado[i]] { ++*p; });
        v->boton[i]->setAutoDefault(tipo == Tipo::DialogoConPredeterminado && i == 0);
    }
    if (tipo != Tipo::VentanaQueTabula)
        v->boton[0]->setDefault(true);
    else
        for (QWidget* c : {static_cast<QWidget*>(v->caja), static_cast<QWidget*>(v->boton[0]),
                           static_cast<QWidget*>(v->boton[1])})
            c->installEventFilter(v->w.get());
    v->w->show();
    QApplication::setActiveWindow(v->w.get());
    return v;
}

void intro(QWidget* w)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &e);
}

TEST(TeclaIntro, PressesTheFocusedButtonElseTheWindowDecides)
{
    ui::installEnterKey();
    ui::installEnterKey();  // once is enough: a second call adds nothing
    struct Caso {
        Tipo tipo;
        int foco;  // -1 the box, else the button
        int pulsado0, pulsado1, entersEnLaVentana;
    } casos[] = {
        {Tipo::DialogoConPredeterminado, 1, 0, 1, 0},
        {Tipo::DialogoConPredeterminado, 0, 1, 0, 0},
        {Tipo::DialogoConPredeterminado, -1, 1, 0, 0},
        {Tipo::DialogoSinAutoDefault, 1, 0, 1, 0},
        {Tipo::DialogoSinAutoDefault, -1, 1, 0, 0},
        {Tipo::VentanaQueTabula, 0, 1, 0, 0},
        {Tipo::VentanaQueTabula, 1, 0, 1, 0},
        {Tipo::VentanaQueTabula, -1, 0, 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.tipo) << " focus " << c.foco);
        auto v = crear(c.tipo);
        QWidget* foco = c.foco < 0 ? static_cast<QWidget*>(v->caja) : v->boton[c.foco];
        foco->setFocus();
        ASSERT_TRUE(foco->hasFocus());
        intro(foco);
        EXPECT_EQ(v->pulsado[0], c.pulsado0);
        EXPECT_EQ(v->pulsado[1], c.pulsado1);
        EXPECT_EQ(v->enterEnLaVentana, c.entersEnLaVentana);
    }
    // A tool button is pressed like a push button; a check box leaves Enter to the dialog.
    {
        auto d = crear(Tipo::DialogoSinAutoDefault);
        auto* herramienta = new QToolButton(d->w.get());
        auto* casilla = new QCheckBox(d->w.get());
        int pulsada = 0;
        QObject::connect(herramienta, &QToolButton::clicked, [&] { ++pulsada; });
        herramienta->show();
        casilla->show();
        herramienta->setFocus();
        intro(herramienta);
        EXPECT_EQ(pulsada, 1);
        EXPECT_EQ(d->pulsado[0], 0);
        casilla->setFocus();
        intro(casilla);
        EXPECT_FALSE(casilla->isChecked());
        EXPECT_EQ(d->pulsado[0], 1);
    }
    // A disabled button is never pressed.
    auto v = crear(Tipo::VentanaQueTabula);
    v->boton[1]->setFocus();
    v->boton[1]->setEnabled(false);
    intro(v->boton[1]);
    EXPECT_EQ(v->pulsado[1], 0);
}

} // namespace
