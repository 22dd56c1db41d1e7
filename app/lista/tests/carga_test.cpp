#include "Fixture.h"

#include "forms/FakeForm.h"
#include "runtime/Text.h"

namespace {

class Configuracion : public ListaFixture {};

TEST_F(Configuracion, AlignmentsWidthsAndCaptionsByLanguage)
{
    definir("ALIN", {
                        {1, "I", 0, 900, "NIF", "IMP", "", "a", "a"},
                        {2, "D", 0, 900, "NOMBRE", "STR", "x", "b", "b"},
                        {3, "C", 0, 900, "IMPORTE", "STR", "", "c", "c"},
                        {4, "Z", 0, 900, "FECHA", "STR", "", "d", "d"},
                        {5, "", 0, 900, "CODIGO", "FE", "", "e", "e"},
                        {6, "", 0, 900, "X1", "IMP", "", "f", "f"},
                        {7, "", 0, 900, "X2", "BO", "", "g", "g"},
                        {8, "", 0, -1, "X3", "STR", "", "h", "h"},
                        {9, "", 0, 0, "X4", "STR", "", "i", "i"},
                    });
    auto c = lista(1575, "C", "ALIN");
    auto& g = c->grdLista();
    ASSERT_EQ(g.cols(), 10);
    EXPECT_EQ(g.colWidth(0), 0);
    const int esperadas[] = {1, 7, 4, 4, 4, 7, ui::FlexGridModel::General};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(g.colAlignment(i + 1), esperadas[i]) << i + 1;
    EXPECT_EQ(g.colWidth(8), ui::FlexGridModel::DefaultColWidth);  // negative: the grid's default
    EXPECT_EQ(g.colWidth(9), 0);
    EXPECT_EQ(c->lngAnchoTotal(), 7 * 900);
    EXPECT_EQ(g.textMatrix(0, 1), QStringLiteral("a"));
    ASSERT_EQ(c->colClaves()->count(), 1);  // "x" marks a key like "X"
    EXPECT_EQ(c->colClaves()->item(1).toText(), QStringLiteral("NOMBRE"));

    auto eus = lista(1575, "eus");
    EXPECT_EQ(eus->grdLista().textMatrix(0, 2), QStringLiteral("Izena"));
    EXPECT_EQ(eus->lblNRegCaption(0), QStringLiteral("Erregistro kop.:"));
    eus->setIdioma(QStringLiteral("X"));  // another text keeps the language in force
    EXPECT_EQ(eus->intIdioma(), 100);
    EXPECT_EQ(eus->Idioma(), QStringLiteral("X"));
    eus->setIdioma(QStringLiteral("c"));
    EXPECT_EQ(eus->lblNRegCaption(0), QStringLiteral("Núm. Registros:"));
    EXPECT_EQ(eus->grdLista().textMatrix(0, 2), QStringLiteral("Izena"));  // captions stay as configured
}

TEST_F(Configuracion, QuotedNameDuplicateOriginAndMissingList)
{
    definir("O'LISTA", {
                           {1, "", 0, 900, "NIF", "STR", "", "uno", ""},
                           {2, "", 0, 900, "NIF", "STR", "", "dos", ""},
                       });
    auto c = lista(1575, "C", "O'LISTA");
    ASSERT_EQ(c->Definicion()->count(), 1);
    EXPECT_EQ(cajas->count(), 1u) << cajas->texts().join(u'|').toStdString();  // the duplicate is reported and left out
    auto vacia = lista(1575, "C", "NINGUNA");
    EXPECT_EQ(vacia->grdLista().cols(), 1);
    EXPECT_EQ(vacia->Definicion()->count(), 0);
}

// A field of a definition row that cannot be read is reported; the column keeps the others.
TEST_F(Configuracion, AFailingFieldKeepsThePartlyFilledColumn)
{
    definir("LSTFALLO", {
                            {1, "", 10, 1200, "NIF", "STR", "X", "NIF", "IFZ"},
                            {2, "D", 20, 2500, "NOMBRE", "TXT", "", "Nombre", "Izena"},
                        });
    lectura->execute(QStringLiteral("UPDATE DefGListas SET dgMaxLong = 1e12 WHERE dgNombre = 'LSTFALLO' AND dgPosicion = 2"));
    auto c = lista(1575, "C", "LSTFALLO");
    ASSERT_EQ(c->Definicion()->count(), 2);
    EXPECT_EQ(cajas->count(), 1u) << cajas->texts().join(u'|').toStdString();
    auto d = c->Definicion()->object<clsControlLista>(QStringLiteral("NOMBRE"));
    EXPECT_EQ(d->intIndex(), 2);
    EXPECT_EQ(d->intMaxLong(), 0);
    EXPECT_EQ(d->lngAncho(), 2500);
    EXPECT_EQ(d->strAlineacion(), QStringLiteral("D"));
    EXPECT_EQ(d->strEtiqueta(), QStringLiteral("Nombre"));
    EXPECT_EQ(c->grdLista().textMatrix(0, 2), QStringLiteral("Nombre"));
    EXPECT_EQ(c->grdLista().colAlignment(2), 7);
}

class Carga : public ListaFixture {};

TEST_F(Carga, BuiltStatementWhereAndCount)
{
    datos(30);
    auto c = lista();
    c->setStrSQLWhere(QStringLiteral("PERCEPTOR.CODIGO <= 20"));
    c->CargarDatos();
    EXPECT_EQ(c->strSQLSelect(),
              QStringLiteral("Select PERCEPTOR.NIF,PERCEPTOR.NOMBRE,PERCEPTOR.IMPORTE,PERCEPTOR.FECHA,PERCEPTOR.CODIGO "
                             "from PERCEPTOR"));
    EXPECT_EQ(c->lngNumRegistros(), 20);
    EXPECT_EQ(c->lblNRegCaption(1), QStringLiteral("20"));
    EXPECT_EQ(c->scbLista().Max(), 20);
    EXPECT_EQ(c->colDatos()->count(), 20);
    auto fila = c->colDatos()->object<rt::Collection>(3);
    EXPECT_EQ(fila->item(QStringLiteral("K_CLAVE")).toText(), QStringLiteral("3"));
    EXPECT_EQ(fila->count(), 6);
    // The amount column is shown formatted, the hidden column still filled.
    EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow(), 3), QStringLiteral("1.000,50"));
    EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow(), 5), QStringLiteral("1"));
    EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow(), 0), QStringLiteral("1"));
    EXPECT_TRUE(cajas->shown().empty()) << cajas->texts().join(u'|').toStdString();
}

TEST_F(Carga, AllRowsAtRMinusOnePagedAtR)
{
    datos(6);  // 1575 / 225 = 7 rows: six records fit
    auto c = lista();
    c->CargarDatos();
    EXPECT_FALSE(c->booPaginado());
    EXPECT_FALSE(c->scbLista().pieza.visible);
    EXPECT_EQ(c->grdLista().rows(), 7);
    EXPECT_EQ(c->FirstRow(), 1);
    EXPECT_EQ(c->LastRow(), 6);
    EXPECT_EQ(c->grdLista().textMatrix(6, 0), QStringLiteral("6"));

    datos(1);  // now 7 records: paged, 6 to a page
    c->CargarDatos();
    EXPECT_TRUE(c->booPaginado());
    EXPECT_TRUE(c->scbLista().pieza.visible);
    EXPECT_EQ(c->grdLista().rows(), 9);
    EXPECT_EQ(c->FirstRow(), 2);
    EXPECT_EQ(c->LastRow(), 7);
    EXPECT_EQ(c->scbLista().LargeChange(), 6);
    EXPECT_EQ(c->scbLista().Max(), 7);
}

TEST_F(Carga, PageStartsByBarPosition)
{
    datos(30);
    auto c = lista();
    c->CargarDatos();
    struct Caso {
        int valor, inicio, barra;
    };
    // a: a whole page remains; b: the bar on the last record; c: less than a page remains;
    // a page ending on the last record puts the bar on its Max.
    const Caso casos[] = {{10, 10, 10}, {29, 23, 23}, {26, 24, 26}, {24, 24, 30}, {3, 3, 3}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.valor);
        c->scbLista().setValue(k.valor);
        EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow(), 0), QString::number(k.inicio + 1));
        EXPECT_EQ(c->scbLista().Value(), k.barra);
    }
}

TEST_F(Carga, EmptyResultDisablesAndTheNextLoadRestores)
{
    auto formulario = std::make_shared<ui::FakeForm>(QStringLiteral("F_PERCEPTOR_LISTA"));
    auto cmd1 = formulario->add(QStringLiteral("COMMANDBUTTON"), QStringLiteral("CMD"), 1);
    auto c = lista();
    c->setObjFormulario(formulario);
    c->AddControlDependiente(QStringLiteral("CMD"), 1);
    c->setVisibleSel(false);
    datos(20);
    c->CargarDatos();
    const int alto = c->Alto(), filas = c->grdLista().rows();

    escritura->execute(QStringLiteral("DELETE FROM PERCEPTOR"));
    c->CargarDatos();
    EXPECT_FALSE(c->booPaginado());
    EXPECT_EQ(c->grdLista().rows(), 1);
    EXPECT_FALSE(c->piezaGrdLista().enabled);
    EXPECT_FALSE(c->cmdBuscar().enabled);
    EXPECT_FALSE(c->cmdOrden().enabled);
    EXPECT_FALSE(c->cmdImprimirLista().enabled);
    EXPECT_FALSE(c->scbLista().pieza.visible);
    EXPECT_FALSE(c->VisibleNReg());
    EXPECT_FALSE(c->fraNumReg().visible);
    EXPECT_EQ(c->lblNRegCaption(1), QStringLiteral("0"));
    EXPECT_FALSE(ui::toBool(cmd1->get(QStringLiteral("Enabled"))));

    datos(20);
    c->CargarDatos();
    EXPECT_TRUE(c->booPaginado());
    EXPECT_TRUE(c->piezaGrdLista().enabled);
    EXPECT_TRUE(c->cmdBuscar().enabled);
    EXPECT_TRUE(c->scbLista().pieza.visible);
    EXPECT_TRUE(c->VisibleNReg());
    EXPECT_TRUE(c->fraNumReg().visible);
    EXPECT_FALSE(c->VisibleSel());
    EXPECT_EQ(c->Alto(), alto);
    EXPECT_EQ(c->grdLista().rows(), filas);
    EXPECT_TRUE(ui::toBool(cmd1->get(QStringLiteral("Enabled"))));
    EXPECT_TRUE(cajas->shown().empty()) << cajas->texts().join(u'|').toStdString();
}

TEST_F(Carga, FailedLoadSaysSoBeforeDisabling)
{
    escritura->execute(QStringLiteral("DROP TABLE PERCEPTOR"));
    auto c = lista();
    c->CargarDatos();
    ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join(u'|').toStdString();
    EXPECT_TRUE(cajas->last().text.endsWith(QStringLiteral("\r\nen ctrlLista.CargarDatos.\r\n")));
    EXPECT_EQ(cajas->last().title, QStringLiteral("Error"));
    EXPECT_FALSE(c->cmdBuscar().enabled);
}

TEST_F(Carga, ShrinkingReloadMovesTheCurrentRecordBack)
{
    datos(12);
    auto c = lista();
    c->CargarDatos();
    c->scbLista().setValue(7);
    c->SeleccionarFilaGrid(c->grdLista(), 6);  // the last page starts at record 7
    ASSERT_EQ(c->intRegistroActual(), 11);
    escritura->execute(QStringLiteral("DELETE FROM PERCEPTOR WHERE CODIGO > 10"));
    c->CargarDatos();
    EXPECT_EQ(c->intRegistroActual(), 10);
    ASSERT_TRUE(c->colElementoSeleccionado());
    EXPECT_EQ(c->colElementoSeleccionado()->item(QStringLiteral("CODIGO")).toText(), QStringLiteral("10"));
    EXPECT_FALSE(c->colElementoSiguiente());
}

} // namespace
