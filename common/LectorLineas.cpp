#include "LectorLineas.h"

#include <algorithm>

bool LectorLineas::llenar()
{
    if (m_pos < m_buf.size())
        return true;
    m_buf = m_dev.read(64 * 1024);
    m_pos = 0;
    return !m_buf.isEmpty();
}

bool LectorLineas::siguiente(QByteArray& linea, std::int64_t& consumidos, bool& cortada)
{
    linea.clear();
    consumidos = 0;
    cortada = false;
    if (!llenar())
        return false;
    m_inicio = m_siguiente;
    leer(linea, consumidos, cortada);
    m_siguiente += consumidos;
    return true;
}

void LectorLineas::leer(QByteArray& linea, std::int64_t& consumidos, bool& cortada)
{
    while (llenar()) {
        const char* p = m_buf.constData() + m_pos;
        const qsizetype n = m_buf.size() - m_pos;
        qsizetype i = 0;
        while (i < n && p[i] != '\r' && p[i] != '\n')
            ++i;
        const qsizetype cabe = std::max<qsizetype>(0, std::min(i, kMaxLinea - linea.size()));
        if (cabe < i)
            cortada = true;
        linea.append(p, cabe);
        consumidos += i;
        m_pos += i;
        if (i == n)
            continue;
        const char fin = m_buf[m_pos];
        ++m_pos;
        ++consumidos;
        if (fin == '\r' && llenar() && m_buf[m_pos] == '\n') {
            ++m_pos;
            ++consumidos;
        }
        return;
    }
    // The last line without an end.
}
