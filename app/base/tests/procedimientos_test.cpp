// The shared record and lookup procedures, over a started program.
#include "Entorno.h"
#include "TESVA_MAIN.h"

#include "ErrorValidacion.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "forms/Control.h"
#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// A text box: only its Text.
class CajaTexto : public ui::Control {
public:
    QString texto;
    QString name() const override { return "ctlProvincia"; }
    int index() const override { return -1; }
    QString className() const override { return "CTLTEXTBOX"; }
    // The property name is ignored here and in set(), so whichever property the code under test
    // uses, it reads and writes texto.
    rt::Variant get(const QString&) const override { return texto; }
    void set(const QString&, const rt::Variant& v) override { texto = v.toText(); }
    void setFocus() override {}
};

class Procedimientos : public ::testing::Test {
protected:
    // The body runs after the members are built, so it discards the boxes recorded while the
    // program started and each test counts from zero.
    Procedimientos() { cajas->clear(); }
    bool ejecutar(const QString& sql) { return ctx.objBDEscritura->booEjecutarSQL(sql, true, true); }
    // Gives "key=value" texts in the collection's own order, so a comparison also checks where
    // each item ended up. Positions start at 1, and each item must have a key because the result
    // of keyAt is dereferenced.
    QStringList claves(const rt::Collection& c)
    {
        QStringList out;
        for (int i = 1; i <= c.count(); ++i)
            out << *c.keyAt(i) + '=' + c.item(i).toText();
        return out;
    }

    // The order of these members matters: the recorder must exist before programa starts, and ctx
    // refers to an object inside programa.
    rt::ScopedRecordingBoxes cajas;
    ProgramaIniciado programa;
    TESVA_MAIN& ctx = programa.ctx;
};

TEST(Formatos, CodigoPostal)
{
    // One or two digits are taken as a province: "8" becomes "08" and then "08000". Three digits
    // are filled on the right, "480" to "48000", and four on the left, "4800" to "04800". Five or
    // more stay as they are, and blanks alone give an empty text.
    const std::pair<const char*, const char*> casos[] = {
        {"8", "08000"}, {" 7 ", "07000"}, {"48", "48000"}, {"480", "48000"}, {"4800", "04800"},
        {"28001", "28001"}, {"123456", "123456"}, {"  ", ""},
    };
    for (auto [entrada, salida] : casos)
        EXPECT_EQ(TESVA_MAIN::strFormatearCodigoPostal(entrada), salida) << entrada;
}

TEST(Formatos, NombreSegunElNif)
{
    // The same text under three kinds of NIF. A person's name loses the comma and the double
    // blank, a company's loses only the double blank, and with an invalid NIF the text is just
    // trimmed and put in capitals.
    const QString nombre = QStringLiteral(" garcía,  pérez ");
    EXPECT_EQ(TESVA_MAIN::strFormatearNombre(nombre, "12345678Z"), "GARCÍA PÉREZ");   // natural person
    EXPECT_EQ(TESVA_MAIN::strFormatearNombre(nombre, "B12345674"), "GARCÍA, PÉREZ");  // company
    EXPECT_EQ(TESVA_MAIN::strFormatearNombre(nombre, "12345678A"), "GARCÍA,  PÉREZ"); // invalid
    // An empty NIF is handled like an invalid one: the inner blanks and the full stop survive.
    EXPECT_EQ(TESVA_MAIN::strFormatearNombre(" a  b. ", ""), "A  B.");
    EXPECT_EQ(TESVA_MAIN::strFormatearNombre("   ", "12345678Z"), "");
    // For a person, full stops turn into blanks before runs of blanks are reduced, so "J.R." gives
    // "J R" and not "JR".
    EXPECT_EQ(TESVA_MAIN::strFormatearNombre("J.R.  Ruiz.", "12345678Z"), "J R RUIZ");
}

TEST_F(Procedimientos, ImportesYCopiasDelRegistro)
{
    rt::Collection mapa;
    mapa.add(QStringLiteral("11111111H"), "K_1");
    mapa.add(QStringLiteral("12.50"), "K_2");
    mapa.add(QStringLiteral("0.00"), "K_3");
    mapa.add(QStringLiteral("COPIA"), "K_5");
    mapa.add(QStringLiteral("RARO"), "K_6");
    ctx.ConvertirImportes(mapa, "REGISTRO");
    // Amounts lose only their decimal point: "12.50" gives "1250" and "0.00" gives "000". The
    // converted items move to the end, behind the untouched ones, so code that relies on positions
    // must not assume the original order.
    EXPECT_EQ(claves(mapa), (QStringList{"K_1=11111111H", "K_5=COPIA", "K_6=RARO", "K_2=1250", "K_3=000"}));
    ctx.AgregarDatosDuplicados(mapa, "REGISTRO");
    // mid(5) skips the five items checked above. The value of K_5 is copied to K_12 and K_13, and
    // that of K_6 to K_0.
    EXPECT_EQ(claves(mapa).mid(5), (QStringList{"K_12=COPIA", "K_13=COPIA", "K_0=RARO"}));
    EXPECT_EQ(cajas->count(), 0u);

    // A copy onto a key the map holds is refused with a box; the other copies go on.
    mapa.remove("K_13");
    ctx.AgregarDatosDuplicados(mapa, "REGISTRO");
    EXPECT_EQ(cajas->count(), 2u);  // K_12 and K_0 are there already
    EXPECT_TRUE(mapa.contains("K_13"));
    EXPECT_EQ(cajas->last().title, "Agregar Datos Duplicados");

    // A property missing from the map.
    rt::Collection corto;
    // The map has K_2 but not K_3. The gap brings a box, yet K_2 is still converted, from "1.00"
    // to "100".
    corto.add(QStringLiteral("1.00"), "K_2");
    ctx.ConvertirImportes(corto, "REGISTRO");
    EXPECT_EQ(cajas->last().title, "Convertir Importes");
    EXPECT_EQ(corto.item("K_2").toText(), "100");
}

TEST_F(Procedimientos, BuscarProvinciaPorSuPrincipio)
{
    CajaTexto caja;
    // What is typed is matched as the beginning of a name, without regard to case or outer blanks,
    // and the language picks the list: "bartz" with E gives BARTZELONA. Text with no match, such
    // as "xyz", is not a failure; it is kept in capitals and the answer is still true.
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"van", "C", "VANTORA"}, {" b", "C", "BARCELONA"}, {"bu", "C", "BURGOS"},
        {"bartz", "E", "BARTZELONA"}, {"xyz", "C", "XYZ"}, {"", "C", ""},
    };
    for (auto [escrito, idioma, resultado] : casos) {
        caja.texto = escrito;
        EXPECT_TRUE(ctx.booBuscarCampo(caja, "PROVINCIAS", idioma)) << escrito;
        EXPECT_EQ(caja.texto, resultado) << escrito;
    }
    EXPECT_EQ(cajas->count(), 0u);
    // An unknown language does fail, but the box has already been given the text in capitals.
    caja.texto = "ar";
    EXPECT_FALSE(ctx.booBuscarCampo(caja, "PROVINCIAS", "X"));
    EXPECT_EQ(caja.texto, "AR");
    EXPECT_FALSE(ctx.booBuscarCampo(caja, "NO_EXISTE", "C"));
    EXPECT_EQ(cajas->count(), 2u);
    EXPECT_EQ(cajas->last().title, "booBuscarCampo");
}

TEST_F(Procedimientos, ConsultasDeExistencia)
{
    EXPECT_FALSE(ctx.booExistePresentador());
    // Despite its prefix this answers with a number, 0 here and 2 after the inserts below.
    EXPECT_EQ(ctx.booHayRetenedores(), 0);
    ASSERT_TRUE(ejecutar("INSERT INTO PRESENTADOR VALUES ('B12345674', 'ASESORÍA')"));
    // The doubled quote is SQL's way of writing one, so the stored NIF is O'BRIEN.
    ASSERT_TRUE(ejecutar("INSERT INTO DECLARANTE VALUES ('O''BRIEN', 2003)"));
    ASSERT_TRUE(ejecutar("INSERT INTO DECLARANTE VALUES ('12345678Z', 2003)"));
    ASSERT_TRUE(ejecutar("INSERT INTO PERCEPTOR VALUES ('12345678Z', '1', 0, 1, 10)"));
    EXPECT_TRUE(ctx.booExistePresentador());
    EXPECT_EQ(ctx.booHayRetenedores(), 2);
    EXPECT_TRUE(ctx.booExisteRetenedor("O'BRIEN"));
    // Joined unescaped into the SQL text, this value would make the condition true for every row.
    // The answer must be no, because no declarant has that literal NIF.
    EXPECT_FALSE(ctx.booExisteRetenedor("X' OR '1'='1"));
    EXPECT_TRUE(ctx.booExistePerceptor("12345678Z"));
    // O'BRIEN exists as a declarant only; the two lookups use different tables.
    EXPECT_FALSE(ctx.booExistePerceptor("O'BRIEN"));
    EXPECT_EQ(cajas->count(), 0u);
}

TEST_F(Procedimientos, DatosDeUnaConexionYMensajes)
{
    auto presentador = rt::newCollection();
    // Gives the empty collection the properties of a PRESENTADOR, so that the values below can be
    // assigned by name.
    ASSERT_TRUE(ctx.objGestorObjetos->booCrearObjeto("PRESENTADOR", *presentador));
    ctx.objGestorObjetos->AsignarValor("PRESENTADOR", "NIF", QStringLiteral("B12345674"), *presentador);
    ctx.objGestorObjetos->AsignarValor("PRESENTADOR", "NOMBRE", QStringLiteral("SIN CARGAR"), *presentador);
    rt::Collection datos;
    // datos holds the same collection, not a copy: what the load fills in is read below through
    // presentador.
    datos.add(presentador, "PRESENTADOR");
    EXPECT_FALSE(ctx.RecuperarDatosConexion("DATOS_PRESENTADOR", datos));
    // When no row is found, the values set before the call stay as they were.
    EXPECT_EQ(presentador->item("NOMBRE").toText(), "SIN CARGAR");
    ASSERT_TRUE(ejecutar("INSERT INTO PRESENTADOR VALUES ('B12345674', 'ASESORÍA')"));
    EXPECT_TRUE(ctx.RecuperarDatosConexion("DATOS_PRESENTADOR", datos));
    EXPECT_EQ(presentador->item("NOMBRE").toText(), "ASESORÍA");

    // The message is chosen by group, number and language; the second call shows that the group's
    // case does not matter.
    EXPECT_EQ(ctx.ObtenerMensaje("PAN", 19, "E"), "Beste erabiltzaile bat datuekin ari da.");
    EXPECT_EQ(ctx.ObtenerMensaje("pan", 19, "C"), "Otro usuario está trabajando con los datos.");
}

TEST_F(Procedimientos, ErroresComoFilasDelArbol)
{
    // Builds one validation error in the keyed form that booObtenerColeccion takes: code, object,
    // two extra values and a fixed severity.
    auto error = [](int cod, const QString& cmp1, const QString& cmp2) {
        auto e = rt::newCollection();
        e->add(std::int32_t(cod), gesval::kCOD);
        e->add(QStringLiteral("DECLARANTE"), gesval::kOBJ);
        e->add(cmp1, gesval::kCMP1);
        e->add(cmp2, gesval::kCMP2);
        e->add(gesval::kGrave, gesval::kTIP);
        return e;
    };
    rt::Collection errores, filas;
    errores.add(error(1, "NIF", "12345678A"));
    errores.add(error(2, "NOMBRE", ""));
    ASSERT_TRUE(ctx.booObtenerColeccion(errores, "REGISTRO", "E", filas));
    ASSERT_EQ(filas.count(), 2);
    // Flattens one row to its texts. Rows are numbered from 1.
    auto texto = [&](int i) {
        QStringList t;
        for (const auto& v : *filas.object<rt::Collection>(i))
            t << v.toText();
        return t;
    };
    // The first error becomes three cells: message, field description and offending value. The
    // second, built with an empty second value, is its message alone.
    EXPECT_EQ(texto(1), (QStringList{"IFZ okerra", "Aitortzailearen IFZ", "12345678A"}));
    EXPECT_EQ(texto(2), (QStringList{"Izena falta da"}));
    rt::Collection malos;
    // Code 99 yields no row text, so the call answers false and shows a box.
    malos.add(error(99, "NIF", ""));
    EXPECT_FALSE(ctx.booObtenerColeccion(malos, "REGISTRO", "C", filas));
    EXPECT_EQ(cajas->last().title, "booObtenerColeccion");
}

} // namespace
