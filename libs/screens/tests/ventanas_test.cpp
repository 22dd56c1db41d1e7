// Windows on the headless platform: a bound entry window round trip, the pick list and the
// start-up window. The bound window and the pick list are also saved as pictures
// (capturas/*.png in the test's working folder).
#include "Entorno.h"
#include "F_INICIO.h"
#include "F_LISTA.h"
#include "F_MOSTRAR.h"

#include "forms/FlexGrid.h"
#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "ctlTextBox.h"

#include "runtime/MessageBox.h"
#include "testing/Cortados.h"
#include "testing/TestFolders.h"

#include <QFile>
#include <QMouseEvent>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using ui::twips::toPixels;

namespace {

QRect tw(int l, int t, int w, int h) { return QRect(toPixels(l), toPixels(t), toPixels(w), toPixels(h)); }

// The window's picture, and every control of it whole, none drawn over another.
void guardar(QWidget& w, const QString& nombre)
{
    QDir().mkpath(QStringLiteral("capturas"));
    w.grab().save(QStringLiteral("capturas/") + nombre + QStringLiteral(".png"));
    EXPECT_EQ(rt::testing::controlesCortados(w), QStringList()) << nombre.toStdString();
}

// The test entry window of screen F_PRUEBA: two frames of captioned fields and two buttons.
struct VentanaPrueba : QWidget {
    VentanaPrueba()
    {
        setObjectName("F_PRUEBA");
        resize(toPixels(7200), toPixels(5160));
        auto* datos = marco("fraDatos", tw(120, 90, 6960, 2700));
        campo<ctlTextBox>(datos, "lblNif", "ctlNif", 360, 0, 1800);
        campo<QLineEdit>(datos, "lblNombre", "txtNombre", 780, 0, 4920);
        campo<ctlTextBox>(datos, "lblFecha", "ctlFecha", 1200, 0, 1500);
        campo<ctlTextBox>(datos, "lblCodigo", "ctlCodigo", 1200, 3600, 1200);
        auto* cbo = campo<QComboBox>(datos, "lblProvincia", "cboProvincia", 1620, 0, 2700);
        cbo->addItem("Araba/Álava", 1);
        cbo->addItem("Gipuzkoa", 20);
        cbo->addItem("Bizkaia", 48);
        auto* chk = new QCheckBox(datos);
        chk->setObjectName("chkActivo");
        chk->setGeometry(tw(5400, 1620, 1400, 330));
        for (int i = 0; i < 2; ++i) {
            auto* o = new QRadioButton(datos);
            ui::setArrayElement(o, "optResidente", i);
            o->setGeometry(tw(1800 + i * 1800, 2100, 1700, 330));
        }
        auto* etiqueta = new QLabel(datos);
        etiqueta->setObjectName("lblEtiqueta");
        etiqueta->setGeometry(tw(5400, 2100, 1400, 330));
        etiqueta->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

        auto* importes = marco("fraImportes", tw(120, 2880, 6960, 1620));
        campo<ctlTextBox>(importes, "lblImporte", "ctlImporte", 360, 0, 1980);
        campo<ctlTextBox>(importes, "lblCantidad", "ctlCantidad", 360, 3600, 1320);
        campo<ctlTextBox>(importes, "lblUnidades", "ctlUnidades", 780, 0, 1980);
        campo<QLineEdit>(importes, "lblNotas", "txtNotas", 1200, 0, 4920);

        for (const auto& [nombre, x] : {std::pair{"cmdAceptar", 4560}, std::pair{"cmdCancelar", 5865}}) {
            auto* b = new QPushButton(this);
            b->setObjectName(nombre);
            b->setGeometry(tw(x, 4620, 1215, 405));
        }
    }
    QGroupBox* marco(const char* nombre, const QRect& r)
    {
        auto* g = new QGroupBox(this);
        g->setObjectName(nombre);
        g->setGeometry(r);
        return g;
    }
    // A caption on the left and its field, both one line high; the captions of a frame
    // share their left edge, the fields theirs.
    template <class W> W* campo(QWidget* marco, const char* etiqueta, const char* nombre, int top, int left, int ancho)
    {
        auto* l = new QLabel(marco);
        l->setObjectName(etiqueta);
        l->setGeometry(tw(240 + left, top, 1440, 330));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* w = new W(marco);
        w->setObjectName(nombre);
        w->setGeometry(tw(1800 + left, top, ancho, 330));
        return w;
    }
};

// Runs `accion` on the pick list once it is shown modally.
void alMostrarse(const std::function<void(F_LISTA&)>& accion)
{
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, accion] {
        if (auto* w = qobject_cast<F_LISTA*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            t->stop();
            t->deleteLater();
            accion(*w);
        }
    });
    t->start();
}

rt::CollectionRef provincias()
{
    auto lista = rt::newCollection();
    for (const auto& [codigo, cas, eus] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"48", "Bizkaia", "Bizkaia"}, {"01", "Araba/Álava", "Araba"}, {"20", "Gipuzkoa", "Gipuzkoa"}, {"28", "Madrid", "Madril"}}) {
        auto f = rt::newCollection();
        f->add(QString(codigo), "CODIGO");
        f->add(QString::fromUtf8(cas), "DES_CAS");
        f->add(QString::fromUtf8(eus), "DES_EUS");
        lista->add(f);
    }
    return lista;
}

} // namespace

TEST(Ventanas, BoundWindowRoundTripKeepsEveryValue)
{
    rt::ScopedRecordingBoxes boxes;
    Entorno e;
    ASSERT_TRUE(e.cargar());
    VentanaPrueba ventana;
    ui::QtForm form(&ventana);
    e.pantallas.InicializarInterfaz(form, e.objetos, "F_PRUEBA", "C");
    e.pantallas.Definiciones.object<clsDefinicionPantalla>("F_PRUEBA")->booInicializarPantalla(form, "C", true);

    auto ds = e.datos();
    auto& o = *ds->object<rt::Collection>("PRUEBA");
    const std::pair<const char*, rt::Variant> valores[] = {
        {"NIF", QString("12345678Z")}, {"NOMBRE", QString("Ane Etxeberria Goñi")},
        {"IMPORTE", *rt::Amount::parse("-1234567.89")}, {"UNIDADES", std::int32_t(1234567)},
        {"CANTIDAD", *rt::Amount::parse("12.5")}, {"FECHA", QString("31-12-2003")}, {"ACTIVO", true},
        {"PROVINCIA", std::int32_t(48)}, {"RESIDENTE", true}, {"ETIQUETA", QString("Revisado")},
        {"CODIGO", QString("00007")}, {"NOTAS", QString("Sin incidencias")}};
    for (const auto& [p, v] : valores)
        ASSERT_TRUE(e.objetos.AsignarValor("PRUEBA", p, v, o)) << p;
    EXPECT_TRUE(e.pantalla("F_PRUEBA")->booMEM_PAN(form, *ds, e.objetos, "C"));
    ventana.show();

    auto* importe = ventana.findChild<ctlTextBox*>("ctlImporte");
    EXPECT_EQ(importe->Text(), "-1.234.567,89");
    EXPECT_EQ(importe->strFormato(), "IMPORTE");
    EXPECT_EQ(importe->intAlineacion(), 1);
    EXPECT_EQ(ventana.findChild<ctlTextBox*>("ctlUnidades")->Text(), "1.234.567");
    EXPECT_EQ(ventana.findChild<ctlTextBox*>("ctlCantidad")->Text(), "12,50");
    EXPECT_EQ(ventana.findChild<QComboBox*>("cboProvincia")->currentText(), "Bizkaia");
    EXPECT_EQ(ventana.windowTitle(), "Datos de prueba");
    EXPECT_EQ(ventana.findChild<QLabel*>("lblNif")->text(), "NIF:");
    EXPECT_EQ(ventana.findChild<QLineEdit*>("txtNombre")->maxLength(), 40);
    guardar(ventana, "F_PRUEBA");

    // Leaving the amount field keeps the shown text: it fits its digits.
    importe->Enfocar();
    ventana.findChild<QLineEdit*>("txtNombre")->setFocus();
    EXPECT_EQ(importe->Text(), "-1.234.567,89");

    auto vuelta = e.datos();
    EXPECT_TRUE(e.pantalla("F_PRUEBA")->booPAN_MEM(form, *vuelta, e.objetos, "C"));
    const auto& v = *vuelta->object<rt::Collection>("PRUEBA");
    for (const auto& [p, valor] : valores)
        EXPECT_EQ(v.item(p), valor) << p;
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();

    // Disabled by the manager it turns light yellow; enabled again, white.
    e.pantallas.DesHabilitar("PRUEBA", "NIF", form, "F_PRUEBA");
    auto* nif = ventana.findChild<ctlTextBox*>("ctlNif");
    EXPECT_FALSE(nif->isEnabledBox());
    EXPECT_EQ(nif->lngBackColor(), 0xC0FFFF);
    EXPECT_FALSE(nif->booTabStop());
    e.pantallas.Habilitar("PRUEBA", "NIF", form, "F_PRUEBA");
    EXPECT_TRUE(nif->isEnabledBox());
    EXPECT_EQ(nif->lngBackColor(), 0xFFFFFF);
    EXPECT_TRUE(nif->booTabStop());
}

TEST(Ventanas, PickListAcceptsSortsAndCancels)
{
    rt::ScopedRecordingBoxes boxes;
    clsGestorPantallas g;
    auto lista = provincias();
    QString codigo = "x", descripcion = "x";

    // Accept without touching: the first row, in the collection's order.
    alMostrarse([](F_LISTA& w) {
        EXPECT_EQ(w.windowTitle(), "Orbeldia");
        EXPECT_EQ(w.cmd(0)->text(), "&Aceptar");
        EXPECT_EQ(w.opt(1)->text(), "Ordenar por descripción");
        EXPECT_EQ(w.grdLista()->rows(), 4);
        EXPECT_EQ(w.grdLista()->textMatrix(1, 1), "Araba/Álava");
        guardar(w, "F_LISTA");
        w.cmd(0)->click();
    });
    EXPECT_TRUE(g.booDesplegarListaDescripciones(*lista, "e", codigo, descripcion, ""));
    EXPECT_EQ(codigo, "48");
    EXPECT_EQ(descripcion, "Bizkaia");

    // Sorted by description, then accepted: the first row of the new order.
    alMostrarse([](F_LISTA& w) {
        w.opt(1)->click();
        EXPECT_EQ(w.grdLista()->rowSel(), 0);
        w.cmd(0)->click();
    });
    EXPECT_TRUE(g.booDesplegarListaDescripciones(*lista, "C", codigo, descripcion));
    EXPECT_EQ(codigo, "01");

    // Basque texts and descriptions; cancelling empties both outputs.
    alMostrarse([](F_LISTA& w) {
        EXPECT_EQ(w.cmd(1)->text(), "&Utzi");
        EXPECT_EQ(w.opt(0)->text(), "Kodez");  // a caption of the caller's own
        EXPECT_EQ(w.grdLista()->textMatrix(1, 1), "Araba");
        w.opt(0)->click();
        EXPECT_EQ(w.grdLista()->textMatrix(0, 0), "01");
        w.cmd(1)->click();
    });
    EXPECT_FALSE(g.booDesplegarListaDescripciones(*lista, "E", codigo, descripcion, "Probintziak", 0, 0, true, "Kodez"));
    EXPECT_EQ(codigo, "");
    EXPECT_EQ(descripcion, "");

    // Not sortable: no options.
    alMostrarse([](F_LISTA& w) {
        EXPECT_TRUE(w.opt(0)->isHidden());
        EXPECT_TRUE(w.opt(1)->isHidden());
        w.reject();
    });
    EXPECT_FALSE(g.booDesplegarListaDescripciones(*lista, "C", codigo, descripcion, "", 0, 0, false));

    // An empty list: only Cancel works.
    rt::Collection vacia;
    alMostrarse([](F_LISTA& w) {
        EXPECT_FALSE(w.cmd(0)->isEnabled());
        EXPECT_FALSE(w.grdLista()->isEnabled());
        w.cmd(1)->click();
    });
    EXPECT_FALSE(g.booDesplegarListaDescripciones(vacia, "C", codigo, descripcion));
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(Ventanas, PickListTakesADoubleClickAsAcceptAndStoresNothing)
{
    rt::ScopedRecordingBoxes boxes;
    rt::testing::ScratchFolders carpetas;
    clsGestorPantallas g;
    auto lista = provincias();
    QString codigo, descripcion;
    alMostrarse([](F_LISTA& w) {
        ui::FlexGrid* grid = w.grdLista();
        const QPointF p = QPointF(grid->cellRect(2, 1).center());
        const QPointF global = grid->viewport()->mapToGlobal(p);
        QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QMouseEvent doble(QEvent::MouseButtonDblClick, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &press);
        QApplication::sendEvent(grid->viewport(), &release);
        QApplication::sendEvent(grid->viewport(), &doble);
    });
    EXPECT_TRUE(g.booDesplegarListaDescripciones(*lista, "C", codigo, descripcion));
    EXPECT_EQ(codigo, "20");
    EXPECT_EQ(descripcion, "Gipuzkoa");
    // No control of the pick list keeps its value, so its closing writes no settings file.
    EXPECT_FALSE(QFile::exists(rt::folders::join(rt::folders::data(), "XW03_GesPan.INI")));
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(Ventanas, PickListFollowsItsSizeAndItsLongestDescription)
{
    rt::ScopedRecordingBoxes boxes;
    auto lista = provincias();
    lista->object<rt::Collection>(4)->itemRef("DES_CAS") = QString("Comunidad autónoma con una descripción muy larga");
    F_LISTA w;
    w.Lista = lista.get();
    w.lngAncho = 8000;
    w.show();
    auto px = [](int twips) { return toPixels(twips); };
    const int crece = px(8000) - px(5460);
    EXPECT_EQ(w.frameGeometry().width(), px(8000));
    EXPECT_EQ(w.frameGeometry().height(), px(3540));
    EXPECT_NEAR(w.grdLista()->width(), px(5265) + crece, 1);
    EXPECT_NEAR(w.cmd(0)->x(), px(2970) + crece, 1);
    EXPECT_NEAR(w.opt(0)->y(), px(2910), 1);
    const QFontMetrics fm(w.grdLista()->font());
    EXPECT_GT(w.grdLista()->colWidth(1), 3500);
    EXPECT_NEAR(w.grdLista()->colWidth(1),
                ui::twips::fromPixels(fm.horizontalAdvance("COMUNIDAD AUTÓNOMA CON UNA DESCRIPCIÓN MUY LARGA")), 15);
    w.reject();
    EXPECT_FALSE(w.booAceptar);
    EXPECT_EQ(boxes->count(), 0u);

    F_LISTA corta;
    auto dos = provincias();
    dos->remove(4);
    corta.Lista = dos.get();
    corta.show();
    EXPECT_EQ(corta.grdLista()->colWidth(1), 3500);
    corta.reject();
}

// The options show whole in both languages, also a caption of the caller's longer than the room
// before the buttons: the window grows by what they need and keeps its layout (the buttons at
// its bottom right corner, the grid across it). Without options it keeps its designed width.
TEST(Ventanas, PickListShowsItsOptionsWhole)
{
    rt::ScopedRecordingBoxes boxes;
    auto lista = provincias();
    const struct {
        const char* idioma;
        QString opcion2;
        bool ordenable;
    } casos[] = {
        {"C", {}, true},
        {"E", {}, true},
        {"E", QStringLiteral("Ordenatu deskripzioaren eta probintziaren izenaren arabera"), true},
        {"E", QStringLiteral("Ordenatu deskripzioaren eta probintziaren izenaren arabera"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma + (" " + c.opcion2.toStdString()) + (c.ordenable ? "" : " not sortable"));
        F_LISTA w;
        w.strIdioma = c.idioma;
        w.strDescripcionOption2 = c.opcion2;
        w.booOrdenable = c.ordenable;
        w.Lista = lista.get();
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(rt::testing::controlesCortados(w), QStringList());
        // Beside the buttons, never under them.
        for (int i = 0; i < 2; ++i)
            if (w.opt(i)->isVisible()) {
                EXPECT_LT(w.opt(i)->geometry().right(), w.cmd(0)->x());
            }
        const int crece = w.frameGeometry().width() - toPixels(5460);
        if (c.ordenable && !c.opcion2.isEmpty()) {
            EXPECT_GT(crece, 0);
        } else if (!c.ordenable) {
            EXPECT_EQ(crece, 0);
        }
        EXPECT_NEAR(w.cmd(1)->geometry().right(), toPixels(4185 + 1155) + crece, 1);
        EXPECT_NEAR(w.grdLista()->width(), toPixels(5265) + crece, 1);
        if (c.idioma == std::string("E") && c.opcion2.isEmpty())
            guardar(w, "F_LISTA_E");
        w.reject();
    }
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(Ventanas, StartUpWindowShowsItsTexts)
{
    F_INICIO w;
    w.strAplicacion = "Modelo 188";
    w.strEjercicio = "Ejercicio 2003";
    w.show();
    EXPECT_EQ(w.lblMensaje()->text(), "Iniciando Aplicación ...");
    EXPECT_EQ(w.lblCaption()->text(), "Orbeldia");
    EXPECT_EQ(w.lblAplicacion()->text(), "Modelo 188\r\nEjercicio 2003");
    EXPECT_EQ(w.size(), QSize(toPixels(4395), toPixels(4905)));
    w.setStrMensaje("Cargando el gestor de pantallas");
    EXPECT_EQ(w.lblMensaje()->text(), "Cargando el gestor de pantallas ...");
    EXPECT_EQ(rt::testing::controlesCortados(w), QStringList());
    w.setStrMensaje("");
    EXPECT_EQ(w.lblMensaje()->text(), " ...");
    w.Descargar();
    EXPECT_FALSE(w.isVisible());

    clsGestorPantallas g;
    std::unique_ptr<F_INICIO> inicio;
    g.ObtenerPantallaInicio(inicio);
    ASSERT_TRUE(inicio);
    EXPECT_FALSE(inicio->isVisible());
}

// The text window as the print module's log: its caption the caller's, a close button in its
// title bar, Esc closes it, and its longest line can be scrolled to its end.
TEST(Ventanas, TextWindowClosesAndScrollsToTheEndOfItsLongestLine)
{
    F_MOSTRAR m;
    m.strTitulo = QStringLiteral("Registro del módulo");
    const QString larga = QStringLiteral("GRV|") + QString(240, u'x') + QStringLiteral("|FIN");
    // The longest line far below the first screenful, as in a long log.
    for (int i = 0; i < 5000; ++i)
        m.AddMensaje(QStringLiteral("AVI|Línea %1").arg(i));
    m.AddMensaje(larga);
    m.EstiloTexto();
    m.show();
    QApplication::processEvents();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Registro del módulo"));
    const Qt::WindowFlags f = m.windowFlags();
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    // A window of its own kind, which window managers give their close button (a utility
    // window often gets none).
    EXPECT_EQ(m.windowType(), Qt::Dialog);
    EXPECT_TRUE(m.windowState() & Qt::WindowMaximized);
    QPlainTextEdit* t = m.txtMensajes();
    ASSERT_TRUE(t->isVisible());
    QScrollBar* barra = t->horizontalScrollBar();
    ASSERT_TRUE(barra->isVisible());
    barra->setValue(barra->maximum());
    QApplication::processEvents();
    // The end of the longest line is inside the box once scrolled.
    const int anchoLinea = t->fontMetrics().horizontalAdvance(larga);
    EXPECT_GE(barra->maximum() + t->viewport()->width(), anchoLinea);
    guardar(m, QStringLiteral("F_MOSTRAR"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m.txtMensajes(), &esc);
    QApplication::processEvents();
    EXPECT_FALSE(m.isVisible());
}
