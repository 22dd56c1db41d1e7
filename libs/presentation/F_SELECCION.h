#pragma once
// The window in which the user picks the declarations to present: the rows of the manager's
// query, one filter list per configured filter, the order (F_ORDEN), select all, the printed
// list, and the two presentations (printed forms "P", Internet file "I") handed to the
// caller's presentation object. Shown without modality; the manager waits while booActivo.
#include "clsListView.h"
#include "clsManejadorControles.h"

#include "runtime/Collection.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class clsGesPresentacionBase;

class F_SELECCION : public QWidget {
    Q_OBJECT
public:
    explicit F_SELECCION(QWidget* parent = nullptr);
    ~F_SELECCION() override;

    bool booActivo = true;
    clsGesPresentacionBase* objGesPresentacion = nullptr;

    // Loads the window the first time and shows it without modality.
    void Mostrar();
    // Asks the window to unload; refused while a presentation runs. True when it unloaded.
    bool Descargar();
    // Prints every row of the list on the program's printer.
    void ImprimirLista();

    // The controls' actions, as a click runs them.
    void cmd_Click(int p_intIndex);
    void cboSeleccion_Click(int p_intIndex);
    void cmdSelAll_Click();

    bool booOcupado() const { return m_booOcupado; }
    QTreeWidget* lstPresentacion() const { return m_lst; }
    QPushButton* cmd(int i) const { return m_cmd[i]; }
    QLabel* lbl(int i) const { return m_lbl[i]; }
    QComboBox* cboSeleccion(int i) const { return i < int(m_cbo.size()) ? m_cbo[std::size_t(i)] : nullptr; }
    QLabel* lblCombo(int i) const { return i < int(m_lblCombo.size()) ? m_lblCombo[std::size_t(i)] : nullptr; }
    int cboSeleccionCount() const { return int(m_cbo.size()); }
    QPushButton* cmdSelAll() const { return m_cmdSelAll; }
    QPushButton* cmdImprimirLista() const { return m_cmdImprimirLista; }
    clsListView& ListView() { return m_objListView; }

    // Design size, in twips.
    static constexpr int kAncho = 11295;
    static constexpr int kAlto = 7305;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Form_Load();
    void InicializarPantalla();
    void RefrescarLista();
    void RecargarCombos();
    void Presentar(const QString& p_strTipo);
    void CambiarFormaPago();
    QString strCaption() const;

    bool m_cargado = false;
    bool m_booCargando = false;
    bool m_booOcupado = false;
    rt::Collection m_colSeleccionados;
    clsListView m_objListView;
    QGroupBox* m_fra;
    QTreeWidget* m_lst;
    QPushButton* m_cmd[5];
    QLabel* m_lbl[5];
    QPushButton* m_cmdSelAll;
    QPushButton* m_cmdImprimirLista;
    std::vector<QComboBox*> m_cbo;
    std::vector<QLabel*> m_lblCombo;
    clsManejadorControles m_objManejador;
};
