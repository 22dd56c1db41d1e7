/*
 * Keeps a window and its controls in memory, with no toolkit behind them, so that code working
 * through ui::Form can run and be inspected. A control's class name selects its properties and
 * their starting values; later writes are converted to the type already held and logged in
 * m_writes. The form keeps its own properties in an inner control of class FORM, and adding a
 * control links it back to the form, which setFocus needs to move the focus.
 */
#include "FakeForm.h"

#include "runtime/Error.h"

namespace ui {
namespace {

// Expects the class name in capitals. MENU gets its own short list, without geometry, and an
// unknown class gets just the common properties, to which declare() can add.
QStringList propertiesOf(const QString& cls)
{
    QStringList common{"Enabled", "Visible", "Tag", "Left", "Top", "Width", "Height"};
    if (cls == QLatin1String("FORM"))
        return common << "Caption" << "MDIChild";
    if (cls == QLatin1String("MENU"))
        return {"Enabled", "Visible", "Tag", "Caption", "Checked"};
    common << "TabStop" << "ToolTipText";
    if (cls == QLatin1String("TEXTBOX")) return common << "Text" << "MaxLength" << "Alignment";
    if (cls == QLatin1String("LABEL")) return common << "Caption" << "Alignment";
    if (cls == QLatin1String("CHECKBOX") || cls == QLatin1String("OPTIONBUTTON")) return common << "Caption" << "Value";
    if (cls == QLatin1String("COMBOBOX")) return common << "Text" << "ListIndex" << "ListCount";
    if (cls == QLatin1String("COMMANDBUTTON") || cls == QLatin1String("FRAME")) return common << "Caption";
    return common;
}

// The type of the value matters as much as the value, since set() converts later writes to it:
// Value is a Long in a CHECKBOX but a Boolean in an OPTIONBUTTON. Names not listed, such as Tag or
// Caption, start as empty text.
rt::Variant defaultOf(const QString& cls, const QString& p)
{
    if (p == QLatin1String("Enabled") || p == QLatin1String("Visible") || p == QLatin1String("TabStop"))
        return true;
    if (p == QLatin1String("Checked") || p == QLatin1String("MDIChild"))
        return false;
    if (p == QLatin1String("Value"))
        return cls == QLatin1String("OPTIONBUTTON") ? rt::Variant(false) : rt::Variant(std::int32_t(0));
    if (p == QLatin1String("ListIndex"))
        return std::int32_t(-1);
    if (p == QLatin1String("Left") || p == QLatin1String("Top") || p == QLatin1String("Width") || p == QLatin1String("Height")
        || p == QLatin1String("MaxLength") || p == QLatin1String("Alignment") || p == QLatin1String("ListCount"))
        return std::int32_t(0);
    return QString();
}

} // namespace

FakeControl::FakeControl(const QString& className, const QString& name, int index)
    : m_class(className.toUpper()), m_name(name), m_index(index)
{
    // Keys are stored in capitals, which is what makes get() and set() ignore case.
    for (const QString& p : propertiesOf(m_class))
        m_props.insert(p.toUpper(), defaultOf(m_class, p));
}

// Adds a property or replaces an existing one; the type of initial governs later conversions.
// Nothing is logged.
void FakeControl::declare(const QString& property, const rt::Variant& initial) { m_props.insert(property.toUpper(), initial); }

// Texts and data are parallel lists and must grow together. The count is written straight into the
// table because set() refuses ListCount.
void FakeControl::addItem(const QString& text, int data)
{
    m_items << text;
    m_itemData << data;
    m_props[QStringLiteral("LISTCOUNT")] = std::int32_t(m_items.size());
}

rt::Variant FakeControl::get(const QString& p) const
{
    const QString k = p.toUpper();
    if (k == QLatin1String("NAME")) return m_name;
    // A form has no index, so there the request falls through to the lookup and ends as error 438.
    if (k == QLatin1String("INDEX") && m_class != QLatin1String("FORM")) {
        if (m_index < 0)
            rt::throwError(errNotAnArray, QStringLiteral("El control '%1' no está en una matriz de controles").arg(m_name));
        return std::int32_t(m_index);
    }
    // The text of a combo box follows its selection: with ListIndex -1 it is empty, with 0 it is
    // the first item.
    if (k == QLatin1String("TEXT") && m_class == QLatin1String("COMBOBOX")) {
        const int i = m_props.value(QStringLiteral("LISTINDEX")).asLong();
        return i >= 0 && i < m_items.size() ? m_items[i] : QString();
    }
    auto it = m_props.find(k);
    if (it == m_props.end())
        noSuchProperty(p);
    return *it;
}

void FakeControl::set(const QString& p, const rt::Variant& v)
{
    const QString k = p.toUpper();
    auto it = m_props.find(k);
    // ListCount can be read but not written. Name and Index are not in the table by default, so
    // writing them also fails here.
    if (it == m_props.end() || k == QLatin1String("LISTCOUNT"))
        noSuchProperty(p);
    // Writes keep the type the property holds, as a typed property would.
    rt::Variant stored;
    switch (it->type()) {
    case rt::vbBoolean: stored = toBool(v); break;
    case rt::vbLong: stored = std::int32_t(toInt(v)); break;
    case rt::vbString: stored = toText(v); break;
    default: stored = v; break;
    }
    // Checks run on the converted value and before the store, so a rejected write leaves both the
    // property and the log unchanged.
    if (k == QLatin1String("VALUE") && m_class == QLatin1String("CHECKBOX") && (stored.asLong() < 0 || stored.asLong() > 2))
        rt::throwError(380, QStringLiteral("El valor de la propiedad no es válido"));
    // With three items the accepted range is -1 to 2, where -1 clears the selection.
    if (k == QLatin1String("LISTINDEX") && (stored.asLong() < -1 || stored.asLong() >= m_items.size()))
        rt::throwError(380, QStringLiteral("El valor de la propiedad no es válido"));
    *it = stored;
    // The log keeps the caller's spelling of the name and the converted value, in the order of the
    // writes.
    m_writes << p + QLatin1Char('=') + stored.toText();
}

rt::Variant FakeControl::get(const QString& p, int item) const
{
    if (m_class != QLatin1String("COMBOBOX"))
        noSuchProperty(p);
    // The item is checked before the property name, so a bad index gives 381 even for a name that
    // does not exist.
    if (item < 0 || item >= m_items.size())
        rt::throwError(381, QStringLiteral("Índice de la matriz de propiedades no válido"));
    if (p.compare(QLatin1String("List"), Qt::CaseInsensitive) == 0) return m_items[item];
    if (p.compare(QLatin1String("ItemData"), Qt::CaseInsensitive) == 0) return std::int32_t(m_itemData[item]);
    noSuchProperty(p);
}

// Replaces an existing item and cannot append one; addItem does that. These writes do not enter
// m_writes.
void FakeControl::set(const QString& p, int item, const rt::Variant& v)
{
    if (m_class != QLatin1String("COMBOBOX"))
        noSuchProperty(p);
    if (item < 0 || item >= m_items.size())
        rt::throwError(381, QStringLiteral("Índice de la matriz de propiedades no válido"));
    if (p.compare(QLatin1String("List"), Qt::CaseInsensitive) == 0) { m_items[item] = toText(v); return; }
    if (p.compare(QLatin1String("ItemData"), Qt::CaseInsensitive) == 0) { m_itemData[item] = toInt(v); return; }
    noSuchProperty(p);
}

void FakeControl::setFocus()
{
    if (m_class == QLatin1String("MENU") || m_class == QLatin1String("LABEL") || m_class == QLatin1String("FRAME"))
        noSuchProperty(QStringLiteral("SetFocus"));
    // A control must be both enabled and visible to take the focus; otherwise error 5 is raised
    // and the present focus stays.
    if (!get(QStringLiteral("Enabled")).asBoolean() || !get(QStringLiteral("Visible")).asBoolean())
        rt::throwError(5, QStringLiteral("No se puede dar el enfoque al control '%1'").arg(m_name));
    // Clearing the whole form first keeps at most one control focused. A control not added to a
    // form only marks itself.
    if (m_form)
        for (const auto& c : m_form->m_controls)
            c->m_focus = false;
    m_focus = true;
}

FakeForm::FakeForm(const QString& name, int widthTwips, int heightTwips)
    : m_name(name), m_self(QStringLiteral("FORM"), name)
{
    // These go through the ordinary set(), so Width and Height are the first two entries in the
    // inner control's log.
    m_self.set(QStringLiteral("Width"), std::int32_t(widthTwips));
    m_self.set(QStringLiteral("Height"), std::int32_t(heightTwips));
}

rt::Variant FakeForm::get(const QString& p) const
{
    if (p.compare(QLatin1String("MDIChild"), Qt::CaseInsensitive) == 0)
        return m_mdiChild;
    return m_self.get(p);
}
void FakeForm::set(const QString& p, const rt::Variant& v) { m_self.set(p, v); }

// Copies the pointers in the order of adding, so the caller shares the controls but cannot change
// the form's list.
std::vector<ControlPtr> FakeForm::controls() const { return {m_controls.begin(), m_controls.end()}; }

FakeControlPtr FakeForm::add(const QString& className, const QString& name, int index)
{
    auto c = std::make_shared<FakeControl>(className, name, index);
    add(c);
    return c;
}

void FakeForm::add(FakeControlPtr control)
{
    // Must come before the move, which empties the pointer. The control must not be null, and the
    // link does not keep the form alive.
    control->m_form = this;
    m_controls.push_back(std::move(control));
}

// Unlike control(), a miss gives null instead of an error, and the index must match exactly: -1
// finds a control outside any array.
FakeControlPtr FakeForm::fake(const QString& name, int index) const
{
    for (const auto& c : m_controls)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0 && c->index() == index)
            return c;
    return nullptr;
}

// Null until a control has taken the focus. The form still owns the control returned.
FakeControl* FakeForm::focused() const
{
    for (const auto& c : m_controls)
        if (c->m_focus)
            return c.get();
    return nullptr;
}

} // namespace ui
