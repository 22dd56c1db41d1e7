#include "Zip.h"

#include "BFG_FIC.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"
#include "ui/Hourglass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

namespace eout::zip {
namespace {

enum : int { Ok = 0, OpenFailed = 1, AddFailed = 2, WriteFailed = 3, NothingToPack = 4, UnsafeName = 5,
             ReadFailed = 6, TooLarge = kTooLarge, BadPassword = 8 };

struct Archive {
    zip_t* z = nullptr;
    ~Archive()
    {
        if (z)
            zip_discard(z);
    }
};

// The password as the archive holds it: its Windows-1252 bytes. False when that page lacks one
// of its characters (or for a NUL, which would end it early).
bool passwordBytes(const QString& password, QByteArray& bytes)
{
    bytes.clear();
    for (const QChar c : password) {
        const int b = rt::ansiByte(c);
        if (b <= 0)
            return false;
        bytes += char(b);
    }
    return true;
}

int openForReading(Archive& a, const QString& archive, const QString& password)
{
    QByteArray clave;
    if (!passwordBytes(password, clave))
        return BadPassword;
    int err = 0;
    a.z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    if (!a.z)
        return OpenFailed;
    if (!clave.isEmpty())
        zip_set_default_password(a.z, clave.constData());
    return Ok;
}

// The parts of an entry's path below the folder ("\" read as "/", a leading separator and "."
// steps dropped), or none when its name leads elsewhere: empty, a drive, a NUL or a ".." step.
QStringList safeParts(QString name)
{
    name.replace('\\', '/');
    if (name.contains(QChar(0)) || (name.size() > 1 && name.at(1) == ':'))
        return {};
    QStringList parts;
    for (const QString& part : name.split('/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            parts << part;
    }
    return parts;
}

// Walks `parts` below `root` one folder at a time: no folder that is there may be reached
// through a link leading out of the root, and a missing one is made only below a folder known
// to be inside. The folders made are added to `made`. False when a part is no folder or leads out.
bool foldersInside(const QString& root, const QStringList& parts, QStringList& made)
{
    if (parts.isEmpty())
        return true;
    if (!rt::linkOutside(root, root + '/' + parts.join('/')).isEmpty())
        return false;
    QString current = root;
    for (const QString& part : parts) {
        const QString next = current + '/' + part;
        const QFileInfo info(next);
        if (info.isSymLink() || info.exists()) {
            if (!info.isDir())
                return false;
        } else if (QDir().mkdir(next)) {
            made << next;
        } else {
            return false;
        }
        current = next;
    }
    return true;
}

// Makes `folder` and the missing folders above it, adding those it made to `made`.
bool makeFolder(const QString& folder, QStringList& made)
{
    QStringList missing;
    for (QString p = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); !QFileInfo(p).isSymLink() && !QFileInfo::exists(p);
         p = QFileInfo(p).path())
        missing.prepend(p);
    for (const QString& p : std::as_const(missing)) {
        if (!QDir().mkdir(p))
            return false;
        made << p;
    }
    return QFileInfo(folder).isDir();
}

// True when libzip can read the entry's data: not encrypted, or by a method it decrypts. (An
// entry of a method it cannot decrypt is never opened: libzip 1.7 loses the entry's source
// chain when its decryption cannot start.)
bool decryptable(zip_t* z, zip_uint64_t index)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, index, 0, &st) != 0)
        return false;
    return !(st.valid & ZIP_STAT_ENCRYPTION_METHOD) || st.encryption_method == ZIP_EM_NONE
        || zip_encryption_method_supported(st.encryption_method, 0);
}

// The indexes an unpacking writes: every entry, or the one of index `only`.
bool selection(zip_t* z, int only, zip_uint64_t& first, zip_uint64_t& end)
{
    const zip_int64_t n = zip_get_num_entries(z, 0);
    if (n < 0 || (only >= 0 && only >= n))
        return false;
    first = only >= 0 ? zip_uint64_t(only) : 0;
    end = only >= 0 ? first + 1 : zip_uint64_t(n);
    return true;
}

int checkOpen(zip_t* z, const Limits& limits, int only)
{
    zip_uint64_t first = 0, end = 0;
    if (!selection(z, only, first, end))
        return ReadFailed;
    if (limits.maxEntries > 0 && end - first > zip_uint64_t(limits.maxEntries))
        return TooLarge;
    zip_uint64_t total = 0;
    for (zip_uint64_t i = first; i < end; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            continue;  // bounded while it unpacks
        if (limits.maxEntry > 0 && st.size > zip_uint64_t(limits.maxEntry))
            return TooLarge;
        total += std::min<zip_uint64_t>(st.size, zip_uint64_t(INT64_MAX));
        if (limits.maxTotal > 0 && total > zip_uint64_t(limits.maxTotal))
            return TooLarge;
    }
    return Ok;
}

} // namespace

// libzip writes the archive into a work file beside its place and renames it over it only when
// the whole archive is written: a pack that fails, or a run stopped half-way, leaves an older
// archive of that name as it was.
int pack(const QStringList& files, const QString& archive, const QString& password)
{
    if (files.isEmpty())
        return NothingToPack;
    QByteArray clave;
    if (!passwordBytes(password, clave))
        return BadPassword;
    int err = 0;
    Archive a;
    a.z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!a.z)
        return OpenFailed;
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile())
            return AddFailed;
        zip_source_t* src = zip_source_file(a.z, QFile::encodeName(file).constData(), 0, -1);
        if (!src)
            return AddFailed;
        const QByteArray name = QFileInfo(file).fileName().toUpper().toUtf8();
        const zip_int64_t index = zip_file_add(a.z, name.constData(), src, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(src);
            return AddFailed;
        }
        if (!clave.isEmpty() && zip_file_set_encryption(a.z, zip_uint64_t(index), ZIP_EM_AES_256, clave.constData()) < 0)
            return AddFailed;
    }
    if (zip_close(a.z) < 0)
        return WriteFailed;
    a.z = nullptr;
    return Ok;
}

bool entries(const QString& archive, const QString& password, QStringList& names)
{
    names.clear();
    Archive a;
    if (openForReading(a, archive, password) != Ok)
        return false;
    const zip_int64_t n = zip_get_num_entries(a.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(a.z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            return false;
        names << QString::fromUtf8(name).replace('\\', '/');
    }
    return true;
}

int check(const QString& archive, const QString& password, const Limits& limits, int only)
{
    Archive a;
    const int opened = openForReading(a, archive, password);
    return opened != Ok ? opened : checkOpen(a.z, limits, only);
}

int extract(const QString& archive, const QString& password, const QString& folder, const Limits& limits, int only)
{
    Archive a;
    const int opened = openForReading(a, archive, password);
    if (opened != Ok)
        return opened;
    // Over its bounds by what the archive states: nothing is written, no folder made.
    const int checked = checkOpen(a.z, limits, only);
    if (checked != Ok)
        return checked;
    zip_uint64_t first = 0, end = 0;
    selection(a.z, only, first, end);
    QStringList made;
    if (!makeFolder(folder, made)) {
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            QDir().rmdir(*it);
        return WriteFailed;
    }
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    int result = Ok;
    QStringList written;
    qint64 grandTotal = 0;
    for (zip_uint64_t i = first; i < end && result != TooLarge; ++i) {
        const char* raw = zip_get_name(a.z, i, ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        QStringList parts = safeParts(name);
        const bool isFolder = name.endsWith('/') || name.endsWith('\\');
        if (parts.isEmpty()) {
            if (!isFolder || name.isEmpty())
                result = UnsafeName;
            continue;
        }
        const QString leaf = isFolder ? QString() : parts.takeLast();
        if (!foldersInside(root, parts, made)) {
            result = UnsafeName;
            continue;
        }
        if (isFolder)
            continue;
        const QString target = root + '/' + (parts.isEmpty() ? leaf : parts.join('/') + '/' + leaf);
        if (QFileInfo(target).isSymLink()) {
            result = UnsafeName;
            continue;
        }
        if (!decryptable(a.z, i)) {
            result = ReadFailed;
            continue;
        }
        zip_file_t* zf = zip_fopen_index(a.z, i, 0);
        if (!zf) {
            result = ReadFailed;
            continue;
        }
        // Never through a link put in the target's place meanwhile.
        const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        const bool throughLink = fd < 0 && errno == ELOOP;
        QFile out;
        bool ok = fd >= 0 && out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        if (fd >= 0 && !ok)
            ::close(fd);
        if (ok)
            written << target;
        char buffer[65536];
        zip_int64_t got = 0;
        qint64 total = 0;
        bool tooLarge = false;
        while (ok && (got = zip_fread(zf, buffer, sizeof buffer)) > 0) {
            total += got;
            grandTotal += got;
            // An entry that unpacks past its bound (a size stated falsely) stops it all.
            if ((limits.maxEntry > 0 && total > limits.maxEntry) || (limits.maxTotal > 0 && grandTotal > limits.maxTotal)) {
                tooLarge = true;
                break;
            }
            ok = out.write(buffer, got) == got;
        }
        if (got < 0)
            ok = false;
        zip_fclose(zf);
        out.close();
        if (tooLarge) {
            result = TooLarge;
        } else if (!ok || out.error() != QFileDevice::NoError) {
            // Only what this unpacking opened goes (never a file it could not open).
            if (fd >= 0)
                QFile::remove(target);
            written.removeAll(target);
            result = throughLink ? UnsafeName : WriteFailed;
        }
    }
    if (result == TooLarge) {
        for (const QString& f : std::as_const(written))
            QFile::remove(f);
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            QDir().rmdir(*it);
    }
    return result;
}

} // namespace eout::zip

void clsCompresorZip::AddFile(const QString& p_strFile)
{
    m_colFiles << p_strFile;
}

bool clsCompresorZip::booComprimir(const QString& p_strFileZip)
{
    QStringList queue;
    for (const QString& f : std::as_const(m_colFiles)) {
        const QString path = rt::trim(f);
        if (!path.isEmpty())
            queue << path;
    }
    m_colFiles.clear();
    bool ok = false;
    ui::HourglassScope reloj;
    rt::trap(QStringLiteral("Comprimir"), [&] { ok = eout::zip::pack(queue, p_strFileZip, m_password) == 0; });
    return ok;
}

bool clsCompresorZip::booDescomprimir(const QString& p_strFileZip, const QString& p_strCarpetaDestino)
{
    return descomprimir(p_strFileZip, p_strCarpetaDestino, -1);
}

bool clsCompresorZip::booDescomprimirArchivo(const QString& p_strFileZip, const QString& p_strCarpetaDestino,
                                             std::int32_t p_lngNumArchivo)
{
    // A number below 1 names no entry (and never all of them).
    return descomprimir(p_strFileZip, p_strCarpetaDestino, p_lngNumArchivo >= 1 ? p_lngNumArchivo - 1 : INT32_MAX);
}

bool clsCompresorZip::descomprimir(const QString& zip, const QString& carpeta, int soloIndice)
{
    m_tooLarge = false;
    m_colFiles.clear();
    m_folder.clear();
    QStringList names;
    bool ok = false;
    ui::HourglassScope reloj;
    rt::trap(QStringLiteral("Descomprimir"), [&] {
        if (!eout::zip::entries(zip, m_password, names))
            return;
        if (soloIndice >= 0) {
            if (soloIndice >= names.size())
                return;
            names = QStringList{names.at(soloIndice)};
        }
        const int r = names.isEmpty() ? 0
                                      : eout::zip::extract(zip, m_password, carpeta, {m_maxEntry, m_maxTotal, m_maxEntries},
                                                           soloIndice);
        m_tooLarge = r == eout::zip::kTooLarge;
        ok = r == 0;
    });
    if (!ok)
        return false;
    m_colFiles = names;
    m_folder = carpeta;
    return true;
}

QString clsCompresorZip::strArchivo(std::int32_t p_lngNumArchivo) const
{
    if (p_lngNumArchivo < 1 || p_lngNumArchivo > m_colFiles.size())
        return {};
    QString path;
    rt::trap(QStringLiteral("Descomprimir Archivo"),
             [&] { path = strComponerRuta(m_folder, m_colFiles.at(p_lngNumArchivo - 1)); });
    return path;
}
