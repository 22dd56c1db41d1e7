#pragma once
// The printer and output options of one presentation run, shown modally just before the print
// module starts. Print mode: place and date of signature, copies for the taxpayer and the
// administration, the printer. Internet mode: the Internet file's name (read-only) and the
// printer of the information sheet. Place, copies and printer are remembered in KDV.INI
// ([OPCIONES IMPRESION]) in the Windows folder.
//
// Besides the system's printers the printer list always ends with the "PDF (archivo)" entry
// ("PDF (fitxategia)" in Basque), told apart from a printer called "PDF": the documents go to a
// PDF file chosen in a save dialog at each Aceptar once the window's own values are right
// (starting at the one chosen last, else where the last PDF file of the program went), and IMP
// is then that file's path (ending in ".pdf"), remembered like a printer's name. While the entry
// is selected with a file, the file's path shows on a line of its own below the list (its end
// kept where it is too long, the whole path as its tip). With no default printer the PDF entry
// is the one selected; a printer remembered that is not installed now is named in a box before
// the list's own choice stands, as is a print system that does not answer.
//
// Every label, tick and button shows its text whole, in both languages: one wider than its
// place grows, what stands at its right moves over, and the window widens as needed, also to
// the width its title needs on the window manager's frame.
//
// The caller sets strIdioma, booImpresion and strValorParametro("FIN"), shows the window
// (clsGesPresentacion::MostrarFormularioImpresion), then reads booAceptarPulsado and the
// values LOC, FEC, IMP, INT, ADM (print mode) or FIN, IMP (Internet mode).
#include "runtime/Collection.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class F_IMPRESORA : public QDialog {
    Q_OBJECT
public:
    explicit F_IMPRESORA(QWidget* parent = nullptr);
    ~F_IMPRESORA() override;

    bool booAceptarPulsado = false;
    QString strIdioma = QStringLiteral("C");
    bool booImpresion = true;
    bool booHabilDeudaAplaza = false;
    bool booHabilCompleSustit = false;
    bool booAdministracion = true;
    // The validation messages 1 invalid date, 2 file exists, 3 zero copies (filled at loading).
    QStringList colMensajes;

    // The option values under the keys LOC, FEC, IMP, INT, ADM, FIN, APL, DEU, SUS, COM (any
    // case). Another key shows a box and reads "" / changes nothing.
    QString strValorParametro(const QString& p_strParametro) const;
    void setStrValorParametro(const QString& p_strParametro, const QString& p_strValor);

    // Shows the window modally (loading it first); returns when it has closed.
    void Mostrar();

    // The printers offered and the default one; the installed printers unless a test sets them
    // (the print system's own list also tells when it does not answer).
    std::function<QStringList()> impresoras;
    std::function<QString()> impresoraPredeterminada;
    // The PDF file asked for in a save dialog, starting from `propuesta`; "" when cancelled.
    std::function<QString(const QString& propuesta)> elegirFicheroPdf;
    // The text of the PDF entry of the printer list, in the window's language.
    QString textoPdf() const;
    int indicePdf() const;

    // Controls, for the caller's tests.
    QLineEdit* Txt(int i) const { return m_txt[i]; }
    QLineEdit* txtFichero() const { return m_txtFichero; }
    QComboBox* cboImpresoras() const { return m_cboImpresoras; }
    QPushButton* Cmd(int i) const { return m_cmd[i]; }
    QCheckBox* Chk(int i) const { return m_chk[i]; }
    QGroupBox* Fra(int i) const { return m_fra[i]; }
    QLabel* Lbl(int i) const { return m_lbl[i]; }
    QLabel* LblInternet() const { return m_lblInternet; }
    // The PDF file's line below the printer list.
    QLabel* lblFicheroPdf() const { return m_lblFicheroPdf; }

    // The buttons' actions, as a click runs them.
    void Aceptar();
    void Cancelar();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void Form_Load();
    void CargarOpciones();
    void AjustarLblInternet();
    void GuardarOpciones();
    void RecogerOpciones();
    void MostrarOpciones();
    void PonerFicheroPdf(const QString& p_strFichero);
    void MostrarFicheroPdf();
    void Disponer();
    bool booElegirFicheroPdf();
    bool booValidarOpciones();
    bool booDatoObligatorio(const QString& p_strClave, QWidget* p_Control);
    QString t(const char* castellano, const char* euskera) const;

    rt::Collection m_colOpciones;
    QLineEdit* m_txt[4];
    QLineEdit* m_txtFichero;
    QComboBox* m_cboImpresoras;
    QPushButton* m_cmd[2];
    QCheckBox* m_chk[4];
    QGroupBox* m_fra[4];
    QLabel* m_lbl[6];
    QLabel* m_lblInternet;
    QLabel* m_lblFicheroPdf;
    // Why the print system gave no printers ("" when it answered).
    QString m_strFalloSistema;
    bool m_cargado = false;
    bool m_booImpresoraAvisada = false;
};
