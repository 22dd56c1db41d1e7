#include "PdfEncoder.h"

#include "Pdf417.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <optional>

namespace pdfenc {
namespace {

using pdf417::kMaxCodewords;
using pdf417::kMaxColumns;
using pdf417::kMaxRows;
using pdf417::kMinRows;
constexpr int kDotsPerMetre = 7874;  // 200 dpi: two pixels per module give 0.254 mm
constexpr int kModulePixels = 2;
constexpr int kRowModules = 3;       // row height: three module widths
constexpr int kQuietModules = 2;
constexpr int kFileIdLength = 2;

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

std::optional<pdf417::Symbol>& current()
{
    static std::optional<pdf417::Symbol> s;
    return s;
}

int g_currentBlock = 0;
int g_failingBlock = 0;

// The grid of a full symbol, and which of its sides a smaller block may shrink.
struct Grid {
    int rows = 0;
    int columns = 0;
    bool fewerRows = false;
    bool fewerColumns = false;
};

Grid fullGrid()
{
    const Settings& s = settings();
    if (s.rows > 0 && s.columns > 0)
        return {s.rows, s.columns, false, false};
    if (s.rows > 0)
        return {s.rows, std::min(kMaxColumns, kMaxCodewords / s.rows), false, true};
    if (s.columns > 0)
        return {std::min(kMaxRows, kMaxCodewords / s.columns), s.columns, true, false};
    return {kMaxCodewords / kMaxColumns, kMaxColumns, false, true};
}

// The smallest grid of the settings that holds `needed` codewords.
Grid gridFor(int needed)
{
    Grid g = fullGrid();
    if (g.fewerColumns)
        g.columns = std::clamp((needed + g.rows - 1) / g.rows, 1, g.columns);
    if (g.fewerRows)
        g.rows = std::clamp((needed + g.columns - 1) / g.columns, kMinRows, g.rows);
    return g;
}

int eccLevel()
{
    const Grid g = fullGrid();
    const int total = g.rows * g.columns;
    for (int level = 0; level < pdf417::kMaxLevel; ++level)
        if (pdf417::correctionCount(level) * 100 >= settings().eccPercent * total)
            return level;
    return pdf417::kMaxLevel;
}

int controlLength(int count, bool last)
{
    return settings().macro ? pdf417::macroControlBlockLength(count, kFileIdLength, last) : 0;
}

// The blocks `size` bytes of data take with the settings in force, with the bytes of a full
// block and of the last one; 0 when they cannot be split.
int countBlocks(qsizetype size, qsizetype& perBlock, qsizetype& inLast)
{
    const Grid full = fullGrid();
    const int room = full.rows * full.columns - pdf417::correctionCount(eccLevel()) - 1;
    int count = 1;
    // The control block grows with the digits of the count: settle the count first.
    for (int guess = 1;;) {
        perBlock = pdf417::bytesFitting(room - controlLength(guess, false));
        inLast = pdf417::bytesFitting(room - controlLength(guess, true));
        if (room - controlLength(guess, true) < 0)
            return 0;
        if (size <= inLast)
            count = 1;
        else if (perBlock <= 0)
            return 0;
        else
            count = int(std::min<qsizetype>(pdf417::kMaxSegments + 1, 1 + (size - inLast + perBlock - 1) / perBlock));
        if (count > pdf417::kMaxSegments)
            return 0;
        if (controlLength(count, false) == controlLength(guess, false))
            return count;
        guess = count;
    }
}

// Splits the data into blocks: every one but the last fills a whole symbol.
bool splitBlocks(Record& r)
{
    r.blocks.clear();
    const QByteArray digest = QCryptographicHash::hash(r.data, QCryptographicHash::Md5);
    r.fileId = {(quint8(digest[0]) << 8 | quint8(digest[1])) % 900, (quint8(digest[2]) << 8 | quint8(digest[3])) % 900};
    const qsizetype size = r.data.size();
    qsizetype perBlock = 0;
    qsizetype inLast = 0;
    const int count = countBlocks(size, perBlock, inLast);
    if (count == 0)
        return false;
    std::vector<qsizetype> sizes(std::size_t(count), perBlock);
    qsizetype last = size - perBlock * (count - 1);
    if (last < 1 && count > 1) {
        // The full blocks took it all: the last one gets a byte or two of the one before.
        sizes[std::size_t(count - 2)] -= 1 - last;
        last = 1;
    }
    sizes.back() = last;
    qsizetype at = 0;
    for (const qsizetype n : sizes) {
        r.blocks.push_back(r.data.mid(at, n));
        at += n;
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
    const std::vector<int> data = pdf417::byteCompaction(input.blocks[std::size_t(input.next)]);
    std::vector<int> control;
    if (settings().macro)
        control = pdf417::macroControlBlock({input.next, count, input.fileId});
    const int level = eccLevel();
    const Grid grid = gridFor(1 + int(data.size() + control.size()) + pdf417::correctionCount(level));
    std::optional<pdf417::Symbol> symbol = pdf417::makeSymbol(data, control, grid.rows, grid.columns, level);
    if (!symbol)
        return -3;
    current() = std::move(symbol);
    g_currentBlock = ++input.next;
    return input.next;
}

std::int32_t MPDFQueryBlockCount() { return settings().lastCount; }

std::int32_t MPDFBlocksForSize(qint64 size)
{
    qsizetype perBlock = 0;
    qsizetype inLast = 0;
    return countBlocks(qsizetype(size), perBlock, inLast);
}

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
    if (output.kind != ImageRecord || output.path.isEmpty() || !current() || !settings().bmpOutput)
        return -1;
    if (g_failingBlock != 0 && g_failingBlock == g_currentBlock)
        return -4;
    QImage image = pdf417::draw(*current(), kModulePixels, kRowModules * kModulePixels, kQuietModules);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    return image.save(output.path, "BMP") ? 0 : -3;
}

} // namespace pdfenc
