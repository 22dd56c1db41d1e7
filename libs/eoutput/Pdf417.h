#pragma once
// A PDF417 symbol built codeword by codeword: byte compaction of the data, the Macro PDF417
// control block that places a symbol in its sequence, Reed-Solomon error correction over
// GF(929), row indicators and the bars and spaces of the three clusters.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace pdf417 {

constexpr int kCodewordValues = 929;
constexpr int kMinRows = 3;
constexpr int kMaxRows = 90;
constexpr int kMaxColumns = 30;
constexpr int kMaxCodewords = 928;  // in one symbol, error correction included
constexpr int kMaxLevel = 8;
constexpr int kMaxSegments = 99999;

// Bar and space widths of codeword value v in cluster 0, 3 or 6 (column 0, 1 or 2), as eight
// decimal digits from the first bar to the last space.
extern const std::uint32_t kSymbolCharacters[kCodewordValues][3];

// Special codewords.
enum : int {
    kTextLatch = 900,  // also the pad codeword
    kByteLatch = 901,
    kByteLatch6 = 924,
    kMacroOptionalField = 923,
    kMacroTerminator = 922,
    kMacroControlBlock = 928,
};

// Byte compaction of `bytes`, its latch first (none for no bytes): six bytes go into five
// codewords; a tail shorter than six takes one codeword a byte.
std::vector<int> byteCompaction(const QByteArray& bytes);
// How many codewords byteCompaction gives for `bytes` bytes.
int byteCompactionLength(qsizetype bytes);
// The most bytes whose byte compaction takes at most `codewords` codewords.
qsizetype bytesFitting(int codewords);

// One symbol's place in a Macro PDF417 sequence.
struct Segment {
    int index = 0;            // from 0
    int count = 1;            // symbols in the sequence
    std::vector<int> fileId;  // codewords 0 to 899, the same in every symbol of the sequence
};
// The control block: segment index, file identifier, segment count and, in the last symbol,
// the last-segment marker.
std::vector<int> macroControlBlock(const Segment& segment);
// Length of that block for a segment of a sequence of `count` symbols with an id of
// `idLength` codewords.
int macroControlBlockLength(int count, int idLength, bool last);

// Error correction codewords of a level (0 to 8).
constexpr int correctionCount(int level) { return 2 << level; }
// The correction codewords of `data` (length descriptor included) at `level`, in symbol order.
std::vector<int> errorCorrection(const std::vector<int>& data, int level);

// The codewords of a whole symbol, row after row, left to right.
struct Symbol {
    int rows = 0;
    int columns = 0;
    int level = 0;
    std::vector<int> codewords;
};
// Length descriptor, data, pad codewords, control block and error correction in a grid of
// rows x columns; nothing when they do not fit or the grid is outside the symbology.
std::optional<Symbol> makeSymbol(const std::vector<int>& data, const std::vector<int>& control, int rows,
                                 int columns, int level);
// Codeword of the left or right row indicator of a row.
int rowIndicator(const Symbol& symbol, int row, bool left);
// The symbol drawn as a two-colour image (index 1 dark) with a quiet zone all round.
QImage draw(const Symbol& symbol, int moduleWidth, int rowHeight, int quietModules);

} // namespace pdf417
