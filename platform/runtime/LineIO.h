#pragma once
// Line reading and writing as the original's text files have it: a line ends at CR LF or
// at a lone CR; a lone LF stays inside the line. Lines are written with CR LF.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace rt {

// Reads the device ahead of the lines it gives, a large block at a time: while it reads, the
// device is its own.
class LineReader {
public:
    explicit LineReader(QIODevice& device) : m_dev(device) {}
    // Next raw line without its end; false at the end of the file.
    bool next(QByteArray& line);
    // Next line decoded from Windows-1252.
    bool next(QString& line);
    bool atEnd() const;

private:
    // More of the device after what is left of the block; false when it gave nothing.
    bool rellenar();

    QIODevice& m_dev;
    QByteArray m_bloque;     // bytes read from the device, from m_desde on not given yet
    qsizetype m_desde = 0;
    QByteArray m_bruto;  // the bytes of the line being decoded, their room kept from line to line
};

// Every line of a byte text (the same rule as LineReader).
QList<QByteArray> splitLines(const QByteArray& text);
// Reads a whole Windows-1252 file as lines; false when the file cannot be opened.
bool readLines(const QString& path, QStringList& lines);

// Writes text in Windows-1252 followed by CR LF; false on a failed write.
bool writeLine(QIODevice& device, const QString& line);
// Writes all lines (each with CR LF) to a new file; false on failure.
bool writeLines(const QString& path, const QStringList& lines);

} // namespace rt
