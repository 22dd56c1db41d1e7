#pragma once
// In-memory windows for tests: controls of any class name holding the properties that class
// offers (the same sets as the Qt layer), failing with 438 on any other, and a window that
// lists them in the order they were added.
#include "Control.h"

#include <QMap>
#include <QStringList>

namespace ui {

class FakeControl : public Control {
public:
    // A control of one of the standard classes (TEXTBOX, LABEL, CHECKBOX, OPTIONBUTTON,
    // COMBOBOX, COMMANDBUTTON, FRAME, MENU) with that class's properties at their defaults.
    FakeControl(const QString& className, const QString& name, int index = -1);

    QString name() const override { return m_name; }
    int index() const override { return m_index; }
    QString className() const override { return m_class; }
    rt::Variant get(const QString& property) const override;
    void set(const QString& property, const rt::Variant& value) override;
    rt::Variant get(const QString& property, int item) const override;
    void set(const QString& property, int item, const rt::Variant& value) override;
    void setFocus() override;

    // Gives the control a further property (as a control of the system's own declares it).
    void declare(const QString& property, const rt::Variant& initial);
    // List entries of a COMBOBOX: text and item data.
    void addItem(const QString& text, int data);
    bool hasFocus() const { return m_focus; }
    // Every property write, in order ("Name=value").
    const QStringList& writes() const { return m_writes; }

private:
    friend class FakeForm;
    QString m_class, m_name;
    int m_index;
    QMap<QString, rt::Variant> m_props;  // keyed by upper-cased name
    QStringList m_items;
    QList<int> m_itemData;
    QStringList m_writes;
    bool m_focus = false;
    class FakeForm* m_form = nullptr;
};
using FakeControlPtr = std::shared_ptr<FakeControl>;

class FakeForm : public Form {
public:
    explicit FakeForm(const QString& name, int widthTwips = 6000, int heightTwips = 4000);
    QString name() const override { return m_name; }
    int index() const override { return -1; }
    QString className() const override { return QStringLiteral("FORM"); }
    rt::Variant get(const QString& property) const override;
    void set(const QString& property, const rt::Variant& value) override;
    void setFocus() override {}
    std::vector<ControlPtr> controls() const override;
    bool isMdiChild() const override { return m_mdiChild; }
    void setMdiChild(bool child) { m_mdiChild = child; }

    FakeControlPtr add(const QString& className, const QString& name, int index = -1);
    void add(FakeControlPtr control);
    FakeControlPtr fake(const QString& name, int index = -1) const;
    // The control that holds the focus, or nullptr.
    FakeControl* focused() const;

private:
    friend class FakeControl;
    QString m_name;
    bool m_mdiChild = false;
    FakeControl m_self;
    std::vector<FakeControlPtr> m_controls;
};

} // namespace ui
