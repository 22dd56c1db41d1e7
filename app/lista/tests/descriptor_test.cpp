#include "clsControlLista.h"
#include "TextosLista.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(clsControlLista, TypeTestsCompareTheCodeExactly)
{
    struct Caso {
        const char* codigo;
        bool texto, numerico, importe, fecha, booleano;
    };
    const Caso casos[] = {
        {"STR", true, false, false, false, false}, {"TXT", true, false, false, false, false},
        {"TX", true, false, false, false, false},  {"txt", false, false, false, false, false},
        {"TXT ", false, false, false, false, false}, {"NE", false, true, false, false, false},
        {"NUM", false, true, false, false, false}, {"LNG", false, true, false, false, false},
        {"CUR", false, true, false, false, false}, {"ND", false, true, false, false, false},
        {"NB", false, true, false, false, false},  {"IMP", false, true, true, false, false},
        {"IM", false, true, true, false, false},   {"FE", false, false, false, true, false},
        {"BO", false, false, false, false, true},  {"", false, false, false, false, false},
    };
    for (const Caso& c : casos) {
        clsControlLista d;
        d.setStrTipoDato(QString::fromUtf8(c.codigo));
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(d.booTexto(), c.texto);
        EXPECT_EQ(d.booNumerico(), c.numerico);
        EXPECT_EQ(d.booImporte(), c.importe);
        EXPECT_EQ(d.booFecha(), c.fecha);
        EXPECT_EQ(d.booBooleano(), c.booleano);
    }
}

TEST(clsControlLista, TypedReadersGiveBlankOrZeroForMissingEmptyAndNull)
{
    auto fila = rt::newCollection();
    fila->add(rt::Variant(QString()), QStringLiteral("vacio"));
    fila->add(rt::Variant::null(), QStringLiteral("nulo"));
    fila->add(rt::Variant(QStringLiteral("2.5")), QStringLiteral("texto"));
    fila->add(rt::Variant(std::int32_t(-3)), QStringLiteral("dgMaxLong"));
    clsControlLista d;
    d.setColPropiedades(fila);

    EXPECT_TRUE(d.booTieneValor(QStringLiteral("vacio")));
    EXPECT_FALSE(d.booTieneValor(QStringLiteral("nulo")));
    EXPECT_TRUE(d.booExiste(QStringLiteral("nulo")));
    EXPECT_FALSE(d.booExiste(QStringLiteral("falta")));
    EXPECT_EQ(d.strPropiedad(QStringLiteral("nulo")), QString());
    EXPECT_EQ(d.strPropiedad(QStringLiteral("falta")), QString());
    EXPECT_EQ(d.lngPropiedad(QStringLiteral("falta")), 0);
    EXPECT_EQ(d.intPropiedad(QStringLiteral("texto")), 2);  // halves to even
    EXPECT_EQ(d.dblPropiedad(QStringLiteral("texto")), 2.5);
    EXPECT_EQ(d.curPropiedad(QStringLiteral("texto")), rt::Amount::fromDouble(2.5));
    EXPECT_EQ(d.lngPropiedad(QStringLiteral("DGMAXLONG")), -3);
    EXPECT_THROW(d.Propiedad(QStringLiteral("falta")), rt::RuntimeError);
    auto malo = rt::newCollection();
    malo->add(rt::Variant(QStringLiteral("abc")), QStringLiteral("x"));
    d.setColPropiedades(malo);
    EXPECT_THROW(d.lngPropiedad(QStringLiteral("x")), rt::RuntimeError);
}

TEST(clsControlLista, EstablecerOrdenAppendsEntriesInCallOrder)
{
    clsControlLista d;
    rt::Collection orden;
    EXPECT_TRUE(d.booEstablecerOrden(QStringLiteral("NIF"), orden, QStringLiteral("ASC")));
    EXPECT_TRUE(d.booEstablecerOrden(QStringLiteral("NOMBRE"), orden, QStringLiteral("DESC")));
    EXPECT_TRUE(d.booEstablecerOrden(QString(), orden, QStringLiteral("raro")));
    ASSERT_EQ(orden.count(), 3);
    auto primera = orden.object<rt::Collection>(1);
    EXPECT_EQ(primera->item(QStringLiteral("CAMPO")).toText(), QStringLiteral("NIF"));
    EXPECT_EQ(primera->item(2).toText(), QStringLiteral("ASC"));
    EXPECT_EQ(orden.object<rt::Collection>(2)->item(QStringLiteral("TIPO_ORDEN")).toText(), QStringLiteral("DESC"));
    EXPECT_EQ(orden.object<rt::Collection>(3)->item(QStringLiteral("TIPO_ORDEN")).toText(), QStringLiteral("raro"));
}

TEST(TextosLista, CastilianAndBasqueByNumber)
{
    EXPECT_EQ(strTextoLista(101), QStringLiteral("Núm. Registros:"));
    EXPECT_EQ(strTextoLista(201), QStringLiteral("Erregistro kop.:"));
    EXPECT_EQ(strTextoLista(118), QStringLiteral("Cualquier parte del campo"));
    EXPECT_EQ(strTextoLista(212), QStringLiteral("Zerrendan hurrenkeran jartzeko erabiliko diren eremuak"));
    EXPECT_EQ(strTextoLista(119), QString());
    EXPECT_EQ(strTextoLista(100), QString());
}

} // namespace
