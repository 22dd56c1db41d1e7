/*
 * Runs the search dialog of a list: it gathers a text, a column and a way of matching, and leaves
 * them in its fields with a state code instead of calling the list itself. Cargar fills the
 * controls from colCampos, intIdioma and the last search, so those fields must be set before
 * Mostrar. The two search buttons save the input, raise their flag and then record a state. Close
 * only records kEstadoCerrar, which is what makes closeEvent accept; hiding the window is left to
 * Descargar.
 */
#include "frmListaBuscar.h"

#include "TextosLista.h"
#include "clsControlLista.h"

#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QRect tw(int l, int t, int w, int h)
{
    return {ui::twips::toPixels(l), ui::twips::toPixels(t), ui::twips::toPixels(w), ui::twips::toPixels(h)};
}
} // namespace

// The window hints ask for a title bar without a close button, so that leaving goes through the
// Close button and its state.
frmListaBuscar::frmListaBuscar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmListaBuscar"));
    setModal(false);
    setFixedSize(ui::twips::toPixels(6420), ui::twips::toPixels(1425));
    const int tops[3] = {225, 630, 1050};
    for (int i = 0; i < 3; ++i) {
        lblBuscar[i] = new QLabel(this);
        lblBuscar[i]->setGeometry(tw(45, tops[i], 960, 225));
    }
    txtBuscar = new QLineEdit(this);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar->setGeometry(tw(1095, 180, 3585, 285));
    for (int i = 0; i < 2; ++i) {
        cboBuscar[i] = new QComboBox(this);
        cboBuscar[i]->setGeometry(tw(1095, i == 0 ? 585 : 1005, 2685, 315));
    }
    const int btops[3] = {165, 585, 1005};
    for (int i = 0; i < 3; ++i) {
        cmdBuscar[i] = new QPushButton(this);
        cmdBuscar[i]->setGeometry(tw(4755, btops[i], 1530, 315));
        // Without this, a button with the focus would become the default one; Enter is kept for
        // the first button.
        cmdBuscar[i]->setAutoDefault(false);
    }
    cmdBuscar[0]->setDefault(true);
    lblBuscar[0]->setBuddy(txtBuscar);
    // Text made of blanks alone counts as empty and disables both searches.
    connect(txtBuscar, &QLineEdit::textChanged, this, [this](const QString& t) {
        const bool hay = !rt::trim(t).isEmpty();
        cmdBuscar[0]->setEnabled(hay);
        cmdBuscar[1]->setEnabled(hay);
    });
    connect(cmdBuscar[0], &QPushButton::clicked, this, [this] {
        // The input is saved before the flag and the state change, so whoever reacts to them reads
        // the current search.
        guardar();
        booBuscar = true;
        ponerEstado(kEstadoBuscarPrimero);
    });
    connect(cmdBuscar[1], &QPushButton::clicked, this, [this] {
        guardar();
        booBuscarSig = true;
        ponerEstado(kEstadoBuscarSiguiente);
    });
    connect(cmdBuscar[2], &QPushButton::clicked, this, [this] { ponerEstado(kEstadoCerrar); });
}

// Estado holds the latest state only, while the history keeps them in order: Cargar leaves both
// loading and waiting there, though the first is soon replaced.
void frmListaBuscar::ponerEstado(std::int16_t e)
{
    Estado = e;
    historialEstados.push_back(e);
}

void frmListaBuscar::guardar()
{
    strTextoBusqueda = txtBuscar->text();
    intIndexCampo = intIndiceCampo(cboBuscar[0]->currentText());
    // An empty box reports -1, which becomes 0.
    intIndexCoincidir = std::int16_t(std::max(0, cboBuscar[1]->currentIndex()));
}

// Finds the caption's position in colCampos, which also counts columns the box does not offer.
// With a hidden column between two shown ones, the second choice gives 2, not 1. Of equal captions
// the first wins; no match, no collection or an error gives 0.
std::int16_t frmListaBuscar::intIndiceCampo(const QString& caption)
{
    std::int16_t r = 0;
    try {
        if (!colCampos)
            return 0;
        std::int16_t i = 0;
        for (const rt::Variant& v : *colCampos) {
            if (v.as<clsControlLista>()->strEtiqueta() == caption)
                return i;
            ++i;
        }
    } catch (...) {
        rt::showBox(rt::currentError().description + QStringLiteral("\r\nen frmListaBuscar.intIndiceCampo.\r\n"),
                    rt::BoxKind::Information, QStringLiteral("Error"));
    }
    return r;
}

void frmListaBuscar::Cargar()
{
    // On reopening, this also replaces kEstadoCerrar, so closeEvent refuses again.
    ponerEstado(kEstadoCargando);
    move((ui::twips::toPixels(ui::screenWidthTwips()) - width()) / 2,
         (ui::twips::toPixels(ui::screenHeightTwips()) - height()) / 2 + ui::twips::toPixels(150));
    // Text numbers are a base plus intIdioma, which therefore works as an offset to the language's
    // block.
    setWindowTitle(strTextoLista(105 + intIdioma));
    cmdBuscar[0]->setText(strTextoLista(102 + intIdioma));
    cmdBuscar[1]->setText(strTextoLista(103 + intIdioma));
    cmdBuscar[2]->setText(strTextoLista(104 + intIdioma));
    lblBuscar[0]->setText(strTextoLista(105 + intIdioma));
    lblBuscar[1]->setText(strTextoLista(106 + intIdioma));
    lblBuscar[2]->setText(strTextoLista(107 + intIdioma));
    AjustarBotones();
    if (!rt::trim(strTextoBusqueda).isEmpty()) {
        txtBuscar->setText(strTextoBusqueda);
    } else {
        txtBuscar->clear();
        // Clearing a box that is already empty emits no textChanged, so the buttons are disabled
        // by hand.
        cmdBuscar[0]->setEnabled(false);
        cmdBuscar[1]->setEnabled(false);
    }
    cboBuscar[0]->clear();
    int elegido = -1;
    if (colCampos) {
        int pos = 0;
        for (const rt::Variant& v : *colCampos) {
            auto d = v.as<clsControlLista>();
            if (!rt::trim(d->strEtiqueta()).isEmpty() && d->lngAncho() > 0) {
                // pos counts all columns and count() only those offered so far, which is the index
                // the next item will get. A saved column 2 with column 1 hidden selects item 1.
                if (pos == intIndexCampo)
                    elegido = cboBuscar[0]->count();
                cboBuscar[0]->addItem(d->strEtiqueta());
            }
            ++pos;
        }
    }
    // A list with no column to offer opens with an empty list; Close still ends it.
    cboBuscar[0]->setCurrentIndex(elegido >= 0 ? elegido : (cboBuscar[0]->count() > 0 ? 0 : -1));
    cboBuscar[1]->clear();
    // The order fixes the meaning of intIndexCoincidir: 0 is text 118, 1 is 116 and 2 is 117.
    for (int n : {118, 116, 117})
        cboBuscar[1]->addItem(strTextoLista(n + intIdioma));
    cboBuscar[1]->setCurrentIndex(intIndexCoincidir >= 0 && intIndexCoincidir < 3 ? intIndexCoincidir : 0);
    AjustarListas();
    ponerEstado(kEstadoEsperando);
}

// The two boxes widen to their longest choice: up to the search text's box, the column of
// their design, and past it with the column, the buttons and the dialog.
void frmListaBuscar::AjustarListas()
{
    const int diseno = ui::twips::toPixels(2685);
    const int columna = ui::twips::toPixels(3585);
    int necesario = diseno;
    for (QComboBox* cb : cboBuscar) {
        int largo = 0;
        for (int i = 0; i < cb->count(); ++i)
            largo = std::max(largo, cb->fontMetrics().horizontalAdvance(cb->itemText(i)));
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.editable = cb->isEditable();
        opt.frame = cb->hasFrame();
        // What the box's frame and arrow take beside its text.
        const int resto = cb->width() -
                          cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb).width();
        // Starts from the design width, so a box widened for long captions narrows again when
        // shorter ones are loaded.
        cb->resize(std::max(diseno, largo + resto), cb->height());
        necesario = std::max(necesario, cb->width());
    }
    // At 15 twips a pixel the column is 239 pixels: a box needing 260 shifts the buttons by 21,
    // and one needing 230 shifts nothing.
    const int desplazamiento = std::max(0, necesario - columna);
    txtBuscar->resize(columna + desplazamiento, txtBuscar->height());
    for (QPushButton* b : cmdBuscar)
        b->move(ui::twips::toPixels(4755) + desplazamiento, b->y());
    // QRect::right() is the last pixel inside, hence the 1. The button width counts here, so
    // AjustarBotones must have run before.
    setFixedSize(cmdBuscar[0]->geometry().right() + 1 + ui::twips::toPixels(135), height());
}

// The buttons keep one width, their design one or the longest caption's of the language:
// what they gain widens the dialog.
void frmListaBuscar::AjustarBotones()
{
    int ancho = ui::twips::toPixels(1530);
    for (QPushButton* b : cmdBuscar)
        ancho = std::max(ancho, b->sizeHint().width());
    // Measured against the present width, not the design one: the same captions again give 0, and
    // shorter ones give a negative value that narrows buttons and dialog.
    const int extra = ancho - cmdBuscar[0]->width();
    if (extra == 0)
        return;
    for (QPushButton* b : cmdBuscar)
        b->resize(ancho, b->height());
    setFixedSize(width() + extra, height());
}

// Filled before it is shown, so it appears complete; the focus comes last because activation needs
// a visible window.
void frmListaBuscar::Mostrar()
{
    Cargar();
    show();
    Enfocar();
}

void frmListaBuscar::Enfocar()
{
    activateWindow();
    if (QGuiApplication::platformName() != u"offscreen")
        raise();
    txtBuscar->setFocus();
    // Selected whole, so that typing replaces the previous search.
    txtBuscar->selectAll();
}

// Only hides: the fields survive for the next Mostrar.
void frmListaBuscar::Descargar()
{
    hide();
}

void frmListaBuscar::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // The dialog is not modal, yet it takes the activation back when another window gets it.
    // Recording kEstadoCerrar or hiding it ends that.
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && Estado != kEstadoCerrar)
        rt::ignoreErrors([&] { activateWindow(); });
}

// QDialog would answer Escape by hiding the window with no state recorded, so the key stops here.
void frmListaBuscar::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        return;  // the dialog closes with its Close button only
    QDialog::keyPressEvent(e);
}

void frmListaBuscar::closeEvent(QCloseEvent* e)
{
    if (Estado != kEstadoCerrar)
        e->ignore();
    else
        QDialog::closeEvent(e);
}
