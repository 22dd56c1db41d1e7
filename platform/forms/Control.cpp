/*
 * Holds the parts that window and control classes share: the refusal of unknown properties, the
 * search by name and the coercion of written values. The searches walk controls() in window order
 * and ignore case, and failures surface as numbered run-time errors, not as null results.
 */
#include "Control.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

#include <cmath>

namespace ui {

// By default a control has no indexed properties; a class with lists overrides both. No return is
// needed because noSuchProperty never comes back.
rt::Variant Control::get(const QString& property, int) const { noSuchProperty(property); }
void Control::set(const QString& property, int, const rt::Variant&) { noSuchProperty(property); }

void Control::noSuchProperty(const QString& property) const
{
    rt::throwError(errNoSuchProperty,
                   QStringLiteral("El objeto '%1' no acepta la propiedad o el método '%2'").arg(name(), property));
}

ControlPtr Form::control(const QString& name) const
{
    ControlPtr found;
    for (const ControlPtr& c : controls()) {
        if (c->name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The first control with the name decides: an index of 0 or more marks an array element,
        // which cannot be reached by name alone.
        if (c->index() >= 0)
            rt::throwError(errNotAnArray, QStringLiteral("El control '%1' es una matriz de controles").arg(name));
        return c;
    }
    rt::throwError(errNoSuchControl, QStringLiteral("No se encontró el control '%1'").arg(name));
}

ControlPtr Form::control(const QString& name, int index) const
{
    // Remembers whether the name was seen at all, which separates error 730 (unknown name) from
    // 340 (known name, missing index).
    bool named = false;
    for (const ControlPtr& c : controls()) {
        if (c->name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        named = true;
        if (c->index() == index)
            return c;
    }
    if (!named)
        rt::throwError(errNoSuchControl, QStringLiteral("No se encontró el control '%1'").arg(name));
    rt::throwError(errNoSuchElement,
                   QStringLiteral("El elemento '%1' de la matriz de controles '%2' no existe").arg(index).arg(name));
}

int toInt(const rt::Variant& v)
{
    switch (v.type()) {
    case rt::vbEmpty: return 0;
    // True becomes -1, not 1; toBool turns any nonzero number back into true.
    case rt::vbBoolean: return v.asBoolean() ? -1 : 0;
    case rt::vbInteger: return v.asInteger();
    case rt::vbLong: return v.asLong();
    case rt::vbDouble: return rt::clng(v.asDouble());
    case rt::vbCurrency: return rt::clng(v.asAmount().toDouble());
    case rt::vbString: return rt::clng(v.asString());
    default: rt::throwError(rt::errTypeMismatch);
    }
}

bool toBool(const rt::Variant& v)
{
    switch (v.type()) {
    case rt::vbEmpty: return false;
    case rt::vbBoolean: return v.asBoolean();
    case rt::vbString: {
        // The words are tried first, in English and Spanish, without outer blanks or case. Other
        // text must be a number: "0" is false, "2" is true.
        const QString t = rt::trim(v.asString());
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
            return false;
        return rt::cdbl(t) != 0.0;
    }
    // Remaining types go through toInt, so one that it refuses raises the type mismatch here too.
    default: return toInt(v) != 0;
    }
}

QString toText(const rt::Variant& v) { return v.toText(); }

} // namespace ui
