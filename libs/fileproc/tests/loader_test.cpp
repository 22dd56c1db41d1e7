// Definition files: the line splitter, the loader's rules and the computed positions.
#include "Fixtures.h"

using fptest::Definiciones;
using fptest::textos;

namespace {

ClsCampo& campoDe(const clsProcesadorFicheros& p, const QString& formato, const QString& nombre,
                  const QString& tabla = {})
{
    const auto f = p.colFormatos().object<ClsFormato>(formato);
    if (tabla.isEmpty())
        return *f->colCampos().object<ClsCampo>(nombre);
    return *f->colCampos().object<clsTabla>(tabla)->colCampos().object<ClsCampo>(nombre);
}

} // namespace

TEST(Splitter, ItemsAreTrimmedAndPadded)
{
    struct Caso {
        QString linea;
        QString separador;
        int numItems;
        QStringList items;
    } casos[] = {
        {"a|b|", "|", 0, {"a", "b"}},
        {"a||b", "|", 0, {"a", "", "b"}},
        {"a|b|   ", "|", 0, {"a", "b", ""}},
        {" a | b ", "|", 0, {"a", "b"}},
        {"x\ty|z\r\n", "|", 0, {"xy", "z"}},
        {"a|b|c", "|", 14, {"a", "b", "c", "", "", "", "", "", "", "", "", "", "", ""}},
        {"1|2|3|4|5", "|", 2, {"1", "2", "3", "4", "5"}},
        {" a||b ", "||", 0, {"a||b"}},
        {"p@ q @r", "@", 4, {"p", "q", "r", ""}},
        {"", "|", 0, {}},
    };
    clsProcesadorFicheros p;
    rt::ScopedRecordingBoxes boxes;
    for (const Caso& c : casos) {
        rt::Collection items;
        items.add(QStringLiteral("left over"));
        EXPECT_TRUE(p.booDescomponerRegistro(c.linea, items, c.separador, std::int16_t(c.numItems)));
        EXPECT_EQ(textos(items), c.items) << c.linea.toStdString();
    }
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(Loader, WorkedExamplePositionsAndLengths)
{
    Definiciones d;
    clsProcesadorFicheros p;
    rt::ScopedRecordingBoxes boxes;
    const QString ruta = d.escribir(fptest::kEjemplo);
    ASSERT_TRUE(p.booFormatos_Cargar(ruta));
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_EQ(p.strFicheroCargado(), ruta);

    const auto f = p.colFormatos().object<ClsFormato>(QStringLiteral("w"));
    EXPECT_EQ(f->lnglongitud(), 29);
    const auto t = f->colCampos().object<clsTabla>(QStringLiteral("T"));
    EXPECT_EQ(t->lngLongitudFila(), 11);
    EXPECT_EQ(t->lngLongRealTabla(), 22);
    EXPECT_EQ(f->colCampos().count(), 3);

    ClsCampo& a = campoDe(p, "W", "A");
    ClsCampo& b = campoDe(p, "W", "B", "T");
    ClsCampo& c = campoDe(p, "W", "C", "T");
    ClsCampo& dd = campoDe(p, "W", "D");
    EXPECT_EQ(a.lngPosicionInicial(), 1);
    EXPECT_EQ(b.lngLongRealCampo(), 9);
    EXPECT_EQ(b.lngPosicionInicial(1), 4);
    EXPECT_EQ(b.lngPosicionInicial(2), 15);
    EXPECT_EQ(c.lngPosicionInicial(1), 13);
    EXPECT_EQ(c.lngPosicionInicial(2), 24);
    EXPECT_EQ(c.lngPosicionFinal(2), 26);
    EXPECT_EQ(dd.lngPosicionInicial(), 26);
    EXPECT_EQ(boxes->count(), 0u);

    // Row 0 of a table field has no position; a plain field ignores the row.
    EXPECT_EQ(b.lngPosicionInicial(0), 0);
    EXPECT_EQ(boxes->titles(), QStringList{"Posición Inicial"});
    EXPECT_EQ(boxes->last().text, "Debe especificar el número de la fila del campo que desea recuperar.");
    EXPECT_EQ(a.lngPosicionInicial(0), 1);

    // Slot texts: raw, marks included, short where the record ends.
    const QString registro = "abc*@+00042#77*@+00001#88dddd";
    EXPECT_EQ(b.strExtraerValor(registro, 1), "*@+00042#");
    EXPECT_EQ(c.strExtraerValor(registro, 2), "88");
    EXPECT_EQ(dd.strExtraerValor(registro.left(27), 1), "dd");
    EXPECT_EQ(dd.strExtraerValor(registro.left(20), 1), "");
}

TEST(Loader, FieldItemsAndRealLengths)
{
    Definiciones d;
    clsProcesadorFicheros p;
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(p.booFormatos_Cargar(d.escribir({
        " 1 |7| importe |ne+|12| filler |S| Importe del año |s| perceptor | imp |oculto",
        "1|-|b|NNE+-|12||SI|x|N|||",
        "1|2.5|c|XYZ|abc||||",
        "1|3.5|d|NUM|12.5",
    })));
    EXPECT_EQ(p.colFormatos().count(), 1);
    ClsCampo& a = campoDe(p, "1", "IMPORTE");
    EXPECT_EQ(a.lngContador(), 7);
    EXPECT_EQ(a.strTipoCampo(), "NE+");
    EXPECT_EQ(a.intLongCampo(), 12);
    EXPECT_EQ(a.lngLongRealCampo(), 16);
    EXPECT_EQ(a.strCampoCiego(), "FILLER");
    EXPECT_TRUE(a.booDefineTipo());
    EXPECT_EQ(a.strCampoDescripcion(), "Importe del año");
    EXPECT_TRUE(a.booObligatorio());
    EXPECT_EQ(a.strObjeto(), "PERCEPTOR");
    EXPECT_EQ(a.strPropiedad(), "IMP");
    EXPECT_EQ(a.strTipoVisor(), "OCULTO");
    ClsCampo& b = campoDe(p, "1", "B");
    EXPECT_EQ(b.lngContador(), 0);
    EXPECT_FALSE(b.booDefineTipo());
    EXPECT_FALSE(b.booObligatorio());
    EXPECT_EQ(b.lngLongRealCampo(), 15);
    ClsCampo& c = campoDe(p, "1", "C");
    EXPECT_EQ(c.lngContador(), 2);  // halves go to the even neighbour
    EXPECT_EQ(c.intLongCampo(), 0);
    ClsCampo& e = campoDe(p, "1", "D");
    EXPECT_EQ(e.lngContador(), 4);
    EXPECT_EQ(e.intLongCampo(), 12);
    EXPECT_EQ(boxes->count(), 0u);
    // An unknown type code counts as text without marks.
    EXPECT_EQ(fptest::campo("0|X|XYZ|12")->lngLongRealCampo(), 12);
}

TEST(Loader, FormatGroupsAndRefusals)
{
    Definiciones d;
    struct Caso {
        const char* nombre;
        QStringList lineas;
        bool resultado;
        QStringList formatos;
        QStringList titulos;
        QString ultimoTexto;
    } casos[] = {
        {"empty file", {}, true, {}, {}, {}},
        {"blank lines and empty codes", {"   ", "|1|A|TXT|1", ""}, true, {}, {}, {}},
        {"codes compare trimmed and in capitals", {" error |1|A|TXT|1", "ERROR|2|B|TXT|1", " 1 |1|A|TXT|1", "1|2|B|TXT|1"},
         true, {"ERROR", "1"}, {}, {}},
        {"a code coming back is refused", {"1|1|A|TXT|1", "2|1|A|TXT|1", "1|2|B|TXT|1", "3|1|A|TXT|1"}, false,
         {"1", "2"}, {"Error del Formato"}, "Ya hay un formato con el mismo código"},
        {"a duplicate field is dropped", {"1|1|A|TXT|1", "1|2|a|NUM|2"}, true, {"1"}, {"Agregar Campo"}, {}},
        {"table open at a new format", {"1|TAB|T|2|2", "1|1|A|TXT|1", "2|1|A|TXT|1"}, false, {"1"},
         {"Preocesador Ficheros"}, "La tablaTno ha sido cargado correctamente"},
        {"table open at the end", {"1|TAB|T|2|2", "1|1|A|TXT|1"}, false, {"1"}, {"Procesador Ficheros"},
         "La tablaTno ha sido cargado correctamente"},
        {"table expecting no lines", {"1|TAB|T|2|x", "1|1|A|TXT|1", "1|2|B|TXT|1"}, true, {"1"},
         {"Gestor Ficheros", "Longitud Inicial Campo"}, "El subíndice está fuera del intervalo"},
        {"negative count keeps the table open", {"1|TAB|T|2|-1", "1|1|A|TXT|1", "2|1|A|TXT|1"}, false, {"1"},
         {"Gestor Ficheros", "Preocesador Ficheros"}, "La tablaTno ha sido cargado correctamente"},
        // The table is refused, its lines are dropped and the format takes the lines after them.
        {"a table named like a field", {"1|1|A|TXT|1", "1|TAB|A|2|1", "1|2|B|TXT|1", "1|3|C|TXT|1"}, true, {"1"},
         {"Agregar Tabla", "Agregar Tabla_Campo "}, "No coinciden los tipos"},
        {"table of zero-length fields", {"1|TAB|T|2|1", "1|1|A|TXT|0"}, false, {"1"},
         {"Establecer posiciones iniciales"}, "La longitud de la fila no puede ser 0 en un campo de una tabla."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        clsProcesadorFicheros p;
        rt::ScopedRecordingBoxes boxes;
        EXPECT_EQ(p.booFormatos_Cargar(d.escribir(c.lineas)), c.resultado);
        QStringList formatos;
        for (const auto& f : p.formatos())
            formatos << f->strNombre();
        EXPECT_EQ(formatos, c.formatos);
        EXPECT_EQ(boxes->titles(), c.titulos);
        if (!c.ultimoTexto.isEmpty()) {
            EXPECT_EQ(boxes->last().text, c.ultimoTexto);
        }
        EXPECT_EQ(p.strFicheroCargado().isEmpty(), !c.resultado);
    }
}

TEST(Loader, TablesTakeTheirCountOfLines)
{
    Definiciones d;
    clsProcesadorFicheros p;
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(p.booFormatos_Cargar(d.escribir({
        "1|TAB|T|3|2",
        "1|1|A|TXT|2",
        "1|2|B|TXT|1",
        "1|3|A|TXT|4",          // after the table, in the format: same name as a table field
        "1|TAB||5|1",           // no name: no table
        "1|4|E|TXT|1",
        "1|TAB|U|1|2",
        "1|5|X|TXT|1",
        "1|TAB|V|1|1",          // replaces U, which keeps its one field
        "1|6|Y|TXT|1",
    })));
    EXPECT_EQ(boxes->count(), 0u);
    const auto f = p.colFormatos().object<ClsFormato>("1");
    QStringList entradas;
    for (const auto& e : f->entradas())
        entradas << e->strTipoObjeto();
    EXPECT_EQ(entradas, (QStringList{"TABLA", "CAMPO", "CAMPO", "TABLA", "TABLA"}));
    EXPECT_EQ(f->colCampos().object<clsTabla>("T")->lngCampos(), 2);
    EXPECT_EQ(f->colCampos().object<clsTabla>("U")->lngCampos(), 1);
    EXPECT_EQ(f->lnglongitud(), 9 + 4 + 1 + 1 + 1);
    EXPECT_EQ(campoDe(p, "1", "A").lngPosicionInicial(), 10);
    EXPECT_EQ(campoDe(p, "1", "A", "T").lngPosicionInicial(3), 7);
}

TEST(Loader, ReloadReplacesAndMissingFileFails)
{
    Definiciones d;
    clsProcesadorFicheros p;
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(p.booFormatos_Cargar(d.escribir({"A|1|X|TXT|1", "B|1|X|TXT|1"}, "a.txt")));
    EXPECT_FALSE(p.booFormatos_Cargar(d.escribir({"C|1|X|TXT|1", "D|TAB|T|1|1"}, "b.txt")));
    ASSERT_EQ(p.formatos().size(), 2u);
    EXPECT_EQ(p.strNombreFormato(1).toText(), "C");
    EXPECT_EQ(p.strNombreFormato(2).toText(), "D");
    EXPECT_TRUE(p.strNombreFormato(0).isEmpty());
    EXPECT_TRUE(p.strNombreFormato(3).isEmpty());
    boxes->clear();

    EXPECT_FALSE(p.booFormatos_Cargar(d.ruta("none.txt")));
    EXPECT_TRUE(p.formatos().empty());
    EXPECT_EQ(boxes->titles(), QStringList{"Carga Formatos"});
    EXPECT_EQ(boxes->last().text, "No se ha encontrado el archivo");
}

TEST(Loader, DefinitionsAreWindows1252AndAddingFormats)
{
    Definiciones d;
    const QString ruta = d.ruta("ansi.txt");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1|1|A\xd1O|TXT|3|\xd1|S|A\xf1o\r\n1|2|B|NUM|2\r2|1|C|TXT|1\r\n");
    f.close();
    clsProcesadorFicheros p;
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(p.booFormatos_Cargar(ruta));
    EXPECT_EQ(campoDe(p, "1", "AÑO").strCampoDescripcion(), "Año");
    EXPECT_EQ(campoDe(p, "1", "AÑO").strCampoCiego(), "Ñ");
    EXPECT_EQ(p.colFormatos().object<ClsFormato>("1")->lnglongitud(), 5);

    EXPECT_FALSE(p.booAgregarFormato(""));
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_TRUE(p.booAgregarFormato(" nuevo "));
    EXPECT_EQ(p.strNombreFormato(3).toText(), "NUEVO");
    EXPECT_FALSE(p.booAgregarFormato("Nuevo"));
    EXPECT_EQ(boxes->titles(), QStringList{"Error del Formato"});
}
