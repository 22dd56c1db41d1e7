#pragma once
// A modal window that shows lines of text, normally the lines of a text file, as one read-only
// text (EstiloTexto, the default) or as a list (EstiloLista), and prints them on a printer
// chosen from the installed ones.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

class F_MOSTRAR : public QDialog {
    Q_OBJECT
public:
    explicit F_MOSTRAR(QWidget* parent = nullptr);
    ~F_MOSTRAR() override;

    // Full path of the file whose lines are shown ("" none), read when the window loads.
    QString strFichero;
    QString strTitulo;
    // The lines shown and printed.
    QStringList colMensajes;

    void EstiloTexto() { m_estilo = 1; }
    void EstiloLista() { m_estilo = 2; }
    void Clear() { colMensajes.clear(); }
    void AddMensaje(const QString& p_strMensaje) { colMensajes << p_strMensaje; }
    // Appends the lines of strFichero (Windows-1252, CR or CR LF ends a line); a file that
    // cannot be read adds nothing, a read error keeps the lines read before it.
    void CargarFichero();

    QPlainTextEdit* txtMensajes() const { return m_txt; }
    QListWidget* lstMensajes() const { return m_lst; }
    QComboBox* cboImpresoras() const { return m_cbo; }
    QToolButton* cmd() const { return m_cmd; }
    // The print button.
    void cmd_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    int m_estilo = 1;
    bool m_cargado = false;
    QGroupBox* m_fra;
    QComboBox* m_cbo;
    QToolButton* m_cmd;
    QPlainTextEdit* m_txt;
    QListWidget* m_lst;
};
