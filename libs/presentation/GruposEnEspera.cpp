#include "GruposEnEspera.h"

#include <QHashFunctions>

#include <algorithm>

namespace {
constexpr qsizetype kBloque = qsizetype(1) << 20;
}

QByteArrayView GruposEnEspera::clave(const Registro& r) const
{
    return QByteArrayView(m_bloques[r.bloque].constData() + r.inicio, qsizetype(r.largoClave));
}

GruposEnEspera::Grupo GruposEnEspera::grupo(const Registro& r) const
{
    const char* datos = m_bloques[r.bloque].constData() + r.inicio;
    Grupo g;
    g.clave = QString::fromUtf8(datos, qsizetype(r.largoClave));
    g.texto = QString::fromUtf8(datos + r.largoClave, qsizetype(r.largoTexto));
    g.clavePadre = r.padre < 0 ? QString() : m_comunes.at(r.padre);
    g.tipo = r.tipo < 0 ? QString() : m_comunes.at(r.tipo);
    g.desplegado = r.desplegado;
    g.orden = r.orden;
    return g;
}

std::size_t GruposEnEspera::hueco(QByteArrayView p_clave) const
{
    const std::size_t mascara = m_indice.size() - 1;
    for (std::size_t i = qHash(p_clave) & mascara;; i = (i + 1) & mascara) {
        const std::uint32_t n = m_indice[i];
        if (n == 0 || clave(m_registros[n - 1]) == p_clave)
            return i;
    }
}

void GruposEnEspera::reindexar(std::size_t p_lngHuecos)
{
    m_indice.assign(p_lngHuecos, 0);
    for (std::size_t n = 0; n < m_registros.size(); ++n)
        if (!m_registros[n].tomado)
            m_indice[hueco(clave(m_registros[n]))] = std::uint32_t(n + 1);
}

std::int32_t GruposEnEspera::comun(const QString& p_strTexto)
{
    if (p_strTexto.isEmpty())
        return -1;
    const auto it = m_posicionComun.constFind(p_strTexto);
    if (it != m_posicionComun.cend())
        return *it;
    m_comunes << p_strTexto;
    return m_posicionComun.insert(p_strTexto, std::int32_t(m_comunes.size() - 1)).value();
}

void GruposEnEspera::agregar(const Grupo& p_grupo)
{
    // At most half the slots are taken: a key is found in a step or two.
    if ((m_registros.size() + 1) * 2 > m_indice.size())
        reindexar(std::max<std::size_t>(1024, m_indice.size() * 2));
    const QByteArray k = p_grupo.clave.toUtf8(), texto = p_grupo.texto.toUtf8();
    const qsizetype largo = k.size() + texto.size();
    if (m_bloques.empty() || m_bloques.back().size() + largo > m_bloques.back().capacity()) {
        m_bloques.emplace_back();
        m_bloques.back().reserve(std::max(kBloque, largo));
    }
    QByteArray& bloque = m_bloques.back();
    Registro r;
    r.bloque = std::uint32_t(m_bloques.size() - 1);
    r.inicio = std::uint32_t(bloque.size());
    r.largoClave = std::uint32_t(k.size());
    r.largoTexto = std::uint32_t(texto.size());
    r.padre = comun(p_grupo.clavePadre);
    r.tipo = comun(p_grupo.tipo);
    r.desplegado = p_grupo.desplegado;
    r.orden = p_grupo.orden;
    bloque.append(k).append(texto);
    m_registros.push_back(r);
    m_indice[hueco(k)] = std::uint32_t(m_registros.size());
    ++m_lngEsperan;
}

std::optional<GruposEnEspera::Grupo> GruposEnEspera::tomar(const QString& p_strClave)
{
    if (m_lngEsperan == 0)
        return std::nullopt;
    const std::size_t i = hueco(p_strClave.toUtf8());
    if (m_indice[i] == 0)
        return std::nullopt;
    Registro& r = m_registros[m_indice[i] - 1];
    Grupo g = grupo(r);
    r.tomado = true;
    --m_lngEsperan;
    // The slot empties; the keys after it in its run move back to where a lookup finds them.
    const std::size_t mascara = m_indice.size() - 1;
    m_indice[i] = 0;
    for (std::size_t j = (i + 1) & mascara; m_indice[j] != 0; j = (j + 1) & mascara) {
        const std::uint32_t n = m_indice[j];
        m_indice[j] = 0;
        m_indice[hueco(clave(m_registros[n - 1]))] = n;
    }
    // Taken out at the end (a group let go as soon as it was checked): its bytes and its record
    // go, so that adding and letting go holds nothing.
    while (!m_registros.empty() && m_registros.back().tomado) {
        const Registro& u = m_registros.back();
        while (m_bloques.size() > std::size_t(u.bloque) + 1)
            m_bloques.pop_back();
        m_bloques[u.bloque].truncate(qsizetype(u.inicio));
        m_registros.pop_back();
    }
    return g;
}

void GruposEnEspera::tomarTodos(const std::function<void(Grupo&&)>& p_recibir)
{
    for (const Registro& r : m_registros)
        if (!r.tomado)
            p_recibir(grupo(r));
    vaciar();
}

void GruposEnEspera::vaciar()
{
    m_bloques = {};
    m_registros = {};
    m_indice = {};
    m_lngEsperan = 0;
    m_comunes.clear();
    m_posicionComun.clear();
}
