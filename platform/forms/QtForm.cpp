/*
 * Lets program code read and change Qt widgets and actions through property names and variant
 * values, with positions and sizes in twips. A lookup first tries properties declared by the
 * system's own classes, then those common to controls, then those of the particular Qt class, and
 * ends in noSuchProperty when nothing matches. QtForm wraps a window in a QtControl and passes its
 * properties through it, and builds the list of the window's controls by walking the object tree.
 * Facts that Qt has no place for, such as the array index or the MDI flag, are kept as dynamic
 * properties on the Qt object, so separate wrappers of one object see the same values.
 */
#include "QtForm.h"

#include "Twips.h"

#include "runtime/Error.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace ui {
namespace {

bool is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// A property declared by one of the system's own classes (never by a Qt class).
int ownProperty(const QObject* o, const QString& name)
{
    const QMetaObject* mo = o->metaObject();
    // Goes from the last index down because a derived class's properties follow those of its
    // bases: when a name is declared twice, the most derived one is found.
    for (int i = mo->propertyCount() - 1; i >= 0; --i) {
        const QMetaProperty p = mo->property(i);
        // The class is told by the first letter of its full name, namespace included, so a system
        // class outside a namespace must not begin with Q if its properties are to be found.
        if (p.enclosingMetaObject()->className()[0] == 'Q')
            continue;
        if (name.compare(QLatin1String(p.name()), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

rt::Variant fromQt(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return rt::Variant(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    // Integers of these kinds come out as 32-bit values, the same type that get uses for its own
    // numbers.
    case QMetaType::LongLong: return rt::Variant(std::int32_t(v.toLongLong()));
    case QMetaType::Double: return rt::Variant(v.toDouble());
    case QMetaType::QString: return rt::Variant(v.toString());
    default: return v.isValid() ? rt::Variant(v.toString()) : rt::Variant();
    }
}

QVariant toQt(const rt::Variant& v, int typeId)
{
    // The type of the property being written decides the conversion, not the type of the value.
    // Types not listed are handed over as text, which QMetaProperty::write then tries to convert.
    switch (typeId) {
    case QMetaType::Bool: return toBool(v);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::LongLong: return toInt(v);
    case QMetaType::Double: return v.type() == rt::vbDouble ? v.asDouble() : double(toInt(v));
    default: return toText(v);
    }
}

Qt::Alignment horizontal(int code)
{
    // Codes are 0 left, 1 right, 2 centre; other numbers count as left. alignmentCode is the way
    // back and ignores the vertical flags.
    return code == 1 ? Qt::AlignRight : code == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}
int alignmentCode(Qt::Alignment a) { return (a & Qt::AlignRight) ? 1 : (a & Qt::AlignHCenter) ? 2 : 0; }

// Widgets whose children are controls of the window in their own right.
bool isContainer(const QWidget* w)
{
    const QMetaObject* mo = w->metaObject();
    // QWidget and QFrame are compared exactly, because a cast would also accept the classes
    // derived from them: QLabel is a QFrame, and every control is a QWidget. Another class can ask
    // to be treated as a container by setting its "container" property to true.
    return mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(w)
        || qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w)
        || w->property("container").toBool();
}

// Lists a control before the controls inside it. A widget without a name is not listed itself but
// is still entered, so a control placed in an unnamed helper widget is found.
void collect(QObject* parent, std::vector<ControlPtr>& out)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        auto* a = qobject_cast<QAction*>(child);
        if (!w && !a)
            continue;
        if (w && w->isWindow())
            continue;  // another window, not a control of this one
        // Qt gives names beginning with "qt_" to its internal parts, such as a scroll area's
        // viewport.
        const QString n = child->objectName();
        if (!n.isEmpty() && !n.startsWith(QLatin1String("qt_")))
            out.push_back(std::make_shared<QtControl>(child));
        // A leaf control's own parts (the inner box of a composite control) are not
        // controls of the window.
        if (w && (isContainer(w) || qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w) || n.isEmpty()))
            collect(w, out);
    }
}

} // namespace

QtControl::QtControl(QObject* object) : m_object(object) {}

// Turns a vanished object into a run-time error, so the methods that start here can use the
// pointer without a test. name and index do not come through here: they answer with an empty text
// and -1.
QObject* QtControl::live() const
{
    if (!m_object)
        rt::throwError(rt::errObjectRequired);
    return m_object.data();
}

QString QtControl::name() const { return m_object ? m_object->objectName() : QString(); }

int QtControl::index() const
{
    if (!m_object)
        return -1;
    // The value setArrayElement stores. An object without it is not part of a control array, which
    // -1 stands for.
    const QVariant v = m_object->property("index");
    return v.isValid() ? v.toInt() : -1;
}

QString QtControl::className() const
{
    QObject* o = live();
    // Tested before the classes, so a top-level widget is a form whatever its class.
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
        return QStringLiteral("FORM");
    if (qobject_cast<QLineEdit*>(o)) return QStringLiteral("TEXTBOX");
    if (qobject_cast<QLabel*>(o)) return QStringLiteral("LABEL");
    if (qobject_cast<QCheckBox*>(o)) return QStringLiteral("CHECKBOX");
    if (qobject_cast<QRadioButton*>(o)) return QStringLiteral("OPTIONBUTTON");
    if (qobject_cast<QComboBox*>(o)) return QStringLiteral("COMBOBOX");
    if (qobject_cast<QPushButton*>(o)) return QStringLiteral("COMMANDBUTTON");
    if (qobject_cast<QAction*>(o)) return QStringLiteral("MENU");
    const QString cls = QString::fromLatin1(o->metaObject()->className());
    if (qobject_cast<QGroupBox*>(o) || cls == QLatin1String("QFrame")) return QStringLiteral("FRAME");
    // For other classes the name after the last colon is used: "ui::Grid" becomes "GRID". Without
    // a colon lastIndexOf gives -1, and mid(0) keeps the whole name.
    return cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1).toUpper();
}

rt::Variant QtControl::get(const QString& p) const
{
    QObject* o = live();
    // Comes first so that a system class can replace a built-in property such as "Caption" or
    // "Width" by declaring its own.
    if (const int i = ownProperty(o, p); i >= 0)
        return fromQt(o->metaObject()->property(i).read(o));
    auto* w = qobject_cast<QWidget*>(o);
    auto* action = qobject_cast<QAction*>(o);
    const bool window = w && w->isWindow();
    if (is(p, "Name")) return name();
    if (is(p, "Index")) {
        if (index() < 0)
            rt::throwError(errNotAnArray, QStringLiteral("El control '%1' no está en una matriz de controles").arg(name()));
        return std::int32_t(index());
    }
    if (is(p, "Tag")) return o->property("tag").toString();
    // An object that is not a widget is taken to be an action here and in the next property;
    // collect makes wrappers for just these two kinds.
    if (is(p, "Enabled")) return w ? w->isEnabled() : action->isEnabled();
    // For a control this is its own flag, so one not hidden by itself reads as visible even while
    // its window is not on screen. A window answers whether it is really shown.
    if (is(p, "Visible")) return w ? (window ? w->isVisible() : !w->isHidden()) : action->isVisible();
    if (w) {
        // A window is measured with its title bar and borders, a control by its own rectangle
        // within its parent.
        const QRect g = window ? w->frameGeometry() : w->geometry();
        if (is(p, "Left")) return std::int32_t(twips::fromPixels(g.x()));
        if (is(p, "Top")) return std::int32_t(twips::fromPixels(g.y()));
        if (is(p, "Width")) return std::int32_t(twips::fromPixels(g.width()));
        if (is(p, "Height")) return std::int32_t(twips::fromPixels(g.height()));
        if (!window && is(p, "TabStop")) return w->focusPolicy() != Qt::NoFocus;
        if (!window && is(p, "ToolTipText")) return w->toolTip();
    }
    // The first matching branch settles the matter. Windows come first, and QAbstractButton comes
    // after check boxes and radio buttons, which derive from it and would otherwise lose their
    // "Value".
    if (window) {
        if (is(p, "Caption")) return w->windowTitle();
        if (is(p, "MDIChild")) return w->property("mdiChild").toBool();
    } else if (auto* e = qobject_cast<QLineEdit*>(o)) {
        if (is(p, "Text")) return e->text();
        // 32767 is QLineEdit's own default limit and is reported as 0, meaning no limit; set makes
        // the opposite change.
        if (is(p, "MaxLength")) return std::int32_t(e->maxLength() == 32767 ? 0 : e->maxLength());
        if (is(p, "Alignment")) return std::int32_t(alignmentCode(e->alignment()));
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        if (is(p, "Caption")) return l->text();
        if (is(p, "Alignment")) return std::int32_t(alignmentCode(l->alignment()));
    } else if (auto* c = qobject_cast<QCheckBox*>(o)) {
        if (is(p, "Caption")) return c->text();
        if (is(p, "Value")) return std::int32_t(c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0);
    } else if (auto* r = qobject_cast<QRadioButton*>(o)) {
        if (is(p, "Caption")) return r->text();
        if (is(p, "Value")) return r->isChecked();
    } else if (auto* cb = qobject_cast<QComboBox*>(o)) {
        if (is(p, "Text")) return cb->currentText();
        if (is(p, "ListIndex")) return std::int32_t(cb->currentIndex());
        if (is(p, "ListCount")) return std::int32_t(cb->count());
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        if (is(p, "Caption")) return b->text();
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        if (is(p, "Caption")) return g->title();
    } else if (action) {
        if (is(p, "Caption")) return action->isSeparator() ? QStringLiteral("-") : action->text();
        if (is(p, "Checked")) return action->isChecked();
    }
    // No value is returned after this call, so noSuchProperty must leave by throwing.
    noSuchProperty(p);
}

void QtControl::set(const QString& p, const rt::Variant& v)
{
    QObject* o = live();
    if (const int i = ownProperty(o, p); i >= 0) {
        const QMetaProperty mp = o->metaObject()->property(i);
        // A read-only property is reported like an unknown one; the write below is not reached
        // because noSuchProperty does not come back.
        if (!mp.isWritable())
            noSuchProperty(p);
        mp.write(o, toQt(v, mp.typeId()));
        return;
    }
    auto* w = qobject_cast<QWidget*>(o);
    auto* action = qobject_cast<QAction*>(o);
    const bool window = w && w->isWindow();
    if (is(p, "Tag")) { o->setProperty("tag", toText(v)); return; }
    if (is(p, "Enabled")) { w ? w->setEnabled(toBool(v)) : action->setEnabled(toBool(v)); return; }
    if (is(p, "Visible")) { w ? w->setVisible(toBool(v)) : action->setVisible(toBool(v)); return; }
    if (w) {
        const QRect g = window ? w->frameGeometry() : w->geometry();
        // What the frame adds to the window's inner size, which is what resize expects. With an
        // outer width of 816 and an inner one of 800, asking for 500 pixels resizes the inside to
        // 484. The result is held at 0 or more for sizes smaller than the frame.
        const QSize extra = window ? g.size() - w->size() : QSize(0, 0);
        // move places a window by its frame, so the untouched coordinate has to come from the
        // frame geometry too.
        if (is(p, "Left")) { w->move(twips::toPixels(toInt(v)), g.y()); return; }
        if (is(p, "Top")) { w->move(g.x(), twips::toPixels(toInt(v))); return; }
        if (is(p, "Width")) { w->resize(std::max(0, twips::toPixels(toInt(v)) - extra.width()), w->height()); return; }
        if (is(p, "Height")) { w->resize(w->width(), std::max(0, twips::toPixels(toInt(v)) - extra.height())); return; }
        if (!window && is(p, "TabStop")) { w->setFocusPolicy(toBool(v) ? Qt::StrongFocus : Qt::NoFocus); return; }
        if (!window && is(p, "ToolTipText")) { w->setToolTip(toText(v)); return; }
    }
    // "MDIChild" can be read but has no branch here, so assigning it ends in noSuchProperty;
    // setMdiChild is what changes it.
    if (window) {
        if (is(p, "Caption")) { w->setWindowTitle(toText(v)); return; }
    } else if (auto* e = qobject_cast<QLineEdit*>(o)) {
        if (is(p, "Text")) { e->setText(toText(v)); return; }
        if (is(p, "MaxLength")) { const int n = toInt(v); e->setMaxLength(n > 0 ? n : 32767); return; }
        if (is(p, "Alignment")) { e->setAlignment(horizontal(toInt(v)) | Qt::AlignVCenter); return; }
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        if (is(p, "Caption")) { l->setText(toText(v)); return; }
        // Keeps the label's vertical alignment, since the code carries the horizontal one alone.
        if (is(p, "Alignment")) { l->setAlignment(horizontal(toInt(v)) | (l->alignment() & Qt::AlignVertical_Mask)); return; }
    } else if (auto* c = qobject_cast<QCheckBox*>(o)) {
        if (is(p, "Caption")) { c->setText(toText(v)); return; }
        if (is(p, "Value")) {
            const int n = toInt(v);
            // 0 is unchecked, 1 checked and 2 the greyed middle state; get returns the same
            // numbers.
            if (n < 0 || n > 2)
                rt::throwError(380, QStringLiteral("El valor de la propiedad no es válido"));
            c->setCheckState(n == 1 ? Qt::Checked : n == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
            return;
        }
    } else if (auto* r = qobject_cast<QRadioButton*>(o)) {
        if (is(p, "Caption")) { r->setText(toText(v)); return; }
        if (is(p, "Value")) {
            // An option switched off by code leaves its group without a choice.
            const bool on = toBool(v);
            // Qt refuses to uncheck the chosen button of an exclusive group, so exclusivity is
            // lifted for the change. The former value is put back rather than true, as the button
            // may not have been exclusive.
            const bool exclusive = r->autoExclusive();
            if (!on) r->setAutoExclusive(false);
            r->setChecked(on);
            r->setAutoExclusive(exclusive);
            return;
        }
    } else if (auto* cb = qobject_cast<QComboBox*>(o)) {
        // In a box that is not editable, Qt selects the entry with this text and changes nothing
        // when there is none.
        if (is(p, "Text")) { cb->setCurrentText(toText(v)); return; }
        if (is(p, "ListIndex")) {
            const int n = toInt(v);
            // -1 is allowed and means that no entry is chosen; with three entries the range is -1
            // to 2.
            if (n < -1 || n >= cb->count())
                rt::throwError(380, QStringLiteral("El valor de la propiedad no es válido"));
            cb->setCurrentIndex(n);
            return;
        }
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        if (is(p, "Caption")) { b->setText(toText(v)); return; }
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        if (is(p, "Caption")) { g->setTitle(toText(v)); return; }
    } else if (action) {
        if (is(p, "Caption")) {
            // A menu entry captioned "-" is a separator, drawn without a text.
            const QString t = toText(v);
            // The flag follows the caption both ways: changing "-" to "Open" makes the separator
            // an ordinary entry again. It is set before the text because the next line reads it
            // back.
            action->setSeparator(t == u"-");
            action->setText(action->isSeparator() ? QString() : t);
            return;
        }
        if (is(p, "Checked")) { action->setChecked(toBool(v)); return; }
    }
    noSuchProperty(p);
}

rt::Variant QtControl::get(const QString& p, int item) const
{
    if (auto* cb = qobject_cast<QComboBox*>(live())) {
        // The position is checked before the name, so a bad position in a combo box gives error
        // 381 even when the property does not exist.
        if (item < 0 || item >= cb->count())
            rt::throwError(381, QStringLiteral("Índice de la matriz de propiedades no válido"));
        if (is(p, "List")) return cb->itemText(item);
        // An entry that was never given a number yields 0, the result of converting an empty
        // QVariant.
        if (is(p, "ItemData")) return std::int32_t(cb->itemData(item).toInt());
    }
    noSuchProperty(p);
}

void QtControl::set(const QString& p, int item, const rt::Variant& v)
{
    if (auto* cb = qobject_cast<QComboBox*>(live())) {
        if (item < 0 || item >= cb->count())
            rt::throwError(381, QStringLiteral("Índice de la matriz de propiedades no válido"));
        if (is(p, "List")) { cb->setItemText(item, toText(v)); return; }
        if (is(p, "ItemData")) { cb->setItemData(item, toInt(v)); return; }
    }
    noSuchProperty(p);
}

void QtControl::setFocus()
{
    auto* w = qobject_cast<QWidget*>(live());
    // Actions cannot take the focus, so for them the method counts as missing.
    if (!w)
        noSuchProperty(QStringLiteral("SetFocus"));
    // isVisible also takes the parents into account, unlike the "Visible" property of a control: a
    // control in a window not yet shown is refused.
    if (!w->isEnabled() || !w->isVisible())
        rt::throwError(5, QStringLiteral("No se puede dar el enfoque al control '%1'").arg(name()));
    w->setFocus(Qt::OtherFocusReason);
}

QtForm::QtForm(QWidget* window) : m_self(window) {}
QString QtForm::name() const { return m_self.name(); }
rt::Variant QtForm::get(const QString& p) const { return m_self.get(p); }
void QtForm::set(const QString& p, const rt::Variant& v) { m_self.set(p, v); }
// Does nothing when the window is gone, whereas get and set raise an error through live.
void QtForm::setFocus() { if (QWidget* w = widget()) w->activateWindow(); }
QObject* QtForm::object() const { return m_self.object(); }
QWidget* QtForm::widget() const { return qobject_cast<QWidget*>(m_self.object()); }
bool QtForm::isMdiChild() const { return widget() && widget()->property("mdiChild").toBool(); }

std::vector<ControlPtr> QtForm::controls() const
{
    // Built anew on each call, so controls added or removed since the last one are accounted for.
    // The window itself is not in the list, and a vanished window gives an empty one.
    std::vector<ControlPtr> out;
    if (QWidget* w = widget())
        collect(w, out);
    return out;
}

// Stored on the widget, where both isMdiChild and the "MDIChild" property read it.
void setMdiChild(QWidget* window, bool child) { window->setProperty("mdiChild", child); }

void setArrayElement(QObject* control, const QString& name, int index)
{
    // The elements of an array share one object name and differ by "index", so finding one of them
    // takes both: the name alone fits several objects.
    control->setObjectName(name);
    control->setProperty("index", index);
}

} // namespace ui
