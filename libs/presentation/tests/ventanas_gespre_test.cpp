/*
 * Exercises the selection, field-order, printing-options, online-filing, payment and message
 * windows, together with the list-view helper and the functions that freeze controls. The windows
 * reach the outside through replaceable members, callbacks for printers, file choice and web pages
 * and interfaces for validation, presentation and bank data, so a test scripts the answers and
 * then reads what the window did. A clsGesPresentacion is the state shared by the selection, order
 * and payment windows, and it needs its databases and configuration before the selection window is
 * shown. Settings travel through INI files, which is how a second window is seen to remember what
 * the first one stored.
 */
#include "Presentacion.h"

#include "FormaPago.h"
#include "F_MOSTRAR.h"
#include "F_IMPRESORA.h"
#include "F_KORVENTA.h"
#include "F_ORDEN.h"
#include "EstadoControles.h"
#include "F_SELECCION.h"

#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "printer/Job.h"
#include "printer/PrintSystem.h"
#include "printer/Printer.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "testing/Cortados.h"
#include "testing/TestFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QDate>
#include <QPainter>
#include <QAbstractItemView>
#include <QPixmap>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The caller's side, scripted.
struct PresentacionFalsa : IPresentacion {
    // Left empty, validar and realizar both count as success, so a test scripts only the step it
    // is about.
    std::function<bool(rt::Collection&, const QString&, rt::Collection&)> validar;
    std::function<bool(rt::Collection&, const QString&, bool&, clsGesPresentacion&)> realizar;
    // filasValidadas starts at -1 so that a validation with 0 rows can be told from no validation
    // at all.
    int validaciones = 0, presentaciones = 0, filasValidadas = -1;
    bool booValidarSeleccion(rt::Collection& d, const QString& t, rt::Collection& e) override
    {
        ++validaciones;
        filasValidadas = d.count();
        return validar ? validar(d, t, e) : true;
    }
    bool booRealizarPresentacion(rt::Collection& d, const QString& t, bool& r, clsGesPresentacion& g) override
    {
        ++presentaciones;
        return realizar ? realizar(d, t, r, g) : true;
    }
};

// Builds a selection window ready for use: databases first, then the presentation object, the
// configuration and finally the window. The pointer v is owned here, and tests may delete it and
// put a new window in its place to see what was remembered. The destructor body runs before the
// members are destroyed, so the window goes before the manager and the databases it points to.
struct Seleccion {
    BasesPresentacion bases;
    PresentacionFalsa presentacion;
    clsGesPresentacion g;
    F_SELECCION* v = nullptr;
    int ofertas = 0;

    explicit Seleccion(const QString& idioma = "C")
    {
        bases.preparar(g, idioma);
        g.objPresentacion = &presentacion;
        g.booCargarConfiguracion(bases.bdl);
        // The online filing prompt is answered No at once.
        g.alMostrarKorventa = [this](F_KORVENTA& k) {
            // Counting here shows whether a run ended in an offer of online filing; button 1 then
            // answers No and the run goes on.
            ++ofertas;
            k.cmd_Click(1);
        };
        v = new F_SELECCION();
        // Has to be set before Mostrar(), which fills the filters and the list from this manager.
        v->objGesPresentacion = &g;
        v->Mostrar();
    }
    ~Seleccion() { delete v; }
};
} // namespace

TEST(VentanaSeleccion, BuildsFiltersColumnsAndRows)
{
    rt::ScopedRecordingBoxes boxes;
    Seleccion s;
    F_SELECCION& v = *s.v;
    ASSERT_EQ(v.cboSeleccionCount(), 3);
    // The filters are chained from left to right: each starts 100 twips after the right edge of
    // the one before it.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(v.cboSeleccion(i)->x(), v.cboSeleccion(i - 1)->x() + v.cboSeleccion(i - 1)->width() +
                                              ui::twips::toPixels(100));
    EXPECT_EQ(v.cboSeleccion(0)->width(), ui::twips::toPixels(1500));
    EXPECT_EQ(v.lblCombo(1)->text(), "Provincia");
    EXPECT_EQ(v.lstPresentacion()->columnCount(), 4);  // two hidden fields
    EXPECT_EQ(v.lstPresentacion()->topLevelItemCount(), 4);
    EXPECT_EQ(v.lbl(0)->text(), "Nombre, Total");
    EXPECT_EQ(v.cmd(4)->text(), "&Salir");
    EXPECT_EQ(v.ListView().ClavesVisibles(), QStringList({"K_0", "K_1", "K_2", "K_3"}));
    // The list grows with the window; the exit follows its bottom-right corner.
    const QRect lista = v.lstPresentacion()->geometry(), salir = v.cmd(4)->geometry(), orden = v.cmd(0)->geometry();
    v.resize(v.width() + 150, v.height() + 90);
    EXPECT_EQ(v.lstPresentacion()->size(), lista.size() + QSize(150, 90));
    EXPECT_EQ(v.cmd(4)->pos(), salir.topLeft() + QPoint(150, 90));
    // The order button is tied to the bottom edge only: it moves down by 90 and keeps its
    // horizontal place.
    EXPECT_EQ(v.cmd(0)->pos(), orden.topLeft() + QPoint(0, 90));
    // Choosing 2003 in the first filter reloads the list with that filter.
    v.cboSeleccion(0)->setCurrentIndex(2);
    EXPECT_EQ(s.g.Campo("EJERCICIO")->strValorSeleccion, "2003");
    EXPECT_EQ(v.lstPresentacion()->topLevelItemCount(), 3);
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();
}

TEST(VentanaSeleccion, PresentationFlows)
{
    rt::ScopedRecordingBoxes boxes;
    Seleccion s;
    F_SELECCION& v = *s.v;
    // Nothing selected: still validated, and the first finding shown.
    s.presentacion.validar = [](rt::Collection&, const QString&, rt::Collection& e) {
        e.add(QString("Seleccione al menos una declaración"));
        e.add(QString("Segundo"));
        return false;
    };
    // Command 2 makes the Internet file. An empty selection reaches the validator as a collection
    // of 0 rows, and its refusal stops the run before the presentation is started.
    v.cmd_Click(2);
    EXPECT_EQ(s.presentacion.validaciones, 1);
    EXPECT_EQ(s.presentacion.filasValidadas, 0);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Seleccione al menos una declaración");
    EXPECT_EQ(boxes->last().title, "Presentación");
    EXPECT_EQ(s.presentacion.presentaciones, 0);
    EXPECT_EQ(s.ofertas, 0);

    // False without findings: the error box of the command.
    boxes->clear();
    s.presentacion.validar = [](rt::Collection&, const QString&, rt::Collection&) { return false; };
    // With no finding to show, the refusal turns into the generic error box titled after the
    // command.
    v.cmd_Click(1);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "cmd Click");

    // A run that records the presentation: controls frozen, unload refused, lists reloaded.
    boxes->clear();
    s.presentacion.validar = nullptr;
    v.ListView().SeleccionarTodos();
    bool congelado = false, rechazado = false;
    // This callback runs inside cmd_Click, the one moment when the frozen controls and the refused
    // unload can be observed. The results are kept in variables and checked after the command has
    // returned.
    s.presentacion.realizar = [&](rt::Collection& d, const QString& t, bool& refresh, clsGesPresentacion& g) {
        EXPECT_EQ(d.count(), 4);
        // Compares addresses: the rows handed over are the very objects held in colDeclaraciones,
        // not copies. The collection counts from 1.
        EXPECT_EQ(d.object<rt::Collection>(1).get(), g.colDeclaraciones->object<rt::Collection>(1).get());
        EXPECT_EQ(t, "P");
        congelado = !v.cmd(1)->isEnabled() && !v.cmd(4)->isEnabled() && !v.cboSeleccion(2)->isEnabled();
        rechazado = !v.Descargar() && !v.close();
        // A new row with a new year makes the reload visible: the year filter grows from three
        // entries to four and the list from four rows to five.
        g.dtbW->execute("INSERT INTO DECL VALUES ('Y0000002Z','NUEVO',2004,'1','48','BIZKAIA')");
        // The request to refresh is honoured even though the run itself returns false.
        refresh = true;
        return false;
    };
    v.cmd_Click(1);
    EXPECT_TRUE(congelado);
    EXPECT_TRUE(rechazado);
    // The unload asked for during the run was refused for good, not put off until the end: the
    // window is still active.
    EXPECT_TRUE(v.booActivo);
    EXPECT_EQ(v.cboSeleccion(0)->count(), 4);  // (Todos), 2002, 2003, 2004
    EXPECT_EQ(v.lstPresentacion()->topLevelItemCount(), 5);
    // Once the run is over the controls get back the state they had before it, also when it
    // failed.
    EXPECT_TRUE(v.cmd(1)->isEnabled());
    EXPECT_TRUE(v.cmd(4)->isEnabled());
    EXPECT_TRUE(v.cboSeleccion(2)->isEnabled());
    EXPECT_EQ(s.ofertas, 0);  // printed forms, and a failed run

    // The Internet file, successful: the online filing offer follows.
    s.presentacion.realizar = nullptr;
    v.ListView().SeleccionarFila(2);
    v.cmd_Click(2);
    EXPECT_EQ(s.ofertas, 1);
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();

    // The change of payment: one row only, and the presentation object must offer it.
    boxes->clear();
    v.ListView().SeleccionarTodos();
    v.cmd_Click(3);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Seleccione una sola declaración");
    EXPECT_EQ(boxes->last().title, "Cambiar Forma de Pago");
    // SeleccionarFila adds to the selection instead of replacing it. Without this clearing all
    // four rows would stay selected and the box about a single declaration would come again.
    v.lstPresentacion()->clearSelection();
    v.ListView().SeleccionarFila(1);
    v.cmd_Click(3);
    // Now exactly one row is selected, but the presentation object offers no change of payment, so
    // the command ends in its error box.
    EXPECT_EQ(boxes->last().title, "cmd Click");

    v.cmd_Click(4);  // exit
    EXPECT_FALSE(v.booActivo);
}

TEST(VentanaSeleccion, PrintsTheWholeListAndKeepsColumnWidths)
{
    rt::ScopedRecordingBoxes boxes;
    prn::setInstalledPrinterNames(QStringList{"PRN"});
    prn::ScopedRecordingPrinter impresora("PRN");
    {
        Seleccion s;
        // One row is selected, yet four are printed below: the printed list does not depend on the
        // selection.
        s.v->ListView().SeleccionarFila(1);
        s.v->ImprimirLista();
        QStringList lineas;
        for (const auto& r : impresora->lines())
            lineas << r.text;
        // The year's column (4 long) as wide as its title "Ejer.": titles print whole.
        const QString raya(5 + 10 + 21 + 6 + 13 + 5, u'-');
        EXPECT_EQ(lineas, QStringList({raya, "     Declaraciones", raya,
                                       "      NIF       Nombre               Ejer.        Total     ", raya, "",
                                       "      A01000002 ARANA                2002              ",
                                       "      X0000001T BERRIO               2003              ",
                                       "      B48000001 O'BRIEN              2003         -0,50",
                                       "      12345678Z ZUBIRI               2003      1.234,50", "", raya,
                                       "     Número de declaraciones: 4", raya}));
        EXPECT_EQ(impresora->documents(), 1);
        EXPECT_EQ(impresora->orientation(), prn::Orientation::Landscape);
        EXPECT_EQ(impresora->lines().front().font.size, 8);
        s.v->lstPresentacion()->setColumnWidth(1, 150);
        // Unloading is what writes the widths to the INI file, so the column has to be resized
        // before this call.
        ASSERT_TRUE(s.v->Descargar());
        // Column 1 of the tree is Columna2 in the file: the tree counts from 0 and the sections
        // from 1. The width is stored in twips, not pixels.
        EXPECT_EQ(rt::ini::readString(s.bases.ini, "Columna2", "Ancho"), QString::number(ui::twips::fromPixels(150)));
        EXPECT_EQ(rt::ini::readString(s.bases.ini, "Configuracion", "Columnas"), "4");
        // The old window must be gone before a new one is put in v, which the destructor of the
        // fixture deletes. The new one can know the width of 150 only from the file.
        delete s.v;
        s.v = new F_SELECCION();
        s.v->objGesPresentacion = &s.g;
        s.v->Mostrar();
        EXPECT_EQ(s.v->lstPresentacion()->columnWidth(1), 150);
    }
    // Drops the forced printer list, so that tests run after this one do not inherit "PRN".
    prn::setInstalledPrinterNames(std::nullopt);
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();
}

// The list on a printer whose queue refuses it: one box naming the printer and offering the PDF
// file (there is no other printer); the job carries the list's title.
TEST(VentanaSeleccion, AListThePrinterRefusesGivesOneBox)
{
    rt::ScopedRecordingBoxes boxes;
    auto sistema = std::make_shared<prn::FakePrintSystem>(QStringList{"OFICINA"}, "OFICINA");
    prn::ScopedPrintSystem instalado(sistema);
    // The installed printer is set aside, so that printing has to go through the fake system, and
    // is put back at the end of the test.
    prn::PrinterPtr anterior = prn::installedPrinter();
    prn::installPrinter(nullptr);
    Seleccion s;
    s.v->ImprimirLista();
    ASSERT_EQ(sistema->jobs.size(), 1u);
    EXPECT_EQ(sistema->jobs[0].name, "Declaraciones");
    // The refusal starts only after one job went through, so the same window is seen both printing
    // and being refused.
    sistema->refusing["OFICINA"] = prn::reason::notAccepting();
    s.v->ImprimirLista();
    // The whole list of texts is compared, so a second box about the same failure would also break
    // the test.
    EXPECT_EQ(boxes->texts(), QStringList{"No se puede imprimir en la impresora 'OFICINA': la impresora no admite "
                                          "trabajos. ¿Desea guardar el listado en un fichero PDF?"});
    EXPECT_EQ(boxes->titles(), QStringList{"Imprimir Lista"});
    prn::installPrinter(anterior);
}

// Widths saved narrower than the titles (in the other language, say) give way to them.
TEST(VentanaSeleccion, EveryTitleFitsItsColumn)
{
    rt::ScopedRecordingBoxes boxes;
    // "E" gives the Basque texts, whose titles are measured further down.
    Seleccion s("E");
    QTreeWidget* lista = s.v->lstPresentacion();
    for (int c = 0; c < lista->columnCount(); ++c)
        lista->setColumnWidth(c, 12);
    // Saves the widths of 12 pixels, so that the next window starts from values too narrow for its
    // titles.
    ASSERT_TRUE(s.v->Descargar());
    delete s.v;
    s.v = new F_SELECCION();
    s.v->objGesPresentacion = &s.g;
    s.v->Mostrar();
    lista = s.v->lstPresentacion();
    for (int c = 0; c < lista->columnCount(); ++c) {
        const QString titulo = lista->headerItem()->text(c);
        // Measured with the header's own font, the one the titles are drawn with. Only a lower
        // bound is asked for, as a column may well be wider.
        EXPECT_GE(lista->columnWidth(c), lista->header()->fontMetrics().horizontalAdvance(titulo)) << titulo.toStdString();
    }
}

// List 0 holds the fields still available and list 1 those in the sort order. Commands 0 and 1 add
// the selected field or all of them, commands 2 and 3 take out the selected one or all of them.
// The manager's order is read back after the steps to see that it follows the lists.
TEST(VentanaOrden, MovesFieldsBetweenTheLists)
{
    rt::ScopedRecordingBoxes boxes;
    Seleccion s;
    F_ORDEN o;
    o.objGesPresentacion = &s.g;
    o.show();
    EXPECT_EQ(o.lst(0)->count(), 1);  // NIF (TOTAL and NOMBRE already in the order)
    EXPECT_EQ(o.lst(1)->count(), 2);
    o.cmd_Click(0);                   // nothing selected
    // Adding with nothing selected must not mark the order as changed.
    EXPECT_FALSE(o.booDatosModificados);
    o.cmd_Click(3);
    EXPECT_TRUE(o.booDatosModificados);
    // Emptying the order takes the ORDER BY clause out of the query altogether, rather than
    // leaving it without fields.
    EXPECT_EQ(s.g.strSQL_SELECT().contains("ORDER BY"), false);
    o.lst(0)->item(2)->setSelected(true);  // NIF, NOMBRE, TOTAL in field order
    o.cmd_Click(0);
    // TOTAL has left the list, so index 0 is NIF. The order then follows the sequence of adding,
    // Total before NIF, and not the order of the fields.
    o.lst(0)->item(0)->setSelected(true);
    o.cmd_Click(0);
    EXPECT_EQ(s.g.strListaOrdenacion(), "Total, NIF");
    // Adding all appends what is left, here only Nombre, behind the fields already chosen.
    o.cmd_Click(1);
    EXPECT_EQ(s.g.strListaOrdenacion(), "Total, NIF, Nombre");
    // Index 1 of "Total, NIF, Nombre" is NIF; the other two keep their order when it goes.
    o.lst(1)->item(1)->setSelected(true);
    o.cmd_Click(2);
    EXPECT_EQ(s.g.strListaOrdenacion(), "Total, Nombre");
    EXPECT_EQ(boxes->count(), 0u);
}

// A printer name longer than the box is shown whole in the box's list.
TEST(VentanaImpresora, ALongPrinterNameIsShownWholeInTheList)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes boxes;
    const QString larga = "HP_LaserJet_Pro_MFP_M428fdw_Planta_2_Administracion";
    for (const QString idioma : {"C", "E"}) {
        F_IMPRESORA f;
        // The printer callbacks are set before show(), since the box is already filled and has its
        // selection right after it.
        f.impresoras = [&] { return QStringList{"Oficina", larga}; };
        f.impresoraPredeterminada = [&] { return larga; };
        f.strIdioma = idioma;
        f.show();
        QComboBox* caja = f.cboImpresoras();
        ASSERT_EQ(caja->currentText(), larga);
        // The tooltip carries the full name, as the closed box may be too narrow for it, and it
        // has to follow each change of selection.
        EXPECT_EQ(caja->toolTip(), larga);
        caja->setCurrentIndex(0);
        EXPECT_EQ(caja->toolTip(), "Oficina");
        caja->setCurrentIndex(1);
        caja->showPopup();
        QApplication::processEvents();
        // An open combo list lives in a window of its own, so it can be wider than the box it
        // belongs to.
        QWidget* lista = caja->view()->window();
        // The visible area has to hold the widest item, otherwise the name would be cut or need
        // scrolling.
        EXPECT_GE(caja->view()->viewport()->width(), caja->view()->sizeHintForColumn(0)) << idioma.toStdString();
        EXPECT_GE(lista->width(), caja->fontMetrics().horizontalAdvance(larga)) << idioma.toStdString();
        QDir().mkpath("capturas");
        // The window, with the open list drawn below it.
        const QPixmap ventana = f.grab(), abierta = lista->grab();
        // As wide as the wider of the two pictures and as tall as both together, since they are
        // drawn one below the other.
        QPixmap imagen(std::max(ventana.width(), abierta.width()), ventana.height() + abierta.height());
        imagen.fill(Qt::white);
        {
            // The inner block ends the painter before the pixmap is saved; a painter must be
            // finished with its device first.
            QPainter pintor(&imagen);
            pintor.drawPixmap(0, 0, ventana);
            pintor.drawPixmap(0, ventana.height(), abierta);
        }
        EXPECT_TRUE(imagen.save("capturas/F_IMPRESORA_lista_" + idioma + ".png"));
        caja->hidePopup();
    }
}

TEST(VentanaImpresora, PrintModeOptionsAndTheirChecks)
{
    // Gives the test folders of its own, including the one that holds KDV.INI, so no stored
    // options from elsewhere reach the first window. It comes before the path of the INI file is
    // worked out.
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes boxes;
    const QString kdv = rt::folders::windows() + "/KDV.INI";
    F_IMPRESORA f;
    f.impresoras = [] { return QStringList{"Oficina", "Local"}; };
    f.impresoraPredeterminada = [] { return QString("Local"); };
    f.show();
    EXPECT_EQ(f.windowTitle(), "Opciones de Impresión");
    EXPECT_EQ(f.Txt(0)->text(), "");
    EXPECT_EQ(f.Txt(1)->text(), "1");
    EXPECT_EQ(f.Txt(2)->text(), "1");
    EXPECT_EQ(f.Txt(3)->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(f.cboImpresoras()->currentText(), "Local");
    // The place box is still empty, and it is the one value without a default: the copies start at
    // 1 and the date at today.
    f.Aceptar();
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Falta dato obligatorio");
    EXPECT_FALSE(f.booAceptarPulsado);

    // The lower case and the trailing blank matter: the value is expected back as "MI PUEBLO",
    // both from the window and in the file.
    f.Txt(0)->setText("mi pueblo ");
    f.Txt(1)->setText("0");
    f.Txt(2)->setText("0");
    boxes->clear();
    f.Aceptar();
    // Only both copy counts at 0 together are refused. Below, 0 and 1 pass and are stored as
    // Interesado=0 and Administracion=1.
    EXPECT_EQ(boxes->last().text, "El número de copias no puede ser 0");
    // April has 30 days, so the first date is refused. 2004 is a leap year, so its 29 February
    // exists. The short form with dashes is accepted too, and FEC gives it back as it was typed.
    struct Fecha {
        const char* texto;
        bool valida;
    } fechas[] = {{"31/04/2004", false}, {"29/02/2004", true}, {"1-3-04", true}};
    f.Txt(2)->setText("1");
    for (const Fecha& c : fechas) {
        boxes->clear();
        f.Txt(3)->setText(c.texto);
        f.Aceptar();
        EXPECT_EQ(f.booAceptarPulsado, c.valida) << c.texto;
        if (!c.valida)
            EXPECT_EQ(boxes->last().text, "Fecha incorrecta");
        else
            EXPECT_EQ(f.strValorParametro("FEC"), c.texto);
    }
    EXPECT_EQ(f.strValorParametro("LOC"), "MI PUEBLO");
    EXPECT_EQ(rt::ini::sectionLines(kdv, "OPCIONES IMPRESION"),
              QStringList({"Localidad=MI PUEBLO", "Interesado=0", "Administracion=1", "Impresora=Local"}));
    // Accepting writes this one section and no other.
    EXPECT_EQ(rt::ini::sections(kdv), QStringList({"OPCIONES IMPRESION"}));

    // A stored printer no longer installed keeps the default; no printer disables Aceptar.
    rt::ini::writeString(kdv, "OPCIONES IMPRESION", "Impresora", "Vieja");
    // This window reads the file the first one wrote: the place comes back, while "Vieja" is not
    // among the installed printers and gives way to the default.
    F_IMPRESORA g;
    g.impresoras = [] { return QStringList{"Oficina", "Local"}; };
    g.impresoraPredeterminada = [] { return QString("Oficina"); };
    // A small "e" must work like "E": the caption of the place is expected in Basque.
    g.strIdioma = "e";
    g.show();
    EXPECT_EQ(g.cboImpresoras()->currentText(), "Oficina");
    EXPECT_EQ(g.Txt(0)->text(), "MI PUEBLO");
    EXPECT_EQ(g.Lbl(0)->text(), "Herria");
    boxes->clear();
    // An unknown key is reported on writing and again on reading, and reading it gives an empty
    // string, so the value was not kept.
    g.setStrValorParametro("XYZ", "1");
    EXPECT_EQ(g.strValorParametro("xyz"), "");
    EXPECT_EQ(boxes->texts(), QStringList({"Intentaba insertar una Clave XYZ incorrecta", "No existe la clave: xyz"}));
    // Ticks exclude each other; leaving a box shows its value normalised.
    g.Chk(3)->setChecked(true);
    g.Chk(2)->setChecked(true);
    EXPECT_FALSE(g.Chk(3)->isChecked());
    g.Txt(1)->setText("a");
    g.Txt(0)->setText(" otra ");
    // The event is sent straight to the box, so the test does not depend on which window has the
    // real focus.
    QFocusEvent salida(QEvent::FocusOut);
    QApplication::sendEvent(g.Txt(1), &salida);
    // Text that is no number becomes 0. Only this box gets the event, yet the place box is
    // expected trimmed and in capitals as well.
    EXPECT_EQ(g.Txt(1)->text(), "0");
    EXPECT_EQ(g.Txt(0)->text(), "OTRA");
    // A ticked option gives "S" and one that is not ticked a single blank, not an empty string.
    EXPECT_EQ(g.strValorParametro("SUS"), "S");
    EXPECT_EQ(g.strValorParametro("COM"), " ");
}

// The PDF entry ends the printer list: with no printer it is the one selected; Aceptar asks for
// its file at every showing, starting at the one chosen last (cancelled, the window stays); the
// file chosen is IMP and is remembered; a printer whose name ends in ".pdf", or is "PDF", stays a
// printer; a printer remembered that is not installed is named in a box.
TEST(VentanaImpresora, ThePdfEntryPrintsToTheFileChosenAndIsRemembered)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes boxes;
    // Forgets a PDF file remembered earlier in the same program, otherwise the first proposal
    // would not be the default name in the home folder.
    prn::rememberPdfFile({});
    const QString kdv = rt::folders::windows() + "/KDV.INI";
    const QString pdf = carpetas.file("impresos/modelo");
    QStringList propuestas;
    // The file callback reads this variable by reference, so changing it alters the next answer
    // even for a window already open. An empty string means the user cancelled.
    QString respuesta = pdf;
    auto preparar = [&](F_IMPRESORA& f, QStringList impresoras, QString predeterminada) {
        // The list is copied into the callback, because the parameter is gone by the time the
        // window may call again.
        f.impresoras = [impresoras] { return impresoras; };
        f.impresoraPredeterminada = [predeterminada] { return predeterminada; };
        f.elegirFicheroPdf = [&](const QString& propuesta) {
            propuestas << propuesta;
            return respuesta;
        };
        f.show();
        f.Txt(0)->setText("BILBO");
    };
    {
        F_IMPRESORA f;
        preparar(f, {}, {});
        ASSERT_EQ(f.cboImpresoras()->count(), 1);
        EXPECT_EQ(f.cboImpresoras()->currentText(), "PDF (archivo)");
        // Aceptar stays enabled without a single printer, because the PDF entry can still be
        // chosen.
        EXPECT_TRUE(f.Cmd(0)->isEnabled());
        respuesta.clear();
        f.Aceptar();
        EXPECT_FALSE(f.booAceptarPulsado);
        respuesta = pdf;
        f.Aceptar();
        EXPECT_TRUE(f.booAceptarPulsado);
        // The proposal is the same both times: the cancelled question left nothing behind to start
        // from.
        EXPECT_EQ(propuestas, QStringList({QDir::homePath() + "/Modelo188.pdf", QDir::homePath() + "/Modelo188.pdf"}));
        // The file was chosen as "modelo", without an extension; ".pdf" is added before the value
        // is handed out and stored.
        EXPECT_EQ(f.strValorParametro("IMP"), pdf + ".pdf");
        EXPECT_EQ(f.cboImpresoras()->currentText(), "PDF (archivo)");
        EXPECT_EQ(f.lblFicheroPdf()->toolTip(), pdf + ".pdf");
        EXPECT_EQ(rt::ini::readString(kdv, "OPCIONES IMPRESION", "Impresora", ""), pdf + ".pdf");
    }
    {
        // Remembered: selected again among the printers, and asked for again from that file.
        propuestas.clear();
        F_IMPRESORA g;
        preparar(g, {"Oficina.pdf", "Local"}, "Local");
        ASSERT_EQ(g.cboImpresoras()->count(), 3);
        // Two printers take indexes 0 and 1, so the PDF entry is at 2. It wins over the default
        // "Local" because the INI file holds a PDF path that is not the name of a printer.
        EXPECT_EQ(g.cboImpresoras()->currentIndex(), 2);
        EXPECT_EQ(g.cboImpresoras()->currentText(), "PDF (archivo)");
        EXPECT_TRUE(g.lblFicheroPdf()->isVisible());
        EXPECT_EQ(g.lblFicheroPdf()->text(), pdf + ".pdf");
        const QString otro = carpetas.file("impresos/otro.pdf");
        respuesta = otro;
        g.Aceptar();
        EXPECT_TRUE(g.booAceptarPulsado);
        // The question starts from the file of the previous window, with its extension. An answer
        // already ending in ".pdf" is then taken as it is.
        EXPECT_EQ(propuestas, QStringList{pdf + ".pdf"});
        EXPECT_EQ(g.strValorParametro("IMP"), otro);
        // Choosing a printer asks nothing.
        g.cboImpresoras()->setCurrentIndex(0);
        // Setting the index in code does not emit activated, which Qt sends only for a choice by
        // the user, so it is emitted by hand.
        emit g.cboImpresoras()->activated(0);
        g.Aceptar();
        EXPECT_EQ(propuestas.size(), 1);
        EXPECT_EQ(g.strValorParametro("IMP"), "Oficina.pdf");
        EXPECT_EQ(rt::ini::readString(kdv, "OPCIONES IMPRESION", "Impresora", ""), "Oficina.pdf");
        EXPECT_FALSE(g.lblFicheroPdf()->isVisible());
    }
    {
        F_IMPRESORA h;
        preparar(h, {"Oficina.pdf", "Local"}, "Local");
        // The stored "Oficina.pdf" ends like a file but is an installed printer, and the printer
        // name takes precedence.
        EXPECT_EQ(h.cboImpresoras()->currentText(), "Oficina.pdf");
        EXPECT_EQ(h.cboImpresoras()->itemText(2), "PDF (archivo)");
    }
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
    // A printer remembered that is not installed (nor any other): named once, then the PDF entry.
    for (const char* idioma : {"C", "E"}) {
        // Written again for each language, so that both windows start from the same missing
        // printer.
        rt::ini::writeString(kdv, "OPCIONES IMPRESION", "Impresora", "OFICINA");
        F_IMPRESORA k;
        k.strIdioma = idioma;
        preparar(k, {}, {});
        QFocusEvent salida(QEvent::FocusOut);
        // Leaving a box must not report the missing printer again: the final check allows one text
        // for each language.
        QApplication::sendEvent(k.Txt(0), &salida);
        EXPECT_EQ(k.cboImpresoras()->currentIndex(), k.indicePdf());
    }
    EXPECT_EQ(boxes->texts(), (QStringList{"No se encuentra la impresora 'OFICINA'.",
                                           "Ez da 'OFICINA' inprimagailua aurkitu."}));
}

TEST(VentanaImpresora, InternetModeAsksBeforeOverwriting)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes boxes;
    const QString fichero = carpetas.file("2003A00cE000001.188");
    // Creates an empty file and closes it as the temporary object ends; only its existence matters
    // to the question about overwriting.
    QFile(fichero).open(QIODevice::WriteOnly);
    F_IMPRESORA f;
    f.impresoras = [] { return QStringList{"Local"}; };
    f.impresoraPredeterminada = [] { return QString("Local"); };
    // Switches from printing options to the Internet file. Both this and the file name in FIN are
    // set before the window is shown.
    f.booImpresion = false;
    f.setStrValorParametro("FIN", fichero);
    f.show();
    EXPECT_TRUE(f.txtFichero()->isReadOnly());
    EXPECT_FALSE(f.Fra(0)->isVisible());
    EXPECT_EQ(f.txtFichero()->text(), fichero);
    // Queues the answer for the next box, so it has to come before Aceptar, which asks the
    // question.
    boxes->push(rt::BoxAnswer::No);
    f.Aceptar();
    EXPECT_FALSE(f.booAceptarPulsado);
    EXPECT_EQ(boxes->last().buttons, rt::BoxButtons::YesNo);
    // Answering No leaves the window unaccepted and also writes no settings; they are stored only
    // after the Yes below.
    EXPECT_FALSE(QFile::exists(rt::folders::windows() + "/KDV.INI"));
    boxes->push(rt::BoxAnswer::Yes);
    f.Aceptar();
    EXPECT_TRUE(f.booAceptarPulsado);
    EXPECT_EQ(rt::ini::readString(rt::folders::windows() + "/KDV.INI", "OPCIONES IMPRESION", "Impresora"), "Local");
}

// Enter on the focused Cancelar cancels; in a box, and on Aceptar, it accepts.
TEST(VentanaImpresora, EnterPressesTheFocusedButton)
{
    struct Caso {
        int foco;  // -1 the place box, else the button
        bool acepta;
    } casos[] = {{1, false}, {0, true}, {-1, true}};
    // Each case gets new folders, because whether KDV.INI exists at the end is part of what is
    // checked.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.foco);
        rt::testing::ScratchFolders carpetas;
        rt::ScopedRecordingBoxes boxes;
        F_IMPRESORA f;
        f.impresoras = [] { return QStringList{"Local"}; };
        f.impresoraPredeterminada = [] { return QString("Local"); };
        f.show();
        // A widget gets the focus only in the active window, so the window is made active before
        // setFocus().
        QApplication::setActiveWindow(&f);
        f.Txt(0)->setText("BILBAO");
        QWidget* foco = c.foco < 0 ? static_cast<QWidget*>(f.Txt(0)) : f.Cmd(c.foco);
        foco->setFocus();
        ASSERT_TRUE(foco->hasFocus());
        QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        // Sent to the focused widget, the key takes the same path as a real Enter, and the window
        // has to find out which button it belongs to.
        QApplication::sendEvent(foco, &intro);
        EXPECT_EQ(f.booAceptarPulsado, c.acepta);
        // The window closes in all three cases, so accepting and cancelling are told apart by the
        // flag and by the INI file.
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(QFile::exists(rt::folders::windows() + "/KDV.INI"), c.acepta);
        EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(u'|').toStdString();
    }
}

TEST(VentanaKorventa, AsksByItsSettingsAndOpensTheLanguagesPage)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("TESVA_2003.INI");
    rt::ScopedRecordingBoxes boxes;
    struct Caso {
        const char* mostrar;  // nullptr: no key
        // A missing key counts as yes, while a key that is present but empty counts as no. The
        // letter works in either case.
        bool pregunta;
    } casos[] = {{nullptr, true}, {"S", true}, {"s", true}, {"N", false}, {"", false}};
    for (const Caso& c : casos) {
        // The first case needs the key to be absent, and an accepted question writes "S", which
        // would otherwise carry over to the next case.
        QFile::remove(ini);
        if (c.mostrar)
            rt::ini::writeString(ini, "Korventa", "Mostrar", c.mostrar);
        F_KORVENTA k;
        bool mostrada = false;
        QString abierta;
        // Takes the place of opening the page and keeps the address for the checks.
        k.abrirDireccion = [&](const QString& d) {
            abierta = d;
            return true;
        };
        // Called with the window once it is shown. It presses button 0, the yes, so that
        // booConectarKorventa can return true.
        k.alMostrar = [&](F_KORVENTA& w) {
            mostrada = true;
            w.cmd_Click(0);
        };
        // The language comes with blanks and in lower case and must still select the Basque page
        // and buttons.
        EXPECT_EQ(k.booConectarKorventa(" e ", "", "", "", ini), c.pregunta) << (c.mostrar ? c.mostrar : "-");
        EXPECT_EQ(mostrada, c.pregunta);
        if (c.pregunta) {
            EXPECT_EQ(abierta, F_KORVENTA::strDireccionEuskera());
            EXPECT_EQ(k.cmd(0)->text(), "&Bai");
            EXPECT_EQ(rt::ini::readString(ini, "Korventa", "Mostrar"), "S");
            // An empty question argument falls back to this built-in text.
            EXPECT_EQ(k.lblPregunta()->text(), QString::fromUtf8("¿Desea Acceder a la página de Korventa para "
                                                                 "realizar la transmisión de la declaración?"));
        }
    }
    // MostrarCheck N: no box; the close box writes nothing and gives false.
    QFile::remove(ini);
    rt::ini::writeString(ini, "Korventa", "MostrarCheck", "N");
    // This setting replaces the built-in address. The outer blanks are dropped, while the one
    // inside the address has to survive.
    rt::ini::writeString(ini, "Korventa", "WWWCas", " https://ejemplo.test/a b ");
    F_KORVENTA k;
    QString abierta;
    k.abrirDireccion = [&](const QString& d) {
        abierta = d;
        return true;
    };
    k.alMostrar = [](F_KORVENTA& w) {
        EXPECT_FALSE(w.chk()->isVisible());
        w.close();
    };
    EXPECT_FALSE(k.booConectarKorventa("C", "Pregunta", "Caja", "Aviso", ini));
    // The default "(no)" comes back because the key was never written.
    EXPECT_EQ(rt::ini::readString(ini, "Korventa", "Mostrar", "(no)"), "(no)");
    EXPECT_EQ(k.lblAviso()->text(), "Aviso");
    F_KORVENTA m;
    // The copied callback still writes to the same abierta, which it holds by reference.
    m.abrirDireccion = k.abrirDireccion;
    m.alMostrar = [](F_KORVENTA& w) {
        // A ticked box together with yes stores "N", so the question is not asked again with this
        // file, although the tick box itself is hidden by MostrarCheck.
        w.chk()->setChecked(true);
        w.cmd_Click(0);
    };
    // "x" is neither language and falls back to Spanish, hence the address from WWWCas and the
    // "&Sí" button.
    EXPECT_TRUE(m.booConectarKorventa("x", "", "", "", ini));
    EXPECT_EQ(abierta, "https://ejemplo.test/a b");  // one argument, blanks and all
    EXPECT_EQ(m.cmd(0)->text(), QString::fromUtf8("&Sí"));
    EXPECT_EQ(rt::ini::readString(ini, "Korventa", "Mostrar"), "N");
    EXPECT_EQ(boxes->count(), 0u);
}

namespace {
// Keeps every set of bank data it receives and gives a settable answer, so a test can see both
// what was handed over and how the window reacts to a refusal.
struct Grabador : IGrabDatosBanco {
    bool respuesta = true;
    std::vector<DatosBanco> datos;
    bool boomem_bas(const DatosBanco& d) override
    {
        datos.push_back(d);
        return respuesta;
    }
};
} // namespace

TEST(VentanasFormaPago, ChecksTheAccountAndHandsItToTheRecorder)
{
    rt::ScopedRecordingBoxes boxes;
    clsGesPresentacion g;
    Grabador grabador;
    g.objGrabDatosBanco = &grabador;
    F_CAMBIARFP& c = g.frmCambiarFP();
    c.booDomiciliacion = true;
    c.strNif = "12345678Z";
    c.show();
    struct Cuenta {
        const char *e, *s, *dc, *n;
        // By the usual rule for Spanish accounts the digits are 45. Bank and branch 2100 0418
        // weigh 95, 95 mod 11 = 7 and 11 - 7 = 4; the account number weighs 105, 105 mod 11 = 6
        // and 11 - 6 = 5. So 44 fails on its second digit, and the first case already on its bank
        // code.
        bool valida;
    } cuentas[] = {{"0", "0418", "45", "0200051332", false}, {"2100", "0418", "44", "0200051332", false},
                   {"2100", "0418", "45", "0200051332", true}};
    for (const Cuenta& k : cuentas) {
        boxes->clear();
        c.Txt(0)->setText(k.e);
        c.Txt(1)->setText(k.s);
        c.Txt(2)->setText(k.dc);
        c.Txt(3)->setText(k.n);
        c.cmd_Click(0);
        EXPECT_EQ(c.booAceptar, k.valida) << k.e << k.dc;
        EXPECT_EQ(boxes->count(), k.valida ? 0u : 1u);
        if (!k.valida) {
            EXPECT_EQ(boxes->last().text, "Datos Bancarios Incorrectos");
        }
    }
    // The two refused accounts must never reach the recorder; only the valid one does.
    ASSERT_EQ(grabador.datos.size(), 1u);
    EXPECT_EQ(grabador.datos[0].strEntidad, "2100");
    EXPECT_EQ(grabador.datos[0].strCuenta, "0200051332");
    EXPECT_EQ(grabador.datos[0].strNif, "12345678Z");

    // A recorder answering false keeps the window open.
    grabador.respuesta = false;
    F_CAMBIARFP d;
    // This window was not obtained from the manager, so the link through which it finds the
    // recorder is set by hand.
    d.objGesPresentacion = &g;
    d.booDomiciliacion = false;
    d.show();
    // Without a direct debit there is no account to type. The recorder is still called, with an
    // empty account number.
    EXPECT_FALSE(d.Txt(0)->isEnabled());
    d.cmd_Click(0);
    // The recorder's answer decides: after a false the window is neither accepted nor closed.
    EXPECT_FALSE(d.booAceptar);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(grabador.datos.back().strCuenta, "");

    // The notice shows the account parts trimmed.
    F_AVISOFORMAPAGO& a = g.frmAvisoCartaPago();
    a.booDomiciliacion = true;
    a.strEntidad = " 2100 ";
    a.strSucursal = "0418";
    a.strDC = "45";
    a.strCuenta = "0200051332";
    a.booNoCambiarFP = true;
    a.show();
    // The four parts are joined with hyphens, and the blanks around the bank code are gone.
    EXPECT_EQ(a.Lbl(2)->text(), "2100-0418-45-0200051332");
    EXPECT_FALSE(a.Lbl(3)->isVisible());
    // booNoCambiarFP rules out changing the form of payment: the label is hidden and the button
    // disabled.
    EXPECT_FALSE(a.Cmd(1)->isEnabled());
}

namespace {
// A direct debit from a valid account, on either payment window.
template <class Ventana> void ponerCuenta(Ventana& v)
{
    // As a template this serves both payment windows, which need only have fields with these
    // names. The account is the valid one of the test above, so the windows hold texts of real
    // length.
    v.booDomiciliacion = true;
    v.strEntidad = "2100";
    v.strSucursal = "0418";
    v.strDC = "45";
    v.strCuenta = "0200051332";
}
} // namespace

// The windows of the form of payment show their texts whole in both languages, each control
// clear of the others: the notice with either form of payment, the change of it, and the
// payment-letter warning with its three buttons.
TEST(VentanasFormaPago, TheirTextsShowWhole)
{
    rt::ScopedRecordingBoxes boxes;
    for (const QString idioma : {"C", "E"}) {
        // A new manager for each language, with the language set before the first window is taken
        // from it.
        clsGesPresentacion g;
        g.strIdioma = idioma;
        for (bool domiciliacion : {true, false}) {
            F_AVISOFORMAPAGO& a = g.frmAvisoCartaPago();
            ponerCuenta(a);
            a.booDomiciliacion = domiciliacion;
            a.show();
            EXPECT_EQ(rt::testing::controlesCortados(a), QStringList()) << idioma.toStdString() << domiciliacion;
            // Hidden so that the next pass shows the same window again with the other form of
            // payment.
            a.hide();
        }
        F_CAMBIARFP& c = g.frmCambiarFP();
        ponerCuenta(c);
        c.show();
        EXPECT_EQ(rt::testing::controlesCortados(c), QStringList()) << idioma.toStdString();
        // A box may start level with its caption or to the right of it, never further left.
        for (int i = 0; i < 4; ++i)
            EXPECT_GE(c.Txt(i)->x(), c.Lbl(i)->x()) << idioma.toStdString() << ": a box under its caption";
        F_CARTAPAGO p;
        p.strIdioma = idioma;
        // Filled before show(), so that the letter is measured with its messages in it.
        p.colMensajes = {{"B48000001", "EMPRESA DE PRUEBA, S.A."}, {"A01000002", "ARANA, S.L."}};
        p.show();
        EXPECT_EQ(rt::testing::controlesCortados(p), QStringList()) << idioma.toStdString();
        // Shown again, it keeps its place and size.
        const QSize tamano = p.size();
        p.hide();
        p.show();
        // Any fitting to the text done on showing must not add up: a second show() gives the same
        // size.
        EXPECT_EQ(p.size(), tamano);
        EXPECT_EQ(rt::testing::controlesCortados(p), QStringList()) << idioma.toStdString();
    }
    EXPECT_EQ(boxes->count(), 0u);
}

namespace {
// A window's picture, saved for a look, and every control of it whole, none drawn over another.
void fotografiar(QWidget& w, const QString& fichero)
{
    // Saving also fails when the folder is missing, so the caller creates "capturas" first.
    EXPECT_TRUE(w.grab().save(fichero)) << fichero.toStdString();
    EXPECT_EQ(rt::testing::controlesCortados(w), QStringList()) << fichero.toStdString();
}
} // namespace

TEST(CapturasPresentacion, EveryWindowInBothLanguages)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes boxes;
    QDir().mkpath("capturas");
    for (const QString idioma : {"C", "E"}) {
        const QString sufijo = idioma == "C" ? "_cas" : "_eus";
        {
            Seleccion s(idioma);
            s.v->ListView().SeleccionarFila(2);
            fotografiar(*s.v, "capturas/F_SELECCION" + sufijo + ".png");
            F_ORDEN o;
            o.objGesPresentacion = &s.g;
            o.show();
            fotografiar(o, "capturas/F_ORDEN" + sufijo + ".png");
        }
        for (bool impresion : {true, false}) {
            F_IMPRESORA f;
            f.impresoras = [] { return QStringList{"Oficina", "Local"}; };
            f.strIdioma = idioma;
            f.booImpresion = impresion;
            // Set in both modes for simplicity of the loop; it is the Internet mode that takes its
            // file name from here.
            f.setStrValorParametro("FIN", "/home/usuario/Internet/2003A00i12345678.188");
            f.show();
            if (!impresion) {
                // The Internet note is shown whole: tall enough for its wrapped lines, inside its frame.
                const QLabel* nota = f.LblInternet();
                // heightForWidth gives the height the wrapped text needs at the present width; the
                // longer language is the one that tests it.
                EXPECT_GE(nota->height(), nota->heightForWidth(nota->width())) << idioma.toStdString();
                EXPECT_LE(nota->geometry().bottom(), nota->parentWidget()->height()) << idioma.toStdString();
            }
            fotografiar(f, "capturas/F_IMPRESORA_" + QString(impresion ? "impresion" : "internet") +
                                      sufijo + ".png");
        }
        {
            // No printer: the PDF entry, with the file chosen before.
            rt::ini::writeString(rt::folders::windows() + "/KDV.INI", "OPCIONES IMPRESION", "Impresora",
                                 "/home/usuario/Impresos/Modelo188.pdf");
            F_IMPRESORA f;
            f.impresoras = [] { return QStringList(); };
            f.strIdioma = idioma;
            f.show();
            // With no printers and a stored PDF path the entry is selected and the path shown
            // straight away; the file question belongs to Aceptar.
            EXPECT_EQ(f.cboImpresoras()->currentText(), f.textoPdf());
            EXPECT_EQ(f.lblFicheroPdf()->text(), "/home/usuario/Impresos/Modelo188.pdf");
            fotografiar(f, "capturas/F_IMPRESORA_pdf" + sufijo + ".png");
        }
        F_KORVENTA k;
        k.alMostrar = [&](F_KORVENTA& w) {
            // The picture is taken inside the callback, while the window is on screen; closing it
            // afterwards lets booConectarKorventa return.
            fotografiar(w, "capturas/F_KORVENTA" + sufijo + ".png");
            w.close();
        };
        // The file does not exist, so there is no Mostrar key and the window is shown. The empty
        // texts bring in the built-in ones.
        k.booConectarKorventa(idioma, "", "", "", carpetas.file("k.ini"));
        clsGesPresentacion g;
        g.strIdioma = idioma;
        F_AVISOFORMAPAGO& a = g.frmAvisoCartaPago();
        ponerCuenta(a);
        a.show();
        fotografiar(a, "capturas/F_AVISOFORMAPAGO" + sufijo + ".png");
        F_CAMBIARFP& c = g.frmCambiarFP();
        ponerCuenta(c);
        c.show();
        fotografiar(c, "capturas/F_CAMBIARFP" + sufijo + ".png");
        F_CARTAPAGO p;
        p.strIdioma = idioma;
        p.colMensajes = {{"B48000001", "EMPRESA DE PRUEBA, S.A."}, {"A01000002", "ARANA, S.L."}};
        p.show();
        fotografiar(p, "capturas/F_CARTAPAGO" + sufijo + ".png");
    }
}

TEST(VentanaMostrar, ShowsTheAddedLinesThenTheFilesAndPrintsThem)
{
    QTemporaryDir dir;
    const QString fichero = dir.filePath("KDVERR.TXT");
    QFile f(fichero);
    f.open(QIODevice::WriteOnly);
    // Mixes the cases the reader has to cope with: a CR LF pair, a lone CR, a last line without an
    // ending, and the byte E1, which is "á" in the Latin-1 family of encodings.
    f.write("GRV|Falta el NIF\r\nAVI|Aviso \xe1rbol\rsin fin");
    f.close();
    prn::setInstalledPrinterNames(QStringList{"PRN"});
    prn::ScopedRecordingPrinter impresora("PRN");
    F_MOSTRAR m;
    // Lines added by code come before those of the file, which is named only afterwards.
    m.AddMensaje("Primera");
    m.strFichero = fichero;
    m.EstiloTexto();
    m.show();
    // Each kind of line ending becomes one line feed, and the last line gets one as well.
    EXPECT_EQ(m.txtMensajes()->toPlainText(), QString::fromUtf8("Primera\nGRV|Falta el NIF\nAVI|Aviso árbol\nsin fin\n"));
    EXPECT_TRUE(m.txtMensajes()->isVisible());
    EXPECT_EQ(m.cboImpresoras()->currentText(), "PRN");
    EXPECT_EQ(rt::testing::controlesCortados(m), QStringList());
    m.cmd_Click();
    // Four lines are printed for four lines of text: the final line feed must not produce an empty
    // fifth.
    ASSERT_EQ(impresora->lines().size(), 4u);
    EXPECT_EQ(impresora->lines().back().text, "sin fin");
    EXPECT_EQ(impresora->documents(), 1);
    prn::setInstalledPrinterNames(std::nullopt);

    F_MOSTRAR vacia;
    vacia.strFichero = dir.filePath("NO_HAY.TXT");
    vacia.show();
    // A file that does not exist leaves the text empty.
    EXPECT_EQ(vacia.txtMensajes()->toPlainText(), "");
}

TEST(VentanaSeleccion, TheManagerWaitsUntilTheWindowIsGone)
{
    rt::ScopedRecordingBoxes boxes;
    BasesPresentacion bases;
    PresentacionFalsa presentacion;
    clsGesPresentacion g;
    bases.preparar(g);
    g.objPresentacion = &presentacion;
    ASSERT_TRUE(g.booCargarConfiguracion(bases.bdl));
    // The presentation finds no presenter: it asks for the unload (refused while it runs),
    // closes the manager and gives up, as the main program does.
    bool rechazado = false;
    presentacion.realizar = [&](rt::Collection&, const QString&, bool& refresh, clsGesPresentacion& p) {
        // The unload is refused because the call comes from inside the run it would end.
        rechazado = !p.frmSeleccion()->Descargar();
        // Closes the manager in the middle of its own presentation. The window has to survive
        // until cmd_Click has returned, since its code is still running.
        p.Cerrar();
        refresh = true;
        return false;
    };
    // booMostrarPantallaSeleccion() does not return until the window is gone, so the user's part
    // is queued beforehand and runs once that call processes events.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(g.frmSeleccion(), nullptr);
        EXPECT_TRUE(g.frmSeleccion()->isVisible());
        // Returns only when the presentation is over. The window is then asked for again, because
        // the manager may no longer have one.
        g.frmSeleccion()->cmd_Click(1);
        // The window can be closed once the presentation is over.
        if (g.frmSeleccion())
            g.frmSeleccion()->close();
    });
    EXPECT_TRUE(g.booMostrarPantallaSeleccion());
    EXPECT_TRUE(rechazado);
    EXPECT_EQ(presentacion.presentaciones, 1);
    // The manager was closed during the run, so its fields are gone and activating the window
    // gives an empty Variant.
    EXPECT_TRUE(g.colCampos->isEmpty());
    EXPECT_EQ(g.booActivarFormularioSeleccion(), rt::Variant());
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();
}

TEST(ListaVista, ColumnsRowsSelectionAndSorting)
{
    rt::ScopedRecordingBoxes boxes;
    QTemporaryDir dir;
    QTreeWidget control;
    control.setObjectName("lstPrueba");
    clsListView lv;
    lv.Conectar(&control, true, true);
    // The default file name is built from the object name of the control, so that name has to be
    // set before Conectar().
    EXPECT_TRUE(lv.strFicheroConfiguracion.endsWith("/lstPrueba.INI"));
    lv.strFicheroConfiguracion = dir.filePath("lista.ini");
    ASSERT_TRUE(lv.booAgregarColumna("Uno", -1, 1, true));
    ASSERT_TRUE(lv.booAgregarColumna("Oculta", -1, 1, false));
    ASSERT_TRUE(lv.booAgregarColumna("Tres", 1500, 2, true));
    // Keys are given to hidden columns too: "Oculta" took K_1, so the second visible column is
    // K_2.
    EXPECT_EQ(lv.ClavesVisibles(), QStringList({"K_0", "K_2"}));
    EXPECT_EQ(control.columnCount(), 2);
    EXPECT_EQ(control.headerItem()->textAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(control.headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    auto fila = [](QStringList v) {
        rt::Collection c;
        for (const QString& t : v)
            c.add(t);
        return c;
    };
    EXPECT_TRUE(lv.booAgregarFila(fila({"b", "x", "2"}), ""));
    // A row with fewer values than columns is accepted and its remaining cells stay empty.
    EXPECT_TRUE(lv.booAgregarFila(fila({"a"}), ""));
    // Too many values give false and a box, but the row is still added, as the count of three
    // shows.
    EXPECT_FALSE(lv.booAgregarFila(fila({"c", "y", "3", "sobra"}), ""));
    EXPECT_EQ(boxes->last().title, "Agregar Fila");
    ASSERT_EQ(control.topLevelItemCount(), 3);
    // The second visible cell holds the third value: the "x" of the hidden column is skipped, not
    // shifted into view.
    EXPECT_EQ(control.topLevelItem(0)->text(1), "2");
    EXPECT_EQ(control.topLevelItem(1)->text(1), "");
    rt::Collection elegidas;
    // A value already in the collection shows that the selected rows are appended and nothing is
    // cleared. With no row selected the call still succeeds.
    elegidas.add(std::int32_t(99));
    EXPECT_TRUE(lv.booElementosSeleccionados(elegidas));
    EXPECT_EQ(elegidas.count(), 1);
    // Selected as 3 and then 1, but returned as 1 and then 3: the result follows the order of the
    // rows, which count from 1.
    lv.SeleccionarFila(3);
    lv.SeleccionarFila(1);
    EXPECT_TRUE(lv.booElementosSeleccionados(elegidas));
    EXPECT_EQ(elegidas.count(), 3);
    EXPECT_EQ(elegidas.item(2).asLong(), 1);
    EXPECT_EQ(elegidas.item(3).asLong(), 3);

    // Sorting on: the mark follows the clicked column and turns over on a second click.
    lv.ColumnClick(1);
    EXPECT_EQ(control.headerItem()->text(0), "Uno -");
    lv.ColumnClick(1);
    EXPECT_EQ(control.headerItem()->text(0), "Uno +");
    EXPECT_EQ(control.topLevelItem(0)->text(0), "a");
    lv.ColumnClick(2);
    EXPECT_EQ(control.headerItem()->text(0), "Uno");
    EXPECT_EQ(control.headerItem()->text(1), "Tres +");

    // Widths: a saved 0 keeps the width, a saved width comes back.
    control.setColumnWidth(0, 90);
    lv.GuardarConfiguracion("");
    EXPECT_EQ(rt::ini::readString(lv.strFicheroConfiguracion, "Columna1", "Ancho"), QString::number(ui::twips::fromPixels(90)));
    // Overwrites the saved width of the second column with 0. Both columns are then changed, so
    // that 90 can only come from the file and 55 only from being left alone.
    rt::ini::writeString(lv.strFicheroConfiguracion, "Columna2", "Ancho", "0");
    control.setColumnWidth(0, 40);
    control.setColumnWidth(1, 55);
    lv.CargarConfiguracion("");
    EXPECT_EQ(control.columnWidth(0), 90);
    EXPECT_EQ(control.columnWidth(1), 55);
    lv.Clear();
    EXPECT_EQ(control.topLevelItemCount(), 0);
    lv.booAgregarColumna("Cuatro", -1, -1, true);
    // Clear() empties the rows but keeps the columns, so the numbering of keys goes on with K_3.
    EXPECT_EQ(lv.ClavesVisibles().last(), "K_3");
}

// Column widths are kept in twips: a width given or restored is the width saved again, not the
// twips of the pixels it shows, until the user resizes the column; a saved width out of range
// leaves its column as it was and the other columns are still restored.
TEST(ListaVista, ColumnWidthsAreKeptInTwips)
{
    rt::ScopedRecordingBoxes boxes;
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::function<void(clsListView&, QTreeWidget&, const QString& ini)> act;
        QStringList saved;  // Ancho of Columna1..3 after saving
    };
    const Case cases[] = {
        {"restored",
         [](clsListView& lv, QTreeWidget&, const QString& ini) {
             rt::ini::writeString(ini, "Columna1", "Ancho", "1234");
             // The number at the start is used and the rest ignored: 1234.6 rounds to 1235.
             // Columna2 is not in the file and keeps its 1500.
             rt::ini::writeString(ini, "Columna3", "Ancho", "1234.6abc");
             lv.CargarConfiguracion("");
         },
         {"1234", "1500", "1235"}},
        {"set by the owner",
         [](clsListView& lv, QTreeWidget&, const QString&) { lv.AnchoColumna(2, 1001); },
         {"900", "1001", "600"}},
        {"resized by the user",
         [](clsListView& lv, QTreeWidget& c, const QString&) {
             lv.AnchoColumna(1, 1234);
             // Stands for the user dragging the column: 90 pixels at 15 twips each are 1350, which
             // replaces the 1234 just set. The helper counts columns from 1 and the tree from 0,
             // so both lines mean the same one.
             c.setColumnWidth(0, 90);
         },
         {"1350", "1500", "600"}},
        {"out of range",
         [](clsListView& lv, QTreeWidget&, const QString& ini) {
             // Far beyond a possible width, so the first column stays at 900 while the second
             // still takes its 2222.
             rt::ini::writeString(ini, "Columna1", "Ancho", "1e12");
             rt::ini::writeString(ini, "Columna2", "Ancho", "2222");
             lv.CargarConfiguracion("");
         },
         {"900", "2222", "600"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        QTreeWidget control;
        control.setObjectName("lstPrueba");
        clsListView lv;
        // Each case has its own file, so no saved width can pass from one to the next.
        lv.strFicheroConfiguracion = dir.filePath(QString("lista%1.ini").arg(++n));
        lv.Conectar(&control, true, false);
        // The starting widths are 900, 1500 and 600 twips; a column the case does not touch has to
        // save exactly these.
        ASSERT_TRUE(lv.booAgregarColumna("Uno", 900, -1, true));
        ASSERT_TRUE(lv.booAgregarColumna("Dos", 1500, -1, true));
        ASSERT_TRUE(lv.booAgregarColumna("Tres", 600, -1, true));
        c.act(lv, control, lv.strFicheroConfiguracion);
        lv.GuardarConfiguracion("");
        QStringList saved;
        for (int i = 1; i <= 3; ++i)
            saved << rt::ini::readString(lv.strFicheroConfiguracion, QString("Columna%1").arg(i), "Ancho");
        EXPECT_EQ(saved, c.saved) << c.name;
    }
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();
}

TEST(EstadoControles, FreezesAndGivesBackEveryControlByNameAndIndex)
{
    QWidget w;
    // Declared after their parent, the buttons are destroyed before it and leave its list of
    // children, so the parent does not try to delete them.
    QPushButton a(&w), b0(&w), b1(&w);
    a.setObjectName("cmdSolo");
    // The two buttons share the name "cmd" and differ only in their index, so a state stored by
    // name alone would mix them up.
    ui::setArrayElement(&b0, "cmd", 0);
    ui::setArrayElement(&b1, "cmd", 1);
    // Disabled beforehand, to tell giving back the old state from simply enabling everything.
    b1.setEnabled(false);
    ui::QtForm f(&w);
    rt::Collection estado;
    // A leftover entry, which saving has to throw away: the count below is 3 for the three
    // buttons, not 4.
    estado.add(QString("antigua"));
    // With true the controls are disabled as well, after their state has been noted.
    GuardarEstadoControles(f, estado, true);
    EXPECT_EQ(estado.count(), 3);
    EXPECT_FALSE(a.isEnabled() || b0.isEnabled() || b1.isEnabled());
    // Modes 0 and 4 must not enable the saved controls; mode 1, further down, enables even the
    // button that was disabled from the start.
    for (int modo : {0, 4})
        AplicarEstadoControles(f, estado, modo);
    EXPECT_FALSE(a.isEnabled());
    RestaurarEstadoControles(f, estado);
    EXPECT_TRUE(a.isEnabled());
    EXPECT_TRUE(b0.isEnabled());
    EXPECT_FALSE(b1.isEnabled());
    AplicarEstadoControles(f, estado, 1);
    EXPECT_TRUE(b1.isEnabled());
}
