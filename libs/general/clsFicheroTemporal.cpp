/*
 * Makes temporary file names and holds one at a time. strCrear gets a name from nombreTemporal and
 * marks it as held; Borrar and booReCrear do nothing unless a name is held.
 */
#include "clsFicheroTemporal.h"

#include "FuncionesBasicas.h"
#include "runtime/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace general {

QString nombreTemporal(const QString& folder, const QString& prefix, int index)
{
    const QString base = rt::folders::join(folder, prefix.left(3));
    const auto nombre = [&](unsigned numero) {
        return base + QString::number(numero, 16).toUpper() + QStringLiteral(".TMP");
    };
    // No zeros are put in front: 26 gives 1A and -1 gives FFFF.
    if (index != 0)
        return nombre(unsigned(index) & 0xFFFFu);

    static unsigned siguiente = 0;
    // Time and process id set the start, so that processes are unlikely to try the same numbers in
    // step.
    if (siguiente == 0)
        siguiente = unsigned(QDateTime::currentMSecsSinceEpoch() ^ (qint64(::getpid()) << 7));
    for (unsigned intento = 0; intento < 0xFFFFu; ++intento) {
        // 65534 gives FFFF and 65535 starts again at 1; 0 is not used.
        const unsigned numero = (siguiente++ % 0xFFFFu) + 1;  // 1..FFFF
        const QString n = nombre(numero);
        // O_EXCL makes the test and the creation one step, so two processes cannot both win a
        // name.
        const int fd = ::open(QFile::encodeName(n).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return n;
        }
        if (errno != EEXIST)
            return {};  // the folder is missing or cannot be written: no name at all
    }
    return {};
}

} // namespace general

void clsFicheroTemporal::Limpiar()
{
    m_strNF_Temporal.clear();
    m_booCreado = false;
}

void clsFicheroTemporal::Borrar()
{
    if (!m_booCreado)
        return;
    QFile::remove(m_strNF_Temporal);
    Limpiar();
}

bool clsFicheroTemporal::booReCrear()
{
    if (!m_booCreado)
        return false;
    QFile f(m_strNF_Temporal);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.close();
    return true;
}

QString clsFicheroTemporal::strCrear(const QString& p_strPath, const std::optional<QString>& p_strPrefijo,
                                     std::optional<int> p_intIndice)
{
    // The earlier file is forgotten, not deleted; call Borrar first to remove it.
    if (m_booCreado)
        Limpiar();
    const QString prefijo = p_strPrefijo.value_or(QStringLiteral("_$$"));
    const int indice = p_intIndice.value_or(0);
    if (indice < -32768 || indice > 32767)
        return {};
    // The folder is kept: a later p_strPath counts only while m_strPath is empty.
    if (FuncionesBasicas::booStrVacio(m_strPath))
        m_strPath = FuncionesBasicas::booStrVacio(p_strPath) ? FuncionesBasicas::strGetTempPath() : p_strPath;
    const QString nombre = general::nombreTemporal(m_strPath, prefijo, indice);
    if (nombre.isEmpty())
        return {};
    m_strNF_Temporal = nombre;
    // Means a name is held; with a non-zero index no file has been made.
    m_booCreado = true;
    return nombre;
}
