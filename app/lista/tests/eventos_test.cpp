#include "Fixture.h"

#include <QStringList>

namespace {

class Eventos : public ListaFixture {
protected:
    // A control over 30 records, 6 to a page (LargeChange 6), with its events logged.
    std::unique_ptr<ctrlLista> cargada(int n = 30)
    {
        datos(n);
        auto c = lista();
        c->CargarDatos();
        c->VScroll = [this] { log << QStringLiteral("VScroll"); };
        c->KeyUp = [this](std::int16_t& k, std::int16_t& s) { log << QStringLiteral("KeyUp %1 %2").arg(k).arg(s); };
        c->Click = [this] { log << QStringLiteral("Click"); };
        c->DblClick = [this] { log << QStringLiteral("DblClick"); };
        c->KeyDown = [this](std::int16_t& k, std::int16_t&) { log << QStringLiteral("KeyDown %1").arg(k); };
        c->MouseDown = [this](std::int16_t& b, std::int16_t&, float& x, float&) {
            log << QStringLiteral("MouseDown %1 %2").arg(b).arg(double(x));
        };
        return c;
    }
    static QString clave(const rt::CollectionRef& e)
    {
        return e ? e->item(QStringLiteral("CODIGO")).toText() : QStringLiteral("Nothing");
    }
    QStringList log;
};

TEST_F(Eventos, PageKeysHomeAndEndGiveTheVectors)
{
    auto c = cargada();
    auto& barra = c->scbLista();
    ASSERT_EQ(barra.LargeChange(), 6);
    c->grdLista_KeyUp(34, 0);
    EXPECT_EQ(barra.Value(), 5);
    EXPECT_EQ(c->grdLista().rowSel(), c->FirstRow());
    EXPECT_EQ(log, QStringList({QStringLiteral("VScroll"), QStringLiteral("KeyUp 34 0")}));
    barra.setValue(10);
    log.clear();
    c->grdLista_KeyUp(33, 0);
    EXPECT_EQ(barra.Value(), 5);
    EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow(), 0), QStringLiteral("6"));
    c->grdLista_KeyUp(35, 0);
    EXPECT_EQ(barra.Value(), barra.Max());
    EXPECT_EQ(c->grdLista().rowSel(), c->LastRow());
    EXPECT_EQ(c->intRegistroActual(), 30);
    c->grdLista_KeyUp(36, 0);
    EXPECT_EQ(barra.Value(), 0);
    EXPECT_EQ(c->grdLista().rowSel(), c->FirstRow());
    EXPECT_EQ(c->intRegistroActual(), 1);
    // Page Up at the top and Page Down at the end stay within the bar.
    c->grdLista_KeyUp(33, 0);
    EXPECT_EQ(barra.Value(), 0);
    c->grdLista_KeyUp(35, 0);
    c->grdLista_KeyUp(34, 0);
    EXPECT_EQ(barra.Value(), barra.Max());
    // Any other key only raises KeyUp.
    log.clear();
    c->grdLista_KeyUp(65, 1);
    EXPECT_EQ(log, QStringList({QStringLiteral("KeyUp 65 1")}));
}

TEST_F(Eventos, PageClickInTheBarMovesLikeTheKeyFromWhereTheBarWas)
{
    auto c = cargada();
    c->scbLista().clicEnPagina(6);  // a click below the thumb at 0
    EXPECT_EQ(c->scbLista().Value(), 5);
    EXPECT_EQ(log.last(), QStringLiteral("KeyUp 34 0"));
    c->scbLista().clicEnPagina(11);  // another click below: 5 + 6
    EXPECT_EQ(c->scbLista().Value(), 10);
    c->scbLista().clicEnPagina(4);  // one above: 10 - 6
    EXPECT_EQ(c->scbLista().Value(), 5);
    EXPECT_EQ(log.last(), QStringLiteral("KeyUp 33 0"));
    // The code moving the bar by a page's length is no click: the page at that value shows.
    log.clear();
    c->scbLista().setValue(11);
    EXPECT_EQ(c->scbLista().Value(), 11);
    EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow(), 0), QStringLiteral("12"));
    EXPECT_FALSE(log.contains(QStringLiteral("KeyUp 34 0"))) << log.join(u'|').toStdString();
    // Page Down, one step of the bar, then Home: the first record heads the page.
    c->scbLista().setValue(0);
    c->grdLista_KeyUp(34, 0);
    c->scbLista().setValue(c->scbLista().Value() + 1);
    c->grdLista_KeyUp(36, 0);
    EXPECT_EQ(c->scbLista().Value(), 0);
    EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow(), 0), QStringLiteral("1"));
}

// A row the owner changes before it is shown keeps the change: the same row is shown, searched
// and printed again until the rows are read anew.
TEST_F(Eventos, RowsHandedToBeforeShowKeepTheOwnersChanges)
{
    auto c = cargada();
    int entregas = 0;
    c->BeforeShow = [&](rt::CollectionRef& fila) {
        ++entregas;
        if (fila->item(QStringLiteral("CODIGO")).toText() == u"3" && fila->item(QStringLiteral("NOMBRE")).toText() == u"GOMEZ")
            fila->itemRef(QStringLiteral("NOMBRE")) = QStringLiteral("*GOMEZ");
    };
    c->scbLista().setValue(0);
    c->grdLista_KeyUp(34, 0);
    c->grdLista_KeyUp(36, 0);
    EXPECT_GT(entregas, 0);
    EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow() + 2, 2), QStringLiteral("*GOMEZ"));
    // The owner changes the row it was handed once more, outside the event: the next page
    // shows that too.
    rt::CollectionRef tercera = c->colDatos()->object<rt::Collection>(3);
    tercera->itemRef(QStringLiteral("NOMBRE")) = QStringLiteral("CAMBIADO");
    c->grdLista_KeyUp(34, 0);
    c->grdLista_KeyUp(36, 0);
    EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow() + 2, 2), QStringLiteral("CAMBIADO"));
    QString buscado = QStringLiteral("cambiado");
    c->Buscar(buscado, QStringLiteral("NOMBRE"), 1, false);
    EXPECT_EQ(c->intRegistroActual(), 3);
    // A new load reads the rows again.
    c->CargarDatos();
    EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow() + 2, 2), QStringLiteral("*GOMEZ"));
}

TEST_F(Eventos, SpareRowsScrollByOneRecordWithOnePageLoad)
{
    auto c = cargada();
    auto& g = c->grdLista();
    c->scbLista().setValue(3);
    c->SeleccionarFilaGrid(g, c->LastRow());
    log.clear();
    g.setRow(g.rows() - 1);  // the arrow moved the cursor onto the spare row below
    EXPECT_EQ(c->scbLista().Value(), 4);
    EXPECT_EQ(g.row(), c->LastRow());
    EXPECT_EQ(log.count(QStringLiteral("VScroll")), 1);
    EXPECT_EQ(c->intRegistroActual(), 4 + 6);
    EXPECT_EQ(c->grdSelec().textMatrix(0, 0), QStringLiteral("10"));

    c->SeleccionarFilaGrid(g, c->FirstRow());
    log.clear();
    g.setRow(c->FirstRow() - 1);  // onto the spare row above
    EXPECT_EQ(c->scbLista().Value(), 3);
    EXPECT_EQ(g.row(), c->FirstRow());
    EXPECT_EQ(log.count(QStringLiteral("VScroll")), 1);
    EXPECT_EQ(c->intRegistroActual(), 4);

    c->grdLista_KeyUp(36, 0);
    g.setRow(c->FirstRow() - 1);  // at Min the page stays
    EXPECT_EQ(c->scbLista().Value(), 0);
    EXPECT_EQ(g.row(), c->FirstRow());
    EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow(), 0), QStringLiteral("1"));
}

TEST_F(Eventos, SelectingARowFillsTheStripAndTheNeighbours)
{
    auto c = cargada();
    c->scbLista().setValue(12);  // records 13 to 18 on the page
    const int posicion = c->rsLista()->absolutePosition();
    c->grdLista().setRow(c->FirstRow() + 2);
    c->grdLista_Click();
    EXPECT_EQ(log.last(), QStringLiteral("Click"));
    EXPECT_EQ(c->intRegistroActual(), 15);
    EXPECT_EQ(c->grdSelec().textMatrix(0, 0), QStringLiteral("15"));
    EXPECT_EQ(c->grdSelec().textMatrix(0, 1), QStringLiteral("00000015A"));
    EXPECT_EQ(clave(c->colElementoAnterior()), QStringLiteral("14"));
    EXPECT_EQ(clave(c->colElementoSiguiente()), QStringLiteral("16"));
    EXPECT_EQ(clave(c->colElementoSeleccionado()), QStringLiteral("15"));
    // The recordset stands where it stood.
    EXPECT_EQ(c->rsLista()->absolutePosition(), posicion);

    // A click on the header selects nothing and still raises Click.
    log.clear();
    c->grdLista().setRow(0);
    c->grdLista_Click();
    EXPECT_EQ(log, QStringList({QStringLiteral("Click")}));

    c->grdLista_KeyUp(36, 0);
    EXPECT_EQ(clave(c->colElementoAnterior()), QStringLiteral("Nothing"));
    c->grdLista_KeyUp(35, 0);
    EXPECT_EQ(clave(c->colElementoSiguiente()), QStringLiteral("Nothing"));
    EXPECT_EQ(clave(c->colElementoSeleccionado()), QStringLiteral("30"));
}

TEST_F(Eventos, RelaysCarryTheGridsArguments)
{
    auto c = cargada();
    c->grdLista_MouseDown(2, 1, 120.0f, 45.0f);
    c->grdLista_KeyDown(40, 0);
    c->grdLista_DblClick();
    EXPECT_EQ(log, QStringList({QStringLiteral("MouseDown 2 120"), QStringLiteral("KeyDown 40"), QStringLiteral("DblClick")}));
}

TEST_F(Eventos, SidewaysScrollMovesTheStripAndRaisesHScroll)
{
    auto c = cargada();
    int hscroll = 0;
    c->HScroll = [&] { ++hscroll; };
    c->grdLista().setLeftCol(3);  // the user scrolled the grid sideways
    EXPECT_EQ(c->LeftCol(), 3);
    EXPECT_EQ(c->grdSelec().leftCol(), 3);
    EXPECT_EQ(c->grdSelec().scrollBars(), 0);
    EXPECT_EQ(hscroll, 1);
    c->Clear();
    EXPECT_EQ(c->grdLista().textMatrix(0, 1), QString());
}

TEST_F(Eventos, EmptyKeyCellClearsTheCurrentRecord)
{
    auto c = cargada();
    c->grdSelec().setTextMatrix(0, 0, QString());
    c->grdLista_SelChange();
    EXPECT_EQ(c->intRegistroActual(), 0);
    EXPECT_EQ(c->grdLista().rowSel(), c->FirstRow());
}

class Posicion : public Eventos {};

TEST_F(Posicion, KeysFindTheRecordOnItsPage)
{
    auto c = cargada(100);
    ASSERT_EQ(c->Rows(), 7);
    auto seleccion = rt::newCollection();
    c->InicializarColeccionSeleccion(*seleccion);
    c->ModificarCampoElementoSel(*seleccion, QStringLiteral("NIF"), QStringLiteral("00000051A"));
    c->Posicionar(seleccion);
    EXPECT_EQ(c->intRegistroActual(), 51);
    EXPECT_EQ(c->scbLista().Value(), 50);
    EXPECT_EQ(c->grdLista().textMatrix(c->grdLista().rowSel(), 0), QStringLiteral("51"));

    // Near the end the last page is shown with the record on it (RC 100, Rows 7).
    for (int nif : {94, 95, 100}) {
        SCOPED_TRACE(nif);
        c->ModificarCampoElementoSel(*seleccion, QStringLiteral("NIF"), QStringLiteral("%1A").arg(nif, 8, 10, QChar(u'0')));
        c->Posicionar(seleccion);
        EXPECT_EQ(c->intRegistroActual(), nif);
        EXPECT_EQ(c->grdLista().textMatrix(c->grdLista().rowSel(), 0), QString::number(nif));
    }
    // No match leaves the list as it was; text keys compare as the database does.
    c->ModificarCampoElementoSel(*seleccion, QStringLiteral("NIF"), QStringLiteral("NADA"));
    c->Posicionar(seleccion);
    EXPECT_EQ(c->intRegistroActual(), 100);
    c->ModificarCampoElementoSel(*seleccion, QStringLiteral("NIF"), QStringLiteral("00000007a"));
    c->Posicionar(seleccion);
    EXPECT_EQ(c->intRegistroActual(), 7);
    // Nothing given: the current record is found again.
    c->Posicionar(nullptr);
    EXPECT_EQ(c->intRegistroActual(), 7);
    EXPECT_TRUE(cajas->shown().empty()) << cajas->texts().join(u'|').toStdString();
}

TEST_F(Posicion, LiteralsByColumnType)
{
    auto c = cargada(3);
    EXPECT_EQ(c->ValidarTipo(QStringLiteral("NOMBRE"), QStringLiteral("O'NEIL")), QStringLiteral("'O''NEIL'"));
    EXPECT_EQ(c->ValidarTipo(QStringLiteral("FECHA"), QStringLiteral("01/02/2003")), QStringLiteral("#01/02/2003#"));
    EXPECT_EQ(c->ValidarTipo(QStringLiteral("CODIGO"), QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_EQ(c->ValidarTipo(QStringLiteral("NINGUNO"), QStringLiteral("x")), QStringLiteral("'x'"));
    EXPECT_EQ(c->booTipo(QStringLiteral("IMPORTE")), 3);
    EXPECT_EQ(c->booTipo(QStringLiteral("importe")), 0);
    EXPECT_EQ(c->intBuscarClave(0), 0);
    EXPECT_EQ(c->intBuscarClave(4), 0);
    EXPECT_EQ(c->intBuscarClave(3), 3);
}

TEST_F(Posicion, MoreThan32767RecordsPageSearchAndPosition)
{
    auto c = cargada(40000);
    EXPECT_EQ(c->scbLista().Max(), 40000);
    c->grdLista_KeyUp(35, 0);
    EXPECT_EQ(c->intRegistroActual(), 40000);
    EXPECT_EQ(c->grdLista().textMatrix(c->LastRow(), 0), QStringLiteral("40000"));
    auto seleccion = rt::newCollection();
    c->ModificarCampoElementoSel(*seleccion, QStringLiteral("NIF"), QStringLiteral("00035000A"));
    c->Posicionar(seleccion);
    EXPECT_EQ(c->intRegistroActual(), 35000);
    EXPECT_EQ(clave(c->colElementoSiguiente()), QStringLiteral("35001"));
    QString texto = QStringLiteral("00039999");
    c->Buscar(texto, QStringLiteral("NIF"), 2, false);
    EXPECT_EQ(c->intRegistroActual(), 39999);
    EXPECT_EQ(c->grdLista().textMatrix(c->grdLista().rowSel(), 0), QStringLiteral("39999"));
}

} // namespace
