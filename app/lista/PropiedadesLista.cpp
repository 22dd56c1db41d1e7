#include "PropiedadesLista.h"

rt::Variant PropiedadesLista::leer(const QString& clave, const rt::Variant& defecto) const
{
    auto it = m_valores.constFind(clave.toUpper());
    return it == m_valores.constEnd() ? defecto : it.value();
}

void PropiedadesLista::escribir(const QString& clave, const rt::Variant& valor, const rt::Variant& defecto)
{
    const QString k = clave.toUpper();
    if (valor == defecto) {
        if (m_valores.remove(k))
            m_orden.removeIf([&](const QString& c) { return c.toUpper() == k; });
        return;
    }
    if (!m_valores.contains(k))
        m_orden.append(clave);
    m_valores.insert(k, valor);
}
