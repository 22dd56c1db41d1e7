#include "BFG_FIC.h"

#include "BFG_STR.h"
#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <system_error>

using bfg_fic::kModulo;

namespace {
const QString kSeparador = QStringLiteral("/");

QString titulo(const char* procedimiento)
{
    return kModulo + QLatin1Char(':') + QLatin1String(procedimiento);
}

std::filesystem::path nativa(const QString& ruta)
{
    return std::filesystem::path(QFile::encodeName(ruta).toStdString());
}

// The runtime's error for a failed file operation.
[[noreturn]] void fallo(const std::error_code& ec)
{
    if (ec == std::errc::no_such_file_or_directory)
        rt::throwError(rt::errPathNotFound);
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
        ec == std::errc::read_only_file_system)
        rt::throwError(rt::errPermissionDenied);
    if (ec == std::errc::no_space_on_device)
        rt::throwError(rt::errDiskFull);
    rt::throwError(rt::errPathFileAccess);
}
} // namespace

QString strExtraerRuta(const QString& ruta)
{
    QString resultado;
    rt::trap(titulo("strExtraerRuta"), [&] {
        const QString r = rt::trim(ruta);
        const std::int32_t p = strBurcarCaracterDesdeElFinal(r, kSeparador);
        if (p > 0)
            resultado = rt::trim(r.left(p));
    });
    return resultado;
}

QString strExtraerFichero(const QString& ruta)
{
    QString resultado;
    rt::trap(titulo("strExtraerFichero"), [&] {
        const QString r = rt::trim(ruta);
        const std::int32_t p = strBurcarCaracterDesdeElFinal(r, kSeparador);
        if (p == 0)
            resultado = r;
        else if (p < r.size())
            resultado = rt::trim(r.mid(p));
    });
    return resultado;
}

QString strComponerRuta(const QString& carpeta, const QString& fichero)
{
    QString resultado;
    rt::trap(titulo("strComponerRuta"), [&] {
        QString c = rt::trim(carpeta);
        QString f = rt::trim(fichero);
        if (c.isEmpty()) {
            resultado = f;
            return;
        }
        if (!c.endsWith(kSeparador))
            c += kSeparador;
        // Only one leading separator of the file name is dropped.
        if (f.startsWith(kSeparador))
            f = rt::trim(f.mid(1));
        resultado = c + f;
    });
    return resultado;
}

bool booExisteFichero(const QString& ruta)
{
    const QString r = rt::trim(ruta);
    if (r.isEmpty())
        return false;
    const QFileInfo info(r);
    return info.exists() && !info.isDir();
}

bool booEsDirectorio(const QString& ruta)
{
    if (ruta.isEmpty())
        return false;
    return QFileInfo(ruta).isDir();
}

bool booDesprotegerFichero(const QString& ruta)
{
    if (ruta.isEmpty())
        return false;
    QFile f(ruta);
    if (!f.exists())
        return false;
    return f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

bool booBorrarFichero(const QString& ruta)
{
    booDesprotegerFichero(ruta);
    if (ruta.isEmpty() || QFileInfo(ruta).isDir())
        return false;
    // The name is taken literally: "*" and "?" are ordinary characters of a file name.
    std::error_code ec;
    return std::filesystem::remove(nativa(ruta), ec) && !ec;
}

bool booCopiarFichero(const QString& origen, const QString& destino)
{
    try {
        const QFileInfo fuente(origen);
        if (origen.isEmpty() || !fuente.exists() || fuente.isDir())
            rt::throwError(rt::errFileNotFound);
        if (destino.isEmpty())
            rt::throwError(rt::errBadFileName);
        // The copy writes over what is there: never through a link that leads out of the data folder.
        rt::guardWrite(destino, rt::WriteKind::Replace);
        std::error_code ec;
        std::filesystem::copy_file(nativa(origen), nativa(destino),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            fallo(ec);
        return true;
    } catch (...) {
        const rt::CaughtError e = rt::currentError();
        rt::showBox(QStringLiteral("Origen: ") + origen + QStringLiteral("\r\n") +
                        QStringLiteral("Destino: ") + destino + QStringLiteral("\r\n") +
                        QStringLiteral("Error: ") + e.description,
                    rt::BoxKind::Information, titulo("booCopiarFichero"));
        return false;
    }
}

QString strDirectorioWindows()
{
    QString resultado;
    rt::trap(titulo("strDirectorioWindows"), [&] { resultado = rt::trim(rt::folders::windows()); });
    return resultado;
}

QString strDirectorioSystem()
{
    QString resultado;
    rt::trap(titulo("strDirectorioSystem"), [&] { resultado = rt::trim(rt::folders::system()); });
    return resultado;
}

bool booCrearDirectorio(const QString& carpeta)
{
    if (carpeta.isEmpty())
        return false;
    return QDir().mkdir(carpeta);
}

bool booCrearRuta(const QString& ruta)
{
    bool resultado = true;
    rt::ignoreErrors([&] {
        QString r = ruta;
        if (!r.isEmpty() && !r.endsWith(kSeparador))
            r += kSeparador;
        QString prefijo;
        for (const QChar c : std::as_const(r)) {
            // An empty prefix is the root of an absolute path, which always exists.
            if (c == u'/' && !prefijo.isEmpty() && !booEsDirectorio(prefijo) &&
                !booCrearDirectorio(prefijo)) {
                resultado = false;
                return;
            }
            prefijo += c;
        }
    });
    return resultado;
}

bool booCompararFicheros(const QString& primero, const QString& segundo)
{
    constexpr qint64 kBloque = 5000;
    bool iguales = false;
    rt::trap(QStringLiteral("Comparar Ficheros"), [&] {
        QFile a(primero);
        QFile b(segundo);
        if (!a.exists() || !b.exists())
            rt::throwError(rt::errFileNotFound);
        if (a.size() != b.size())
            return;
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
            rt::throwError(rt::errPermissionDenied);
        qint64 quedan = a.size();
        while (quedan > 0) {
            const qint64 n = std::min(quedan, kBloque);
            const QByteArray x = a.read(n);
            const QByteArray y = b.read(n);
            if (x.size() != n || y.size() != n)
                rt::throwError(rt::errIO);
            if (x != y)
                return;
            quedan -= n;
        }
        iguales = true;
    });
    return iguales;
}

void CrearDirectorio(const QString& carpeta)
{
    rt::ignoreErrors([&] { booCrearDirectorio(carpeta); });
}

QString strExtraerNombre(const QString& ruta)
{
    QString resultado;
    rt::trap(titulo("strExtraerRuta"), [&] {
        const QString nombre = strExtraerFichero(rt::trim(ruta));
        const std::int32_t p = strBurcarCaracterDesdeElFinal(nombre, QStringLiteral("."));
        if (p == 0)
            resultado = nombre;
        else if (p > 1)
            resultado = rt::trim(nombre.left(p - 1));
    });
    return resultado;
}

namespace {
// A work file of the backup manager: ".KDV_" and six letters or digits.
const QString kTrabajoDeCopia = QStringLiteral("\\.KDV_[A-Za-z0-9]{6}");
} // namespace

bool booEsTrabajoDeRecuperacion(const QString& nombre)
{
    static const QRegularExpression trabajo(QStringLiteral("^(") + kTrabajoDeCopia
                                            + QStringLiteral("(\\.[A-Za-z0-9]{6})?|_\\$\\$[0-9A-F]{1,4}\\.TMP)"
                                                             "(\\.lck|-wal|-shm|-journal)?$"));
    return trabajo.match(nombre).hasMatch();
}

void BorrarTrabajosDeRecuperacion(const QString& carpeta)
{
    rt::ignoreErrors([&] { rt::removeStrayFiles(carpeta, &booEsTrabajoDeRecuperacion); });
}

void BorrarTrabajosDeCopia()
{
    static const QRegularExpression trabajo(QRegularExpression::anchoredPattern(kTrabajoDeCopia));
    rt::ignoreErrors([&] {
        rt::removeStrayFiles(rt::folders::temp(), [](const QString& n) { return trabajo.match(n).hasMatch(); });
    });
}
