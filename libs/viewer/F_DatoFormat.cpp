#include "F_DatoFormat.h"

#include "DatoFormato.h"
#include "ModeloVisor.h"
#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {
int px(int twips) { return ui::twips::toPixels(twips); }

void ConfigurarColumna(ui::FlexGridModel& grid, int columna, int ancho, int alineacion, const QString& cabecera)
{
    grid.setCol(columna);
    grid.setTextMatrix(0, columna, cabecera);
    grid.setColAlignment(columna, alineacion);
    grid.setColWidth(columna, ancho);
}

void VaciarGrid(ui::FlexGridModel& grid)
{
    grid.clear();
    while (grid.rows() > 2)
        grid.removeItem(1);
}
} // namespace

F_DatoFormat::F_DatoFormat(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DatoFormat"));
    // A dialog's frame (window managers give a utility (tool) window no close button), with its
    // title and close box only: no minimise nor maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setProperty("tag", QStringLiteral("M_FRM_DATOF"));
    resize(px(6150), px(6405));
    m_lblLongitud = new QLabel(QStringLiteral("#"), this);
    m_lblLongitud->setObjectName(QStringLiteral("lblLongitud"));
    m_lblLongitud->setProperty("tag", QStringLiteral("M_FRM_DATOF_LBL"));
    m_lblLongitud->setGeometry(px(315), px(150), px(5715), px(225));
    m_grid = new ui::FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("GridValorCampo"));
    m_grid->setCols(3);
    m_grid->setRows(2);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setGeometry(px(240), px(450), px(5790), px(5505));
    m_grid->viewport()->installEventFilter(this);
}

F_DatoFormat::~F_DatoFormat() = default;

void F_DatoFormat::setVisible(bool visible)
{
    // Loaded before it shows, so that it is centred on its owner at the size its texts need.
    if (visible)
        Form_Load();
    QDialog::setVisible(visible);
}

void F_DatoFormat::showEvent(QShowEvent* e)
{
    Form_Load();
    QDialog::showEvent(e);
}

bool F_DatoFormat::eventFilter(QObject* o, QEvent* e)
{
    // A text that its cell does not show whole (the window at the screen's width) is the
    // cell's tip.
    if (o != m_grid->viewport() || e->type() != QEvent::ToolTip)
        return QDialog::eventFilter(o, e);
    const auto* ayuda = static_cast<QHelpEvent*>(e);
    const auto [fila, columna] = m_grid->cellAt(ayuda->pos());
    if (fila >= 0 && columna >= 0) {
        const QString texto = rt::rtrim(m_grid->textMatrix(fila, columna));
        const QRect visto = m_grid->textRect(fila, columna).intersected(m_grid->viewport()->rect());
        if (!texto.isEmpty() && m_grid->fontMetrics().horizontalAdvance(texto) > visto.width()) {
            QToolTip::showText(ayuda->globalPos(), texto, m_grid->viewport());
            return true;
        }
    }
    QToolTip::hideText();
    return true;
}

void F_DatoFormat::Form_Load()
{
    if (m_cargado)
        return;
    m_cargado = true;
    const auto paso = [](auto&& cuerpo) {
        try {
            cuerpo();
        } catch (...) {
            rt::showBox(QStringLiteral("Error en la carga de Col "), rt::BoxKind::Information, QStringLiteral("Frm Grid Datos"));
        }
    };
    m_margenAncho = width() - m_grid->width();
    m_margenAlto = height() - m_grid->height();
    paso([&] {
        if (!objVisor)
            rt::throwError(rt::errObjectRequired);
        ui::QtForm ventana(this);
        objVisor->objGesMsg->CargarMensajes(ventana, QStringLiteral("M_FRM_DATOF"));
    });
    paso([&] { setWindowTitle(windowTitle() + u' ' + strNombre); });
    paso([&] {
        if (!objVisor)
            return;
        visor::ContenidoDatoFormato c;
        if (!visor::booCargarDatoFormato(*objVisor, strRegistro, m_lblLongitud->text(), c))
            return;
        rt::trap(QStringLiteral("Cargar Grid Valor Campo"), [&] {
            VaciarGrid(*m_grid);
            const int anchos[] = {1600, 1600, 20100};
            const int alineaciones[] = {ui::FlexGridModel::LeftCenter, ui::FlexGridModel::CenterTop,
                                        ui::FlexGridModel::LeftCenter};
            for (int col = 0; col < 3; ++col)
                ConfigurarColumna(*m_grid, col, anchos[col], alineaciones[col], c.cabeceras.value(col));
            for (const auto& fila : c.filas)
                m_grid->addItem(fila[0] + u'\t' + fila[1] + u'\t' + fila[2]);
            if (m_grid->rows() > 2)
                m_grid->removeItem(1);
            // The field names and the values whole: the names' column as wide as the longest
            // name, the values' as the longest value needs when that is more than its design,
            // and the window as wide as they all need, within the screen.
            const QFontMetrics fm = m_grid->fontMetrics();
            int nombres = 0, valores = 0;
            for (int r = 0; r < m_grid->rows(); ++r) {
                nombres = std::max(nombres, fm.horizontalAdvance(m_grid->textMatrix(r, 0)) + 8);
                valores = std::max(valores, fm.horizontalAdvance(rt::rtrim(m_grid->textMatrix(r, 2))) + 16);
            }
            if (nombres > px(anchos[0]))
                m_grid->setColWidth(0, ui::twips::fromPixels(nombres));
            if (valores > px(anchos[2]))
                m_grid->setColWidth(2, ui::twips::fromPixels(valores));
            // The values' room as designed: the grid's inside, but for its vertical bar, beside
            // the designed widths of the other two columns.
            const int marco = 2 * m_grid->frameWidth();
            const int extension = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
            const int sitio = m_grid->width() - marco - extension - px(anchos[0] + anchos[1]);
            int ancho = width() + px(m_grid->colWidth(0)) - px(anchos[0]) + std::max(0, valores - sitio);
            const QWidget* dueno = parentWidget() ? parentWidget()->window() : nullptr;
            const QScreen* pantalla = dueno ? dueno->screen() : screen();
            if (pantalla)
                ancho = std::min(ancho, pantalla->availableGeometry().width() - 16);
            if (ancho > width())
                resize(ancho, height());
            // Every row in sight, the last one whole: the window as tall as the rows need (the
            // designed height where they need less), within the screen; only a screen too low
            // for them leaves the grid its scroll bar.
            int filas = 1;  // a pixel for the rows' twips rounded to pixels
            for (int r = 0; r < m_grid->rows(); ++r)
                filas += px(m_grid->rowHeight(r));
            int columnas = 0;
            for (int col = 0; col < m_grid->cols(); ++col)
                columnas += px(m_grid->colWidth(col));
            const int barra = columnas > width() - m_margenAncho - marco ? extension : 0;
            int alto = m_margenAlto + filas + marco + barra;
            if (pantalla) {
                const int titulo = frameGeometry().height() > height()
                                       ? frameGeometry().height() - height()
                                       : style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
                alto = std::min(alto, pantalla->availableGeometry().height() - titulo - 16);
            }
            if (alto > height())
                resize(width(), alto);
            m_lblLongitud->setText(c.etiqueta);
            m_grid->setRow(1);
            m_grid->setCol(0);
            m_grid->setColSel(m_grid->cols() - 1);
            m_grid->setRowSel(1);
            m_grid->setTopRow(m_grid->row());
        });
    });
}

void F_DatoFormat::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (!m_cargado)
        return;
    const int ancho = width() - m_margenAncho, alto = height() - m_margenAlto;
    if (ancho > 0 && alto > 0)
        m_grid->resize(ancho, alto);
}
