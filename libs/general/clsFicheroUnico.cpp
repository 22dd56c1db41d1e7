#include "clsFicheroUnico.h"

#include "FuncionesBasicas.h"
#include "runtime/Error.h"
#include "runtime/WriteGuard.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the open file is still the one under that name (not removed, nor replaced by a
// file claimed since).
bool mismoFichero(int fd, const QString& nombre)
{
    struct stat abierto {}, nombrado {};
    return ::fstat(fd, &abierto) == 0 && ::stat(QFile::encodeName(nombre).constData(), &nombrado) == 0 &&
           abierto.st_dev == nombrado.st_dev && abierto.st_ino == nombrado.st_ino;
}

// Opens the file for writing under an exclusive lock that no other holder has; the file is
// emptied only once the lock is won, so a refused claim leaves the holder's data alone. A
// lock won on a file that lost its name between the open and the lock (its holder ended and
// removed it) is no claim: the name is tried again. A name that cannot be opened leaves its
// reason in `error` (0 when another holder has it).
int abrirExclusivo(const QString& nombre, int& error)
{
    error = 0;
    // A link in the name's place that leads out of the data folder is no file of the series.
    if (!rt::ignoreErrors([&] { rt::guardWrite(nombre, rt::WriteKind::Replace); })) {
        error = ELOOP;
        return -1;
    }
    for (;;) {
        const int fd = ::open(QFile::encodeName(nombre).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = errno;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        if (!mismoFichero(fd, nombre)) {
            ::close(fd);
            continue;
        }
        if (::ftruncate(fd, 0) != 0) {
            error = errno;
            ::close(fd);
            return -1;
        }
        return fd;
    }
}

} // namespace

clsFicheroUnico::~clsFicheroUnico()
{
    booBorrar();
}

void clsFicheroUnico::strFileExt(const QString& v)
{
    if (FuncionesBasicas::booStrVacio(v) || v == u".")
        return;
    if (!v.startsWith(u'.')) {
        m_strFileExt = QStringLiteral(".") + v;
        return;
    }
    if (v.indexOf(u'.', 1) >= 0)
        return;
    m_strFileExt = v;
}

void clsFicheroUnico::strPath(const QString& v)
{
    if (FuncionesBasicas::booStrVacio(v))
        return;
    m_strPath = FuncionesBasicas::strAddBS(v);
}

QString clsFicheroUnico::strCrear(const std::optional<QString>& p_strPath, const std::optional<QString>& p_strPrefijo,
                                  std::optional<int> p_intLongitud, const std::optional<QString>& p_strFileExt,
                                  std::optional<std::int32_t> p_intCodigoInicio)
{
    if (m_booAbierto)
        return {};
    m_intErrorSistema = 0;
    if (p_strPath)
        strPath(*p_strPath);
    if (p_strPrefijo)
        m_strPrefijo = *p_strPrefijo;
    if (p_intLongitud) {
        if (*p_intLongitud < -32768 || *p_intLongitud > 32767)
            return {};
        m_intLongitud = std::int16_t(*p_intLongitud);
    }
    if (p_strFileExt)
        strFileExt(*p_strFileExt);
    const std::int32_t inicio = p_intCodigoInicio.value_or(0);

    if (FuncionesBasicas::booStrVacio(m_strPath) || m_intLongitud == 0)
        return {};
    if (!QFileInfo(m_strPath).isDir()) {
        m_intErrorSistema = ENOENT;
        return {};
    }
    const int digitos = m_intLongitud - int(m_strPrefijo.size());
    if (digitos < 1)
        return {};
    const double maximo = std::pow(10.0, digitos) - 1;
    for (double codigo = inicio; codigo <= maximo; ++codigo) {
        const QString texto = FuncionesBasicas::strAlinNumeroDer(QString::number(qint64(codigo)),
                                                                 std::int16_t(digitos), QStringLiteral("0"));
        const QString nombre = m_strPrefijo + texto + m_strFileExt;
        int error = 0;
        const int fd = abrirExclusivo(m_strPath + nombre, error);
        if (fd < 0) {
            if (error != 0)
                m_intErrorSistema = error;
            // No name at all can be made in a folder on a read-only or full disk, nor through a
            // link refused.
            if (error == EROFS || error == ENOSPC || error == EDQUOT || error == ENOENT || error == ENOTDIR ||
                error == ELOOP)
                return {};
            continue;
        }
        m_intErrorSistema = 0;
        m_intFichero = fd;
        m_strCodigo = texto;
        m_strFileName = nombre;
        m_booAbierto = true;
        return m_strPath + nombre;
    }
    return {};
}

bool clsFicheroUnico::booCerrar()
{
    if (m_booAbierto) {
        ::close(m_intFichero);
        m_intFichero = -1;
        m_booAbierto = false;
    }
    return true;
}

bool clsFicheroUnico::booBorrar()
{
    const QString nombre = m_strPath + m_strFileName;
    if (m_strFileName.isEmpty() || nombre.isEmpty()) {
        booCerrar();
        return true;
    }
    if (m_booAbierto) {
        // Still the holder: delete before giving the lock up, unless the name now belongs to
        // another file.
        if (mismoFichero(m_intFichero, nombre))
            QFile::remove(nombre);
        booCerrar();
        return true;
    }
    // Closed earlier: the name may have been claimed by someone else since; delete it only
    // when no holder has it.
    const int fd = ::open(QFile::encodeName(nombre).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool borrado = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        borrado = QFile::remove(nombre);
    ::close(fd);
    return borrado;
}
