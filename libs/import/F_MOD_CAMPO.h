#pragma once
// The field editor of a custom import format: the start position and the length of one
// field in the records of the data file, checked and written to the custom-format file.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class clsGesImportacion;
class clsFPCampo;

class F_MOD_CAMPO : public QDialog {
    Q_OBJECT
public:
    F_MOD_CAMPO(clsGesImportacion& gestor, const QString& strEntidad, const QString& strFormato,
                const QString& strCampo, QWidget* parent = nullptr);

    bool booAceptar = false;

    QLineEdit* txt(int i) const { return m_txt[i]; }
    QLabel* lblDato(int i) const { return m_lblDato[i]; }
    QLabel* lblAvisoLongitud() const { return m_lbl6; }
    QLabel* lblLongitudMaxima() const { return m_lbl5; }
    QPushButton* cmd(int i) const { return m_cmd[i]; }
    // The accept button.
    void Aceptar();
    // A box's text read as the runtime reads a number: its leading numeric part, "" as 0.
    static double dblValor(const QString& texto);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString strObtenerMensaje(const QString& clave) const;
    std::shared_ptr<clsFPCampo> campo() const;
    bool booValidarGuardarCampo(std::int32_t posicion, std::int32_t longitud);

    clsGesImportacion& m_gestor;
    QString m_strFormato, m_strCampo;
    QLineEdit* m_txt[2] = {};
    QLabel* m_lblDato[4] = {};
    QLabel* m_lbl5 = nullptr;
    QLabel* m_lbl6 = nullptr;
    QPushButton* m_cmd[2] = {};
};
