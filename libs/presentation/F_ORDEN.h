#pragma once
// The sort-order window: the fields that can still be chosen and the fields of the current
// order side by side, moved with ">", ">>", "<" and "<<". Edits the manager's colOrden in
// place; booDatosModificados tells the caller to read the list again.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class clsGesPresentacionBase;

class F_ORDEN : public QDialog {
    Q_OBJECT
public:
    explicit F_ORDEN(QWidget* parent = nullptr);
    ~F_ORDEN() override;

    clsGesPresentacionBase* objGesPresentacion = nullptr;
    bool booDatosModificados = false;

    QListWidget* lst(int i) const { return m_lst[i]; }
    QPushButton* cmd(int i) const { return m_cmd[i]; }
    QPushButton* cmdSalir() const { return m_cmdSalir; }
    QLabel* lbl(int i) const { return m_lbl[i]; }

    void cmd_Click(int p_intIndex);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void CargarListaDisponibles();
    void CargarListaOrden();
    bool m_cargado = false;
    QListWidget* m_lst[2];
    QPushButton* m_cmd[4];
    QPushButton* m_cmdSalir;
    QLabel* m_lbl[2];
};
