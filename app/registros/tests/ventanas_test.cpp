// The entry windows offscreen, over the shipped screen tables: first focus, the NIF and
// address rules, options, Accept with its validation and save, Cancel, Enter as Tab.
#include "Entorno.h"

#include "F_DECLARACION188.h"
#include "F_LISTA.h"
#include "F_PERCEPTOR.h"
#include "F_PRESENTADOR.h"
#include "F_RETENEDOR.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "ctlTextBox.h"
#include "testing/Cortados.h"
#include "runtime/Amount.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include "forms/FlexGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace regtest;

namespace {

template <class V> struct Abierta {
    Abierta(TESVA_MAIN& ctx, const std::function<void(V&)>& preparar = {}) : marco(ctx)
    {
        if (preparar)
            preparar(marco);
        vista = marco.crearVista();
        vista->Cargar();
        vista->show();
        vista->activateWindow();
        QApplication::processEvents();
    }
    ctlTextBox* caja(int i) const { return qobject_cast<ctlTextBox*>(vista->widget("txt", i)); }
    QString texto(int i) const { return caja(i)->Text(); }
    // Types into a box and leaves it, as the user does.
    void escribir(int i, const QString& t)
    {
        caja(i)->setText(t);
        marco.txt_LostFocus(i);
    }
    void pulsar(const char* nombre, int i) { qobject_cast<QAbstractButton*>(vista->widget(nombre, i))->click(); }
    // Gives the box the focus; true when it has it.
    bool enfocar(int i)
    {
        caja(i)->inner()->setFocus();
        QApplication::processEvents();
        return enfocada(i);
    }
    bool enfocada(int i) const
    {
        QWidget* f = QApplication::focusWidget();
        return f && (f == caja(i) || f->parentWidget() == caja(i));
    }
    V marco;
    std::unique_ptr<VentanaEntrada> vista;
};

class Ventanas : public ::testing::Test {
protected:
    TESVA_MAIN& ctx() { return programa.ctx(); }
    QString consulta(const QString& sql) { return valor(ctx(), sql); }
    bool ejecutar(const QString& sql) { return ctx().objBDEscritura->booEjecutarSQL(sql, false, false); }
    // The perceptor window on a new perceptor of a declarant.
    std::unique_ptr<Abierta<F_PERCEPTOR>> perceptorNuevo(const rt::CollectionRef& d)
    {
        auto p = rt::newCollection();
        EXPECT_TRUE(clsPerceptor(ctx()).booBAS_MEM(*p, *d, "", "0", 0));
        return std::make_unique<Abierta<F_PERCEPTOR>>(ctx(), [&](F_PERCEPTOR& m) {
            m.booAlta = true;
            m.Datos->add(d, "DECLARANTE");
            m.Datos->add(p, "PERCEPTOR");
        });
    }
    // A declarant stored in the data database, as the list opens its windows on one.
    rt::CollectionRef declaranteGrabado(const QString& nombre = QStringLiteral("ORBE SA"))
    {
        auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", nombre}});
        rt::Collection datos;
        datos.add(d, "DECLARANTE");
        EXPECT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
        return d;
    }
    // The summary window on the stored summary of a declarant.
    std::unique_ptr<Abierta<F_DECLARACION188>> resumenAbierto(const rt::CollectionRef& d, bool alta = false,
                                                              const QString& idioma = QStringLiteral("C"))
    {
        auto resumen = rt::newCollection();
        EXPECT_TRUE(clsDeclaracion(ctx()).booBAS_MEM(*resumen, *d));
        return std::make_unique<Abierta<F_DECLARACION188>>(ctx(), [&](F_DECLARACION188& m) {
            m.strIdioma = idioma;
            m.booAlta = alta;
            m.Datos->add(d, "DECLARANTE");
            m.Datos->add(resumen, "DEC_188");
        });
    }
    Programa programa;
    rt::ScopedRecordingBoxes cajas;
};

TEST_F(Ventanas, RetenedorNuevoSeGrabaConSusReglas)
{
    ASSERT_TRUE(ejecutar("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'PRESENTA')"));
    ASSERT_TRUE(ejecutar("UPDATE PRESENTADOR SET NIF = '12345678Z', NOM_CONTACTO = 'ANE', TEL_CONTACTO = '944111222'"));
    Abierta<F_RETENEDOR> w(ctx());
    EXPECT_TRUE(w.marco.booRegistroNuevo());
    EXPECT_TRUE(w.marco.booActivo);
    EXPECT_TRUE(w.caja(0)->isEnabledBox());
    EXPECT_TRUE(w.enfocada(0));
    EXPECT_EQ(w.vista->windowTitle(), "Datos del declarante");

    w.escribir(0, "b12345674");
    EXPECT_EQ(w.texto(0), "B12345674");
    w.escribir(1, " talleres   orbe, s.a. ");
    w.escribir(2, "CL");
    w.escribir(3, "KALEA");
    w.escribir(4, "1");
    w.escribir(10, "BILBO");
    EXPECT_EQ(w.texto(1), "TALLERES ORBE, S.A.");  // a company keeps its commas and dots
    w.escribir(9, " vantorea ");
    EXPECT_EQ(w.texto(9), "VANTORA");
    w.escribir(11, "abc");
    EXPECT_EQ(w.texto(11), "");
    w.escribir(11, "48");
    EXPECT_EQ(w.texto(11), "48000");
    // Contact options: the presenter's contact, the declarant's name, another person.
    w.pulsar("opt1", 0);
    EXPECT_EQ(w.texto(13), "ANE");
    EXPECT_EQ(w.texto(14), "944111222");
    w.pulsar("opt1", 1);
    EXPECT_EQ(w.texto(13), "TALLERES ORBE, S.A.");
    EXPECT_EQ(w.texto(14), "");
    w.pulsar("opt1", 2);
    EXPECT_EQ(w.texto(13), "");
    w.escribir(13, "jon, arana.");
    EXPECT_EQ(w.texto(13), "JON ARANA");  // a contact is named as a natural person
    w.escribir(14, "944000000");
    w.pulsar("opt2", 1);

    w.pulsar("cmd", 0);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
    EXPECT_TRUE(w.marco.booAceptar);
    ASSERT_TRUE(w.marco.DatosGrabados);
    EXPECT_FALSE(w.marco.booActivo);
    EXPECT_EQ(consulta("SELECT TIPO || TIPO_CONTACTO || PROVINCIA_COD || NOM_CONTACTO FROM DECLARANTE WHERE NIF = 'B12345674'"),
              "CO48JON ARANA");
    EXPECT_EQ(consulta("SELECT PRO_DES || COD_POS FROM PERSONAS WHERE NIF = 'B12345674'"), "VANTORA48000");
}

TEST_F(Ventanas, RetenedorNifDeOtroDeclaranteODeUnaPersona)
{
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("YA ESTA")}});
    rt::Collection datos;
    datos.add(d, "DECLARANTE");
    ASSERT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
    ASSERT_TRUE(ejecutar("INSERT INTO PERSONAS (NIF, NOMBRE, VIA, COD_POS) VALUES ('A48000013', 'PERSONA SL', 'KALEA', '48001')"));
    Abierta<F_RETENEDOR> w(ctx());
    w.escribir(0, "B48000011");
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().text, "Ya existe un declarante con este NIF.");
    EXPECT_EQ(w.texto(0), "");
    cajas->clear();
    cajas->script({rt::BoxAnswer::Yes});
    w.escribir(0, "A48000013");
    ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join('\n').toStdString();
    EXPECT_EQ(cajas->last().buttons, rt::BoxButtons::YesNo);
    EXPECT_EQ(w.texto(1), "PERSONA SL");
    EXPECT_EQ(w.texto(3), "KALEA");
    EXPECT_EQ(w.texto(11), "48001");
    // No: the focus goes to the name box.
    cajas->clear();
    cajas->script({rt::BoxAnswer::No});
    w.caja(0)->setProperty("strValorGotFocus", QString());
    w.caja(0)->setText(QString());
    w.escribir(0, "A48000013");
    EXPECT_EQ(cajas->count(), 1u);
    EXPECT_TRUE(w.enfocada(1));
    // Leaving the box with the NIF it held asks nothing.
    cajas->clear();
    w.caja(0)->setProperty("strValorGotFocus", w.texto(0));
    w.escribir(0, "A48000013");
    EXPECT_EQ(cajas->count(), 0u);
}

TEST_F(Ventanas, RetenedorExistenteCancelarYErrorDeValidacion)
{
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("ANTES SA")}});
    rt::Collection datos;
    datos.add(d, "DECLARANTE");
    ASSERT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
    {
        Abierta<F_RETENEDOR> w(ctx(), [&](F_RETENEDOR& m) { m.Datos->add(d, "DECLARANTE"); });
        EXPECT_FALSE(w.caja(0)->isEnabledBox());
        EXPECT_TRUE(w.enfocada(1));
        w.escribir(1, "DESPUES SA");
        w.pulsar("cmd", 1);
        EXPECT_FALSE(w.marco.booAceptar);
        EXPECT_FALSE(w.marco.DatosGrabados);
        EXPECT_FALSE(w.marco.booActivo);
    }
    EXPECT_EQ(consulta("SELECT NOMBRE FROM PERSONAS WHERE NIF = 'B48000011'"), "ANTES SA");
    {
        Abierta<F_RETENEDOR> w(ctx(), [&](F_RETENEDOR& m) { m.Datos->add(d, "DECLARANTE"); });
        w.escribir(1, "");
        w.caja(3)->inner()->setFocus();
        w.pulsar("cmd", 0);
        ASSERT_EQ(cajas->count(), 1u);
        EXPECT_EQ(cajas->last().title, "Orbeldia");
        EXPECT_TRUE(w.enfocada(1));  // the box of the field in error
        EXPECT_FALSE(w.marco.booAceptar);
        EXPECT_TRUE(w.marco.booActivo);  // stays open with the input
        EXPECT_FALSE(w.marco.DatosGrabados);
    }
}

namespace {
// The declarant window, whose own preparation can be made to fail once it has done its work.
struct RetenedorQueFalla : F_RETENEDOR {
    using F_RETENEDOR::F_RETENEDOR;
    bool booFallarPreparacion = false;
    void Preparar() override
    {
        F_RETENEDOR::Preparar();
        if (booFallarPreparacion)
            rt::throwError(rt::errInvalidCall);
    }
};
} // namespace

// A step of the load that fails shows its box and the load goes on with the next step: the
// window still gets its bindings and shows its record.
TEST_F(Ventanas, LaCargaSigueTrasUnPasoFallido)
{
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("ORBE SA")}});
    struct Caso {
        const char* paso;
        bool sinDefinicion, preparacionFallida;
    };
    for (const Caso& c : {Caso{"captions", true, false}, Caso{"preparation", false, true}}) {
        cajas->clear();
        auto& definiciones = ctx().objGestorPantallas->Definiciones;
        const rt::Variant definicion = definiciones.item(QStringLiteral("F_RETENEDOR"));
        if (c.sinDefinicion)
            definiciones.remove(QStringLiteral("F_RETENEDOR"));
        {
            Abierta<RetenedorQueFalla> w(ctx(), [&](RetenedorQueFalla& m) {
                m.Datos->add(d, "DECLARANTE");
                m.booFallarPreparacion = c.preparacionFallida;
            });
            EXPECT_EQ(cajas->titles(), QStringList{"Carga de Pantalla"}) << c.paso;
            EXPECT_TRUE(w.marco.booActivo) << c.paso;
            EXPECT_EQ(w.vista->windowTitle() == "Datos del declarante", !c.sinDefinicion) << c.paso;
            EXPECT_GT(w.caja(1)->lngMaxLength(), 0) << c.paso;
            EXPECT_FALSE(w.caja(0)->isEnabledBox()) << c.paso;
            EXPECT_EQ(w.texto(1), "ORBE SA") << c.paso;
            w.pulsar("cmd", 1);
        }
        if (c.sinDefinicion)
            definiciones.add(definicion, QStringLiteral("F_RETENEDOR"));
    }
}

TEST_F(Ventanas, GrabacionFallidaDejaLaVentanaAbiertaConLoEscrito)
{
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B12345674")}, {"NOMBRE", QStringLiteral("YA ESTA SA")}});
    rt::Collection datos;
    datos.add(d, "DECLARANTE");
    ASSERT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
    Abierta<F_RETENEDOR> w(ctx());
    // The NIF typed without leaving its box: the check comes at the store.
    w.caja(0)->setText("B12345674");
    for (auto [i, t] : std::initializer_list<std::pair<int, const char*>>{
             {1, "OTRO NOMBRE SA"}, {2, "CL"}, {3, "KALEA"}, {4, "1"}, {9, "VANTORA"}, {10, "BILBO"}, {11, "48001"}})
        w.escribir(i, QString::fromLatin1(t));
    w.pulsar("opt1", 2);
    w.escribir(13, "ARANA LASA JON");
    w.escribir(14, "944000000");
    w.pulsar("cmd", 0);
    ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join('\n').toStdString();
    EXPECT_EQ(cajas->last().text, "Ya existe un declarante con este NIF.");
    EXPECT_TRUE(w.marco.booActivo);
    EXPECT_FALSE(w.marco.booAceptar);
    EXPECT_FALSE(w.marco.DatosGrabados);
    EXPECT_EQ(w.texto(1), "OTRO NOMBRE SA");
    EXPECT_EQ(consulta("SELECT NOMBRE FROM PERSONAS WHERE NIF = 'B12345674'"), "YA ESTA SA");
}

// Clicking the chosen option of a group leaves it chosen; choosing another moves the choice.
TEST_F(Ventanas, LaOpcionElegidaSigueElegidaAlPulsarla)
{
    Abierta<F_RETENEDOR> w(ctx());
    auto opcion = [&](int i) { return qobject_cast<QAbstractButton*>(w.vista->widget("opt2", i)); };
    ASSERT_TRUE(opcion(0)->isChecked());  // a new declaration is a normal one
    for (int i : {0, 0, 2, 2, 1}) {
        w.pulsar("opt2", i);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(opcion(j)->isChecked(), j == i) << i << "," << j;
    }
}

TEST_F(Ventanas, IntroAvanzaComoTabulador)
{
    Abierta<F_RETENEDOR> w(ctx());
    ASSERT_TRUE(w.enfocar(3));
    w.caja(3)->setText("KALEA");
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(w.caja(3)->inner(), &intro);
    QApplication::processEvents();
    EXPECT_EQ(w.texto(3), "KALEA");
    EXPECT_FALSE(w.enfocada(3));
}

namespace {
// The declarant window, counting the rules its boxes run.
struct RetenedorContado : F_RETENEDOR {
    using F_RETENEDOR::F_RETENEDOR;
    int reglas = 0;
    void ReglaCaja(int indice) override
    {
        ++reglas;
        F_RETENEDOR::ReglaCaja(indice);
    }
};
} // namespace

// A window destroyed while it shows, a box holding the focus: the box loses it on the way,
// and that loss reaches neither the frame nor the window's form, both gone.
TEST_F(Ventanas, VentanaDestruidaMientrasSeMuestra)
{
    Abierta<RetenedorContado> w(ctx());
    ASSERT_TRUE(w.enfocar(3));
    w.caja(3)->setText("KALEA");
    const int antes = w.marco.reglas;
    w.vista.reset();
    EXPECT_EQ(w.marco.reglas, antes);
    EXPECT_FALSE(w.marco.booActivo);
    // The frame without its window runs nothing more.
    w.marco.txt_LostFocus(3);
    EXPECT_EQ(w.marco.reglas, antes);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'|').toStdString();
}

TEST_F(Ventanas, ResumenMarcaAccesoYEjercicio)
{
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("ORBE SA")}});
    rt::Collection datos;
    datos.add(d, "DECLARANTE");
    ASSERT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
    ASSERT_TRUE(ejecutar("UPDATE DECLARANTE SET ENERO = 10, FEBRERO = 5, TOTAL = 99, EJERCICIO = 2002"));
    auto resumen = rt::newCollection();
    ASSERT_TRUE(clsDeclaracion(ctx()).booBAS_MEM(*resumen, *d));
    Abierta<F_DECLARACION188> w(ctx(), [&](F_DECLARACION188& m) {
        m.Datos->add(d, "DECLARANTE");
        m.Datos->add(resumen, "DEC_188");
    });
    EXPECT_TRUE(w.enfocada(2));
    for (int i : {0, 15, 1, 14})
        EXPECT_FALSE(w.caja(i)->isEnabledBox()) << i;
    const QString total = w.texto(14);
    EXPECT_NE(total.indexOf("15"), -1) << total.toStdString();  // the sum, not the stored 99
    w.escribir(3, "20");
    EXPECT_NE(w.texto(14).indexOf("30"), -1) << w.texto(14).toStdString();
    w.pulsar("cmd", 0);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
    EXPECT_TRUE(w.marco.booAceptar);
    ASSERT_TRUE(w.marco.DatosGrabados);
    EXPECT_EQ(w.marco.DatosGrabados->item("DECLARANTE").asObject(), rt::ObjectRef(d));
    EXPECT_EQ(consulta("SELECT ACCESO || EJERCICIO || '|' || (TOTAL + 0) FROM DECLARANTE"), "S2003|30");
}

TEST_F(Ventanas, PerceptorProvinciaMenorYCalculo)
{
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("ORBE SA")}});
    rt::Collection datos;
    datos.add(d, "DECLARANTE");
    ASSERT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
    const auto abierta = perceptorNuevo(d);
    auto& w = *abierta;
    EXPECT_EQ(w.marco.strNif, "B48000011");
    EXPECT_EQ(w.texto(4), "VANTORA");
    EXPECT_FALSE(w.caja(4)->isEnabledBox());
    EXPECT_FALSE(w.caja(13)->isEnabledBox());
    EXPECT_TRUE(w.enfocada(0));
    EXPECT_TRUE(w.caja(1)->isVisible());
    EXPECT_FALSE(w.caja(2)->isVisible());
    // The declarant's own NIF is refused.
    w.escribir(0, "B48000011");
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().text, "El NIF del perceptor no puede ser el del declarante.");
    EXPECT_EQ(w.texto(0), "");
    cajas->clear();
    // A minor: the representative's name box.
    w.pulsar("chk", 0);
    EXPECT_FALSE(w.caja(1)->isVisible());
    EXPECT_TRUE(w.caja(2)->isVisible());
    w.escribir(0, "12345678Z");
    w.escribir(2, "arana etxeberria, jon");
    w.escribir(6, "1000");
    w.escribir(14, "15");
    EXPECT_NE(w.texto(15).indexOf("150"), -1) << w.texto(15).toStdString();
    w.escribir(5, "2003");
    w.escribir(3, "1");
    w.pulsar("cmd", 0);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
    ASSERT_TRUE(w.marco.DatosGrabados);
    EXPECT_EQ(consulta("SELECT PROVINCIA || PROVINCIA_COD || COD_REP || NOMBRE_REP || (RET_IC + 0) FROM PERCEPTOR"),
              "VANTORA481ARANA ETXEBERRIA JON150");
}

// The boxes the perceptor window disables (the province, the amounts worked out) take no focus
// from a click or from Tab, and keep their colour.
TEST_F(Ventanas, UnaCajaDeshabilitadaNoTomaElFocoAlPulsarla)
{
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("ORBE SA")}});
    const auto abierta = perceptorNuevo(d);
    auto& w = *abierta;
    for (int i : {4, 13, 15}) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(w.caja(i)->isEnabledBox());
        const int color = w.caja(i)->lngBackColor();
        ASSERT_TRUE(w.enfocar(0));
        QWidget* bajo = w.vista->childAt(w.vista->mapFromGlobal(w.caja(i)->mapToGlobal(w.caja(i)->rect().center())));
        ASSERT_TRUE(bajo == w.caja(i) || w.caja(i)->isAncestorOf(bajo));
        QTest::mouseClick(bajo, Qt::LeftButton, {}, bajo->rect().center());
        QApplication::processEvents();
        EXPECT_FALSE(w.enfocada(i));
        EXPECT_TRUE(w.enfocada(0));
        // Leaving the box that had the focus: the disabled one is not passed through.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(w.enfocada(i));
        EXPECT_EQ(w.caja(i)->lngBackColor(), color);
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

// The pick lists of the entry windows: the list opens under its title, choosing a row fills
// the box beside the button (the code or the description) and its code and gives it the
// focus; cancelling leaves the box as it was.
struct CasoLista {
    const char* ventana;
    int boton;
    int caja;
    const char* codigo;   // the row chosen
    const char* escrito;  // what the box then shows
    int mensajeTitulo;    // PAN message
};

class ListaRespondida {
public:
    // Each showing of the pick list chooses the row of `codigo`, or cancels when it is empty.
    ListaRespondida(TESVA_MAIN& ctx, const QString& codigo) : m_ctx(ctx)
    {
        ctx.objGestorPantallas->mostrarModal = [this, codigo](QDialog& d) {
            auto* lista = qobject_cast<F_LISTA*>(&d);
            ASSERT_TRUE(lista);
            lista->show();
            QApplication::processEvents();
            ++veces;
            titulo = lista->windowTitle();
            ui::FlexGrid* grid = lista->grdLista();
            if (codigo.isEmpty()) {
                lista->cmd(1)->click();
                return;
            }
            int fila = -1;
            for (int r = 0; r < grid->rows() && fila < 0; ++r)
                if (grid->textMatrix(r, 0) == codigo)
                    fila = r;
            ASSERT_GE(fila, 0) << codigo.toStdString();
            grid->setRow(fila);
            grid->setRowSel(fila);
            lista->cmd(0)->click();
        };
    }
    ~ListaRespondida() { m_ctx.objGestorPantallas->mostrarModal = [](QDialog& d) { d.exec(); }; }
    int veces = 0;
    QString titulo;

private:
    TESVA_MAIN& m_ctx;
};

TEST_F(Ventanas, ListasDeEleccionLlenanLaCajaOLaDejanComoEstaba)
{
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("ORBE SA")}});
    rt::Collection datos;
    datos.add(d, "DECLARANTE");
    ASSERT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
    const CasoLista casos[] = {
        {"F_RETENEDOR", 0, 2, "CM", "CM", 28},
        {"F_RETENEDOR", 1, 9, "48", "VANTORA", 29},
        {"F_PERCEPTOR", 1, 3, "2", "2", 30},
    };
    for (const CasoLista& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " cmdL(" + std::to_string(c.boton) + ")");
        const QString titulo = ctx().ObtenerMensaje("PAN", c.mensajeTitulo, "C");
        ASSERT_FALSE(titulo.isEmpty());
        auto probar = [&](auto& w) {
            // Cancelled: the box keeps its text and its code.
            const QString antes = w.texto(c.caja);
            const QString codigoAntes = w.caja(c.caja)->strCodigo();
            {
                ListaRespondida respuesta(ctx(), QString());
                w.pulsar("cmdL", c.boton);
                EXPECT_EQ(respuesta.veces, 1);
                EXPECT_EQ(respuesta.titulo, titulo);
            }
            EXPECT_EQ(w.texto(c.caja), antes);
            EXPECT_EQ(w.caja(c.caja)->strCodigo(), codigoAntes);
            // Chosen: the box shows the choice, keeps its code and has the focus.
            {
                ListaRespondida respuesta(ctx(), QString::fromLatin1(c.codigo));
                w.pulsar("cmdL", c.boton);
                EXPECT_EQ(respuesta.veces, 1);
            }
            // The entry window is active again once the list has closed.
            w.vista->activateWindow();
            QApplication::processEvents();
            EXPECT_EQ(w.texto(c.caja), QString::fromLatin1(c.escrito));
            EXPECT_EQ(w.caja(c.caja)->strCodigo(), QString::fromLatin1(c.codigo));
            EXPECT_TRUE(w.enfocada(c.caja));
            // Cancelled again: the choice stays.
            {
                ListaRespondida respuesta(ctx(), QString());
                w.pulsar("cmdL", c.boton);
            }
            EXPECT_EQ(w.texto(c.caja), QString::fromLatin1(c.escrito));
            EXPECT_EQ(w.caja(c.caja)->strCodigo(), QString::fromLatin1(c.codigo));
        };
        if (QLatin1String(c.ventana) == QLatin1String("F_RETENEDOR")) {
            Abierta<F_RETENEDOR> w(ctx(), [&](F_RETENEDOR& m) { m.Datos->add(d, "DECLARANTE"); });
            probar(w);
        } else {
            probar(*perceptorNuevo(d));
        }
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

TEST_F(Ventanas, PresentadorNuevoYCambioDeNif)
{
    auto p = rt::newCollection();
    clsPresentador(ctx()).booBAS_MEM(*p);
    {
        Abierta<F_PRESENTADOR> w(ctx(), [&](F_PRESENTADOR& m) { m.Datos->add(p, "PRESENTADOR"); });
        EXPECT_TRUE(w.marco.booAlta);  // no presenter yet
        EXPECT_TRUE(w.enfocada(0));
        w.escribir(0, "12345678z");
        w.escribir(1, "arana etxeberria, jon");
        w.escribir(2, "CL");
        w.escribir(3, "KALEA");
        w.escribir(4, "1");
        w.escribir(10, "BILBO");
        w.escribir(11, "48001");
        w.pulsar("opt", 0);
        EXPECT_EQ(w.texto(13), "ARANA ETXEBERRIA JON");
        w.escribir(14, "944000000");
        w.escribir(9, "VANT");
        w.pulsar("cmd", 0);
        EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
        EXPECT_TRUE(w.marco.booAceptar);
    }
    EXPECT_EQ(consulta("SELECT COUNT(*) || NIF || TIPO_CONTACTO || PROVINCIA_COD FROM PRESENTADOR"), "112345678ZP48");
    ASSERT_TRUE(clsPresentador(ctx()).booBAS_MEM(*p));
    Abierta<F_PRESENTADOR> w(ctx(), [&](F_PRESENTADOR& m) { m.Datos->add(p, "PRESENTADOR"); });
    EXPECT_FALSE(w.marco.booAlta);
    EXPECT_EQ(w.marco.strNifCargado(), "12345678Z");
    w.escribir(0, "87654321X");
    w.pulsar("cmd", 0);
    EXPECT_TRUE(w.marco.booAlta);
    EXPECT_EQ(consulta("SELECT NIF FROM PRESENTADOR"), "87654321X");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERSONAS WHERE NIF IN ('87654321X', '12345678Z')"), "2");
}

} // namespace

namespace {
// The boxes of each column (by box index) stand at one x and one width, each under its
// caption; the columns do not overlap. Places are taken in the window's coordinates.
void comprobarColumnas(const VentanaEntrada& v, const std::vector<std::vector<int>>& columnas, const char* idioma)
{
    auto lugar = [&](const char* nombre, int i) {
        QWidget* w = v.widget(nombre, i);
        EXPECT_NE(w, nullptr) << nombre << i;
        return w ? QRect(w->mapTo(&v, QPoint(0, 0)), w->size()) : QRect();
    };
    int derecha = -1;
    for (const auto& columna : columnas) {
        const QRect primera = lugar("txt", columna.front());
        EXPECT_GT(primera.left(), derecha) << idioma << " column of box " << columna.front();
        for (int i : columna) {
            const QRect caja = lugar("txt", i);
            const QRect rotulo = lugar("lbl", i);
            EXPECT_EQ(caja.left(), primera.left()) << idioma << " box " << i;
            EXPECT_EQ(caja.width(), primera.width()) << idioma << " box " << i;
            EXPECT_EQ(rotulo.left(), caja.left()) << idioma << " caption " << i;
            EXPECT_LE(rotulo.bottom(), caja.top()) << idioma << " caption " << i;
            EXPECT_LE(rotulo.width(), caja.width()) << idioma << " caption " << i;
        }
        derecha = primera.right();
    }
}
} // namespace

TEST_F(Ventanas, LasFilasDeCajasFormanColumnasEnLosDosIdiomas)
{
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("ORBE SA")}});
    rt::Collection datos;
    datos.add(d, "DECLARANTE");
    ASSERT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
    for (const char* idioma : {"C", "E"}) {
        auto resumen = rt::newCollection();
        ASSERT_TRUE(clsDeclaracion(ctx()).booBAS_MEM(*resumen, *d));
        Abierta<F_DECLARACION188> r(ctx(), [&](F_DECLARACION188& m) {
            m.strIdioma = idioma;
            m.Datos->add(d, "DECLARANTE");
            m.Datos->add(resumen, "DEC_188");
        });
        // Three columns of four months; the total below starts where the first one does.
        comprobarColumnas(*r.vista, {{2, 3, 4, 5}, {6, 7, 8, 9}, {10, 11, 12, 13}}, idioma);
        EXPECT_EQ(rt::testing::controlesCortados(*r.vista), QStringList()) << idioma;
        EXPECT_EQ(r.caja(14)->mapTo(r.vista.get(), QPoint()).x(), r.caja(2)->mapTo(r.vista.get(), QPoint()).x());
        // The three month columns are as wide as each other; the months span the row above
        // them, from the NIF's left edge to the year's right edge, and so does the total.
        auto lugar = [&](int i) { return QRect(r.caja(i)->mapTo(r.vista.get(), QPoint()), r.caja(i)->size()); };
        for (int i = 3; i <= 13; ++i)
            EXPECT_EQ(lugar(i).width(), lugar(2).width()) << idioma << " month box " << i;
        EXPECT_EQ(lugar(2).left(), lugar(0).left()) << idioma;
        EXPECT_EQ(lugar(10).right(), lugar(1).right()) << idioma;
        EXPECT_EQ(lugar(14).right(), lugar(10).right()) << idioma;
        // The tab order goes down the months of each column, then the total.
        std::vector<int> orden;
        QWidget* w = r.caja(0);
        do {
            if (auto* caja = qobject_cast<ctlTextBox*>(w))
                orden.push_back(caja->property("index").toInt());
            w = w->nextInFocusChain();
        } while (w != r.caja(0));
        EXPECT_EQ(orden, (std::vector<int>{0, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})) << idioma;

        auto p = rt::newCollection();
        ASSERT_TRUE(clsPerceptor(ctx()).booBAS_MEM(*p, *d, "", "0", 0));
        Abierta<F_PERCEPTOR> q(ctx(), [&](F_PERCEPTOR& m) {
            m.strIdioma = idioma;
            m.booAlta = true;
            m.Datos->add(d, "DECLARANTE");
            m.Datos->add(p, "PERCEPTOR");
        });
        comprobarColumnas(*q.vista, {{6, 7, 14}, {12, 13, 15}}, idioma);
        EXPECT_EQ(rt::testing::controlesCortados(*q.vista), QStringList()) << idioma;
        // The declarant's and the presenter's windows, every control whole too.
        Abierta<F_RETENEDOR> t(ctx(), [&](F_RETENEDOR& m) {
            m.strIdioma = idioma;
            m.Datos->add(d, "DECLARANTE");
        });
        EXPECT_EQ(rt::testing::controlesCortados(*t.vista), QStringList()) << idioma;
        auto pr = rt::newCollection();
        clsPresentador(ctx()).booBAS_MEM(*pr);  // a new presenter: none is stored
        Abierta<F_PRESENTADOR> u(ctx(), [&](F_PRESENTADOR& m) {
            m.strIdioma = idioma;
            m.Datos->add(pr, "PRESENTADOR");
        });
        EXPECT_EQ(rt::testing::controlesCortados(*u.vista), QStringList()) << idioma;
    }
}

namespace {
// The controls Tab goes through from the window's first focus, in order, until it comes back:
// each as its name and index ("txt 0", "opt2 1", "cmd 0").
template <class V> QStringList recorridoDelTabulador(Abierta<V>& w)
{
    auto nombre = [](QWidget* f) {
        while (f && !f->property("index").isValid())
            f = f->parentWidget();
        return f ? QStringLiteral("%1 %2").arg(f->objectName()).arg(f->property("index").toInt()) : QStringLiteral("?");
    };
    QStringList paradas;
    const QString primera = nombre(QApplication::focusWidget());
    for (QString n = primera; paradas.size() < 60;) {
        EXPECT_TRUE(w.vista->isAncestorOf(QApplication::focusWidget())) << n.toStdString();
        paradas << n;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        n = nombre(QApplication::focusWidget());
        if (n == primera)
            break;
    }
    return paradas;
}

QStringList paradas(const char* nombre, std::initializer_list<int> indices)
{
    QStringList p;
    for (int i : indices)
        p << QStringLiteral("%1 %2").arg(QLatin1String(nombre)).arg(i);
    return p;
}
} // namespace

// Tab goes through each entry window in the order of its fields: the declarant's NIF, its name,
// then the kind of declaration; the summary's months in their order, then the total where it
// takes the focus; the perceptor's and the presenter's fields as their rows go. Boxes that
// cannot be edited and hidden controls are passed by.
TEST_F(Ventanas, ElTabuladorSigueElOrdenDeLosCamposDeCadaVentana)
{
    const auto d = declaranteGrabado();
    const QStringList botones = paradas("cmd", {0, 1});
    const QStringList direccion = paradas("txt", {2}) + paradas("cmdL", {0}) + paradas("txt", {3, 4, 5, 6, 7, 8, 9}) +
                                  paradas("cmdL", {1}) + paradas("txt", {10, 11});
    {
        Abierta<F_RETENEDOR> w(ctx());
        EXPECT_EQ(recorridoDelTabulador(w), paradas("txt", {0, 1}) + paradas("opt2", {0, 1, 2}) + direccion +
                                                paradas("opt1", {0, 1, 2}) + paradas("txt", {13, 14}) + botones);
    }
    {
        Abierta<F_RETENEDOR> w(ctx(), [&](F_RETENEDOR& m) { m.Datos->add(d, "DECLARANTE"); });
        EXPECT_EQ(recorridoDelTabulador(w), paradas("txt", {1}) + paradas("opt2", {0, 1, 2}) + direccion +
                                                paradas("opt1", {0, 1, 2}) + paradas("txt", {13, 14}) + botones);
    }
    for (bool alta : {false, true}) {
        SCOPED_TRACE(alta ? "a new summary" : "the summary of the list");
        const auto w = resumenAbierto(d, alta);
        const QStringList meses = paradas("txt", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
        EXPECT_EQ(recorridoDelTabulador(*w), alta ? meses + paradas("txt", {14}) + botones + paradas("txt", {0, 15, 1})
                                                 : meses + botones);
    }
    {
        const auto abierta = perceptorNuevo(d);
        EXPECT_EQ(recorridoDelTabulador(*abierta), paradas("txt", {0}) + paradas("chk", {0}) + paradas("txt", {1, 5, 3}) +
                                                       paradas("cmdL", {1}) + paradas("txt", {6, 12, 7, 14}) + botones);
    }
    {
        auto p = rt::newCollection();
        clsPresentador(ctx()).booBAS_MEM(*p);
        Abierta<F_PRESENTADOR> w(ctx(), [&](F_PRESENTADOR& m) { m.Datos->add(p, "PRESENTADOR"); });
        EXPECT_EQ(recorridoDelTabulador(w), paradas("txt", {0, 1}) + direccion + paradas("opt", {0, 1}) +
                                                paradas("txt", {13, 14}) + botones);
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

// The twelve amounts typed in order into the summary, each followed by Enter as a user types
// them from January on, land each in its month; the total is their sum.
TEST_F(Ventanas, ResumenLosDoceMesesEscritosConIntroCaenEnSuMes)
{
    const auto abierta = resumenAbierto(declaranteGrabado());
    auto& w = *abierta;
    ASSERT_TRUE(w.enfocada(2));
    for (int mes = 1; mes <= 12; ++mes) {
        QTest::keyClicks(QApplication::focusWidget(), QString::number(mes * 100));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    auto importe = [&](int caja) { return rt::val(QString(w.texto(caja)).remove(u'.').replace(u',', u'.')); };
    for (int mes = 1; mes <= 12; ++mes)
        EXPECT_EQ(importe(mes + 1), mes * 100) << "month " << mes << ": " << w.texto(mes + 1).toStdString();
    EXPECT_EQ(importe(14), 7800) << w.texto(14).toStdString();
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

// A box that cannot be edited shows its text from the start: the summary's name box with a
// name longer than it, when the window opens and after a month's amount is typed.
TEST_F(Ventanas, UnaCajaDeSoloLecturaMuestraElPrincipioDeSuTexto)
{
    const QString largo = QStringLiteral("ZUBIZARRETA ETXEBERRIA ARRIZABALAGA MEND");
    const auto d = declaranteGrabado(largo);
    for (const char* idioma : {"C", "E"}) {
        const auto abierta = resumenAbierto(d, false, idioma);
        auto& w = *abierta;
        QLineEdit* nombre = w.caja(15)->inner();
        ASSERT_FALSE(w.caja(15)->isEnabledBox());
        ASSERT_EQ(nombre->text(), largo);
        ASSERT_GT(nombre->fontMetrics().horizontalAdvance(largo), nombre->width()) << "the name is wider than its box";
        for (const char* momento : {"opened", "after a refresh"}) {
            // The caret stands where the text is shown from: at its start, at the box's left edge.
            EXPECT_EQ(nombre->cursorPosition(), 0) << idioma << " " << momento;
            EXPECT_LT(nombre->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
                      nombre->fontMetrics().averageCharWidth() + 4)
                << idioma << " " << momento;
            w.escribir(2, "10");
        }
        QDir().mkpath(QStringLiteral("capturas"));
        w.vista->grab().save(QStringLiteral("capturas/F_DECLARACION188_nombre_largo_%1.png").arg(idioma));
    }
}
