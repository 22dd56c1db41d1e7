#pragma once
// The Macro PDF417 encoder the barcode class drives: process-wide settings, an input record
// (the bytes to encode), an output record (the image file to write), block-by-block
// encoding and one bitmap (BMP) file per symbol.
//
// Mapping of the settings: dimension type 0 = rows and columns given by PDFSetRowCol (0 = the
// encoder chooses); the error-correction percentage picks the smallest PDF417 level whose
// correction codewords make at least that share of a full symbol; output value low word 1 =
// BMP files. Every block, a single one included, carries the Macro PDF417 segment index, file
// identifier and segment count, and the last one the last-segment marker. Every block but the
// last fills a whole symbol; the last one keeps the rows (or columns) and is as narrow as
// its data allows.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace pdfenc {

enum RecordKind : int { DataRecord = 1, ImageRecord = 2 };

// One encoder record; callers never look inside.
struct Record {
    int kind = 0;
    QString path;
    QByteArray data;
    std::vector<QByteArray> blocks;
    std::vector<int> fileId;
    int next = 0;  // blocks encoded so far
    bool split = false;
};

int PDFSetDimType(int type);
int PDFSetRowCol(int rows, int columns);
int PDFSetECCPercent(int percent);
void MPDFEnable();
void MPDFBlockCount(int count);
int MakeFilenameObject(Record& record, int kind, const QString& path);
// > 0: one more block encoded (its number); 0: nothing more; < 0: failure.
int PDFEncode(Record& input, int flags);
std::int32_t MPDFQueryBlockCount();
// The blocks a data record of `size` bytes takes with the settings in force (0: it cannot be
// split), known without reading it.
std::int32_t MPDFBlocksForSize(qint64 size);
void PDFAbort(Record& record);
int PDFOutputAsDIBFile(std::int32_t value, int flags);
// Writes the block encoded last into the output record's file; 0 on success.
int PDFMakeImage(Record& output, std::int32_t& value);

// Settings back to their initial state (for a fresh run in tests).
void reset();

namespace testing {
// Makes the image of block `block` (1-based) fail to be written; 0 turns it off.
void failImageOfBlock(int block);
}

} // namespace pdfenc
