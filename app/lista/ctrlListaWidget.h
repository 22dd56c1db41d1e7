#pragma once
// The window of the list control: the grids, the scroll bar, the three buttons and the count
// frame, placed where the control (ctrlLista) keeps them, passing the user's actions on to it.
#include "ctrlLista.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QScrollBar;
class QToolButton;

class ctrlListaWidget : public QWidget {
    Q_OBJECT
public:
    // `propiedades`: the control's stored settings kept with the owner window.
    explicit ctrlListaWidget(const PropiedadesLista& propiedades = {}, QWidget* parent = nullptr);
    ~ctrlListaWidget() override;

    ctrlLista& lista() { return *m_lista; }
    ui::FlexGrid* grdLista() const { return m_grdLista; }
    ui::FlexGrid* grdSelec() const { return m_grdSelec; }
    QScrollBar* scbLista() const { return m_scbLista; }
    QToolButton* cmdBuscar() const { return m_cmdBuscar; }
    QToolButton* cmdOrden() const { return m_cmdOrden; }
    QToolButton* cmdImprimirLista() const { return m_cmdImprimirLista; }

    // Places the parts where the control says.
    void Sincronizar();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // Tells the control the size this window has.
    void DevolverTamano();

private:
    ui::FlexGrid* m_grdLista;
    ui::FlexGrid* m_grdSelec;
    QScrollBar* m_scbLista;
    QToolButton* m_cmdBuscar;
    QToolButton* m_cmdOrden;
    QToolButton* m_cmdImprimirLista;
    QGroupBox* m_fraNumReg;
    QLabel* m_lblNReg[2];
    std::unique_ptr<ctrlLista> m_lista;
    bool m_sincronizando = false;
    QSize m_tamModelo;
};
