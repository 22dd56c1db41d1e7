#include "Dcl.h"
#include "PDF.h"
#include "PdfEncoder.h"
#include "ReadBarcode.h"
#include "TestFiles.h"
#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace eouttest;

namespace {

ZXing::Result read(const QString& path)
{
    QImage img;
    return img.load(path, "BMP") ? readPdf417(img) : ZXing::Result();
}

// Reads every block of a run: each must be a valid symbol in place in a Macro PDF417 sequence
// of intNum_Bloques symbols with one file id; the sequence joined and exploded gives `input`.
void expectSequence(const clsPDF& pdf, const QByteArray& input)
{
    const int n = pdf.intNum_Bloques();
    ZXing::Results results;
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(i);
        const QString image = pdf.strNF_Bloque(std::int16_t(i)).value();
        EXPECT_TRUE(QFileInfo(image).fileName().startsWith("KDV"));
        EXPECT_TRUE(readFile(image).startsWith("BM"));
        const ZXing::Result r = read(image);
        ASSERT_TRUE(r.isValid());
        EXPECT_EQ(r.sequenceIndex(), i - 1);
        EXPECT_EQ(r.sequenceSize(), n);
        EXPECT_EQ(r.isLastInSequence(), i == n);
        EXPECT_FALSE(r.sequenceId().empty());
        if (!results.empty()) {
            EXPECT_EQ(r.sequenceId(), results.front().sequenceId());
        }
        results.push_back(r);
    }
    const ZXing::Result joined = ZXing::MergeStructuredAppendSequence(results);
    ASSERT_TRUE(joined.isValid());
    QByteArray exploded;
    ASSERT_EQ(dcl::explode(bytesOf(joined), exploded), 0);
    EXPECT_EQ(exploded, input);
}

QStringList kdvFiles(const QString& folder)
{
    return QDir(folder).entryList({"KDV*"}, QDir::Files);
}

class Barcodes : public ::testing::Test {
protected:
    void SetUp() override { pdfenc::reset(); }
    void TearDown() override { pdfenc::testing::failImageOfBlock(0); }
    QString source(const QByteArray& bytes)
    {
        const QString path = folders.file("datos.txt");
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    QString tempFolder() const { return folders.path() + "/tmp"; }
    rt::testing::ScratchFolders folders;
    rt::ScopedRecordingBoxes boxes;
};

// Compresses to about 3.6 KB: four full blocks at 58 rows.
const QByteArray kFourBlocks = randomBytes(2500, 42);

} // namespace

TEST_F(Barcodes, EveryBlockDecodesToItsShareOfTheCompressedData)
{
    const QString src = source(kFourBlocks);
    const QByteArray compressed = dcl::implode(kFourBlocks, dcl::Mode::Ascii, 4096);
    QStringList images;
    {
        clsPDF pdf;
        pdf.booBorrarBMPsCreados(false);
        pdf.intNum_Maximo_Bloques(8);
        pdf.strNF_Origen("  " + src + " ");
        EXPECT_EQ(pdf.strNF_Origen(), src);
        ASSERT_TRUE(pdf.booGenerar());
        EXPECT_TRUE(pdf.booGenerado());
        EXPECT_EQ(pdf.intError(), 0);
        const int n = pdf.intNum_Bloques();
        ASSERT_GE(n, 3);
        EXPECT_FALSE(pdf.strNF_Bloque(0).has_value());
        EXPECT_FALSE(pdf.strNF_Bloque(std::int16_t(n + 1)).has_value());

        for (int i = 1; i <= n; ++i)
            images << pdf.strNF_Bloque(std::int16_t(i)).value();
        expectSequence(pdf, kFourBlocks);
        // Every block but the last fills its symbol: the blocks hold the compressed data in order.
        QByteArray joined;
        for (const QString& image : images)
            joined += bytesOf(read(image));
        EXPECT_EQ(joined, compressed);
    }
    // Deletion was turned off: the images outlive the object; the compressed work file is gone.
    for (const QString& image : images)
        EXPECT_TRUE(QFileInfo::exists(image));
    EXPECT_EQ(kdvFiles(tempFolder()).size(), images.size());

    clsPDF owner;
    owner.intNum_Maximo_Bloques(8);
    owner.strNF_Origen(src);
    ASSERT_TRUE(owner.booGenerar());
    const QString kept = owner.strNF_Bloque(1).value();
    ASSERT_TRUE(owner.booGenerar());  // a second run forgets the first run's images
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_NE(owner.strNF_Bloque(1).value(), kept);
    const QString second = owner.strNF_Bloque(1).value();
    owner.Borrar();
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(owner.intNum_Bloques(), 0);
}

TEST_F(Barcodes, SmallDataIsASequenceOfOne)
{
    const QByteArray text = sampleText(400);
    clsPDF pdf;
    pdf.strNF_Origen(source(text));
    ASSERT_TRUE(pdf.booGenerar());
    ASSERT_EQ(pdf.intNum_Bloques(), 1);
    expectSequence(pdf, text);
    // The single symbol is only as wide as its data needs, at the rows asked for.
    QImage one;
    ASSERT_TRUE(one.load(pdf.strNF_Bloque(1).value(), "BMP"));
    QImage full;
    clsPDF big;
    big.intNum_Maximo_Bloques(8);
    big.strNF_Origen(source(kFourBlocks));
    ASSERT_TRUE(big.booGenerar());
    ASSERT_TRUE(full.load(big.strNF_Bloque(1).value(), "BMP"));
    EXPECT_EQ(one.height(), full.height());
    EXPECT_LT(one.width(), full.width());
}

TEST_F(Barcodes, LongSequencesCountPastTwoDigits)
{
    // Over a hundred blocks: the segment count takes another codeword in every control block.
    const QByteArray data = randomBytes(110 * 1000, 7);
    clsPDF pdf;
    pdf.intNum_Maximo_Bloques(32767);
    pdf.strNF_Origen(source(data));
    ASSERT_TRUE(pdf.booGenerar());
    const int n = pdf.intNum_Bloques();
    ASSERT_GT(n, 99);
    for (int i : {1, n - 1, n}) {
        SCOPED_TRACE(i);
        const ZXing::Result r = read(pdf.strNF_Bloque(std::int16_t(i)).value());
        ASSERT_TRUE(r.isValid());
        EXPECT_EQ(r.sequenceIndex(), i - 1);
        EXPECT_EQ(r.sequenceSize(), n);
    }
}

TEST_F(Barcodes, TooManyBlocksFailsWithCode30AndLeavesNoFile)
{
    clsPDF pdf;  // default: at most one block
    pdf.strNF_Origen(source(kFourBlocks));
    EXPECT_FALSE(pdf.booGenerar());
    EXPECT_EQ(pdf.intError(), 30);
    EXPECT_EQ(pdf.intNum_Bloques(), 0);
    EXPECT_TRUE(kdvFiles(tempFolder()).isEmpty());

    // The code stays after a later success.
    pdf.intNum_Maximo_Bloques(8);
    pdf.strNF_Origen(source(kFourBlocks));
    ASSERT_TRUE(pdf.booGenerar());
    const std::int16_t n = pdf.intNum_Bloques();
    EXPECT_EQ(pdf.intError(), 30);

    // Exactly the largest number of blocks is accepted.
    clsPDF exact;
    exact.intNum_Maximo_Bloques(n);
    exact.strNF_Origen(source(kFourBlocks));
    EXPECT_TRUE(exact.booGenerar());
    EXPECT_EQ(exact.intNum_Bloques(), n);
}

TEST_F(Barcodes, AnyBlockWhoseImageFailsFailsTheRun)
{
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        pdfenc::testing::failImageOfBlock(failing);
        clsPDF pdf;
        pdf.intNum_Maximo_Bloques(8);
        pdf.strNF_Origen(source(kFourBlocks));
        EXPECT_FALSE(pdf.booGenerar());
        EXPECT_FALSE(pdf.booGenerado());
        EXPECT_EQ(pdf.intNum_Bloques(), failing);
    }
}

TEST_F(Barcodes, NothingHappensWithoutASource)
{
    clsPDF pdf;
    EXPECT_FALSE(pdf.booGenerar());
    EXPECT_EQ(pdf.intError(), 0);
    pdf.strNF_Origen("   ");
    EXPECT_FALSE(pdf.booIniciado());
    EXPECT_FALSE(pdf.booGenerar());
    EXPECT_TRUE(kdvFiles(tempFolder()).isEmpty());

    // Setting a source reserves the compressed-data file at once.
    pdf.strNF_Origen(source("x"));
    EXPECT_TRUE(pdf.booIniciado());
    EXPECT_EQ(kdvFiles(tempFolder()).size(), 1);
    EXPECT_EQ(boxes->count(), 0u);
}

TEST_F(Barcodes, RefusedRowSettingGivesCode20)
{
    for (std::int16_t rows : {std::int16_t(2), std::int16_t(91)}) {
        clsPDF pdf;
        pdf.intFormato(rows);
        pdf.strNF_Origen(source("datos"));
        EXPECT_FALSE(pdf.booGenerar());
        EXPECT_EQ(pdf.intError(), 20);
    }
}

TEST_F(Barcodes, BlocksSplitAtTheirRoomExactly)
{
    // At 58 rows a full block holds 948 bytes and the last one 946 (it also carries the
    // last-segment marker); data of just over the room splits so that no block is empty.
    struct Case {
        int bytes, blocks;
    } cases[] = {{1, 1}, {946, 1}, {947, 2}, {948, 2}, {1894, 2}, {1895, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QByteArray data = randomBytes(c.bytes, unsigned(c.bytes));
        const QString packed = folders.file("datos.kdv");
        ASSERT_TRUE(writeFile(packed, data));
        pdfenc::reset();
        ASSERT_EQ(pdfenc::PDFSetRowCol(58, 0), 1);
        pdfenc::MPDFEnable();
        ASSERT_EQ(pdfenc::PDFOutputAsDIBFile(6553601, 0), 1);
        pdfenc::Record input;
        pdfenc::Record output;
        ASSERT_EQ(pdfenc::MakeFilenameObject(input, pdfenc::DataRecord, packed), 1);
        ZXing::Results results;
        for (int i = 1; pdfenc::PDFEncode(input, 0) > 0; ++i) {
            const QString image = folders.file(QString("bloque%1.bmp").arg(i));
            std::int32_t value = 0;
            ASSERT_EQ(pdfenc::MakeFilenameObject(output, pdfenc::ImageRecord, image), 1);
            ASSERT_EQ(pdfenc::PDFMakeImage(output, value), 0);
            results.push_back(read(image));
            ASSERT_TRUE(results.back().isValid());
            EXPECT_FALSE(bytesOf(results.back()).isEmpty());
        }
        EXPECT_EQ(pdfenc::MPDFQueryBlockCount(), c.blocks);
        ASSERT_EQ(int(results.size()), c.blocks);
        EXPECT_EQ(bytesOf(ZXing::MergeStructuredAppendSequence(results)), data);
    }
}
