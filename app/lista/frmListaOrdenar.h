#pragma once
// The order dialog of the list control (modal): the available columns at the left, the order
// at the right with a mark for each direction, four move buttons, dragging between and within
// the lists, and a popup menu for the direction. Its lists live in ModeloListaOrdenar.
#include "DialogosLista.h"
#include "ModeloListaOrdenar.h"

#include <QDialog>
#include <QTreeWidget>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

// A one-column list whose items are dragged as their text and dropped on either list.
class ListaOrdenable : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListaOrdenable(QWidget* parent = nullptr);
    std::function<void(const QString& texto, int destino)> alSoltar;

protected:
    void startDrag(Qt::DropActions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

class frmListaOrdenar : public QDialog, public IDialogoOrdenar {
    Q_OBJECT
public:
    explicit frmListaOrdenar(QWidget* parent = nullptr);

    void MostrarModal() override;
    // The loading (also run by MostrarModal), for a caller that shows the dialog itself.
    void Cargar();

    ModeloListaOrdenar modelo;
    QLabel* lblOrdenar[2] = {};
    ListaOrdenable* lvCampos = nullptr;
    ListaOrdenable* lvOrden = nullptr;
    QToolButton* cmdOrden[4] = {};
    QPushButton* cmdOrdenar[2] = {};
    QMenu* mnuOrden = nullptr;

    // Shows the lists as the model holds them.
    void Refrescar();

private:
    void tomarSeleccion();
    void Aceptar();
    bool m_refrescando = false;
};
