#include "Fixture.h"

#include "runtime/Ini.h"

#include <deque>
#include <functional>

namespace {

// A search dialog that plays the user's requests, one each time the owner waits.
class DialogoBuscarGuion : public IDialogoBuscar {
public:
    struct Peticion {
        std::int16_t estado;
        QString texto;
        std::int16_t campo = 1;
        std::int16_t modo = 0;
    };
    std::deque<Peticion> guion;
    std::vector<std::int16_t>* estados = nullptr;
    QString textoAlAbrir;
    bool descargado = false;

    void Mostrar() override
    {
        Estado = kEstadoCargando;
        estados->push_back(Estado);
        textoAlAbrir = strTextoBusqueda;
        Estado = kEstadoEsperando;
        estados->push_back(Estado);
    }
    void Enfocar() override { estados->push_back(Estado); }
    void Descargar() override { descargado = true; }
    // The owner's pause: the user makes the next request.
    void siguiente()
    {
        if (guion.empty()) {
            Estado = kEstadoCerrar;
        } else {
            const Peticion p = guion.front();
            guion.pop_front();
            if (p.estado != kEstadoCerrar) {
                strTextoBusqueda = p.texto;
                intIndexCampo = p.campo;
                intIndexCoincidir = p.modo;
            }
            Estado = p.estado;
        }
        estados->push_back(Estado);
    }
};

class Busqueda : public ListaFixture {
protected:
    std::unique_ptr<ctrlLista> cargada(int n = 14)
    {
        datos(n);
        auto c = lista();
        c->CargarDatos();
        c->crearDialogoBuscar = [this]() -> std::shared_ptr<IDialogoBuscar> {
            auto d = std::make_shared<DialogoBuscarGuion>();
            d->guion = guion;
            d->estados = &estados;
            ultimo = d;
            return d;
        };
        c->esperar = [this] { ultimo->siguiente(); };
        return c;
    }
    std::deque<DialogoBuscarGuion::Peticion> guion;
    std::vector<std::int16_t> estados;
    // The last dialog opened, still read after the control has let it go.
    std::shared_ptr<DialogoBuscarGuion> ultimo;
};

// Names cycle PEREZ, ANABEL, GOMEZ, Ana María, LOPEZ, MARIANA, O'NEIL: the "ana" rows are
// 2, 4, 6 (mode 0), 2, 4 (mode 2) and none (mode 1), again from 9.
TEST_F(Busqueda, ModesNextSearchesAndNoWrapAround)
{
    auto c = cargada();
    struct Caso {
        std::int16_t modo;
        std::vector<int> encontrados;
    };
    const Caso casos[] = {{0, {2, 4, 6, 9, 11, 13}}, {2, {2, 4, 9, 11}}, {1, {}}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.modo);
        std::vector<int> vistos;
        QString texto = QStringLiteral("ana");
        c->Buscar(texto, QStringLiteral("NOMBRE"), k.modo, false);
        EXPECT_EQ(texto, QStringLiteral("ANA"));
        int anterior = -1;
        while (c->intRegistroActual() != anterior) {
            anterior = c->intRegistroActual();
            if (vistos.empty() || vistos.back() != anterior)
                vistos.push_back(anterior);
            c->Buscar(texto, QStringLiteral("NOMBRE"), k.modo, true);
        }
        if (k.encontrados.empty())
            EXPECT_EQ(vistos, std::vector<int>({anterior}));  // nothing found: the list stays
        else
            EXPECT_EQ(vistos, k.encontrados);
    }
    QString exacto = QStringLiteral("ana maría");
    c->Buscar(exacto, QStringLiteral("NOMBRE"), 1, false);
    EXPECT_EQ(c->intRegistroActual(), 4);
    // The last record sets the bar to its ordinal, any other to the ordinal minus 1.
    QString ultimo = QStringLiteral("00000014A");
    c->Buscar(ultimo, QStringLiteral("NIF"), 1, false);
    EXPECT_EQ(c->intRegistroActual(), 14);
    EXPECT_EQ(c->grdLista().textMatrix(c->grdLista().rowSel(), 0), QStringLiteral("14"));
}

TEST_F(Busqueda, ButtonCyclesTheDialogAndRemembersTheTextInCapitals)
{
    auto c = cargada();
    guion = {{kEstadoBuscarPrimero, QStringLiteral("ana"), 1, 2},
             {kEstadoBuscarSiguiente, QStringLiteral("ana"), 1, 2},
             {kEstadoCerrar, {}}};
    c->cmdBuscar_Click();
    EXPECT_EQ(estados, (std::vector<std::int16_t>{1, 4, 5, 4, 8, 4, 6}));
    EXPECT_EQ(c->intRegistroActual(), 4);
    EXPECT_EQ(c->strBusquedaActual(), QStringLiteral("ANA"));
    EXPECT_EQ(c->intIndexCampoActual(), 1);
    EXPECT_EQ(c->intIndexCoincidirActual(), 2);
    EXPECT_EQ(c->frmBusqueda(), nullptr);

    estados.clear();
    guion = {{kEstadoCerrar, {}}};
    c->cmdBuscar_Click();
    EXPECT_EQ(estados, (std::vector<std::int16_t>{1, 4, 6}));
}

TEST_F(Busqueda, ReopenedDialogShowsTheRememberedText)
{
    auto c = cargada();
    guion = {{kEstadoBuscarPrimero, QStringLiteral("lopez"), 1, 0}, {kEstadoCerrar, {}}};
    c->cmdBuscar_Click();
    guion = {{kEstadoCerrar, {}}};
    c->cmdBuscar_Click();
    EXPECT_EQ(ultimo->textoAlAbrir, QStringLiteral("LOPEZ"));
}

// ---- order ---------------------------------------------------------------------------------

class DialogoOrdenarFijo : public IDialogoOrdenar {
public:
    std::function<void(IDialogoOrdenar&)> alMostrar;
    void MostrarModal() override { alMostrar(*this); }
};

class Orden : public ListaFixture {
protected:
    QString ini() const { return dir.filePath(QStringLiteral("TESVA_2003.INI")); }
    static QString texto(const rt::CollectionRef& orden)
    {
        if (!orden)
            return QStringLiteral("Nothing");
        QStringList partes;
        for (const rt::Variant& v : *orden) {
            auto e = v.as<rt::Collection>();
            partes << e->item(1).toText() + u' ' + e->item(2).toText();
        }
        return partes.join(u',');
    }
};

TEST_F(Orden, DefaultOrderSavedOrderAndBlockingEntry)
{
    auto c = lista();
    auto propia = rt::newCollection();
    EXPECT_TRUE(c->booEstablecerOrden(QStringLiteral("NIF"), propia, QStringLiteral("ASC")));
    EXPECT_TRUE(c->booEstablecerOrden(QStringLiteral("NOMBRE"), propia, QStringLiteral("ASC")));
    EXPECT_EQ(texto(c->Orden()), QStringLiteral("NIF ASC,NOMBRE ASC"));
    EXPECT_EQ(c->Orden().get(), propia.get());
    EXPECT_TRUE(rt::ini::sections(ini()).isEmpty());  // nothing is written at load

    // A saved order wins; an empty field key ends nothing but is skipped; a blank direction is ASC.
    rt::ini::writeString(ini(), QStringLiteral("CONF_LSTPRUEBA"), QStringLiteral("NUMEROCAMPOS"), QStringLiteral("2"));
    rt::ini::writeString(ini(), QStringLiteral("CONF_LSTPRUEBA"), QStringLiteral("CAMPO_1"), QStringLiteral("NOMBRE"));
    rt::ini::writeString(ini(), QStringLiteral("CONF_LSTPRUEBA"), QStringLiteral("ORDEN_1"), QStringLiteral("DESC"));
    rt::ini::writeString(ini(), QStringLiteral("CONF_LSTPRUEBA"), QStringLiteral("CAMPO_2"), QString());
    EXPECT_EQ(texto(c->Orden()), QStringLiteral("NOMBRE DESC"));
    rt::ini::writeString(ini(), QStringLiteral("CONF_LSTPRUEBA"), QStringLiteral("ORDEN_1"), QString());
    EXPECT_EQ(texto(c->Orden()), QStringLiteral("NOMBRE ASC"));

    // An entry under CONFIGURACIONLISTAS blocks the default.
    rt::ini::writeString(ini(), QStringLiteral("CONFIGURACIONLISTAS"), QStringLiteral("LSTPRUEBA"), QStringLiteral("S"));
    auto otra = lista();
    EXPECT_FALSE(otra->booEstablecerOrden(QStringLiteral("NIF"), nullptr, QStringLiteral("ASC")));
    rt::ini::writeString(ini(), QStringLiteral("CONF_LSTPRUEBA"), QStringLiteral("NUMEROCAMPOS"), QStringLiteral("0"));
    EXPECT_EQ(texto(otra->Orden()), QStringLiteral("Nothing"));
    EXPECT_TRUE(cajas->shown().empty());
}

TEST_F(Orden, BlankIniFileWarns)
{
    auto c = lista();
    c->setFicheroINI(QString());
    EXPECT_EQ(c->Orden(), nullptr);
    EXPECT_FALSE(c->booEstablecerOrden(QStringLiteral("NIF"), nullptr, QStringLiteral("ASC")));
    ASSERT_EQ(cajas->count(), 2u);
    EXPECT_EQ(cajas->last().text, QStringLiteral("Debe indicar primero el Fichero INI del programa."));
    EXPECT_EQ(cajas->last().title, QStringLiteral("CtrlLista"));
    EXPECT_EQ(cajas->last().kind, rt::BoxKind::Exclamation);
    datos(3);
    c->CargarDatos();  // loads in the order of its statement
    EXPECT_EQ(c->lngNumRegistros(), 3);
}

TEST_F(Orden, AcceptedOrderReordersSavesAndKeepsTheRecordInView)
{
    datos(20);
    auto c = lista();
    c->booEstablecerOrden(QStringLiteral("NIF"), nullptr, QStringLiteral("ASC"));
    c->CargarDatos();
    c->scbLista().setValue(3);
    c->SeleccionarFilaGrid(c->grdLista(), 3);  // record 5
    ASSERT_EQ(c->intRegistroActual(), 5);
    QStringList ofrecidos;
    c->crearDialogoOrdenar = [&]() -> std::unique_ptr<IDialogoOrdenar> {
        auto d = std::make_unique<DialogoOrdenarFijo>();
        d->alMostrar = [&](IDialogoOrdenar& dlg) {
            for (const rt::Variant& v : *dlg.CamposOrdenables)
                ofrecidos << v.toText();
            EXPECT_TRUE(dlg.booOrdenEstablecido);
            dlg.Orden->clear();
            clsControlLista nuevo;
            nuevo.booEstablecerOrden(QStringLiteral("NIF"), *dlg.Orden, QStringLiteral("DESC"));
            nuevo.booEstablecerOrden(QStringLiteral("1;DROP TABLE PERCEPTOR"), *dlg.Orden, QStringLiteral("ASC"));
            dlg.booAceptar = true;
        };
        return d;
    };
    c->cmdOrden_Click();
    EXPECT_EQ(ofrecidos, QStringList({QStringLiteral("NIF"), QStringLiteral("Nombre"), QStringLiteral("Importe"),
                                      QStringLiteral("Fecha")}));
    // Reversed: record 00000005A is now the 16th and still selected.
    EXPECT_EQ(c->colDatos()->object<rt::Collection>(1)->item(QStringLiteral("NIF")).toText(), QStringLiteral("00000020A"));
    EXPECT_EQ(c->intRegistroActual(), 16);
    EXPECT_EQ(c->grdSelec().textMatrix(0, 1), QStringLiteral("00000005A"));
    EXPECT_EQ(rt::ini::readString(ini(), QStringLiteral("CONF_LSTPRUEBA"), QStringLiteral("NUMEROCAMPOS")),
              QStringLiteral("2"));
    EXPECT_EQ(rt::ini::readString(ini(), QStringLiteral("CONF_LSTPRUEBA"), QStringLiteral("ORDEN_1")), QStringLiteral("DESC"));
    EXPECT_TRUE(escritura->hasTable(QStringLiteral("PERCEPTOR")));  // the odd item never reached the statement

    // Cancel leaves order and page as they were.
    const QString antes = c->grdLista().textMatrix(c->FirstRow(), 1);
    c->crearDialogoOrdenar = [&]() -> std::unique_ptr<IDialogoOrdenar> {
        auto d = std::make_unique<DialogoOrdenarFijo>();
        d->alMostrar = [](IDialogoOrdenar& dlg) { dlg.booAceptar = false; };
        return d;
    };
    c->cmdOrden_Click();
    EXPECT_EQ(c->grdLista().textMatrix(c->FirstRow(), 1), antes);
    EXPECT_EQ(c->intRegistroActual(), 16);
    // A saved order of one entry after one of two: the stale keys stay and are not read.
    auto una = rt::newCollection();
    clsControlLista d;
    d.booEstablecerOrden(QStringLiteral("NOMBRE"), *una, QStringLiteral("ASC"));
    c->setOrden(una);
    EXPECT_EQ(rt::ini::readString(ini(), QStringLiteral("CONF_LSTPRUEBA"), QStringLiteral("NUMEROCAMPOS")),
              QStringLiteral("1"));
    EXPECT_EQ(rt::ini::readString(ini(), QStringLiteral("CONF_LSTPRUEBA"), QStringLiteral("CAMPO_2")),
              QStringLiteral("1;DROP TABLE PERCEPTOR"));
    EXPECT_EQ(texto(c->Orden()), QStringLiteral("NOMBRE ASC"));
}

} // namespace
