#include "PdfEncoder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <zint.h>

#include <algorithm>
#include <cstring>

namespace pdfenc {
namespace {

constexpr int kMaxCodewords = 928;
constexpr int kMaxColumns = 30;
constexpr int kMinRows = 3;
constexpr int kMaxRows = 90;
constexpr int kDotsPerMetre = 7874;  // 200 dpi: two pixels per module give 0.254 mm
constexpr int kLargestCount = 99999;

struct Settings {
    int dimType = 0;
    int rows = 0;
    int columns = 0;
    int eccPercent = 10;
    bool macro = false;
    int blockCount = -1;
    bool bmpOutput = false;
    std::int32_t lastCount = 0;
};

Settings& settings()
{
    static Settings s;
    return s;
}

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

Symbol& current()
{
    static Symbol s;
    return s;
}

int g_currentBlock = 0;
int g_failingBlock = 0;

int effectiveColumns()
{
    const Settings& s = settings();
    if (s.columns > 0)
        return s.columns;
    if (s.rows > 0)
        return std::min(kMaxColumns, kMaxCodewords / s.rows);
    return kMaxColumns;
}

int eccLevel()
{
    const int rows = settings().rows > 0 ? settings().rows : kMaxRows;
    const int total = std::min(kMaxCodewords, rows * effectiveColumns());
    for (int level = 0; level < 8; ++level)
        if ((2 << level) * 100 >= settings().eccPercent * total)
            return level;
    return 8;
}

// Encodes one block; index is 1-based, count 1 makes a plain symbol.
Symbol encode(const QByteArray& bytes, int index, int count, const QString& id, int& status)
{
    Symbol sym(ZBarcode_Create());
    sym->symbology = BARCODE_PDF417;
    sym->input_mode = DATA_MODE;
    sym->option_1 = eccLevel();
    sym->option_2 = settings().columns;
    sym->option_3 = settings().rows;
    sym->scale = 1.0f;
    sym->whitespace_width = 2;
    sym->whitespace_height = 2;
    if (settings().macro && count > 1) {
        sym->structapp.index = index;
        sym->structapp.count = count;
        const QByteArray idText = id.toLatin1();
        std::strncpy(sym->structapp.id, idText.constData(), sizeof(sym->structapp.id) - 1);
    }
    status = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                             int(bytes.size()));
    return sym;
}

bool fits(const QByteArray& bytes, int index, int count, const QString& id)
{
    int status = 0;
    encode(bytes, index, count, id, status);
    return status < ZINT_ERROR;
}

// Splits the data into blocks that each fill one symbol.
bool splitBlocks(Record& r)
{
    r.blocks.clear();
    const QByteArray digest = QCryptographicHash::hash(r.data, QCryptographicHash::Md5);
    r.fileId = QString::asprintf("%03d%03d", (quint8(digest[0]) << 8 | quint8(digest[1])) % 900,
                                 (quint8(digest[2]) << 8 | quint8(digest[3])) % 900);
    if (r.data.isEmpty())
        return true;
    const int rows = settings().rows > 0 ? settings().rows : kMaxRows;
    const int symbolCodewords = std::min(kMaxCodewords, rows * effectiveColumns());
    // Byte compaction packs 6 bytes into 5 codewords; leave room for the control block.
    const int room = symbolCodewords - (2 << eccLevel()) - 1 - 12;
    if (room <= 0)
        return false;
    const int estimate = std::max(1, room * 6 / 5);
    qsizetype at = 0;
    // A single-block sequence is a plain symbol: try that first.
    if (r.data.size() <= estimate && fits(r.data, 1, 1, r.fileId)) {
        r.blocks.push_back(r.data);
        return true;
    }
    int index = 1;
    while (at < r.data.size()) {
        int size = int(std::min<qsizetype>(estimate, r.data.size() - at));
        while (size > 0 && !fits(r.data.mid(at, size), index, kLargestCount, r.fileId))
            size -= std::max(1, size / 50);
        if (size <= 0)
            return false;
        r.blocks.push_back(r.data.mid(at, size));
        at += size;
        ++index;
        if (index > kLargestCount)
            return false;
    }
    return true;
}

} // namespace

void testing::failImageOfBlock(int block) { g_failingBlock = block; }

void reset()
{
    settings() = Settings();
    current().reset();
}

int PDFSetDimType(int type)
{
    if (type != 0)
        return 0;
    settings().dimType = type;
    return 1;
}

int PDFSetRowCol(int rows, int columns)
{
    if (rows != 0 && (rows < kMinRows || rows > kMaxRows))
        return 0;
    if (columns < 0 || columns > kMaxColumns)
        return 0;
    if (rows > 0 && columns > 0 && rows * columns > kMaxCodewords)
        return 0;
    settings().rows = rows;
    settings().columns = columns;
    return 1;
}

int PDFSetECCPercent(int percent)
{
    if (percent < 1 || percent > 90)
        return 0;
    settings().eccPercent = percent;
    return 1;
}

void MPDFEnable() { settings().macro = true; }

void MPDFBlockCount(int count) { settings().blockCount = count; }

int MakeFilenameObject(Record& record, int kind, const QString& path)
{
    record = Record();
    record.kind = kind;
    record.path = path;
    if (path.isEmpty())
        return 0;
    if (kind == DataRecord) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        record.data = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return 0;
        return 1;
    }
    return kind == ImageRecord ? 1 : 0;
}

int PDFEncode(Record& input, int)
{
    if (input.kind != DataRecord)
        return -1;
    if (!input.split) {
        if (!splitBlocks(input))
            return -2;
        input.split = true;
        settings().lastCount = std::int32_t(input.blocks.size());
    }
    if (input.next >= int(input.blocks.size()))
        return 0;
    const int count = int(input.blocks.size());
    int status = 0;
    Symbol sym = encode(input.blocks[std::size_t(input.next)], input.next + 1, count, input.fileId, status);
    if (status >= ZINT_ERROR)
        return -3;
    current() = std::move(sym);
    g_currentBlock = ++input.next;
    return input.next;
}

std::int32_t MPDFQueryBlockCount() { return settings().lastCount; }

void PDFAbort(Record& record)
{
    record.blocks.clear();
    record.data.clear();
    record.next = 0;
    record.split = false;
}

int PDFOutputAsDIBFile(std::int32_t value, int)
{
    settings().bmpOutput = (value & 0xFFFF) == 1;
    return settings().bmpOutput ? 1 : 0;
}

int PDFMakeImage(Record& output, std::int32_t&)
{
    zint_symbol* sym = current().get();
    if (output.kind != ImageRecord || output.path.isEmpty() || !sym || !settings().bmpOutput)
        return -1;
    if (g_failingBlock != 0 && g_failingBlock == g_currentBlock)
        return -4;
    if (ZBarcode_Buffer(sym, 0) >= ZINT_ERROR || !sym->bitmap)
        return -2;
    QImage image(sym->bitmap_width, sym->bitmap_height, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const unsigned char* px = sym->bitmap;
    for (int y = 0; y < sym->bitmap_height; ++y)
        for (int x = 0; x < sym->bitmap_width; ++x, px += 3)
            image.setPixel(x, y, px[0] < 128 ? 1 : 0);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    return image.save(output.path, "BMP") ? 0 : -3;
}

} // namespace pdfenc
