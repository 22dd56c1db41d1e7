#pragma once
// The network manager: user slots and record locks shared by every running copy that works on
// one working folder.
//
// A user slot is a numbered file "Usuario_NNNN.TXT" of the users folder, held open under an
// exclusive advisory lock for the whole run (as clsFicheroUnico claims its files). A holder is
// alive while its lock is held: the liveness test tries to take that lock. Record locks are
// rows of table BLOQUEOS of the network database; a second row with the same OBJETO and VALOR
// is refused by the key (3022), which is how a held lock is found. Shared and exclusive
// connections use the data layer's advisory lock beside the database.
#include "runtime/Error.h"
#include "runtime/Variant.h"
#include "sqlite/Database.h"

#include <QString>
#include <memory>

class clsFicheroUnico;

class clsGestorRed : public rt::Object {
public:
    // Creation reads the network configuration from the INI files of `carpetaConfiguracion`
    // (the configuration folder when empty); the users folder defaults to "_Usuarios" of the
    // program's working data folder.
    explicit clsGestorRed(const QString& carpetaConfiguracion = {});
    ~clsGestorRed() override;
    clsGestorRed(const clsGestorRed&) = delete;
    clsGestorRed& operator=(const clsGestorRed&) = delete;

    QString strBD_RED;
    QString strUsuarioenLinea;

    bool booConectado() const;
    bool booActivo() const;
    bool booRedHabilitada() const { return m_booRedHabilitada; }
    QString strFicheroUsuario() const { return m_strFicheroUsuario; }
    QString strCarpetaUsuarios() const { return m_strCarpetaUsuarios; }
    QString strFicheroConfiguracion() const { return m_strFicheroConfiguracion; }

    bool booInicializar(QString& p_strCarpetaUsuarios);
    bool booConectarAccesoCompartido();
    bool booConectarAccesoExclusivo();
    // Why the last connection could not open the network database (number 0 when it opened or
    // was not tried): a missing file is no lock held by another copy.
    const rt::CaughtError& errConexion() const { return m_errConexion; }
    // Why booInicializar claimed no slot when not every slot is held by a running copy (number
    // 0 otherwise): the users folder cannot be written (rt::errPermissionDenied: a read-only
    // disk, a link leading out of the working folder) or its disk is full (rt::errDiskFull).
    // The description says so, naming the folder.
    const rt::CaughtError& errUsuario() const { return m_errUsuario; }
    // The text of a folder of the data whose disk is full (`lleno`) or that cannot be written.
    static QString strCarpetaSinEscritura(bool lleno, const QString& carpeta);
    bool booBloquear(const QString& p_strObjeto, const QString& p_strValor);
    void Desbloquear(const QString& p_strObjeto, const QString& p_strValor);

    // Gives up the locks, the database and the slot, as releasing the object does.
    void Liberar();

private:
    QString strRutaUsuario(const QString& usuario) const;
    bool booCrearUsuario();
    void NotarFalloUsuario(int error);
    void Desconectar();
    void LiberarUsuario();
    bool booConectar(bool exclusivo);
    void BorrarBloqueosUsuario(const QString& usuario);
    bool booUsuarioEnLinea(const QString& usuario);
    QString strUsuarioBloqueo(const QString& objeto, const QString& valor);
    bool booInsertar(const QString& objeto, const QString& valor);
    void LeerConfiguracionRed(const QString& carpeta);

    QString m_strFicheroUsuario;
    std::unique_ptr<clsFicheroUnico> m_slot;
    db::DatabaseRef m_dtbRed;
    QString m_strCarpetaUsuarios;
    bool m_booRedHabilitada = true;
    rt::CaughtError m_errConexion;
    rt::CaughtError m_errUsuario;
    QString m_strFicheroConfiguracion;
};
