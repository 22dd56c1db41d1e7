#pragma once
// The prompt shown after an Internet filing file has been made: whether to open the online
// filing service's login page now, with a reminder of the registration and a box that stops
// the question. Settings in section [Korventa] of the configuration file: MostrarCheck,
// Mostrar, WWWCas, WWWEus (the login pages, with built-in defaults).
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class F_KORVENTA : public QDialog {
    Q_OBJECT
public:
    explicit F_KORVENTA(QWidget* parent = nullptr);
    ~F_KORVENTA() override;

    bool booActivo = true;
    bool booSiPulsado = false;

    // Runs the prompt; true only when the user chose Sí and the page was handed to the opener.
    // Returns at once with false when the question is switched off.
    bool booConectarKorventa(const QString& p_strIdioma, const QString& p_strMensajePregunta,
                             const QString& p_strMensajeCheck, const QString& p_strMensajeAviso,
                             const QString& p_strFicheroConfiguracion);

    // Opens an address (one argument, never through a shell); the desktop's URL opener unless
    // a test sets another. False when nothing could open it (no web browser): the user is then
    // given the address in a box.
    std::function<bool(const QString&)> abrirDireccion;
    // Called once the window is shown and waiting (tests answer through it).
    std::function<void(F_KORVENTA&)> alMostrar;

    // The built-in login pages.
    static QString strDireccionCastellano();
    static QString strDireccionEuskera();

    QLabel* lblPregunta() const { return m_lblPregunta; }
    QLabel* lblAviso() const { return m_lblAviso; }
    QLabel* lblCheck() const { return m_lblCheck; }
    QCheckBox* chk() const { return m_chk; }
    QPushButton* cmd(int i) const { return m_cmd[i]; }
    QString strDireccionActual() const;

    void cmd_Click(int p_intIndex);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void Descargar();
    QString m_strFichero;
    QString m_strPregunta, m_strCheck, m_strAviso;
    QString m_strIdioma = QStringLiteral("C");
    QString m_strWWWCas, m_strWWWEus;
    bool m_booMostrarCheck = true;
    QLabel* m_lblPregunta;
    QLabel* m_lblAviso;
    QLabel* m_lblCheck;
    QLabel* m_img;
    QCheckBox* m_chk;
    QPushButton* m_cmd[2];
};
