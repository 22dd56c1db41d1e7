#pragma once
// Zip packing and unpacking: a queue of files packed into a new archive, and the entries of
// an archive (all of them, or one) unpacked into a folder (never outside it). A password is
// handed to the archive as Windows-1252 bytes both ways, as the outside zip controls took it;
// one that page cannot hold packs and unpacks nothing. The hourglass shows while either runs.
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
    // Packs the queued files (the queue is emptied whatever the result) into a new archive; an
    // archive already at the path is replaced only by a whole one.
    bool booComprimir(const QString& p_strFileZip);
    // Bounds of an unpacking, 0 for none: the largest entry, all the entries together (both
    // in bytes) and the number of entries. An unpacking over any of them writes nothing.
    qint64 lngTamanoMaximo() const { return m_maxEntry; }
    void lngTamanoMaximo(qint64 v) { m_maxEntry = v; }
    qint64 lngTotalMaximo() const { return m_maxTotal; }
    void lngTotalMaximo(qint64 v) { m_maxTotal = v; }
    qint64 lngArchivosMaximo() const { return m_maxEntries; }
    void lngArchivosMaximo(qint64 v) { m_maxEntries = v; }
    // Unpacks every entry into the folder; false when any entry could not be written there.
    bool booDescomprimir(const QString& p_strFileZip, const QString& p_strCarpetaDestino);
    // Unpacks entry p_lngNumArchivo (from 1) alone; colFiles then holds its name only.
    bool booDescomprimirArchivo(const QString& p_strFileZip, const QString& p_strCarpetaDestino,
                                std::int32_t p_lngNumArchivo);
    // The last unpacking was refused for going over one of its bounds.
    bool booDemasiadoGrande() const { return m_tooLarge; }
    // Full path of unpacked entry p_lngNumArchivo (from 1), or "".
    QString strArchivo(std::int32_t p_lngNumArchivo) const;

private:
    bool descomprimir(const QString& zip, const QString& carpeta, int soloIndice);

    QString m_password;
    std::int32_t m_files = 0;
    QStringList m_colFiles;
    QString m_folder;
    qint64 m_maxEntry = 0;
    qint64 m_maxTotal = 0;
    qint64 m_maxEntries = 0;
    bool m_tooLarge = false;
};

namespace eout::zip {

// Bounds of an unpacking; 0 for none.
struct Limits {
    qint64 maxEntry = 0;    // bytes of any one entry
    qint64 maxTotal = 0;    // bytes of all the entries unpacked together
    qint64 maxEntries = 0;  // entries unpacked
};

// Packs the files into a new archive at `archive`: an existing one is replaced whole once the
// new one is written, and stays as it was when the pack fails. Each entry is named by the
// file's name in upper case; a non-empty password protects the entries. 0 on success.
int pack(const QStringList& files, const QString& archive, const QString& password);
// Entry names in archive order; false when the archive cannot be read.
bool entries(const QString& archive, const QString& password, QStringList& names);
// The result of an unpacking that would go over one of its bounds.
constexpr int kTooLarge = 7;
// Writes every entry (or only the entry of index `only`, from 0, when it is not negative)
// below `folder`, made when missing. An entry whose name would lead out of the folder, also
// through a link already in it, is not written and makes the result non-zero; no folder is
// made outside it. An unpacking over `limits`, by the sizes the archive states, is refused with
// kTooLarge before anything is written; one that unpacks past them (sizes stated falsely)
// stops with kTooLarge and removes every file and folder it made. 0 when every entry was written.
int extract(const QString& archive, const QString& password, const QString& folder, const Limits& limits = {},
            int only = -1);
inline int extractAll(const QString& archive, const QString& password, const QString& folder,
                      const Limits& limits = {})
{
    return extract(archive, password, folder, limits);
}
// Whether the entries an unpacking would write (all, or the one of index `only`) stay within
// `limits` by the sizes the archive states: 0, kTooLarge, or another non-zero result when the
// archive cannot be read. Writes nothing.
int check(const QString& archive, const QString& password, const Limits& limits, int only = -1);

} // namespace eout::zip
