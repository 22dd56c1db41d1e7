#include "Zip.h"

#include "BFG_FIC.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace eout::zip {
namespace {

enum : int { Ok = 0, OpenFailed = 1, AddFailed = 2, WriteFailed = 3, NothingToPack = 4, UnsafeName = 5,
             ReadFailed = 6, TooLarge = kTooLarge };

struct Archive {
    zip_t* z = nullptr;
    ~Archive()
    {
        if (z)
            zip_discard(z);
    }
};

zip_t* openForReading(const QString& archive, const QString& password)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    if (z && !password.isEmpty())
        zip_set_default_password(z, rt::toAnsi(password).constData());
    return z;
}

// The target of an entry below `root`, or "" when its name leads elsewhere.
QString safeTarget(const QString& root, QString name)
{
    name.replace('\\', '/');
    while (name.startsWith('/'))
        name.remove(0, 1);
    if (name.isEmpty() || name.contains(QChar(0)) || (name.size() > 1 && name.at(1) == ':'))
        return {};
    for (const QString& part : name.split('/', Qt::SkipEmptyParts))
        if (part == QLatin1String(".."))
            return {};
    return QDir::cleanPath(root + '/' + name);
}

// True when `path`'s existing folder lies inside `root` once links are resolved.
bool insideRoot(const QString& root, const QString& path)
{
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !canonicalRoot.isEmpty() && !parent.isEmpty()
        && (parent == canonicalRoot || parent.startsWith(canonicalRoot + '/'));
}

int packInPlace(const QStringList& files, const QString& archive, const QString& password)
{
    if (files.isEmpty())
        return NothingToPack;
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
        if (!password.isEmpty()
            && zip_file_set_encryption(a.z, zip_uint64_t(index), ZIP_EM_AES_256, password.toUtf8().constData()) < 0)
            return AddFailed;
    }
    if (zip_close(a.z) < 0)
        return WriteFailed;
    a.z = nullptr;
    return Ok;
}

} // namespace

int pack(const QStringList& files, const QString& archive, const QString& password)
{
    // The archive is written beside its place and renamed over it when closed, so that a
    // run stopped half-way leaves the older archive whole; a pack that fails leaves none.
    const int result = packInPlace(files, archive, password);
    if (result != Ok)
        QFile::remove(archive);
    return result;
}

bool entries(const QString& archive, const QString& password, QStringList& names)
{
    names.clear();
    Archive a;
    a.z = openForReading(archive, password);
    if (!a.z)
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

int extractAll(const QString& archive, const QString& password, const QString& folder, qint64 maxEntry)
{
    Archive a;
    a.z = openForReading(archive, password);
    if (!a.z)
        return OpenFailed;
    if (!QDir().mkpath(folder))
        return WriteFailed;
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    int result = Ok;
    QStringList written;
    const zip_int64_t n = zip_get_num_entries(a.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(a.z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        const QString target = safeTarget(root, name);
        if (target.isEmpty() || target == root) {
            result = UnsafeName;
            continue;
        }
        if (name.endsWith('/') || name.endsWith('\\')) {
            if (!QDir().mkpath(target) || !insideRoot(root, target + "/x"))
                result = UnsafeName;
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !insideRoot(root, target)
            || QFileInfo(target).isSymLink()) {
            result = UnsafeName;
            continue;
        }
        // An entry larger than allowed is refused on its stated size, and again when it
        // unpacks past it (a size stated falsely); then nothing of the archive stays.
        zip_stat_t st;
        zip_stat_init(&st);
        if (maxEntry > 0 && zip_stat_index(a.z, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
            && st.size > zip_uint64_t(maxEntry)) {
            result = TooLarge;
            break;
        }
        zip_file_t* zf = zip_fopen_index(a.z, zip_uint64_t(i), 0);
        if (!zf) {
            result = ReadFailed;
            continue;
        }
        QFile out(target);
        bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (ok)
            written << target;
        char buffer[65536];
        zip_int64_t got = 0;
        qint64 total = 0;
        bool tooLarge = false;
        while (ok && (got = zip_fread(zf, buffer, sizeof buffer)) > 0) {
            total += got;
            if (maxEntry > 0 && total > maxEntry) {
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
            break;
        }
        if (!ok || out.error() != QFileDevice::NoError) {
            QFile::remove(target);
            result = WriteFailed;
        }
    }
    if (result == TooLarge)
        for (const QString& f : std::as_const(written))
            QFile::remove(f);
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
    rt::trap(QStringLiteral("Comprimir"), [&] { ok = eout::zip::pack(queue, p_strFileZip, m_password) == 0; });
    return ok;
}

bool clsCompresorZip::booDescomprimir(const QString& p_strFileZip, const QString& p_strCarpetaDestino)
{
    m_tooLarge = false;
    m_colFiles.clear();
    m_folder.clear();
    QStringList names;
    bool ok = false;
    rt::trap(QStringLiteral("Descomprimir"), [&] {
        if (!eout::zip::entries(p_strFileZip, m_password, names))
            return;
        const int r = names.isEmpty() ? 0 : eout::zip::extractAll(p_strFileZip, m_password, p_strCarpetaDestino,
                                                                     m_maxEntry);
        m_tooLarge = r == eout::zip::kTooLarge;
        if (r != 0)
            return;
        ok = true;
    });
    if (!ok)
        return false;
    m_colFiles = names;
    m_folder = p_strCarpetaDestino;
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
