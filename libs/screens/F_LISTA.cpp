#include "F_LISTA.h"

#include "forms/FlexGrid.h"
#include "forms/Twips.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

using ui::twips::toPixels;

namespace {
QRect enTwips(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}
} // namespace

F_LISTA::F_LISTA(QWidget* parent) : QDialog(parent), m_form(this)
{
    setObjectName(QStringLiteral("F_LISTA"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    resize(toPixels(5460), toPixels(3540));

    m_grdLista = new ui::FlexGrid(this);
    m_grdLista->setObjectName(QStringLiteral("grdLista"));
    m_grdLista->setGeometry(enTwips(105, 90, 5265, 2805));
    m_grdLista->setFixedRows(0);
    m_grdLista->setFixedCols(0);
    m_grdLista->setRows(1);
    m_grdLista->setCols(2);
    m_grdLista->setSelectionMode(ui::FlexGridModel::SelectionByRow);
    m_grdLista->setFocusRect(false);
    m_grdLista->setScrollBars(2);

    QFont pequena(QStringLiteral("Small Fonts"));
    pequena.setPointSizeF(6.75);
    for (int i = 0; i < 2; ++i) {
        m_opt[i] = new QRadioButton(this);
        ui::setArrayElement(m_opt[i], QStringLiteral("opt"), i);
        m_opt[i]->setGeometry(enTwips(120, i == 0 ? 2910 : 3180, 2490, 300));
        m_opt[i]->setFont(pequena);
        connect(m_opt[i], &QRadioButton::clicked, this, [this, i] { opt_Click(i); });

        m_cmd[i] = new QPushButton(this);
        ui::setArrayElement(m_cmd[i], QStringLiteral("cmd"), i);
        m_cmd[i]->setGeometry(enTwips(i == 0 ? 2970 : 4185, 3000, 1155, 435));
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    m_opt[0]->setChecked(true);
    m_cmd[0]->setDefault(true);
    m_cmd[0]->setAutoDefault(true);
    m_grdLista->DblClick = [this] { rt::ignoreErrors([this] { cmd_Click(0); }); };

    m_picImagen = new QWidget(this);
    m_picImagen->setObjectName(QStringLiteral("picImagen"));
    m_picImagen->setGeometry(enTwips(1320, 3735, 825, 285));
    m_picImagen->hide();
}

F_LISTA::~F_LISTA() = default;

void F_LISTA::showEvent(QShowEvent* e)
{
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void F_LISTA::Form_Load()
{
    const QString titulo = QStringLiteral("Load");
    auto paso = [&](const std::function<void()>& f) { rt::trap(titulo, f); };

    paso([&] { m_picImagen->setFont(m_grdLista->font()); });
    // The title as given: the blank that once set it off from the frame's edge would show here
    // in front of it (in the title bar, the task list and the window's name).
    paso([&] { setWindowTitle(strTitulo); });

    const bool euskera = strIdioma == u"E";
    QString columna;
    paso([&] {
        m_cmd[0]->setText(euskera ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
        m_cmd[1]->setText(euskera ? QStringLiteral("&Utzi") : QStringLiteral("&Cancelar"));
        const QString op1 = euskera ? QStringLiteral("Ordenatu kodearen arabera") : QStringLiteral("Ordenar por código");
        const QString op2 = euskera ? QStringLiteral("Ordenatu deskripzioaren arabera") : QStringLiteral("Ordenar por descripción");
        columna = euskera ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
        m_opt[0]->setText(rt::trim(strDescripcionOption1).isEmpty() ? op1 : strDescripcionOption1);
        m_opt[1]->setText(rt::trim(strDescripcionOption2).isEmpty() ? op2 : strDescripcionOption2);
    });

    // Widths are measured in twips on the measuring picture, descriptions in capitals.
    const QFontMetrics medida(m_picImagen->font());
    auto ancho = [&](const QString& t) { return ui::twips::fromPixels(medida.horizontalAdvance(rt::ucase(rt::trim(t)))); };
    int anchoDescripcion = 3500;
    paso([&] {
        if (Lista)
            for (const rt::Variant& v : *Lista)
                anchoDescripcion = std::max(anchoDescripcion, ancho(v.as<rt::Collection>()->item(columna).toText()));
    });
    paso([&] {
        m_grdLista->setColWidth(0, 1000);
        m_grdLista->setColAlignment(0, ui::FlexGridModel::CenterTop);
        m_grdLista->setColWidth(1, anchoDescripcion);
        m_grdLista->setColAlignment(1, ui::FlexGridModel::LeftTop);
        m_grdLista->setWordWrap(true);
    });
    const int n = Lista ? Lista->count() : 0;
    for (int i = 1; i <= n; ++i) {
        paso([&] {
            const auto fila = Lista->object<rt::Collection>(i);
            const QString descripcion = fila->item(columna).toText();
            m_grdLista->addItem(fila->item(QStringLiteral("CODIGO")).toText() + QLatin1Char('\t') + descripcion, i - 1);
            if (ancho(descripcion) > m_grdLista->colWidth(1))
                m_grdLista->setColWidth(1, ancho(descripcion));
        });
    }
    paso([&] {
        if (n > 0) {
            m_grdLista->removeItem(n);
        } else {
            m_cmd[0]->setEnabled(false);
            m_grdLista->setEnabled(false);
        }
    });
    paso([&] {
        // The first row starts selected as a whole.
        m_grdLista->setCol(0);
        m_grdLista->setColSel(m_grdLista->cols() - 1);
        m_grdLista->refresh();
        m_opt[0]->setVisible(booOrdenable);
        m_opt[1]->setVisible(booOrdenable);
        m_opt[0]->setChecked(true);
    });
    // Each option as wide as its text needs (the designed small font is not found everywhere,
    // and a caller's caption may be longer): where they then come near the buttons, the window
    // is made wider by what they need, once the controls are registered below, so that the
    // buttons move right with its edge.
    int falta = 0;
    paso([&] {
        if (!booOrdenable)
            return;
        for (QRadioButton* o : m_opt) {
            o->resize(std::max(o->width(), o->sizeHint().width()), o->height());
            falta = std::max(falta, o->geometry().right() + 1 + toPixels(60) - m_cmd[0]->x());
        }
    });
    paso([&] {
        // The design size is the window's outer size, its frame included.
        m_form.set(QStringLiteral("Width"), std::int32_t(5460));
        m_form.set(QStringLiteral("Height"), std::int32_t(3540));
        m_manejador.InicializarFormularioNormal(m_form);
        m_manejador.AsignarControlAdaptable(*m_form.control(QStringLiteral("grdLista")), true, true, false, false, 1, 1);
        for (int i = 0; i < 2; ++i)
            m_manejador.AsignarControlAdaptable(*m_form.control(QStringLiteral("opt"), i), false, false, false, true, 1, 1);
        for (int i = 0; i < 2; ++i)
            m_manejador.AsignarControlAdaptable(*m_form.control(QStringLiteral("cmd"), i), false, false, true, true, 1, 1);
    });
    paso([&] {
        if (lngAncho != 0)
            m_form.set(QStringLiteral("Width"), lngAncho);
        if (lngAlto != 0)
            m_form.set(QStringLiteral("Height"), lngAlto);
    });
    paso([&] {
        if (falta <= 0)
            return;
        int ancho = toPixels(5460) + falta;
        if (QScreen* s = screen())
            ancho = std::min(ancho, s->availableGeometry().width());
        if (ancho > toPixels(ui::toInt(m_form.get(QStringLiteral("Width")))))
            m_form.set(QStringLiteral("Width"), std::int32_t(ui::twips::fromPixels(ancho)));
    });
    paso([&] {
        if (QScreen* s = screen()) {
            const QRect g = s->availableGeometry();
            move(g.x() + (g.width() - frameGeometry().width()) / 2, g.y() + (g.height() - frameGeometry().height()) / 2);
        }
    });
}

void F_LISTA::cmd_Click(int index)
{
    rt::ignoreErrors([&] {
        booAceptar = false;
        strCodigo.clear();
        strDescripcion.clear();
        if (index == 0) {
            if (m_grdLista->rowSel() >= 0) {
                strCodigo = m_grdLista->textMatrix(m_grdLista->rowSel(), 0);
                strDescripcion = m_grdLista->textMatrix(m_grdLista->rowSel(), 1);
            }
            booAceptar = true;
        }
    });
    m_cerrando = true;
    done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void F_LISTA::opt_Click(int index)
{
    rt::ignoreErrors([&] {
        m_grdLista->setCol(index);
        m_grdLista->sort(1);
        m_grdLista->setCol(0);
        m_grdLista->setRow(0);
        m_grdLista->setColSel(m_grdLista->cols() - 1);
        m_grdLista->setRowSel(0);
        m_grdLista->refresh();
    });
}

void F_LISTA::reject() { cmd_Click(1); }

void F_LISTA::done(int r)
{
    // The close box: nothing chosen.
    if (!m_cerrando) {
        booAceptar = false;
        strCodigo.clear();
        strDescripcion.clear();
    }
    m_cerrando = false;
    rt::ignoreErrors([&] { m_manejador.GuardarControlesConMemoria(m_form); });
    QDialog::done(r);
}

void F_LISTA::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    rt::ignoreErrors([&] { m_manejador.Resize(m_form); });
}
