#pragma once
// The installation configuration: on the first run asks whether this workstation works alone
// or through a network folder, puts the shared files (data database and network database)
// into the working folder, and records the answer in the program's INI file ([Instalacion]
// TipoInstalacion, CarpetaRed). A local installation works in the user's data folder, since
// the program folder is read-only.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The two questions of the installation; the program shows F_RED and F_RUTA_BD, tests answer
// from a script.
class IDialogosInstalacion {
public:
    virtual ~IDialogosInstalacion() = default;
    // True when the user chose the network installation.
    virtual bool booPreguntarRed() = 0;
    // The accepted network folder (without a trailing "/"), or nothing when cancelled.
    virtual std::optional<QString> strPreguntarCarpeta() = 0;
};

class ClsConfInstalacion {
public:
    explicit ClsConfInstalacion(IDialogosInstalacion& dialogos);

    // Called with the working folder once an installation is recorded; not set by start-up.
    std::function<void(const QString&)> objRecuperador;
    QString StrFicheroINI;

    bool booPrimerPuesto() const { return m_booPrimerPuesto; }
    bool booPrimeraVez() const;
    QString strTipoInstalacion() const;
    // The local working folder (the user's data folder), or the network folder as recorded.
    QString strCarpetaTrabajo() const;
    void AgregarArchivosRed(const QString& p_strArchivo);
    bool booCompletarInstalacion();

    const QStringList& archivosRed() const { return m_colArchivosRed; }

private:
    bool booInstalarArchivosRed(const QString& carpeta, bool red);
    static bool booCopiarArchivoRed(const QString& origen, const QString& destino);
    QString leer(const QString& clave, const QString& defecto) const;

    IDialogosInstalacion& m_dialogos;
    QStringList m_colArchivosRed;
    bool m_booPrimerPuesto = true;
};
