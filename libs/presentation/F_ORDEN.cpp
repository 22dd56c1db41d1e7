/*
 * Lets the user move fields between the available ones and the current sort order. Both lists are
 * rebuilt from the manager's colCampos and colOrden after each move, so the collections hold the
 * truth and the lists only mirror them. Each list item carries the 1-based position of its field
 * in the collection it came from, and cmd_Click works with those numbers. objGesPresentacion must
 * be set before the window is first shown, since loading uses it.
 */
#include "F_ORDEN.h"

#include "clsCampoConsulta.h"
#include "clsGesPresentacionBase.h"

#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "runtime/Error.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
int px(int twips) { return ui::twips::toPixels(twips); }
}

F_ORDEN::F_ORDEN(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ORDEN"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The design font (8 points at 96 dpi), so that the texts fit the controls as placed.
    QFont fuente = font();
    fuente.setPixelSize(11);
    setFont(fuente);
    resize(px(5490), px(4485) - px(400));
    auto* fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("Fra"));
    fra->setGeometry(px(30), px(30), px(5385), px(3885));
    const int izquierda[2] = {150, 3090};
    const char* const tags[2] = {"M_LISTA_DISP", "M_LISTA_ORDEN"};
    for (int i = 0; i < 2; ++i) {
        m_lbl[i] = new QLabel(fra);
        ui::setArrayElement(m_lbl[i], QStringLiteral("lbl"), i);
        // The labels get no text here, only a tag; Form_Load hands the whole form to
        // CargarMensajes.
        m_lbl[i]->setProperty("tag", QString::fromLatin1(tags[i]));
        m_lbl[i]->setGeometry(px(izquierda[i]), px(210), px(2145), px(435));
        m_lbl[i]->setAlignment(Qt::AlignCenter);
        m_lbl[i]->setWordWrap(true);
        m_lbl[i]->setAutoFillBackground(true);
        m_lbl[i]->setStyleSheet(QStringLiteral("background-color: #FFFFC0; font-weight: bold"));
        m_lst[i] = new QListWidget(fra);
        ui::setArrayElement(m_lst[i], QStringLiteral("lst"), i);
        m_lst[i]->setGeometry(px(izquierda[i] + 30), px(720), px(2085), px(2985));
    }
    const char* const flechas[4] = {">", ">>", "<", "<<"};
    for (int i = 0; i < 4; ++i) {
        m_cmd[i] = new QPushButton(QString::fromLatin1(flechas[i]), fra);
        ui::setArrayElement(m_cmd[i], QStringLiteral("cmd"), i);
        m_cmd[i]->setGeometry(px(2490), px(1200 + 450 * i), px(435), px(405));
        // Buttons in a dialog are auto-default, so Enter could press an arrow and move a field.
        // With this off, Salir is the only button left for Enter.
        m_cmd[i]->setAutoDefault(false);
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    m_cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    m_cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    m_cmdSalir->setProperty("tag", QStringLiteral("M_SALIR"));
    m_cmdSalir->setGeometry(px(4170), px(3990), px(1245), px(435));
    connect(m_cmdSalir, &QPushButton::clicked, this, &QDialog::accept);
    resize(px(5490), px(4485));
}

F_ORDEN::~F_ORDEN() = default;

void F_ORDEN::showEvent(QShowEvent* e)
{
    // The window can be shown more than once, but texts and lists are loaded only the first time,
    // before it appears.
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void F_ORDEN::Form_Load()
{
    // Texts and lists are loaded under separate traps, so a failure with the messages still leaves
    // the lists filled.
    rt::trap(QStringLiteral("Form Load"), [&] {
        ui::QtForm formulario(this);
        objGesPresentacion->objGestorMensajes().CargarMensajes(formulario, QStringLiteral("M_FORM_ORDEN"));
    });
    rt::trap(QStringLiteral("Form Load"), [&] {
        CargarListaDisponibles();
        CargarListaOrden();
    });
    booDatosModificados = false;
}

void F_ORDEN::CargarListaDisponibles()
{
    rt::ignoreErrors([&] {
        m_lst[0]->clear();
        int posicion = 0;
        for (const rt::Variant& v : *objGesPresentacion->colCampos) {
            // Counted before the skips below, so the number is the place in colCampos, not in the
            // list. With fields A, B, C and B already in the order, C is the second item but
            // carries 3.
            ++posicion;
            const auto campo = v.as<clsCampoConsulta>();
            bool enOrden = false;
            // Fields are matched by strNombre, so one that is already in the order is not offered
            // twice.
            for (const rt::Variant& o : *objGesPresentacion->colOrden)
                enOrden |= o.as<clsCampoConsulta>()->strNombre == campo->strNombre;
            if (!campo->booOrdenable || enOrden)
                continue;
            auto* item = new QListWidgetItem(campo->strDescripcion, m_lst[0]);
            item->setData(Qt::UserRole, posicion);
        }
    });
}

void F_ORDEN::CargarListaOrden()
{
    rt::ignoreErrors([&] {
        m_lst[1]->clear();
        int posicion = 0;
        for (const rt::Variant& v : *objGesPresentacion->colOrden) {
            auto* item = new QListWidgetItem(v.as<clsCampoConsulta>()->strDescripcion, m_lst[1]);
            // Position in colOrden, which cmd_Click passes to remove().
            item->setData(Qt::UserRole, ++posicion);
        }
    });
}

// Buttons 0 and 1 add from the left list, 2 and 3 remove from the right one; 1 and 3 take the
// whole list. The numbers are gathered before the collection is touched. With nothing to move it
// returns without setting booDatosModificados.
void F_ORDEN::cmd_Click(int p_intIndex)
{
    if (!objGesPresentacion || p_intIndex < 0 || p_intIndex > 3)
        return;
    QListWidget* lista = m_lst[p_intIndex < 2 ? 0 : 1];
    const bool todos = p_intIndex == 1 || p_intIndex == 3;
    std::vector<int> numeros;
    for (int i = 0; i < lista->count(); ++i)
        if (todos || lista->item(i)->isSelected())
            numeros.push_back(lista->item(i)->data(Qt::UserRole).toInt());
    if (numeros.empty())
        return;
    rt::Collection& orden = *objGesPresentacion->colOrden;
    if (p_intIndex < 2) {
        // Added in list order at the end of the sort order; an error with one field is ignored and
        // the next is still tried.
        for (int n : numeros)
            rt::ignoreErrors([&] {
                const auto campo = objGesPresentacion->Campo(n);
                orden.add(campo, campo->strNombre);
            });
    } else {
        // Removed from the highest position down, because each removal shifts those after it. For
        // 1 and 3, removing 1 first would turn the old 3 into 2, and the wrong field would go.
        for (auto it = numeros.rbegin(); it != numeros.rend(); ++it)
            rt::ignoreErrors([&] { orden.remove(*it); });
    }
    booDatosModificados = true;
    CargarListaDisponibles();
    CargarListaOrden();
}
