#pragma once
// A tagged value with the runtime's type codes (some of them appear in user texts).
#include "Amount.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <variant>

namespace rt {

// Base of every object a Variant can refer to.
class Object {
public:
    virtual ~Object() = default;
};
using ObjectRef = std::shared_ptr<Object>;

enum VarType : int {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,   // 16-bit
    vbLong = 3,      // 32-bit
    vbDouble = 5,
    vbCurrency = 6,  // amount
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbBoolean = 11,
};

struct Null {
    bool operator==(const Null&) const = default;
};

class Variant {
public:
    Variant() = default;
    Variant(Null) : m_v(Null{}) {}
    Variant(std::int16_t v) : m_v(v) {}
    Variant(std::int32_t v) : m_v(v) {}
    Variant(double v) : m_v(v) {}
    Variant(Amount v) : m_v(v) {}
    Variant(const QDateTime& v) : m_v(v) {}
    Variant(const QString& v) : m_v(v) {}
    Variant(QString&& v) : m_v(std::move(v)) {}
    Variant(const char16_t* v) : m_v(QString::fromUtf16(v)) {}
    Variant(const char* v) : m_v(QString::fromUtf8(v)) {}
    Variant(ObjectRef v) : m_v(std::move(v)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Variant(std::shared_ptr<T> v) : m_v(ObjectRef(std::move(v))) {}
    Variant(bool v) : m_v(v) {}

    static Variant null() { return Variant(Null{}); }

    VarType type() const;
    bool isEmpty() const { return m_v.index() == 0; }
    bool isNull() const { return std::holds_alternative<Null>(m_v); }
    bool isObject() const { return std::holds_alternative<ObjectRef>(m_v); }
    bool isString() const { return std::holds_alternative<QString>(m_v); }

    // Typed reads; a value of another type raises 13 (type mismatch).
    std::int16_t asInteger() const;
    std::int32_t asLong() const;
    double asDouble() const;
    Amount asAmount() const;
    QDateTime asDate() const;
    const QString& asString() const;
    bool asBoolean() const;
    ObjectRef asObject() const;
    // The text or the object held, without a copy; nullptr when the value is of another type.
    const QString* stringIf() const { return std::get_if<QString>(&m_v); }
    QString* stringIf() { return std::get_if<QString>(&m_v); }
    const ObjectRef* objectIf() const { return std::get_if<ObjectRef>(&m_v); }
    template <class T> std::shared_ptr<T> as() const
    {
        auto p = std::dynamic_pointer_cast<T>(asObject());
        if (!p)
            throwTypeMismatch();
        return p;
    }

    // The value as text, fixed and independent of the locale: integers in decimal,
    // reals in shortest form with ".", amounts as Amount::toString, booleans
    // "Verdadero"/"Falso", dates "DD/MM/YYYY" (plus " hh:mm:ss" when the time is not
    // midnight), empty and null as "". An object raises 13.
    QString toText() const;

    // The value as a real number, as the runtime converts a value: empty 0, booleans -1/0,
    // amounts and integers exactly, dates as days since 30/12/1899, texts through rt::cdbl;
    // null and objects raise 13.
    double toDouble() const;

    bool operator==(const Variant& o) const { return m_v == o.m_v; }

private:
    [[noreturn]] static void throwTypeMismatch();
    std::variant<std::monostate, Null, std::int16_t, std::int32_t, double, Amount, QDateTime, QString,
                 ObjectRef, bool>
        m_v;
};

} // namespace rt
