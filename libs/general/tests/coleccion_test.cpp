// Keyed lists, texts by language, typed reads and the observer interface.
#include "clsColeccion.h"

#include "runtime/Error.h"

#include <gtest/gtest.h>

namespace {

// Keys ignore letter case and positions start at 1. Lookups that find nothing return an empty
// value, an empty key or position 0 and do not throw.
TEST(Coleccion, KeysPositionsAndDuplicates)
{
    clsColeccion c;
    EXPECT_EQ(c.lngCount(), 0);
    c.Add(QStringLiteral("uno"), QStringLiteral("A"));
    c.Add(QStringLiteral("dos"), QStringLiteral("B"));
    c.Add(QStringLiteral("tres"), QStringLiteral("C"));
    // "b" equals the existing key "B", so this entry is dropped without an error and the count
    // stays at 3.
    c.Add(QStringLiteral("otro"), QStringLiteral("b"));
    EXPECT_EQ(c.lngCount(), 3);
    EXPECT_EQ(c.strClave(2), QStringLiteral("B"));
    EXPECT_EQ(c.lngIndice(QStringLiteral("c")), 3);
    EXPECT_EQ(c.Item(QStringLiteral("B")), rt::Variant(QStringLiteral("dos")));
    EXPECT_EQ(c.Item(std::int32_t(3)), rt::Variant(QStringLiteral("tres")));
    EXPECT_TRUE(c.Item(QStringLiteral("Z")).isEmpty());
    EXPECT_EQ(c.strClave(0), QString());
    EXPECT_EQ(c.lngIndice(QStringLiteral("Z")), 0);

    // Enumeration follows the order of insertion, and the refused "otro" must not show up in it.
    QStringList enOrden;
    for (const rt::Variant& v : c.NewEnum())
        enOrden << v.asString();
    EXPECT_EQ(enOrden, (QStringList{QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")}));

    // An entry without a key still takes a position, here 4, and its key reads as an empty string.
    c.Add(QStringLiteral("sin clave"));
    EXPECT_EQ(c.strClave(4), QString());
    c.Remove(std::int32_t(4));
    EXPECT_EQ(c.lngCount(), 4) << "an entry without key is not removed";

    // Clear must forget the keys as well; if "A" were still known, the next Add would be refused
    // as a duplicate.
    c.Clear();
    EXPECT_EQ(c.lngCount(), 0);
    c.Add(QStringLiteral("nuevo"), QStringLiteral("A"));
    EXPECT_EQ(c.lngIndice(QStringLiteral("A")), 1);
}

// Removes by key, by key in the other letter case and by position, then checks that key lookup and
// position lookup still agree.
TEST(Coleccion, RemovalsKeepKeysAndPositionsInStep)
{
    clsColeccion c;
    for (const char* k : {"A", "B", "C", "D", "E"})
        c.Add(QString::fromUtf8(k).toLower(), QString::fromUtf8(k));
    // The list shrinks from A B C D E to A C D E, then to A C E, and removing position 1 leaves C
    // E.
    c.Remove(QStringLiteral("B"));
    c.Remove(QStringLiteral("d"));
    c.Remove(std::int32_t(1));  // A
    ASSERT_EQ(c.lngCount(), 2);
    EXPECT_EQ(c.strClave(1), QStringLiteral("C"));
    EXPECT_EQ(c.strClave(2), QStringLiteral("E"));
    EXPECT_EQ(c.lngIndice(QStringLiteral("C")), 1);
    EXPECT_EQ(c.lngIndice(QStringLiteral("E")), 2);
    EXPECT_EQ(c.Item(c.lngIndice(QStringLiteral("E"))), rt::Variant(QStringLiteral("e")));
    // An entry added after removals must be tracked too: C E F becomes E F, so F moves from
    // position 3 to 2.
    c.Add(QStringLiteral("f"), QStringLiteral("F"));
    c.Remove(QStringLiteral("C"));
    EXPECT_EQ(c.strClave(c.lngIndice(QStringLiteral("F"))), QStringLiteral("F"));
    EXPECT_EQ(c.Item(c.lngIndice(QStringLiteral("F"))), rt::Variant(QStringLiteral("f")));
}

// Language codes ignore letter case, so "c" is a second text for "C" and is ignored. The stored
// text loses its outer spaces, and an unknown language gives an empty string.
TEST(TextoIdioma, FirstTextOfALanguageStays)
{
    clsTextoIdioma t;
    EXPECT_EQ(t.intCount(), 0);
    EXPECT_EQ(t.strTexto(QStringLiteral("C")), QString());
    t.Add(QStringLiteral("C"), QStringLiteral("  Aceptar  "));
    t.Add(QStringLiteral("c"), QStringLiteral("Otro"));
    EXPECT_EQ(t.intCount(), 1);
    EXPECT_EQ(t.strTexto(QStringLiteral("C")), QStringLiteral("Aceptar"));
    EXPECT_EQ(t.strTexto(QStringLiteral("E")), QString());
}

// The reader works on a collection that belongs to the caller. The entries cover a null, numeric
// text, other text, a number too large for 16 bits and an amount.
TEST(ColPropiedades, TypedReadsOfTheCallersCollection)
{
    auto col = rt::newCollection();
    col->add(rt::Variant::null(), QStringLiteral("NULO"));
    col->add(QStringLiteral("12"), QStringLiteral("TEXTO"));
    col->add(QStringLiteral("abc"), QStringLiteral("LETRAS"));
    col->add(std::int32_t(70000), QStringLiteral("GRANDE"));
    col->add(rt::Amount::fromRaw(12345), QStringLiteral("IMPORTE"));
    clsColPropiedades p;
    EXPECT_THROW(p.Propiedad(QStringLiteral("TEXTO")), rt::RuntimeError) << "no collection set";
    p.colPropiedades(col);

    // A null entry exists but has no value, and reading it as text gives an empty string.
    EXPECT_TRUE(p.booExiste(QStringLiteral("NULO")));
    EXPECT_FALSE(p.booTieneValor(QStringLiteral("NULO")));
    EXPECT_EQ(p.strPropiedad(QStringLiteral("NULO")), QString());
    // For a missing key the typed read falls back to 0, while the untyped Propiedad throws.
    EXPECT_EQ(p.lngPropiedad(QStringLiteral("FALTA")), 0);
    EXPECT_THROW(p.Propiedad(QStringLiteral("FALTA")), rt::RuntimeError);
    EXPECT_FALSE(p.booExiste(QStringLiteral("FALTA")));

    rt::Variant v;
    // Positions work as well as keys: 2 is the entry "TEXTO", and its value comes back through the
    // pointer.
    EXPECT_TRUE(p.booTieneValor(std::int32_t(2), &v));
    EXPECT_EQ(v, rt::Variant(QStringLiteral("12")));
    EXPECT_EQ(p.lngPropiedad(QStringLiteral("TEXTO")), 12);
    EXPECT_EQ(p.intPropiedad(QStringLiteral("texto")), 12);
    EXPECT_DOUBLE_EQ(p.dblPropiedad(QStringLiteral("TEXTO")), 12);
    EXPECT_EQ(p.curPropiedad(QStringLiteral("IMPORTE")), rt::Amount::fromRaw(12345));
    // The raw amount counts ten-thousandths, so 12345 reads as 1.2345.
    EXPECT_EQ(p.strPropiedad(QStringLiteral("IMPORTE")), QStringLiteral("1.2345"));
    // A value that is present but cannot be converted throws instead of giving 0: "abc" is no
    // number, and 70000 is above the 16-bit limit of 32767.
    EXPECT_THROW(p.lngPropiedad(QStringLiteral("LETRAS")), rt::RuntimeError);
    EXPECT_THROW(p.intPropiedad(QStringLiteral("GRANDE")), rt::RuntimeError);

    // Added through the caller's own pointer after the assignment, so this read fails if the
    // reader took a copy.
    col->add(QStringLiteral("tarde"), QStringLiteral("NUEVO"));
    EXPECT_EQ(p.strPropiedad(QStringLiteral("NUEVO")), QStringLiteral("tarde")) << "reads see later changes";
}

// Registering, marking and notifying leave the observer count at 0 and the changed flag false.
TEST(Observador, MembersHaveNoEffect)
{
    iObservable o;
    auto obs = std::make_shared<iObserver>();
    o.addObserver(obs, QStringLiteral("A"));
    o.addObserver(obs, QStringLiteral("B"));
    o.setChanged();
    o.notifyObservers();
    EXPECT_EQ(o.countObserver(), 0);
    EXPECT_FALSE(o.hasChanged());
}

} // namespace
