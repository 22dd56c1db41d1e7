#pragma once
// The windows of the form of payment: the notice of how a declaration will be paid
// (F_AVISOFORMAPAGO), the change between direct debit and payment letter with the account
// check and the caller's bank-data recorder (F_CAMBIARFP), and the payment-letter warning
// that lists the declarations concerned (F_CARTAPAGO). Texts are built-in pairs: Castilian
// for "C", Basque for any other language code.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class clsGesPresentacionBase;

class F_AVISOFORMAPAGO : public QDialog {
    Q_OBJECT
public:
    explicit F_AVISOFORMAPAGO(QWidget* parent = nullptr);
    ~F_AVISOFORMAPAGO() override;

    bool booAceptar = false;
    bool booDomiciliacion = false;
    bool booModificado = false;
    QString strEntidad, strSucursal, strDC, strCuenta, strNif;
    bool booNoCambiarFP = false;
    clsGesPresentacionBase* objGesPresentacion = nullptr;
    QString strIdioma() const;

    // Loads and shows the window modally.
    void Mostrar();
    void Cmd_Click(int p_intIndex);

    QLabel* Lbl(int i) const { return m_lbl[i]; }
    QPushButton* Cmd(int i) const { return m_cmd[i]; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override {}

private:
    void Form_Load();
    void MEM_PAN();
    // Lays the controls out from their designed places so that their texts show whole.
    void Colocar();
    QLabel* m_lbl[4];
    QLabel* m_img;
    QPushButton* m_cmd[3];
};

class F_CAMBIARFP : public QDialog {
    Q_OBJECT
public:
    explicit F_CAMBIARFP(QWidget* parent = nullptr);
    ~F_CAMBIARFP() override;

    QString strEntidad, strSucursal, strDC, strCuenta, strNif;
    bool booDomiciliacion = false;
    bool BooDeshabilitado = false;
    bool booAceptar = false;
    clsGesPresentacionBase* objGesPresentacion = nullptr;
    QString strIdioma() const;

    void Mostrar();
    void cmd_Click(int p_intIndex);

    QLineEdit* Txt(int i) const { return m_txt[i]; }
    QRadioButton* Opt(int i) const { return m_opt[i]; }
    QPushButton* cmd(int i) const { return m_cmd[i]; }
    QGroupBox* Fra() const { return m_fra; }
    QLabel* Lbl(int i) const { return m_lbl[i]; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override {}

private:
    void Form_Load();
    // Lays the controls out from their designed places so that their texts show whole.
    void Colocar();
    void Opcion();
    bool booValidarDatosBancarios();
    QGroupBox* m_fra;
    QRadioButton* m_opt[2];
    QLabel* m_lbl[4];
    QLineEdit* m_txt[4];
    QPushButton* m_cmd[2];
};

class F_CARTAPAGO : public QDialog {
    Q_OBJECT
public:
    explicit F_CARTAPAGO(QWidget* parent = nullptr);
    ~F_CARTAPAGO() override;

    QString strIdioma;
    bool booSiUnica = false;
    // One entry per declaration: description and identifying text.
    std::vector<std::pair<QString, QString>> colMensajes;
    // The button that closed the window: 0 Yes, 1 No, 2 Yes to all.
    std::int16_t intBoton() const { return m_intBoton; }

    void Mostrar();
    void Cmd_Click(int p_intIndex);

    QPushButton* Cmd(int i) const { return m_cmd[i]; }
    QLabel* Lbl(int i) const { return m_lbl[i]; }
    QLabel* LblDescripcion(int i) const { return m_desc.at(std::size_t(i)); }
    QLabel* LblIdentificativo(int i) const { return m_ident.at(std::size_t(i)); }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override {}

private:
    void Form_Load();
    // Lays the controls out from their designed places so that their texts show whole, below
    // `p_intBaja` pixels of listed declarations beyond the first.
    void Colocar(int p_intBaja);
    std::int16_t m_intBoton = 0;
    QGroupBox* m_fra[2];
    QLabel* m_lbl[3];
    QLabel* m_img;
    QPushButton* m_cmd[3];
    std::vector<QLabel*> m_desc, m_ident;
};
