#include "Fixture.h"

#include "ctrlListaWidget.h"
#include "frmListaBuscar.h"
#include "frmListaOrdenar.h"

#include "printer/Printer.h"

#include <QKeySequence>
#include <QStyleOptionComboBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "forms/Twips.h"
#include "testing/Cortados.h"

namespace {

rt::CollectionRef definicion(std::initializer_list<std::tuple<const char*, const char*, int>> columnas)
{
    auto defs = rt::newCollection();
    for (auto [origen, etiqueta, ancho] : columnas) {
        auto d = std::make_shared<clsControlLista>();
        d->setStrOrigenDato(QString::fromUtf8(origen));
        d->setStrEtiqueta(QString::fromUtf8(etiqueta));
        d->setLngAncho(ancho);
        defs->add(rt::Variant(d), d->strOrigenDato());
    }
    return defs;
}

rt::CollectionRef textos(const QStringList& l)
{
    auto c = rt::newCollection();
    for (const QString& t : l)
        c->add(t);
    return c;
}

QString orden(const rt::CollectionRef& o)
{
    QStringList partes;
    for (const rt::Variant& v : *o) {
        auto e = v.as<rt::Collection>();
        partes << e->item(1).toText() + u' ' + e->item(2).toText();
    }
    return partes.join(u',');
}

class Ordenar : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg.colDefinicion = definicion({{"A", "Alfa", 900}, {"B", "Beta", 900}, {"C", "Gamma", 900},
                                        {"D", "Delta", 900}, {"E", "Épsilon", 900}, {"H", "Oculta", 0}});
        dlg.CamposOrdenables = textos({QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma"),
                                       QStringLiteral("Delta"), QStringLiteral("Épsilon")});
    }
    frmListaOrdenar dlg;
    rt::ScopedRecordingBoxes cajas;
};

TEST_F(Ordenar, LoadsSortedAndShowsTheCurrentOrderWithMarks)
{
    auto actual = rt::newCollection();
    clsControlLista d;
    d.booEstablecerOrden(QStringLiteral("C"), *actual, QStringLiteral("ASC"));
    d.booEstablecerOrden(QStringLiteral("H"), *actual, QStringLiteral("ASC"));  // not orderable: dropped
    d.booEstablecerOrden(QStringLiteral("A"), *actual, QStringLiteral("DESC"));
    dlg.Orden = actual;
    dlg.booOrdenEstablecido = true;
    dlg.Cargar();
    EXPECT_EQ(dlg.modelo.textosOrden(), QStringList({QStringLiteral("Gamma"), QStringLiteral("Alfa")}));
    EXPECT_EQ(dlg.modelo.orden()[0].marca, 1);
    EXPECT_EQ(dlg.modelo.orden()[1].marca, 2);
    EXPECT_EQ(dlg.modelo.textosDisponibles(),
              QStringList({QStringLiteral("Beta"), QStringLiteral("Delta"), QStringLiteral("Épsilon")}));
    dlg.modelo.ClickCabeceraDisponibles();
    EXPECT_EQ(dlg.modelo.textosDisponibles().first(), QStringLiteral("Épsilon"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ordenar por ..."));
}

TEST_F(Ordenar, MovesMarksPopupAndDrag)
{
    dlg.Cargar();
    auto& m = dlg.modelo;
    int eleccion = 0;
    m.elegirDireccion = [&] { return eleccion; };
    m.Mover(0);  // the popup closes without a choice: nothing moves
    EXPECT_TRUE(m.orden().empty());
    eleccion = 1;
    m.seleccionarDisponible(0);
    m.seleccionarDisponible(2);
    m.Mover(1);  // Alfa and Delta ascending
    EXPECT_EQ(m.textosOrden(), QStringList({QStringLiteral("Alfa"), QStringLiteral("Delta")}));
    eleccion = 2;
    m.Mover(0);  // the rest descending, in the displayed order
    EXPECT_EQ(m.textosOrden().size(), 5);
    EXPECT_EQ(m.orden()[2].marca, 2);
    EXPECT_TRUE(m.disponibles().empty());

    // Right button with the popup closing unchosen leaves the marks; a double click swaps them.
    eleccion = 0;
    m.seleccionarOrden(0);
    m.BotonDerechoOrden();
    EXPECT_EQ(m.orden()[0].marca, 1);
    m.DobleClickOrden();
    EXPECT_EQ(m.orden()[0].marca, 2);

    // Dragging: the third onto the first, then the first onto the third.
    const QStringList antes = m.textosOrden();
    m.SoltarEnOrden(antes[2], 0);
    EXPECT_EQ(m.textosOrden(), QStringList({antes[2], antes[0], antes[1], antes[3], antes[4]}));
    m.SoltarEnOrden(antes[2], 2);
    EXPECT_EQ(m.textosOrden(), antes);
    m.SoltarEnOrden(antes[0], -1);  // onto empty space: nothing
    EXPECT_EQ(m.textosOrden(), antes);
    m.SoltarEnDisponibles(QStringLiteral("beta"));  // the lookup ignores case
    EXPECT_EQ(m.textosDisponibles(), QStringList({QStringLiteral("Beta")}));
    m.SoltarEnOrden(QStringLiteral("Beta"), -1);  // from the available list: appended ascending
    EXPECT_EQ(m.textosOrden().last(), QStringLiteral("Beta"));
    EXPECT_EQ(m.orden().back().marca, 1);
    m.seleccionarOrden(0);
    m.Mover(2);
    EXPECT_EQ(m.textosDisponibles(), QStringList({antes[0]}));
    m.Mover(3);
    EXPECT_TRUE(m.orden().empty());
    EXPECT_EQ(m.textosDisponibles().size(), 5);
}

TEST_F(Ordenar, AcceptBuildsTheOrderAndCancelLeavesItUntouched)
{
    auto actual = rt::newCollection();
    clsControlLista d;
    d.booEstablecerOrden(QStringLiteral("B"), *actual, QStringLiteral("ASC"));
    dlg.Orden = actual;
    dlg.booOrdenEstablecido = true;
    dlg.Cargar();
    dlg.modelo.elegirDireccion = [] { return 2; };
    dlg.modelo.seleccionarDisponible(0);  // Alfa, descending
    dlg.modelo.Mover(1);
    dlg.Refrescar();
    dlg.cmdOrdenar[1]->click();
    EXPECT_FALSE(dlg.booAceptar);
    EXPECT_EQ(orden(actual), QStringLiteral("B ASC"));

    dlg.cmdOrdenar[0]->click();
    EXPECT_TRUE(dlg.booAceptar);
    EXPECT_EQ(dlg.Orden.get(), actual.get());
    EXPECT_EQ(orden(actual), QStringLiteral("B ASC,A DESC"));

    frmListaOrdenar vacio;  // an empty order list hands back an empty order
    vacio.colDefinicion = dlg.colDefinicion;
    vacio.CamposOrdenables = dlg.CamposOrdenables;
    vacio.Cargar();
    vacio.cmdOrdenar[0]->click();
    EXPECT_TRUE(vacio.booAceptar);
    EXPECT_TRUE(vacio.Orden->isEmpty());
}

class Buscar : public ListaFixture {};

TEST_F(Buscar, DialogCyclesThroughItsStatesOffscreen)
{
    datos(14);
    auto c = lista();
    c->CargarDatos();
    frmListaBuscar* dlg = nullptr;
    c->crearDialogoBuscar = [&]() -> std::unique_ptr<IDialogoBuscar> {
        auto d = std::make_unique<frmListaBuscar>();
        dlg = d.get();
        return d;
    };
    std::vector<std::int16_t> vistos;
    int paso = 0;
    c->esperar = [&] {
        vistos.push_back(dlg->Estado);
        switch (paso++) {
        case 0:
            // First opening: empty text, both search buttons off, the first column and mode.
            EXPECT_FALSE(dlg->cmdBuscar[0]->isEnabled());
            EXPECT_FALSE(dlg->cmdBuscar[1]->isEnabled());
            EXPECT_EQ(dlg->cboBuscar[0]->currentText(), QStringLiteral("NIF"));
            EXPECT_EQ(dlg->cboBuscar[0]->count(), 4);  // the hidden column is not offered
            EXPECT_EQ(dlg->cboBuscar[1]->currentText(), QStringLiteral("Cualquier parte del campo"));
            dlg->txtBuscar->setText(QStringLiteral("   "));
            EXPECT_FALSE(dlg->cmdBuscar[0]->isEnabled());
            dlg->txtBuscar->setText(QStringLiteral("ana"));
            dlg->cboBuscar[0]->setCurrentIndex(1);
            dlg->cboBuscar[1]->setCurrentIndex(2);
            dlg->cmdBuscar[0]->click();
            break;
        case 1: dlg->cmdBuscar[1]->click(); break;
        default: dlg->cmdBuscar[2]->click(); break;
        }
        vistos.push_back(dlg->Estado);
    };
    c->cmdBuscar_Click();
    std::vector<std::int16_t> todos = {1};
    todos.insert(todos.end(), vistos.begin(), vistos.end());
    EXPECT_EQ(todos, (std::vector<std::int16_t>{1, 4, 5, 4, 8, 4, 6}));
    EXPECT_EQ(c->intRegistroActual(), 4);
    EXPECT_EQ(c->strBusquedaActual(), QStringLiteral("ANA"));
    EXPECT_EQ(c->intIndexCampoActual(), 1);
    EXPECT_EQ(c->frmBusqueda(), nullptr);
}

TEST_F(Buscar, NoColumnToOfferStillCloses)
{
    frmListaBuscar dlg;
    dlg.colCampos = definicion({{"A", "  ", 900}, {"B", "Beta", 0}});
    dlg.Mostrar();
    EXPECT_EQ(dlg.cboBuscar[0]->count(), 0);
    EXPECT_EQ(dlg.Estado, kEstadoEsperando);
    dlg.cmdBuscar[2]->click();
    EXPECT_EQ(dlg.Estado, kEstadoCerrar);
}

class Ventana : public ListaFixture {};

TEST_F(Ventana, TheWidgetsPartsDriveTheControl)
{
    datos(30);
    PropiedadesLista p;
    p.escribir(QStringLiteral("HeightLista"), std::int32_t(1575), std::int32_t(1700));
    ctrlListaWidget w(p);
    ctrlLista& c = w.lista();
    c.setBDRead(lectura);
    c.setBDWrite(escritura);
    c.ConfigurarLista(QStringLiteral("LSTPRUEBA"));
    c.setFicheroINI(dir.filePath(QStringLiteral("TESVA_2003.INI")));
    c.CargarDatos();
    w.show();
    EXPECT_EQ(w.scbLista()->maximum(), 30);
    EXPECT_EQ(w.scbLista()->pageStep(), 6);
    w.scbLista()->setValue(12);  // the user drags the thumb
    EXPECT_EQ(c.scbLista().Value(), 12);
    EXPECT_EQ(c.grdLista().textMatrix(c.FirstRow(), 0), QStringLiteral("13"));
    c.grdLista_KeyUp(36, 0);
    EXPECT_EQ(w.scbLista()->value(), 0);

    int antesDeImprimir = 0;
    c.BeforePrint = [&] { ++antesDeImprimir; };
    prn::ScopedRecordingPrinter impresora;
    w.cmdImprimirLista()->click();
    EXPECT_EQ(antesDeImprimir, 1);
    EXPECT_EQ(impresora->documents(), 1);
    EXPECT_EQ(impresora->orientation(), prn::Orientation::Landscape);  // TipoImpresion left at 0

    const QSize antes = w.size();
    c.setVisibleNReg(false);  // the control shrinks itself; the window follows
    EXPECT_LT(w.height(), antes.height());
}

// A list control in a window of its own, beside a button that can take the focus.
class VentanaConLista : public ListaFixture {
protected:
    void abrir(int filas = 30)
    {
        datos(filas);
        ventana = new QWidget;
        ventana->resize(600, 300);
        boton = new QPushButton(QStringLiteral("Otro"), ventana);
        boton->setGeometry(480, 10, 100, 30);
        PropiedadesLista p;
        p.escribir(QStringLiteral("HeightLista"), std::int32_t(1575), std::int32_t(1700));
        w = new ctrlListaWidget(p, ventana);
        ctrlLista& c = w->lista();
        c.setBDRead(lectura);
        c.setBDWrite(escritura);
        c.ConfigurarLista(QStringLiteral("LSTPRUEBA"));
        c.setFicheroINI(dir.filePath(QStringLiteral("TESVA_2003.INI")));
        ventana->show();
        boton->setFocus();
        c.CargarDatos();
    }
    void TearDown() override { delete ventana; }
    // A key pressed and released on the page grid.
    void tecla(Qt::Key k)
    {
        QKeyEvent pulsada(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w->grdLista(), &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w->grdLista(), &soltada);
    }
    QString primera() const { return w->lista().grdLista().textMatrix(w->lista().FirstRow(), 0); }
    QList<frmListaBuscar*> dialogosVisibles() const
    {
        QList<frmListaBuscar*> r;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmListaBuscar*>(t); d && d->isVisible())
                r << d;
        return r;
    }
    QWidget* ventana = nullptr;
    QPushButton* boton = nullptr;
    ctrlListaWidget* w = nullptr;
};

// Only the user's clicks in the bar's page area page the list; the code's own moves of the bar
// load the page at its value, so Home after Page Down and a step of the bar's arrow shows the
// first record.
TEST_F(VentanaConLista, OnlyTheUsersPageClicksPageAndHomeShowsTheFirstRecord)
{
    abrir();
    ctrlLista& c = w->lista();
    ASSERT_EQ(w->scbLista()->pageStep(), 6);
    tecla(Qt::Key_PageDown);
    const int trasPagina = c.scbLista().Value();
    EXPECT_GT(trasPagina, 0);
    w->scbLista()->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // one click on the arrow
    EXPECT_EQ(c.scbLista().Value(), trasPagina + 1);
    tecla(Qt::Key_Home);
    EXPECT_EQ(c.scbLista().Value(), 0);
    EXPECT_EQ(primera(), QStringLiteral("1"));
    EXPECT_EQ(w->scbLista()->value(), 0);
    // A click below the thumb pages by a page less one record from where the bar stood, above
    // it back again.
    w->scbLista()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(c.scbLista().Value(), 5);
    EXPECT_EQ(w->scbLista()->value(), 5);
    EXPECT_EQ(primera(), QStringLiteral("6"));
    w->scbLista()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(c.scbLista().Value(), 10);
    w->scbLista()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(c.scbLista().Value(), 5);
    w->scbLista()->setValue(11);  // the thumb dragged a page's length: no page click
    EXPECT_EQ(c.scbLista().Value(), 11);
    EXPECT_EQ(primera(), QStringLiteral("12"));
}

// The keys that move the page keep the page's first record in the view's first row: the row
// above it, which the grid keeps blank for a step up, is never scrolled into view.
TEST_F(VentanaConLista, HomeEndAndThePageKeysShowNoBlankFirstRow)
{
    abrir(2000);
    ctrlLista& c = w->lista();
    ASSERT_TRUE(c.booPaginado());
    struct Paso {
        Qt::Key tecla;
        const char* primera;  // the record in the view's first row
    };
    const Paso pasos[] = {{Qt::Key_Home, "1"}, {Qt::Key_End, nullptr}, {Qt::Key_Home, "1"},
                          {Qt::Key_PageDown, nullptr}, {Qt::Key_PageUp, "1"}, {Qt::Key_End, nullptr},
                          {Qt::Key_Up, nullptr}, {Qt::Key_Home, "1"}, {Qt::Key_Down, nullptr}};
    for (const Paso& p : pasos) {
        tecla(p.tecla);
        QApplication::processEvents();
        SCOPED_TRACE(QKeySequence(p.tecla).toString().toStdString());
        const int arriba = w->grdLista()->topRow();
        const QString visto = w->grdLista()->textMatrix(arriba, 0);
        EXPECT_FALSE(visto.isEmpty());
        if (p.primera) {
            EXPECT_EQ(visto, QString::fromLatin1(p.primera));
        }
        if (p.tecla == Qt::Key_End) {
            EXPECT_EQ(w->grdLista()->textMatrix(c.LastRow(), 0), QStringLiteral("2000"));
        }
    }
}

TEST_F(VentanaConLista, TheGridTakesTheFocusAfterALoadAndABarChange)
{
    abrir();
    EXPECT_EQ(ventana->focusWidget(), w->grdLista());
    boton->setFocus();
    ASSERT_EQ(ventana->focusWidget(), boton);
    w->scbLista()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(ventana->focusWidget(), w->grdLista());
    boton->setFocus();
    w->lista().CargarDatos();
    EXPECT_EQ(ventana->focusWidget(), w->grdLista());
}

// The colours of the cells and of the header's text reach the grid as the control is given
// them (blue, green and red from the high byte down), and every pointer the control offers
// shows over it.
TEST_F(VentanaConLista, ColoursAndPointersReachTheGrid)
{
    abrir();
    ctrlLista& c = w->lista();
    c.setBackColor(0x0000FFFFu);       // yellow
    c.setForeColor(0x000000FFu);       // red
    c.setForeColorFixed(0x00FF0000u);  // blue
    const QImage imagen = w->grdLista()->viewport()->grab().toImage();
    EXPECT_TRUE(w->grab().save(QDir::currentPath() + QStringLiteral("/lista_colores.png")));
    auto hay = [&](const QRect& celda, auto&& cumple) {
        for (int y = celda.top(); y <= celda.bottom(); ++y)
            for (int x = celda.left(); x <= celda.right(); ++x)
                if (cumple(imagen.pixelColor(x, y)))
                    return true;
        return false;
    };
    const QRect dato = w->grdLista()->cellRect(c.FirstRow() + 1, 2).adjusted(1, 1, -2, -2);
    EXPECT_EQ(imagen.pixelColor(dato.right() - 1, dato.top() + 1), QColor(Qt::yellow));
    EXPECT_TRUE(hay(dato, [](const QColor& k) { return k.red() > 160 && k.green() < 90 && k.blue() < 90; }));
    const QRect cabecera = w->grdLista()->cellRect(0, 2).adjusted(2, 2, -2, -2);
    EXPECT_TRUE(hay(cabecera, [](const QColor& k) { return k.blue() > 160 && k.red() < 90 && k.green() < 90; }));

    const std::pair<int, Qt::CursorShape> punteros[] = {{1, Qt::ArrowCursor},     {2, Qt::CrossCursor},
                                                        {3, Qt::IBeamCursor},     {7, Qt::SizeVerCursor},
                                                        {9, Qt::SizeHorCursor},   {10, Qt::UpArrowCursor},
                                                        {11, Qt::WaitCursor},     {12, Qt::ForbiddenCursor},
                                                        {13, Qt::BusyCursor},     {14, Qt::WhatsThisCursor},
                                                        {15, Qt::SizeAllCursor}};
    for (const auto& [valor, forma] : punteros) {
        c.setMousePointer(std::int16_t(valor));
        EXPECT_TRUE(w->testAttribute(Qt::WA_SetCursor)) << valor;
        EXPECT_EQ(w->cursor().shape(), forma) << valor;
    }
    c.setMousePointer(0);
    EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));
}

// The search dialog's wait outlives the window: the window closed (and the control and the
// dialog with it) while the dialog waits ends the wait. A second press of the search button
// while the dialog is open brings that dialog forward and opens no other.
TEST_F(VentanaConLista, SearchWaitOutlivesTheWindowAndASecondPressOpensNoOther)
{
    abrir(14);
    ctrlLista& c = w->lista();
    int pases = 0;
    frmListaBuscar* primero = nullptr;
    c.esperar = [&] {
        QApplication::processEvents();
        if (++pases > 20) {
            ADD_FAILURE() << "the search never stops waiting";
            std::abort();
        }
        const auto abiertos = dialogosVisibles();
        if (pases == 1) {
            ASSERT_EQ(abiertos.size(), 1);
            primero = abiertos.front();
            w->cmdBuscar()->click();  // the second press
            EXPECT_EQ(dialogosVisibles(), QList<frmListaBuscar*>{primero});
            EXPECT_EQ(c.frmBusqueda(), static_cast<IDialogoBuscar*>(primero));
            primero->txtBuscar->setText(QStringLiteral("ana"));
            primero->cboBuscar[0]->setCurrentIndex(1);
            primero->cmdBuscar[0]->click();
        } else if (pases == 2) {
            EXPECT_EQ(c.intRegistroActual(), 2);
            EXPECT_EQ(dialogosVisibles(), QList<frmListaBuscar*>{primero});
            delete ventana;  // the window goes, with the control and the dialog
            ventana = nullptr;
        }
    };
    w->cmdBuscar()->click();
    EXPECT_EQ(pases, 2);
    EXPECT_TRUE(dialogosVisibles().isEmpty());
}

// Pictures for a person to look at (written beside the test, in the build folder).
class Pantallas : public ListaFixture {};

TEST_F(Pantallas, ListAndDialogsInBothLanguages)
{
    definir("LST02_ITEM", {
                              {1, "", 10, 1300, "NIF", "STR", "X", "N.I.F.", "IFZ"},
                              {2, "", 40, 2600, "NOMBRE", "STR", "", "Apellidos y nombre", "Abizenak eta izena"},
                              {3, "", 0, 1500, "IMPORTE", "IMP", "", "Retenciones", "Atxikipenak"},
                              {4, "", 0, 1100, "FECHA", "FE", "", "Fecha", "Data"},
                          });
    datos(60);
    const QString carpeta = QDir::currentPath();
    for (const char* idioma : {"C", "E"}) {
        PropiedadesLista p;
        p.escribir(QStringLiteral("widthlista"), std::int32_t(7080), std::int32_t(5000));
        p.escribir(QStringLiteral("heightlista"), std::int32_t(3890), std::int32_t(1700));
        p.escribir(QStringLiteral("visiblesel"), false, true);
        ctrlListaWidget w(p);
        ctrlLista& c = w.lista();
        c.setBDRead(lectura);
        c.setBDWrite(escritura);
        c.setIdioma(QString::fromUtf8(idioma));
        c.ConfigurarLista(QStringLiteral("LST02_ITEM"));
        c.setFicheroINI(dir.filePath(QStringLiteral("TESVA_2003.INI")));
        c.CargarDatos();
        w.show();
        w.resize(ui::twips::toPixels(7395), ui::twips::toPixels(4635));
        c.grdLista_KeyUp(34, 0);
        EXPECT_EQ(c.WidthLista(), 7080);
        EXPECT_TRUE(w.scbLista()->isVisible());
        EXPECT_EQ(w.scbLista()->value(), c.scbLista().Value());
        const QString sufijo = QString::fromUtf8(idioma);
        EXPECT_TRUE(w.grab().save(carpeta + QStringLiteral("/lista_paginada_") + sufijo + QStringLiteral(".png")));
        EXPECT_EQ(rt::testing::controlesCortados(w), QStringList()) << idioma;

        frmListaBuscar b;
        b.colCampos = c.Definicion();
        b.intIdioma = c.intIdioma();
        b.strTextoBusqueda = QStringLiteral("ANA");
        b.Mostrar();
        EXPECT_TRUE(b.grab().save(carpeta + QStringLiteral("/buscar_") + sufijo + QStringLiteral(".png")));
        EXPECT_EQ(rt::testing::controlesCortados(b), QStringList()) << idioma;
        // Every button shows its caption whole, inside the dialog.
        for (QPushButton* boton : b.cmdBuscar) {
            EXPECT_LE(boton->sizeHint().width(), boton->width()) << boton->text().toStdString();
            EXPECT_LE(boton->geometry().right(), b.width()) << boton->text().toStdString();
        }
        // Every choice of both boxes shows whole in its box.
        for (QComboBox* cb : b.cboBuscar) {
            QStyleOptionComboBox opt;
            opt.initFrom(cb);
            opt.editable = cb->isEditable();
            opt.frame = cb->hasFrame();
            const int campo = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb).width();
            for (int i = 0; i < cb->count(); ++i)
                EXPECT_LE(cb->fontMetrics().horizontalAdvance(cb->itemText(i)), campo) << cb->itemText(i).toStdString();
            EXPECT_LE(cb->geometry().right(), b.cmdBuscar[0]->geometry().left());
        }
        b.cmdBuscar[2]->click();
        b.Descargar();

        frmListaOrdenar o;
        o.colDefinicion = c.Definicion();
        o.intIdioma = c.intIdioma();
        o.CamposOrdenables = textos({c.grdLista().textMatrix(0, 1), c.grdLista().textMatrix(0, 2),
                                     c.grdLista().textMatrix(0, 3), c.grdLista().textMatrix(0, 4)});
        auto actual = rt::newCollection();
        clsControlLista d;
        d.booEstablecerOrden(QStringLiteral("NOMBRE"), *actual, QStringLiteral("ASC"));
        d.booEstablecerOrden(QStringLiteral("IMPORTE"), *actual, QStringLiteral("DESC"));
        o.Orden = actual;
        o.booOrdenEstablecido = true;
        o.Cargar();
        o.show();
        EXPECT_TRUE(o.grab().save(carpeta + QStringLiteral("/ordenar_") + sufijo + QStringLiteral(".png")));
        EXPECT_EQ(rt::testing::controlesCortados(o), QStringList()) << idioma;
        o.hide();

        escritura->execute(QStringLiteral("DELETE FROM PERCEPTOR"));
        c.CargarDatos();
        EXPECT_FALSE(w.cmdBuscar()->isEnabled());
        EXPECT_FALSE(w.scbLista()->isVisible());
        EXPECT_TRUE(w.grab().save(carpeta + QStringLiteral("/lista_vacia_") + sufijo + QStringLiteral(".png")));
        EXPECT_EQ(rt::testing::controlesCortados(w), QStringList()) << idioma;
        datos(60);
    }
}

} // namespace
