#include "Fixture.h"

namespace {

class Disposicion : public ListaFixture {};

TEST_F(Disposicion, StoredSettingsDefaultsKeysAndDesignHeight)
{
    ctrlLista nuevo;  // every value at its default: nothing is stored
    QStringList avisos;
    nuevo.PropertyChanged = [&](const QString& n) { avisos << n; };
    PropiedadesLista guardadas;
    nuevo.WriteProperties(guardadas);
    EXPECT_EQ(guardadas.count(), 0);
    nuevo.setIndex(2);
    EXPECT_EQ(avisos.last(), QStringLiteral("index"));
    nuevo.WriteProperties(guardadas);
    EXPECT_EQ(guardadas.claves(), QStringList({QStringLiteral("index")}));
    nuevo.InitProperties();
    EXPECT_EQ(nuevo.HeightLista(), 100);  // no design height: 0 rows of 225 + 100

    for (auto [alto, filas, resultado] : {std::tuple{3890, 17, 3925}, std::tuple{4250, 18, 4150}}) {
        SCOPED_TRACE(alto);
        ctrlLista c;
        PropiedadesLista p;
        p.escribir(QStringLiteral("heightlista"), std::int32_t(alto), std::int32_t(1700));
        c.ReadProperties(p);
        EXPECT_EQ(c.lngAltoDiseno(), alto);
        EXPECT_EQ(c.lngFilasVisibles(), filas);
        EXPECT_EQ(c.HeightLista(), resultado);
    }
    // RowsHeight set to its own value re-applies but does not notify; FixedRows moves FirstRow.
    avisos.clear();
    nuevo.setRowsHeight(225);
    EXPECT_TRUE(avisos.isEmpty());
    nuevo.setFixedRows(2);
    EXPECT_EQ(nuevo.FirstRow(), 3);
    // The Row property keeps what was set through it.
    nuevo.setRow(3);
    nuevo.grdLista().setRow(1);
    EXPECT_EQ(nuevo.Row(), 3);
}

TEST_F(Disposicion, ResizeGivesTheListWindowsValues)
{
    struct Caso {
        int ancho, alto, anchoLista, altoLista;
    };
    for (const Caso& k : {Caso{7395, 4635, 7080, 3890}, Caso{7350, 4995, 7035, 4250}}) {
        auto c = lista();
        c->setVisibleSel(false);
        c->setTamano(k.ancho, k.alto);
        EXPECT_EQ(c->WidthLista(), k.anchoLista);
        EXPECT_EQ(c->HeightLista(), k.altoLista);
    }
    datos(3);  // all rows fit: no scroll bar, the list takes the whole width
    auto c = lista();
    c->CargarDatos();
    c->setTamano(7395, 4635);
    EXPECT_EQ(c->WidthLista(), 7395);
}

TEST_F(Disposicion, WidthMovesTheBarAndTheButtonSlots)
{
    ctrlLista c;  // parts at their design places
    c.setVisibleOrdenar(false);
    EXPECT_EQ(c.cmdBuscar().left, 4597);
    EXPECT_EQ(c.cmdImprimirLista().left, 5115);
    c.setVisibleImprimir(false);
    EXPECT_EQ(c.cmdBuscar().left, 5115);
    c.setVisibleOrdenar(true);
    c.setVisibleImprimir(true);
    EXPECT_EQ(c.cmdBuscar().left, 4080);
    c.setVisibleBuscar(false);
    EXPECT_EQ(c.cmdOrden().left, 4597);
    EXPECT_FALSE(c.cmdBuscar().visible);

    c.setWidthLista(5535 + 500);
    EXPECT_EQ(c.scbLista().pieza.left, 5570 + 500);
    EXPECT_EQ(c.cmdBuscar().left, 4580);
    EXPECT_EQ(c.cmdOrden().left, 5097);
    EXPECT_EQ(c.cmdImprimirLista().left, 5615);
    EXPECT_EQ(c.fraNumReg().width, 6035 - 40);
    EXPECT_EQ(c.colPosicionBotones()->item(QStringLiteral("ORDENAR")).toText(), QStringLiteral("5097"));
    c.setVisibleOrdenar(false);
    EXPECT_EQ(c.cmdBuscar().left, 5097);

    c.medirEtiqueta = [](const QString& t) { return int(t.size()) * 100; };
    c.setStrNumRegistros(QStringLiteral("Número de perceptores:"));
    EXPECT_EQ(c.lblNReg(1).left, 75 + 2200 + 50);
}

TEST_F(Disposicion, StripAndHorizontalBarChangeTheHeight)
{
    ctrlLista c;
    c.InitProperties();
    const int alto = c.Alto();
    const int tira = c.piezaGrdSelec().height;
    c.setVisibleSel(false);
    EXPECT_EQ(c.Alto(), alto - tira);
    EXPECT_FALSE(c.piezaGrdSelec().visible);
    c.setVisibleSel(true);
    EXPECT_EQ(c.Alto(), alto);
    EXPECT_EQ(c.fraNumReg().top, c.piezaGrdSelec().top + c.piezaGrdSelec().height + 10);

    // Columns wider than the list bring the horizontal bar and 200 twips, once.
    auto l = lista();
    l->setTamano(3300, l->Alto());
    const int antes = l->Alto();
    l->setRows(l->Rows());
    EXPECT_EQ(l->grdLista().scrollBars(), 1);
    EXPECT_EQ(l->Alto(), antes + 200);
    l->setRows(l->Rows());
    EXPECT_EQ(l->Alto(), antes + 200);
    l->setTamano(9500, l->Alto());
    l->setRows(l->Rows());
    EXPECT_EQ(l->grdLista().scrollBars(), 0);
    EXPECT_EQ(l->Alto(), antes);
}

TEST_F(Disposicion, TerminarReleasesAndClosesTheSearch)
{
    auto c = lista();
    c->Terminar();
    EXPECT_TRUE(c->booTerminado());
    EXPECT_EQ(c->colElementoSeleccionado(), nullptr);
    EXPECT_EQ(c->colClaves(), nullptr);
}

} // namespace
