#include "ctlTextBox.h"

#include "forms/Events.h"

#include "BFG_FOR.h"

#include "runtime/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace {

const QString kDigits = QStringLiteral("0123456789");
const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZabcdefghijklmnñopqrstuvwxyz");

QColor fromBgr(int v) { return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }
int toBgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

} // namespace

namespace ui::detail {

TextBoxEdit::TextBoxEdit(ctlTextBox* owner) : QLineEdit(owner), m_owner(owner)
{
    setFrame(false);
    setAcceptDrops(false);
    setDragEnabled(false);
    setMaxLength(32767);
    setTextMargins(2, 0, 2, 0);
}

void TextBoxEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        if (!m_owner->filter(QChar(22), 22).isNull())
            m_owner->insertFiltered(QApplication::clipboard()->text());
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut)) {
        const int code = e->matches(QKeySequence::Copy) ? 3 : 24;
        if (!m_owner->filter(QChar(code), code).isNull())
            QLineEdit::keyPressEvent(e);
        else
            e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->ignore();  // never a character of the field; the window may act on it
        return;
    }
    const QString t = e->text();
    // Delete comes with the code 127 from some window systems; like the moving keys it is
    // editing, not a character.
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || t.isEmpty()
        || (t.size() == 1 && t[0].unicode() < 32 && t[0].unicode() != 8 && !(e->modifiers() & Qt::ControlModifier))) {
        QLineEdit::keyPressEvent(e);  // editing and moving keys
        return;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        // Other shortcuts (select all, undo) pass the filter as their control code.
        const int code = t.isEmpty() ? 0 : t[0].unicode();
        if (code > 0 && code < 32 && m_owner->filter(QChar(code), code).isNull()) {
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    }
    for (QChar c : t) {
        const QChar passed = m_owner->filter(c, rt::ansiByte(c));
        if (!passed.isNull())
            insert(QString(passed));
    }
    e->accept();
}

void TextBoxEdit::inputMethodEvent(QInputMethodEvent* e)
{
    const QString commit = e->commitString();
    QInputMethodEvent stripped(e->preeditString(), e->attributes());
    QLineEdit::inputMethodEvent(&stripped);
    if (!commit.isEmpty())
        m_owner->insertFiltered(commit);
}

void TextBoxEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    m_owner->focusEntry();
    if (e->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] { selectAll(); });
}

void TextBoxEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    m_owner->focusExit();
}

void TextBoxEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton) {
        // The selection paste of the window system, filtered like any other paste.
        if (!isReadOnly())
            m_owner->insertFiltered(QApplication::clipboard()->text(QClipboard::Selection));
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TextBoxEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste")) {
            a->disconnect();
            connect(a, &QAction::triggered, this, [this] { m_owner->insertFiltered(QApplication::clipboard()->text()); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

} // namespace ui::detail

ctlTextBox::ctlTextBox(QWidget* parent) : QFrame(parent), m_txt(new ui::detail::TextBoxEdit(this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    m_txt->setObjectName(QStringLiteral("txt"));
    setFocusProxy(m_txt);
    setFocusPolicy(Qt::StrongFocus);
    setColours(Qt::white, Qt::black);
    connect(m_txt, &QLineEdit::textChanged, this, [this] { emit Change(); });
    resize(1455, 20);
}

void ctlTextBox::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    m_txt->setGeometry(contentsRect());
}

void ctlTextBox::setColours(const QColor& back, const QColor& fore)
{
    QPalette p = m_txt->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, back);
        p.setColor(group, QPalette::Window, back);
        p.setColor(group, QPalette::Text, group == QPalette::Disabled ? QColor(0x6d, 0x6d, 0x6d) : fore);
    }
    m_txt->setPalette(p);
    m_txt->setAutoFillBackground(true);
}

bool ctlTextBox::booTabStop() const { return m_tabStop; }

void ctlTextBox::setBooTabStop(bool on)
{
    m_tabStop = on;
    // Without a tab stop the field is skipped by Tab but still takes a click; disabled, it
    // takes neither.
    const Qt::FocusPolicy p = !m_txt->isEnabled() ? Qt::NoFocus : on ? Qt::StrongFocus : Qt::ClickFocus;
    m_txt->setFocusPolicy(p);
    setFocusPolicy(p);
}

QString ctlTextBox::strCaracteresAceptados() const
{
    if (m_formato == QLatin1String("NUMERO") || m_formato == QLatin1String("IMPORTE"))
        return kDigits + QStringLiteral(",.") + (m_signo ? QStringLiteral("-") : QString());
    if (m_formato == QLatin1String("CODIGO"))
        return kDigits;
    if (m_formato != QLatin1String("TEXTO") || booCualquierCaracter)
        return {};
    QString set;
    if (booDigitos) set += kDigits;
    if (booAlfabeticos) set += kLetters;
    if (booEspacios) set += QLatin1Char(' ');
    return set + strOtrosCaracteres;
}

QChar ctlTextBox::filter(QChar ch, int code) const
{
    if (code == 8 || code == 9)
        return ch;
    static const QString refused = QStringLiteral("<>[]'\"|");
    if (code < 0 || code >= 127) {
        if (code != 241 && code != 209)
            return {};
    } else if (refused.contains(ch) || code == 10 || code == 13) {
        return {};
    }
    if (m_txt->text().size() >= m_maxLength && !m_txt->hasSelectedText())
        return {};
    QChar c = ch;
    if (m_formato == QLatin1String("TEXTO") && m_mayusculas)
        c = c.toUpper();
    const QString accepted = strCaracteresAceptados();
    if (!accepted.isEmpty() && !accepted.contains(c))
        return {};
    if (!strProhibidos.isEmpty() && strProhibidos.contains(c))
        return {};
    return c;
}

void ctlTextBox::insertFiltered(const QString& text)
{
    if (m_txt->isReadOnly() || !m_txt->isEnabled())
        return;
    for (QChar c : text) {
        if (c.unicode() < 32)
            continue;  // line breaks, tabs and other control characters never enter the field
        const QChar passed = filter(c, rt::ansiByte(c));
        if (!passed.isNull())
            m_txt->insert(QString(passed));
    }
}

void ctlTextBox::Enfocar()
{
    m_txt->setFocus(Qt::OtherFocusReason);
    focusEntry();
    ui::letEventsRun();
}

void ctlTextBox::setStrCodigo(const QString& code) { m_codigo = rt::trim(code).toUpper(); }

int ctlTextBox::lngCodigo() const
{
    const double v = rt::val(m_codigo);
    return (v > 2147483647.0 || v < -2147483648.0) ? 0 : rt::clng(v);
}

QString ctlTextBox::Text() const { return rt::trim(m_txt->text()); }
void ctlTextBox::setText(const QString& text)
{
    m_txt->setText(rt::trim(text));
    // A box that is not being typed in shows its text from the start (a long name in a box
    // that cannot be edited shows its beginning, not its end).
    if (!m_txt->hasFocus())
        m_txt->setCursorPosition(0);
}
QString ctlTextBox::strToolTipText() const { return m_txt->toolTip(); }
void ctlTextBox::setStrToolTipText(const QString& tip) { m_txt->setToolTip(tip); }

int ctlTextBox::intAlineacion() const
{
    const Qt::Alignment a = m_txt->alignment();
    return (a & Qt::AlignRight) ? 1 : (a & Qt::AlignHCenter) ? 2 : 0;
}

void ctlTextBox::setIntAlineacion(int code)
{
    m_txt->setAlignment((code == 1 ? Qt::AlignRight : code == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

bool ctlTextBox::isEnabledBox() const { return m_txt->isEnabled(); }

void ctlTextBox::setEnabledBox(bool on)
{
    m_txt->setEnabled(on);
    setBooTabStop(m_tabStop);
    setColours(Qt::white, Qt::black);
}

int ctlTextBox::lngBackColor() const { return toBgr(m_txt->palette().color(QPalette::Base)); }

void ctlTextBox::setLngBackColor(int bgr)
{
    setColours(fromBgr(bgr), m_txt->palette().color(QPalette::Active, QPalette::Text));
}

void ctlTextBox::setStrFormato(const QString& kind)
{
    const QString k = rt::trim(kind).toUpper();
    static const QStringList kinds{"FECHA", "HORA", "TEXTO", "NUMERO", "IMPORTE", "CODIGO"};
    m_formato = kinds.contains(k) ? k : QStringLiteral("TEXTO");
}

void ctlTextBox::focusEntry()
{
    strValorGotFocus = m_txt->text();
    m_txt->setCursorPosition(0);
    m_txt->setSelection(0, int(m_txt->text().size()));
    setColours(fromBgr(0xFF0000), Qt::white);
    emit GotFocus();
}

void ctlTextBox::focusExit()
{
    m_txt->deselect();
    m_txt->setCursorPosition(0);
    setColours(Qt::white, Qt::black);
    const QString text = m_txt->text();
    if (!rt::trim(text).isEmpty() && (m_formato == QLatin1String("NUMERO") || m_formato == QLatin1String("IMPORTE"))) {
        QString sign, integer, decimals;
        booTrocearNumero(text, sign, integer, decimals);
        const int n = lngNumeroMaximoDigitos - lngDecimales;
        if (n > 0 && (integer.size() > n || decimals.size() > lngDecimales)) {
            if (integer.size() > n)
                integer = integer.right(n);
            if (decimals.size() > lngDecimales)
                decimals = decimals.left(std::max(0, lngDecimales));
            QString rewritten = sign + (integer.isEmpty() ? QStringLiteral("0") : integer);
            if (!decimals.isEmpty())
                rewritten += QLatin1Char(',') + decimals;
            m_txt->setText(rewritten);
        }
    }
    emit LostFocus();
}
