#pragma once
// The window layer over Qt Widgets: a window and its controls seen through ui::Form and
// ui::Control. A control is any widget or action below the window that carries an object name;
// the dynamic property "index" (a whole number) makes it an element of a control array. The
// system's own controls declare their by-name members as Qt properties, which take precedence
// over the standard ones of the same name. A widget of a class of its own that holds controls
// (a picture box) says so with the dynamic property "container" set to true.
#include "Control.h"

#include <QPointer>

class QWidget;

namespace ui {

class QtControl : public Control {
public:
    explicit QtControl(QObject* object);
    QString name() const override;
    int index() const override;
    QString className() const override;
    rt::Variant get(const QString& property) const override;
    void set(const QString& property, const rt::Variant& value) override;
    rt::Variant get(const QString& property, int item) const override;
    void set(const QString& property, int item, const rt::Variant& value) override;
    void setFocus() override;
    QObject* object() const override { return m_object.data(); }

protected:
    QObject* live() const;  // raises 424 once the object is gone
    QPointer<QObject> m_object;
};

class QtForm : public Form {
public:
    explicit QtForm(QWidget* window);
    QString name() const override;
    int index() const override { return -1; }
    QString className() const override { return QStringLiteral("FORM"); }
    rt::Variant get(const QString& property) const override;
    void set(const QString& property, const rt::Variant& value) override;
    void setFocus() override;
    QObject* object() const override;
    std::vector<ControlPtr> controls() const override;
    bool isMdiChild() const override;
    QWidget* widget() const;

private:
    QtControl m_self;
};

// Marks a window as a child of the multiple-document main window.
void setMdiChild(QWidget* window, bool child);
// Makes `control` element `index` of the control array named `name`.
void setArrayElement(QObject* control, const QString& name, int index);

} // namespace ui
