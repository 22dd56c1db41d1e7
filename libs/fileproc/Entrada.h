#pragma once
// What the fields and tables of a record layout have in common, and the small helpers the
// layout's parts share.
#include "runtime/Collection.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <typeinfo>

namespace fileproc {

// How a field's value is laid into its slot.
enum class Formateo { Txt, Num, NumSigno, Dec3, Cent, CentSigno };

// Blanks (U+0020 only) removed at both ends, without copying.
inline QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

// The collection a value refers to, or nullptr.
inline const rt::Collection* comoColeccion(const rt::Variant& v)
{
    const rt::ObjectRef* o = v.objectIf();
    if (!o || !*o)
        return nullptr;
    const rt::Object* p = o->get();
    return typeid(*p) == typeid(rt::Collection) ? static_cast<const rt::Collection*>(p)
                                                 : dynamic_cast<const rt::Collection*>(p);
}

// What fields and tables have in common: a kind text and verification of one row.
class Entrada : public rt::Object {
public:
    explicit Entrada(bool tabla) : m_esTabla(tabla) {}
    bool esTabla() const { return m_esTabla; }
    QString strTipoObjeto() const { return m_esTabla ? QStringLiteral("TABLA") : QStringLiteral("CAMPO"); }
    virtual bool booVerificarRegistro(const QString& registro, std::int32_t fila, rt::Collection& errores) = 0;

private:
    bool m_esTabla;
};

} // namespace fileproc
