#pragma once
// The installation's windows: F_RED (local or network installation), F_RUTA_BD (the network
// folder) and F_SELECDIRECT (a folder picked from a drive and its folders; the drives are
// the mount points), and the questions of ClsConfInstalacion asked through them.
#include "ClsConfInstalacion.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

// Closed only through Continuar: Escape, the window manager's close box and a minimise leave it
// open as it was (the question has no way out but an answer); its size is fixed.
class F_RED : public QDialog {
    Q_OBJECT
public:
    explicit F_RED(QWidget* parent = nullptr);
    bool booRed = false;
    QRadioButton* optRed(int i) const { return m_opt[i]; }
    void cmdContinuar_Click();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QRadioButton* m_opt[2];
};

class F_RUTA_BD : public QDialog {
    Q_OBJECT
public:
    explicit F_RUTA_BD(QWidget* parent = nullptr);
    bool booAceptado = false;
    QString strRuta;
    QLineEdit* txtRuta() const { return m_txt; }
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdExaminar_Click();
    // How the folder chooser is shown (exec() in the program).
    std::function<void(QDialog&)> mostrarModal;

private:
    QLineEdit* m_txt;
};

class F_SELECDIRECT : public QDialog {
    Q_OBJECT
public:
    explicit F_SELECDIRECT(QWidget* parent = nullptr);
    bool booAceptado = false;
    QString strPath;
    QString strArchivoDefecto;
    QString strIdioma = QStringLiteral("C");

    void Form_Load();
    // Opens a folder in the list and shows it as the current folder.
    void Abrir(const QString& carpeta);
    void Seleccionar_Click();
    QString strCarpetaActual() const;
    QLabel* lblCarpeta() const { return m_lblCarpeta; }
    QComboBox* drvUnidad() const { return m_drive; }
    QListWidget* dirCarpetas() const { return m_dirs; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_lblDestino;
    QLabel* m_lblUnidades;
    QLabel* m_lblCarpeta;
    QListWidget* m_dirs;
    QComboBox* m_drive;
    class QPushButton* m_cmd[2];
    bool m_cargada = false;
};

class DialogosInstalacionQt : public IDialogosInstalacion {
public:
    bool booPreguntarRed() override;
    std::optional<QString> strPreguntarCarpeta() override;
};
