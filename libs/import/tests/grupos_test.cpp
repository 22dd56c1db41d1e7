// The accepted groups kept between the processing and the import steps: records of the file in
// a spool of the temporary folder, rows chosen from a list held as they are.
#include "GruposAceptados.h"

#include "runtime/Error.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using importacion::GruposAceptados;

// A divisor that shows what it was given.
rt::CollectionRef dividir(const QString& linea, const QString& formato)
{
    auto c = rt::newCollection();
    c->add(linea, QStringLiteral("LINEA"));
    c->add(formato, QStringLiteral("FORMATO"));
    return c;
}

TEST(GruposAceptados, RecordsAndListRowsComeBackInOrderUnderTheirKeys)
{
    rt::testing::ScratchFolders carpetas;
    GruposAceptados g;
    g.setDivisor(dividir);
    const QString largo = QString(70000, u'x') + QStringLiteral("ÁÑ€ÿ");
    auto fila = rt::newCollection();
    fila->add(QStringLiteral("A48000012"));
    auto elegido = std::make_shared<clsDatoImp>();
    elegido->setColMac(fila);
    elegido->strEntidad = QStringLiteral("DECLARANTE");
    elegido->strClave = QStringLiteral("K_1");
    g.agregar(elegido);
    ASSERT_TRUE(g.agregarRegistro(QStringLiteral("2 uno ÁÉÍ"), QStringLiteral("2"), QStringLiteral("PERCEPTOR"),
                                  QStringLiteral("K_2"), QStringLiteral("K_1")));
    ASSERT_TRUE(g.agregarRegistro(largo, QStringLiteral("3"), QStringLiteral("GASTOS"), QStringLiteral("K_4"),
                                  QStringLiteral("K_1")));
    ASSERT_TRUE(g.agregarRegistro(QString(), QStringLiteral("2"), QStringLiteral("PERCEPTOR"), QStringLiteral("K_9"),
                                  QString()));
    EXPECT_FALSE(g.agregarRegistro(QStringLiteral("otra"), QStringLiteral("2"), QStringLiteral("PERCEPTOR"),
                                   QStringLiteral("K_4"), QString()));
    ASSERT_EQ(g.count(), 4);
    EXPECT_EQ(g.object<clsDatoImp>(1), elegido);
    struct Esperado {
        const char* clave;
        QString linea;
        const char* formato;
        const char* entidad;
        const char* padre;
    };
    const Esperado esperados[] = {{"K_2", QStringLiteral("2 uno ÁÉÍ"), "2", "PERCEPTOR", "K_1"},
                                  {"K_4", largo, "3", "GASTOS", "K_1"},
                                  {"K_9", QString(), "2", "PERCEPTOR", ""}};
    for (int i = 0; i < 3; ++i) {
        const Esperado& e = esperados[i];
        for (const clsDatoImpRef& d : {g.object<clsDatoImp>(i + 2), g.object<clsDatoImp>(QString::fromLatin1(e.clave))}) {
            EXPECT_EQ(d->strClave, QLatin1String(e.clave));
            EXPECT_EQ(d->strEntidad, QLatin1String(e.entidad));
            EXPECT_EQ(d->strClavePadre, QLatin1String(e.padre));
            EXPECT_EQ(d->colMac()->item(QStringLiteral("LINEA")).toText(), e.linea);
            EXPECT_EQ(d->colMac()->item(QStringLiteral("FORMATO")).toText(), QLatin1String(e.formato));
        }
    }
    // Each request for a group's values gets a collection of its own: one changed leaves the
    // next as the line gives it.
    {
        const clsDatoImpRef d = g.object<clsDatoImp>(2);
        const rt::CollectionRef primera = d->colMac();
        primera->itemRef(QStringLiteral("LINEA")) = QStringLiteral("cambiada");
        EXPECT_NE(d->colMac(), primera);
        EXPECT_EQ(d->colMac()->item(QStringLiteral("LINEA")).toText(), QStringLiteral("2 uno ÁÉÍ"));
    }
    EXPECT_TRUE(g.contains(QStringLiteral("k_4")));
    EXPECT_FALSE(g.contains(QStringLiteral("K_3")));
    EXPECT_FALSE(g.contains(QStringLiteral("K_04")));
    EXPECT_THROW(g.object<clsDatoImp>(5), rt::RuntimeError);
    EXPECT_THROW(g.object<clsDatoImp>(QStringLiteral("K_3")), rt::RuntimeError);
    // The spool goes with the groups: nothing is left in the temporary folder.
    g.clear();
    EXPECT_EQ(g.count(), 0);
    EXPECT_EQ(QDir(rt::folders::temp()).entryList(QDir::Files).size(), 0);
}

// A large file's groups (their numbers kept in the temporary folder too, a few blocks read
// back at a time) come back under their positions and keys, in any order, and the spools go
// with them.
TEST(GruposAceptados, ManyRecordsComeBackInAnyOrder)
{
    rt::testing::ScratchFolders carpetas;
    GruposAceptados g;
    g.setDivisor(dividir);
    constexpr int kRegistros = 50000;
    ASSERT_TRUE(g.agregarRegistro(QStringLiteral("1 declarante"), QStringLiteral("1"), QStringLiteral("DECLARANTE"),
                                  QStringLiteral("K_1"), QString()));
    for (int i = 2; i <= kRegistros; ++i)
        ASSERT_TRUE(g.agregarRegistro(QStringLiteral("2 perceptor %1").arg(i), QStringLiteral("2"),
                                      QStringLiteral("PERCEPTOR"), QStringLiteral("K_%1").arg(i), QStringLiteral("K_1")))
            << i;
    ASSERT_EQ(g.count(), kRegistros);
    // Forwards, backwards and leaping across the blocks, by position and by key.
    for (int paso : {1, -1, 7919}) {
        for (int k = 0; k < kRegistros; k += std::abs(paso) == 1 ? 97 : 1) {
            const int i = paso == -1 ? kRegistros - k : (k * paso) % kRegistros + 1;
            const QString clave = QStringLiteral("K_%1").arg(i);
            for (const clsDatoImpRef& d : {g.object<clsDatoImp>(i), g.object<clsDatoImp>(clave)}) {
                ASSERT_EQ(d->strClave, clave);
                EXPECT_EQ(d->strClavePadre, i == 1 ? QString() : QStringLiteral("K_1"));
                EXPECT_EQ(d->colMac()->item(QStringLiteral("LINEA")).toText(),
                          i == 1 ? QStringLiteral("1 declarante") : QStringLiteral("2 perceptor %1").arg(i));
            }
            if (paso == 7919 && k > 3000)
                break;
        }
    }
    EXPECT_FALSE(g.contains(QStringLiteral("K_%1").arg(kRegistros + 1)));
    g.clear();
    EXPECT_EQ(QDir(rt::folders::temp()).entryList(QDir::Files).size(), 0);
}

// A record whose index cannot be written (the temporary folder gone) is refused and leaves
// nothing: the record before it reads back its own line, and the next one stored takes its place.
TEST(GruposAceptados, ARefusedRecordLeavesNothingOfItsLine)
{
    rt::testing::ScratchFolders carpetas;
    GruposAceptados g;
    g.setDivisor(dividir);
    const auto agregar = [&](int i) {
        return g.agregarRegistro(QStringLiteral("2 perceptor %1").arg(i), QStringLiteral("2"), QStringLiteral("PERCEPTOR"),
                                 QStringLiteral("K_%1").arg(i), QString());
    };
    int i = 1;
    ASSERT_TRUE(agregar(i));
    rt::folders::setOverride(rt::folders::Kind::Temp, QStringLiteral("/proc/no-es-una-carpeta"));
    while (agregar(++i))
        ASSERT_LT(i, 20000);
    const int refusado = i;
    EXPECT_FALSE(g.contains(QStringLiteral("K_%1").arg(refusado)));
    ASSERT_EQ(g.count(), refusado - 1);
    const auto linea = [&](int n) {
        return g.object<clsDatoImp>(QStringLiteral("K_%1").arg(n))->colMac()->item(QStringLiteral("LINEA")).toText();
    };
    EXPECT_EQ(linea(refusado - 1), QStringLiteral("2 perceptor %1").arg(refusado - 1));
    rt::folders::setOverride(rt::folders::Kind::Temp, carpetas.file(QStringLiteral("tmp")));
    ASSERT_TRUE(agregar(refusado + 1));
    EXPECT_EQ(linea(refusado - 1), QStringLiteral("2 perceptor %1").arg(refusado - 1));
    EXPECT_EQ(linea(refusado + 1), QStringLiteral("2 perceptor %1").arg(refusado + 1));
}

// Keys out of order or of another form are found too, and keep their own text.
TEST(GruposAceptados, KeysOutOfOrderOrOfAnotherForm)
{
    rt::testing::ScratchFolders carpetas;
    GruposAceptados g;
    g.setDivisor(dividir);
    const char* claves[] = {"K_5", "K_3", "OTRA", "K_6", "K_5_BIS", "K_7"};
    for (const char* c : claves)
        ASSERT_TRUE(g.agregarRegistro(QString::fromLatin1(c), QStringLiteral("2"), QStringLiteral("PERCEPTOR"),
                                      QString::fromLatin1(c), QStringLiteral("OTRA")));
    ASSERT_EQ(g.count(), 6);
    for (int i = 0; i < 6; ++i) {
        const QString c = QString::fromLatin1(claves[i]);
        EXPECT_EQ(g.object<clsDatoImp>(c)->colMac()->item(QStringLiteral("LINEA")).toText(), c);
        EXPECT_EQ(g.object<clsDatoImp>(i + 1)->strClave, c);
        EXPECT_EQ(g.object<clsDatoImp>(i + 1)->strClavePadre, "OTRA");
    }
    EXPECT_FALSE(g.contains(QStringLiteral("K_4")));
}

} // namespace

namespace {

// A declarant and its perceptors under K_1 .. K_n, each line a few bytes.
void llenar(GruposAceptados& g, int n)
{
    for (int i = 1; i <= n; ++i)
        ASSERT_TRUE(g.agregarRegistro(QStringLiteral("2 %1").arg(i), QStringLiteral("2"), QStringLiteral("PERCEPTOR"),
                                      QStringLiteral("K_%1").arg(i), i == 1 ? QString() : QStringLiteral("K_1")))
            << i;
}

} // namespace

// At a million records a key is found and its group built with at most one block of the index
// read back, the key found last and a key of the block just read with none: the cost of a
// record does not grow with the declarant.
TEST(GruposAceptados, AKeyIsFoundWithAtMostOneBlockRead)
{
    rt::testing::ScratchFolders carpetas;
    GruposAceptados g;
    g.setDivisor(dividir);
    constexpr int kRegistros = 1000000;
    llenar(g, kRegistros);
    ASSERT_EQ(g.count(), kRegistros);
    const auto leidos = [&](auto&& paso) {
        const std::int64_t antes = g.bloquesLeidos();
        paso();
        return g.bloquesLeidos() - antes;
    };
    // Block edges, the first and the last keys, the block being filled, and leaps across.
    for (int n : {500000, 1, 2, 4096, 4097, 4098, 8192, 999424, 999425, 1000000, 262144, 524288, 524289, 777777, 3}) {
        const QString clave = QStringLiteral("K_%1").arg(n);
        const auto buscar = [&] {
            EXPECT_TRUE(g.contains(clave));
            EXPECT_EQ(g.object<clsDatoImp>(clave)->colMac()->item(QStringLiteral("LINEA")).toText(),
                      QStringLiteral("2 %1").arg(n));
        };
        EXPECT_LE(leidos(buscar), 1) << n;
        EXPECT_EQ(leidos(buscar), 0) << n;
        const int vecina = n % 4096 == 0 ? n - 1 : n + 1;
        if (vecina <= kRegistros && (vecina - 1) / 4096 == (n - 1) / 4096) {
            EXPECT_EQ(leidos([&] { EXPECT_TRUE(g.contains(QStringLiteral("K_%1").arg(vecina))); }), 0) << vecina;
        }
    }
    for (const char* ausente : {"K_1000001", "K_0", "K_", "OTRA"})
        EXPECT_EQ(leidos([&] { EXPECT_FALSE(g.contains(QString::fromLatin1(ausente))); }), 0) << ausente;
    // The import's walk: each group and the next, each with its parent, reads each block once.
    EXPECT_LE(leidos([&] {
                  for (int i = 409601; i <= 409600 + 2 * 4096; ++i) {
                      ASSERT_EQ(g.object<clsDatoImp>(i)->strClavePadre, QStringLiteral("K_1"));
                      ASSERT_TRUE(g.contains(QStringLiteral("K_1")));
                      g.object<clsDatoImp>(QStringLiteral("K_1"));
                  }
              }),
              3);
}

// Keys held as text and numbered keys out of order, in runs across the blocks' edges, are found
// under their own text, and no other key is.
TEST(GruposAceptados, KeysOfAnotherFormAcrossBlocks)
{
    rt::testing::ScratchFolders carpetas;
    GruposAceptados g;
    g.setDivisor(dividir);
    QStringList claves;
    for (int i = 1; i <= 4000; ++i)
        claves << QStringLiteral("K_%1").arg(i);
    for (int i = 0; i < 5000; ++i)
        claves << QStringLiteral("OTRA_%1").arg(i);
    for (int i = 4001; i <= 9000; ++i)
        if (i != 4500 && i != 8192)
            claves << QStringLiteral("K_%1").arg(i) << QStringLiteral("T%1").arg(i);
    claves << QStringLiteral("K_4500") << QStringLiteral("K_8192");
    for (const QString& c : std::as_const(claves))
        ASSERT_TRUE(g.agregarRegistro(c, QStringLiteral("2"), QStringLiteral("PERCEPTOR"), c, QString())) << c.toStdString();
    EXPECT_FALSE(g.agregarRegistro(QStringLiteral("K_5"), QStringLiteral("2"), QStringLiteral("PERCEPTOR"),
                                   QStringLiteral("K_5"), QString()));
    ASSERT_EQ(g.count(), claves.size());
    for (int i = 0; i < claves.size(); ++i) {
        ASSERT_TRUE(g.contains(claves[i])) << claves[i].toStdString();
        EXPECT_EQ(g.object<clsDatoImp>(claves[i])->colMac()->item(QStringLiteral("LINEA")).toText(), claves[i]);
        EXPECT_EQ(g.object<clsDatoImp>(i + 1)->strClave, claves[i]);
    }
    for (const char* ausente : {"K_9001", "K_0", "OTRA_5000", "T4000", "T4500", "K_04001"})
        EXPECT_FALSE(g.contains(QString::fromLatin1(ausente))) << ausente;
}
