// Field types: formatting values into their slots, defaults, content checks and the small
// conversions for callers.
#include "Fixtures.h"

using fptest::campo;

namespace {

// Builds the text expected in the box for a refused value. The wording depends on the type, with a
// general sentence for the others such as CENT. The name CAMPO must match the one that comprobar
// gives its field.
QString mensajeDe(const QString& tipo, const QString& valor)
{
    const QString t = tipo;
    if (t == "TXT")
        return "Intenta asignar un valor erróneo '" + valor + "' en un campo numérico 'CAMPO'";
    if (t == "NUM" || t == "NE+" || t == "NNE+" || t == "INE+")
        return "Intenta asignar un valor no numérico '" + valor + "' en un campo numérico 'CAMPO'";
    if (t == "NUM+-" || t == "NE+-" || t == "NNE+-")
        return "Intenta asignar un valor no numérico con signo '" + valor + "' en un campo numérico 'CAMPO'";
    if (t == "DEC3+-")
        return "Intenta asignar un valor no numérico con 3 decimales '" + valor + "' en un campo numérico 'CAMPO'";
    return "Intenta asignar un valor incorrecto '" + valor + "' en el campo 'CAMPO'";
}

// One input, the text expected in the slot, and whether a box is due. A refused value still has an
// expected text, because the slot must be filled anyway.
struct Celda {
    QString valor;
    QString texto;
    bool falla;
};

// Runs each value through both writers, strFormatearValor, which may show a box, and
// escribirSinAvisos, which writes straight into a buffer, and checks that they agree.
void comprobar(const QString& tipo, int longitud, const std::vector<Celda>& celdas)
{
    const auto c = campo(QStringLiteral("1|CAMPO|%1|%2").arg(tipo).arg(longitud));
    for (const Celda& celda : celdas) {
        SCOPED_TRACE((tipo + " " + QString::number(longitud) + " [" + celda.valor + "]").toStdString());
        // A new recorder for each value, so the counts below belong to this value alone.
        rt::ScopedRecordingBoxes boxes;
        const QString texto = c->strFormatearValor(celda.valor);
        EXPECT_EQ(texto, celda.texto);
        // The slot can be wider than the declared length: NE+ with length 5 fills 9 characters.
        // The size must hold for refused values too, or the fields after it in a record would
        // shift.
        EXPECT_EQ(texto.size(), c->lngLongRealCampo());
        if (celda.falla) {
            ASSERT_EQ(boxes->count(), 1u);
            EXPECT_EQ(boxes->last().title, "Formatear Valor Fichero");
            EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);
            QString limpio = celda.valor;
            limpio.remove('\t');
            EXPECT_EQ(boxes->last().text, mensajeDe(tipo, limpio));
        } else {
            EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
        }
        // Records are built straight into place when no box is due: that writer agrees with
        // this one wherever it takes the value (it leaves values with tabs to this one).
        std::vector<char16_t> hueco(std::size_t(std::max(0, c->lngLongRealCampo())));
        // The buffer has exactly the slot's size and no room for a terminator, which is why it is
        // read back below with an explicit length. A false result means that the caller must use
        // the other writer.
        const bool directo = c->escribirSinAvisos(celda.valor, hueco.data());
        if (celda.falla)
            EXPECT_FALSE(directo);
        else if (directo)
            EXPECT_EQ(QString::fromUtf16(hueco.data(), qsizetype(hueco.size())), celda.texto);
        else
            EXPECT_TRUE(celda.valor.contains('\t'));
        // The count has not moved since the first writer ran, so the direct writer shows no box of
        // its own, even when it refuses the value.
        EXPECT_EQ(boxes->count(), celda.falla ? 1u : 0u);
    }
}

} // namespace

// Crosses the field types with one common list of values. Refused values give the type's zero text
// and a box, while an empty value gives the same text silently. For signed types the length
// includes the sign, so NE+- with length 5 has four digits, while NE+ has five and adds its sign
// outside.
TEST(Formatting, TheTypeTable)
{
    // Each row below lists its expected texts in this same order. "12.5" and "1234.567" separate
    // the types by decimals: CENT stores hundredths without a point, so 12.5 becomes 1250, and it
    // refuses three decimals.
    const QStringList valores = {"0", "12", "-12", "12.5", "1234.567", "", "abc"};
    struct Fila {
        QString tipo;
        int longitud;
        // Matched to the values by position without a bounds check, so a row must have as many
        // entries as the list of values.
        std::vector<std::pair<QString, bool>> textos;  // per value: text, fails
    } filas[] = {
        {"TXT", 8, {{"0       ", 0}, {"12      ", 0}, {"-12     ", 0}, {"12.5    ", 0}, {"1234.567", 0},
                    {"        ", 0}, {"abc     ", 0}}},
        {"NUM", 6, {{"000000", 0}, {"000012", 0}, {"000000", 1}, {"000000", 1}, {"000000", 1}, {"000000", 0},
                    {"000000", 1}}},
        {"NUM+-", 6, {{"+00000", 0}, {"+00012", 0}, {"-00012", 0}, {"+00000", 1}, {"+00000", 1}, {"+00000", 0},
                      {"+00000", 1}}},
        {"DEC3+-", 10, {{"+00000.000", 0}, {"+00012.000", 0}, {"-00012.000", 0}, {"+00012.500", 0},
                        {"+01234.567", 0}, {"+00000.000", 0}, {"+00000.000", 1}}},
        {"CENT", 10, {{"0000000000", 0}, {"0000001200", 0}, {"0000000000", 1}, {"0000001250", 0},
                      {"0000000000", 1}, {"0000000000", 0}, {"0000000000", 1}}},
        {"CENT+-", 10, {{"+000000000", 0}, {"+000001200", 0}, {"-000001200", 0}, {"+000001250", 0},
                        {"+000000000", 1}, {"+000000000", 0}, {"+000000000", 1}}},
        {"NE+", 5, {{"*@+00000#", 0}, {"*@+00012#", 0}, {"*@+00000#", 1}, {"*@+00000#", 1}, {"*@+00000#", 1},
                    {"*@+00000#", 0}, {"*@+00000#", 1}}},
        {"NE+-", 5, {{"*@+0000#", 0}, {"*@+0012#", 0}, {"*@-0012#", 0}, {"*@+0000#", 1}, {"*@+0000#", 1},
                     {"*@+0000#", 0}, {"*@+0000#", 1}}},
        {"NNE+", 5, {{"*&+00000#", 0}, {"*&+00012#", 0}, {"*&+00000#", 1}, {"*&+00000#", 1}, {"*&+00000#", 1},
                     {"*&+00000#", 0}, {"*&+00000#", 1}}},
        {"NNE+-", 5, {{"*&+0000#", 0}, {"*&+0012#", 0}, {"*&-0012#", 0}, {"*&+0000#", 1}, {"*&+0000#", 1},
                      {"*&+0000#", 0}, {"*&+0000#", 1}}},
        {"INE+", 5, {{"*\\+00000#", 0}, {"*\\+00012#", 0}, {"*\\+00000#", 1}, {"*\\+00000#", 1},
                     {"*\\+00000#", 1}, {"*\\+00000#", 0}, {"*\\+00000#", 1}}},
    };
    for (const Fila& f : filas) {
        std::vector<Celda> celdas;
        for (int i = 0; i < valores.size(); ++i)
            celdas.push_back({valores[i], f.textos[std::size_t(i)].first, f.textos[std::size_t(i)].second});
        comprobar(f.tipo, f.longitud, celdas);
    }
}

// Covers spaces, signs, tabs, commas and tight widths, where types that look alike behave
// differently.
TEST(Formatting, MoreEdges)
{
    // NUM trims spaces and drops tabs, so "1\t2" is read as 12, but it refuses a sign.
    comprobar("NUM", 6, {{" 42 ", "000042", false}, {"+7", "000000", true}, {"1\t2", "000012", false}});
    // A signed zero keeps its minus, while a sign without digits is refused.
    comprobar("NUM+-", 6, {{" 42 ", "+00042", false}, {"+7", "+00007", false}, {"-0", "-00000", false},
                           {"-", "+00000", true}, {"12,5", "+00000", true}});
    // CENT does not trim spaces, unlike NUM, but accepts a plus sign. Closing zeros are ignored
    // when decimals are counted, so "12.500" passes as 12.5 and gives 1250.
    comprobar("CENT", 10, {{" 42 ", "0000000000", true}, {"+7", "0000000700", false}, {"12.500", "0000001250", false},
                           {"12,5", "0000000000", true}});
    comprobar("CENT+-", 10, {{" 42 ", "+000000000", true}});
    // Of the 10 characters, one is the sign, one the point and three the decimals, which leaves
    // five whole digits. "99999.999" just fits, and "123456.5" is refused instead of cut.
    comprobar("DEC3+-", 10, {{" 42 ", "+00000.000", true}, {"12.3456", "+00000.000", true},
                             {"123456.5", "+00000.000", true}, {"99999.999", "+99999.999", false}});
    // Leading zeros may be dropped to make a number fit, so "000123" becomes "0123". Digits that
    // matter are not cut: "12345" is refused and gives zeros.
    comprobar("NUM", 4, {{"000123", "0123", false}, {"12345", "0000", true}, {"1\t2", "0012", false}});
    // NE+ prints a plus sign in its slot but does not accept one in the value.
    comprobar("NE+", 4, {{"+7", "*@+0000#", true}});
    // Text is trimmed and then cut without a message, unlike numbers that are too long.
    comprobar("TXT", 5, {{"abcdefg", "abcde", false}, {"  Ñu  ", "Ñu   ", false}});
    // Too short for their sign and point: a box, and the slot keeps its length.
    comprobar("DEC3+-", 3, {{"1", "+.0", true}});
    // With length 0 there is no room even for the sign, so the text is empty and the box still
    // appears.
    comprobar("NUM+-", 0, {{"1", "", true}});
}

// Checks the default that a definition line gives a field, the mandatory flag and an unknown type.
TEST(Formatting, DefaultsAndMandatory)
{
    rt::ScopedRecordingBoxes boxes;
    // The fifth part of the line is the default. Left out, it depends on the type: "0" for NUM,
    // "+0.000" for DEC3+-, empty for TXT and CENT. The word FILLER in any letter case counts as no
    // default, and other text is put in capitals.
    struct Caso {
        QString linea;
        QString defecto;
        QString texto;
    } casos[] = {
        {"1|A|TXT|4", "", "    "},          {"1|A|NUM|4", "0", "0000"},
        {"1|A|NUM+-|4", "+0", "+000"},      {"1|A|DEC3+-|7", "+0.000", "+00.000"},
        {"1|A|CENT|4", "", "0000"},         {"1|A|CENT+-|4", "", "+000"},
        {"1|A|NE+|3|filler", "0", "*@+000#"}, {"1|A|TXT|4|FILLER", "", "    "},
        {"1|A|TXT|4|abc", "ABC", "ABC "},   {"1|A|NUM|4|7", "7", "0007"},
    };
    for (const Caso& c : casos) {
        const auto f = campo(c.linea);
        EXPECT_EQ(f->strValorDefecto(), c.defecto) << c.linea.toStdString();
        EXPECT_EQ(f->strFormatearValor(f->strValorDefecto()), c.texto) << c.linea.toStdString();
    }
    // Each default can be formatted by its own field without a box, including the empty ones.
    EXPECT_EQ(boxes->count(), 0u);

    // The S in the eighth part makes the field mandatory. Only a value of length zero fails, so
    // spaces are accepted.
    const auto obligatorio = campo("1|A|TXT|4|||x|S");
    EXPECT_FALSE(obligatorio->booValidarObligatorio(""));
    EXPECT_TRUE(obligatorio->booValidarObligatorio("   "));
    EXPECT_TRUE(campo("1|A|TXT|4")->booValidarObligatorio(""));

    // An unknown type is text, after a box without title or icon.
    const auto raro = campo("1|A|XYZ|3");
    EXPECT_EQ(raro->strTipoFormateo(), "FTO_TXT");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Tipo de campo desconocido 'XYZ'");
    EXPECT_EQ(boxes->last().title, "");
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::None);
}

// Tests the static checks that work on text alone, without a field and without trimming.
TEST(Formatting, ContentChecksAndZeroRemoval)
{
    // Empty text passes the numeric and the decimal check, but the signed check wants a sign
    // followed by at least one digit.
    EXPECT_TRUE(ClsCampo::booContenidoNumerico(u""));
    EXPECT_FALSE(ClsCampo::booContenidoNumerico(u" 1"));
    EXPECT_FALSE(ClsCampo::booContenidoConSigno(u"+"));
    EXPECT_TRUE(ClsCampo::booContenidoConSigno(u"-0"));
    EXPECT_FALSE(ClsCampo::booContenidoConSigno(u"12"));
    // This check wants a sign and exactly the given number of decimals. "+1234.56" has only two
    // and "012.345" has no sign, so both fail.
    EXPECT_TRUE(ClsCampo::booContenidoDecimales(u"+12.345", 3));
    EXPECT_FALSE(ClsCampo::booContenidoDecimales(u"+1234.56", 3));
    EXPECT_FALSE(ClsCampo::booContenidoDecimales(u"012.345", 3));
    EXPECT_TRUE(ClsCampo::booContenidoDecimales(u"", 3));

    // Stripping leaves one zero when the text is all zeros, so a value of zero does not vanish.
    // Each function works on its own end: "050" loses only the last zero.
    EXPECT_EQ(ClsCampo::strQuitarCerosIniciales(u"000"), "0");
    EXPECT_EQ(ClsCampo::strQuitarCerosIniciales(u"0012"), "12");
    EXPECT_EQ(ClsCampo::strQuitarCerosFinales(u"500"), "5");
    EXPECT_EQ(ClsCampo::strQuitarCerosFinales(u"050"), "05");
    EXPECT_EQ(ClsCampo::strQuitarCerosFinales(u"000"), "0");
    EXPECT_EQ(ClsCampo::strQuitarCerosIniciales(u""), "");

    struct Caso {
        QString valor;
        bool ok;
        QString signo, entero, decimales;
    } casos[] = {
        {"0012.500", true, "", "12", "5"}, {"0.000", true, "", "0", "0"}, {"", true, "", "", ""},
        {"-3.25", true, "-", "3", "25"},   {"1.2.3", false, "", "", ""},  {"1-2", false, "", "", ""},
        {"1 2", false, "", "", ""},        {"12,5", false, "", "", ""},
    };
    // Splitting also strips the zeros that carry no value, so "0012.500" gives "12" and "5", and
    // "0.000" gives "0" and "0". A second point, a sign in the middle, a space or a comma makes it
    // fail.
    for (const Caso& c : casos) {
        QString s, e, d;
        EXPECT_EQ(ClsCampo::booDescomponerNumero(c.valor, u'.', s, e, d), c.ok) << c.valor.toStdString();
        // The parts are compared only on success, so nothing is promised about them after a
        // failure.
        if (c.ok) {
            EXPECT_EQ(QStringList({s, e, d}), QStringList({c.signo, c.entero, c.decimales}));
        }
    }
}

// Checks the helpers that turn amounts, whole numbers and flags into text, and the list of type
// names.
TEST(Formatting, ConversionsForCallersAndTypeList)
{
    clsProcesadorFicheros p;
    rt::ScopedRecordingBoxes boxes;
    // Dereferences the parse result directly, so the literals used here must be valid amounts.
    const auto a = [](const char* t) { return *rt::Amount::parse(t); };
    EXPECT_EQ(p.strCUR_FIC(a("1234.5"), 2, "."), "1234.50");
    EXPECT_EQ(p.strCUR_FIC(a("-0.5"), 2, "."), "-0.50");
    EXPECT_EQ(p.strCUR_FIC(a("0"), 2, "."), "0.00");
    // The separator is written even with no decimals, which leaves a closing point.
    EXPECT_EQ(p.strCUR_FIC(a("7"), 0, "."), "7.");
    // A half is rounded away from zero, so 2.345 gives 2,35 here and its negative gives -2.35
    // below.
    EXPECT_EQ(p.strCUR_FIC(a("2.345"), 2, ","), "2,35");
    EXPECT_EQ(p.strCUR_FIC(a("-2.345"), 2, ""), "-2.35");
    EXPECT_EQ(p.strLNG_FIC(120), "120");
    EXPECT_EQ(p.strLNG_FIC(-5), "-5");
    EXPECT_EQ(p.strBOO_FIC_SN(true), "S");
    EXPECT_EQ(p.strBOO_FIC_SN(false), "N");
    EXPECT_EQ(p.strBOO_FIC_X(true), "X");
    EXPECT_EQ(p.strBOO_FIC_X(false), " ");
    EXPECT_EQ(boxes->count(), 0u);

    rt::Collection lista;
    // This item must be gone afterwards, because the list is replaced and not extended. The
    // comparison also fixes the order of the type names.
    lista.add(QStringLiteral("old"));
    p.ListaTiposDeCampo(lista);
    EXPECT_EQ(fptest::textos(lista), (QStringList{"TXT", "NUM", "NUM+-", "DEC3+-", "INE+", "NE+", "NNE+", "NE+-",
                                                  "NNE+-", "CENT+-", "CENT"}));
}
