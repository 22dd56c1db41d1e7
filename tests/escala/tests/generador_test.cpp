/*
 * Checks the generator of scale-run files through the files it writes. One test compares whole
 * files by seed, one parses every record and adds up the perceptors to compare with the
 * declarant's record, and one covers failed writes. Each test works in its own temporary folder,
 * so they can run in any order.
 */
#include "GeneradorEscala.h"

#include "ProcesadorFicheros.h"
#include "clsValNIF.h"
#include "runtime/Text.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

QByteArray leer(const QString& f)
{
    QFile in(f);
    // EXPECT, since an ASSERT cannot return from a function with a result; a failed open is
    // reported and the read gives no bytes.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
}

TEST(GeneradorEscala, TheSameSeedWritesTheSameBytesAndAnotherSeedOthers)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.txt"), c = dir.filePath("c.txt");
    ASSERT_TRUE(escala::escribirFichero(a, 500, 7));
    ASSERT_TRUE(escala::escribirFichero(b, 500, 7));
    ASSERT_TRUE(escala::escribirFichero(c, 500, 8));
    EXPECT_EQ(leer(a), leer(b));
    EXPECT_NE(leer(a), leer(c));
    // One declarant plus 500 perceptors, each record 250 bytes and its CR LF.
    EXPECT_EQ(leer(a).size(), 501 * 252);
}

// Every record is one of the layout, of its length, with a valid NIF met once, and the
// declarant's totals are those of its perceptors.
TEST(GeneradorEscala, RecordsFitTheLayoutAndTheRulesOfTheReturn)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("d.txt");
    constexpr int n = 3000;
    ASSERT_TRUE(escala::escribirFichero(f, n, 2003));
    clsProcesadorFicheros fp;
    ASSERT_TRUE(fp.booFormatos_Cargar(QStringLiteral(TESVA_PROGRAM_DIR_PATH "/ModImp/_PRN/F_ENT.TXT")));
    const QList<QByteArray> lineas = leer(f).split('\n');
    ASSERT_EQ(lineas.size(), n + 2);  // the last line end leaves an empty last item
    std::set<QString> nifs;
    std::int64_t positivos = 0, negativos = 0, basePos = 0, baseNeg = 0, retenciones = 0;
    bool acentos = false;
    for (int i = 0; i <= n; ++i) {
        // Splitting at the line feed leaves the carriage return, which is cut off before the
        // offsets and length are checked.
        ASSERT_TRUE(lineas[i].endsWith('\r'));
        const QString l = rt::fromAnsi(lineas[i].chopped(1));
        ASSERT_EQ(l.size(), escala::kLongitudRegistro);
        rt::Collection errores;
        QString tipo;
        EXPECT_TRUE(fp.booVerificarRegistro_Extendida(l, errores, tipo)) << i;
        EXPECT_EQ(tipo.trimmed(), i == 0 ? u"1" : u"2");
        // The declarant's totals can only be compared once all the perceptors are summed, after
        // the loop.
        if (i == 0)
            continue;
        const QString nif = l.mid(17, 9);
        clsValNIF v;
        v.strValor(nif);
        EXPECT_TRUE(v.booVal_Correcto() && v.booPF()) << nif.toStdString();
        EXPECT_TRUE(nifs.insert(nif).second) << nif.toStdString();
        acentos = acentos || l.mid(35, 40).contains(QRegularExpression(QStringLiteral("[ÁÉÍÓÚÑ]")));
        // Two inner spaces mean at least three words in the name.
        EXPECT_GE(l.mid(35, 40).simplified().count(u' '), 2);
        const std::int64_t base = l.mid(126, 15).toLongLong(), ret = l.mid(146, 15).toLongLong();
        if (l.at(125) == u'N') {
            EXPECT_EQ(l.at(78), u'N');
            EXPECT_EQ(ret, 0);
            ++negativos;
            // The base is stored without its sign, which stands apart at 125, so the negative
            // total is a sum of magnitudes too.
            baseNeg += base;
        } else {
            EXPECT_EQ(l.mid(141, 5), u"01500");
            // 15 % in whole numbers, halves rounded up: a base of 1010 gives 15200 / 100 = 152.
            EXPECT_EQ(ret, (base * 15 + 50) / 100);
            ++positivos;
            basePos += base;
        }
        retenciones += ret;
    }
    EXPECT_TRUE(acentos);
    // Without both signs present, one branch of the loop would have checked nothing.
    EXPECT_GT(negativos, 0);
    EXPECT_GT(positivos, 0);
    const QByteArray d = lineas[0];
    EXPECT_EQ(d.mid(8, 9), "A48000012");
    EXPECT_EQ(d.mid(122, 9).toLongLong(), positivos);
    EXPECT_EQ(d.mid(131, 15).toLongLong(), basePos);
    EXPECT_EQ(d.mid(146, 9).toLongLong(), negativos);
    EXPECT_EQ(d.mid(155, 15).toLongLong(), baseNeg);
    EXPECT_EQ(d.mid(170, 15).toLongLong(), retenciones);
}

TEST(GeneradorEscala, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothing)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(escala::escribirFichero(dir.filePath("no/existe/d.txt"), 10, 1, &error));
    EXPECT_FALSE(error.isEmpty());
    // A negative count must fail even though the folder is writable, and create no file.
    EXPECT_FALSE(escala::escribirFichero(dir.filePath("d.txt"), -1, 1, &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("d.txt")));
}

} // namespace
