#include "Presentacion.h"

#include "BFG_FOR.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"

#include <QComboBox>
#include <QFile>
#include <gtest/gtest.h>

namespace {
QStringList nombres(const rt::Collection& c)
{
    QStringList out;
    for (const rt::Variant& v : c)
        out << v.as<clsCampoConsulta>()->strNombre;
    return out;
}
// A manager loaded from the test databases, as the main program loads it.
struct GestorCargado {
    BasesPresentacion b;
    clsGesPresentacion g;
    bool ok;
    GestorCargado()
    {
        b.preparar(g);
        ok = g.booCargarConfiguracion(b.bdl);
    }
};

QStringList columna(const clsGesPresentacion& g, const QString& clave)
{
    QStringList out;
    for (const rt::Variant& v : *g.colDeclaraciones)
        out << v.as<rt::Collection>()->item(clave).toText();
    return out;
}
} // namespace

TEST(GestorPresentacion, LoadsFieldsCombosOrderAndTexts)
{
    BasesPresentacion b;
    rt::ScopedRecordingBoxes boxes;
    clsGesPresentacion g;
    b.preparar(g);
    ASSERT_TRUE(g.booCargarConfiguracion(b.bdl)) << boxes->texts().join("|").toStdString();
    EXPECT_EQ(nombres(*g.colCampos), QStringList({"NIF", "NOMBRE", "EJERCICIO", "TOTAL", "PROVINCIA", "DES_PROVINCIA"}));
    EXPECT_EQ(nombres(*g.colOrden), QStringList({"NOMBRE", "TOTAL"}));
    EXPECT_EQ(g.colOrden->object<clsCampoConsulta>(1).get(), g.Campo("NOMBRE").get());  // shared, not copied
    EXPECT_EQ(g.strListaOrdenacion(), "Nombre, Total");
    EXPECT_EQ(g.strKorventaPregunta(), "¿Korventa?");
    ASSERT_EQ(g.colCombos->count(), 3);
    // " s " gives the "all" entry first; "N" gives none.
    EXPECT_EQ(g.Combo(1)->colValores->count(), 3);  // (TODOS), 2002, 2003
    EXPECT_TRUE(g.Combo(1)->colValores->object<rt::Collection>(1)->isEmpty());
    EXPECT_EQ(g.Combo(1)->lngAnchura, 1500);
    EXPECT_EQ(g.Combo(2)->colValores->count(), 3);  // 01, 20, 48
    QComboBox cbo;
    g.Combo(1)->CargarComboBox(cbo);
    EXPECT_EQ(cbo.count(), 3);
    EXPECT_EQ(cbo.itemText(0), "(Todos)");
    EXPECT_EQ(cbo.currentIndex(), 0);
    g.Combo(1)->lngValorSeleccionado(2);
    EXPECT_EQ(g.Campo("EJERCICIO")->strValorSeleccion, "2003");
    g.Combo(2)->CargarComboBox(cbo);
    EXPECT_EQ(cbo.currentIndex(), -1);
    g.Campo("PROVINCIA")->strValorSeleccion = " 48 ";
    g.Combo(2)->CargarComboBox(cbo);
    EXPECT_EQ(cbo.currentText(), "BIZKAIA");
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();
}

TEST(GestorPresentacion, StatementShapesBindEveryFilterValue)
{
    rt::ScopedRecordingBoxes boxes;
    GestorCargado cargado;
    clsGesPresentacion& g = cargado.g;
    ASSERT_TRUE(cargado.ok);
    g.colOrden->clear();
    const QString campos = "SELECT NIF,NOMBRE,EJERCICIO,TOTAL,PROVINCIA,DES_PROVINCIA FROM LST03";
    EXPECT_EQ(g.strSQL_SELECT(), campos);
    EXPECT_TRUE(g.varParametrosSQL().empty());
    ASSERT_TRUE(g.booCargarDeclaraciones());
    EXPECT_EQ(g.colDeclaraciones->count(), 4);

    g.Campo("NOMBRE")->strValorSeleccion = "O'Brien";
    g.Campo("EJERCICIO")->strValorSeleccion = " 2003 ";
    g.colOrden->add(g.Campo("NIF"), "NIF");
    EXPECT_EQ(g.strSQL_SELECT(), campos + " WHERE NOMBRE=? AND EJERCICIO=? ORDER BY NIF");
    const auto p = g.varParametrosSQL();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], rt::Variant(QString("O'Brien")));
    EXPECT_EQ(p[1], rt::Variant(std::int32_t(2003)));
    ASSERT_TRUE(g.booCargarDeclaraciones());
    EXPECT_EQ(columna(g, "NIF"), QStringList({"B48000001"}));

    // A value that would change a literal statement is only a value.
    g.Campo("NOMBRE")->strValorSeleccion = "x' OR '1'='1";
    ASSERT_TRUE(g.booCargarDeclaraciones());
    EXPECT_EQ(g.colDeclaraciones->count(), 0);
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(GestorPresentacion, AmountsTakeTheirScreenFormInPlace)
{
    struct Caso {
        const char* bas;
        const char* pan;
    } casos[] = {{"1234.5", "1.234,50"}, {"1000000", "1.000.000,00"}, {"-0.5", "-0,50"}, {"0.005", "0,01"},
                 {"0.0049", ""},        {"-0.004", ""},              {"999", "999,00"}, {"0", ""},
                 {"1234,5", "1.234,50"}, {"", ""}};
    for (const Caso& c : casos)
        EXPECT_EQ(strCurrencyBAS_PAN(c.bas, "E"), c.pan) << c.bas;
    EXPECT_EQ(strIncorporarSeparadoresDeMiles("1234567", "."), "1.234.567");
    EXPECT_EQ(strIncorporarSeparadoresDeMiles("123", "."), "123");
    EXPECT_EQ(StrValorPantalla("+", "007", "5", 2, true), "7,50");

    rt::ScopedRecordingBoxes boxes;
    GestorCargado cargado;
    clsGesPresentacion& g = cargado.g;
    ASSERT_TRUE(cargado.ok);
    g.colOrden->clear();
    g.colOrden->add(g.Campo("NIF"), "NIF");
    ASSERT_TRUE(g.booCargarDeclaraciones());
    EXPECT_EQ(columna(g, "TOTAL"), QStringList({"1.234,50", "", "-0,50", ""}));
    const auto fila = g.colDeclaraciones->object<rt::Collection>(3);
    ASSERT_EQ(fila->count(), 6);
    EXPECT_EQ(*fila->keyAt(4), "TOTAL");  // same place, same key
}

TEST(GestorPresentacion, PersonalConfigurationRoundTripsToItsSections)
{
    BasesPresentacion b;
    rt::ScopedRecordingBoxes boxes;
    {
        clsGesPresentacion g;
        b.preparar(g);
        ASSERT_TRUE(g.booCargarConfiguracion(b.bdl));
        g.colOrden->clear();
        g.colOrden->add(g.Campo("TOTAL"), "TOTAL");
        g.colOrden->add(g.Campo("NIF"), "NIF");
        g.Campo("EJERCICIO")->strValorSeleccion = "2003";
        g.Cerrar();
        g.Cerrar();  // harmless
    }
    QStringList esperadas{"Gestion de Presentaciones - PRESENTACION"};
    for (int i = 1; i <= 6; ++i)
        esperadas << "PRESENTACION - Campo " + QString::number(i);
    EXPECT_EQ(rt::ini::sections(b.ini), esperadas);
    EXPECT_EQ(rt::ini::sectionLines(b.ini, "Gestion de Presentaciones - PRESENTACION"),
              QStringList({"Numero Campos=6", "Numero Campos Ordenacion=2", "Campo Ordenacion 1=TOTAL",
                           "Campo Ordenacion 2=NIF"}));
    EXPECT_EQ(rt::ini::sectionLines(b.ini, "PRESENTACION - Campo 3"),
              QStringList({"Nombre=EJERCICIO", "Valor Seleccion=2003"}));

    clsGesPresentacion h;
    b.preparar(h);
    ASSERT_TRUE(h.booCargarConfiguracion(b.bdl));
    EXPECT_EQ(nombres(*h.colOrden), QStringList({"TOTAL", "NIF"}));
    EXPECT_EQ(h.Campo("EJERCICIO")->strValorSeleccion, "2003");
    EXPECT_EQ(h.Combo(1)->colValores->count(), 3);
    EXPECT_EQ(boxes->count(), 0u);

    // A saved name no longer defined: the box, the order read before it, no filter restored.
    rt::ini::writeString(b.ini, "Gestion de Presentaciones - PRESENTACION", "Campo Ordenacion 2", "BORRADO");
    clsGesPresentacion k;
    b.preparar(k);
    k.booCargarConfiguracion(b.bdl);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Cargar Configuracion Personal");
    EXPECT_EQ(nombres(*k.colOrden), QStringList({"TOTAL"}));
    EXPECT_EQ(k.Campo("EJERCICIO")->strValorSeleccion, "");
}

TEST(GestorPresentacion, AFailedLoadWritesNoPersonalConfiguration)
{
    // A combo naming no field makes the load fail.
    BasesPresentacion b({}, {"('MAL','Mal','Txarra','NO_EXISTE','NIF','S','0',1)"});
    rt::ScopedRecordingBoxes boxes;
    rt::ini::writeString(b.ini, "Gestion de Presentaciones - PRESENTACION", "Numero Campos Ordenacion", "1");
    rt::ini::writeString(b.ini, "Gestion de Presentaciones - PRESENTACION", "Campo Ordenacion 1", "NIF");
    QFile f(b.ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    {
        clsGesPresentacion g;
        b.preparar(g);
        EXPECT_FALSE(g.booCargarConfiguracion(b.bdl));
        EXPECT_FALSE(boxes->titles().filter("Cargar Valores de Combo").isEmpty());
        ASSERT_TRUE(g.dtbW && g.dtbW->isOpen());  // the data database is opened all the same
        g.Cerrar();
        EXPECT_FALSE(g.dtbW->isOpen());
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);

    // A missing configuration database: the data database still opens.
    clsGesPresentacion h;
    b.preparar(h);
    boxes->clear();
    EXPECT_FALSE(h.booCargarConfiguracion(b.carpeta.filePath("NO_HAY.MDB")));
    EXPECT_EQ(boxes->titles().first(), "Cargar Configuracion Gestor de Presentacion");
    EXPECT_TRUE(h.dtbW && h.dtbW->isOpen());
}

TEST(CampoConsulta, LoadsAndWritesItsValues)
{
    clsGesPresentacion g;
    g.strIdioma = "E";
    auto fila = [](std::initializer_list<std::pair<const char*, const char*>> v) {
        rt::Collection c;
        for (const char* k : {"CAMPO", "TIPO", "LONGITUD", "ALINEACION", "DES_CAS", "DES_EUS", "VISIBLE", "ORDENABLE",
                              "ORDEN_INICIAL", "CAMPO_TABLA_CAS", "CAMPO_TABLA_EUS", "TIT_CAS", "TIT_EUS", "FORMATEO"}) {
            QString valor;
            for (const auto& [clave, x] : v)
                if (QString(clave) == k)
                    valor = x;
            c.add(valor, k);
        }
        return c;
    };
    clsCampoConsulta c;
    c.objGesPresentacion = &g;
    ASSERT_TRUE(c.booCargar(fila({{"CAMPO", "Nif "}, {"VISIBLE", " s "}, {"ALINEACION", "d"}, {"LONGITUD", "12 abc"},
                                  {"TIPO", "str"}, {"DES_EUS", "IFZ"}})));
    EXPECT_EQ(c.strCampoTablaCas, "NIF");
    EXPECT_EQ(c.strCampoTabla(), "NIF");
    EXPECT_TRUE(c.booVisible);
    EXPECT_EQ(c.lngLongitud, 12);
    EXPECT_EQ(c.lngColAlignment(), 1);
    EXPECT_EQ(c.strDescripcion, "IFZ");
    ASSERT_TRUE(c.booCargar(fila({{"CAMPO", "X"}, {"VISIBLE", "SI"}, {"ALINEACION", "D"}, {"CAMPO_TABLA_CAS", "a"}})));
    EXPECT_FALSE(c.booVisible);
    EXPECT_EQ(c.strAlinecion, "I");
    EXPECT_EQ(c.strCampoTablaEus, "A");

    struct Sql {
        const char* tipo;
        const char* valor;
        const char* literal;
    } sql[] = {{"STR", "   ", "NULL"}, {"STR", " B48 ", "'B48'"}, {"NUM", "2003", "2003"},
               {"STR", "O'Brien", "'O''Brien'"}, {"NUM", "20 03", "'20 03'"}, {"NUM", "-1.5", "-1.5"}};
    for (const Sql& s : sql) {
        c.strTipo = s.tipo;
        c.strValorSeleccion = s.valor;
        EXPECT_EQ(c.strValorSQL(), s.literal) << s.valor;
    }
    struct Just {
        const char* alin;
        int ancho;
        const char* texto;
        const char* sale;
    } js[] = {{"D", 5, "ab", "   ab"}, {"I", 5, "ab", "ab   "}, {"C", 5, "ab", " ab  "}, {"C", 5, "abcdefg", "abcde"},
              {"I", 3, "ab   cd", "ab "},  {"I", 0, "ab", ""}};
    for (const Just& j : js) {
        c.strAlinecion = j.alin;
        c.lngLongitud = j.ancho;
        EXPECT_EQ(c.strValorFormateado(j.texto), j.sale) << j.alin << j.texto;
    }
}
