// The declarant and perceptor list windows in the main window, offscreen: locks and exclusive
// access against a second running copy, the delete questions, refresh and position after an
// entry, the way back from the perceptors, the print titles; and a user's whole journey.
#include "Entorno.h"

#include "F_DECLARACION188.h"
#include "F_PERCEPTOR.h"
#include "F_PERCEPTOR_LISTA.h"
#include "F_PRESENTADOR.h"
#include "F_RETENEDOR.h"
#include "F_RETENEDOR_LISTA.h"
#include "FabricaRegistros.h"
#include "Mdi.h"
#include "clsGestorRed.h"
#include "clsInterfazAlmacDAO36.h"
#include "ctlTextBox.h"
#include "ctrlListaWidget.h"
#include "forms/FlexGrid.h"
#include "forms/Twips.h"
#include "runtime/Amount.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "testing/Cortados.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest/QTest>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace regtest;

namespace {

ctlTextBox* caja(VentanaEntrada& v, int i) { return qobject_cast<ctlTextBox*>(v.widget("txt", i)); }
void escribir(clsMarcoEntrada& m, VentanaEntrada& v, int i, const QString& t)
{
    caja(v, i)->setText(t);
    m.txt_LostFocus(i);
}
void pulsar(VentanaEntrada& v, const char* nombre, int i)
{
    qobject_cast<QAbstractButton*>(v.widget(nombre, i))->click();
}

// The declarant B12345674 typed into its entry window and accepted. The contact is another
// person: the declarant, a company, cannot be one.
void teclearDeclaranteArana(clsMarcoEntrada& m, VentanaEntrada& v)
{
    for (auto [i, t] : std::initializer_list<std::pair<int, const char*>>{
             {0, "B12345674"}, {1, "ARANA SA"}, {2, "CL"}, {3, "KALEA"}, {4, "1"}, {9, "VANTORA"},
             {10, "BILBO"}, {11, "48001"}})
        escribir(m, v, i, QString::fromLatin1(t));
    pulsar(v, "opt1", 2);
    escribir(m, v, 13, "ARANA JON");
    escribir(m, v, 14, "944000000");
    pulsar(v, "cmd", 0);
}

// A perceptor of that NIF typed into its entry window and accepted.
void teclearPerceptor(clsMarcoEntrada& m, VentanaEntrada& v, const char* nif)
{
    escribir(m, v, 0, QString::fromLatin1(nif));
    escribir(m, v, 1, "ARANA ETXEBERRIA, JON");
    escribir(m, v, 3, "1");
    escribir(m, v, 5, "2003");
    escribir(m, v, 6, "123.45");
    escribir(m, v, 14, "15");
    pulsar(v, "cmd", 0);
}

class Listas : public ::testing::Test {
protected:
    Listas()
    {
        fabrica = std::make_shared<FabricaRegistros>(ctx());
        fabrica->alCrearLista = [this](VentanaLista& l) {
            if (alCrear)
                alCrear(l);
            l.mostrarEntrada = [this](clsMarcoEntrada& m, VentanaEntrada& v) {
                if (entrada)
                    entrada(m, v);
                if (m.booActivo) {  // a window left open would keep the list waiting
                    ADD_FAILURE() << "entry window left open: " << cajas->texts().join('\n').toStdString();
                    m.cmd_Click(1);
                }
            };
        };
        ctx().fabricaVentanas = fabrica;
        abrirMdi();
    }
    void abrirMdi()
    {
        mdi = std::make_unique<Mdi>(ctx(), std::make_shared<FabricaBibliotecas>());
        mdi->mostrarModal = [](QDialog&) {};  // the opening notice
        mdi->show();
        QApplication::processEvents();
    }
    ~Listas() override
    {
        for (auto& p : procesos) {
            p->closeWriteChannel();
            p->waitForFinished(5000);
        }
        mdi.reset();
        ctx().fabricaVentanas.reset();
    }
    TESVA_MAIN& ctx() { return programa.ctx(); }
    QString consulta(const QString& sql) { return valor(ctx(), sql); }
    template <class L> L* ventana()
    {
        QApplication::processEvents();
        for (QMdiSubWindow* s : mdi->area()->subWindowList())
            if (auto* l = qobject_cast<L*>(s->widget()))
                return l;
        return nullptr;
    }
    F_RETENEDOR_LISTA* abrirRetenedores()
    {
        auto nuevo = rt::newCollection();
        fabrica->booNuevoRetenedor(ctx(), *nuevo);
        mdi->ListaRetenedores(nuevo, false);
        return ventana<F_RETENEDOR_LISTA>();
    }
    void declarante(const char* nif, const char* nombre)
    {
        auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QString::fromLatin1(nif)}, {"NOMBRE", QString::fromLatin1(nombre)}});
        rt::Collection datos;
        datos.add(d, "DECLARANTE");
        ASSERT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
    }
    QString seleccionado(VentanaLista& l, const char* campo)
    {
        auto s = l.lista().colElementoSeleccionado();
        const rt::Variant* v = s ? s->find(QString::fromLatin1(campo)) : nullptr;
        return v ? v->toText() : QString("<ninguno>");
    }
    // Another running copy of the program, holding the declarant's lock when given.
    void otraCopia(const QString& nif = {})
    {
        auto p = std::make_unique<QProcess>();
        QStringList args{rt::folders::config(), ctx().objGestorRed->strCarpetaUsuarios(), ctx().objGestorRed->strBD_RED};
        if (!nif.isEmpty())
            args << nif;
        p->start(QStringLiteral(SHELL_RED_HELPER), args);
        ASSERT_TRUE(p->waitForReadyRead(10000)) << p->readAllStandardError().toStdString();
        procesos.push_back(std::move(p));
    }
    // Another running copy of the program over the same folders, which deletes records on
    // request (as another desk does).
    void copiaQueBorra()
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(entornoDeOtraCopia());
        p->start(QStringLiteral(REGISTROS_RED_COPIA), QStringList());
        ASSERT_TRUE(p->waitForReadyRead(20000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(p->readLine().trimmed(), "listo") << p->readAllStandardError().toStdString();
        borradora = p.get();
        procesos.push_back(std::move(p));
    }
    // The other copy deletes: its answer ("ok", "fallo").
    QString enLaOtraCopia(const QString& orden)
    {
        borradora->write((orden + u'\n').toUtf8());
        if (!borradora->waitForReadyRead(20000))
            return QString::fromLocal8Bit(borradora->readAllStandardError());
        return QString::fromUtf8(borradora->readLine().trimmed());
    }
    int bloqueos()
    {
        auto db = db::Database::open(ctx().objGestorRed->strBD_RED, false, true);
        auto rs = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS"));
        return rs->row(0)[0].toText().toInt();
    }

    Programa programa;
    rt::ScopedRecordingBoxes cajas;
    std::shared_ptr<FabricaRegistros> fabrica;
    std::unique_ptr<Mdi> mdi;
    std::function<void(clsMarcoEntrada&, VentanaEntrada&)> entrada;
    // Runs on every list window created, before it loads.
    std::function<void(VentanaLista&)> alCrear;
    std::vector<std::unique_ptr<QProcess>> procesos;
    QProcess* borradora = nullptr;
};

TEST_F(Listas, NuevoRefrescaYSePosicionaSinBloqueoQueQuede)
{
    declarante("A48000013", "ZUBIRI SA");
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->strTitulo(), "Relación de declarantes");
    EXPECT_EQ(l->lista().strNumRegistros(), "Declarantes:");
    entrada = teclearDeclaranteArana;
    l->Cmd_Click(0);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM DECLARANTE"), "2");
    EXPECT_EQ(seleccionado(*l, "C010_NIF"), "B12345674");
    EXPECT_EQ(bloqueos(), 0);
    // Modify: the lock is held while the window is open and released after.
    int durante = -1;
    entrada = [&](clsMarcoEntrada& m, VentanaEntrada& v) {
        durante = bloqueos();
        escribir(m, v, 1, "ARANA BERRIA SA");
        pulsar(v, "cmd", 0);
    };
    l->Cmd_Click(1);
    EXPECT_EQ(durante, 1);
    EXPECT_EQ(bloqueos(), 0);
    EXPECT_EQ(consulta("SELECT NOMBRE FROM PERSONAS WHERE NIF = 'B12345674'"), "ARANA BERRIA SA");
    EXPECT_EQ(seleccionado(*l, "C010_NIF"), "B12345674");
    // Print settings.
    l->BeforePrint();
    EXPECT_EQ(l->lista().strTituloImpresion, "Relación de declarantes");
    EXPECT_EQ(l->lista().TipoImpresion, 1);
    EXPECT_EQ(l->lista().intTamanoFuenteImpresion, 9);
}

// A step of a list's load that fails shows its box and the load goes on with the next step: the
// list still gets its columns and rows, and the buttons that need a row are enabled.
TEST_F(Listas, LaCargaDeLaListaSigueTrasUnPasoFallido)
{
    declarante("B12345674", "ARANA SA");
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    l->Cmd_Click(6);
    auto* p = ventana<F_PERCEPTOR_LISTA>();
    ASSERT_TRUE(p);
    entrada = [](clsMarcoEntrada& m, VentanaEntrada& v) { teclearPerceptor(m, v, "12345678Z"); };
    p->Cmd_Click(0);
    ASSERT_EQ(p->lista().lngNumRegistros(), 1) << cajas->texts().join('\n').toStdString();
    auto registro = rt::newCollection();
    ASSERT_TRUE(clsRetenedor(ctx()).booBAS_MEM(*registro, "B12345674"));
    struct Caso {
        bool perceptores;
        const char* propiedad;  // the list property whose setting fails
    };
    for (const Caso& c : {Caso{false, "BDRead"}, Caso{false, "BDWrite"}, Caso{true, "BDWrite"}, Caso{true, "strSQLWhere"}}) {
        const std::string caso = std::string(c.perceptores ? "perceptors, " : "declarants, ") + c.propiedad;
        mdi->area()->closeAllSubWindows();
        QApplication::processEvents();
        cajas->clear();
        alCrear = [&](VentanaLista& v) {
            v.lista().PropertyChanged = [&](const QString& nombre) {
                if (nombre == QLatin1String(c.propiedad))
                    rt::throwError(rt::errInvalidCall, QStringLiteral("falla ") + nombre);
            };
        };
        VentanaLista* v = nullptr;
        if (c.perceptores) {
            auto perceptor = rt::newCollection();
            ASSERT_TRUE(clsPerceptor(ctx()).booNUEVO(*perceptor));
            mdi->ListaPerceptores(registro, perceptor);
            v = ventana<F_PERCEPTOR_LISTA>();
        } else {
            v = abrirRetenedores();
        }
        alCrear = nullptr;
        ASSERT_TRUE(v) << caso;
        v->lista().PropertyChanged = nullptr;
        EXPECT_EQ(cajas->titles(), QStringList{"Carga Formulario"}) << caso << ": " << cajas->texts().join('\n').toStdString();
        EXPECT_EQ(v->lista().lngNumRegistros(), 1) << caso;
        EXPECT_TRUE(v->boton(1)->isEnabled()) << caso;
        EXPECT_EQ(seleccionado(*v, c.perceptores ? "NIF" : "C010_NIF"), c.perceptores ? "12345678Z" : "B12345674")
            << caso;
    }
}

// The declarant and perceptor entry windows have no minimise or maximise button. They stand over
// the main window, and their close box acts as Cancel.
TEST_F(Listas, LasVentanasDeEntradaNoTienenCajaDeControl)
{
    declarante("B12345674", "ARANA SA");
    VentanaLista* l = abrirRetenedores();
    ASSERT_TRUE(l);
    struct Caso {
        const char* ventana;
        bool perceptor;
        int boton;
    };
    // The declarant list goes when the perceptors open: its cases come first.
    for (const Caso& c : {Caso{"new declarant", false, 0}, Caso{"declarant", false, 1}, Caso{"new perceptor", true, 0}}) {
        if (c.perceptor) {
            l->Cmd_Click(6);
            l = ventana<F_PERCEPTOR_LISTA>();
            ASSERT_TRUE(l);
        }
        bool vista = false;
        entrada = [&](clsMarcoEntrada& m, VentanaEntrada& v) {
            vista = true;
            ASSERT_TRUE(v.windowHandle()) << c.ventana;
            const Qt::WindowFlags marco = v.windowHandle()->flags();
            // A window of its own, declared a dialog of the main window it belongs to.
            EXPECT_EQ(marco & Qt::WindowType_Mask, Qt::Dialog) << c.ventana;
            for (Qt::WindowType sin :
                 {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowFullscreenButtonHint})
                EXPECT_FALSE(marco.testFlag(sin)) << c.ventana << " " << std::hex << int(sin);
            EXPECT_TRUE(marco.testFlag(Qt::WindowTitleHint)) << c.ventana;
            EXPECT_TRUE(marco.testFlag(Qt::WindowCloseButtonHint)) << c.ventana;
            EXPECT_EQ(v.parentWidget(), mdi.get()) << c.ventana;
            v.close();
            EXPECT_FALSE(m.booActivo) << c.ventana;
            EXPECT_FALSE(m.booAceptar) << c.ventana;
        };
        l->Cmd_Click(c.boton);
        EXPECT_TRUE(vista) << c.ventana;
    }
    entrada = nullptr;
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERCEPTOR"), "0");
}

TEST_F(Listas, OtraCopiaTieneElBloqueoOElAccesoCompartido)
{
    declarante("A48000013", "ZUBIRI SA");
    otraCopia("A48000013");
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    bool abierta = false;
    entrada = [&](clsMarcoEntrada&, VentanaEntrada&) { abierta = true; };
    l->Cmd_Click(1);
    EXPECT_FALSE(abierta);
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().text, "Otro usuario está trabajando con este declarante. Inténtelo más tarde.");
    EXPECT_EQ(cajas->last().title, "Relación de declarantes");
    cajas->clear();
    // Another copy connected: the change of NIF is refused exclusive access.
    l->Cmd_Click(5);
    ASSERT_GE(cajas->count(), 1u);
    EXPECT_EQ(cajas->shown().front().text, "Otro usuario está utilizando la aplicación. Inténtelo más tarde.");
    EXPECT_TRUE(ctx().objGestorRed->booConectado());
}

// Network mode: a declarant or a perceptor that the other desk deleted is neither saved nor
// opened. Saved from a window opened before the delete, it says the record was not found and
// writes nothing (not the person row either); opened from a list read before the delete, it
// says so and the list drops it.
TEST_F(Listas, UnRegistroQueOtraCopiaBorroNiSeGrabaNiSeAbre)
{
    declarante("B12345674", "ARANA SA");
    declarante("A48000013", "ZUBIRI SA");
    copiaQueBorra();
    const QString noEncontrado = "No se ha encontrado ningún registro.";
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    auto seleccion = rt::newCollection();
    l->lista().InicializarColeccionSeleccion(*seleccion);
    l->lista().ModificarCampoElementoSel(*seleccion, "C010_NIF", "B12345674");
    l->lista().Posicionar(seleccion);
    l->Cmd_Click(6);
    auto* p = ventana<F_PERCEPTOR_LISTA>();
    ASSERT_TRUE(p);
    const auto nuevoPerceptor = [&](const char* nif) {
        entrada = [nif](clsMarcoEntrada& m, VentanaEntrada& v) { teclearPerceptor(m, v, nif); };
        p->Cmd_Click(0);
        EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
        return consulta(QStringLiteral("SELECT COD_PER FROM PERCEPTOR WHERE NIF = '%1'").arg(nif));
    };
    bool abierta = false;
    // Aceptar in a window whose record is gone: the window says so, saves nothing and stays
    // open until the user leaves it.
    const auto aceptarSinRegistro = [&](clsMarcoEntrada& m, VentanaEntrada& v) {
        pulsar(v, "cmd", 0);
        EXPECT_TRUE(m.booActivo);
        EXPECT_FALSE(m.DatosGrabados);
        ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join('\n').toStdString();
        EXPECT_EQ(cajas->last().text, noEncontrado);
        EXPECT_EQ(cajas->last().title, "Orbeldia");
        pulsar(v, "cmd", 1);
    };
    // A perceptor deleted while its window is open.
    QString codigo = nuevoPerceptor("12345678Z");
    entrada = [&](clsMarcoEntrada& m, VentanaEntrada& v) {
        EXPECT_EQ(enLaOtraCopia("borrar-perceptor " + codigo), "ok");
        escribir(m, v, 1, "BESTE IZEN BAT, MIREN");
        aceptarSinRegistro(m, v);
    };
    p->Cmd_Click(1);
    EXPECT_EQ(consulta("SELECT NOMBRE FROM PERSONAS WHERE NIF = '12345678Z'"), "ARANA ETXEBERRIA JON");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERCEPTOR"), "0");
    EXPECT_EQ(p->lista().lngNumRegistros(), 0);
    cajas->clear();
    // A perceptor deleted while the list shows it.
    codigo = nuevoPerceptor("87654321X");
    EXPECT_EQ(enLaOtraCopia("borrar-perceptor " + codigo), "ok");
    ASSERT_EQ(p->lista().lngNumRegistros(), 1);
    entrada = [&](clsMarcoEntrada&, VentanaEntrada&) { abierta = true; };
    p->Cmd_Click(1);
    EXPECT_FALSE(abierta);
    ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join('\n').toStdString();
    EXPECT_EQ(cajas->last().text, noEncontrado);
    EXPECT_EQ(cajas->last().title, p->strTitulo());
    EXPECT_EQ(p->lista().lngNumRegistros(), 0);
    cajas->clear();
    p->Cmd_Click(4);
    l = ventana<F_RETENEDOR_LISTA>();
    ASSERT_TRUE(l);
    ASSERT_EQ(seleccionado(*l, "C010_NIF"), "B12345674");
    // A declarant deleted while its window is open: its address reaches no row.
    entrada = [&](clsMarcoEntrada& m, VentanaEntrada& v) {
        EXPECT_EQ(enLaOtraCopia("borrar-declarante B12345674"), "ok");
        for (auto [i, t] : std::initializer_list<std::pair<int, const char*>>{
                 {2, "CL"}, {3, "KALEA"}, {4, "1"}, {9, "VANTORA"}, {10, "BILBO"}, {11, "48001"}})
            escribir(m, v, i, QString::fromLatin1(t));
        pulsar(v, "opt1", 2);
        escribir(m, v, 13, "ARANA JON");
        escribir(m, v, 14, "944000000");
        aceptarSinRegistro(m, v);
    };
    l->Cmd_Click(1);
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM DECLARANTE WHERE NIF = 'B12345674'"), "0");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERSONAS WHERE NIF = 'B12345674' AND VIA = 'KALEA'"), "0");
    EXPECT_EQ(l->lista().lngNumRegistros(), 1);
    EXPECT_EQ(bloqueos(), 0);
    cajas->clear();
    // A declarant deleted while the list shows it: neither Modificar, the summary nor the
    // perceptors open.
    for (int orden : {1, 3, 6}) {
        SCOPED_TRACE(orden);
        if (orden != 1)
            declarante("A48000013", "ZUBIRI SA");
        l->lista().CargarDatos();
        ASSERT_EQ(l->lista().lngNumRegistros(), 1);
        EXPECT_EQ(enLaOtraCopia("borrar-declarante A48000013"), "ok");
        entrada = [&](clsMarcoEntrada&, VentanaEntrada&) { abierta = true; };
        l->Cmd_Click(orden);
        EXPECT_FALSE(abierta);
        auto* perceptores = ventana<F_PERCEPTOR_LISTA>();
        EXPECT_FALSE(perceptores && perceptores->strDato().contains("A48000013"));
        ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join('\n').toStdString();
        EXPECT_EQ(cajas->last().text, noEncontrado);
        EXPECT_EQ(cajas->last().title, l->strTitulo());
        EXPECT_EQ(l->lista().lngNumRegistros(), 0);
        EXPECT_EQ(bloqueos(), 0);
        cajas->clear();
    }
}

TEST_F(Listas, BorrarPreguntaSegunLosPerceptores)
{
    declarante("A48000013", "ZUBIRI SA");
    declarante("B12345674", "ARANA SA");
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B12345674")}});
    rt::Collection datos;
    datos.add(objeto(ctx(), "PERCEPTOR", {{"NIF", QStringLiteral("12345678Z")}, {"NOMBRE", QStringLiteral("JON")}}), "PERCEPTOR");
    datos.add(d, "DECLARANTE");
    ASSERT_TRUE(clsPerceptor(ctx()).booMEM_BAS(datos, true, "C"));
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    // Ordered by name: ARANA first.
    EXPECT_EQ(seleccionado(*l, "C010_NIF"), "B12345674");
    cajas->script({rt::BoxAnswer::No});
    l->Cmd_Click(2);
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().text, "El declarante tiene perceptores, que también se eliminarán. ¿Desea continuar?");
    EXPECT_EQ(cajas->last().title, "Eliminar declarante");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM DECLARANTE"), "2");
    cajas->clear();
    cajas->script({rt::BoxAnswer::Yes});
    l->Cmd_Click(2);
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM DECLARANTE"), "1");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERCEPTOR"), "0");
    cajas->clear();
    cajas->script({rt::BoxAnswer::Yes});
    l->Cmd_Click(2);
    EXPECT_EQ(cajas->shown().front().text, "¿Desea eliminar el declarante seleccionado?");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM DECLARANTE"), "0");
    EXPECT_EQ(bloqueos(), 0);
}

TEST_F(Listas, PerceptoresYVueltaAlDeclarante)
{
    declarante("A48000013", "ZUBIRI SA");
    declarante("B12345674", "ARANA SA");
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    auto seleccion = rt::newCollection();
    l->lista().InicializarColeccionSeleccion(*seleccion);
    l->lista().ModificarCampoElementoSel(*seleccion, "C010_NIF", "A48000013");
    l->lista().Posicionar(seleccion);
    ASSERT_EQ(seleccionado(*l, "C010_NIF"), "A48000013");
    l->Cmd_Click(6);
    auto* p = ventana<F_PERCEPTOR_LISTA>();
    ASSERT_TRUE(p);
    EXPECT_EQ(bloqueos(), 1);  // held while the perceptors are open
    EXPECT_EQ(p->strDato(), " Declarante  A48000013 - ZUBIRI SA");
    EXPECT_FALSE(p->boton(1)->isEnabled());  // no perceptor yet
    entrada = [&](clsMarcoEntrada& m, VentanaEntrada& v) { teclearPerceptor(m, v, "12345678Z"); };
    p->Cmd_Click(0);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
    EXPECT_EQ(seleccionado(*p, "NIF"), "12345678Z");
    EXPECT_TRUE(p->boton(1)->isEnabled());
    p->BeforePrint();
    EXPECT_EQ(p->lista().strTituloImpresion, "Relación de perceptores MODELO 188");
    EXPECT_EQ(p->lista().strSubTituloImpresion, " Declarante  A48000013 - ZUBIRI SA");
    p->strIdioma = "E";
    p->BeforePrint();
    EXPECT_EQ(p->lista().strTituloImpresion, "Relación de perceptores 188 EREDUA");
    ASSERT_TRUE(p->lista().colTotalesImpresion);
    EXPECT_EQ(p->lista().colTotalesImpresion->count(), 2);
    // Delete: asked, then gone.
    cajas->script({rt::BoxAnswer::Yes});
    p->Cmd_Click(2);
    EXPECT_EQ(cajas->last().text, "Hautatutako hartzailea ezabatu nahi duzu?");  // the window is in Basque now
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERCEPTOR"), "0");
    // Salir: the declarant list opens on the declarant, no lock left.
    p->Cmd_Click(4);
    auto* otra = ventana<F_RETENEDOR_LISTA>();
    ASSERT_TRUE(otra);
    EXPECT_EQ(bloqueos(), 0);
    EXPECT_EQ(seleccionado(*otra, "C010_NIF"), "A48000013");
}

TEST_F(Listas, CambioDeNifDeUnPerceptorRecuperaElBloqueoDelDeclarante)
{
    declarante("A48000013", "ZUBIRI SA");
    struct Nif : IModificarNif {
        IModificarNif::Peticion vista;
        bool ModificarNif(const Peticion& p, QString& nuevo) override
        {
            vista = p;
            nuevo = QStringLiteral("87654321X");
            return true;
        }
    };
    auto nif = std::make_shared<Nif>();
    fabrica->modificadorNif = nif;
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    l->Cmd_Click(6);
    auto* p = ventana<F_PERCEPTOR_LISTA>();
    ASSERT_TRUE(p);
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("A48000013")}});
    rt::Collection datos;
    datos.add(objeto(ctx(), "PERCEPTOR", {{"NIF", QStringLiteral("12345678Z")}, {"NOMBRE", QStringLiteral("JON")}}), "PERCEPTOR");
    datos.add(d, "DECLARANTE");
    ASSERT_TRUE(clsPerceptor(ctx()).booMEM_BAS(datos, true, "C"));
    p->lista().CargarDatos();
    ASSERT_EQ(bloqueos(), 1);
    p->Cmd_Click(3);
    EXPECT_EQ(nif->vista.strTabla, "PERCEPTOR");
    EXPECT_EQ(nif->vista.nifsProhibidos, QStringList{"A48000013"});
    EXPECT_EQ(nif->vista.strCampoOpcional, "COD_PER");
    EXPECT_EQ(bloqueos(), 1);  // taken again after the exclusive access
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

// While a list is open the main menu offers nothing, whichever list it is; with the last list
// gone the menu is back.
TEST_F(Listas, ConUnaListaAbiertaElMenuPrincipalNoOfreceNada)
{
    declarante("A48000013", "ZUBIRI SA");
    auto menuOfrecido = [&] {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int ofrecidas = 0;
        for (QAction* a : mdi->menuBar()->actions())
            ofrecidas += a->isEnabled() ? 1 : 0;
        return ofrecidas;
    };
    const int todas = menuOfrecido();
    ASSERT_GT(todas, 0);
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->window()->focusWidget(), l->listaWidget()->grdLista());  // the loaded list has the focus
    EXPECT_EQ(menuOfrecido(), 0);
    l->Pulsar(6);  // the perceptors, with the declarant locked
    ASSERT_TRUE(ventana<F_PERCEPTOR_LISTA>());
    EXPECT_EQ(bloqueos(), 1);
    EXPECT_EQ(menuOfrecido(), 0);
    ventana<F_PERCEPTOR_LISTA>()->Pulsar(4);  // back to the declarants
    auto* otra = ventana<F_RETENEDOR_LISTA>();
    ASSERT_TRUE(otra);
    EXPECT_EQ(menuOfrecido(), 0);
    otra->Pulsar(4);
    EXPECT_EQ(menuOfrecido(), todas);
    EXPECT_EQ(ventana<F_RETENEDOR_LISTA>(), nullptr);

    // Pictures of the main window over a list, in both languages.
    QDir().mkpath(QStringLiteral("capturas"));
    mdi->resize(1000, 700);
    for (const char* idioma : {"C", "E"}) {
        if (*idioma == 'E')
            mdi->mnuIdEus_Click();
        auto* lista = abrirRetenedores();
        ASSERT_TRUE(lista);
        EXPECT_EQ(menuOfrecido(), 0);
        EXPECT_TRUE(mdi->grab().save(QStringLiteral("capturas/Mdi_lista_") + QLatin1String(idioma) + QStringLiteral(".png")));
        EXPECT_EQ(rt::testing::controlesCortados(*mdi), QStringList()) << idioma;
        lista->Pulsar(4);
        EXPECT_EQ(menuOfrecido(), todas);
    }
    mdi->mnuIdCas_Click();
}

// While the list waits for its entry window, its commands do not run again: a second press, a
// double click or Salir bring the entry window forward and nothing else. Salir of the main
// window then says why the program goes on.
TEST_F(Listas, MientrasEsperaSuVentanaDeDatosLaListaNoRepiteOrdenes)
{
    declarante("A48000013", "ZUBIRI SA");
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    int abiertas = 0;
    entrada = [&](clsMarcoEntrada& m, VentanaEntrada& v) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++abiertas;
        if (abiertas > 1) {
            m.cmd_Click(1);
            return;
        }
        l->boton(1)->click();
        l->lista().grdLista_DblClick();
        l->boton(4)->click();
        EXPECT_EQ(abiertas, 1);
        EXPECT_EQ(ventana<F_RETENEDOR_LISTA>(), l);
        cajas->clear();
        EXPECT_FALSE(mdi->close());
        EXPECT_TRUE(mdi->isVisible());
        ASSERT_EQ(cajas->count(), 1u);
        EXPECT_EQ(cajas->last().text, "Hay una ventana de datos abierta. Termine con ella antes de salir del programa.");
        EXPECT_EQ(cajas->last().kind, rt::BoxKind::Information);
        EXPECT_EQ(ventana<F_RETENEDOR_LISTA>(), l);
        EXPECT_EQ(bloqueos(), 1);
        pulsar(v, "cmd", 1);
    };
    l->Pulsar(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(abiertas, 1);
    EXPECT_EQ(ventana<F_RETENEDOR_LISTA>(), l);
    EXPECT_EQ(bloqueos(), 0);
    // Done with the entry window, the list takes its commands again.
    entrada = [&](clsMarcoEntrada& m, VentanaEntrada&) {
        ++abiertas;
        m.cmd_Click(1);
    };
    l->boton(1)->click();
    EXPECT_EQ(abiertas, 2);
}

// Salir of the main window with a list open closes the list, then ends the run.
TEST_F(Listas, SalirCierraLasListasYTerminaElPrograma)
{
    declarante("A48000013", "ZUBIRI SA");
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    l->Pulsar(6);
    ASSERT_TRUE(ventana<F_PERCEPTOR_LISTA>());
    mdi->MnuRet_Click(3);
    EXPECT_TRUE(mdi->area()->subWindowList().isEmpty());
    EXPECT_FALSE(mdi->isVisible());
    EXPECT_FALSE(ctx().objGestorRed);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

// The list window closed while its search dialog waits: the wait ends with the window, and
// the dialog goes with it.
TEST_F(Listas, LaListaSeCierraConSuBusquedaAbierta)
{
    declarante("A48000013", "ZUBIRI SA");
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    int pases = 0;
    l->lista().esperar = [&] {
        QApplication::processEvents();
        if (++pases > 20) {
            ADD_FAILURE() << "the search never stops waiting";
            std::abort();
        }
        if (pases == 1) {
            l->boton(4)->click();  // Salir of the list
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    l->listaWidget()->cmdBuscar()->click();
    EXPECT_EQ(pases, 1);
    EXPECT_EQ(ventana<F_RETENEDOR_LISTA>(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == "frmListaBuscar");
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

// A user's journey: presenter, declarant, summary, three perceptors; then a restart finds
// them all in the lists.
TEST_F(Listas, UnaDeclaracionEnteraSobreviveAlReinicio)
{
    fabrica->mostrarModal = [&](QDialog& d) {
        auto& v = static_cast<VentanaEntrada&>(d);
        auto& m = v.marco();
        for (auto [i, t] : std::initializer_list<std::pair<int, const char*>>{
                 {0, "11111111H"}, {1, "GOIKOETXEA ARANA, MIREN"}, {2, "CL"}, {3, "NAGUSIA"}, {4, "3"},
                 {9, "VANTORA"}, {10, "BILBO"}, {11, "48002"}})
            escribir(m, v, i, QString::fromLatin1(t));
        pulsar(v, "opt", 0);
        escribir(m, v, 14, "944123456");
        pulsar(v, "cmd", 0);
    };
    mdi->MnuPresentador_Click();
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
    EXPECT_EQ(consulta("SELECT NIF FROM PRESENTADOR"), "11111111H");

    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    entrada = [&](clsMarcoEntrada& m, VentanaEntrada& v) {
        for (auto [i, t] : std::initializer_list<std::pair<int, const char*>>{
                 {0, "B12345674"}, {1, "TALLERES ORBE SA"}, {2, "CL"}, {3, "KALEA"}, {4, "1"}, {9, "VANTORA"},
                 {10, "BILBO"}, {11, "48001"}})
            escribir(m, v, i, QString::fromLatin1(t));
        pulsar(v, "opt1", 0);
        pulsar(v, "opt2", 0);
        pulsar(v, "cmd", 0);
    };
    l->Cmd_Click(0);
    ASSERT_EQ(consulta("SELECT COUNT(*) FROM DECLARANTE"), "1") << cajas->texts().join('\n').toStdString();
    EXPECT_EQ(consulta("SELECT NOM_CONTACTO FROM DECLARANTE"), "GOIKOETXEA ARANA MIREN");
    entrada = [&](clsMarcoEntrada& m, VentanaEntrada& v) {
        escribir(m, v, 2, "100");
        escribir(m, v, 4, "50.5");
        pulsar(v, "cmd", 0);
    };
    l->Cmd_Click(3);
    EXPECT_EQ(consulta("SELECT ACCESO || (TOTAL + 0) FROM DECLARANTE"), "S150.5") << cajas->texts().join('\n').toStdString();
    l->Cmd_Click(6);
    auto* p = ventana<F_PERCEPTOR_LISTA>();
    ASSERT_TRUE(p);
    const char* perceptores[][2] = {{"12345678Z", "ARANA ETXEBERRIA, JON"}, {"87654321X", "ZUBIRI LASA, ANE"},
                                    {"00000001R", "BILBAO URIARTE, IKER"}};
    for (const auto& perceptor : perceptores) {
        const char* nifPer = perceptor[0];
        const char* nombre = perceptor[1];
        entrada = [&](clsMarcoEntrada& m, VentanaEntrada& v) {
            escribir(m, v, 0, QString::fromLatin1(nifPer));
            escribir(m, v, 1, QString::fromLatin1(nombre));
            escribir(m, v, 3, "1");
            escribir(m, v, 5, "2003");
            escribir(m, v, 6, "1000");
            escribir(m, v, 14, "15");
            pulsar(v, "cmd", 0);
        };
        p->Cmd_Click(0);
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
    EXPECT_EQ(consulta("SELECT COUNT(*) || '|' || SUM(CAST(ROUND(RET_IC * 100) AS INTEGER)) FROM PERCEPTOR"), "3|45000");
    p->Cmd_Click(4);

    // Restart: the program starts again over the same folders.
    mdi.reset();
    ctx().fabricaVentanas.reset();
    ASSERT_TRUE(programa.iniciar());
    fabrica = std::make_shared<FabricaRegistros>(ctx());
    ctx().fabricaVentanas = fabrica;
    abrirMdi();
    l = abrirRetenedores();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->lista().colDatos()->count(), 1);
    l->Cmd_Click(6);
    p = ventana<F_PERCEPTOR_LISTA>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->lista().colDatos()->count(), 3);
    EXPECT_EQ(seleccionado(*p, "NIF"), "00000001R");  // ordered by NIF
}

} // namespace

namespace {
// A caption far wider than the others goes onto two lines at its middle blank, in both
// languages, so that the column of buttons leaves the list its room; the others stay as
// they are.
TEST(ListaRotulos, UnRotuloLargoVaEnDosLineas)
{
    Programa programa;
    rt::ScopedRecordingBoxes cajas;
    for (const char* idioma : {"C", "E"}) {
        F_RETENEDOR_LISTA l(programa.ctx(), nullptr);
        l.strIdioma = idioma;
        l.Form_Load();
        const QString resumen = l.boton(3)->text();
        EXPECT_EQ(resumen.count(u'\n'), 1) << idioma;
        const QStringList lineas = resumen.split(u'\n');
        EXPECT_LE(std::abs(int(lineas[0].size()) - int(lineas[1].size())), 8) << resumen.toStdString();
        EXPECT_FALSE(l.boton(0)->text().contains(u'\n'));
        for (QPushButton* b : l.findChildren<QPushButton*>())
            EXPECT_LE(b->sizeHint().width(), 220) << b->text().toStdString();
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}
} // namespace

namespace {
// Every shown column of both lists, in both languages, is wide enough for its header's
// caption as the grid draws it (3 pixels in from either side, past the grid line).
void comprobarCabeceras(VentanaLista& v, const char* idioma)
{
    const auto rejillas = v.findChildren<ui::FlexGrid*>();
    ASSERT_FALSE(rejillas.isEmpty());
    const QFontMetrics fm = rejillas.front()->fontMetrics();
    const ui::FlexGridModel& grid = v.lista().grdLista();
    int vistas = 0;
    for (int c = 1; c < grid.cols(); ++c) {
        if (grid.colWidth(c) <= 0)
            continue;
        ++vistas;
        const QString texto = grid.textMatrix(0, c);
        EXPECT_LE(fm.horizontalAdvance(texto) + 7, ui::twips::toPixels(grid.colWidth(c)))
            << idioma << ": " << texto.toStdString();
    }
    EXPECT_GE(vistas, 2) << idioma;
}

TEST(ListaRotulos, CadaCabeceraCabeEnSuColumna)
{
    Programa programa;
    rt::ScopedRecordingBoxes cajas;
    auto d = objeto(programa.ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B12345674")}, {"NOMBRE", QStringLiteral("ORBE SA")}});
    for (const char* idioma : {"C", "E"}) {
        F_RETENEDOR_LISTA r(programa.ctx(), nullptr);
        r.strIdioma = idioma;
        r.Form_Load();
        comprobarCabeceras(r, idioma);
        F_PERCEPTOR_LISTA p(programa.ctx(), nullptr);
        p.strIdioma = idioma;
        p.Datos->add(d, "DECLARANTE");
        p.Form_Load();
        comprobarCabeceras(p, idioma);
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}
} // namespace

namespace {
// The list control keeps to the room the window's layout gives it, whatever size it asks for
// itself (a horizontal bar shown, rows added): its count strip is always in the window.
void comprobarDentro(VentanaLista& l, const char* paso)
{
    QApplication::processEvents();
    auto* control = l.findChild<ctrlListaWidget*>();
    ASSERT_NE(control, nullptr);
    const QRect celda = control->geometry();
    const QWidget* fra = control->parentWidget();
    EXPECT_LE(celda.bottom(), fra->height()) << paso;
    EXPECT_LE(celda.right(), fra->width()) << paso;
    auto* tira = control->findChild<QGroupBox*>();
    ASSERT_NE(tira, nullptr);
    if (tira->isVisibleTo(control)) {
        EXPECT_LE(tira->geometry().bottom(), control->height()) << paso;
    }
    // The control lays its parts out for the size it has, which is the layout's.
    EXPECT_EQ(control->size(), QSize(ui::twips::toPixels(control->lista().Ancho()), ui::twips::toPixels(control->lista().Alto())))
        << paso;
    EXPECT_GE(control->height(), fra->height() - 100) << paso;
}
} // namespace

TEST_F(Listas, ElControlDeListaCabeEnSuVentana)
{
    F_RETENEDOR_LISTA* l = abrirRetenedores();
    ASSERT_NE(l, nullptr);
    // Each list window's control starts from the design it keeps: the page's height sets how
    // many rows a page holds, and the selection strip is hidden.
    EXPECT_EQ(l->lista().lngAltoDiseno(), 4250);
    EXPECT_FALSE(l->lista().VisibleSel());
    comprobarDentro(*l, "vacia");
    entrada = teclearDeclaranteArana;
    l->Cmd_Click(0);
    comprobarDentro(*l, "con uno");
    l->Cmd_Click(6);
    auto* p = ventana<F_PERCEPTOR_LISTA>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lista().lngAltoDiseno(), 3890);
    EXPECT_FALSE(p->lista().VisibleSel());
    comprobarDentro(*p, "perceptores vacia");
    // Perceptors typed in their window and accepted, one by one.
    const std::vector<std::vector<const char*>> perceptores = {{"87654321X", "IBAÑEZ URIA JON", "1", "800"},
                                                               {"11111111H", "GOÑI ECHEVERRIA MIREN", "2", "2500"}};
    for (const auto& datos : perceptores) {
        entrada = [&](clsMarcoEntrada& m, VentanaEntrada& v) {
            for (auto [i, t] : std::initializer_list<std::pair<int, const char*>>{
                     {0, datos[0]}, {1, datos[1]}, {3, datos[2]}, {5, "2003"}, {6, datos[3]}, {14, "15"}})
                escribir(m, v, i, QString::fromUtf8(t));
            pulsar(v, "cmd", 0);
        };
        p->Cmd_Click(0);
        comprobarDentro(*p, datos[0]);
    }
    // Restored from maximised, the perceptor list keeps its design size, not the least its
    // layout allows: the grid shows rows of its design page, not three and a cut one.
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget());
        ASSERT_NE(sub, nullptr);
        sub->showNormal();
        sub->adjustSize();
        QApplication::processEvents();
        auto* control = p->findChild<ctrlListaWidget*>();
        auto* grid = control->findChild<ui::FlexGrid*>("grdLista");
        ASSERT_NE(grid, nullptr);
        EXPECT_GE(control->height(), ui::twips::toPixels(3890));
        EXPECT_GE(control->width(), ui::twips::toPixels(7080));
        EXPECT_GE(grid->viewport()->height(), ui::twips::toPixels(grid->rowHeight(0)) * 10);
        QDir().mkpath("capturas");
        mdi->grab().save("capturas/mdi_F_PERCEPTOR_LISTA.png");
        sub->showMaximized();
    }
    mdi->resize(700, 500);
    comprobarDentro(*p, "estrecha");
    mdi->resize(1000, 800);
    comprobarDentro(*p, "ancha");
}

// The list windows' buttons show their captions whole in both languages, however narrow the
// main window.
TEST_F(Listas, LosBotonesDeLasListasMuestranSuTextoEntero)
{
    declarante("B12345674", "ARANA SA");
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        mdi->setStrIdioma(idioma);
        for (QSize tam : {QSize(1000, 800), QSize(640, 480), QSize(420, 300)}) {
            mdi->resize(tam);
            auto* l = abrirRetenedores();
            ASSERT_TRUE(l);
            VentanaLista* ventanas[2] = {l, nullptr};
            l->Cmd_Click(6);
            ventanas[1] = ventana<F_PERCEPTOR_LISTA>();
            ASSERT_TRUE(ventanas[1]);
            for (VentanaLista* v : ventanas) {
                QApplication::processEvents();
                for (auto* b : v->findChildren<QPushButton*>("cmd")) {
                    QString texto = b->text();
                    texto.remove(u'&');
                    // Whole, with a character's room on either side.
                    const int sitio = 2 * b->fontMetrics().averageCharWidth();
                    for (const QString& linea : texto.split(u'\n'))
                        EXPECT_LE(b->fontMetrics().horizontalAdvance(linea) + sitio, b->width()) << texto.toStdString();
                    EXPECT_LE(b->sizeHint().width(), b->width()) << texto.toStdString();
                }
            }
            ventanas[1]->Cmd_Click(4);
            l = ventana<F_RETENEDOR_LISTA>();
            ASSERT_TRUE(l);
            l->Cmd_Click(4);
        }
    }
}

namespace {
// What the page grid of a list shows: the grid row at its top, the first and last page rows,
// and how many more whole rows its view would hold below the last.
struct Pagina {
    int arriba, primera, ultima, libres;
};
Pagina pagina(VentanaLista& l)
{
    QApplication::processEvents();
    ui::FlexGrid& g = *l.findChild<ctrlListaWidget*>()->grdLista();
    const int fila = ui::twips::toPixels(g.rowHeight(0));
    const int filas = 1 + (l.lista().LastRow() - g.topRow() + 1);  // the header and the page
    return {g.topRow(), int(l.lista().FirstRow()), int(l.lista().LastRow()), (g.viewport()->height() - filas * fila) / fila};
}
} // namespace

// A long perceptor list in a large main window: the page starts at its first row after every
// move (the spare rows above and below it stay out of view), fills the list's area, follows
// the window's size, and keeps its size after edits.
TEST_F(Listas, LaPaginaLlenaSuSitioYEmpiezaEnSuPrimeraFila)
{
    declarante("B12345674", "ARANA SA");
    const auto sql = [&](const QString& s) { ASSERT_TRUE(ctx().objBDEscritura->booEjecutarSQL(s, true, true)) << s.toStdString(); };
    sql("BEGIN");
    for (int i = 1; i <= 300; ++i) {
        const int n = 30000000 + i;
        const QString nif = QString::number(n) + QLatin1Char("TRWAGMYFPDXBNJZSQVHLCKE"[n % 23]);
        sql(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('%1', 'PEREZ URIA ANE')").arg(nif));
        sql(QStringLiteral("INSERT INTO PERCEPTOR (NIF_DEC, COD_PER, NIF, COD_REP, NOMBRE_REP, PROVINCIA, "
                                  "PROVINCIA_COD, MODALIDAD, EJ_DEVENGO, RDTOS_CAP_MOB, IMP_NOINT, REDUCCIONES, "
                                  "BASE_RET_IC, RET, RET_IC) VALUES ('B12345674', %1, '%2', 0, '', 'VANTORA', 48, 1, "
                                  "2003, 100, 0, 0, 100, 15, 15)").arg(i).arg(nif));
    }
    sql("COMMIT");
    mdi->resize(1600, 1000);
    auto* l = abrirRetenedores();
    ASSERT_TRUE(l);
    l->Cmd_Click(6);
    auto* p = ventana<F_PERCEPTOR_LISTA>();
    ASSERT_TRUE(p);
    ui::FlexGrid* g = p->findChild<ctrlListaWidget*>()->grdLista();
    const auto enPrimeraFila = [&](const char* paso) {
        const Pagina k = pagina(*p);
        EXPECT_EQ(k.arriba, k.primera) << paso;
        EXPECT_EQ(k.libres, 0) << paso;
        return k;
    };
    const Pagina inicial = enPrimeraFila("al abrir");
    EXPECT_GT(inicial.ultima - inicial.primera + 1, 30);
    g->setFocus();
    for (auto [tecla, paso] : {std::pair{Qt::Key_PageDown, "AvPág"}, std::pair{Qt::Key_End, "Fin"},
                               std::pair{Qt::Key_Home, "Inicio"}, std::pair{Qt::Key_PageDown, "AvPág otra vez"}}) {
        QTest::keyClick(g, tecla);
        enPrimeraFila(paso);
    }
    mdi->resize(1200, 700);
    const Pagina menor = enPrimeraFila("más pequeña");
    EXPECT_LT(menor.ultima - menor.primera, inicial.ultima - inicial.primera);
    mdi->resize(1600, 1000);
    enPrimeraFila("otra vez grande");
    auto* control = p->findChild<ctrlListaWidget*>();
    const QSize tam = control->size();
    for (int vez = 0; vez < 2; ++vez) {
        entrada = [&](clsMarcoEntrada&, VentanaEntrada& v) { pulsar(v, "cmd", 0); };
        p->Cmd_Click(1);
        QApplication::processEvents();
        EXPECT_EQ(control->size(), tam) << vez;
        enPrimeraFila("tras modificar");
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}
