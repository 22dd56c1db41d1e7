#include "FilasLista.h"

#include "runtime/Error.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
constexpr int kSinRegistroActual = 3021;
} // namespace

FilasLista::FilasLista(db::DatabaseRef bd, QString sql, int total) : m_bd(std::move(bd)), m_sql(std::move(sql))
{
    if (!m_bd)
        rt::throwError(rt::errObjectRequired, QStringLiteral("Se requiere un objeto"));
    // A statement that limits its own rows (TOP n) is limited again from outside.
    static const QRegularExpression top(QStringLiteral("\\btop\\b"), QRegularExpression::CaseInsensitiveOption);
    m_sqlTramo = top.match(m_sql).hasMatch() ? QStringLiteral("SELECT * FROM (") + m_sql + QStringLiteral(") LIMIT ? OFFSET ?")
                                             : m_sql + QStringLiteral(" LIMIT ? OFFSET ?");
    {
        db::Cursor c = consulta(0, 0);
        for (int i = 0; i < c.fieldCount(); ++i)
            m_campos.push_back(c.fieldName(i));
    }
    if (total >= 0) {
        m_total = total;
    } else {
        db::Cursor c = m_bd->query(QStringLiteral("SELECT COUNT(*) FROM (") + m_sql + u')');
        m_total = c.next() ? int(c.value(0).asLong()) : 0;
    }
    m_vacia.assign(m_campos.size(), rt::Variant::null());
}

db::Cursor FilasLista::consulta(int limite, int desde) const
{
    return m_bd->query(m_sqlTramo, {rt::Variant(std::int32_t(limite)), rt::Variant(std::int32_t(desde))});
}

int FilasLista::fieldIndex(const QString& name) const
{
    for (std::size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void FilasLista::move(int rows)
{
    m_pos = std::clamp(m_pos + rows, -1, m_total);
}

void FilasLista::leerBloque(int inicio) const
{
    m_bloque.clear();
    m_inicio = inicio;
    db::Cursor c = consulta(m_filasBloque, inicio);
    const int n = c.fieldCount();
    while (c.next()) {
        std::vector<rt::Variant> fila;
        fila.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            fila.push_back(c.value(i));
        m_bloque.push_back(std::move(fila));
    }
}

const std::vector<rt::Variant>& FilasLista::row(int index) const
{
    if (index < 0 || index >= m_total)
        rt::throwError(kSinRegistroActual, db::standardText(kSinRegistroActual));
    if (m_bloque.empty() || index < m_inicio || index >= m_inicio + m_filasBloque)
        leerBloque(std::max(0, index - kAntes));
    const std::size_t i = std::size_t(index - m_inicio);
    return i < m_bloque.size() ? m_bloque[i] : m_vacia;
}

const rt::Variant& FilasLista::value(int index) const
{
    if (m_pos < 0 || m_pos >= m_total)
        rt::throwError(kSinRegistroActual, db::standardText(kSinRegistroActual));
    if (index < 0 || index >= fieldCount())
        rt::throwError(db::errItemNotFound, db::standardText(db::errItemNotFound));
    return row(m_pos)[std::size_t(index)];
}

void FilasLista::recorrer(int desde, const std::function<bool(int, const std::vector<rt::Variant>&)>& f) const
{
    if (desde >= m_total)
        return;
    desde = std::max(0, desde);
    db::Cursor c = consulta(m_total - desde, desde);
    const int n = c.fieldCount();
    std::vector<rt::Variant> fila(static_cast<std::size_t>(n));
    for (int r = desde; r < m_total && c.next(); ++r) {
        for (int i = 0; i < n; ++i)
            fila[std::size_t(i)] = c.value(i);
        if (!f(r, fila))
            return;
    }
}
