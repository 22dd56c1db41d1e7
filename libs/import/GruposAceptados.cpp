#include "GruposAceptados.h"

#include "runtime/Error.h"
#include "runtime/Folders.h"

#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace importacion {

GruposAceptados::GruposAceptados() = default;
GruposAceptados::~GruposAceptados() = default;

void GruposAceptados::clear()
{
    m_llenando = {};
    m_primeros = {};
    m_spoolIndice.reset();
    m_leidos = {};
    m_ultimaBuscada = 0;
    m_posicionBuscada = -1;
    m_cuenta = 0;
    m_ultimaClave = 0;
    m_otrasClaves.clear();
    m_otrosPadres.clear();
    m_enteros.clear();
    m_entidades.clear();
    m_tipos.clear();
    m_spool.reset();
    m_final = 0;
    m_sinEspacio = false;
    m_error.clear();
    for (auto& r : m_recientes)
        r = {0, nullptr};
}

bool GruposAceptados::fallo(const QFileDevice* spool)
{
    // A write that the disk takes only in part is not told apart by the file's own error: the
    // system's, of the write that failed just now, tells it. A write past the size the process
    // may write fails as one on a full disk does.
    const int sistema = errno;
    m_sinEspacio = rt::noRoomErrno(sistema) || (spool && spool->error() == QFileDevice::ResourceError);
    m_error = sistema != 0 ? QString::fromLocal8Bit(std::strerror(sistema)) : spool ? spool->errorString() : QString();
    return false;
}

bool GruposAceptados::booVolcar()
{
    for (QTemporaryFile* spool : {m_spool.get(), m_spoolIndice.get()})
        if (spool && spool->isOpen() && !spool->flush())
            return fallo(spool);
    return true;
}

namespace {
// The spool file, made in the temporary folder on first use; false when it cannot be (the
// file that could not be made then tells why).
bool abrirSpool(std::unique_ptr<QTemporaryFile>& spool, const char* prefijo)
{
    if (spool && spool->isOpen())
        return true;
    spool = std::make_unique<QTemporaryFile>(rt::folders::temp() + QLatin1String(prefijo) +
                                             QStringLiteral("-XXXXXX.tmp"));
    return spool->open();
}
} // namespace

bool GruposAceptados::anadir(const Grupo& g)
{
    if (m_llenando.size() == std::size_t(kBloque)) {
        if (!abrirSpool(m_spoolIndice, "indice"))
            return fallo(m_spoolIndice.get());
        const qint64 largo = qint64(sizeof(Grupo)) * kBloque;
        if (!m_spoolIndice->seek(qint64(m_cuenta / kBloque - 1) * largo) ||
            m_spoolIndice->write(reinterpret_cast<const char*>(m_llenando.data()), largo) != largo)
            return fallo(m_spoolIndice.get());
        m_llenando.clear();
    }
    if (m_llenando.empty())
        m_primeros.push_back(g.clave);
    m_llenando.push_back(g);
    ++m_cuenta;
    return true;
}

GruposAceptados::Grupo GruposAceptados::en(int i) const
{
    const int bloque = i / kBloque;
    if (bloque == (m_cuenta - 1) / kBloque)
        return m_llenando[std::size_t(i % kBloque)];
    for (std::size_t k = 0; k < m_leidos.size(); ++k)
        if (m_leidos[k].first == bloque) {
            if (k > 0)
                std::rotate(m_leidos.begin(), m_leidos.begin() + qsizetype(k), m_leidos.begin() + qsizetype(k) + 1);
            return m_leidos.front().second[std::size_t(i % kBloque)];
        }
    std::vector<Grupo> leido(static_cast<std::size_t>(kBloque));
    const qint64 largo = qint64(sizeof(Grupo)) * kBloque;
    if (!m_spoolIndice || !m_spoolIndice->seek(qint64(bloque) * largo) ||
        m_spoolIndice->read(reinterpret_cast<char*>(leido.data()), largo) != largo)
        rt::throwError(rt::errIO, QStringLiteral("No se pudo leer el registro guardado."));
    ++m_bloquesLeidos;
    if (m_leidos.size() == kBloquesLeidos)
        m_leidos.pop_back();
    m_leidos.insert(m_leidos.begin(), {bloque, std::move(leido)});
    return m_leidos.front().second[std::size_t(i % kBloque)];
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

void GruposAceptados::asignarClave(Grupo& g, const QString& clave, int posicion)
{
    const std::int64_t n = numeroClave(clave);
    // Keys come in increasing order; one that does not is kept as text.
    if (n > m_ultimaClave && !m_otrasClaves.contains(clave)) {
        m_ultimaClave = std::int32_t(n);
        g.clave = m_ultimaClave;
    } else {
        m_otrasClaves.insert(clave, posicion);
        g.clave = -m_ultimaClave;
    }
}

bool GruposAceptados::agregarRegistro(const QString& linea, const QString& tipo, const QString& entidad,
                                      const QString& clave, const QString& clavePadre)
{
    if (contains(clave))
        return false;
    if (!abrirSpool(m_spool, "importacion"))
        return fallo(m_spool.get());
    const QByteArray b = linea.toUtf8();
    if (!m_spool->seek(m_final) || m_spool->write(b) != b.size())
        return fallo(m_spool.get());
    Grupo g;
    g.desdeBajo = std::uint32_t(m_final & 0xFFFFFFFFu);
    g.desdeAlto = std::uint32_t(m_final >> 32);
    g.largo = std::uint32_t(b.size());
    g.entidad = indice(m_entidades, entidad);
    g.tipo = indice(m_tipos, tipo);
    const std::int64_t p = numeroClave(clavePadre);
    g.padre = clavePadre.isEmpty() ? 0 : p > 0 ? std::int32_t(p) : -1;
    m_final += b.size();
    const int posicion = count();
    if (g.padre < 0)
        m_otrosPadres.insert(posicion, clavePadre);
    const std::int32_t ultimaClave = m_ultimaClave;
    asignarClave(g, clave, posicion);
    if (!anadir(g)) {
        // Nothing of the refused group stays: its line is written over by the next one.
        if (g.padre < 0)
            m_otrosPadres.remove(posicion);
        m_otrasClaves.remove(clave);
        m_ultimaClave = ultimaClave;
        m_final -= b.size();
        return false;
    }
    return true;
}

void GruposAceptados::agregar(clsDatoImpRef grupo)
{
    if (!grupo || contains(grupo->strClave))
        return;
    const int posicion = count();
    Grupo g;
    asignarClave(g, grupo->strClave, posicion);
    if (!anadir(g)) {
        m_otrasClaves.remove(grupo->strClave);
        rt::throwError(rt::errIO, QStringLiteral("No se pudo guardar el registro en la carpeta temporal."));
    }
    m_enteros.insert(posicion, grupo);
}

int GruposAceptados::posicion(const QString& clave) const
{
    const std::int64_t n = numeroClave(clave);
    if (n > 0 && n <= m_ultimaClave) {
        if (n == m_ultimaBuscada)
            return m_posicionBuscada;
        // The group keyed n is the first of its order: a key held as text takes the order of
        // the last numbered key before it. The blocks' first keys tell the block it is in.
        const auto orden = [](std::int32_t c) { return c > 0 ? c : -c; };
        const auto b = std::partition_point(m_primeros.begin(), m_primeros.end(),
                                            [&](std::int32_t c) { return orden(c) < n; });
        int i = -1;
        if (b != m_primeros.end() && *b == n) {
            i = int(b - m_primeros.begin()) * kBloque;
        } else if (b != m_primeros.begin()) {
            const int bloque = int(b - m_primeros.begin()) - 1;
            const int fin = std::min(m_cuenta, (bloque + 1) * kBloque);
            int desde = bloque * kBloque, hasta = fin;
            while (desde < hasta) {
                const int medio = desde + (hasta - desde) / 2;
                if (en(medio).orden() < n)
                    desde = medio + 1;
                else
                    hasta = medio;
            }
            // Past the block's end it would be the next block's first group, known not to be it.
            if (desde < fin && en(desde).clave == n)
                i = desde;
        }
        if (i >= 0) {
            m_ultimaBuscada = std::int32_t(n);
            m_posicionBuscada = i;
            return i;
        }
    }
    const auto it = m_otrasClaves.constFind(clave);
    return it == m_otrasClaves.constEnd() ? -1 : *it;
}

QString GruposAceptados::clave(int i) const
{
    const Grupo g = en(i);
    if (g.clave > 0)
        return QStringLiteral("K_") + QString::number(g.clave);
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
    const Grupo g = en(i);
    m_buffer.resize(qsizetype(g.largo));
    if (!m_spool || g.desde() < 0 || !m_spool->seek(g.desde()) ||
        m_spool->read(m_buffer.data(), m_buffer.size()) != m_buffer.size())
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
