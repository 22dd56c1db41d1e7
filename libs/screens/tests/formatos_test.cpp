// Field formats read from rows of INTERFACES_PAN_FORMATOS.
#include "clsFormato.h"

#include "runtime/MessageBox.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

rt::Collection fila(const QMap<QString, QString>& valores)
{
    rt::Collection c;
    for (const char* col : {"FORMATO", "FORMATO_GENERICO", "SEPARADORES_MILES", "SIGNO", "LONGITUD", "DECIMALES",
                            "CEROS_IZQUIERDA", "CEROS_DERECHA", "MAYUSCULAS", "MOSTRAR_CERO", "PUNTO_COMA",
                            "CUALQUIER_CARACTER", "ALFABETICOS", "DIGITOS", "ESPACIOS", "OTROS_CARACTERES", "PROHIBIDOS"})
        c.add(valores.value(QString::fromLatin1(col)), QString::fromLatin1(col));
    return c;
}

} // namespace

TEST(Formato, RowsBecomeFormatsByKind)
{
    struct Case {
        const char* nombre;
        QMap<QString, QString> valores;
        int longitud, decimales;
        bool signo;
        QString generico;
    } cases[] = {
        {"date reads only its name and kind", {{"FORMATO", "F"}, {"FORMATO_GENERICO", "FECHA"}, {"LONGITUD", "6"}, {"SIGNO", "N"}}, 10, 0, true, "FECHA"},
        {"time", {{"FORMATO", "H"}, {"FORMATO_GENERICO", "HORA"}}, 8, 0, true, "HORA"},
        {"amount of length 0", {{"FORMATO", "I"}, {"FORMATO_GENERICO", "IMPORTE"}, {"LONGITUD", "0"}, {"DECIMALES", "4"}}, 21, 2, false, "IMPORTE"},
        {"amount of length 12", {{"FORMATO", "I"}, {"FORMATO_GENERICO", "IMPORTE"}, {"LONGITUD", "12"}, {"DECIMALES", "4"}, {"SIGNO", "s"}}, 12, 2, true, "IMPORTE"},
        {"number of negative length", {{"FORMATO", "N"}, {"FORMATO_GENERICO", "NUMERO"}, {"LONGITUD", "-3"}, {"DECIMALES", "2"}}, 0, 2, false, "NUMERO"},
        {"code reads no sign", {{"FORMATO", "C"}, {"FORMATO_GENERICO", "CODIGO"}, {"LONGITUD", "5"}, {"SIGNO", "N"}}, 5, 0, true, "CODIGO"},
        {"text has no length of its own", {{"FORMATO", "T"}, {"FORMATO_GENERICO", "TEXTO"}, {"LONGITUD", "30"}}, 0, 0, true, "TEXTO"},
        {"name and kind trimmed, in capitals", {{"FORMATO", " moneda "}, {"FORMATO_GENERICO", "importe"}}, 21, 2, false, "IMPORTE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        rt::ScopedRecordingBoxes boxes;
        clsFormato f;
        auto r = fila(c.valores);
        EXPECT_TRUE(f.booCargar(r));
        EXPECT_EQ(f.lngLongitud, c.longitud);
        EXPECT_EQ(f.lngDecimales, c.decimales);
        EXPECT_EQ(f.booSigno, c.signo);
        EXPECT_EQ(f.strFormatoGenerico, c.generico);
        EXPECT_EQ(boxes->count(), 0u);
    }
    clsFormato m;
    auto r = fila({{"FORMATO", " moneda "}, {"FORMATO_GENERICO", "importe"}});
    m.booCargar(r);
    EXPECT_EQ(m.strFormato, "MONEDA");
}

TEST(Formato, FlagsAndCharacterClasses)
{
    for (const auto& [texto, valor] : std::initializer_list<std::pair<const char*, bool>>{
             {"s", true}, {"X", true}, {"True", true}, {"1", true}, {" S ", true},
             {"N", false}, {"", false}, {"False", false}, {"0", false}, {"no", false}}) {
        clsFormato f;
        auto r = fila({{"FORMATO_GENERICO", "NUMERO"}, {"SEPARADORES_MILES", texto}});
        f.booCargar(r);
        EXPECT_EQ(f.booSeparadoresMiles, valor) << texto;
    }
    rt::ScopedRecordingBoxes boxes;
    clsFormato clases;
    auto r = fila({{"FORMATO", "NOMBRE"}, {"FORMATO_GENERICO", "TEXTO"}, {"CUALQUIER_CARACTER", "N"}, {"ALFABETICOS", "x"},
                   {"OTROS_CARACTERES", " - / "}, {"PROHIBIDOS", " #"}, {"MAYUSCULAS", "S"}});
    EXPECT_TRUE(clases.booCargar(r));
    EXPECT_TRUE(clases.booAlfabeticos);
    EXPECT_FALSE(clases.booDigitos);
    EXPECT_FALSE(clases.booEspacios);
    EXPECT_EQ(clases.strOtrosCaracteres, "- /");
    EXPECT_EQ(clases.strProhibidos, " #");  // refused characters are not trimmed
    EXPECT_TRUE(clases.booMayusculas);
    EXPECT_EQ(boxes->count(), 0u);

    // Any character together with a class: the box, and the classes are ignored.
    clsFormato conflicto;
    auto c = fila({{"FORMATO", "libre"}, {"FORMATO_GENERICO", "TEXTO"}, {"CUALQUIER_CARACTER", "S"}, {"DIGITOS", "S"}});
    EXPECT_TRUE(conflicto.booCargar(c));
    EXPECT_TRUE(conflicto.booCualquierCaracter);
    EXPECT_FALSE(conflicto.booDigitos);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Cargar Formato");
    EXPECT_TRUE(boxes->last().text.startsWith("Error al cargar el formato de pantalla 'LIBRE'\r\nEn un campo del tipo 'TEXTO' si ha marcado"));

    boxes->clear();
    clsFormato desconocido;
    auto d = fila({{"FORMATO", "X"}, {"FORMATO_GENERICO", "FECHAS"}, {"LONGITUD", "4"}});
    EXPECT_TRUE(desconocido.booCargar(d));
    EXPECT_EQ(boxes->texts(), QStringList{"Formato Genérico desconocido: 'FECHAS'"});
    EXPECT_EQ(boxes->last().title, "Cargar Formatos");
    EXPECT_EQ(desconocido.lngLongitud, 0);

    // A column missing from the row is an error of the step that reads it.
    boxes->clear();
    rt::Collection corta;
    corta.add(QString("X"), "FORMATO");
    corta.add(QString("NUMERO"), "FORMATO_GENERICO");
    clsFormato incompleto;
    EXPECT_FALSE(incompleto.booCargar(corta));
    EXPECT_EQ(boxes->count(), 6u);
    EXPECT_EQ(boxes->last().title, "Cargar");
}
