#pragma once
// The stored settings of a control kept with its owner window: named, typed values read with
// a default and written with a default (a value equal to its default is not stored), names
// compared without regard to case.
#include "runtime/Variant.h"

#include <QMap>
#include <QString>
#include <QStringList>

class PropiedadesLista {
public:
    rt::Variant leer(const QString& clave, const rt::Variant& defecto) const;
    void escribir(const QString& clave, const rt::Variant& valor, const rt::Variant& defecto);
    bool contiene(const QString& clave) const { return m_valores.contains(clave.toUpper()); }
    int count() const { return int(m_valores.size()); }
    // The keys as they were written, in writing order.
    const QStringList& claves() const { return m_orden; }

private:
    QMap<QString, rt::Variant> m_valores;  // by upper-cased key
    QStringList m_orden;
};
