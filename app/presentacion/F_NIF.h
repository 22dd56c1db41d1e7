#pragma once
// The change-of-NIF dialog: asks for the new NIF of one declarant or perceptor, checks it and
// carries the change out. Its owner (clsModNifPrivada) sets it up and is asked, through
// IValidarNif, whether the record may take the new NIF; the caller fills the inputs, shows it
// and reads booModificado and strNif afterwards.
#include "clsModNifPublica.h"

#include "runtime/Variant.h"

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TESVA_MAIN;

// The owner's check of a new NIF for a record of the kind p_strObjeto; on false p_strMensaje
// holds the reason.
class IValidarNif {
public:
    virtual bool booValidarNif(const QString& p_strObjeto, const QString& p_strNif, QString& p_strMensaje) = 0;

protected:
    ~IValidarNif() = default;
};

class F_NIF : public QDialog {
    Q_OBJECT
public:
    explicit F_NIF(TESVA_MAIN& contexto, QWidget* parent = nullptr);
    ~F_NIF() override;

    QString strIdioma = QStringLiteral("C");
    QString strNombre = QStringLiteral("F_NIF");
    QString strNif;
    QString strTabla;
    QString strCampo;
    QString strMensajeDup;
    QStringList colNifProhibido;
    QString strMensajeProhibido;
    bool booModificado = false;
    bool booNifNuevoExistente = false;
    QString strcampoOpcional;
    rt::Variant varValorOpcional;
    QString strBaseDatos;
    QString strMSG_NoSeModificoNif;
    QString strMSG_NifIncorrecto;
    bool booAdmitirNifIncorrecto = false;
    IValidarNif* objModNifPrivada = nullptr;
    clsModNifPublica objModNifPublica;

    bool booAgregarNif(const QString& p_strCampoNif);

    // Loading: results reset, the current NIF taken from strNif, captions of the screen
    // definitions in strIdioma, the box emptied. Runs when the dialog is shown.
    void Form_Load();
    // The buttons: 0 accept, 1 cancel.
    void Cmd_Click(int p_intIndice);
    // The box's text replaced by its normalised NIF (also when the box loses the focus).
    void txt_LostFocus();

    QLineEdit* txt(int) const { return m_txt; }
    QLabel* Lbl(int i) const { return m_lbl[i]; }
    QPushButton* Cmd(int i) const { return m_cmd[i]; }
    QGroupBox* Frame1() const { return m_frame; }
    QString strNifActual() const { return m_strNifActual; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TESVA_MAIN& m_ctx;
    QGroupBox* m_frame;
    QLabel* m_lbl[2];
    QLineEdit* m_txt;
    QPushButton* m_cmd[2];
    QString m_strNifActual;
    bool m_cargado = false;
};
