#include "B_Utilidades_Comun.h"
#include "runtime/Version.h"
#include "ui/QtBoxes.h"
#include "TituloVentana.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(TituloVentana, AppendsTheVersionToTheWindowTitle)
{
    QWidget w;
    w.setWindowTitle("Modelo 188");
    MostrarVersionEnTitulo(w);
    EXPECT_EQ(w.windowTitle(), "Modelo 188" + utilidades_comun::strTextoVersion(TESVA_VERSION_MAJOR,
                                                                               TESVA_VERSION_MINOR,
                                                                               TESVA_VERSION_REVISION));
}

TEST(EnviarTeclaTab, MovesTheFocusToTheNextControl)
{
    auto previous = rt::installedBoxes();
    rt::installQtServices();
    rt::installBoxes(previous);

    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* a = new QLineEdit;
    auto* b = new QLineEdit;
    layout->addWidget(a);
    layout->addWidget(b);
    w.show();
    QApplication::setActiveWindow(&w);
    a->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), a);

    std::int16_t tecla = 13;
    EnviarTecla_Tab(tecla);
    QApplication::processEvents();
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(QApplication::focusWidget(), b);
}
