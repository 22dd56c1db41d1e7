#include "Pdf417.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pdf417 {
namespace {

constexpr int kPrime = 929;
constexpr int kGenerator = 3;  // primitive element of GF(929)
constexpr int kCharacterModules = 17;
constexpr std::uint32_t kStartPattern = 81111113;   // 17 modules
constexpr std::uint64_t kStopPattern = 711311121;   // 18 modules
constexpr int kStopModules = 18;

int mod(long long v)
{
    const long long r = v % kPrime;
    return int(r < 0 ? r + kPrime : r);
}

// Coefficients of prod (x - 3^i), i = 1..k, lowest degree first, without the leading 1.
const std::vector<int>& generator(int level)
{
    static const std::array<std::vector<int>, kMaxLevel + 1> polys = [] {
        std::array<std::vector<int>, kMaxLevel + 1> all;
        for (int level = 0; level <= kMaxLevel; ++level) {
            const int k = correctionCount(level);
            std::vector<int> g{1};  // lowest degree first, leading coefficient included
            long long root = 1;
            for (int i = 1; i <= k; ++i) {
                root = root * kGenerator % kPrime;
                std::vector<int> next(g.size() + 1, 0);
                for (std::size_t j = 0; j < g.size(); ++j) {
                    next[j + 1] = mod(next[j + 1] + g[j]);
                    next[j] = mod(next[j] - root * g[j]);
                }
                g = std::move(next);
            }
            g.pop_back();
            all[std::size_t(level)] = std::move(g);
        }
        return all;
    }();
    return polys[std::size_t(level)];
}

// Appends the runs of a width pattern (decimal digits, first a bar) to a row of modules.
void appendRuns(std::vector<bool>& modules, std::uint64_t pattern, int elements)
{
    std::array<int, 9> widths{};
    for (int i = elements - 1; i >= 0; --i) {
        widths[std::size_t(i)] = int(pattern % 10);
        pattern /= 10;
    }
    for (int i = 0; i < elements; ++i)
        modules.insert(modules.end(), std::size_t(widths[std::size_t(i)]), i % 2 == 0);
}

} // namespace

std::vector<int> byteCompaction(const QByteArray& bytes)
{
    std::vector<int> out;
    if (bytes.isEmpty())
        return out;
    out.reserve(std::size_t(byteCompactionLength(bytes.size())));
    out.push_back(bytes.size() % 6 == 0 ? kByteLatch6 : kByteLatch);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype groups = bytes.size() / 6;
    for (qsizetype g = 0; g < groups; ++g, p += 6) {
        std::uint64_t value = 0;
        for (int i = 0; i < 6; ++i)
            value = value << 8 | p[i];
        int five[5];
        for (int i = 4; i >= 0; --i) {
            five[i] = int(value % 900);
            value /= 900;
        }
        out.insert(out.end(), five, five + 5);
    }
    for (qsizetype i = groups * 6; i < bytes.size(); ++i)
        out.push_back(static_cast<unsigned char>(bytes[i]));
    return out;
}

int byteCompactionLength(qsizetype bytes)
{
    return bytes <= 0 ? 0 : int(1 + 5 * (bytes / 6) + bytes % 6);
}

qsizetype bytesFitting(int codewords)
{
    if (codewords <= 1)
        return 0;
    return 6 * qsizetype((codewords - 1) / 5) + (codewords - 1) % 5;
}

namespace {
// A number in numeric compaction: a leading 1 before its decimal digits, in base 900.
std::vector<int> numeric(long long digits, int width)
{
    long long value = 1;
    for (int i = 0; i < width; ++i)
        value *= 10;
    value += digits;
    std::vector<int> out;
    while (value > 0) {
        out.insert(out.begin(), int(value % 900));
        value /= 900;
    }
    return out;
}

int decimalWidth(int n)
{
    int w = 1;
    while (n >= 10) {
        n /= 10;
        ++w;
    }
    return w;
}
} // namespace

std::vector<int> macroControlBlock(const Segment& segment)
{
    std::vector<int> out{kMacroControlBlock};
    // The segment index always takes five digits, hence two codewords.
    const std::vector<int> index = numeric(segment.index, 5);
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), segment.fileId.begin(), segment.fileId.end());
    out.push_back(kMacroOptionalField);
    out.push_back(1);  // field 1: segment count
    const std::vector<int> count = numeric(segment.count, decimalWidth(segment.count));
    out.insert(out.end(), count.begin(), count.end());
    if (segment.index == segment.count - 1)
        out.push_back(kMacroTerminator);
    return out;
}

int macroControlBlockLength(int count, int idLength, bool last)
{
    return 1 + 2 + idLength + 2 + int(numeric(count, decimalWidth(count)).size()) + (last ? 1 : 0);
}

std::vector<int> errorCorrection(const std::vector<int>& data, int level)
{
    const std::vector<int>& g = generator(level);
    const std::size_t k = g.size();
    std::vector<int> r(k, 0);  // remainder of data * x^k by the generator, lowest degree first
    for (const int d : data) {
        const long long t = mod(d + r[k - 1]);
        for (std::size_t j = k - 1; j > 0; --j)
            r[j] = mod(r[j - 1] - t * g[j]);
        r[0] = mod(-t * g[0]);
    }
    std::vector<int> out(k);
    for (std::size_t j = 0; j < k; ++j)
        out[j] = mod(-r[k - 1 - j]);
    return out;
}

std::optional<Symbol> makeSymbol(const std::vector<int>& data, const std::vector<int>& control, int rows,
                                 int columns, int level)
{
    if (rows < kMinRows || rows > kMaxRows || columns < 1 || columns > kMaxColumns || level < 0
        || level > kMaxLevel || rows * columns > kMaxCodewords)
        return std::nullopt;
    const int ec = correctionCount(level);
    const int used = 1 + int(data.size()) + int(control.size()) + ec;
    if (used > rows * columns)
        return std::nullopt;
    Symbol s;
    s.rows = rows;
    s.columns = columns;
    s.level = level;
    s.codewords.reserve(std::size_t(rows * columns));
    s.codewords.push_back(rows * columns - ec);  // length descriptor: every codeword but correction
    s.codewords.insert(s.codewords.end(), data.begin(), data.end());
    s.codewords.insert(s.codewords.end(), std::size_t(rows * columns - used), kTextLatch);
    s.codewords.insert(s.codewords.end(), control.begin(), control.end());
    const std::vector<int> correction = errorCorrection(s.codewords, level);
    s.codewords.insert(s.codewords.end(), correction.begin(), correction.end());
    return s;
}

int rowIndicator(const Symbol& s, int row, bool left)
{
    const int base = 30 * (row / 3);
    const int rowsPart = (s.rows - 1) / 3;
    const int levelPart = s.level * 3 + (s.rows - 1) % 3;
    const int columnsPart = s.columns - 1;
    switch (row % 3) {
    case 0: return base + (left ? rowsPart : columnsPart);
    case 1: return base + (left ? levelPart : rowsPart);
    default: return base + (left ? columnsPart : levelPart);
    }
}

QImage draw(const Symbol& s, int moduleWidth, int rowHeight, int quietModules)
{
    const int modules = kCharacterModules * (s.columns + 3) + kStopModules;
    const int width = (modules + 2 * quietModules) * moduleWidth;
    const int height = s.rows * rowHeight + 2 * quietModules * moduleWidth;
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    std::vector<bool> line;
    line.reserve(std::size_t(modules));
    for (int r = 0; r < s.rows; ++r) {
        const int cluster = r % 3;
        line.clear();
        appendRuns(line, kStartPattern, 8);
        appendRuns(line, kSymbolCharacters[rowIndicator(s, r, true)][cluster], 8);
        for (int c = 0; c < s.columns; ++c)
            appendRuns(line, kSymbolCharacters[s.codewords[std::size_t(r * s.columns + c)]][cluster], 8);
        appendRuns(line, kSymbolCharacters[rowIndicator(s, r, false)][cluster], 8);
        appendRuns(line, kStopPattern, 9);
        const int top = quietModules * moduleWidth + r * rowHeight;
        uchar* first = image.scanLine(top);
        for (int m = 0; m < modules; ++m) {
            if (!line[std::size_t(m)])
                continue;
            for (int p = 0; p < moduleWidth; ++p) {
                const int x = (quietModules + m) * moduleWidth + p;
                first[x >> 3] |= uchar(0x80 >> (x & 7));
            }
        }
        for (int y = 1; y < rowHeight; ++y)
            std::memcpy(image.scanLine(top + y), first, std::size_t(image.bytesPerLine()));
    }
    return image;
}

} // namespace pdf417
