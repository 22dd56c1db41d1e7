#include "DescripcionFormatos.h"
#include "EdicionFormatos.h"
#include "Fixtures.h"

#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <gtest/gtest.h>

using fptest::textos;

namespace {

// Reads raw bytes, so line ends are compared as they stand on disk. A file that cannot be opened
// gives "<falta>", which keeps it apart from an empty file.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

// Starts from a valid field, counter 1, name A, TXT of length 3, and replaces the values named in
// cambios. A null value leaves the key out altogether. Keys outside the base list are ignored,
// which is why FOR_NOM has to be added by the caller.
rt::CollectionRef descripcion(std::initializer_list<std::pair<const char*, const char*>> cambios)
{
    const std::pair<const char*, const char*> base[] = {
        {"CPO_CON", "1"}, {"CPO_NOM", "A"}, {"CPO_TIP", "TXT"}, {"CPO_LON", "3"}, {"CPO_CIE", ""}, {"CPO_DEF", ""},
        {"CPO_DES", ""},  {"CPO_OBL", ""},  {"CPO_OBJ", ""},    {"CPO_PRO", ""},  {"CPO_VIS", ""},
    };
    auto d = rt::newCollection();
    for (const auto& [clave, valor] : base) {
        const char* v = valor;
        // The comparison goes through QString because two const char* would compare addresses. If
        // a key is given twice, the last value wins.
        for (const auto& [k, nuevo] : cambios)
            if (QString(k) == clave)
                v = nuevo;
        if (v)
            d->add(QString(v), clave);
    }
    return d;
}

// Turns each error into "field: message" in list order, so a test checks the order of the rules
// together with their texts.
QStringList errores(const rt::Collection& e)
{
    QStringList r;
    for (int i = 1; i <= e.count(); ++i) {
        const auto x = e.object<rt::Collection>(i);
        r << x->item("CAMPO").asString() + ": " + x->item("MENSAJE").asString();
    }
    return r;
}

// Everything a loaded format says about its fields, viewer words included.
QStringList todo(const clsProcesadorFicheros& p)
{
    QStringList r;
    for (const auto& f : p.formatos()) {
        rt::Collection d;
        fileproc::ObtenerDatosFormato(*f, d);
        for (const auto& e : d)
            r << textos(*e.as<rt::Collection>()).join('|');
        // Grid rows are taken from plain fields alone, since the cast to ClsCampo is not valid for
        // a table; the fields of a table are covered by the descriptions above.
        rt::Collection g;
        for (const auto& e : f->entradas())
            if (!e->esTabla())
                fileproc::PropiedadesGrid(static_cast<const ClsCampo&>(*e), g);
        r << textos(g);
        r << QString::number(f->lnglongitud());
    }
    return r;
}

} // namespace

// Each case changes a valid description and names the errors in the order they must appear. Some
// near misses matter: a name of two blanks passes but an empty one fails, "tab" is accepted as a
// counter in small letters while the type "num" is not, and object and property must be given
// together.
TEST(EdicionFormatos, FieldRulesInOrder)
{
    rt::ScopedRecordingBoxes boxes;
    const QString ciego = "La longitud del valor ciego no puede superar la longitud del campo";
    // The initializer lists refer to arrays that live as long as casos itself. Walk the cases by
    // reference; a copy kept after casos is gone would point to dead storage.
    struct Caso {
        std::initializer_list<std::pair<const char*, const char*>> cambios;
        QStringList esperado;
    } casos[] = {
        {{}, {}},
        {{{"CPO_CON", " "}}, {"CPO_CON: Falta Dato Obligatorio"}},
        {{{"CPO_CON", " 5"}}, {"CPO_CON: Dato No Numérico, Ni Guión"}},
        {{{"CPO_CON", "-"}}, {}},
        {{{"CPO_CON", "tab"}}, {}},
        {{{"CPO_NOM", ""}}, {"CPO_NOM: Falta Dato Obligatorio"}},
        {{{"CPO_NOM", "  "}}, {}},
        {{{"CPO_PRO", "NIF"}}, {"CPO_OBJ: Falta Dato Obligatorio"}},
        {{{"CPO_OBJ", "DECLARANTE"}}, {"CPO_PRO: Falta Dato Obligatorio"}},
        {{{"CPO_TIP", "num"}}, {"CPO_TIP: No se encuentra el tipo del campo 'num'"}},
        {{{"CPO_LON", ""}}, {"CPO_LON: La longitud de un campo no puede ser 0"}},
        {{{"CPO_LON", "3a"}}, {"CPO_LON: Dato no Numérico"}},
        {{{"CPO_TIP", "NUM+-"}, {"CPO_LON", "1"}}, {"CPO_LON: La longitud del campo no puede ser inferior a 2"}},
        {{{"CPO_TIP", "DEC3+-"}, {"CPO_LON", "5"}}, {"CPO_LON: La longitud del campo no puede ser inferior a 6"}},
        {{{"CPO_TIP", "TXT"}, {"CPO_LON", "1"}}, {}},
        {{{"CPO_CIE", " filler "}, {"CPO_LON", "1"}}, {}},
        {{{"CPO_TIP", "TXT"}, {"CPO_LON", "2"}, {"CPO_CIE", "ABC"}}, {"CPO_CIE: " + ciego}},
        {{{"CPO_TIP", "NUM"}, {"CPO_LON", "2"}, {"CPO_CIE", "1A2"}}, {"CPO_CIE: Dato no Numérico", "CPO_CIE: " + ciego}},
        {{{"CPO_TIP", "NUM+-"}, {"CPO_LON", "3"}, {"CPO_CIE", "12"}}, {"CPO_CIE: Dato no Numérico con signo"}},
        {{{"CPO_TIP", "DEC3+-"}, {"CPO_LON", "7"}, {"CPO_CIE", "+1.50"}}, {"CPO_CIE: Dato no Numérico con 3 decimales"}},
        // Fixed values are only looked at when everything else passed.
        {{{"CPO_NOM", ""}, {"CPO_CIE", "TOO LONG"}}, {"CPO_NOM: Falta Dato Obligatorio"}},
    };
    for (const auto& c : casos) {
        auto d = descripcion(c.cambios);
        rt::Collection e;
        // The old item must be gone afterwards: it has no CAMPO or MENSAJE, and the list is
        // compared as a whole.
        e.add(QString("viejo"));
        // The result is true exactly when no error is expected. One field can collect two: "1A2"
        // in a NUM of length 2 is neither numeric nor short enough.
        EXPECT_EQ(fileproc::booValidarCampo(*d, e), c.esperado.isEmpty()) << c.esperado.join(';').toStdString();
        EXPECT_EQ(errores(e), c.esperado);
    }
    // The type catalogue names a code it does not know exactly as it was given.
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Tipo de campo desconocido 'num'");
    EXPECT_EQ(boxes->last().title, "");

    // A description without CPO_DEF is refused with a box, though its value is never checked.
    auto sinDef = descripcion({{"CPO_DEF", nullptr}});
    rt::Collection e;
    EXPECT_FALSE(fileproc::booValidarCampo(*sinDef, e));
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(boxes->last().title, "Validar Campo");

    // Through the processor: FOR_NOM must name a loaded format, else the list is left alone.
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    ASSERT_TRUE(p.booFormatos_Cargar(defs.escribir(fptest::kEjemplo)));
    auto d = descripcion({{"CPO_LON", "0"}});
    d->add(QString("w"), "FOR_NOM");
    EXPECT_FALSE(p.booValidarCampo(*d, e, "A"));
    EXPECT_EQ(errores(e), QStringList{"CPO_LON: La longitud de un campo no puede ser 0"});
    d->remove("FOR_NOM");
    d->add(QString("Z"), "FOR_NOM");
    EXPECT_FALSE(p.booValidarCampo(*d, e, "A"));
    // The one error left is that of the call before, since the unknown format Z stops the check
    // before the list is emptied.
    EXPECT_EQ(e.count(), 1);
}

// Covers plain fields, viewer words, tables and oversized numbers in one file, then proves that
// saving what was saved changes nothing.
TEST(EdicionFormatos, WritesDefinitionLinesTheLoaderReadsBack)
{
    rt::ScopedRecordingBoxes boxes;
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    const QString origen = defs.escribir({
        "1|0|TIPO_REG|NUM|1|1|S||S|||",
        "1|12|NIF|TXT|9|||NIF del declarante||DECLARANTE|NIF|",
        "1|0|RELLENO|TXT|3|||||||FILLER,VDEF=X",
        "2|TAB|T|2|3",
        "2|1|X|NUM|2",
        "2|2|Y|NE+-|4|||Importe|S|PERCEPTOR|IMPORTE|OCULTO",
        "2|3|Z|DEC3+-|6",
        "2|123456|W|TXT|1",
        "3|TAB|MUCHAS|1000|1",
        "3|0|M|TXT|1",
    });
    ASSERT_TRUE(p.booFormatos_Cargar(origen));
    const QString guardado = defs.ruta("GUARDADO.TXT");
    ASSERT_TRUE(p.booFicheroFor_Guardar(guardado));
    QStringList lineas;
    ASSERT_TRUE(rt::readLines(guardado, lineas));
    // Ten definitions plus one line with a single blank in front of each of the three formats make
    // 13 lines. Format 2 therefore has its blank at index 4 and its table at index 5.
    ASSERT_EQ(lineas.size(), 13);
    EXPECT_EQ(lineas[0], " ");
    // Counter 0 is written as "-", which the loader reads back as 0.
    EXPECT_EQ(lineas[1], " 1    |  -    | TIPO_REG                        | NUM |     1 | 1      | S |    | S |    |   ");
    EXPECT_EQ(lineas[2], " 1    |    12 | NIF                             | TXT |     9 |        |   | NIF del declarante "
                         "|   | DECLARANTE | NIF");
    // The viewer words follow in a last item.
    EXPECT_EQ(lineas[3], " 1    |  -    | RELLENO                         | TXT |     3 |        |   |    |   |    |   "
                         "| FILLER,VDEF=X");
    EXPECT_EQ(lineas[5], " 2    | TAB | T                               |   2 |  3");
    // A table line has fixed columns too. With 1000 rows, as in MUCHAS below, the number outgrows
    // its column and the line becomes one character longer.
    EXPECT_EQ(lineas[5].size(), 56);
    // Numbers too wide for their columns are written whole.
    EXPECT_TRUE(lineas[9].contains("| 123456 | W "));
    EXPECT_EQ(lineas[11], " 3    | TAB | MUCHAS                          | 1000 |  1");
    // The count equals the number of lines, so the last line is closed by a line end as well.
    EXPECT_EQ(leer(guardado).count("\r\n"), 13);

    // Load → save → load gives the same formats, viewer words, counters and table sizes.
    clsProcesadorFicheros otra;
    ASSERT_TRUE(otra.booTratarFicheroFor(guardado));
    EXPECT_EQ(todo(otra), todo(p));
    EXPECT_EQ(otra.lngNumFilasTabla("3", "MUCHAS"), 1000);
    // No path is given: the processor writes back to the file it loaded, here guardado.
    ASSERT_TRUE(otra.booFicheroFor_GuardarCambios());
    QStringList otraVez;
    ASSERT_TRUE(rt::readLines(guardado, otraVez));
    EXPECT_EQ(otraVez, lineas);
    EXPECT_EQ(boxes->count(), 0u);
}

// The edit accepts such a text and the save refuses it. The refusal has to come before the target
// is touched, because the old content must survive.
TEST(EdicionFormatos, TextsTheLineCannotCarryStopTheSave)
{
    fptest::Definiciones defs;
    const QString destino = defs.ruta("DESTINO.TXT");
    // que labels the case in failure output, cambio spoils one item of a valid description, and
    // clave is the item the message must name.
    struct Caso {
        const char* que;
        std::function<void(rt::Collection&)> cambio;
        const char* clave;
    } casos[] = {
        {"separator in the description", [](rt::Collection& d) { d.itemRef("CPO_DES") = QString("a|b"); }, "CPO_DES"},
        {"line break in the description", [](rt::Collection& d) { d.itemRef("CPO_DES") = QString("a\r\nb"); }, "CPO_DES"},
        {"tab in the object", [](rt::Collection& d) { d.itemRef("CPO_OBJ") = QString("O\tB"); d.itemRef("CPO_PRO") = QString("P"); }, "CPO_OBJ"},
    };
    for (const auto& c : casos) {
        // A recorder made anew for each case lets the count of one box stand for this case alone.
        rt::ScopedRecordingBoxes boxes;
        clsProcesadorFicheros p;
        ASSERT_TRUE(p.booFormatos_Cargar(defs.escribir({"1|1|A|TXT|1"})));
        auto d = descripcion({});
        c.cambio(*d);
        ASSERT_TRUE(p.booABM_Campo("1", "A", *d, false)) << c.que;
        // The target is written afresh each time, so the last check does not depend on the case
        // before.
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("contenido anterior");
        f.close();
        EXPECT_FALSE(p.booFicheroFor_Guardar(destino)) << c.que;
        ASSERT_EQ(boxes->count(), 1u) << c.que;
        EXPECT_EQ(boxes->last().title, "Campo");
        EXPECT_TRUE(boxes->last().text.startsWith(QString(c.clave) + " - El texto no puede contener el separador '|'"))
            << boxes->last().text.toStdString();
        EXPECT_EQ(leer(destino), "contenido anterior") << c.que;
    }
}

// Three refusals, one box each: saving changes with no file loaded, saving under an empty name and
// loading an empty name.
TEST(EdicionFormatos, SavingByNameAndTheEmptyCases)
{
    rt::ScopedRecordingBoxes boxes;
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    EXPECT_FALSE(p.booFicheroFor_GuardarCambios());
    EXPECT_EQ(boxes->last().text, "No se pueden guardar los cambios si no se ha cargado previamente el formato");
    EXPECT_EQ(boxes->last().title, "Guardar Cambios");
    EXPECT_FALSE(p.booFicheroFor_Guardar(""));
    EXPECT_EQ(boxes->last().text, "No se pueden abrir el fichero ' ' nombre Vacío");
    EXPECT_FALSE(p.booTratarFicheroFor(""));
    EXPECT_EQ(boxes->count(), 3u);

    // Nothing loaded: an empty file.
    const QString vacio = defs.ruta("VACIO.TXT");
    // Saving no formats succeeds and does create the file; a missing one would read "<falta>".
    ASSERT_TRUE(p.booFicheroFor_Guardar(vacio));
    EXPECT_EQ(leer(vacio), "");
    // One format without entries: one line holding one blank.
    ASSERT_TRUE(p.booAgregarFormato("Z"));
    ASSERT_TRUE(p.booFicheroFor_Guardar(vacio));
    EXPECT_EQ(leer(vacio), " \r\n");
}

namespace {
// Gives the collection keys, not the names stored in the fields, so a rename that forgot the key
// would show. keyAt is dereferenced unchecked: the fields must all have a key.
QStringList claves(const ClsFormato& f)
{
    QStringList r;
    for (int i = 1; i <= f.colCampos().count(); ++i)
        r << *f.colCampos().keyAt(i);
    return r;
}
} // namespace

// In booABM_Campo the second argument picks the existing field, empty to add one, and the last
// argument is true to remove. Order is part of the result: only an added field goes to the end.
TEST(EdicionFormatos, AddChangeRenameAndRemoveFields)
{
    rt::ScopedRecordingBoxes boxes;
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    ASSERT_TRUE(p.booFormatos_Cargar(defs.escribir({"1|1|A|TXT|1", "1|2|B|TXT|1", "1|3|C|TXT|1"})));
    const ClsFormato& f = *p.formatos().front();

    EXPECT_FALSE(p.booABM_Campo("9", "", *descripcion({}), false));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "No se encuentra el formato '9'");
    EXPECT_EQ(boxes->last().title, "");

    // Add at the end, change in place (same name in other letters), rename where it stands.
    EXPECT_TRUE(p.booABM_Campo("1", "", *descripcion({{"CPO_NOM", "D"}}), false));
    // The name " b " is trimmed and matched without regard to case, so this is a change of B and
    // not a rename, and the key stays "B".
    EXPECT_TRUE(p.booABM_Campo("1", "B", *descripcion({{"CPO_NOM", " b "}, {"CPO_LON", "7"}}), false));
    EXPECT_EQ(f.colCampos().object<ClsCampo>("B")->intLongCampo(), 7);
    EXPECT_TRUE(p.booABM_Campo("1", "A", *descripcion({{"CPO_NOM", "Z"}}), false));
    EXPECT_EQ(claves(f), (QStringList{"Z", "B", "C", "D"}));
    // A rename onto a name in use fails and keeps the old field.
    EXPECT_FALSE(p.booABM_Campo("1", "Z", *descripcion({{"CPO_NOM", "C"}}), false));
    EXPECT_EQ(boxes->last().title, "Agregar Campo");
    EXPECT_EQ(claves(f), (QStringList{"Z", "B", "C", "D"}));
    // Removing: an empty name before any placeholder names nothing.
    EXPECT_FALSE(p.booABM_Campo("1", "", *descripcion({}), true));
    EXPECT_EQ(boxes->last().text, "No existe ' ' en la Colección de Formato");
    EXPECT_EQ(boxes->last().title, "Error del Campo");
    EXPECT_TRUE(p.booABM_Campo("1", "d", *descripcion({}), true));
    EXPECT_EQ(claves(f), (QStringList{"Z", "B", "C"}));
}

// InsertarCampoVacio puts an empty field with the key CPO_KKK in front of the named one. A format
// holds one such field at a time, and until it is filled or removed the formats cannot be saved.
TEST(EdicionFormatos, PlaceholderMarksTheInsertionPoint)
{
    rt::ScopedRecordingBoxes boxes;
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    const QString origen = defs.escribir({"1|1|A|TXT|1", "1|2|B|TXT|1"});
    ASSERT_TRUE(p.booFormatos_Cargar(origen));
    const QByteArray antes = leer(origen);
    const ClsFormato& f = *p.formatos().front();

    p.InsertarCampoVacio("1", "B");
    // The second request is refused with a box, and the placeholder stays in front of B.
    p.InsertarCampoVacio("1", "A");
    EXPECT_EQ(claves(f), (QStringList{"A", "CPO_KKK", "B"}));
    EXPECT_EQ(f.intCamposVacios, 2);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "No puede insertar dos Campos vacíos a la vez");
    EXPECT_EQ(boxes->last().title, "Agregar Vacío");
    p.InsertarCampoVacio("X", "A");
    // An unknown format gives two boxes; the first title is skipped because it belongs to the
    // refusal above.
    EXPECT_EQ(boxes->titles().mid(1), (QStringList{"Insertar Campo Vacio", ""}));

    // A save stops at the placeholder and leaves the file alone.
    boxes->clear();
    EXPECT_FALSE(p.booFicheroFor_GuardarCambios());
    // (the placeholder's blank type code is reported by the type catalogue first)
    ASSERT_EQ(boxes->count(), 2u);
    EXPECT_EQ(boxes->shown().front().text, "Tipo de campo desconocido ' '");
    EXPECT_EQ(boxes->last().text, "CPO_NOM - Falta Dato Obligatorio");
    EXPECT_EQ(boxes->last().title, "Campo");
    EXPECT_EQ(leer(origen), antes);

    // Filling the placeholder puts the new field in its place; the result saves and loads.
    EXPECT_TRUE(p.booABM_Campo("1", "CPO_KKK", *descripcion({{"CPO_NOM", "N"}, {"CPO_CON", "-"}}), false));
    EXPECT_EQ(claves(f), (QStringList{"A", "N", "B"}));
    ASSERT_TRUE(p.booFicheroFor_GuardarCambios());
    clsProcesadorFicheros otra;
    ASSERT_TRUE(otra.booFormatos_Cargar(origen));
    EXPECT_EQ(claves(*otra.formatos().front()), (QStringList{"A", "N", "B"}));
    // A and B have length 1 and N has the default 3 of descripcion(), together 5.
    EXPECT_EQ(otra.formatos().front()->lnglongitud(), 5);

    // A second placeholder, removed with an empty name.
    p.InsertarCampoVacio("1", "B");
    // With a placeholder present an empty name means that placeholder; without one the same call
    // fails, as the test before this one shows.
    EXPECT_TRUE(p.booABM_Campo("1", "", *descripcion({}), true));
    EXPECT_EQ(claves(f), (QStringList{"A", "N", "B"}));
}

// Formats keep their place through rename, removal, save and load.
TEST(EdicionFormatos, RenameAndRemoveFormatsKeepTheirOrder)
{
    rt::ScopedRecordingBoxes boxes;
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    ASSERT_TRUE(p.booFormatos_Cargar(defs.escribir({"0|1|A|TXT|1", "1|1|A|TXT|1", "2|1|A|TXT|1"})));
    rt::Collection nombres;
    // "0" belongs to another format and " 1 " is the format's own name once trimmed; both count as
    // in use. The message repeats the name as it was given, blanks included.
    for (const char* nuevo : {"0", " 1 "}) {
        boxes->clear();
        EXPECT_FALSE(p.booModificarFormato("1", nuevo));
        EXPECT_EQ(boxes->titles(), (QStringList{"Modificar Formato", "Error del Formato"}));
        EXPECT_EQ(boxes->last().text, QString("El Formato ") + nuevo + " definido existe");
    }
    // A blank code is refused, as adding a format refuses an empty one, and changes nothing.
    boxes->clear();
    for (const char* blanco : {"", "   "})
        EXPECT_FALSE(p.booModificarFormato("1", blanco));
    EXPECT_EQ(boxes->count(), 0u);
    p.ColeccionFormato(nombres);
    EXPECT_EQ(textos(nombres), (QStringList{"0", "1", "2"}));
    // The new name is trimmed and put in capitals, and X takes the middle place that 1 had.
    EXPECT_TRUE(p.booModificarFormato("1", " x "));
    p.ColeccionFormato(nombres);
    EXPECT_EQ(textos(nombres), (QStringList{"0", "X", "2"}));
    // Key and stored name must change together: the lookup uses the key, strNombre() the format
    // itself.
    EXPECT_EQ(p.colFormatos().object<ClsFormato>("x")->strNombre(), "X");

    // The name 1 went with the rename, so removing it finds nothing.
    EXPECT_FALSE(p.booBorrarFormato("1"));
    EXPECT_EQ(boxes->last().text, "No existe 1' en la Colección de Formatos");
    EXPECT_TRUE(p.booBorrarFormato("0"));
    p.ColeccionFormato(nombres);
    EXPECT_EQ(textos(nombres), (QStringList{"X", "2"}));

    const QString salida = defs.ruta("SALIDA.TXT");
    ASSERT_TRUE(p.booFicheroFor_Guardar(salida));
    clsProcesadorFicheros otra;
    ASSERT_TRUE(otra.booFormatos_Cargar(salida));
    otra.ColeccionFormato(nombres);
    EXPECT_EQ(textos(nombres), (QStringList{"X", "2"}));
}

// Records built after a field changed its length take the new length: the length of the last
// record built is only a first guess.
TEST(EdicionFormatos, RecordsFollowAChangedLength)
{
    rt::ScopedRecordingBoxes boxes;
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    ASSERT_TRUE(p.booFormatos_Cargar(defs.escribir({"1|1|A|TXT|1", "1|2|B|TXT|1", "1|3|C|TXT|1"})));
    // A value reaches its field through the counter: K_2 fills the field whose counter is 2.
    const auto valores = fptest::coleccion({{"K_1", "a"}, {"K_2", "b"}, {"K_3", "c"}});
    // This call has to come before the edits, so that a record of length 3 has already been built
    // when B grows.
    EXPECT_EQ(p.strMAC_FTO("1", *valores), "abc");
    // The counter must be given again, because descripcion() would otherwise set it to 1 and B
    // would take the value of A. With length 4 the text b is padded to "b   ", which gives "ab
    // c".
    ASSERT_TRUE(p.booABM_Campo("1", "B", *descripcion({{"CPO_CON", "2"}, {"CPO_NOM", "B"}, {"CPO_LON", "4"}}), false));
    EXPECT_EQ(p.strMAC_FTO("1", *valores), "ab   c");
    // The edit does not apply the rule that refuses length 0; B then takes no room and the record
    // is "ac".
    ASSERT_TRUE(p.booABM_Campo("1", "B", *descripcion({{"CPO_CON", "2"}, {"CPO_NOM", "B"}, {"CPO_LON", "0"}}), false));
    EXPECT_EQ(p.strMAC_FTO("1", *valores), "ac");
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
}
