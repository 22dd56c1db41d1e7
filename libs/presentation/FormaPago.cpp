/*
 * Shows the modal dialogs that settle how a declaration is paid: a notice of the current form of
 * payment, an editor that switches between direct debit and payment letter, and a warning before a
 * payment letter is produced. The caller fills a dialog's public fields and then calls Mostrar;
 * showing it runs Form_Load, which sets texts in the chosen language and then lays the controls
 * out to fit them. The notice opens the editor on copies of its own fields and takes them back
 * only when the editor accepted. The editor checks the account and has it saved before it closes
 * as accepted. Answers are left in public fields, not in exec's result.
 */
#include "FormaPago.h"

#include "clsGesPresentacionBase.h"

#include "clsValBanco.h"
#include "forms/Events.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <initializer_list>

namespace {
int px(int twips) { return ui::twips::toPixels(twips); }
// Without a presentation object the language falls back to "C", so the dialogs can still be shown.
QString idiomaDe(const clsGesPresentacionBase* g) { return g ? g->strIdioma : QStringLiteral("C"); }
QString par(const QString& idioma, const char* castellano, const char* euskera)
{
    // Only an exact "C" picks the Spanish text; any other value, an empty one included, gives the
    // Basque one. The literals are read as UTF-8, so the source must stay in that encoding.
    return QString::fromUtf8(idioma == u"C" ? castellano : euskera);
}
// Position and size are given in twips and converted here. The label is owned by padre, so no
// caller deletes it.
QLabel* etiqueta(QWidget* padre, int x, int y, int w, int h, bool negrita = false)
{
    auto* l = new QLabel(padre);
    l->setGeometry(px(x), px(y), px(w), px(h));
    if (negrita) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}
// A title bar without system menu or close button, so that the user leaves through the dialog's
// own buttons, which set the answer fields.
const Qt::WindowFlags kSinCaja = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Pixels kept between two controls that a longer text pushed apart, and between a control
// and the edge of what holds it.
constexpr int kHueco = 6;
int margen() { return px(150); }

// Controls back in their designed places: kept the first time, put back at the next ones, so
// that a window lays its controls out again from the design each time it loads.
void aSuSitio(std::initializer_list<QWidget*> controles)
{
    for (QWidget* w : controles) {
        const QVariant sitio = w->property("sitioDeDiseno");
        // The geometry found at the first call becomes the design for good, so a control has to
        // pass through here before anything moves or resizes it. The value lives in a dynamic
        // property of the widget and needs no cleaning up.
        if (sitio.isValid())
            w->setGeometry(sitio.toRect());
        else
            w->setProperty("sitioDeDiseno", w->geometry());
    }
}

// The width a control needs for its text in the window's font (wider than the design's), its
// frame and margins included.
int anchoNecesario(const QWidget& w)
{
    if (const auto* b = qobject_cast<const QPushButton*>(&w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        if (b->isDefault() || b->autoDefault())
            o.features |= QStyleOptionButton::AutoDefaultButton;
        // What the style takes for frame and padding is measured as the button's width less its
        // contents' width. The option carries the auto-default feature because some styles reserve
        // extra room for it.
        const int resto = b->width() - b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
        // The & only marks the shortcut letter and takes no width, so it is removed from a copy of
        // the text before measuring. Four spare pixels are added.
        return b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&')) + resto + 4;
    }
    return w.sizeHint().width();
}

// A row of controls with their texts whole, from the left: each as wide as its text needs, the
// next one moved right where it would reach it. The x just past the row's last control.
int ensancharFila(std::initializer_list<QWidget*> fila)
{
    int fin = 0;
    bool primero = true;
    for (QWidget* w : fila) {
        // isHidden tells whether the control itself was hidden, while isVisible would be false for
        // all of them as long as the window is not on screen yet, which is the case when the
        // layout runs from showEvent.
        if (w->isHidden())
            continue;
        // With a previous control ending at x 200, one designed at 203 moves to 206, while one at
        // 210 stays where it is. The first visible control never moves. Controls must be passed
        // from left to right, as each is compared only with the one before.
        if (!primero && w->x() < fin + kHueco)
            w->move(fin + kHueco, w->y());
        // Never narrower than designed: only a text that needs more room changes the width.
        w->resize(std::max(w->width(), anchoNecesario(*w)), w->height());
        fin = w->x() + w->width();
        primero = false;
    }
    return fin;
}

// A wrapped label as tall as its lines need; how many pixels it grew.
int alargar(QLabel* l)
{
    // Without word wrap heightForWidth gives -1 and the label keeps its height. A label 26 pixels
    // tall whose lines need 40 grows to 40 and 14 is returned. It never shrinks here; aSuSitio
    // brings the designed height back first.
    const int alto = l->heightForWidth(l->width());
    if (alto <= l->height())
        return 0;
    const int crece = alto - l->height();
    l->resize(l->width(), alto);
    return crece;
}

void bajar(std::initializer_list<QWidget*> controles, int dy)
{
    for (QWidget* w : controles)
        w->move(w->x(), w->y() + dy);
}
// The design font (8 points at 96 dpi), so that the texts fit the controls as placed.
void fuenteDeDiseno(QWidget* w)
{
    QFont f = w->font();
    // 8 points at 96 dpi are 10.67 pixels, rounded to 11. A pixel size keeps the text the same
    // whatever the screen's dpi, and child controls inherit it from the window.
    f.setPixelSize(11);
    w->setFont(f);
}
} // namespace

// ---- Notice ----------------------------------------------------------------------------

F_AVISOFORMAPAGO::F_AVISOFORMAPAGO(QWidget* parent) : QDialog(parent, kSinCaja)
{
    setObjectName(QStringLiteral("F_AVISOFORMAPAGO"));
    fuenteDeDiseno(this);
    setFixedSize(px(5820), px(2550));
    m_lbl[0] = etiqueta(this, 435, 240, 5280, 300);
    m_img = etiqueta(this, 210, 855, 480, 480);
    m_img->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(px(480), px(480)));
    m_lbl[1] = etiqueta(this, 870, 840, 1815, 330, true);
    m_lbl[2] = etiqueta(this, 2745, 840, 2925, 330, true);
    m_lbl[3] = etiqueta(this, 870, 1260, 4230, 390);
    // Wrapping is what lets alargar work out the height of the note.
    m_lbl[3]->setWordWrap(true);
    const int x[3] = {600, 2055, 4065}, w[3] = {1350, 1890, 1350};
    for (int i = 0; i < 3; ++i) {
        m_cmd[i] = new QPushButton(this);
        m_cmd[i]->setGeometry(px(x[i]), px(1995), px(w[i]), px(450));
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
}

// The presentation object belongs to the caller; the pointer is only dropped, never deleted.
F_AVISOFORMAPAGO::~F_AVISOFORMAPAGO() { objGesPresentacion = nullptr; }

QString F_AVISOFORMAPAGO::strIdioma() const { return idiomaDe(objGesPresentacion); }

// Blocks until one of the buttons calls done. The payment fields, strNif and objGesPresentacion
// have to be set before, and booAceptar, booModificado and the payment fields are read afterwards.
void F_AVISOFORMAPAGO::Mostrar() { exec(); }

// Loading comes before the base class handler, which places the dialog relative to its parent and
// so needs the final size.
void F_AVISOFORMAPAGO::showEvent(QShowEvent* e)
{
    Form_Load();
    QDialog::showEvent(e);
}

void F_AVISOFORMAPAGO::Form_Load()
{
    rt::trap(QStringLiteral("Form Load"), [&] {
        const QString i = strIdioma();
        setWindowTitle(par(i, "Forma de Pago", "Ordainketa Mota"));
        m_cmd[0]->setText(par(i, "&Aceptar", "&Onartu"));
        m_cmd[1]->setText(par(i, "Cambiar &Forma de Pago", "&Aldatu Ordainketa Mota"));
        m_cmd[2]->setText(par(i, "&Cancelar", "&Ezeztatu"));
        m_lbl[0]->setText(par(i, "La Declaración será tramitada con la siguiente forma de pago",
                              "Aitorpena ordainbide honen bidez bideratuko dute"));
        m_cmd[1]->setEnabled(!booNoCambiarFP);
    });
    // Needs the button captions set above, because the layout at its end measures them.
    MEM_PAN();
}

// Puts the payment fields on screen. It runs at each load and again after an accepted change, so
// it sets both the texts and the visibility for either form of payment, whatever was shown before.
void F_AVISOFORMAPAGO::MEM_PAN()
{
    rt::trap(QStringLiteral("MEM_PAN"), [&] {
        const QString i = strIdioma();
        if (booDomiciliacion) {
            m_lbl[1]->setText(par(i, "Domiciliación", "Banku Helbideraketa"));
            // Entity, branch, check digits and account joined by hyphens, each trimmed: 0001,
            // 0002, 03 and 0000000004 read 0001-0002-03-0000000004.
            m_lbl[2]->setText(rt::trim(strEntidad) + u'-' + rt::trim(strSucursal) + u'-' + rt::trim(strDC) + u'-' +
                              rt::trim(strCuenta));
            m_lbl[3]->hide();
            m_lbl[2]->show();
        } else {
            m_lbl[1]->setText(par(i, "Carta de Pago", "Ordain gutuna"));
            m_lbl[3]->setText(par(i,
                                  "NOTA: Las declaraciones con Carta de Pago, una vez transmitidas, no podrán "
                                  "anularse ni solicitar aplazamiento telemático.",
                                  "OHARRA: Ordain-gutuna duten aitorpenak, behin bidaliz gero ezin dira ez "
                                  "ezeztatu, ez gerorapen telematikoa eskatu."));
            m_lbl[2]->hide();
            m_lbl[3]->show();
        }
    });
    // Comes last because the layout depends on the new texts and on which labels are hidden.
    rt::ignoreErrors([&] { Colocar(); });
}

// Starts from the designed places, so that repeated calls do not add up and the window can also
// become smaller again, as when the note disappears after a change to direct debit.
void F_AVISOFORMAPAGO::Colocar()
{
    aSuSitio({m_lbl[1], m_lbl[2], m_lbl[3], m_cmd[0], m_cmd[1], m_cmd[2]});
    const int fin = std::max(ensancharFila({m_lbl[1], m_lbl[2]}), ensancharFila({m_cmd[0], m_cmd[1], m_cmd[2]}));
    // The note as tall as its lines, the buttons below it.
    int baja = 0;
    if (!m_lbl[3]->isHidden()) {
        alargar(m_lbl[3]);
        // QRect's bottom is the last row inside the rectangle, hence the + 1. A note whose last
        // row is 135 asks for buttons at 142 or lower; designed at 133 they go down 9 pixels, and
        // the window grows by the same 9.
        baja = std::max(0, m_lbl[3]->geometry().bottom() + 1 + kHueco - m_cmd[0]->y());
        bajar({m_cmd[0], m_cmd[1], m_cmd[2]}, baja);
    }
    setFixedSize(std::max(px(5820), fin + margen()), px(2550) + baja);
}

void F_AVISOFORMAPAGO::Cmd_Click(int p_intIndex)
{
    rt::trap(QStringLiteral("cmd_Click"), [&] {
        // Any button withdraws an earlier acceptance; only index 0 grants it again.
        booAceptar = false;
        if (p_intIndex == 0) {
            booAceptar = true;
            done(Accepted);
        } else if (p_intIndex == 1) {
            // The editor works on copies, so cancelling it leaves this notice untouched. strNif
            // only goes in, since the editor needs it for saving but does not change it.
            F_CAMBIARFP cambio(this);
            cambio.booDomiciliacion = booDomiciliacion;
            cambio.strCuenta = strCuenta;
            cambio.strEntidad = strEntidad;
            cambio.strDC = strDC;
            cambio.strSucursal = strSucursal;
            cambio.strNif = strNif;
            cambio.objGesPresentacion = objGesPresentacion;
            cambio.Mostrar();
            if (cambio.booAceptar) {
                // Tells the caller that the form of payment was changed here. The notice stays
                // open with the new data, and the user still has to accept or cancel it.
                booModificado = true;
                strCuenta = cambio.strCuenta;
                strEntidad = cambio.strEntidad;
                strSucursal = cambio.strSucursal;
                strDC = cambio.strDC;
                booDomiciliacion = cambio.booDomiciliacion;
                MEM_PAN();
            }
        } else if (p_intIndex == 2) {
            done(Rejected);
        }
    });
}

// ---- Change of the form of payment ------------------------------------------------------

F_CAMBIARFP::F_CAMBIARFP(QWidget* parent) : QDialog(parent, kSinCaja)
{
    setObjectName(QStringLiteral("F_CAMBIARFP"));
    fuenteDeDiseno(this);
    setFixedSize(px(4200), px(2490));
    m_fra = new QGroupBox(this);
    m_fra->setGeometry(px(210), px(150), px(3885), px(1725));
    // Both radio buttons share the frame as parent, which makes them exclude each other.
    m_opt[0] = new QRadioButton(m_fra);
    m_opt[0]->setGeometry(px(135), px(225), px(1530), px(255));
    m_opt[1] = new QRadioButton(m_fra);
    m_opt[1]->setGeometry(px(105), px(1155), px(1530), px(270));
    const int lx[4] = {435, 1110, 1845, 2265}, lw[4] = {735, 735, 465, 1470};
    // The columns are entity, branch, check digits and account, with room for 4, 4, 2 and 10
    // characters. The same index order is used when the boxes are filled and read.
    const int tx[4] = {525, 1200, 1890, 2535}, tw[4] = {405, 405, 225, 930}, tmax[4] = {4, 4, 2, 10};
    for (int i = 0; i < 4; ++i) {
        m_lbl[i] = etiqueta(m_fra, lx[i], 510, lw[i], 270);
        m_txt[i] = new QLineEdit(m_fra);
        m_txt[i]->setGeometry(px(tx[i]), px(765), px(tw[i]) + 14, px(210) + 6);
        m_txt[i]->setTextMargins(0, 0, 0, 0);
        m_txt[i]->setMaxLength(tmax[i]);
        m_txt[i]->setFrame(false);
        m_txt[i]->installEventFilter(this);
    }
    for (int i = 0; i < 2; ++i) {
        m_cmd[i] = new QPushButton(this);
        m_cmd[i]->setGeometry(px(1815 + 1200 * i), px(1965), px(1095), px(420));
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    // One connection is enough: as the two options exclude each other, any change of choice
    // toggles the first one too.
    connect(m_opt[0], &QRadioButton::toggled, this, [this] { Opcion(); });
}

F_CAMBIARFP::~F_CAMBIARFP() { objGesPresentacion = nullptr; }

QString F_CAMBIARFP::strIdioma() const { return idiomaDe(objGesPresentacion); }

void F_CAMBIARFP::Mostrar() { exec(); }

void F_CAMBIARFP::showEvent(QShowEvent* e)
{
    Form_Load();
    QDialog::showEvent(e);
}

void F_CAMBIARFP::Form_Load()
{
    rt::trap(QStringLiteral("Form Load"), [&] {
        const QString i = strIdioma();
        setWindowTitle(par(i, "Forma de Pago", "Ordainketa Mota"));
        m_cmd[0]->setText(par(i, "&Aceptar", "&Onartu"));
        m_cmd[1]->setText(par(i, "&Cancelar", "&Ezeztatu"));
        m_opt[0]->setText(par(i, "Domiciliación", "Helbideratxea"));
        m_opt[1]->setText(par(i, "Carta de Pago", "Ordain gutuna"));
        const char* cas[4] = {"Entidad", "Sucursal", "D.C.", "Numero de Cuenta"};
        const char* eus[4] = {"Entitatea", "Bulegoa", "K.D.", "Kontuaren Zenbakia"};
        for (int k = 0; k < 4; ++k)
            m_lbl[k]->setText(par(i, cas[k], eus[k]));
        // The captions must already be in the right language, as the columns are spaced by their
        // measured width.
        Colocar();
        (booDomiciliacion ? m_opt[0] : m_opt[1])->setChecked(true);
        // Called explicitly because toggled is not emitted when the option already had that state,
        // as at a first load with payment letter.
        Opcion();
        m_fra->setEnabled(!BooDeshabilitado);
        m_cmd[0]->setEnabled(!BooDeshabilitado);
    });
    // The boxes are filled after Opcion, which empties them when payment letter is chosen.
    rt::trap(QStringLiteral("MEM_PAN"), [&] {
        m_txt[0]->setText(strEntidad);
        m_txt[1]->setText(strSucursal);
        m_txt[2]->setText(strDC);
        m_txt[3]->setText(strCuenta);
    });
}

void F_CAMBIARFP::Colocar()
{
    aSuSitio({m_fra, m_cmd[0], m_cmd[1]});
    // The account's columns, a caption above its box, as far apart as the captions need: a
    // caption that reaches the next one moves the next columns right, and the frame grows
    // by what they then need, the window and the buttons at its right with it.
    int desplaza = 0, fin = 0, derecha = 0;
    for (int k = 0; k < 4; ++k) {
        aSuSitio({m_lbl[k], m_txt[k]});
        // The caption is at its designed x here, so desplaza is the total shift and not a step. If
        // the first caption's text ends at 99 and the second is designed at 74, the shift is 99 +
        // 6 - 74 = 31, and later columns move by at least 31.
        if (k > 0)
            desplaza = std::max(desplaza, fin + kHueco - m_lbl[k]->x());
        m_lbl[k]->move(m_lbl[k]->x() + desplaza, m_lbl[k]->y());
        m_txt[k]->move(m_txt[k]->x() + desplaza, m_txt[k]->y());
        const int texto = anchoNecesario(*m_lbl[k]);
        m_lbl[k]->resize(std::max(m_lbl[k]->width(), texto), m_lbl[k]->height());
        // The end of the text is used, not of the label, whose designed width may be larger than
        // its caption.
        fin = m_lbl[k]->x() + texto;
        derecha = std::max({derecha, fin, m_txt[k]->geometry().right() + 1});
    }
    // The frame only grows. The buttons and the window's width take the same increase, which keeps
    // the right-hand margins as designed.
    const int crece = std::max(0, derecha + margen() - m_fra->width());
    m_fra->resize(m_fra->width() + crece, m_fra->height());
    for (QPushButton* b : m_cmd)
        b->move(b->x() + crece, b->y());
    setFixedSize(px(4200) + crece, px(2490));
}

// Choosing payment letter empties and locks the account boxes; going back to direct debit unlocks
// them, still empty.
void F_CAMBIARFP::Opcion()
{
    rt::ignoreErrors([&] {
        const bool domiciliacion = m_opt[0]->isChecked();
        for (QLineEdit* t : m_txt) {
            if (!domiciliacion)
                t->clear();
            t->setEnabled(domiciliacion);
        }
    });
}

// Checks the str fields and not the boxes, so cmd_Click has to copy the boxes first. An entity or
// account whose value is zero, blank ones included, is refused before booValidar is asked, and an
// error on the way leaves the result false.
bool F_CAMBIARFP::booValidarDatosBancarios()
{
    bool ok = false;
    rt::trap(QStringLiteral("Validar Datos Bancarios"), [&] {
        clsValBanco banco;
        banco.strCuenta(strCuenta);
        banco.strDC(strDC);
        banco.strSucursal(strSucursal);
        banco.strEntidad(strEntidad);
        ok = rt::val(banco.strEntidad()) != 0 && rt::val(banco.strCuenta()) != 0 && banco.booValidar();
    });
    return ok;
}

void F_CAMBIARFP::cmd_Click(int p_intIndex)
{
    ui::letEventsRun();
    // Cancelling leaves before the boxes are read, so nothing is copied or saved.
    if (p_intIndex == 1) {
        booAceptar = false;
        done(Rejected);
        return;
    }
    if (p_intIndex != 0)
        return;
    // Accepted for the moment: a refused account or a failed save below sets it back to false and
    // keeps the window open.
    booAceptar = true;
    rt::trap(QStringLiteral("PAN_MEM"), [&] {
        if (m_opt[0]->isChecked()) {
            strCuenta = rt::trim(m_txt[3]->text());
            strDC = rt::trim(m_txt[2]->text());
            strSucursal = rt::trim(m_txt[1]->text());
            strEntidad = rt::trim(m_txt[0]->text());
            booDomiciliacion = true;
        } else {
            // A payment letter carries no account, so the four fields are emptied and then saved
            // that way.
            strCuenta.clear();
            strDC.clear();
            strSucursal.clear();
            strEntidad.clear();
            booDomiciliacion = false;
        }
    });
    if (booDomiciliacion && !booValidarDatosBancarios()) {
        rt::showBox(par(strIdioma(), "Datos Bancarios Incorrectos", "Banku-Datuak oker daude"), rt::BoxKind::Information,
                    QStringLiteral("Orbeldia"));
        booAceptar = false;
        return;
    }
    // Stays false if the object is missing or the save raises an error, so either case counts as
    // not saved.
    bool grabado = false;
    rt::trap(QStringLiteral("Clik Botón"), [&] {
        if (!objGesPresentacion || !objGesPresentacion->objGrabDatosBanco)
            rt::throwError(rt::errObjectRequired);
        // The values are matched by position: account and check digits come before entity and
        // branch, unlike on screen. Keep this order in step with DatosBanco.
        grabado = objGesPresentacion->objGrabDatosBanco->boomem_bas(
            DatosBanco{strNif, strCuenta, strDC, strEntidad, strSucursal, strIdioma()});
    });
    if (!grabado) {
        booAceptar = false;
        return;
    }
    done(Accepted);
}

// Watches the four account boxes: it lets only digits be typed and paints the box that has the
// focus. Returning true swallows the key; everything else goes on to the box.
bool F_CAMBIARFP::eventFilter(QObject* o, QEvent* e)
{
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (!caja)
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Editing and focus keys must pass, as must keys that carry no text, such as a plain
        // Shift.
        const bool control = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
                             t.isEmpty();
        if (!control && !(t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9'))
            return true;
    } else if (e->type() == QEvent::FocusIn) {
        // With the old content selected, the first digit typed replaces it.
        caja->selectAll();
        caja->setStyleSheet(QStringLiteral("color: white; background-color: #0000FF"));
    } else if (e->type() == QEvent::FocusOut) {
        caja->deselect();
        caja->setStyleSheet(QStringLiteral("color: black; background-color: white"));
    }
    return QDialog::eventFilter(o, e);
}

// ---- Payment-letter warning -------------------------------------------------------------

F_CARTAPAGO::F_CARTAPAGO(QWidget* parent) : QDialog(parent, kSinCaja)
{
    setObjectName(QStringLiteral("F_CARTAPAGO"));
    fuenteDeDiseno(this);
    setFixedSize(px(7155), px(2535));
    m_fra[0] = new QGroupBox(this);
    m_fra[0]->setGeometry(px(120), px(75), px(6900), px(495));
    m_fra[1] = new QGroupBox(this);
    m_fra[1]->setFlat(true);
    // A frame without border, used only to move the warning, the question and the buttons together
    // when the list above grows.
    m_fra[1]->setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
    m_fra[1]->setGeometry(px(120), px(630), px(6900), px(1815));
    auto* d = etiqueta(m_fra[0], 1215, 225, 1320, 195);
    auto* i = etiqueta(m_fra[0], 2685, 225, 3000, 195);
    for (QLabel* l : {d, i}) {
        l->setStyleSheet(QStringLiteral("color: #000080"));
        l->setText(QStringLiteral("@"));
    }
    // The designed row is the first entry of both lists; Form_Load adds further rows by copying
    // the last one, so the lists must never be empty and must keep the same length.
    m_desc.push_back(d);
    m_ident.push_back(i);
    m_img = etiqueta(m_fra[1], 105, 150, 480, 480);
    m_img->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(px(480), px(480)));
    // This index has no label, so code that loops over m_lbl has to start at 1.
    m_lbl[0] = nullptr;
    m_lbl[1] = etiqueta(m_fra[1], 630, 105, 6225, 780, true);
    m_lbl[1]->setWordWrap(true);
    m_lbl[2] = etiqueta(m_fra[1], 675, 900, 3300, 210, true);
    // On screen the order from the left is 2, 0, 1: yes to all, yes, no.
    const int x[3] = {3540, 5280, 1755};
    for (int k = 0; k < 3; ++k) {
        m_cmd[k] = new QPushButton(m_fra[1]);
        m_cmd[k]->setGeometry(px(x[k]), px(1290), px(1395), px(405));
        connect(m_cmd[k], &QPushButton::clicked, this, [this, k] { Cmd_Click(k); });
    }
}

F_CARTAPAGO::~F_CARTAPAGO() = default;

// strIdioma, colMensajes and booSiUnica have to be set before this call; the answer is in
// m_intBoton when it returns.
void F_CARTAPAGO::Mostrar() { exec(); }

void F_CARTAPAGO::showEvent(QShowEvent* e)
{
    Form_Load();
    QDialog::showEvent(e);
}

void F_CARTAPAGO::Form_Load()
{
    const QString t = QStringLiteral("Form Load");
    const QString i = strIdioma;
    rt::trap(t, [&] { setWindowTitle(QStringLiteral("Orbeldia")); });
    rt::trap(t, [&] {
        m_cmd[0]->setText(par(i, "&SI", "&Bai"));
        m_cmd[1]->setText(par(i, "&NO", "&Ez"));
        m_cmd[2]->setText(par(i, "Si a &Todo", "&Danak Baiezkoa"));
        // With booSiUnica only yes and no are offered.
        m_cmd[2]->setVisible(!booSiUnica);
    });
    rt::trap(t, [&] {
        m_lbl[1]->setText(par(i,
                              "No ha consignado datos bancarios de domiciliación para esta declaración, cuando "
                              "tramite esta declaración a través del Korventa se generará un documento de Carta de "
                              "Pago que no podrá ser anulado",
                              "Ez duzu helbideratzeko banku-daturik adierazi aitorpen honetarako; aitorpen hau "
                              "Korventaren bidez bideratzen duzunean, Ordain-gutun bat sortuko da eta ezin izango da "
                              "ezeztatu"));
    });
    rt::trap(t, [&] { m_lbl[2]->setText(par(i, "¿Desea Continuar?", "Jarraitu nahi al duzu?")); });
    for (std::size_t k = 0; k < colMensajes.size(); ++k)
        rt::trap(t, [&] {
            // A row is created only when no earlier load left one at this position. It takes its
            // place and style from the row above, 50 twips lower.
            if (k > 0 && k >= m_desc.size()) {
                for (auto* lista : {&m_desc, &m_ident}) {
                    QLabel* previo = (*lista)[k - 1];
                    auto* l = new QLabel(m_fra[0]);
                    l->setStyleSheet(previo->styleSheet());
                    l->setGeometry(previo->x(), previo->y() + previo->height() + px(50), previo->width(),
                                   previo->height());
                    lista->push_back(l);
                }
            }
            m_desc[k]->setText(colMensajes[k].first);
            m_ident[k]->setText(colMensajes[k].second);
            m_desc[k]->show();
            m_ident[k]->show();
        });
    rt::trap(t, [&] {
        const int n = int(colMensajes.size());
        // The designed height already holds one row, so only the others count: at 16 pixels a row
        // with its gap, three messages ask for 32 more.
        Colocar((m_desc[0]->height() + px(50)) * (n - 1));
    });
}

// p_intBaja is the extra height of the message list. The upper frame grows by it, the lower one
// moves down by it, and the window adds the growth of the warning text: 32 for the list and 14 for
// the text make it 46 pixels taller.
void F_CARTAPAGO::Colocar(int p_intBaja)
{
    aSuSitio({m_fra[0], m_fra[1], m_lbl[1], m_lbl[2], m_cmd[0], m_cmd[1], m_cmd[2]});
    // The warning as tall as its lines, the question and the buttons below it; the buttons as
    // wide as their captions need.
    const int baja = alargar(m_lbl[1]);
    bajar({m_lbl[2], m_cmd[0], m_cmd[1], m_cmd[2]}, baja);
    // Passed in their order on screen, not by index, as ensancharFila requires; a hidden yes to
    // all is skipped.
    const int fin = ensancharFila({m_cmd[2], m_cmd[0], m_cmd[1]});
    const int crece = std::max(0, fin + margen() - m_fra[1]->width());
    m_fra[0]->resize(m_fra[0]->width() + crece, m_fra[0]->height() + p_intBaja);
    m_fra[1]->move(m_fra[1]->x(), m_fra[1]->y() + p_intBaja);
    m_fra[1]->resize(m_fra[1]->width() + crece, m_fra[1]->height() + baja);
    setFixedSize(px(7155) + crece, px(2535) + p_intBaja + baja);
}

void F_CARTAPAGO::Cmd_Click(int p_intIndex)
{
    rt::trap(QStringLiteral("Click Boton"), [&] {
        m_intBoton = std::int16_t(p_intIndex);
        // Each button closes with Accepted, no included, so the caller must tell the answers apart
        // by m_intBoton: 0 yes, 1 no, 2 yes to all.
        done(Accepted);
    });
}
