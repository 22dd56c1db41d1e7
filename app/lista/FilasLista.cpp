#include "FilasLista.h"

#include "runtime/Error.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
constexpr int kSinRegistroActual = 3021;
} // namespace

namespace {
// A statement that limits its own rows (TOP n) is limited again from outside.
bool limitaSusFilas(const QString& sql)
{
    static const QRegularExpression top(QStringLiteral("\\btop\\b"), QRegularExpression::CaseInsensitiveOption);
    return top.match(sql).hasMatch();
}

QString conTramo(const QString& sql)
{
    return limitaSusFilas(sql) ? QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") LIMIT ? OFFSET ?")
                               : sql + QStringLiteral(" LIMIT ? OFFSET ?");
}

QString conOrden(const QString& base, const std::vector<FilasLista::Termino>& orden, bool inverso)
{
    QString lista;
    for (const FilasLista::Termino& t : orden)
        lista += t.campo + (t.descendente != inverso ? QStringLiteral(" DESC,") : QStringLiteral(" ASC,"));
    lista.chop(1);
    return lista.isEmpty() ? base : base + QStringLiteral(" order by ") + lista;
}
} // namespace

FilasLista::FilasLista(db::DatabaseRef bd, QString sql, int total) : m_bd(std::move(bd)), m_sql(std::move(sql))
{
    preparar(total);
}

FilasLista::FilasLista(db::DatabaseRef bd, const QString& base, const std::vector<Termino>& orden, int total,
                       bool inversa)
    : m_bd(std::move(bd)), m_sql(conOrden(base, orden, false))
{
    if (inversa && !orden.empty() && !limitaSusFilas(base))
        m_sqlTramoInverso = conTramo(conOrden(base, orden, true));
    preparar(total);
}

void FilasLista::preparar(int total)
{
    if (!m_bd)
        rt::throwError(rt::errObjectRequired, QStringLiteral("Se requiere un objeto"));
    m_sqlTramo = conTramo(m_sql);
    {
        db::Cursor c = consulta(0, 0);
        for (int i = 0; i < c.fieldCount(); ++i)
            m_campos.push_back(c.fieldName(i));
    }
    if (!m_sqlTramoInverso.isEmpty())
        consulta(0, 0, true);
    if (total >= 0) {
        m_total = total;
    } else {
        db::Cursor c = m_bd->query(QStringLiteral("SELECT COUNT(*) FROM (") + m_sql + u')');
        m_total = c.next() ? int(c.value(0).asLong()) : 0;
    }
    m_vacia.assign(m_campos.size(), rt::Variant::null());
}

db::Cursor FilasLista::consulta(int limite, int desde, bool inversa) const
{
    return m_bd->query(inversa ? m_sqlTramoInverso : m_sqlTramo,
                       {rt::Variant(std::int32_t(limite)), rt::Variant(std::int32_t(desde))});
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
    const int fin = std::min(m_total, inicio + m_filasBloque);
    auto leer = [](db::Cursor& c) {
        const int n = c.fieldCount();
        std::vector<rt::Variant> fila;
        fila.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            fila.push_back(c.value(i));
        return fila;
    };
    // Fewer rows after the block than before it: the block is the start of the reverse order.
    if (!m_sqlTramoInverso.isEmpty() && m_total - fin < inicio && fin > inicio) {
        m_bloque.assign(std::size_t(fin - inicio), m_vacia);
        db::Cursor c = consulta(fin - inicio, m_total - fin, true);
        for (int i = fin - 1; i >= inicio && c.next(); --i)
            m_bloque[std::size_t(i - inicio)] = leer(c);
        return;
    }
    db::Cursor c = consulta(m_filasBloque, inicio);
    while (c.next())
        m_bloque.push_back(leer(c));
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
