#pragma once
// The two windows that name a backup file: F_GUARDAR (where to create a new backup) and
// F_ELEGIR (which backup to restore, confirmed). Each keeps its rules in a plain model that
// tests drive; the dialogs are thin views over them.
#include "clsGestorCopiaSeguridad.h"
#include "forms/FolderTree.h"

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Rules of F_GUARDAR.
class ModeloGuardar {
public:
    QString strIdioma = QStringLiteral("C");
    QString strPathDefecto;
    QString strArchivoDefecto;
    bool booAceptar = false;

    QString caption() const;
    QString textoAceptar() const;
    QString textoCancelar() const;
    // Accept is enabled exactly when the name, trimmed, is not empty.
    static bool aceptarHabilitado(const QString& nombre);
    void aceptar(const QString& carpeta, const QString& nombre);
    void cancelar();
    // Folder, "/" when missing, and the name with its extension made ".KDV".
    QString strArchivoEscogido() const;

private:
    QString strRutaEscogida;
    QString strNombreEscogido;
};

// Rules of F_ELEGIR.
class ModeloElegir {
public:
    QString strIdioma = QStringLiteral("C");
    QString strPathDefecto;
    bool booAceptar = false;

    void AddExtension(const QString& p_strWildCard, const QString& p_strDes_Cas, const QString& p_StrDes_Eus);
    // At load: the all-files filter after the caller's; the texts of the filter list.
    void cargar();
    QStringList textosFiltros() const;
    QString patron(int indice) const;
    const std::vector<ExtensionCopia>& extensiones() const { return colExtensiones; }

    QString caption() const;
    QString textoAceptar() const;
    QString textoCancelar() const;
    // The confirmation: Castilian when the language is "C", Basque for any other code.
    QString confirmacion() const;

    // Accept with the clicked file, then the answer to the confirmation.
    void aceptar(const QString& carpeta, const QString& fichero, bool confirmado);
    void cancelar();
    QString strArchivoEscogido() const;

private:
    std::vector<ExtensionCopia> colExtensiones;
    QString strRutaEscogida;
    QString strNombreEscogido;
};

// Whether a mounted volume is one a user keeps files on: the root, disks, removable and
// network drives; not the system's own mounts (/proc, /sys, /dev, /run, snaps, memory file
// systems).
bool esUnidadDeUsuario(const QString& raiz, const QByteArray& tipo);
// The mounted volumes offered as drives: their root folders.
QStringList unidadesDisponibles();
// The volume root that holds `carpeta` (the longest mount point that prefixes it).
QString unidadDe(const QString& carpeta);
// The files of `carpeta` matching `patron` ("*.KDV", "*.*"), letters' case aside, by name.
QStringList ficherosDe(const QString& carpeta, const QString& patron);

class F_GUARDAR : public QDialog {
    Q_OBJECT
public:
    explicit F_GUARDAR(ModeloGuardar& modelo, QWidget* parent = nullptr);
    QComboBox* Unidad = nullptr;
    ui::FolderTree* Carpeta = nullptr;
    QLabel* lblCarpeta = nullptr;
    QLineEdit* txtArchivo = nullptr;
    QPushButton* cmd[2] = {nullptr, nullptr};
    QString carpetaActual() const;
    void irACarpeta(const QString& carpeta);

private:
    void mostrarRuta();
    ModeloGuardar& m_modelo;
};

class F_ELEGIR : public QDialog {
    Q_OBJECT
public:
    explicit F_ELEGIR(ModeloElegir& modelo, QWidget* parent = nullptr);
    QComboBox* Unidad = nullptr;
    ui::FolderTree* Carpeta = nullptr;
    QListWidget* Archivo = nullptr;
    QComboBox* cboExtension = nullptr;
    QPushButton* cmd[2] = {nullptr, nullptr};
    QString carpetaActual() const;
    void irACarpeta(const QString& carpeta);
    void refrescarFicheros();

private:
    ModeloElegir& m_modelo;
};
