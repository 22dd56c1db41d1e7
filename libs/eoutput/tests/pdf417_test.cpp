#include "Pdf417.h"
#include "ReadBarcode.h"
#include "TestFiles.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace eouttest;

namespace {

// Value of a codeword polynomial (first codeword highest degree) at x, in GF(929).
int evaluate(const std::vector<int>& codewords, long long x)
{
    long long v = 0;
    for (const int c : codewords)
        v = (v * x + c) % 929;
    return int(v);
}

} // namespace

TEST(Pdf417, SymbolCharactersAreThoseOfTheirClusters)
{
    QSet<std::uint32_t> seen;
    for (int v = 0; v < pdf417::kCodewordValues; ++v) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(QString("value %1 cluster %2").arg(v).arg(c * 3).toStdString());
            std::uint32_t p = pdf417::kSymbolCharacters[v][c];
            int w[8];
            int modules = 0;
            for (int i = 7; i >= 0; --i, p /= 10) {
                w[i] = int(p % 10);
                EXPECT_TRUE(w[i] >= 1 && w[i] <= 6);
                modules += w[i];
            }
            EXPECT_EQ(p, 0u);
            EXPECT_EQ(modules, 17);
            EXPECT_EQ(((w[0] - w[2] + w[4] - w[6]) % 9 + 9) % 9, c * 3);
            seen.insert(pdf417::kSymbolCharacters[v][c]);
        }
    }
    EXPECT_EQ(seen.size(), 3 * pdf417::kCodewordValues);

    // The symbology's worked example: its first row in cluster 0 and the start of the second
    // in cluster 3.
    const std::pair<int, std::uint32_t> row0[] = {{0, 31111136}, {5, 51111251}, {453, 31312223},
                                                 {178, 51211142}, {2, 51111152}};
    for (const auto& [value, pattern] : row0)
        EXPECT_EQ(pdf417::kSymbolCharacters[value][0], pattern) << value;
    EXPECT_EQ(pdf417::kSymbolCharacters[5][1], 41111315u);
    EXPECT_EQ(pdf417::kSymbolCharacters[121][1], 41131115u);
}

TEST(Pdf417, ErrorCorrectionMakesEveryRootVanish)
{
    // The worked example of the symbology: "PDF417" at level 1.
    EXPECT_EQ(pdf417::errorCorrection({5, 453, 178, 121, 239}, 1), std::vector<int>({452, 327, 657, 619}));

    std::mt19937 gen(929);
    for (int level = 0; level <= pdf417::kMaxLevel; ++level) {
        SCOPED_TRACE(level);
        std::vector<int> word(std::size_t(1 + gen() % 300));
        for (int& c : word)
            c = int(gen() % 929);
        const std::vector<int> ec = pdf417::errorCorrection(word, level);
        ASSERT_EQ(int(ec.size()), pdf417::correctionCount(level));
        word.insert(word.end(), ec.begin(), ec.end());
        long long root = 1;
        for (int i = 1; i <= pdf417::correctionCount(level); ++i) {
            root = root * 3 % 929;
            ASSERT_EQ(evaluate(word, root), 0) << "root 3^" << i;
        }
    }
}

TEST(Pdf417, ByteCompactionLengths)
{
    for (int n = 0; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const std::vector<int> cw = pdf417::byteCompaction(randomBytes(n, unsigned(n)));
        EXPECT_EQ(int(cw.size()), pdf417::byteCompactionLength(n));
        if (n > 0) {
            EXPECT_EQ(cw.front(), n % 6 == 0 ? pdf417::kByteLatch6 : pdf417::kByteLatch);
        }
        for (const int c : cw)
            EXPECT_LT(c, 929);
    }
    // bytesFitting is the largest count whose compaction fits.
    for (int room = 0; room <= 40; ++room) {
        SCOPED_TRACE(room);
        const qsizetype n = pdf417::bytesFitting(room);
        EXPECT_LE(pdf417::byteCompactionLength(n), room);
        EXPECT_GT(pdf417::byteCompactionLength(n + 1), room);
    }
}

TEST(Pdf417, SymbolsOfEveryShapeReadBack)
{
    struct Case {
        int rows, columns, level, bytes;
        pdf417::Segment segment;
    } cases[] = {
        {3, 4, 0, 0, {0, 1, {7}}},
        {4, 5, 0, 1, {0, 1, {0, 899}}},
        {5, 30, 2, 60, {2, 3, {1, 2}}},
        {13, 7, 3, 36, {41, 42, {100}}},
        {58, 16, 6, 942, {0, 4, {311, 27}}},
        {58, 16, 6, 941, {3, 4, {311, 27}}},
        {90, 10, 4, 600, {99998, 99999, {1, 2, 3}}},
        {30, 30, 8, 300, {0, 1, {5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1x%2 level %3").arg(c.rows).arg(c.columns).arg(c.level).toStdString());
        const QByteArray bytes = randomBytes(c.bytes, unsigned(c.rows));
        const auto symbol = pdf417::makeSymbol(pdf417::byteCompaction(bytes), pdf417::macroControlBlock(c.segment),
                                               c.rows, c.columns, c.level);
        ASSERT_TRUE(symbol.has_value());
        const ZXing::Result r = readPdf417(pdf417::draw(*symbol, 2, 6, 2));
        ASSERT_TRUE(r.isValid());
        EXPECT_EQ(bytesOf(r), bytes);
        EXPECT_EQ(r.sequenceIndex(), c.segment.index);
        EXPECT_EQ(r.sequenceSize(), c.segment.count);
        std::string id;
        for (const int v : c.segment.fileId)
            id += QString::asprintf("%03d", v).toStdString();
        EXPECT_EQ(r.sequenceId(), id);
    }

    // Data that does not fit, and grids outside the symbology, make no symbol.
    const std::vector<int> data = pdf417::byteCompaction(randomBytes(100, 1));
    EXPECT_FALSE(pdf417::makeSymbol(data, {}, 10, 8, 0).has_value());
    EXPECT_FALSE(pdf417::makeSymbol({}, {}, 2, 5, 0).has_value());
    EXPECT_FALSE(pdf417::makeSymbol({}, {}, 31, 30, 0).has_value());
    EXPECT_FALSE(pdf417::makeSymbol({}, {}, 10, 10, 9).has_value());
}
