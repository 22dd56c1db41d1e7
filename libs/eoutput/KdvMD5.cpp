/*
 * Appends a keyed digest line to a file, or checks the one at its end. Construction settles the
 * key: the built-in default first, then the configured one if strClave() accepts it. Both
 * operations hash through digest(): marking covers the whole file and appends the line, while
 * checking leaves out the last 35 bytes and compares the result with the mark clsMD5 cut from
 * them. The outcome stays in m_error, where 0 is success and -2 a mismatch.
 */
#include "KdvMD5.h"

#include "Compresor.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"

#include <QFile>

namespace eout {

QString defaultMarkKey()
{
    return QStringLiteral("TESVA-188-2003-KDV-ORBELDIA");
}

QString markKey()
{
    // The program's own mark key; the setting replaces it where another one is agreed.
    const QString kDefault = defaultMarkKey();
    const QString ini = rt::folders::join(rt::folders::config(), QStringLiteral("TESVA_2003.INI"));
    if (!QFile::exists(ini))
        return kDefault;
    return rt::ini::readString(ini, QStringLiteral("Marca"), QStringLiteral("Clave"), kDefault, 1024);
}

} // namespace eout

namespace {

// Opens the file briefly so that a missing one and an unreadable one get different error numbers
// before any hashing; 0 means it could be opened.
int openFailure(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.exists())
        return rt::errFileNotFound;
    if (!f.open(QIODevice::ReadOnly))
        return rt::errPermissionDenied;
    return 0;
}

} // namespace

clsKdvMD5::clsKdvMD5()
    : m_key(eout::defaultMarkKey().leftJustified(kMaxKey, ' '))
{
    // A setting that is refused as a key leaves the program's own key in place.
    strClave(eout::markKey());
}

void clsKdvMD5::strClave(const QString& key)
{
    if (key.size() > kMaxKey) {
        rt::showBox(QStringLiteral("La longitud de la clave no puede ser superior a ") + QString::number(kMaxKey)
                        + QStringLiteral(" caracteres."),
                    rt::BoxKind::Information, QStringLiteral("KDV"));
        return;
    }
    // An empty key stays empty, which makes digest() hash without a key block. "ABC" gets 61
    // blanks, so trailing blanks in a key make no difference.
    m_key = key.isEmpty() ? QString() : key.leftJustified(kMaxKey, ' ');
}

QString clsKdvMD5::strError() const
{
    if (m_error == 0)
        return {};
    if (m_error == -2)
        return QStringLiteral("La clave del fichero no coincide con su contenido.");
    if (m_error < 0)
        return {};
    return rt::errorDescription(m_error);
}

void clsKdvMD5::MsgBoxError() const
{
    if (m_error != 0)
        rt::showBox(strError(), rt::BoxKind::Information, QStringLiteral("MD5"));
}

QString clsKdvMD5::digest(const QString& file, int markLength)
{
    if (m_key.isEmpty())
        return m_md5er.DigestFileToHexStr(file, markLength);
    return m_md5er.DigestFileToHexStr(file, markLength, m_key);
}

bool clsKdvMD5::booCodificarFichero(const QString& p_strFichero)
{
    m_error = 0;
    m_marked.clear();
    if (const int e = openFailure(p_strFichero)) {
        m_error = std::int16_t(e);
        return false;
    }
    m_md5 = digest(p_strFichero, 0);
    if (!m_md5er.booProcesoOK()) {
        m_error = m_md5er.intError();
        return false;
    }
    QString target = p_strFichero;
    if (m_useTemporary) {
        target = clsFicTemporal().strCrear();
        if (target.isEmpty()) {
            m_error = rt::errPathFileAccess;
            return false;
        }
        // QFile::copy does not overwrite, so the name must be free first.
        QFile::remove(target);
        if (!QFile::copy(p_strFichero, target)) {
            m_error = rt::errPathFileAccess;
            return false;
        }
        // The copy takes over the source's permissions; without this a read-only source would give
        // a copy that cannot be appended to.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    QFile out(target);
    // 1 + 32 + 2 = 35 bytes, the kMarkLength that booDeCodificarFichero() leaves out of its
    // digest.
    const QByteArray line = "Z" + m_md5.toLatin1() + "\r\n";
    if (!out.open(QIODevice::Append) || out.write(line) != line.size() || !out.flush()) {
        m_error = rt::errIO;
        return false;
    }
    out.close();
    if (out.error() != QFileDevice::NoError) {
        m_error = rt::errIO;
        return false;
    }
    // Set only once the line is written, so the path stays empty after a failure.
    m_marked = target;
    return true;
}

bool clsKdvMD5::booDeCodificarFichero(const QString& p_strFichero)
{
    m_error = 0;
    if (const int e = openFailure(p_strFichero)) {
        m_error = std::int16_t(e);
        return false;
    }
    m_md5 = digest(p_strFichero, eout::kMarkLength);
    if (!m_md5er.booProcesoOK()) {
        m_error = m_md5er.intError();
        return false;
    }
    m_mark = m_md5er.strMarcaFichero();
    // The comparison is case-sensitive: a mark in lower-case digits does not match.
    if (m_mark != m_md5) {
        m_error = -2;
        return false;
    }
    return true;
}
