// The grid controller over a fake SQL manager and store: loading, re-selection, dependent
// controls, conditions; and its fixed-pitch listing captured by the recording printer.
#include "Entorno.h"
#include "clsControladorGrid.h"
#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"

#include "printer/Printer.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <gtest/gtest.h>

namespace {

// Maps the query's columns, in order, onto CLAVE, C01..C09 and IMP of kind LISTADO.
struct SqlPrueba : GestorConexionesSQL {
    // Statements in the order they were built. One is appended only when the build succeeds, so a
    // refused condition leaves the list as it was.
    QStringList consultas;
    // Answers the same way for every mapping and kind: C01 becomes COL_C01. That is where the
    // column in the expected statements comes from.
    QString strNombreCampoBas(const QString&, const QString&, const QString& p) override { return "COL_" + p; }
    bool booGenerarCONSULTA(const QString& c, rt::Collection&, rt::Collection&, rt::Collection& where, clsgestorObjetos&,
                            QString& sql) override
    {
        QStringList partes;
        for (const rt::Variant& w : where) {
            const auto r = w.as<rt::Collection>();
            // A condition without its column makes the whole build fail before sql or consultas is
            // touched. The load with condition C03 below relies on this.
            if (!r->contains("CAMPO"))
                return false;
            // The three parts are joined without adding blanks, so the operator must bring its
            // own: " = " gives "COL_C01 = x", while "<" gives "COL_C02<z".
            partes << r->item("CAMPO").toText() + r->item("OPERADOR").toText() + r->item("VALOR").toText();
        }
        sql = "SELECT " + c + " WHERE " + partes.join(" AND ");
        consultas << sql;
        return true;
    }
    // Reads the row by position, counting from 1: item 1 is the key, items 2 to 10 are the texts
    // and item 11 is the amount. A row must therefore hold eleven values in that order, as fila()
    // builds them.
    rt::Variant booBAS_MEM(const QString&, rt::Collection& bas, rt::Collection& mem, clsgestorObjetos& g) override
    {
        auto& o = *mem.object<rt::Collection>("LISTADO");
        // The key is stored as a number, not as text. Re-selection depends on that type: the
        // number 3 finds its row and the text "3" does not.
        g.AsignarValor("LISTADO", "CLAVE", rt::clng(bas.item(1).toText()), o);
        for (int i = 1; i <= 9; ++i)
            g.AsignarValor("LISTADO", QString("C%1").arg(i, 2, 10, QChar('0')), bas.item(i + 1).toText(), o);
        // The parse result is dereferenced unchecked, so test rows must carry a readable amount
        // with a point as decimal sign, such as "1234.5".
        g.AsignarValor("LISTADO", "IMP", *rt::Amount::parse(bas.item(11).toText()), o);
        return true;
    }
};

// Ignores the statement and hands back filas as they stand. The order of the rows is therefore the
// one each test writes, whatever order is passed to CargarGrid.
struct AlmacenPrueba : AlmacenConsultas {
    QList<QStringList> filas;
    bool booRecuperarDatosSQL(const QString&, rt::Collection& d) override
    {
        // Emptied first, so that a collection used for a second load does not keep the rows of the
        // first.
        d.clear();
        for (const QStringList& f : filas) {
            auto r = rt::newCollection();
            for (const QString& v : f)
                r->add(v);
            d.add(r);
        }
        return true;
    }
};

// Builds one row of eleven texts: fila(2, "5") gives "2", "F2C1" to "F2C9" and "5". Each text
// names its row and column, so a misplaced cell shows at once.
QStringList fila(int clave, const QString& importe)
{
    QStringList f{QString::number(clave)};
    for (int i = 1; i <= 9; ++i)
        f << QString("F%1C%2").arg(clave).arg(i);
    return f << importe;
}

// The controller is declared after the managers, the window and the grid whose addresses it
// receives, so it is destroyed before them. Keep that order when adding members.
struct Grid {
    Entorno e;
    SqlPrueba sql;
    AlmacenPrueba almacen;
    ui::FakeForm ventana{"F_LISTA_PRUEBA"};
    ui::FlexGridModel grid;
    clsControladorGrid ctl;
    rt::Collection orden;

    // Columns and the C01 condition go in before Inicializar, which supplies the column COL_C01
    // for a condition added without one. Dependent controls and the selection position are added
    // after it.
    Grid()
    {
        e.cargar();
        // One column for the key, nine for the texts and one for the amount. The controller counts
        // columns from 1 and the grid from 0, so AddColumna(11, ...) shows up as colAlignment(10).
        grid.setCols(11);
        grid.setFixedCols(0);
        ventana.add("COMMANDBUTTON", "cmdModificar");
        ventana.add("COMMANDBUTTON", "cmd", 2);
        ctl.AddColumna(1, 0, 0);      // the key stays hidden
        ctl.AddColumna(11, 1500, 7);  // amounts to the right
        ctl.AddCondicionConsulta("C01", " = ", QString("x"));
        ctl.Inicializar(&e.pantallas, &sql, &almacen, &e.objetos, &ventana, "LISTADO", "LISTADO", "C", &grid);
        // An index of -1 goes with a control that has none; the 2 below is the index "cmd" was
        // added with.
        ctl.AddControlDependiente("cmdModificar", -1);
        ctl.AddControlDependiente("cmd", 2);
        // The window has no such control. The loads below still expect no box, so a missing
        // dependent control is passed over silently.
        ctl.AddControlDependiente("cmdFalta", -1);
        ctl.AddCampoSeleccion(1);
        orden.add(QString("NOMBRE"));
    }
    // False as soon as one of the two is disabled, so it cannot prove that both are. The check
    // without rows asks each control by itself for that reason.
    bool dependientes() const { return ventana.fake("cmdModificar")->get("Enabled").asBoolean() && ventana.fake("cmd", 2)->get("Enabled").asBoolean(); }
};

} // namespace

TEST(ControladorGrid, LoadsRowsSelectsAgainAndEnablesDependentControls)
{
    // Declared before the fixture, so that a box shown while the fixture is being set up is
    // counted too.
    rt::ScopedRecordingBoxes boxes;
    Grid g;
    EXPECT_EQ(g.grid.colWidth(0), 0);
    EXPECT_EQ(g.grid.colAlignment(10), 7);
    g.almacen.filas = {fila(1, "10"), fila(2, "1234.5"), fila(3, "0")};
    g.ctl.CargarGrid(g.orden);
    EXPECT_EQ(g.sql.consultas, QStringList{"SELECT LISTADO WHERE COL_C01 = x"});
    EXPECT_EQ(g.ctl.lngFilas(), 3);
    EXPECT_EQ(g.grid.rows(), 4);
    EXPECT_EQ(g.grid.textMatrix(0, 1), "Columna 1");
    EXPECT_EQ(g.grid.textMatrix(0, 10), "Importe total");
    EXPECT_EQ(g.grid.textMatrix(2, 0), "2");
    EXPECT_EQ(g.grid.textMatrix(2, 10), "1.234,50");
    // An amount of zero is shown as an empty cell, not as "0,00".
    EXPECT_EQ(g.grid.textMatrix(3, 10), "");
    // No selection values were given yet, so the first row is selected.
    EXPECT_EQ(g.ctl.lngFilaSeleccionada(), 1);
    EXPECT_EQ(g.grid.colSel(), 10);
    EXPECT_TRUE(g.dependientes());
    EXPECT_EQ(g.ctl.Datos->object<rt::Collection>(2)->item("C01").toText(), "F2C1");

    // The row of key 3 is selected again after the order changed; loading again never adds rows.
    g.ctl.ValoresSeleccion_RESET();
    g.ctl.ValoresSeleccion_ADD(std::int32_t(3));
    g.almacen.filas = {fila(3, "0"), fila(1, "10"), fila(2, "5")};
    g.ctl.CargarGrid(g.orden);
    EXPECT_EQ(g.grid.rows(), 4);
    EXPECT_EQ(g.ctl.lngFilaSeleccionada(), 1);
    // Row 1 is also the fallback when nothing matches, so the previous order alone would prove
    // little. With key 3 in the last row, only a real match can give 3.
    g.almacen.filas = {fila(1, "10"), fila(2, "5"), fila(3, "0")};
    g.ctl.CargarGrid(g.orden);
    EXPECT_EQ(g.ctl.lngFilaSeleccionada(), 3);
    // A text never equals a number; more values than positions select the first row.
    g.ctl.ValoresSeleccion_RESET();
    // The rows are still those of the last load, with key 3 in row 3: a match would give 3, the
    // fallback gives 1.
    g.ctl.ValoresSeleccion_ADD(QString("3"));
    g.ctl.CargarGrid(g.orden);
    EXPECT_EQ(g.ctl.lngFilaSeleccionada(), 1);
    g.ctl.ValoresSeleccion_RESET();
    // The fixture registers a single selection position, so the second value has no column to be
    // compared with, although the first would match.
    g.ctl.ValoresSeleccion_ADD(std::int32_t(3));
    g.ctl.ValoresSeleccion_ADD(std::int32_t(3));
    g.ctl.CargarGrid(g.orden);
    EXPECT_EQ(g.ctl.lngFilaSeleccionada(), 1);
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();

    // No rows: the header and one empty row, the dependent controls disabled.
    g.almacen.filas.clear();
    g.ctl.CargarGrid(g.orden);
    EXPECT_EQ(g.ctl.lngFilas(), 0);
    EXPECT_EQ(g.grid.rows(), 2);
    EXPECT_EQ(g.grid.textMatrix(0, 1), "Columna 1");
    for (int c = 0; c < g.grid.cols(); ++c)
        EXPECT_EQ(g.grid.textMatrix(1, c), "");
    EXPECT_FALSE(g.ventana.fake("cmdModificar")->get("Enabled").asBoolean());
    EXPECT_FALSE(g.ventana.fake("cmd", 2)->get("Enabled").asBoolean());
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(ControladorGrid, TopRowConditionsAndTheirFailures)
{
    rt::ScopedRecordingBoxes boxes;
    Grid g;
    // A view three rows high makes row 2 visible from the top and leaves row 8 outside it, which
    // are the two cases the scrolling has to tell apart.
    g.grid.setViewHeight(3 * ui::FlexGridModel::DefaultRowHeight);
    for (int i = 1; i <= 10; ++i)
        g.almacen.filas << fila(i, "1");
    g.ctl.ValoresSeleccion_ADD(std::int32_t(2));
    g.ctl.CargarGrid(g.orden, true);
    EXPECT_EQ(g.grid.topRow(), 1);  // visible already: no scrolling
    g.ctl.ValoresSeleccion_RESET();
    g.ctl.ValoresSeleccion_ADD(std::int32_t(8));
    g.ctl.CargarGrid(g.orden, true);
    // A selected row outside the view becomes the top row itself; it is not merely brought to the
    // lower edge.
    EXPECT_EQ(g.grid.topRow(), 8);
    EXPECT_EQ(g.ctl.lngFilaSeleccionada(), 8);

    // Two conditions on one property: only the first goes.
    g.ctl.AddCondicionConsulta("C02", ">", QString("a"), "COL_C02");
    // Both conditions name their column because they are added after the set-up, which is when a
    // missing one would have been filled in.
    g.ctl.AddCondicionConsulta("C02", "<", QString("z"), "COL_C02");
    g.ctl.RemoveCondicionConsulta("C02");
    g.ctl.CargarGrid(g.orden);
    EXPECT_EQ(g.sql.consultas.last(), "SELECT LISTADO WHERE COL_C01 = x AND COL_C02<z");
    EXPECT_EQ(boxes->count(), 0u);

    // A condition added after the set-up without its column: no query, no rows.
    g.ctl.AddCondicionConsulta("C03", "=", QString("b"));
    g.ctl.CargarGrid(g.orden);
    EXPECT_EQ(g.ctl.lngFilas(), 0);
    EXPECT_FALSE(g.dependientes());

    // A condition that brings its column before the set-up keeps it, after the box.
    clsControladorGrid otro;
    otro.AddCondicionConsulta("C01", "=", QString("x"), "MIA");
    otro.Inicializar(&g.e.pantallas, &g.sql, &g.almacen, &g.e.objetos, &g.ventana, "LISTADO", "LISTADO", "C", &g.grid);
    // The recorder was not cleared since the start of the test, so this single title also shows
    // that the load refused for lack of a column raised no box.
    EXPECT_EQ(boxes->titles(), QStringList{"Inicialización del Grid ..."});
}

// A call before the set-up, or a mapping the screen manager has no interface for, shows
// error 91 in the box of the step and returns without touching a missing object.
TEST(ControladorGrid, MissingManagersAndInterfacesRaiseError91InTheBox)
{
    const QString sinObjeto = rt::errorDescription(rt::errObjectNotSet);
    {
        rt::ScopedRecordingBoxes boxes;
        prn::ScopedRecordingPrinter impresora;
        clsControladorGrid ctl;
        rt::Collection orden;
        ctl.CargarGrid(orden);
        // One failing load passes through two steps, and each shows its own box, in this order and
        // with the same text.
        EXPECT_EQ(boxes->titles(), (QStringList{"Carga de una lista", "Cargar Grid"}));
        EXPECT_EQ(boxes->texts(), (QStringList{sinObjeto, sinObjeto}));
        EXPECT_EQ(ctl.lngFilas(), 0);
        EXPECT_EQ(ctl.lngFilaSeleccionada(), 0);

        boxes->clear();
        Entorno e;
        e.cargar();
        ui::FlexGridModel grid;
        rt::Collection filas, totales;
        // One empty row gives the listing something to print, so that it gets as far as needing
        // the objects the controller was never given.
        filas.add(rt::newCollection());
        ctl.ImprimirFlexGrid("T", "", grid, filas, e.objetos, "LISTADO", "C", totales, false);
        // Stops the test here if no box came, since first() on an empty list is not allowed. Only
        // the first box is checked; others may follow it.
        ASSERT_FALSE(boxes->texts().isEmpty());
        EXPECT_EQ(boxes->titles().first(), "Cargar Grid");
        EXPECT_EQ(boxes->texts().first(), sinObjeto);
    }

    rt::ScopedRecordingBoxes boxes;
    Grid g;
    g.almacen.filas = {fila(1, "10"), fila(2, "5")};
    g.ctl.CargarGrid(g.orden);
    ASSERT_EQ(g.grid.rows(), 3);
    // Removed after a good load, so the failure meets a grid that already holds two rows and must
    // be seen to drop them.
    g.e.pantallas.Interfaces.remove("LISTADO");
    g.ctl.CargarGrid(g.orden);
    EXPECT_EQ(boxes->titles(), QStringList{"Cargar Grid"});
    EXPECT_EQ(boxes->texts(), QStringList{sinObjeto});
    // The grid keeps its header and one empty row.
    EXPECT_EQ(g.grid.rows(), 2);
    EXPECT_EQ(g.grid.textMatrix(0, 1), "Columna 1");
    for (int c = 0; c < g.grid.cols(); ++c)
        EXPECT_EQ(g.grid.textMatrix(1, c), "");
}

TEST(ControladorGrid, ListingLinesAreFixedPitch)
{
    rt::ScopedRecordingBoxes boxes;
    prn::ScopedRecordingPrinter impresora;
    Grid g;
    g.almacen.filas = {fila(1, "1234.5"), fila(2, "10"), fila(3, "0")};
    g.ctl.CargarGrid(g.orden);
    rt::Collection totales;
    // Lower case and surrounding blanks are deliberate: the totals line below still adds up IMP.
    totales.add(QString(" imp "));
    g.ctl.ImprimirFlexGrid("Listado de prueba", "Segundo", g.grid, *g.ctl.Datos, g.e.objetos, "LISTADO", "C", totales, true);
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();

    // Rebuilds the expected cells of a line: each text is padded or cut to 12 characters after a
    // blank, and the amount is set right in 13, the length of "Importe total". That makes 9 x 13 +
    // 1 + 13 = 131 characters, and 136 with the five of the row number.
    auto celdas = [](const QStringList& textos, const QString& ultima) {
        QString s;
        for (const QString& t : textos)
            s += " " + t.leftJustified(12, ' ', true);
        return s + " " + ultima.rightJustified(13);
    };
    QStringList cabecera, primera;
    for (int i = 1; i <= 9; ++i) {
        cabecera << QString("Columna %1").arg(i);
        primera << QString("F1C%1").arg(i);
    }
    const QString guiones(141, '-');
    const auto lineas = impresora->lines();
    QStringList textos;
    QList<bool> negrita;
    for (const auto& l : lineas) {
        textos << l.text;
        negrita << l.font.bold;
    }
    // Must stop the test on a mismatch, because the lines below index up to 15.
    ASSERT_EQ(textos.size(), 16);
    EXPECT_EQ(textos[0], guiones);
    EXPECT_EQ(textos[1], "");
    // Titles are printed in capitals and centred over the 141 dashes: 62 + 17 + 62 here, 67 + 7 +
    // 67 for the second title.
    EXPECT_EQ(textos[2], QString(62, ' ') + "LISTADO DE PRUEBA" + QString(62, ' '));
    EXPECT_EQ(textos[3], "");
    EXPECT_EQ(textos[4], QString(67, ' ') + "SEGUNDO" + QString(67, ' '));
    EXPECT_EQ(textos[5], "");
    // The amount's column as wide as its title: titles print whole.
    EXPECT_EQ(textos[6], "     " + celdas(cabecera, "Importe total"));
    EXPECT_EQ(textos[7], guiones);
    EXPECT_EQ(textos[8], "");
    // The row number takes four places and a point, the same five characters the header and the
    // totals leave blank.
    EXPECT_EQ(textos[9], "   1." + celdas(primera, "1.234,50"));
    EXPECT_EQ(textos[11].left(5), "   3.");
    EXPECT_EQ(textos[12], "");
    EXPECT_EQ(textos[13], guiones);
    // 1234.5 + 10 + 0 = 1244.50; the row with an empty amount cell counts as zero.
    EXPECT_EQ(textos[14], "     " + celdas(QStringList(9, QString()), "1.244,50"));  // only the amount column is totalled
    EXPECT_EQ(textos[15], guiones);
    for (int i : {6, 9, 10, 11, 14})
        EXPECT_EQ(textos[i].size(), 136) << i;
    EXPECT_EQ(negrita, (QList<bool>{true, true, true, true, true, true, true, true, true, false, false, false, true, true,
                                    true, true}));
    EXPECT_EQ(lineas[0].font.name, "Courier new");
    EXPECT_EQ(lineas[0].font.size, 7.0);
    EXPECT_EQ(impresora->orientation(), prn::Orientation::Landscape);
    EXPECT_EQ(impresora->documents(), 1);
}

TEST(ControladorGrid, ListingWithoutRowsAndWithoutAPrinter)
{
    rt::ScopedRecordingBoxes boxes;
    prn::ScopedRecordingPrinter impresora;
    // Takes away both faces, so that the listing has to fall back on a third one.
    impresora->lackFace("Courier new", "Liberation Mono");
    Grid g;
    rt::Collection vacio, totales;
    totales.add(QString("IMP"));
    // A second title without a first one is not printed; no rows, no totals.
    g.ctl.ImprimirFlexGrid("", "Segundo", g.grid, vacio, g.e.objetos, "LISTADO", "E", totales, false, 9);
    QStringList textos;
    for (const auto& l : impresora->lines())
        textos << l.text;
    // Rule, blank, header, rule, blank: neither a title block nor a totals block is left, although
    // a second title and a total were asked for.
    ASSERT_EQ(textos.size(), 5);
    EXPECT_EQ(textos[0].size(), 142);
    EXPECT_EQ(textos[1], "");
    EXPECT_TRUE(textos[2].startsWith("      Zutabea 1"));
    EXPECT_EQ(textos[3], textos[0]);
    EXPECT_EQ(textos[4], "");
    EXPECT_EQ(impresora->lines()[0].font.name, "Courier");  // the printer lacks Courier New
    EXPECT_EQ(impresora->orientation(), prn::Orientation::Portrait);

    // Without a printer one box says why and offers the PDF file; declined, nothing is printed.
    impresora->setBroken(true);
    // Counted after the first listing, so that equality at the end means the second one sent
    // nothing at all to the printer.
    const auto antes = impresora->records().size();
    g.ctl.ImprimirFlexGrid("T", "", g.grid, vacio, g.e.objetos, "LISTADO", "C", totales, false);
    EXPECT_EQ(boxes->titles(), (QStringList{"Cargar Grid"}));
    EXPECT_EQ(boxes->texts(), QStringList{"No se puede imprimir: no hay ninguna impresora instalada. "
                                          "¿Desea guardar el listado en un fichero PDF?"});
    EXPECT_EQ(impresora->records().size(), antes);
}

// Puts the adapters over the system's own classes instead of the fakes, so the test has to compile
// against their real signatures. Neither a mapping nor a database exists here: the name comes back
// empty and the read returns false.
TEST(ControladorGrid, TakesTheSystemsSqlManagerAndStore)
{
    rt::ScopedRecordingBoxes boxes;
    clsGestorConexSQL sql;
    clsInterfazAlmacDAO36 almacen;
    GestorConexionesSQLDe<clsGestorConexSQL> a(sql);
    AlmacenConsultasDe<clsInterfazAlmacDAO36> b(almacen);
    EXPECT_EQ(a.strNombreCampoBas("NINGUNA", "X", "Y"), "");
    rt::Collection filas;
    EXPECT_FALSE(b.booRecuperarDatosSQL("SELECT 1", filas));  // no database open
}
