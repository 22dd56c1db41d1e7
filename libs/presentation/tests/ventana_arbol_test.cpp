/*
 * Drives the error-tree window from outside: a test fills the arbol object of a VentanaArbol,
 * calls abrir() to load and show it, then reads the returned F_ARBOL_ERRORES through its
 * accessors. Groups and entries have to go in before abrir(), because the tree nodes are built
 * from them during that call. Message boxes, printers and dialogs are replaced by recording
 * objects whose scope covers the call being checked. The list of installed printers is set
 * program-wide, so a test that depends on it sets it before opening the window.
 */
#include "F_AVANCE.h"
#include "Ventana.h"

#include "forms/Twips.h"
#include "printer/Job.h"
#include "runtime/MessageBox.h"
#include "testing/Cortados.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
int px(int twips) { return ui::twips::toPixels(twips); }
} // namespace

TEST(VentanaArbolErrores, ShowsTheFirstThousandGroupsAfterTheBarRanToTheEnd)
{
    VentanaArbol v;
    // One group more than the 1000 the tree shows. The bar must still count to 1001, so the group
    // without a node is part of the progress.
    for (int i = 1; i <= 1001; ++i)
        v.arbol.AgregarGrupo("Grupo " + QString::number(i), "G" + QString::number(i), "", false, "GRUPO");
    // The load lets events run: a timer watches the progress window meanwhile.
    int valor = 0, maximo = 0;
    QString titulo;
    QTimer espia;
    // A zero interval fires each time the load lets events run. The last sample taken before the
    // progress window goes away is what the checks below read.
    espia.setInterval(0);
    QObject::connect(&espia, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<F_AVANCE*>(w); f && f->isVisible()) {
                valor = f->lngValor();
                maximo = f->lngMaximoBarra();
                titulo = f->strTitulo();
            }
    });
    espia.start();
    F_ARBOL_ERRORES& w = v.abrir();
    espia.stop();
    EXPECT_EQ(w.Arbol()->topLevelItemCount(), 1000);
    // Index 999 is the thousandth node, so groups keep their order of adding and the one left out
    // is the last.
    EXPECT_EQ(w.Arbol()->topLevelItem(999)->text(0), "Grupo 1000");
    EXPECT_EQ(maximo, 1001);
    EXPECT_EQ(valor, 1001);
    EXPECT_EQ(titulo, "Cargando los errores");
    EXPECT_EQ(w.windowTitle(), "Lista de errores");
    EXPECT_EQ(w.cmd(4)->text(), "&Salir");
}

TEST(VentanaArbolErrores, NodesCarryTheIconsOfTheirKinds)
{
    rt::ScopedRecordingBoxes boxes;
    VentanaArbol v;
    clsArbolErrores& a = v.arbol;
    // The arguments are text, key, parent key, expanded and kind; an empty parent key puts the
    // group at the top level.
    a.AgregarGrupo("Declarante", "D", "", true, "GRUPO");
    a.AgregarGrupo("Perceptor con errores", "P", "D", true, "ERROR");
    a.AgregarGrupo("Avisos", "I", "D", false, "informativo");
    a.AgregarGrupo("Otro tipo", "O", "", true, "AVISO");
    a.AgregarGrupo("Otro tipo anidado", "ON", "O", true, "AVISO");
    a.booAgregarError("P", "Falta el nombre", "NOMBRE", "");
    a.booAgregarError("P", "", "", "");
    a.booAgregarError("P", "", "", "123");
    F_ARBOL_ERRORES& w = v.abrir();
    QTreeWidget* t = w.Arbol();
    ASSERT_EQ(t->topLevelItemCount(), 2);
    QTreeWidgetItem* d = t->topLevelItem(0);
    QTreeWidgetItem* p = d->child(0);
    QTreeWidgetItem* o = t->topLevelItem(1);
    // GRUPO gives image 2, ERROR 1 and informativo 3, also in lower case. An unknown kind gives 0
    // and no icon at the top level, but 2 when nested.
    EXPECT_EQ(w.ImagenDe(d), 2);
    EXPECT_EQ(w.ImagenDe(p), 1);
    EXPECT_EQ(w.ImagenDe(d->child(1)), 3);
    EXPECT_EQ(w.ImagenDe(o), 0);
    EXPECT_TRUE(o->icon(0).isNull());
    EXPECT_EQ(w.ImagenDe(o->child(0)), 2);
    ASSERT_EQ(p->childCount(), 2);  // the entry with nothing in it gives no node
    EXPECT_EQ(p->child(0)->text(0), "NOMBRE: Falta el nombre");
    EXPECT_EQ(p->child(1)->text(0), "'123'");
    EXPECT_EQ(w.ImagenDe(p->child(1)), 1);
    EXPECT_TRUE(d->isExpanded());
    EXPECT_FALSE(d->child(1)->isExpanded());
    EXPECT_EQ(boxes->count(), 0u);
    // Five groups plus the two entries that got a node.
    EXPECT_EQ(w.NodosListado().size(), 7u);
    EXPECT_EQ(w.NodosListado()[2].nivel, 2);
}

TEST(VentanaArbolErrores, AGroupWhoseParentNodeIsMissingIsReported)
{
    VentanaArbol v;
    v.arbol.AgregarGrupo("A", "A", "", false, "GRUPO");
    {
        // Whatever AgregarGrupo shows about the unknown parent lands in this inner recorder, so
        // the count further down covers abrir() alone.
        rt::ScopedRecordingBoxes alAgregar;
        v.arbol.AgregarGrupo("Huérfano", "H", "NADIE", false, "ERROR");
    }
    v.arbol.booAgregarError("H", "uno", "", "");
    v.arbol.booAgregarError("H", "dos", "", "");
    rt::ScopedRecordingBoxes boxes;
    F_ARBOL_ERRORES& w = v.abrir();
    EXPECT_EQ(w.Arbol()->topLevelItemCount(), 1);
    ASSERT_EQ(boxes->count(), 3u);  // the group and each of its entries
    EXPECT_EQ(boxes->titles(), QStringList({"Form Load", "Form Load", "Form Load"}));
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);
    EXPECT_TRUE(boxes->last().text.contains("NADIE") || boxes->last().text.contains("'H'"));
}

// Without printers the list holds the PDF file, asked for when printing (cancelled here: nothing
// printed); with printers the current one is selected.
TEST(VentanaArbolErrores, PrintingWithoutPrintersOffersThePdfFile)
{
    VentanaArbol v;
    v.arbol.AgregarGrupo("A", "A", "", false, "GRUPO");
    prn::setInstalledPrinterNames(QStringList{});
    prn::ScopedRecordingPrinter impresora;
    prn::ScopedDialogs dialogos;
    F_ARBOL_ERRORES& w = v.abrir();
    EXPECT_EQ(w.cboImpresoras()->count(), 1);
    EXPECT_EQ(w.cboImpresoras()->currentText(), "PDF (archivo)");
    EXPECT_TRUE(w.cmdImprimir()->isEnabled());
    w.cmdImprimir_Click();
    EXPECT_EQ(dialogos->asked.size(), 1u);
    EXPECT_TRUE(impresora->records().empty());
    // The cancelled print must also take back any wait cursor it set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    VentanaArbol otra;
    otra.arbol.AgregarGrupo("A", "A", "", false, "GRUPO");
    prn::setInstalledPrinterNames(QStringList{"Primera", "Segunda", "Tercera"});
    // The leading blank and the capitals must not stop "Segunda" from being matched as the current
    // printer.
    prn::ScopedRecordingPrinter segunda(" SEGUNDA");
    F_ARBOL_ERRORES& w2 = otra.abrir();
    // Three printers plus the PDF entry.
    EXPECT_EQ(w2.cboImpresoras()->count(), 4);
    EXPECT_EQ(w2.cboImpresoras()->currentText(), "Segunda");
    EXPECT_TRUE(w2.cmdImprimir()->isEnabled());
}

TEST(VentanaArbolErrores, ResizingMovesAndStretchesTheControls)
{
    VentanaArbol v;
    v.arbol.AgregarGrupo("A", "A", "", false, "GRUPO");
    F_ARBOL_ERRORES& w = v.abrir();
    // Taken before any resize; every expectation below is an offset from these rectangles.
    const QRect arbol = w.Arbol()->geometry(), marco = w.Fra()->geometry(), salir = w.cmd(4)->geometry(),
                imprimir = w.cmdImprimir()->geometry(), lista = w.cboImpresoras()->geometry();
    w.resize(w.width() + px(1500), w.height() + px(750));
    EXPECT_EQ(w.Arbol()->size(), arbol.size() + QSize(px(1500), px(750)));
    EXPECT_EQ(w.Fra()->size(), marco.size() + QSize(px(1500), px(750)));
    EXPECT_EQ(w.cmd(4)->pos(), salir.topLeft() + QPoint(px(1500), px(750)));
    EXPECT_EQ(w.cmdImprimir()->pos(), imprimir.topLeft() + QPoint(px(1500), px(750)));
    EXPECT_EQ(w.cboImpresoras()->geometry(), lista.adjusted(0, px(750), px(1500), px(750)));

    // Far smaller than designed: what would fall below zero stays as it was.
    w.resize(px(300), px(6000));
    // The width would turn negative, so it keeps the value of the previous resize. The height is
    // still positive and follows the window: 6000 - 6585 = -585 twips against the opening height.
    EXPECT_EQ(w.Arbol()->size(), QSize(arbol.width() + px(1500), arbol.height() - px(585)));
}

TEST(VentanaArbolErrores, Screenshot)
{
    VentanaArbol v;
    v.muestra();
    prn::setInstalledPrinterNames(QStringList{"Impresora de la oficina"});
    prn::ScopedRecordingPrinter impresora("Impresora de la oficina");
    F_ARBOL_ERRORES& w = v.abrir();
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    QDir().mkpath("capturas");
    const QPixmap captura = w.grab();
    EXPECT_FALSE(captura.isNull());
    captura.save("capturas/F_ARBOL_ERRORES.png");
    EXPECT_EQ(rt::testing::controlesCortados(w), QStringList());
}
