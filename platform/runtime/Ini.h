#pragma once
// The profile (INI) engine in place of the operating system's profile functions.
// Section and key names compare without regard to case; blanks around names and values
// are dropped; a value in matching quotes comes back without them; a missing file, section
// or key gives the default; a value is cut to the caller's buffer size less one.
// Writes create the file, section or key and keep every other line, comment and line end
// (each byte of a line they do not change, while the file keeps its encoding). Files are
// Windows-1252 on disk while their text fits it; a file holding any character that
// Windows-1252 lacks is written in UTF-8 behind a byte-order mark, and read back so.
// A write replaces the file whole through a work file beside it; the first use of a file in a
// run removes the work files of its writes that a stopped run left there.
#include <QString>
#include <QStringList>
#include <vector>

namespace rt::ini {

// The profile read: copies the value (or the default) cut to bufferSize - 1 characters
// into `out` and returns the number of characters copied.
int getString(const QString& section, const QString& key, const QString& defaultValue,
              QString& out, int bufferSize, const QString& path);
// Convenience form of getString.
QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue = {}, int bufferSize = 1024);
// The key names of a section in file order (empty when the file or section is missing).
// A line without "=" is no key: it is not listed, and reading it gives the default.
QStringList keys(const QString& path, const QString& section);
// The section names in file order.
QStringList sections(const QString& path);
// The "key=value" lines of a section as stored (trimmed), in file order.
QStringList sectionLines(const QString& path, const QString& section);

// The profile write: creates the file, section or key when missing, replaces the value in
// place otherwise. False when the file cannot be written.
bool writeString(const QString& path, const QString& section, const QString& key, const QString& value);
// Several values written in order as one replacement of the file: all of them or none.
struct Assignment {
    QString section;
    QString key;
    QString value;
};
bool writeStrings(const QString& path, const std::vector<Assignment>& values);
// Removes one key, or a whole section.
bool removeKey(const QString& path, const QString& section, const QString& key);
bool removeSection(const QString& path, const QString& section);

} // namespace rt::ini
