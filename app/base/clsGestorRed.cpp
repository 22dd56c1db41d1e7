/*
 * Lets several running copies of the program work on shared data. Each copy holds a slot file in
 * the users folder, and its record locks are rows of the BLOQUEOS table stored under that file's
 * name, so rows whose owner no longer holds its slot can be cleared. The order of calls is fixed:
 * the constructor reads the INI file, booInicializar() claims the slot, booConectar() opens the
 * database, and then booBloquear() and Desbloquear() work on the rows. With the network switched
 * off, connecting and locking report success without a database.
 */
#include "clsGestorRed.h"

#include "BFG_FIC.h"
#include "BFG_FINI.h"
#include "clsFicheroUnico.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSeccion = QStringLiteral("Configuracion Red");
const QString kOrbeldia = QStringLiteral("Orbeldia");

QString normal(const QString& s)
{
    return rt::trim(s).toUpper();
}

// Whether a slot file is held by a running copy. A file nobody holds is deleted under its
// own lock, so a copy starting meanwhile cannot lose the slot it has just claimed. Only a
// file that is not there tells of a stopped holder: one that cannot be opened for any other
// reason may belong to a copy that runs.
bool slotVivo(const QString& ruta)
{
    const QByteArray nativa = QFile::encodeName(ruta);
    const int fd = ::open(nativa.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;  // gone already: its holder ended
    // LOCK_NB answers at once instead of waiting for the holder to end. Any failure counts as
    // held, so a doubtful case leaves the other copy's rows alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return true;
    }
    struct stat abierto {}, actual {};
    // The same file still under that name (not one claimed again since): remove it.
    if (::fstat(fd, &abierto) == 0 && ::stat(nativa.constData(), &actual) == 0 &&
        abierto.st_ino == actual.st_ino && abierto.st_dev == actual.st_dev)
        ::unlink(nativa.constData());
    ::close(fd);
    return false;
}

} // namespace

clsGestorRed::clsGestorRed(const QString& carpetaConfiguracion)
{
    // The default goes in first, because the INI file replaces it only when it names a folder.
    // Each step has its own guard, so a failure in one does not stop the other.
    rt::ignoreErrors([&] { m_strCarpetaUsuarios = strComponerRuta(rt::folders::data(), QStringLiteral("_Usuarios")); });
    rt::ignoreErrors([&] {
        LeerConfiguracionRed(carpetaConfiguracion.isEmpty() ? rt::folders::config() : carpetaConfiguracion);
    });
}

clsGestorRed::~clsGestorRed()
{
    Liberar();
}

// The order matters: Desconectar() deletes this copy's lock rows by the slot's name, which
// LiberarUsuario() clears. The other way round, the rows would stay behind. A second call finds
// nothing left to release, so the destructor may follow an explicit call.
void clsGestorRed::Liberar()
{
    rt::ignoreErrors([&] { Desconectar(); });
    rt::ignoreErrors([&] { LiberarUsuario(); });
}

void clsGestorRed::LeerConfiguracionRed(const QString& carpeta)
{
    QDir dir(carpeta);
    const QStringList ficheros =
        dir.entryList({QStringLiteral("*.INI")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& nombre : ficheros) {
        const QString ruta = dir.filePath(nombre);
        const QString habilitado = normal(strLeerValorINI(ruta, kSeccion, QStringLiteral("Habilitado"), {}));
        const QString usuarios = strLeerValorINI(ruta, kSeccion, QStringLiteral("Carpeta Usuarios"), {});
        if (habilitado != u"SI" && habilitado != u"NO")
            continue;
        m_booRedHabilitada = habilitado == u"SI";
        if (!usuarios.isEmpty())
            m_strCarpetaUsuarios = usuarios;
        m_strFicheroConfiguracion = ruta;
        return;
    }
}

bool clsGestorRed::booConectado() const
{
    return !m_booRedHabilitada || (m_dtbRed && m_dtbRed->isOpen());
}

bool clsGestorRed::booActivo() const
{
    return !m_booRedHabilitada || (m_slot && m_slot->booAbierto());
}

QString clsGestorRed::strRutaUsuario(const QString& usuario) const
{
    return strComponerRuta(m_strCarpetaUsuarios, usuario);
}

bool clsGestorRed::booInicializar(QString& p_strCarpetaUsuarios)
{
    m_errUsuario = {};
    p_strCarpetaUsuarios = rt::trim(p_strCarpetaUsuarios);
    if (!p_strCarpetaUsuarios.isEmpty())
        m_strCarpetaUsuarios = p_strCarpetaUsuarios;
    if (m_booRedHabilitada) {
        // The slots are made in the users folder: never in one that a link puts elsewhere.
        try {
            rt::guardWrite(m_strCarpetaUsuarios, rt::WriteKind::InPlace);
        } catch (...) {
            m_errUsuario = rt::currentError();
            return false;
        }
    }
    rt::ignoreErrors([&] { QDir().mkdir(m_strCarpetaUsuarios); });
    if (!booCrearUsuario())
        return false;
    return booActivo();
}

bool clsGestorRed::booCrearUsuario()
{
    if (!m_booRedHabilitada) {
        rt::showBox(QStringLiteral("La Aplicación se ejecutará sin gestión de usuarios en Red.\r\n\r\n"
                                   "Comprobar configuración en: '") +
                        m_strFicheroConfiguracion + QStringLiteral("'."),
                    rt::BoxKind::Exclamation, kOrbeldia);
        return true;
    }
    bool ok = false;
    rt::trap(QStringLiteral("Crear Usuario"), [&] {
        if (m_slot && m_slot->booAbierto())
            LiberarUsuario();
        m_slot = std::make_unique<clsFicheroUnico>();
        const QString ruta = m_slot->strCrear(m_strCarpetaUsuarios, QStringLiteral("Usuario_"), 12,
                                              QStringLiteral("TXT"), 1);
        if (ruta.isEmpty()) {
            // The system error is read before reset() destroys the object that holds it.
            NotarFalloUsuario(m_slot->intErrorSistema());
            m_slot.reset();
            return;
        }
        m_strFicheroUsuario = m_slot->strFileName();
        ok = true;
    });
    return ok;
}

void clsGestorRed::NotarFalloUsuario(int error)
{
    if (error == 0)
        return;  // every slot held: no reason beyond that
    // The folder that cannot be written: the one the users folder is in (the working folder)
    // when it cannot be written either, as on a read-only disk, else the users folder.
    const QFileInfo usuarios(m_strCarpetaUsuarios);
    // With /datos/_Usuarios as the users folder: if it exists and /datos can be written, the
    // trouble lies in _Usuarios and that is the folder named; otherwise /datos is named.
    const QString padre = usuarios.absolutePath();
    const QString carpeta = usuarios.isDir() && ::access(QFile::encodeName(padre).constData(), W_OK) == 0
                                ? usuarios.absoluteFilePath()
                                : padre;
    const bool lleno = rt::noRoomErrno(error);
    m_errUsuario = {lleno ? int(rt::errDiskFull) : int(rt::errPermissionDenied),
                    strCarpetaSinEscritura(lleno, QDir::cleanPath(carpeta))};
}

QString clsGestorRed::strCarpetaSinEscritura(bool lleno, const QString& carpeta)
{
    return (lleno ? QStringLiteral("No queda espacio en el disco de la carpeta de los datos:\r\n")
                  : QStringLiteral("No se puede escribir en la carpeta de los datos:\r\n")) +
           carpeta;
}

void clsGestorRed::LiberarUsuario()
{
    if (m_slot) {
        m_slot->booBorrar();
        m_slot.reset();
    }
    m_strFicheroUsuario.clear();
}

// The rows have to go while the database is still open. Each step swallows its own errors, so
// m_dtbRed is released even when the unlock or the close fails.
void clsGestorRed::Desconectar()
{
    rt::ignoreErrors([&] { Desbloquear({}, {}); });
    if (m_dtbRed)
        rt::ignoreErrors([&] { m_dtbRed->close(); });
    m_dtbRed.reset();
}

bool clsGestorRed::booConectar(bool exclusivo)
{
    m_errConexion = {};
    if (!m_booRedHabilitada)
        return true;
    if (!booActivo()) {
        rt::showBox(QStringLiteral("No se puede conectar si el usuario no está dado de alta."),
                    rt::BoxKind::Information, {});
        return false;
    }
    // Connecting again starts with a full disconnect, which gives up the locks this copy held.
    Desconectar();
    if (strBD_RED.isEmpty()) {
        rt::showBox(QStringLiteral("Debe establecer la propiedad strBD_RED antes de utilizar la función booConectar"),
                    rt::BoxKind::None, {});
        Desconectar();
        return false;
    }
    try {
        m_dtbRed = db::Database::open(strBD_RED, exclusivo, false);
    } catch (...) {
        m_errConexion = rt::currentError();
        Desconectar();
        return false;
    }
    // An exclusive connection passes an empty name, which clears the whole table. A shared one
    // clears only the rows under this copy's slot name, which an earlier run with the same slot
    // may have left.
    BorrarBloqueosUsuario(exclusivo ? QString() : m_strFicheroUsuario);
    return true;
}

bool clsGestorRed::booConectarAccesoCompartido()
{
    return booConectar(false);
}

// False does not mean disconnected: when the exclusive open fails a shared one is tried, and
// booConectado() tells whether that worked. The second booConectar() also resets m_errConexion, so
// the reason the exclusive open failed is not kept.
bool clsGestorRed::booConectarAccesoExclusivo()
{
    if (booConectar(true))
        return true;
    booConectar(false);
    return false;
}

void clsGestorRed::BorrarBloqueosUsuario(const QString& usuario)
{
    rt::ignoreErrors([&] {
        if (!m_dtbRed)
            return;
        if (usuario.isEmpty())
            m_dtbRed->execute(QStringLiteral("DELETE FROM BLOQUEOS"));
        else
            m_dtbRed->openRecordset(QStringLiteral("DELETE FROM BLOQUEOS WHERE USUARIO = ?"), {usuario});
    });
}

// A user found stopped loses all its rows, not just the one in question. The name must not be
// empty, since BorrarBloqueosUsuario() would then delete every row.
bool clsGestorRed::booUsuarioEnLinea(const QString& usuario)
{
    strUsuarioenLinea.clear();
    if (slotVivo(strRutaUsuario(usuario))) {
        strUsuarioenLinea = usuario;
        return true;
    }
    BorrarBloqueosUsuario(usuario);
    return false;
}

QString clsGestorRed::strUsuarioBloqueo(const QString& objeto, const QString& valor)
{
    QString usuario;
    rt::ignoreErrors([&] {
        auto rs = m_dtbRed->openRecordset(
            QStringLiteral("SELECT USUARIO FROM BLOQUEOS WHERE OBJETO = ? AND VALOR = ?"), {objeto, valor});
        if (rs->recordCount() > 0)
            usuario = rs->value(0).toText();
    });
    return usuario;
}

// The insert is itself the test: locking relies on the table refusing a second row with the same
// OBJETO and VALOR, which leaves no gap between asking and taking.
bool clsGestorRed::booInsertar(const QString& objeto, const QString& valor)
{
    return rt::ignoreErrors([&] {
        if (!m_dtbRed)
            rt::throwError(rt::errObjectRequired);
        m_dtbRed->openRecordset(QStringLiteral("INSERT INTO BLOQUEOS (OBJETO, VALOR, USUARIO) VALUES (?, ?, ?)"),
                                {objeto, valor, m_strFicheroUsuario});
    });
}

bool clsGestorRed::booBloquear(const QString& p_strObjeto, const QString& p_strValor)
{
    if (!m_booRedHabilitada)
        return true;
    const QString objeto = normal(p_strObjeto);
    QString valor = normal(p_strValor);
    if (objeto.isEmpty()) {
        // Nothing can be locked without an object: no lock is held, so say so.
        rt::showBox(QStringLiteral("Debe especificar el Objeto que desea bloquear."), rt::BoxKind::Exclamation,
                    QStringLiteral("Red"));
        return false;
    }
    // An empty value still needs a row of its own: (" perceptor", "") is stored as PERCEPTOR and
    // "-".
    if (valor.isEmpty())
        valor = QStringLiteral("-");
    if (booInsertar(objeto, valor))
        return true;
    const QString titular = strUsuarioBloqueo(objeto, valor);
    // The row is this copy's already, so asking twice succeeds. No count is kept: one
    // Desbloquear() ends both.
    if (!titular.isEmpty() && normal(titular) == normal(m_strFicheroUsuario))
        return true;
    if (titular.isEmpty())
        return false;
    if (booUsuarioEnLinea(titular))
        return false;
    // The stopped holder's rows have been deleted, so one more try is made. Another copy may get
    // in first, and then this insert fails and the lock is refused.
    return booInsertar(objeto, valor);
}

void clsGestorRed::Desbloquear(const QString& p_strObjeto, const QString& p_strValor)
{
    if (!m_booRedHabilitada)
        return;
    const QString objeto = normal(p_strObjeto);
    const QString valor = normal(p_strValor);
    if (objeto.isEmpty() && valor.isEmpty()) {
        if (!m_strFicheroUsuario.isEmpty())  // "" would name every row
            BorrarBloqueosUsuario(m_strFicheroUsuario);
        return;
    }
    rt::ignoreErrors([&] {
        if (!m_dtbRed)
            return;
        // An empty value is not turned into "-" here: the second statement frees all the rows this
        // copy holds on the object, the "-" row included.
        if (!valor.isEmpty())
            m_dtbRed->openRecordset(QStringLiteral("DELETE FROM BLOQUEOS WHERE OBJETO = ? AND VALOR = ?"),
                                    {objeto, valor});
        else
            m_dtbRed->openRecordset(QStringLiteral("DELETE FROM BLOQUEOS WHERE OBJETO = ? AND USUARIO = ?"),
                                    {objeto, m_strFicheroUsuario});
    });
}
