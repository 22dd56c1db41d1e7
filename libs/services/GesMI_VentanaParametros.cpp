/*
 * Builds a dialog with one row per definition that has a known kind of control, fills it from an
 * INI file and writes the accepted texts back to it. The caller fills colPlantillaForm, calls
 * booCrearControles, shows the window, and afterwards reads booAceptar and strFicheroINI. Each
 * input control carries its parameter name in the "tag" property, and through it Accept gets back
 * to the section and entry to write.
 */
#include "GesMI_VentanaParametros.h"
#include "GesMI_Impresoras.h"

#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace GesMI {

namespace {
// Positions are added up in twips and turned into pixels only when a control is placed, so
// rounding does not pile up from row to row.
int px(int twips) { return ui::twips::toPixels(twips); }
constexpr int kAncho = 10035;

QString campo(const rt::Collection& def, int n)
{
    return def.item(n).asString();
}
} // namespace

// The buttons get their places only in booCrearControles, when the number of rows is known; the
// height set here is provisional.
frmCargarParametros::frmCargarParametros(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Cargar Parámetros"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // One file is both source and target, so the values accepted last time come back as the
    // starting texts. A caller wanting another file must set it before booCrearControles.
    strFicheroINI = rt::folders::join(rt::folders::data(), QStringLiteral("~FicPar.ini"));
    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    connect(m_cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    setFixedSize(px(kAncho), px(m_altoTwips));
}

void frmCargarParametros::colocar(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// Meant for one call per window: rows are appended to m_filas, and a second call would add another
// set over the first. An error is shown in a box and gives false.
bool frmCargarParametros::booCrearControles()
{
    try {
        int top = 200;
        int tab = 0;
        int filas = 0;
        QWidget* anterior = nullptr;
        // Qt sets the tab order in pairs, so the control before is remembered; the first one only
        // starts the chain.
        auto enCadena = [&](QWidget* w) {
            if (anterior)
                QWidget::setTabOrder(anterior, w);
            anterior = w;
        };
        for (const rt::Variant& d : colPlantillaForm) {
            const auto def = d.as<rt::Collection>();
            const QString tipo = campo(*def, 9);
            // Definitions of other kinds get no row, and so are neither shown nor written on
            // Accept.
            if (tipo != u"TXT" && tipo != u"SFC" && tipo != u"PRI")
                continue;
            Fila fila;
            fila.topTwips = top;
            fila.tabIndex = tab;
            fila.etiqueta = new QLabel(campo(*def, 4) + u':', this);
            colocar(fila.etiqueta, 180, top + 50, 3075, 255);
            const QString valor = rt::ini::readString(strFicheroINI, campo(*def, 3), campo(*def, 4), QString(), 255);
            if (tipo == u"PRI") {
                fila.lista = new QComboBox(this);
                // Editable, so that a saved printer missing from the list is still shown and kept.
                fila.lista->setEditable(true);
                fila.lista->addItems(Impresoras::nombres());
                fila.lista->setProperty("tag", campo(*def, 5));
                fila.lista->setCurrentText(valor);
                colocar(fila.lista, 3360, top, 4515, 315);
                enCadena(fila.lista);
            } else {
                fila.texto = new QLineEdit(this);
                fila.texto->setProperty("tag", campo(*def, 5));
                fila.texto->setText(valor);
                colocar(fila.texto, 3360, top, 4515, 315);
                enCadena(fila.texto);
            }
            // Each row takes two numbers and a file button a third: an SFC row followed by a TXT
            // row gives 0 and 3. These are only recorded; the real tab order comes from enCadena.
            tab += 2;
            if (tipo == u"SFC") {
                fila.fichero = new QPushButton(QStringLiteral("..."), this);
                colocar(fila.fichero, 7980, top, 435, 315);
                // Taken before the row is stored, so it is the row's own number counted from 1,
                // and captured by value for the click.
                const int n = int(m_filas.size()) + 1;
                connect(fila.fichero, &QPushButton::clicked, this, [this, n] { cmdEscogerFichero_Click(n); });
                enCadena(fila.fichero);
                tab += 1;
            }
            m_filas.push_back(fila);
            top += 500;
            ++filas;
        }
        // Three rows give a height of 2200, with Accept at 750 and Cancel at 1200. One row gives
        // 1200, -250 and 200, which the limits below turn into 1200, 120 and 570. The members keep
        // the unlimited figures; only the placing uses the limited ones.
        m_altoTwips = filas * 500 + 700;
        m_topAceptar = m_altoTwips - 1450;
        m_topCancelar = m_altoTwips - 1000;
        // With fewer than two rows the buttons would stand above the window: keep them inside.
        const int topAceptar = std::max(m_topAceptar, 120);
        const int topCancelar = std::max(m_topCancelar, topAceptar + 450);
        const int alto = std::max(m_altoTwips, topCancelar + 375 + 120);
        colocar(m_cmdAceptar, 8640, topAceptar, 1215, 375);
        colocar(m_cmdCancelar, 8640, topCancelar, 1215, 375);
        setFixedSize(px(kAncho), px(alto));
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect g = s->availableGeometry();
            move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
        }
        return true;
    } catch (...) {
        rt::showBox(rt::currentError().description, rt::BoxKind::Information, QStringLiteral("booCrearControles"),
                    rt::BoxButtons::OkCancel);
        return false;
    }
}

// The window closes only after the file has been written. If anything throws, booAceptar goes back
// to false and the window stays open for another try.
void frmCargarParametros::cmdAceptar_Click()
{
    try {
        booAceptar = true;
        // A new try after a failed write would otherwise meet the names already added.
        colValores.clear();
        // Every value into the file at once: all of them or, when stopped, none.
        std::vector<rt::ini::Assignment> valores;
        for (const Fila& f : m_filas) {
            // A row has either a text box or a list, never both. One whose control is hidden is
            // left out of the values written.
            QWidget* w = f.texto ? static_cast<QWidget*>(f.texto) : static_cast<QWidget*>(f.lista);
            if (!w || w->isHidden())
                continue;
            const QString tag = w->property("tag").toString();
            const QString texto = f.texto ? f.texto->text() : f.lista->currentText();
            colValores.add(texto, tag);
            const auto def = colPlantillaForm.object<rt::Collection>(tag);
            valores.push_back({campo(*def, 3), campo(*def, 4), texto});
        }
        rt::ini::writeStrings(strFicheroINI, valores);
        hide();
        // Ends exec() with its result; a window that was not shown modally needs no more than
        // hide().
        if (isModal())
            done(QDialog::Accepted);
    } catch (...) {
        booAceptar = false;
    }
}

// Nothing is written, so the file keeps its earlier values. Closing from the title bar does not
// pass through here and relies on booAceptar starting as false.
void frmCargarParametros::cmdCancelar_Click()
{
    booAceptar = false;
    hide();
    if (isModal())
        done(QDialog::Rejected);
}

// p_intFila counts from 1. Numbers out of range and printer rows, which have no text box, are
// ignored.
void frmCargarParametros::cmdEscogerFichero_Click(int p_intFila)
{
    if (p_intFila < 1 || p_intFila > int(m_filas.size()) || !m_filas[std::size_t(p_intFila - 1)].texto)
        return;
    QString nombre;
    if (escogerFichero)
        nombre = escogerFichero();
    else
        nombre = QFileDialog::getOpenFileName(this, QStringLiteral("Seleccione un Archivo"), QString(),
                                              QStringLiteral("*.*"));
    // An empty name means the file dialog was cancelled, and the old text stays.
    if (!nombre.isEmpty())
        m_filas[std::size_t(p_intFila - 1)].texto->setText(nombre);
}

} // namespace GesMI
