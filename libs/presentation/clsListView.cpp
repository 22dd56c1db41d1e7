#include "clsListView.h"

#include "BFG_FIC.h"
#include "BFG_FINI.h"
#include "B_Utilidades_Comun.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Text.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>

namespace {
Qt::Alignment alineacion(std::int32_t a)
{
    return (a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}
QTreeWidget& control(const QPointer<QTreeWidget>& c)
{
    if (!c)
        rt::throwError(rt::errObjectRequired);
    return *c;
}

// A header keeps the width it was given in twips beside the pixels the screen shows, so that
// the width read back is the one given (1,234 twips, not the 1,230 of its pixels) for as long
// as the column keeps the pixels that width gave it.
constexpr int kAnchoTwips = Qt::UserRole + 1;

void ponerAncho(QTreeWidget& lv, int columna, std::int32_t twips)
{
    lv.setColumnWidth(columna, ui::twips::toPixels(twips));
    lv.headerItem()->setData(columna, kAnchoTwips, twips);
}

std::int32_t ancho(const QTreeWidget& lv, int columna)
{
    const int pixeles = lv.columnWidth(columna);
    bool dado = false;
    const int twips = lv.headerItem()->data(columna, kAnchoTwips).toInt(&dado);
    return dado && ui::twips::toPixels(twips) == pixeles ? twips : ui::twips::fromPixels(pixeles);
}
} // namespace

QString clsListView::strNuevaClaveColumna() { return QStringLiteral("K_") + QString::number(m_lngContadorColumnas++); }

void clsListView::booPermitirOrdenar(bool p_booValor)
{
    m_booOrdenar = p_booValor;
    rt::ignoreErrors([&] { control(m_objListView).setSortingEnabled(p_booValor); });
}

void clsListView::Conectar(QTreeWidget* p_Control, bool p_booInicializar, bool p_booPermitirOrdenar)
{
    m_objListView = p_Control;
    const QString titulo = QStringLiteral("Conectar");
    if (p_booInicializar) {
        rt::trap(titulo, [&] {
            QTreeWidget& lv = control(m_objListView);
            lv.setRootIsDecorated(false);
            lv.setSelectionMode(QAbstractItemView::ExtendedSelection);
            lv.setSelectionBehavior(QAbstractItemView::SelectRows);
            lv.setAlternatingRowColors(false);
            lv.setUniformRowHeights(true);
            lv.header()->setStretchLastSection(false);
            lv.setEditTriggers(QAbstractItemView::NoEditTriggers);
            lv.setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                                            "border-bottom: 1px solid #d0d0d0; }"
                                            "QTreeView::item:selected { background: palette(highlight); "
                                            "color: palette(highlighted-text); }"));
            lv.setColumnCount(0);
            lv.setHeaderLabels({});
        });
        booPermitirOrdenar(p_booPermitirOrdenar);
    }
    if (strFicheroConfiguracion.isEmpty() && m_objListView)
        strFicheroConfiguracion =
            strComponerRuta(rt::folders::config(), m_objListView->objectName() + QStringLiteral(".INI"));
}

bool clsListView::booAgregarColumna(const QString& p_strTitulo, std::int32_t p_lngAncho, std::int32_t p_lngAlineacion,
                                    bool p_booVisible)
{
    const QString clave = strNuevaClaveColumna();
    bool ok = true;
    if (p_booVisible)
        ok = rt::trap(QStringLiteral("Agregar Columna"), [&] {
            QTreeWidget& lv = control(m_objListView);
            const int n = lv.columnCount();
            lv.setColumnCount(n + 1);
            QTreeWidgetItem* cab = lv.headerItem();
            cab->setText(n, p_strTitulo);
            cab->setData(n, Qt::UserRole, clave);
            const std::int32_t a = n == 0 ? 0 : p_lngAlineacion;
            if (p_lngAlineacion != -1)
                cab->setTextAlignment(n, alineacion(a));
            if (p_lngAncho != -1)
                ponerAncho(lv, n, p_lngAncho);
        });
    m_colColumnas.push_back({p_strTitulo, p_booVisible, clave});
    return ok;
}

bool clsListView::booAgregarFila(const rt::Collection& p_colFila, const QString& p_strKey)
{
    return rt::trap(QStringLiteral("Agregar Fila"), [&] {
        QTreeWidget& lv = control(m_objListView);
        QTreeWidgetItem* fila = nullptr;
        int visibles = 0;
        const int n = p_colFila.count();
        for (int i = 1; i <= n; ++i) {
            const QString valor = p_colFila.item(i).toText();
            if (std::size_t(i) > m_colColumnas.size())
                rt::throwError(rt::errSubscript);
            if (!m_colColumnas[std::size_t(i - 1)].visible)
                continue;
            if (++visibles == 1) {
                fila = new QTreeWidgetItem(&lv);
                fila->setData(0, Qt::UserRole, p_strKey);
                fila->setSelected(false);
            }
            fila->setText(visibles - 1, valor);
            fila->setTextAlignment(visibles - 1, Qt::Alignment(lv.headerItem()->textAlignment(visibles - 1)));
        }
    });
}

void clsListView::AlineacionColumna(std::int32_t p_lngColumna, std::int32_t p_lngAlineacion)
{
    rt::trap(QStringLiteral("Alineacion Columna"), [&] {
        control(m_objListView).headerItem()->setTextAlignment(p_lngColumna - 1, alineacion(p_lngAlineacion));
    });
}

void clsListView::AnchoColumna(std::int32_t p_lngColumna, std::int32_t p_lngAncho)
{
    rt::trap(QStringLiteral("Ancho Columna"), [&] {
        ponerAncho(control(m_objListView), p_lngColumna - 1, p_lngAncho);
    });
}

void clsListView::ColumnClick(int p_intColumna) { OrdenarPorColumna(p_intColumna, true); }

void clsListView::OrdenarPorColumna(std::int32_t p_lngColumna, bool p_booInvertirOrden)
{
    rt::ignoreErrors([&] {
        if (p_lngColumna == m_sortKey + 1) {
            if (p_booInvertirOrden)
                m_descendente = !m_descendente;
        } else {
            m_sortKey = p_lngColumna - 1;
        }
        if (!m_booOrdenar)
            return;
        QTreeWidget& lv = control(m_objListView);
        lv.sortItems(m_sortKey, m_descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
        int visible = 0;
        for (const Columna& c : m_colColumnas) {
            if (!c.visible)
                continue;
            QString texto = c.titulo;
            if (visible + 1 == p_lngColumna)
                texto += m_descendente ? QStringLiteral(" -") : QStringLiteral(" +");
            lv.headerItem()->setText(visible++, texto);
        }
    });
}

bool clsListView::booElementosSeleccionados(rt::Collection& p_colElementos) const
{
    return rt::trap(QStringLiteral("Elementos seleccionados"), [&] {
        QTreeWidget& lv = control(m_objListView);
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            if (lv.topLevelItem(i)->isSelected())
                p_colElementos.add(std::int32_t(i + 1));
    });
}

void clsListView::SeleccionarTodos()
{
    rt::trap(QStringLiteral("Seleccionar Todos"), [&] { control(m_objListView).selectAll(); });
}

void clsListView::GuardarConfiguracion(QString p_strFichero)
{
    rt::ignoreErrors([&] {
        if (p_strFichero.isEmpty())
            p_strFichero = strFicheroConfiguracion;
        QTreeWidget& lv = control(m_objListView);
        std::vector<rt::ini::Assignment> valores{
            {QStringLiteral("Configuracion"), QStringLiteral("Columnas"), QString::number(lv.columnCount())}};
        for (int i = 0; i < lv.columnCount(); ++i)
            valores.push_back({QStringLiteral("Columna") + QString::number(i + 1), QStringLiteral("Ancho"),
                               QString::number(ancho(lv, i))});
        EscribirINIFichero(p_strFichero, valores);
    });
}

void clsListView::CargarConfiguracion(QString p_strFichero)
{
    rt::ignoreErrors([&] {
        if (p_strFichero.isEmpty())
            p_strFichero = strFicheroConfiguracion;
        const QFileInfo info(p_strFichero);
        if (!info.exists() || info.size() == 0)
            return;
        QTreeWidget& lv = control(m_objListView);
        for (int i = 0; i < lv.columnCount(); ++i)
            rt::ignoreErrors([&] {
                const double guardado = rt::val(strLeerValorINI(
                    p_strFichero, QStringLiteral("Columna") + QString::number(i + 1), QStringLiteral("Ancho"), QStringLiteral("0")));
                // A width beyond a whole number's range is an overflow: that column keeps its width.
                if (guardado > 0)
                    ponerAncho(lv, i, rt::clng(guardado));
            });
    });
}

void clsListView::Clear()
{
    rt::ignoreErrors([&] { control(m_objListView).clear(); });
}

void clsListView::SeleccionarFila(std::int32_t p_lngFila)
{
    rt::ignoreErrors([&] {
        QTreeWidget& lv = control(m_objListView);
        QTreeWidgetItem* fila = lv.topLevelItem(p_lngFila - 1);
        if (!fila)
            return;
        fila->setSelected(true);
        lv.scrollToItem(fila);
    });
}

QStringList clsListView::ClavesVisibles() const
{
    QStringList claves;
    for (const Columna& c : m_colColumnas)
        if (c.visible)
            claves << c.clave;
    return claves;
}
