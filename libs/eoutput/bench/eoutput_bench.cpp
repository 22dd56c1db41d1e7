// Throughput of the compression codec and of the whole barcode run on a 1 MB data file,
// beside zlib's deflate of the same bytes.
#include "Dcl.h"
#include "PDF.h"
#include "PdfEncoder.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <zlib.h>

namespace {

constexpr int kSize = 1 << 20;

// Fixed-width records like those of a data file, with varying names and amounts.
const QByteArray& sample()
{
    static const QByteArray data = [] {
        std::mt19937 gen(2003);
        const char* names[] = {"ETXEBERRIA GOMEZ JON", "INDUSTRIAS DEL NORTE SA", "LOPEZ ARANA MIREN",
                               "EJEMPLO Y ASOCIADOS SL", "ZUBIZARRETA URIBE ANE"};
        QByteArray b;
        while (b.size() < kSize) {
            QByteArray line = "2188 2003 A" + QByteArray::number(10000000 + int(gen() % 89999999)) + "B "
                + QByteArray(names[gen() % 5]).leftJustified(40, ' ')
                + QByteArray::number(qlonglong(gen() % 100000000)).rightJustified(13, '0')
                + (gen() % 7 == 0 ? "N" : " ") + QByteArray::number(int(gen() % 53)).rightJustified(2, '0')
                + QByteArray(60, ' ') + "\r\n";
            b += line;
        }
        b.truncate(kSize);
        return b;
    }();
    return data;
}

void BM_Implode(benchmark::State& state)
{
    qint64 out = 0;
    for (auto _ : state) {
        const QByteArray packed = dcl::implode(sample(), dcl::Mode::Ascii, 4096);
        out = packed.size();
        benchmark::DoNotOptimize(packed.constData());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    state.counters["ratio"] = double(out) / kSize;
}
BENCHMARK(BM_Implode)->Unit(benchmark::kMillisecond);

void BM_Explode(benchmark::State& state)
{
    const QByteArray packed = dcl::implode(sample(), dcl::Mode::Ascii, 4096);
    for (auto _ : state) {
        QByteArray back;
        dcl::explode(packed, back);
        benchmark::DoNotOptimize(back.constData());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_Explode)->Unit(benchmark::kMillisecond);

void BM_ZlibDeflate(benchmark::State& state)
{
    std::vector<Bytef> out(compressBound(kSize));
    uLongf size = 0;
    for (auto _ : state) {
        size = uLongf(out.size());
        compress2(out.data(), &size, reinterpret_cast<const Bytef*>(sample().constData()), kSize,
                  Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    state.counters["ratio"] = double(size) / kSize;
}
BENCHMARK(BM_ZlibDeflate)->Unit(benchmark::kMillisecond);

void BM_CompressAndBarcode(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString src = dir.path() + "/datos.txt";
    {
        QFile f(src);
        f.open(QIODevice::WriteOnly);
        f.write(sample());
    }
    int blocks = 0;
    for (auto _ : state) {
        clsPDF pdf;
        pdf.intNum_Maximo_Bloques(32767);
        pdf.strNF_Origen(src);
        if (!pdf.booGenerar())
            state.SkipWithError("barcode run failed");
        blocks = pdf.intNum_Bloques();
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    state.counters["blocks"] = blocks;
}
BENCHMARK(BM_CompressAndBarcode)->Unit(benchmark::kMillisecond)->Iterations(3);


// Encoding and drawing alone, per barcode block, on 64 KB of compressed data at the rows the
// print module asks for (58, ten percent correction).
void BM_EncodeBlock(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString packed = dir.path() + "/datos.kdv";
    const QString image = dir.path() + "/bloque.bmp";
    {
        QFile f(packed);
        f.open(QIODevice::WriteOnly);
        f.write(dcl::implode(sample(), dcl::Mode::Ascii, 4096).left(64 * 1024));
    }
    pdfenc::reset();
    pdfenc::PDFSetDimType(0);
    pdfenc::PDFSetRowCol(58, 0);
    pdfenc::PDFSetECCPercent(10);
    pdfenc::MPDFEnable();
    pdfenc::MPDFBlockCount(-1);
    pdfenc::PDFOutputAsDIBFile(6553601, 0);
    std::int64_t blocks = 0;
    for (auto _ : state) {
        pdfenc::Record input;
        pdfenc::Record output;
        pdfenc::MakeFilenameObject(input, pdfenc::DataRecord, packed);
        while (pdfenc::PDFEncode(input, 0) > 0) {
            std::int32_t value = 0;
            pdfenc::MakeFilenameObject(output, pdfenc::ImageRecord, image);
            if (pdfenc::PDFMakeImage(output, value) != 0)
                state.SkipWithError("image not written");
            ++blocks;
        }
        pdfenc::PDFAbort(input);
    }
    state.counters["blocks"] = double(blocks) / double(state.iterations());
    state.counters["time_per_block"] = benchmark::Counter(double(blocks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EncodeBlock)->Unit(benchmark::kMillisecond);

} // namespace
