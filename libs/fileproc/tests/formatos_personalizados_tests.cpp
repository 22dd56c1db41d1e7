/*
 * Tests fixed-width record definitions at three levels: a field, a format that holds fields, and a
 * file object that holds formats and keeps them in an INI file. The helpers below build fields and
 * formats in memory. The tests then save and load them, identify and split records, validate
 * values and build records back from values. Positions are 1-based, and a format's length is a
 * stored result that has to be recalculated after a field changes. Most tests install a recorder
 * for message boxes, so a reported failure can be checked by count, title and text.
 */
#include "FormatosPersonalizados.h"

#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds one field for the tests. The type is set before the default because strValorClave
// normalises by type: "007" becomes "7" in a NUM field, and no default at all becomes "0" there
// but stays empty in a TXT field.
clsFPCampoRef campo(const QString& nombre, const QString& tipo, int inicio, int ancho, bool clave = false,
                    const QString& vdef = {}, int contador = 0)
{
    auto c = std::make_shared<clsFPCampo>();
    c->strNombre = nombre;
    c->strTipo = tipo;
    c->lngPosicionInicial = inicio;
    c->lnglongitud = ancho;
    c->booClave = clave;
    c->strValorDefecto = c->strValorClave(vdef);
    c->lngContador = contador;
    // A fresh field saves IMPORTABLE=N, so the helper has to switch this on. Otherwise
    // ObtenerValores and booValidar would treat each test field as hidden unless asked for such
    // fields.
    c->booImportable = true;
    return c;
}

// Builds a format whose fields are keyed by their own names, in the order given. That order
// decides the field numbers, the order of faults and the order of the INI sections.
clsFPFormatoRef formato(const QString& nombre, std::initializer_list<clsFPCampoRef> campos)
{
    auto f = std::make_shared<clsFPFormato>();
    f->strNombre = nombre;
    for (const auto& c : campos)
        f->colCampos->add(c, c->strNombre);
    // Sets the field numbers and the record length. It must run after the last field is added,
    // since adding or changing a field object does not refresh the stored length.
    f->GenerarDatosCalculados();
    return f;
}

// Lists the keys of a collection in order, so one comparison checks content, order and letter
// case. An item without a key shows as a marker instead of being dereferenced as null.
QStringList nombres(const rt::Collection& col)
{
    QStringList r;
    for (int i = 1; i <= col.count(); ++i)
        r << (col.keyAt(i) ? *col.keyAt(i) : QString("<sin clave>"));
    return r;
}

// Reads raw bytes to prove that a file was left untouched. A file that can't be opened gives the
// same empty result as an empty file.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every property of a field, for round-trip comparisons.
QString huella(const clsFPCampo& c)
{
    // The order of these parts is fixed by the literal strings that tests compare against. Flags
    // print as 1 or 0, and the last part is the field's number within its format, so a round trip
    // also checks the numbering.
    return QStringList{c.strNombre, c.strDescripcionCAS, c.strDescripcionEUS, c.strTipo,
                       QString::number(c.lngPosicionInicial), QString::number(c.lnglongitud),
                       QString::number(c.lngLongitudMaxima), c.strValorDefecto, c.strTag,
                       QString::number(c.booImportable), QString::number(c.booModificable),
                       QString::number(c.booObligatorio), QString::number(c.booClave),
                       QString::number(c.lngContador), QString::number(c.lngNumero)}
        .join('|');
}

} // namespace

// Follows one field through booGuardar and booCargar, then loads an absent section and a damaged
// one. Section names carry the field number in two digits, as in Formato07_Campo03.
TEST(CampoPersonalizado, NewFieldSavesItsDefaultsInKeyOrderAndLoadsThemBack)
{
    rt::testing::ScratchFolders scratch;
    const QString ini = scratch.file("FP.INI");
    clsFPCampo nuevo;
    ASSERT_TRUE(nuevo.booGuardar(ini, "Formato07", 3));
    EXPECT_EQ(rt::ini::sectionLines(ini, "Formato07_Campo03"),
              (QStringList{"NOMBRE=", "OBLIGATORIO=N", "CLAVE=N", "DES_CAS=", "DES_EUS=@", "TIPO=TXT", "P_INICIAL=0",
                           "LONGITUD=0", "LMAX=-1", "VDEF=", "IMPORTABLE=N", "MODIFICABLE=S", "TAG=", "CONTADOR=0"}));
    clsFPCampo leido;
    // The stored name is empty, so this text must disappear. It shows that loading overwrites old
    // state even when the stored value is blank.
    leido.strNombre = "basura";
    ASSERT_TRUE(leido.booCargar(ini, "Formato07", 3));
    EXPECT_EQ(huella(leido), huella(nuevo));

    // A section that is not there at all.
    clsFPCampo falta;
    // An absent section is not an error. The values read then differ from those of a new field:
    // the field is importable where a new one saves N, and the maximum length is 0 where a new one
    // saves -1.
    ASSERT_TRUE(falta.booCargar(ini, "Formato07", 4));
    EXPECT_EQ(huella(falta), "||@|TXT|0|0|0|||1|1|0|0|0|0");

    // Numbers that are not numbers fail the load but the other keys are still read.
    rt::ScopedRecordingBoxes boxes;
    rt::ini::writeString(ini, "Formato07_Campo05", "NOMBRE", "MAL");
    // "x4" does not start with a number, so it makes the load fail. " 2.5kg" further down does
    // start with one, so it is accepted and ends as 2. TAG and CONTADOR come after LONGITUD in the
    // saved key order, and their values show that reading goes on after the failure.
    rt::ini::writeString(ini, "Formato07_Campo05", "LONGITUD", "x4");
    rt::ini::writeString(ini, "Formato07_Campo05", "TAG", "etiqueta");
    rt::ini::writeString(ini, "Formato07_Campo05", "CONTADOR", " 2.5kg");
    clsFPCampo malo;
    EXPECT_FALSE(malo.booCargar(ini, "Formato07", 5));
    EXPECT_EQ(boxes->last().title, "Cargar campo de formato personalizado");
    EXPECT_EQ(malo.strTag, "etiqueta");
    EXPECT_EQ(malo.lngContador, 2);
}

// Pads and cuts values to the field width. NUM fills with zeros on the left and keeps the last
// digits, so "1234567" in width 5 gives "34567". TXT is trimmed, fills with spaces on the right
// and keeps the first characters, so "abcdef" in width 4 gives "abcd".
TEST(CampoPersonalizado, OutputValuesFitTheWidth)
{
    rt::ScopedRecordingBoxes boxes;
    const auto num = campo("IMPORTE", "NUM", 1, 5);
    const auto txt = campo("NOMBRE", "TXT", 1, 4);
    struct Caso {
        clsFPCampoRef c;
        const char* valor;  // nullptr: no value in the collection
        const char* salida;
    } casos[] = {
        {num, " 42 ", "00042"}, {num, "1234567", "34567"}, {num, nullptr, "00000"}, {num, "12A4", "00012"},
        {txt, "ab", "ab  "},    {txt, "abcdef", "abcd"},   {txt, nullptr, "    "},  {txt, " aB ", "aB  "},
    };
    for (const auto& k : casos) {
        rt::Collection valores;
        // The value is stored under the lower-case name, which proves that the lookup ignores
        // letter case. With a null value nothing is added, and the field must still fill its whole
        // width.
        if (k.valor)
            valores.add(QString(k.valor), k.c->strNombre.toLower());
        EXPECT_EQ(k.c->strObtenerValorSalida(valores), k.salida) << k.valor;
    }
    // Only "12A4" raises a box. Values that are too long are cut silently, and a missing value is
    // filled without a message.
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Intenta asignar un valor no numérico '12A4' al campo 'IMPORTE'.\r\n"
                                  "El valor que será asignado será: '12'");
    EXPECT_EQ(boxes->last().title, "Fichero con Formato Personalizado");
}

// A record belongs to a format when each key field, cut from the record and normalised, equals the
// field's normalised default.
TEST(FormatoPersonalizado, KeyFieldsIdentifyRecords)
{
    rt::testing::ScratchFolders scratch;
    const QString ini = scratch.file("FP.INI");
    auto f = formato("F", {campo("T", "NUM", 1, 4, true), campo("L", "TXT", 5, 3, true)});
    // The raw text is set after the helper has normalised the default. The loaded copy holding "7"
    // and "X" therefore proves that saving and loading normalise it themselves.
    f->colCampos->object<clsFPCampo>(1)->strValorDefecto = "007";
    f->colCampos->object<clsFPCampo>(2)->strValorDefecto = " x ";
    ASSERT_TRUE(f->booGuardar(ini, 1));
    clsFPFormato cargado;
    ASSERT_TRUE(cargado.booCargar(ini, 1));
    EXPECT_EQ(cargado.colCampos->object<clsFPCampo>(1)->strValorDefecto, "7");
    EXPECT_EQ(cargado.colCampos->object<clsFPCampo>(2)->strValorDefecto, "X");

    // The keys sit in columns 1 to 4 and 5 to 7. In "7    x " they read "7   " and " x ", which
    // normalise to 7 and X and match. "0007" matches the first key but leaves the second empty,
    // which is not X, so it is refused.
    struct Caso {
        const char* registro;
        bool acepta;
    } casos[] = {
        {"0007x  ", true}, {"  07X  ", true}, {"7    x ", true}, {"0008x  ", false}, {"0007y  ", false}, {"0007", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cargado.booIdentificarRegistro(c.registro), c.acepta) << c.registro;

    // A record too short for a key field gives an empty value: it matches an empty TXT key or a
    // NUM key of 0 only.
    auto corto = formato("C", {campo("T", "NUM", 10, 2, true, "0"), campo("U", "TXT", 12, 2, true, "")});
    EXPECT_TRUE(corto->booIdentificarRegistro("abc"));
    // Without key fields no record belongs to the format.
    EXPECT_FALSE(formato("S", {campo("A", "TXT", 1, 2)})->booIdentificarRegistro("ab"));
    // Fractions normalise to themselves.
    EXPECT_EQ(campo("N", "NUM", 1, 1)->strValorClave(" 007.50x"), "7.5");
    EXPECT_EQ(campo("N", "NUM", 1, 1)->strValorClave("7.5"), "7.5");
    // An empty numeric value counts as 0, which is why a short record can match a NUM key of 0. A
    // type other than TXT or NUM gives an empty key whatever the value is.
    EXPECT_EQ(campo("N", "NUM", 1, 1)->strValorClave(""), "0");
    EXPECT_EQ(campo("N", "OTRO", 1, 1)->strValorClave("abc"), "");
}

// Checks the two separate faults of a value, mandatory but empty and not numeric, first on single
// fields and then through a whole format.
TEST(FormatoPersonalizado, ValidatesValuesAndListsTheFaultsInFieldOrder)
{
    rt::ScopedRecordingBoxes boxes;
    auto num = campo("N", "NUM", 1, 3);
    num->booObligatorio = true;
    auto txt = campo("T", "TXT", 4, 4);
    txt->booObligatorio = true;
    // A mandatory NUM field treats zero as empty. "0A" therefore has both faults: its number is 0
    // and it holds a letter. A TXT field is empty only at length zero, so four spaces pass.
    struct Caso {
        clsFPCampoRef c;
        const char* valor;
        bool obligatorio, tipo;
    } casos[] = {
        {num, "000", true, false}, {num, "0A", true, true}, {num, "012", false, false},
        {num, "", true, false},    {txt, "    ", false, false}, {txt, "", true, false},
    };
    for (const auto& c : casos) {
        // Both flags start as true so that a call which forgets to clear one is caught. The result
        // is true only when neither fault is set.
        bool o = true, t = true;
        EXPECT_EQ(c.c->booValidar(c.valor, o, t), !c.obligatorio && !c.tipo) << c.valor;
        EXPECT_EQ(o, c.obligatorio) << c.valor;
        EXPECT_EQ(t, c.tipo) << c.valor;
    }

    // Its value "z" would be a type fault in a NUM field. Because the field is not importable, the
    // first validation must leave it out.
    auto oculto = campo("X", "NUM", 8, 1);
    oculto->booImportable = false;
    auto f = formato("F", {num, txt, oculto});
    rt::Collection datos;
    datos.add(QString("0A"), "N");
    datos.add(QString(""), "T");
    datos.add(QString("z"), "X");
    rt::Collection errores;
    EXPECT_FALSE(f->booValidar(datos, errores));
    QStringList textos;
    for (const auto& e : errores)
        textos << e.asString();
    // Faults are grouped by field, and within one field the mandatory fault comes before the type
    // fault.
    EXPECT_EQ(textos, (QStringList{"Campo obligatorio vacío: 'N'.",
                                   "El campo 'N' es númerico, pero tiene contenido alfanumérico: '0A'.",
                                   "Campo obligatorio vacío: 'T'."}));
    // Not importable fields on request; obligation without texts.
    rt::Collection otros;
    // The third argument brings in fields that are not importable, so X is now reported. The
    // fourth drops the mandatory texts, and T disappears because that was its only fault.
    EXPECT_FALSE(f->booValidar(datos, otros, true, false));
    textos.clear();
    for (const auto& e : otros)
        textos << e.asString();
    EXPECT_EQ(textos, (QStringList{"El campo 'N' es númerico, pero tiene contenido alfanumérico: '0A'.",
                                   "El campo 'X' es númerico, pero tiene contenido alfanumérico: 'z'."}));
    // Bad values are returned in the collection only. A box is reserved for a failure of the check
    // itself, such as the missing value for T below.
    EXPECT_EQ(boxes->count(), 0u);
    // A value missing from the collection is reported under the check's title.
    rt::Collection incompleto;
    incompleto.add(QString("1"), "N");
    EXPECT_FALSE(f->booValidar(incompleto, errores));
    EXPECT_EQ(boxes->last().title, "Validar Registro Tipo 'F'.");
}

// Splits a record into a collection keyed by field name or by "K_" and the counter, then lists a
// format's fields as rows of text.
TEST(FormatoPersonalizado, ValuesByNameOrCounterAndDescriptionRows)
{
    rt::ScopedRecordingBoxes boxes;
    auto oculto = campo("C", "TXT", 6, 2, false, {}, 7);
    oculto->booImportable = false;
    auto f = formato("F", {campo("A", "NUM", 1, 3, true, "007", 5), campo("B", "TXT", 4, 2), oculto});
    // The columns split as A = "007", B = "xy" and C = "zw". C is hidden from import, so its text
    // appears only on request.
    const QString registro = "007xyzw";

    rt::Collection valores;
    valores.add(QString("se vacía"));
    f->ObtenerValores(registro, valores);
    // The old item is gone, so the target is emptied first. B has counter 0 and gets no entry. The
    // hidden field C keeps its key but with an empty value, so callers can still look it up.
    EXPECT_EQ(nombres(valores), (QStringList{"K_5", "K_7"}));
    EXPECT_EQ(valores.item("K_7").asString(), "");
    // The third argument switches the keys to field names, which brings B back although it has no
    // counter. The fourth also fills in the hidden fields.
    f->ObtenerValores(registro, valores, true, true);
    EXPECT_EQ(nombres(valores), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(valores.item("C").asString(), "zw");

    // Two fields with one counter: the second is a duplicate, reported and left out.
    auto doble = formato("D", {campo("A", "TXT", 1, 1, false, {}, 3), campo("B", "TXT", 2, 1, false, {}, 3)});
    doble->ObtenerValores("ab", valores);
    EXPECT_EQ(nombres(valores), QStringList{"K_3"});
    EXPECT_EQ(valores.item("K_3").asString(), "a");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Obtener Valores");

    rt::Collection filas;
    f->ObtenerDatosFormato(filas);
    ASSERT_EQ(filas.count(), 3);
    const auto a = filas.object<rt::Collection>(1);
    QStringList textos;
    for (const auto& v : *a)
        textos << v.toText();
    // One row describes one field. The default shows in its normalised form, "7" and not "007",
    // and flags show as words. The thirteenth column stays empty for an importable field and
    // carries a marker for a hidden one.
    EXPECT_EQ(textos, (QStringList{"F", "1", "1", "3", "3", "NUM", "7", "A", "", "Falso", "Verdadero", "3", ""}));
    EXPECT_EQ(filas.object<rt::Collection>(3)->item(13).asString(), "IMPORTACION_OCULTO");
}

// The record length is the furthest column that a field reaches. C starts at 12 with width 2, so
// it ends at 12 + 2 - 1 = 13, and the gap after B is allowed.
TEST(FormatoPersonalizado, RenumberingSetsRecordLengthAndSectionNames)
{
    rt::testing::ScratchFolders scratch;
    auto f = formato("F", {campo("A", "TXT", 1, 3), campo("B", "NUM", 4, 5), campo("C", "TXT", 12, 2)});
    EXPECT_EQ(f->lnglongitud(), 13);
    f->colCampos->object<clsFPCampo>(3)->lnglongitud = 9;
    // Still the old length: the new width counts only after GenerarDatosCalculados, which then
    // gives 12 + 9 - 1 = 20.
    EXPECT_EQ(f->lnglongitud(), 13);
    f->GenerarDatosCalculados();
    EXPECT_EQ(f->lnglongitud(), 20);
    EXPECT_EQ(f->colCampos->object<clsFPCampo>(3)->lngNumero, 3);

    const QString ini = scratch.file("FP.INI");
    ASSERT_TRUE(f->booGuardar(ini, 7));
    EXPECT_EQ(f->strClaveFormatoINI(), "Formato07");
    // Numbers are padded to at least two digits, so 7 gives Formato07 while 123 stays as it is.
    // Saving under a second number adds sections and leaves the first set in place.
    ASSERT_TRUE(f->booGuardar(ini, 123));
    EXPECT_EQ(rt::ini::sections(ini), (QStringList{"Formato07", "Formato07_Campo01", "Formato07_Campo02",
                                                    "Formato07_Campo03", "Formato123", "Formato123_Campo01",
                                                    "Formato123_Campo02", "Formato123_Campo03"}));
}

// Saves a file object with two formats, loads it into a new one and compares them. It then uses
// the loaded object to recognise, validate and build records.
TEST(FicheroPersonalizado, SaveLoadRoundTripKeepsEveryProperty)
{
    rt::testing::ScratchFolders scratch;
    rt::ScopedRecordingBoxes boxes;
    clsFPFichero fichero;
    fichero.strDescripcionCAS = "Fichero de prueba";
    fichero.strDescripcionEUS = "Proba";
    // This field and the next take values that differ from the defaults, so a property lost on the
    // way would show up in the comparison.
    auto a = campo("TIPO", "NUM", 1, 3, true, "7", 1);
    a->strDescripcionCAS = "Tipo de registro";
    a->strTag = "t";
    a->booModificable = false;
    a->booObligatorio = true;
    a->lngLongitudMaxima = 6;
    auto b = campo("NOMBRE", "TXT", 4, 2, false, {}, 2);
    b->booImportable = false;
    b->strDescripcionEUS = "Izena";
    auto f1 = formato("UNO", {a, b});
    f1->strDescripcionCAS = "Primero";
    auto f2 = formato("DOS", {campo("T", "TXT", 1, 1, true, "d")});
    fichero.colFormatos->add(f1, "UNO");
    fichero.colFormatos->add(f2, "DOS");
    const QString ini = scratch.file("FP.INI");
    ASSERT_TRUE(fichero.booGuardar(ini));
    // Saving does not tie the object to the file. The name is set by booCargar, and
    // booGuardarCampo depends on it.
    EXPECT_EQ(fichero.strFichero(), "");

    clsFPFichero leido;
    ASSERT_TRUE(leido.booCargar(ini));
    EXPECT_EQ(leido.strFichero(), ini);
    EXPECT_EQ(leido.strDescripcionCAS, "Fichero de prueba");
    EXPECT_EQ(leido.strDescripcionEUS, "Proba");
    ASSERT_EQ(nombres(*leido.colFormatos), (QStringList{"UNO", "DOS"}));
    for (int i = 1; i <= 2; ++i) {
        const auto o = fichero.colFormatos->object<clsFPFormato>(i);
        const auto l = leido.colFormatos->object<clsFPFormato>(i);
        EXPECT_EQ(l->strDescripcionCAS, o->strDescripcionCAS);
        EXPECT_EQ(l->lngNumero, i);
        // The length is worked out again on loading, so it must agree with that of the object that
        // was saved.
        EXPECT_EQ(l->lnglongitud(), o->lnglongitud());
        ASSERT_EQ(l->colCampos->count(), o->colCampos->count());
        for (int j = 1; j <= o->colCampos->count(); ++j)
            EXPECT_EQ(huella(*l->colCampos->object<clsFPCampo>(j)), huella(*o->colCampos->object<clsFPCampo>(j)));
    }
    // Format DES_EUS empty was written empty and reads back empty, not "@".
    EXPECT_EQ(leido.colFormatos->object<clsFPFormato>(2)->strDescripcionEUS, "");
    EXPECT_EQ(boxes->count(), 0u);

    // Records: the first format that accepts wins; none gives the fixed text.
    rt::Collection valores, errores;
    QString nombre;
    // The name argument works both ways. Empty on entry, it asks for a search through the formats
    // and returns the one found. That is why it is cleared before the next searches.
    EXPECT_TRUE(leido.booRecuperarValoresRegistro("007xy", valores, nombre, true, false, &errores));
    EXPECT_EQ(nombre, "UNO");
    EXPECT_EQ(nombres(valores), (QStringList{"TIPO", "NOMBRE"}));
    nombre.clear();
    EXPECT_TRUE(leido.booFTO_MAC("007xy", valores, nombre, false));
    EXPECT_EQ(nombres(valores), (QStringList{"K_1", "K_2"}));
    nombre.clear();
    EXPECT_FALSE(leido.booRecuperarValoresRegistro("zzz", valores, nombre, true, false, &errores));
    EXPECT_EQ(nombre, "");
    // The successful call before this added nothing. Later calls append to the same collection, so
    // the next fault is item 2.
    ASSERT_EQ(errores.count(), 1);
    EXPECT_EQ(errores.item(1).asString(), "El registro no pertenece a ninguno de los formatos posibles");
    // An obligatory key of zeros fails validation.
    nombre = "UNO";
    // With the name given, the search is skipped. "000xy" would not match the key 7, yet it
    // reaches validation, where a mandatory NUM value of zero counts as empty.
    EXPECT_FALSE(leido.booRecuperarValoresRegistro("000xy", valores, nombre, true, false, &errores));
    EXPECT_EQ(errores.item(2).asString(), "Campo obligatorio vacío: 'TIPO'.");

    rt::Collection salida;
    salida.add(QString("7"), "tipo");
    salida.add(QString("xyz"), "NOMBRE");
    // The format name is trimmed and field names match in any letter case. "7" is padded to "007"
    // and "xyz" is cut to "xy", giving a record of five characters.
    EXPECT_EQ(leido.strGenerarRegistro(" UNO ", salida), "007xy");
    EXPECT_EQ(leido.strGenerarRegistro("NADA", salida), "");
    EXPECT_EQ(boxes->last().title, "Generar Registro");
}

// Guards against saving into the file loaded earlier after a later load has failed. The object
// must forget the old name, or a field of the new content would be written over the old file.
TEST(FicheroPersonalizado, FailedLoadCannotSaveIntoThePreviousFile)
{
    rt::testing::ScratchFolders scratch;
    rt::ScopedRecordingBoxes boxes;
    const QString bueno = scratch.file("BUENO.INI");
    clsFPFichero fichero;
    fichero.colFormatos->add(formato("A", {campo("X", "TXT", 1, 2, true, "a")}), "A");
    ASSERT_TRUE(fichero.booGuardar(bueno));
    ASSERT_TRUE(fichero.booCargar(bueno));
    const QByteArray antes = leer(bueno);

    // A file with two formats of one name (the second in other letters) fails to load.
    const QString malo = scratch.file("MALO.INI");
    rt::ini::writeString(malo, "General", "NUM_FORMATOS", "2");
    for (const char* s : {"Formato01", "Formato02"}) {
        // The comparison goes through QString, so it compares the text and not the addresses of
        // the two literals. Format names are keys that ignore letter case, so "a" and "A" collide.
        rt::ini::writeString(malo, s, "NOMBRE", s == QString("Formato01") ? "a" : "A");
        rt::ini::writeString(malo, s, "NUM_CAMPOS", "1");
        rt::ini::writeString(malo, QString(s) + "_Campo01", "NOMBRE", "X");
    }
    EXPECT_FALSE(fichero.booCargar(malo));
    EXPECT_EQ(boxes->last().title, "Cargar Formato");
    // The format read before the duplicate stays in memory. The object is therefore not empty, and
    // only the cleared file name prevents the save below.
    EXPECT_EQ(nombres(*fichero.colFormatos), QStringList{"a"});
    EXPECT_EQ(fichero.strFichero(), "");
    boxes->clear();
    EXPECT_FALSE(fichero.booGuardarCampo("a", "X"));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "No se puede guardar un campo sin haber cargado antes el fichero.");
    EXPECT_EQ(boxes->last().title, "Guadar Campo: 'X' del Formato 'a'.");
    EXPECT_EQ(leer(bueno), antes);

    // A missing file (no NUM_FORMATOS) fails too and leaves no formats.
    EXPECT_FALSE(fichero.booCargar(scratch.file("NO_EXISTE.INI")));
    EXPECT_EQ(fichero.colFormatos->count(), 0);
    EXPECT_EQ(boxes->last().title, "Cargar Formato");
}

// Replaces a field inside a format, first with no file loaded and then with one. The second part
// checks how much of the INI file is rewritten.
TEST(FicheroPersonalizado, ModifyingAFieldKeepsItsPlaceAndSavesOnlyIt)
{
    rt::testing::ScratchFolders scratch;
    rt::ScopedRecordingBoxes boxes;
    clsFPFichero fichero;
    fichero.colFormatos->add(formato("F", {campo("A", "TXT", 1, 1), campo("B", "TXT", 2, 1), campo("C", "TXT", 3, 1)}),
                             "F");
    // No file loaded: replaced in memory, nothing written, true.
    auto nuevo = campo("b", "NUM", 2, 4);
    EXPECT_TRUE(fichero.booModificarCampo("F", nuevo));
    const auto f = fichero.colFormatos->object<clsFPFormato>("F");
    // "b" finds and replaces "B" because keys ignore letter case. The place is kept, but the key
    // takes the spelling of the new field.
    EXPECT_EQ(nombres(*f->colCampos), (QStringList{"A", "b", "C"}));
    EXPECT_EQ(f->colCampos->object<clsFPCampo>(2), nuevo);
    // The length was recalculated by the replacement itself. The new field ends at 2 + 4 - 1 = 5,
    // beyond C, which ends at 3 although it is the last field.
    EXPECT_EQ(f->lnglongitud(), 5);
    EXPECT_EQ(boxes->count(), 0u);

    auto ajeno = campo("Z", "TXT", 1, 1);
    EXPECT_FALSE(fichero.booModificarCampo("F", ajeno));
    EXPECT_EQ(boxes->last().text, "No se pudo encontrar el campo 'Z' del formato 'F'.");
    EXPECT_FALSE(fichero.booModificarCampo("G", ajeno));
    EXPECT_EQ(boxes->last().text, "No se pudo hallar el formato 'G'.");
    EXPECT_EQ(nombres(*f->colCampos), (QStringList{"A", "b", "C"}));

    // With a loaded file only the field's own section is written.
    const QString ini = scratch.file("FP.INI");
    ASSERT_TRUE(fichero.booGuardar(ini));
    ASSERT_TRUE(fichero.booCargar(ini));
    auto otro = campo("C", "TXT", 3, 2);
    otro->strTag = "cambiado";
    // Changes the file without the object's knowledge. If saving field C rewrote the whole format,
    // this text would be replaced by the empty tag held in memory.
    rt::ini::writeString(ini, "Formato01_Campo01", "TAG", "intacto");
    ASSERT_TRUE(fichero.booModificarCampo("F", otro));
    EXPECT_EQ(rt::ini::readString(ini, "Formato01_Campo03", "TAG"), "cambiado");
    EXPECT_EQ(rt::ini::readString(ini, "Formato01_Campo03", "LONGITUD"), "2");
    EXPECT_EQ(rt::ini::readString(ini, "Formato01_Campo01", "TAG"), "intacto");

    // The field editor's way: change the object, then save that field.
    fichero.colFormatos->object<clsFPFormato>("F")->colCampos->object<clsFPCampo>("A")->lnglongitud = 9;
    ASSERT_TRUE(fichero.booGuardarCampo("F", "A"));
    EXPECT_EQ(rt::ini::readString(ini, "Formato01_Campo01", "LONGITUD"), "9");
    // The text put in by hand is gone, since saving a field writes its complete section from
    // memory and not just the changed property.
    EXPECT_EQ(rt::ini::readString(ini, "Formato01_Campo01", "TAG"), "");
}

#include "Fixtures.h"

// Converts the formats of a loaded definition into custom ones. Formats with tables are skipped
// and types are reduced to TXT or NUM, both with a message.
TEST(FicheroPersonalizado, ImportsDefinitionFormatsWithoutTables)
{
    rt::ScopedRecordingBoxes boxes;
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    // A has a plain field, a wrapped number and a filler. B holds a table. C has a type with no
    // counterpart.
    ASSERT_TRUE(p.booFormatos_Cargar(defs.escribir({
        "A|0|TIPO|NUM|1|1|S|Tipo de registro|S|||",
        "A|7|IMPORTE|NE+|5|||Importe||||",
        "A|0|RELLENO|TXT|3|||||||FILLER",
        "B|TAB|T|2|1",
        "B|1|X|TXT|1",
        "C|3|SALDO|CENT|8",
    })));
    clsFPFichero fichero;
    // A skipped format and converted types do not count as failure, so the result is still true.
    EXPECT_TRUE(fichero.booImportarFormato(p));
    EXPECT_EQ(nombres(*fichero.colFormatos), (QStringList{"C", "A"}));
    // From the last format to the first; every type but TXT and NUM becomes TXT with a message.
    ASSERT_EQ(boxes->count(), 3u);
    EXPECT_EQ(boxes->shown()[0].text, "Campo de tipo no convertible 'CENT' , se asume TEXTO.\r\n Formato: C\r\n Campo: SALDO");
    EXPECT_EQ(boxes->shown()[1].text, "No se puede importar el formato 'B' ya que contiene tablas.");
    EXPECT_TRUE(boxes->shown()[2].text.startsWith("Campo de tipo no convertible 'NE+'"));
    EXPECT_EQ(boxes->last().title, "");

    const auto a = fichero.colFormatos->object<clsFPFormato>("A");
    ASSERT_EQ(a->colCampos->count(), 3);
    const auto tipo = a->colCampos->object<clsFPCampo>("TIPO");
    EXPECT_EQ(huella(*tipo), "TIPO|Tipo de registro|@|NUM|1|1|-1|1||1|0|1|1|0|1");
    const auto importe = a->colCampos->object<clsFPCampo>("IMPORTE");
    // The imported width is the whole slot. An NE+ field of 5 digits also carries two leading
    // marks, a sign and a closing mark, so 5 + 4 = 9. The next field then starts at 11, and the
    // record ends at 13.
    EXPECT_EQ(importe->lnglongitud, 9);
    EXPECT_EQ(importe->lngPosicionInicial, 2);
    EXPECT_EQ(importe->lngContador, 7);
    EXPECT_FALSE(a->colCampos->object<clsFPCampo>("RELLENO")->booImportable);
    EXPECT_EQ(a->lnglongitud(), 13);
    EXPECT_EQ(a->lngNumero, 0);
    EXPECT_TRUE(a->booIdentificarRegistro("1xxxxxxxxx   "));

    // By name and by position; a format already held is a duplicate.
    boxes->clear();
    rt::Collection lista;
    lista.add(QString("a"));
    lista.add(std::int32_t(3));
    // Both entries name formats already held, A in another letter case and C by its position. Two
    // boxes show that the first duplicate does not stop the second entry from being tried.
    EXPECT_FALSE(fichero.booImportarFormato(p, &lista));
    EXPECT_EQ(nombres(*fichero.colFormatos), (QStringList{"C", "A"}));
    EXPECT_EQ(boxes->titles().count("Importar Formato"), 2);
}
