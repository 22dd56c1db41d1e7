// The query window and its order dialog, offscreen, over copies of the shipped databases.
#include "Fixture.h"

#include "F_CONSULTAS.h"
#include "printer/Printer.h"
#include "F_ORDENAR_CONSULTA.h"
#include "clsGestorPantallas.h"
#include "clsgestorObjetos.h"
#include "ctlTextBox.h"
#include "runtime/Keyboard.h"
#include "testing/Cortados.h"
#include "ui/QtBoxes.h"
#include "forms/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest/QTest>

using namespace consultas_test;

namespace {
const QString kNif = QStringLiteral("12345678Z");

class VentanaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        datos = std::make_unique<Entorno>();
        pantallas = std::make_shared<clsGestorPantallas>();
        ASSERT_TRUE(pantallas->booCargarGestorPantallas(datos->lectura.get()));
        objetos = std::make_shared<clsgestorObjetos>();
        ASSERT_TRUE(objetos->booCargarGestorObjetos(*datos->lectura));
    }
    std::unique_ptr<F_CONSULTAS> abrir(const QString& idioma = QStringLiteral("C"), bool bdValida = true)
    {
        ContextoConsultas c;
        c.entorno = datos->entorno();
        c.entorno.objGestorObjetos = objetos;
        c.objGestorPantallas = pantallas;
        auto v = std::make_unique<F_CONSULTAS>(c);
        v->strIdioma(idioma);
        v->booDesarrollo(false);
        v->strBDLectura(datos->bdl);
        v->strBDEscritura(bdValida ? datos->bde : datos->bde + QStringLiteral(".no"));
        v->Show();
        return v;
    }
    void llenar()
    {
        datos->declarante(kNif, QStringLiteral("ALFA S.A."));
        datos->declarante(QStringLiteral("99999999R"), QStringLiteral("BETA S.L."));
        datos->perceptores(kNif, {{QStringLiteral("11111111H"), QStringLiteral("O'BRIEN JOHN"), "1234.56", "185.18"},
                                  {QStringLiteral("22222222J"), QStringLiteral("ALONSO PEREZ ANA"), "-40", "0"},
                                  {QStringLiteral("33333333P"), QStringLiteral("BAROJA MIGUEL"), "999", "149.85"}});
    }
    // The window's picture, and every control of it whole, none drawn over another.
    static void captura(QWidget& w, const QString& nombre)
    {
        w.grab().save(QDir::currentPath() + u'/' + nombre);
        EXPECT_EQ(rt::testing::controlesCortados(w), QStringList()) << nombre.toStdString();
    }
    // Each column of the result list is as wide as its widest cell, the list scrolls sideways
    // when the columns do not fit it, and the status strip shows every line of its totals
    // whole, inside the window and below the list.
    static void comprobarCeldasYEstado(F_CONSULTAS& v)
    {
        QTreeWidget& lis = *v.Lis;
        const int margen = 2 * (lis.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &lis) + 1);
        int total = 0;
        for (int c = 0; c < lis.columnCount(); ++c) {
            if (lis.header()->isSectionHidden(c) || lis.columnWidth(c) == 0)
                continue;
            total += lis.columnWidth(c);
            for (int r = 0; r < lis.topLevelItemCount(); ++r) {
                const QString texto = lis.topLevelItem(r)->text(c);
                EXPECT_LE(lis.fontMetrics().horizontalAdvance(texto) + margen, lis.columnWidth(c))
                    << "column " << c << ": " << texto.toStdString();
            }
        }
        if (total > lis.viewport()->width()) {
            EXPECT_GT(lis.horizontalScrollBar()->maximum(), 0);
        }
        const QLabel& estado = *v.lblEstado;
        EXPECT_FALSE(estado.text().isEmpty());
        // The label wraps its text; each of its lines fits its width.
        EXPECT_TRUE(estado.wordWrap());
        EXPECT_GE(estado.height(), estado.heightForWidth(estado.width()));
        EXPECT_GE(estado.height(), estado.fontMetrics().lineSpacing());
        for (const QString& palabra : estado.text().split(u' ', Qt::SkipEmptyParts))
            EXPECT_LE(estado.fontMetrics().horizontalAdvance(palabra), estado.width()) << palabra.toStdString();
        const QRect tira = v.pic->geometry();
        EXPECT_LE(estado.geometry().right(), tira.width());
        EXPECT_LE(estado.geometry().bottom(), tira.height());
        EXPECT_LE(tira.right(), v.width());
        EXPECT_LE(tira.bottom(), v.height());
        EXPECT_LE(lis.geometry().bottom(), tira.top());
    }
    std::unique_ptr<Entorno> datos;
    std::shared_ptr<clsGestorPantallas> pantallas;
    std::shared_ptr<clsgestorObjetos> objetos;
    rt::ScopedRecordingBoxes cajas;
};
} // namespace

TEST_F(VentanaTest, CargaBusquedaYEstadosDeLaLista)
{
    llenar();
    auto v = abrir();
    ASSERT_TRUE(v->booActivo());
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'|').toStdString();
    // The first declarant is chosen, its NIF is the hidden special criterion.
    EXPECT_EQ(v->Cbo->count(), 2);
    EXPECT_EQ(v->Txt[0]->Text(), kNif);
    EXPECT_TRUE(v->Txt[0]->isHidden());
    EXPECT_FALSE(v->Cmd[1]->isEnabled());
    EXPECT_EQ(v->Cmd[0]->text(), QStringLiteral("Buscar ahora"));
    EXPECT_EQ(v->lista().columnCount(), 7);
    // Search.
    v->Cmd_Click(0);
    ASSERT_EQ(v->lista().count(), 3);
    EXPECT_EQ(v->lista().background(), QColor(255, 255, 255));
    EXPECT_TRUE(v->Cmd[1]->isEnabled());
    EXPECT_TRUE(v->lblEstado->text().replace(QChar(0x00A0), u' ').startsWith(QStringLiteral("Registros encontrados:3")));
    captura(*v, QStringLiteral("consultas_ventana.png"));
    // A criterion typed after the search: light yellow, no status, no print; the rows stay.
    v->Txt[2]->setText(QStringLiteral("O'BRIEN"));
    EXPECT_EQ(v->lista().background(), QColor(255, 255, 192));
    EXPECT_TRUE(v->lblEstado->text().isEmpty());
    EXPECT_FALSE(v->Cmd[1]->isEnabled());
    EXPECT_EQ(v->lista().count(), 3);
    v->Cmd_Click(0);
    ASSERT_EQ(v->lista().count(), 1);
    EXPECT_EQ(v->lista().cell(0, 1), QStringLiteral("O'BRIEN JOHN"));
    // The same declarant again changes nothing; another one disables printing.
    v->Cbo->setCurrentIndex(0);
    EXPECT_TRUE(v->Cmd[1]->isEnabled());
    v->Cbo->setCurrentIndex(1);
    EXPECT_EQ(v->Txt[0]->Text(), QStringLiteral("99999999R"));
    EXPECT_FALSE(v->Cmd[1]->isEnabled());
    // Clear: criteria emptied except the special one, list empty and light yellow.
    v->Cmd_Click(3);
    EXPECT_TRUE(v->Txt[2]->Text().isEmpty());
    EXPECT_EQ(v->Txt[0]->Text(), QStringLiteral("99999999R"));
    EXPECT_EQ(v->lista().count(), 0);
    EXPECT_EQ(v->lista().background(), QColor(255, 255, 192));
    // A search after a clear is white even without rows (and says so).
    v->Cmd_Click(0);
    EXPECT_EQ(v->lista().background(), QColor(255, 255, 255));
    EXPECT_EQ(cajas->last().text, QStringLiteral("No se ha encontrado ningún registro."));
    // The close box ends the caller's wait like the close button.
    v->close();
    EXPECT_FALSE(v->booActivo());
}

TEST_F(VentanaTest, ParesDeCasillasYEnter)
{
    llenar();
    auto v = abrir(QStringLiteral("E"));
    EXPECT_EQ(v->Cmd[0]->text(), QStringLiteral("Bilatu orain"));
    v->Chk[0]->setChecked(true);
    EXPECT_EQ(v->Txt[9]->Text(), QStringLiteral("S"));
    v->Chk[1]->setChecked(true);
    EXPECT_FALSE(v->Chk[0]->isChecked());
    EXPECT_EQ(v->Txt[9]->Text(), QStringLiteral("N"));
    v->Chk[1]->setChecked(false);
    EXPECT_TRUE(v->Txt[9]->Text().isEmpty());
    v->Chk[3]->setChecked(true);
    EXPECT_EQ(v->Txt[10]->Text(), QStringLiteral("2"));
    v->Cmd_Click(0);
    EXPECT_EQ(v->lista().count(), 0);
    v->Chk[3]->setChecked(false);
    v->Cmd_Click(0);
    EXPECT_EQ(v->lista().count(), 3);
    EXPECT_TRUE(v->lblEstado->text().replace(QChar(0x00A0), u' ').startsWith(QStringLiteral("Aurkitutako erregistroak:3")));
    // Enter moves the focus on, as Tab does.
    rt::setTabKeySender([] { rt::focusNextControl(); });
    QApplication::setActiveWindow(v.get());
    v->Txt[2]->setFocus();
    QWidget* antes = QApplication::focusWidget();
    ASSERT_NE(antes, nullptr);
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(antes, &intro);
    EXPECT_NE(QApplication::focusWidget(), antes);
}

// Leaving the criteria boxes, as the user does on the way to the search button, leaves the
// empty ones empty: the search finds what it found before.
TEST_F(VentanaTest, LasCajasVaciasSiguenVaciasAlSalirDeEllas)
{
    llenar();
    auto v = abrir();
    QApplication::setActiveWindow(v.get());
    v->Txt[2]->setText(QStringLiteral("BAROJA"));
    const auto enfocar = [&](int i) {
        v->Txt[i]->inner()->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(v->Txt[i]->inner()->hasFocus()) << i;
    };
    enfocar(2);
    for (int i : {1, 4, 5, 6, 7, 3, 8, 2})
        enfocar(i);
    v->Cmd[0]->setFocus();
    QApplication::processEvents();
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(v->Txt[i]->Text(), i == 2 ? QStringLiteral("BAROJA") : QString()) << i;
    v->Cmd_Click(0);
    ASSERT_EQ(v->lista().count(), 1);
    EXPECT_EQ(v->lista().cell(0, 1), QStringLiteral("BAROJA MIGUEL"));
    // A zero typed is a criterion, and stays one.
    v->Txt[4]->setText(QStringLiteral("0"));
    enfocar(4);
    enfocar(5);
    EXPECT_EQ(v->Txt[4]->Text(), QStringLiteral("0,00"));
    EXPECT_TRUE(v->Txt[5]->Text().isEmpty());
}

TEST_F(VentanaTest, BaseDeDatosQueNoAbreCierraLaVentana)
{
    llenar();
    auto v = abrir(QStringLiteral("C"), false);
    EXPECT_FALSE(v->booActivo());
    EXPECT_GE(cajas->count(), 1u);
    EXPECT_FALSE(v->isVisible());
}

// ---- Order dialog -----------------------------------------------------------------------

namespace {
// Records of two keyed texts from a flat list of value pairs.
rt::CollectionRef registros(const QString& k1, const QString& k2, const QStringList& pares)
{
    auto c = rt::newCollection();
    for (int i = 0; i + 1 < pares.size(); i += 2) {
        auto r = rt::newCollection();
        r->add(pares[i], k1);
        r->add(pares[i + 1], k2);
        c->add(rt::Variant(r));
    }
    return c;
}
rt::CollectionRef campos(const QStringList& p) { return registros("CAMPO", "DESCRIPCION", p); }
rt::CollectionRef orden(const QStringList& p) { return registros("CAMPO", "TIPO_ORDEN", p); }
QStringList entradas(const rt::Collection& c)
{
    QStringList r;
    for (const rt::Variant& v : c) {
        auto e = v.as<rt::Collection>();
        r << e->item(QStringLiteral("CAMPO")).toText() + u' ' + e->item(QStringLiteral("TIPO_ORDEN")).toText();
    }
    return r;
}
void soltar(QTreeWidget* lista, const QString& texto, int fila)
{
    QMimeData mime;
    mime.setText(texto);
    const QPoint p = fila < 0 ? QPoint(5, lista->viewport()->height() - 2)
                              : lista->visualItemRect(lista->topLevelItem(fila)).center();
    QDragEnterEvent entra(p, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lista->viewport(), &entra);
    QDragMoveEvent mueve(p, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lista->viewport(), &mueve);
    QDropEvent e(QPointF(p), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lista->viewport(), &e);
}
} // namespace

TEST_F(VentanaTest, DialogoDeOrdenCargaMueveYAcepta)
{
    F_ORDENAR_CONSULTA d(pantallas);
    d.strIdioma = QStringLiteral("C");
    d.CamposOrdenables = campos({"BASE", "Base", "BASE_RET", "Base retenciones", "NIF", "NIF", "NOM", "Nombre"});
    const auto guardado = orden({"BASE_RET", "DESC", "NIF", "RARO", "NO_ESTA", "ASC"});
    d.Orden = guardado;
    d.booOrdenEstablecido = true;
    d.CargarConsulta();
    d.resize(d.size());
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Ordenar la consulta"));
    EXPECT_EQ(d.cmdOrdenar[0]->text(), QStringLiteral("&Aceptar"));
    // The unknown field is not shown, the unknown direction shows no mark, and "Base" stays
    // available beside the ordered "Base retenciones".
    EXPECT_EQ(d.modelo.textosOrden(), (QStringList{"Base retenciones", "NIF"}));
    EXPECT_EQ(d.modelo.orden()[1].marca, 0);
    EXPECT_EQ(d.modelo.textosDisponibles(), (QStringList{"Base", "Nombre"}));
    // Dropping "Base" on the order list adds it at the end, ascending, wherever it lands.
    soltar(d.lvOrden, QStringLiteral("Base"), 0);
    EXPECT_EQ(d.modelo.textosOrden(), (QStringList{"Base retenciones", "NIF", "Base"}));
    EXPECT_EQ(d.modelo.orden()[2].marca, 1);
    // A second drop within the order list moves it to the place dropped on.
    soltar(d.lvOrden, QStringLiteral("Base"), 0);
    EXPECT_EQ(d.modelo.textosOrden(), (QStringList{"Base", "Base retenciones", "NIF"}));
    // Dropped back on the available list.
    soltar(d.lvCampos, QStringLiteral("NIF"), -1);
    EXPECT_EQ(d.modelo.textosOrden(), (QStringList{"Base", "Base retenciones"}));
    captura(d, QStringLiteral("consultas_orden.png"));
    {
        F_ORDENAR_CONSULTA e(pantallas);
        e.strIdioma = QStringLiteral("E");
        e.CamposOrdenables = d.CamposOrdenables;
        e.CargarConsulta();
        e.show();
        EXPECT_NE(e.windowTitle(), d.windowTitle());
        captura(e, QStringLiteral("consultas_orden_E.png"));
    }
    // Cancel leaves the caller's order as it was handed in.
    d.cmdOrdenar[1]->click();
    EXPECT_FALSE(d.booAceptar);
    EXPECT_EQ(entradas(*guardado), (QStringList{"BASE_RET DESC", "NIF RARO", "NO_ESTA ASC"}));

    F_ORDENAR_CONSULTA a(pantallas);
    a.CamposOrdenables = d.CamposOrdenables;
    a.Orden = orden({"BASE_RET", "DESC", "NO_ESTA", "ASC"});
    a.booOrdenEstablecido = true;
    a.CargarConsulta();
    soltar(a.lvOrden, QStringLiteral("Base"), -1);
    a.cmdOrdenar[0]->click();
    EXPECT_TRUE(a.booAceptar);
    EXPECT_EQ(entradas(*a.Orden), (QStringList{"BASE_RET DESC", "BASE ASC"}));
}

TEST(ModeloOrden, ReordenarLista)
{
    struct Caso {
        int de, a;
        QStringList esperado;
    } casos[] = {{1, 3, {"a2", "a3", "a1", "a4"}}, {4, 2, {"a1", "a4", "a2", "a3"}}, {2, 2, {"a1", "a2", "a3", "a4"}}};
    for (const Caso& c : casos) {
        ModeloListaOrdenar m;
        m.booBusquedaExacta = true;
        m.elegirDireccion = [] { return 1; };
        m.CargarCampos(campos({"A1", "a1", "A2", "a2", "A3", "a3", "A4", "a4"}), nullptr, false);
        m.Mover(0);
        m.ReordenarLista(c.de, c.a);
        EXPECT_EQ(m.textosOrden(), c.esperado);
    }
}

// Once a direction is chosen, the query's order dialog moves with it when the popup later
// closes without a choice; the list's order dialog moves nothing then. Both work on one model.
TEST(ModeloOrden, LaUltimaDireccionSeRecuerdaSoloEnLaConsulta)
{
    F_ORDENAR_CONSULTA consulta(nullptr);
    frmListaOrdenar lista;
    struct Caso {
        ModeloListaOrdenar& m;
        QStringList ordenTrasCerrar;
        int marcaTrasCerrar;
    } casos[] = {{consulta.modelo, {"a1", "a2", "a3", "a4"}, 2}, {lista.modelo, {"a1"}, 0}};
    for (Caso& c : casos) {
        SCOPED_TRACE(&c.m == &consulta.modelo ? "consulta" : "lista");
        int eleccion = 2;
        c.m.booBusquedaExacta = true;
        c.m.elegirDireccion = [&] { return eleccion; };
        c.m.CargarCampos(campos({"A1", "a1", "A2", "a2", "A3", "a3", "A4", "a4"}), nullptr, false);
        c.m.seleccionarDisponible(0);
        c.m.Mover(1);
        ASSERT_EQ(c.m.textosOrden(), QStringList{"a1"});
        // The popup closes without a choice.
        eleccion = 0;
        c.m.Mover(0);
        EXPECT_EQ(c.m.textosOrden(), c.ordenTrasCerrar);
        if (c.marcaTrasCerrar != 0) {
            EXPECT_EQ(c.m.orden().back().marca, c.marcaTrasCerrar);
        }
        // A double click turns the first ascending; the right button, closed unchosen, gives
        // it the remembered direction back, or leaves it.
        c.m.seleccionarOrden(0);
        c.m.DobleClickOrden();
        c.m.seleccionarOrden(0);
        c.m.BotonDerechoOrden();
        EXPECT_EQ(c.m.orden()[0].marca, c.marcaTrasCerrar != 0 ? 2 : 1);
    }
}

// The captions of the name and of the year stand on one line, level with their boxes and
// left of them, in both languages; the name box keeps its right edge.
TEST_F(VentanaTest, LosRotulosDeNombreYEjercicioEnUnaLineaJuntoASuCaja)
{
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
        auto v = abrir(idioma);
        QApplication::processEvents();
        const int derechaNombre = ui::twips::toPixels(3400) + ui::twips::toPixels(4300);
        for (auto [rotulo, caja] : {std::pair{2, 2}, std::pair{3, 1}}) {
            QLabel* l = v->lbl[rotulo];
            QWidget* t = v->Txt[caja];
            const QString texto = l->text();
            EXPECT_LE(l->heightForWidth(l->width()), l->fontMetrics().lineSpacing() + 2)
                << idioma.toStdString() << ": " << texto.toStdString();
            EXPECT_LT(l->geometry().left() + l->fontMetrics().horizontalAdvance(texto), t->geometry().left())
                << idioma.toStdString() << ": " << texto.toStdString();
            EXPECT_LE(std::abs(l->geometry().center().y() - t->geometry().center().y()), 2) << texto.toStdString();
            EXPECT_LE(t->geometry().right(), t->parentWidget()->width()) << texto.toStdString();
        }
        EXPECT_EQ(v->Txt[2]->geometry().left() + v->Txt[2]->width(), derechaNombre) << idioma.toStdString();
        EXPECT_LT(v->Txt[1]->geometry().right(), v->lbl[4]->geometry().left()) << idioma.toStdString();
    }
}

// In both languages every caption shown is the language's own text (none of the designer's,
// which end with "_") and fits its control: labels (a wrapping one on its lines), buttons,
// check boxes and the headers of the result list; the status line keeps the engine's text.
TEST_F(VentanaTest, RotulosDelIdiomaQueCabenEnSuControl)
{
    llenar();
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
        SCOPED_TRACE(idioma.toStdString());
        auto v = abrir(idioma);
        v->Cmd_Click(0);
        QApplication::processEvents();
        EXPECT_FALSE(v->windowTitle().endsWith(u'_'));
        int vistos = 0;
        for (QWidget* w : v->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(v.get()) || w == v->lblEstado)
                continue;
            QString texto;
            bool cabe = true;
            if (auto* l = qobject_cast<QLabel*>(w)) {
                texto = l->text();
                cabe = l->wordWrap() ? l->heightForWidth(l->width()) <= l->height()
                                     : l->fontMetrics().horizontalAdvance(texto) <= l->width();
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                texto = b->text();
                cabe = b->sizeHint().width() <= b->width();
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                texto = g->title();
            } else {
                continue;
            }
            ++vistos;
            EXPECT_FALSE(texto.endsWith(u'_')) << w->objectName().toStdString() << ": " << texto.toStdString();
            EXPECT_TRUE(cabe) << w->objectName().toStdString() << ": " << texto.toStdString();
        }
        EXPECT_GE(vistos, 20);
        QHeaderView* cabecera = v->Lis->header();
        const int margen = 2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
        for (int c = 0; c < cabecera->count(); ++c) {
            if (cabecera->isSectionHidden(c) || cabecera->sectionSize(c) == 0)
                continue;
            const QString texto = v->Lis->headerItem()->text(c);
            EXPECT_LE(cabecera->fontMetrics().horizontalAdvance(texto) + margen, cabecera->sectionSize(c))
                << texto.toStdString();
        }
        comprobarCeldasYEstado(*v);
        // The status line holds the engine's text whole, its blanks included: the label wraps it
        // between the totals, never inside one (the blank inside a total does not break).
        const QString mostrado = v->lblEstado->text();
        for (const QString& total : mostrado.split(QStringLiteral("  "), Qt::SkipEmptyParts))
            EXPECT_FALSE(total.trimmed().contains(u' ')) << total.toStdString();
        const QString estado = QString(mostrado).replace(QChar(0x00A0), u' ');
        EXPECT_FALSE(estado.contains(u'\n'));
        EXPECT_TRUE(estado.startsWith(idioma == u"C" ? QStringLiteral("Registros encontrados:3  ")
                                                      : QStringLiteral("Aurkitutako erregistroak:3  ")))
            << estado.toStdString();
        EXPECT_TRUE(estado.endsWith(QStringLiteral("  "))) << estado.toStdString();
        EXPECT_TRUE(estado.contains(idioma == u"C" ? QStringLiteral("    Total ") : QStringLiteral(" guztira: ")));
        EXPECT_GT(v->lblEstado->height(), v->lblEstado->fontMetrics().lineSpacing());
        captura(*v, QStringLiteral("consultas_ventana_%1.png").arg(idioma));
        // Wider, the totals take fewer lines and give the list its room back; the window is
        // never narrower than its design.
        const int alto = v->lblEstado->height();
        v->resize(1400, v->height());
        QApplication::processEvents();
        comprobarCeldasYEstado(*v);
        EXPECT_LT(v->lblEstado->height(), alto);
        EXPECT_EQ(v->lblEstado->text(), mostrado);
        v->resize(300, v->height());
        QApplication::processEvents();
        EXPECT_GE(v->width(), v->minimumWidth());
        EXPECT_GT(v->minimumWidth(), 300);
        comprobarCeldasYEstado(*v);
    }
}

// ---- The window under the user's mouse and keys ------------------------------------------

namespace {
// The names the result list shows in its name column, top to bottom.
QStringList nombresMostrados(F_CONSULTAS& v)
{
    QStringList r;
    for (int i = 0; i < v.Lis->topLevelItemCount(); ++i)
        r << v.Lis->topLevelItem(i)->text(1);
    return r;
}
void clickEnCabecera(F_CONSULTAS& v, int columna)
{
    QHeaderView* h = v.Lis->header();
    const QPoint p(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QApplication::processEvents();
}
// A key as the keyboard gives it: its code and its character.
void teclear(QWidget* w, QChar c)
{
    const Qt::Key tecla = c == u'ñ' || c == u'Ñ' ? Qt::Key_Ntilde : Qt::Key(c.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, w, tecla, QString(c), Qt::NoModifier);
    QApplication::processEvents();
}
// How many pixels of the box's picture differ from its background, sampled at its right end.
int pixelesDeTexto(QWidget* caja)
{
    const QImage im = caja->grab().toImage();
    const QRgb fondo = im.pixel(im.width() - 3, im.height() / 2);
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width() - 6; ++x)
            if (im.pixel(x, y) != fondo)
                ++n;
    return n;
}
} // namespace

// A click on a column header sorts the rows the list shows by that column, the other way
// each time; the cells keep their texts.
TEST_F(VentanaTest, UnClickEnLaCabeceraOrdenaLaLista)
{
    llenar();
    auto v = abrir();
    QApplication::processEvents();
    QTest::mouseClick(v->Cmd[0], Qt::LeftButton);
    ASSERT_EQ(v->Lis->topLevelItemCount(), 3);
    const QStringList cargada = nombresMostrados(*v);
    ASSERT_TRUE(v->Lis->header()->sectionsClickable());
    clickEnCabecera(*v, 1);
    EXPECT_EQ(nombresMostrados(*v), (QStringList{"O'BRIEN JOHN", "BAROJA MIGUEL", "ALONSO PEREZ ANA"}));
    clickEnCabecera(*v, 1);
    EXPECT_EQ(nombresMostrados(*v), (QStringList{"ALONSO PEREZ ANA", "BAROJA MIGUEL", "O'BRIEN JOHN"}));
    // The amounts column by magnitude: -40,00, 999,00, 1.234,56 (descending after the two above).
    int base = -1;
    for (int c = 0; c < v->Lis->columnCount(); ++c)
        if (v->Lis->headerItem()->text(c).startsWith(QStringLiteral("Base")))
            base = c;
    ASSERT_GE(base, 0);
    clickEnCabecera(*v, base);
    QStringList importes;
    for (int i = 0; i < 3; ++i)
        importes << v->Lis->topLevelItem(i)->text(base);
    EXPECT_EQ(importes, (QStringList{"1.234,56", "999,00", "-40,00"}));
    EXPECT_EQ(cargada.size(), 3);
    // The arrow shows on the column the rows follow, in their direction.
    QHeaderView& cabecera = *v->Lis->header();
    EXPECT_TRUE(cabecera.isSortIndicatorShown());
    EXPECT_EQ(cabecera.sortIndicatorSection(), base);
    EXPECT_EQ(cabecera.sortIndicatorOrder(), Qt::DescendingOrder);
    // A new search loads the rows in the search's order: no arrow then. The next click goes on
    // from the direction the last one left.
    QTest::mouseClick(v->Cmd[0], Qt::LeftButton);
    EXPECT_EQ(nombresMostrados(*v), cargada);
    EXPECT_FALSE(cabecera.isSortIndicatorShown());
    clickEnCabecera(*v, 1);
    EXPECT_EQ(nombresMostrados(*v), (QStringList{"ALONSO PEREZ ANA", "BAROJA MIGUEL", "O'BRIEN JOHN"}));
    EXPECT_TRUE(cabecera.isSortIndicatorShown());
    EXPECT_EQ(cabecera.sortIndicatorSection(), 1);
    EXPECT_EQ(cabecera.sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'|').toStdString();
}

// Typed keys show in the box at once, as typed (the name in upper case, its ñ too), in the
// box's colours while it has the focus, in every criteria box of both frames.
TEST_F(VentanaTest, LoQueSeTecleaSeVeEnLaCajaAlTeclearlo)
{
    llenar();
    auto v = abrir();
    QApplication::setActiveWindow(v.get());
    QApplication::setCursorFlashTime(0);  // the cursor always drawn, the same in every picture
    QApplication::processEvents();
    struct Caso {
        int caja;
        QString teclas, mostrado;
    } casos[] = {{2, QStringLiteral("lopez muñ"), QStringLiteral("LOPEZ MUÑ")},
                 {1, QStringLiteral("2003"), QStringLiteral("2003")},
                 {4, QStringLiteral("150"), QStringLiteral("150")}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        QLineEdit* e = v->Txt[c.caja]->inner();
        QTest::mouseClick(e, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(e->hasFocus());
        const int vacia = pixelesDeTexto(e);
        for (int k = 0; k < c.teclas.size(); ++k) {
            teclear(e, c.teclas[k]);
            const QString esperado = c.mostrado.left(k + 1);
            EXPECT_EQ(e->displayText(), esperado);
            // Each character drawn takes pixels of the text's colour over the background.
            const int tinta = pixelesDeTexto(e) - vacia;
            EXPECT_GE(tinta, 6 * QString(esperado).remove(u' ').size()) << esperado.toStdString();
        }
        if (c.caja == 2) {
            // The ñ given as a composed character (dead key, input method) as well.
            e->selectAll();
            QInputMethodEvent compuesto;
            compuesto.setCommitString(QStringLiteral("ñ"));
            QApplication::sendEvent(e, &compuesto);
            EXPECT_EQ(e->displayText(), QStringLiteral("Ñ"));
        }
    }
    captura(*v, QStringLiteral("consultas_tecleando.png"));
    QApplication::setCursorFlashTime(1000);
}

// After a search, leaving a criteria box without changing it leaves the result as it is:
// white, printable, its status line shown.
TEST_F(VentanaTest, SalirDeUnaCajaSinCambiarlaNoEnvejeceElResultado)
{
    llenar();
    auto v = abrir();
    QApplication::setActiveWindow(v.get());
    QApplication::processEvents();
    QLineEdit* nombre = v->Txt[2]->inner();
    QTest::mouseClick(nombre, Qt::LeftButton);
    QTest::keyClicks(nombre, QStringLiteral("BAROJA"));
    QTest::mouseClick(v->Cmd[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(v->lista().count(), 1);
    const QString estado = v->lblEstado->text();
    ASSERT_FALSE(estado.isEmpty());
    for (int caja : {2, 1, 4, 5, 6, 7, 3, 8}) {
        SCOPED_TRACE(caja);
        QLineEdit* e = v->Txt[caja]->inner();
        e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(e->hasFocus());
        EXPECT_EQ(v->lista().background(), QColor(255, 255, 255));
        EXPECT_TRUE(v->Cmd[1]->isEnabled());
        EXPECT_EQ(v->lblEstado->text(), estado);
        EXPECT_EQ(v->Txt[caja]->Text(), caja == 2 ? QStringLiteral("BAROJA") : QString());
    }
    // A box whose text the leaving rewrites ("0" becomes "0,00") is a change of the criteria.
    QLineEdit* base = v->Txt[4]->inner();
    QTest::mouseClick(base, Qt::LeftButton);
    QTest::keyClick(base, '0');
    QTest::keyClick(base, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(v->Txt[4]->Text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->lista().background(), QColor(255, 255, 192));
    EXPECT_FALSE(v->Cmd[1]->isEnabled());
}


// The printed list's column headings are whole in both languages ("Ejercicio", "Ekitaldia"
// though their columns are narrower), and every row lines up under them.
TEST_F(VentanaTest, ElListadoImpresoLlevaSusCabecerasEnteras)
{
    llenar();
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
        SCOPED_TRACE(idioma.toStdString());
        auto v = abrir(idioma);
        QTest::mouseClick(v->Cmd[0], Qt::LeftButton);
        prn::ScopedRecordingPrinter impresora;
        QTest::mouseClick(v->Cmd[1], Qt::LeftButton);
        QStringList lineas;
        for (const auto& l : impresora->lines())
            lineas << l.text;
        ASSERT_GT(lineas.size(), 12);
        const QString cabecera = lineas[7];
        auto rs = datos->lectura->Dtb()->openRecordset(
            idioma == u"E" ? QStringLiteral("SELECT DES_EUS_ABR FROM CONSULTA_CAMPOS_SALIDA WHERE NOMBRE_PANTALLA = "
                                            "'F_CONSULTAS' AND COALESCE(INVISIBLE, '') <> 'S' ORDER BY ORDEN")
                           : QStringLiteral("SELECT DES_CAS_ABR FROM CONSULTA_CAMPOS_SALIDA WHERE NOMBRE_PANTALLA = "
                                            "'F_CONSULTAS' AND COALESCE(INVISIBLE, '') <> 'S' ORDER BY ORDEN"));
        int vistas = 0;
        qsizetype desde = 0;
        for (; !rs->eof(); rs->moveNext()) {
            const QString titulo = rs->value(0).toText().trimmed();
            const qsizetype en = cabecera.indexOf(u' ' + titulo + u' ', desde);
            EXPECT_GE(en, 0) << titulo.toStdString() << " in [" << cabecera.toStdString() << "]";
            if (en >= 0)
                desde = en + titulo.size();
            ++vistas;
        }
        EXPECT_EQ(vistas, 7);
        EXPECT_TRUE(cabecera.contains(idioma == u"E" ? QStringLiteral(" Ekitaldia ") : QStringLiteral(" Ejercicio ")));
        for (int r = 9; r < 12; ++r)
            EXPECT_EQ(lineas[r].size(), cabecera.size()) << lineas[r].toStdString();
        EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'|').toStdString();
    }
}

// The same rows show the same values in both languages, column by column: the year of accrual
// as it is stored (a year, 0 for the fiscal year, as an imported perceptor stores it, and an
// empty year as 0), the amounts and the percentage in one display form; only the modality
// reads in the user's language.
TEST_F(VentanaTest, LasMismasFilasMuestranLoMismoEnLosDosIdiomas)
{
    datos->declarante(kNif, QStringLiteral("ALFA S.A."));
    datos->perceptores(kNif, {{QStringLiteral("11111111H"), QStringLiteral("ARANA JON"), "1234.56", "185.18"},
                              {QStringLiteral("22222222J"), QStringLiteral("BAROJA ANE"), "-40", "0", "0", 2002, 2},
                              {QStringLiteral("33333333P"), QStringLiteral("CIA MIREN"), "999", "149.85", "15", 0}});
    datos->ejecutar(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('44444444A', 'DIEZ LUR')"));
    datos->ejecutar(QStringLiteral("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, MODALIDAD, BASE_RET_IC, RET,"
                                   " RET_IC) VALUES (99, '12345678Z', '44444444A', 0, 1, 10, 15, 1.5)"));
    const struct {
        int columna;
        const char *castellano, *euskera;  // the caption, then one cell a row in the rows' order
        QStringList celdasC, celdasE;
    } columnas[] = {
        {0, "NIF", "IFZ", {"11111111H", "22222222J", "33333333P", "44444444A"}, {}},
        {1, "Apellidos y nombre", "Abizenak eta izena", {"ARANA JON", "BAROJA ANE", "CIA MIREN", "DIEZ LUR"}, {}},
        {2, "Ejercicio de devengo", "Sortzapen ekitaldia", {"2003", "2002", "0", "0"}, {}},
        {3, "Modalidad", "Modalitatea", {"Dineraria", "En especie", "Dineraria", "Dineraria"},
         {"Dirutan", "Gauzetan", "Dirutan", "Dirutan"}},
        {4, "Base de retenciones", "Atxikipenen oinarria", {"1.234,56", "-40,00", "999,00", "10,00"}, {}},
        {5, "% Retención", "Atxikipenaren %", {"15,00", "0,00", "15,00", "15,00"}, {}},
        {6, "Retenciones", "Atxikipenak", {"185,18", "0,00", "149,85", "1,50"}, {}},
    };
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
        SCOPED_TRACE(idioma.toStdString());
        auto v = abrir(idioma);
        v->Cmd_Click(0);
        ASSERT_EQ(v->lista().count(), 4);
        ASSERT_EQ(v->lista().columnCount(), int(std::size(columnas)));
        for (const auto& c : columnas) {
            EXPECT_EQ(v->Lis->headerItem()->text(c.columna), QString::fromUtf8(idioma == u"C" ? c.castellano : c.euskera));
            const QStringList& esperadas = idioma == u"E" && !c.celdasE.isEmpty() ? c.celdasE : c.celdasC;
            QStringList celdas;
            for (int r = 0; r < v->lista().count(); ++r)
                celdas << v->lista().cell(r, c.columna);
            EXPECT_EQ(celdas, esperadas) << c.castellano;
        }
        v->close();
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'|').toStdString();
}
