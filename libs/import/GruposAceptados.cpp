#include "GruposAceptados.h"

#include "runtime/Error.h"
#include "runtime/Folders.h"

#include <QTemporaryFile>
#include <algorithm>

namespace importacion {

GruposAceptados::GruposAceptados() = default;
GruposAceptados::~GruposAceptados() = default;

void GruposAceptados::clear()
{
    m_grupos.clear();
    m_grupos.shrink_to_fit();
    m_numeros.clear();
    m_numeros.shrink_to_fit();
    m_posiciones.clear();
    m_posiciones.shrink_to_fit();
    m_otrasClaves.clear();
    m_otrosPadres.clear();
    m_enteros.clear();
    m_entidades.clear();
    m_tipos.clear();
    m_spool.reset();
    m_final = 0;
    for (auto& r : m_recientes)
        r = {0, nullptr};
}

std::int64_t GruposAceptados::numeroClave(const QString& clave)
{
    if (clave.size() < 3 || clave.size() > 12 || !clave.startsWith(QLatin1String("K_"), Qt::CaseInsensitive) ||
        clave.at(2) == u'0')
        return 0;
    bool ok = false;
    const qlonglong n = QStringView(clave).mid(2).toLongLong(&ok);
    for (QChar c : QStringView(clave).mid(2))
        if (c < u'0' || c > u'9')
            return 0;
    return ok && n > 0 && n <= INT32_MAX ? n : 0;
}

std::uint8_t GruposAceptados::indice(QStringList& nombres, const QString& nombre)
{
    int i = nombres.indexOf(nombre);
    if (i < 0) {
        if (nombres.size() >= 255)
            rt::throwError(rt::errOverflow, QStringLiteral("Demasiados tipos de registro."));
        nombres << nombre;
        i = int(nombres.size()) - 1;
    }
    return std::uint8_t(i);
}

void GruposAceptados::agregarClave(const QString& clave, int posicion)
{
    const std::int64_t n = numeroClave(clave);
    Grupo& g = m_grupos[std::size_t(posicion)];
    // Keys come in increasing order; one that does not is kept as text.
    if (n > 0 && (m_numeros.empty() || n > m_numeros.back()) && !m_otrasClaves.contains(clave)) {
        m_numeros.push_back(std::int32_t(n));
        m_posiciones.push_back(posicion);
        g.numero = std::int32_t(n);
    } else {
        m_otrasClaves.insert(clave, posicion);
        g.numero = 0;
    }
}

bool GruposAceptados::agregarRegistro(const QString& linea, const QString& tipo, const QString& entidad,
                                      const QString& clave, const QString& clavePadre)
{
    if (contains(clave))
        return false;
    if (!m_spool) {
        m_spool = std::make_unique<QTemporaryFile>(rt::folders::temp() + QStringLiteral("importacion-XXXXXX.tmp"));
        if (!m_spool->open()) {
            m_spool.reset();
            return false;
        }
    }
    const QByteArray b = linea.toUtf8();
    if (!m_spool->seek(m_final) || m_spool->write(b) != b.size())
        return false;
    Grupo g;
    g.desde = m_final;
    g.entidad = indice(m_entidades, entidad);
    g.tipo = indice(m_tipos, tipo);
    const std::int64_t p = numeroClave(clavePadre);
    g.padre = clavePadre.isEmpty() ? 0 : p > 0 ? std::int32_t(p) : -1;
    m_final += b.size();
    const int posicion = count();
    m_grupos.push_back(g);
    if (g.padre < 0)
        m_otrosPadres.insert(posicion, clavePadre);
    agregarClave(clave, posicion);
    return true;
}

void GruposAceptados::agregar(clsDatoImpRef grupo)
{
    if (!grupo || contains(grupo->strClave))
        return;
    const int posicion = count();
    m_grupos.push_back(Grupo{});
    m_enteros.insert(posicion, grupo);
    agregarClave(grupo->strClave, posicion);
}

int GruposAceptados::posicion(const QString& clave) const
{
    const std::int64_t n = numeroClave(clave);
    if (n > 0) {
        const auto it = std::lower_bound(m_numeros.begin(), m_numeros.end(), std::int32_t(n));
        if (it != m_numeros.end() && *it == n)
            return m_posiciones[std::size_t(it - m_numeros.begin())];
    }
    const auto it = m_otrasClaves.constFind(clave);
    return it == m_otrasClaves.constEnd() ? -1 : *it;
}

QString GruposAceptados::clave(int i) const
{
    const Grupo& g = m_grupos[std::size_t(i)];
    if (g.numero > 0)
        return QStringLiteral("K_") + QString::number(g.numero);
    for (auto it = m_otrasClaves.constBegin(); it != m_otrasClaves.constEnd(); ++it)
        if (*it == i)
            return it.key();
    return {};
}

clsDatoImpRef GruposAceptados::grupo(int posicion) const
{
    if (posicion < 1 || posicion > count())
        rt::throwError(rt::errSubscript);
    const int i = posicion - 1;
    if (auto it = m_enteros.constFind(i); it != m_enteros.constEnd())
        return *it;
    for (const auto& r : m_recientes)
        if (r.second && r.first == posicion)
            return r.second;
    const Grupo& g = m_grupos[std::size_t(i)];
    const std::int64_t hasta = std::size_t(posicion) < m_grupos.size()
                                   ? [&] {
                                         // The next line of the spool starts where this one ends.
                                         for (std::size_t k = std::size_t(posicion); k < m_grupos.size(); ++k)
                                             if (m_grupos[k].desde >= 0)
                                                 return m_grupos[k].desde;
                                         return m_final;
                                     }()
                                   : m_final;
    m_buffer.resize(qsizetype(hasta - g.desde));
    if (!m_spool || !m_spool->seek(g.desde) || m_spool->read(m_buffer.data(), m_buffer.size()) != m_buffer.size())
        rt::throwError(rt::errIO, QStringLiteral("No se pudo leer el registro guardado."));
    auto d = std::make_shared<clsDatoImp>();
    d->setRegistro(QString::fromUtf8(m_buffer), m_tipos.at(g.tipo), m_divisor);
    d->strEntidad = m_entidades.at(g.entidad);
    d->strClave = clave(i);
    if (g.padre > 0)
        d->strClavePadre = QStringLiteral("K_") + QString::number(g.padre);
    else if (g.padre < 0)
        d->strClavePadre = m_otrosPadres.value(i);
    m_recientes[m_siguienteReciente] = {posicion, d};
    m_siguienteReciente = (m_siguienteReciente + 1) % 4;
    return d;
}

clsDatoImpRef GruposAceptados::grupo(const QString& clave) const
{
    const int p = posicion(clave);
    if (p < 0)
        rt::throwError(rt::errSubscript);
    return grupo(p + 1);
}

} // namespace importacion
