#pragma once
// Zip packing and unpacking: a queue of files packed into a new archive, and every entry of
// an archive unpacked into a folder (never outside it).
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>

class clsCompresorZip {
public:
    QString strPassword() const { return m_password; }
    void strPassword(const QString& v) { m_password = v; }
    std::int32_t lngFiles() const { return m_files; }
    void lngFiles(std::int32_t v) { m_files = v; }
    // Before packing: the paths to pack; after unpacking: the entry names in archive order.
    const QStringList& colFiles() const { return m_colFiles; }
    void colFiles(const QStringList& v) { m_colFiles = v; }

    void AddFile(const QString& p_strFile);
    // Packs the queued files (the queue is emptied whatever the result) into a new archive.
    bool booComprimir(const QString& p_strFileZip);
    // The largest entry that unpacking writes, in bytes; 0 for no limit.
    qint64 lngTamanoMaximo() const { return m_maxEntry; }
    void lngTamanoMaximo(qint64 v) { m_maxEntry = v; }
    // Unpacks every entry into the folder; false when any entry could not be written there.
    bool booDescomprimir(const QString& p_strFileZip, const QString& p_strCarpetaDestino);
    // The last unpacking was refused for an entry larger than lngTamanoMaximo.
    bool booDemasiadoGrande() const { return m_tooLarge; }
    // Full path of unpacked entry p_lngNumArchivo (from 1), or "".
    QString strArchivo(std::int32_t p_lngNumArchivo) const;

private:
    QString m_password;
    std::int32_t m_files = 0;
    QStringList m_colFiles;
    QString m_folder;
    qint64 m_maxEntry = 0;
    bool m_tooLarge = false;
};

namespace eout::zip {

// Packs the files into a new archive at `archive` (an existing one is replaced whole, and
// none is left when the pack fails). Each entry is named by the file's name in upper case;
// a non-empty password protects the entries. 0 on success.
int pack(const QStringList& files, const QString& archive, const QString& password);
// Entry names in archive order; false when the archive cannot be read.
bool entries(const QString& archive, const QString& password, QStringList& names);
// The result of extractAll for an entry larger than its limit.
constexpr int kTooLarge = 7;
// Writes every entry below `folder`; an entry whose name would lead out of it is not
// written and makes the result non-zero. An entry larger than `maxEntry` bytes (when above
// 0), by its stated size or by what it unpacks to, stops the unpacking with kTooLarge and
// removes every file it wrote. 0 when every entry was written.
int extractAll(const QString& archive, const QString& password, const QString& folder, qint64 maxEntry = 0);

} // namespace eout::zip
