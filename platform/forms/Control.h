#pragma once
// Windows and their controls reached by name, as the data-driven screens need them: a window
// is walked in order, searched by name or by name and index (an element of a control array),
// and every property is read and written by its name. A property that the control lacks is a
// run-time error (438), so callers trap it as they would any other failure.
//
// Property names compare without regard to case. Every control offers Name, Index, Enabled,
// Visible, Tag, TabStop and Left/Top/Width/Height in twips; by class (see className()):
//   TEXTBOX        Text, MaxLength, Alignment (0 left, 1 right, 2 centre), ToolTipText
//   LABEL          Caption, Alignment, ToolTipText
//   CHECKBOX       Caption, Value (0 cleared, 1 ticked, 2 grey), ToolTipText
//   OPTIONBUTTON   Caption, Value (truth value), ToolTipText
//   COMBOBOX       Text, ListIndex (-1 none), ListCount, List(i), ItemData(i), ToolTipText
//   COMMANDBUTTON  Caption, ToolTipText
//   FRAME          Caption, ToolTipText
//   MENU           Caption, Checked (no geometry, no tooltip)
//   FORM           Caption, MDIChild (no tooltip, no tab stop)
// A control of the system's own (the formatted text box, the flex grid) adds the properties
// it declares itself.
#include "runtime/Variant.h"

#include <QString>
#include <memory>
#include <vector>

class QObject;

namespace ui {

enum FormError : int {
    errNoSuchProperty = 438,    // the object does not take this property or method
    errNoSuchElement = 340,     // no element of that index in the control array
    errNotAnArray = 343,        // the name is not a control array
    errNoSuchControl = 730,     // no control of that name
};

class Control {
public:
    virtual ~Control() = default;
    virtual QString name() const = 0;
    // The index within its control array; -1 for a control that is not in one.
    virtual int index() const = 0;
    // The control's class name in capitals: TEXTBOX, LABEL, CTLTEXTBOX, FORM and so on.
    virtual QString className() const = 0;

    virtual rt::Variant get(const QString& property) const = 0;
    virtual void set(const QString& property, const rt::Variant& value) = 0;
    // Indexed properties (List, ItemData of a list).
    virtual rt::Variant get(const QString& property, int item) const;
    virtual void set(const QString& property, int item, const rt::Variant& value);
    virtual void setFocus() = 0;

    // The toolkit object behind the control, when there is one.
    virtual QObject* object() const { return nullptr; }

    [[noreturn]] void noSuchProperty(const QString& property) const;
};
using ControlPtr = std::shared_ptr<Control>;

class Form : public Control {
public:
    // The window's controls, in the window's order (the window itself is not among them).
    virtual std::vector<ControlPtr> controls() const = 0;
    virtual bool isMdiChild() const { return false; }

    // The control of that name that is not in a control array: 730 when none has the name,
    // 343 when the name is a control array.
    ControlPtr control(const QString& name) const;
    // Element `index` of the control array of that name: 730 when none has the name,
    // 340 when the array lacks that element.
    ControlPtr control(const QString& name, int index) const;
};
using FormPtr = std::shared_ptr<Form>;

// Value coercions for property writes, as the runtime does them: a number from a number or a
// number text, a truth value from a truth value, a number or "True"/"False", a text from
// anything. A value that does not convert raises 13.
int toInt(const rt::Variant& v);
bool toBool(const rt::Variant& v);
QString toText(const rt::Variant& v);

} // namespace ui
