// Step 1 of the import wizard: one row of counters and one record grid per entity, the
// processing of the data file with its progress, and the counters and grids it leaves.
#include "F_IMPORTAR.h"

#include "clsGesImportacion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Width of a counter of step 1 and of its heading, in pixels.
constexpr int kAnchoContador = 110;
// Inner margin of an entity's box of step 1, in pixels.
constexpr int kMargenFila = 8;
} // namespace

// Builds the fixed part of step 1. The boxes of the entities are not made here:
// CargarEntidadesProceso puts them into m_filasPaso1 once the choice is known, and then sets the
// right margins of the heading row and the "others" row, which is why both layouts are kept.
void F_IMPORTAR::construirPaso1()
{
    auto* fra = new QFrame;
    fra->setObjectName(QStringLiteral("Fra_1"));
    auto* v = new QVBoxLayout(fra);
    v->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(strObtenerMensaje(QStringLiteral("M_PASO1")))));
    v->addWidget(texto(strObtenerMensaje(QStringLiteral("M_PASO1_TEXTO"))));
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(strObtenerMensaje(QStringLiteral("M_FICHERO_DATOS"))));
    m_lblFichero = new QLabel;
    m_lblTama = new QLabel;
    m_lblTama->setObjectName(QStringLiteral("lblTama"));
    m_lblProgreso = new QLabel(QStringLiteral("0%"));
    m_lblProgreso->setVisible(false);
    h->addWidget(m_lblFichero, 1);
    h->addWidget(m_lblProgreso);
    h->addWidget(m_lblTama);
    v->addLayout(h);
    auto* cab = new QHBoxLayout;
    m_cabContadores = cab;
    cab->addStretch(1);
    // The order of these headings has to match the counters 0 to 3 that MostrarResultados writes.
    for (const char* k : {"M_PROCESADOS", "M_CORRECTOS", "M_ERRONEOS", "M_RECHAZADOS"}) {
        auto* l = new QLabel(strObtenerMensaje(QString::fromLatin1(k)));
        l->setWordWrap(true);
        l->setFixedWidth(kAnchoContador);
        l->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        cab->addWidget(l);
    }
    v->addLayout(cab);
    auto* cont = new QWidget;
    m_filasPaso1 = new QVBoxLayout(cont);
    m_filasPaso1->setContentsMargins(0, 0, 0, 0);
    v->addWidget(cont, 1);
    auto* otros = new QHBoxLayout;
    m_filaOtros = otros;
    otros->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(strObtenerMensaje(QStringLiteral("M_OTROS")))), 1);
    m_lblOtros = new QLabel(QStringLiteral("0"));
    m_lblOtros->setObjectName(QStringLiteral("lblRechazados_99"));
    m_lblOtros->setFixedWidth(kAnchoContador);
    m_lblOtros->setAlignment(Qt::AlignRight);
    otros->addWidget(m_lblOtros);
    v->addLayout(otros);
    m_pila->addWidget(fra);
}

// Here r counts the boxes of step 1, not the entities of step 0. The result is null outside that
// range, for instance before the boxes have been built.
QTableWidget* F_IMPORTAR::GrdEntidad(int r) const
{
    return r >= 0 && r < int(m_paso1.size()) ? m_paso1[std::size_t(r)].grid : nullptr;
}

// Only r is checked; columna indexes an array of four, so the caller must keep it between 0 and 3.
QLabel* F_IMPORTAR::lblContador(int r, int columna) const
{
    return r >= 0 && r < int(m_paso1.size()) ? m_paso1[std::size_t(r)].contadores[columna] : nullptr;
}

// Copies the widgets of step 0 into the process object, which works from these values and not from
// the widgets. Its chkDatos and cboDatos must already have an element for each row.
void F_IMPORTAR::recogerEleccion()
{
    auto& p = *m_proceso;
    for (int n = 0; n < int(m_filas.size()); ++n) {
        p.chkDatos[std::size_t(n)] = m_filas[std::size_t(n)].chk->isChecked() ? 1 : 0;
        // A disabled combo gives -1, the same as one with nothing selected.
        p.cboDatos[std::size_t(n)] = m_filas[std::size_t(n)].cbo->isEnabled() ? m_filas[std::size_t(n)].cbo->currentIndex() : -1;
    }
    p.strFichero = m_txt->text();
    // Any other text, an empty one included, counts as not ASCII.
    p.booAscii = m_cboJuego->currentText().trimmed().toUpper() == QLatin1String("ASCII");
    p.intFormato = m_cboFormato->currentIndex();
}

// The choice is copied first because the process builds its rows from it, and the boxes are then
// made from those rows. Box i therefore belongs to m_proceso->filas[i], the pairing
// MostrarResultados uses.
void F_IMPORTAR::CargarEntidadesProceso()
{
    recogerEleccion();
    m_proceso->CargarEntidadesProceso();
    // takeAt hands over the layout item but does not delete its widget, so both are deleted. Each
    // box takes its labels and grid with it, leaving the pointers in m_paso1 invalid until it is
    // cleared just below.
    while (QLayoutItem* it = m_filasPaso1->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    m_paso1.clear();
    for (const importacion::FilaProceso& fp : m_proceso->filas) {
        auto* caja = new QFrame;
        caja->setFrameShape(QFrame::StyledPanel);
        auto* v = new QVBoxLayout(caja);
        v->setContentsMargins(kMargenFila, kMargenFila, kMargenFila, kMargenFila);
        // The headings and the "others" counter stand above and below the counters of the rows.
        const int derecha = kMargenFila + caja->frameWidth();
        // With a frame one pixel wide this is 8 + 1 = 9 pixels, the distance from a box's edge to
        // its last counter.
        m_cabContadores->setContentsMargins(0, 0, derecha, 0);
        m_filaOtros->setContentsMargins(0, 0, derecha, 0);
        auto* h = new QHBoxLayout;
        FilaPaso1 f;
        f.entidad = new QLabel(QStringLiteral("<b>%1</b>").arg(fp.entidad->strDescripcionPlural));
        h->addWidget(f.entidad, 1);
        for (auto*& c : f.contadores) {
            c = new QLabel(QStringLiteral("0"));
            c->setFixedWidth(kAnchoContador);
            c->setAlignment(Qt::AlignRight);
            h->addWidget(c);
        }
        v->addLayout(h);
        const importacion::Rejilla& r = fp.rejilla;
        f.grid = new QTableWidget(1, importacion::Rejilla::kColumnas);
        f.grid->setHorizontalHeaderLabels(r.cabeceras);
        f.grid->verticalHeader()->setVisible(false);
        f.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int c = 0; c < importacion::Rejilla::kColumnas; ++c) {
            // Widths come in twips: 1500 / 15 gives 100 pixels. The fraction is cut, so a width
            // under 15 twips becomes 0 and hides the column.
            const int px = int(r.anchos[std::size_t(c)] / kTwipsPorPixel);
            f.grid->setColumnHidden(c, px == 0);
            f.grid->setColumnWidth(c, px);
        }
        // Comes after the hiding, since only shown columns are to be widened.
        AjustarColumnas(f.grid);
        v->addWidget(f.grid, 1);
        m_filasPaso1->addWidget(caja, 1);
        m_paso1.push_back(f);
    }
}

// Runs the processing with the buttons disabled and the wait cursor on, then shows the results and
// enables the buttons that suit them.
void F_IMPORTAR::ProcesarFichero()
{
    for (QPushButton* b : m_cmd)
        b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lblProgreso->setVisible(true);
    m_proceso->progreso = [this](std::int64_t leidos, std::int64_t total) {
        // Rounds to two decimals: 1 of 3 gives 3333.33, rounded to 3333 and shown as 33.33. A
        // total below 1 counts as finished, which avoids dividing by zero.
        const double pct = total < 1 ? 100.0 : std::round(double(leidos) / double(total) * 10000.0) / 100.0;
        m_lblProgreso->setText(QLocale().toString(pct, 'f', 2) + QLatin1Char('%'));
    };
    m_proceso->ProcesarFichero(booFormatoPersonalizadoSeleccionado());
    // The callback writes to this window's label, so it is kept only for the duration of the run.
    m_proceso->progreso = nullptr;
    m_lblProgreso->setVisible(false);
    QApplication::restoreOverrideCursor();
    MostrarResultados();
    // Everything is enabled first and then narrowed down, so this loop must stay ahead of the
    // lines below. Going back is off; button 3 needs records rejected outside the entities, button
    // 4 needs errors, and going on needs something to import.
    for (QPushButton* b : m_cmd)
        b->setEnabled(true);
    m_cmd[0]->setEnabled(false);
    m_cmd[3]->setEnabled(m_proceso->lngRechazadosOtros > 0);
    m_cmd[4]->setEnabled(m_proceso->booHayErrores);
    m_cmd[1]->setEnabled(m_proceso->booHayImportables);
}

void F_IMPORTAR::MostrarResultados()
{
    for (std::size_t i = 0; i < m_paso1.size() && i < m_proceso->filas.size(); ++i) {
        const importacion::FilaProceso& fp = m_proceso->filas[i];
        const std::int32_t v[] = {fp.procesados, fp.correctos, fp.erroneos, fp.rechazados};
        for (int k = 0; k < 4; ++k)
            m_paso1[i].contadores[k]->setText(QString::number(v[k]));
        QTableWidget* g = m_paso1[i].grid;
        const auto& filas = fp.rejilla.filas;
        // With no records the grid keeps one blank row, as it had when it was created.
        g->setRowCount(filas.empty() ? 1 : int(filas.size()));
        for (int r = 0; r < int(filas.size()); ++r)
            for (int c = 0; c < filas[std::size_t(r)].size() && c < importacion::Rejilla::kColumnas; ++c) {
                auto* it = new QTableWidgetItem(filas[std::size_t(r)][c]);
                if (fp.rejilla.derecha[std::size_t(c)])
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                g->setItem(r, c, it);
            }
        // Widths are adjusted once the texts are in, because they depend on them.
        AjustarColumnas(g);
    }
    m_lblOtros->setText(QString::number(m_proceso->lngRechazadosOtros));
}
