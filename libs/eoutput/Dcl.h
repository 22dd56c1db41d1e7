#pragma once
// The data-compression-library stream format ("implode"): a two-byte header (literal mode,
// dictionary size as a power of two over 64) followed by a bit stream of literals and
// back-references that ends with a stop code. Used for barcode data and backup bodies.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace dcl {

enum class Mode : int { Binary = 0, Ascii = 1 };

// Result codes of the file-level calls, 0 meaning success.
enum Status : int {
    Ok = 0,
    BadDictionary = 1,   // dictionary size other than 1024, 2048 or 4096
    BadMode = 2,         // literal mode other than 0 or 1
    BadData = 3,         // the input is not a well-formed compressed stream
    ReadFailed = 4,
    WriteFailed = 5,
};

// Compresses `input` into a complete stream. `dictionary` is 1024, 2048 or 4096 bytes;
// any other value gives an empty result.
QByteArray implode(QByteArrayView input, Mode mode, int dictionary);

// Expands a complete stream into `output`; returns Ok or BadData.
int explode(QByteArrayView input, QByteArray& output);
// Expands a complete stream piece by piece into `sink`, which takes each piece and answers
// false to stop; returns Ok, BadData, or WriteFailed once the sink has stopped it.
int explode(QByteArrayView input, const std::function<bool(const char* data, qint64 size)>& sink);

} // namespace dcl

// File-level calls over the stream format: handles from createFile/openFile (0 or -1 on
// failure), whole file to whole file, 0 meaning success.
namespace dcl::files {

using Handle = long;
Handle createFile(const QString& path);  // creates or empties the file for writing
Handle openFile(const QString& path);    // opens an existing file for reading
// Compresses everything readable from `in` into `out`.
int compress(Handle in, Handle out, int dictionary, Mode mode);
void closeFile(Handle h);
// Expands the compressed file `source` into `destination` (written only when the whole
// source is well formed). With a `limit` of 0 or more, a stream that expands to more than
// `limit` bytes is stopped as soon as it passes it and fails as BadData.
int extractFile(const QString& source, const QString& destination, qint64 limit = -1);

} // namespace dcl::files
