#include "frmListaOrdenar.h"

#include "IconosLista.h"
#include "TextosLista.h"

#include "forms/Events.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

namespace {
QRect tw(int l, int t, int w, int h)
{
    return {ui::twips::toPixels(l), ui::twips::toPixels(t), ui::twips::toPixels(w), ui::twips::toPixels(h)};
}
} // namespace

ListaOrdenable::ListaOrdenable(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setFrameShape(QFrame::Box);
    setColumnWidth(0, ui::twips::toPixels(4080));
}

void ListaOrdenable::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* it = currentItem();
    if (!it)
        return;
    auto* datos = new QMimeData;
    datos->setText(it->text(0));
    auto* drag = new QDrag(this);
    drag->setMimeData(datos);
    drag->exec(Qt::MoveAction);
}

void ListaOrdenable::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
}

void ListaOrdenable::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
}

void ListaOrdenable::dropEvent(QDropEvent* e)
{
    const QString texto = e->mimeData()->text();
    QTreeWidgetItem* destino = itemAt(e->position().toPoint());
    e->acceptProposedAction();
    if (alSoltar)
        alSoltar(texto, destino ? indexOfTopLevelItem(destino) : -1);
}

frmListaOrdenar::frmListaOrdenar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmListaOrdenar"));
    setModal(true);
    setFixedSize(ui::twips::toPixels(7575), ui::twips::toPixels(3735));
    for (int i = 0; i < 2; ++i) {
        lblOrdenar[i] = new QLabel(this);
        lblOrdenar[i]->setAlignment(Qt::AlignCenter);
        lblOrdenar[i]->setWordWrap(true);
        lblOrdenar[i]->setStyleSheet(
            QStringLiteral("QLabel { background: #000080; color: #c0ffff; font-weight: bold; font-size: 7pt; }"));
    }
    lblOrdenar[0]->setGeometry(tw(150, 225, 2685, 375));
    lblOrdenar[1]->setGeometry(tw(3390, 225, 2730, 375));
    lvCampos = new ListaOrdenable(this);
    lvCampos->setGeometry(tw(150, 615, 2685, 2880));
    lvOrden = new ListaOrdenable(this);
    lvOrden->setGeometry(tw(3390, 615, 2730, 2880));
    const IconoLista iconos[4] = {IconoLista::TodosAlOrden, IconoLista::SeleccionAlOrden, IconoLista::SeleccionFuera,
                                  IconoLista::TodosFuera};
    for (int i = 0; i < 4; ++i) {
        cmdOrden[i] = new QToolButton(this);
        cmdOrden[i]->setGeometry(tw(2910, 1245 + i * 405, 405, 330));
        cmdOrden[i]->setIcon(iconoLista(iconos[i]));
        connect(cmdOrden[i], &QToolButton::clicked, this, [this, i] {
            tomarSeleccion();
            modelo.Mover(i);
            Refrescar();
        });
    }
    for (int i = 0; i < 2; ++i) {
        cmdOrdenar[i] = new QPushButton(this);
        cmdOrdenar[i]->setGeometry(tw(6360, i == 0 ? 120 : 555, 1155, 375));
    }
    connect(cmdOrdenar[0], &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(cmdOrdenar[1], &QPushButton::clicked, this, [this] {
        booAceptar = false;
        reject();
    });
    mnuOrden = new QMenu(this);
    modelo.elegirDireccion = [this] {
        int eleccion = 0;
        QAction* a = mnuOrden->exec(QCursor::pos());
        if (a)
            eleccion = a->data().toInt();
        return eleccion;
    };

    connect(lvCampos, &QTreeWidget::itemClicked, this, [this] {
        tomarSeleccion();
        modelo.ClickDisponibles();
        Refrescar();
    });
    connect(lvOrden, &QTreeWidget::itemClicked, this, [this] {
        tomarSeleccion();
        modelo.ClickOrden();
        Refrescar();
    });
    connect(lvOrden, &QTreeWidget::itemDoubleClicked, this, [this] {
        tomarSeleccion();
        modelo.DobleClickOrden();
        Refrescar();
    });
    lvOrden->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvOrden, &QWidget::customContextMenuRequested, this, [this] {
        tomarSeleccion();
        modelo.BotonDerechoOrden();
        Refrescar();
    });
    connect(lvCampos->header(), &QHeaderView::sectionClicked, this, [this] {
        tomarSeleccion();
        modelo.ClickCabeceraDisponibles();
        Refrescar();
    });
    lvCampos->alSoltar = [this](const QString& t, int) {
        modelo.SoltarEnDisponibles(t);
        Refrescar();
    };
    lvOrden->alSoltar = [this](const QString& t, int destino) {
        modelo.SoltarEnOrden(t, destino);
        Refrescar();
    };
    lvCampos->header()->setSectionsClickable(true);
}

void frmListaOrdenar::Cargar()
{
    move((ui::twips::toPixels(ui::screenWidthTwips()) - width()) / 2,
         (ui::twips::toPixels(ui::screenHeightTwips()) - height()) / 2 + ui::twips::toPixels(150));
    setWindowTitle(strTextoLista(110 + intIdioma));
    cmdOrdenar[0]->setText(strTextoLista(108 + intIdioma));
    cmdOrdenar[1]->setText(strTextoLista(109 + intIdioma));
    lblOrdenar[0]->setText(strTextoLista(111 + intIdioma));
    lblOrdenar[1]->setText(strTextoLista(112 + intIdioma));
    lvCampos->setHeaderLabels({strTextoLista(113 + intIdioma)});
    lvOrden->setHeaderLabels({strTextoLista(113 + intIdioma)});
    mnuOrden->clear();
    QAction* asc = mnuOrden->addAction(iconoLista(IconoLista::Ascendente), strTextoLista(114 + intIdioma));
    asc->setData(1);
    mnuOrden->addSeparator();
    QAction* desc = mnuOrden->addAction(iconoLista(IconoLista::Descendente), strTextoLista(115 + intIdioma));
    desc->setData(2);
    modelo.Cargar(colDefinicion, CamposOrdenables, Orden, booOrdenEstablecido);
    Refrescar();
}

void frmListaOrdenar::MostrarModal()
{
    Cargar();
    exec();
}

void frmListaOrdenar::tomarSeleccion()
{
    if (m_refrescando)
        return;
    for (int i = 0; i < lvCampos->topLevelItemCount(); ++i)
        modelo.seleccionarDisponible(i, lvCampos->topLevelItem(i)->isSelected());
    for (int i = 0; i < lvOrden->topLevelItemCount(); ++i)
        modelo.seleccionarOrden(i, lvOrden->topLevelItem(i)->isSelected());
}

void frmListaOrdenar::Refrescar()
{
    m_refrescando = true;
    auto llenar = [](ListaOrdenable* lv, const std::vector<ModeloListaOrdenar::Elemento>& elementos) {
        lv->clear();
        for (const auto& e : elementos) {
            auto* it = new QTreeWidgetItem(lv, {e.texto});
            if (e.marca == 1)
                it->setIcon(0, iconoLista(IconoLista::Ascendente));
            else if (e.marca == 2)
                it->setIcon(0, iconoLista(IconoLista::Descendente));
            it->setSelected(e.seleccionado);
        }
    };
    llenar(lvCampos, modelo.disponibles());
    llenar(lvOrden, modelo.orden());
    lvCampos->headerItem()->setIcon(
        0, iconoLista(modelo.disponiblesAscendente() ? IconoLista::Ascendente : IconoLista::Descendente));
    m_refrescando = false;
}

void frmListaOrdenar::Aceptar()
{
    ui::letEventsRun();
    booAceptar = false;
    bool fallo = false;
    try {
        if (booOrdenEstablecido)
            Orden->clear();
        modelo.ConstruirOrden(*Orden);
    } catch (...) {
        rt::showBox(rt::currentError().description, rt::BoxKind::Information, QStringLiteral("Acción"));
        fallo = true;
    }
    if (!fallo) {
        booAceptar = true;
        accept();
    }
}
