#include "F_DatoFormat.h"

#include "DatoFormato.h"
#include "ModeloVisor.h"
#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QLabel>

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
    // A dialog's frame: window managers give a utility (tool) window no close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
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
}

F_DatoFormat::~F_DatoFormat() = default;

void F_DatoFormat::showEvent(QShowEvent* e)
{
    Form_Load();
    QDialog::showEvent(e);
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
            // The field names whole: their column as wide as the longest, the window wider by
            // as much, so that the values keep their room.
            int nombres = 0;
            for (int r = 0; r < m_grid->rows(); ++r)
                nombres = std::max(nombres, m_grid->fontMetrics().horizontalAdvance(m_grid->textMatrix(r, 0)) + 8);
            if (const int extra = nombres - px(anchos[0]); extra > 0) {
                m_grid->setColWidth(0, ui::twips::fromPixels(nombres));
                resize(width() + extra, height());
            }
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
