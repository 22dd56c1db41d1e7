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

std::vector<rt::Variant> filaLeida(db::Cursor& c)
{
    const int n = c.fieldCount();
    std::vector<rt::Variant> fila;
    fila.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        fila.push_back(c.value(i));
    return fila;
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
    if (m_sqlTramoInverso.isEmpty())
        return;
    // Each term a field of the rows, named once among them.
    for (const Termino& t : orden) {
        const QString nombre = t.campo.section(u'.', -1);
        const auto n = std::count_if(m_campos.begin(), m_campos.end(),
                                     [&](const QString& c) { return c.compare(nombre, Qt::CaseInsensitive) == 0; });
        if (n != 1) {
            m_terminos.clear();
            return;
        }
        m_terminos.push_back({fieldIndex(nombre), t.descendente});
    }
    m_base = base;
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
    const int fin = std::min(m_total, inicio + m_filasBloque);
    // Near the block held, from its rows; else from the nearest anchor when it is nearer than
    // both ends (from which an offset or the reverse order walks as far).
    if (m_bloqueEntero && leerJuntoA(inicio, fin, m_inicio, m_bloque, m_filasBloque))
        return;
    if (!m_anclas.empty() && fin > inicio) {
        const std::size_t k =
            std::min(m_anclas.size() - 1, std::size_t((inicio + m_filasAncla / 2) / m_filasAncla));
        const int a = int(k) * m_filasAncla;
        const int distancia = a < inicio ? inicio - a : a - inicio;
        if (distancia < std::min(inicio, m_total - fin) && leerJuntoA(inicio, fin, a, {m_anclas[k]}, m_filasAncla)) {
            m_bloqueEntero = true;
            return;
        }
    }
    m_bloque.clear();
    m_inicio = inicio;
    // Fewer rows after the block than before it: the block is the start of the reverse order.
    if (!m_sqlTramoInverso.isEmpty() && m_total - fin < inicio && fin > inicio) {
        m_bloque.assign(std::size_t(fin - inicio), m_vacia);
        db::Cursor c = consulta(fin - inicio, m_total - fin, true);
        int i = fin - 1;
        for (; i >= inicio && c.next(); --i)
            m_bloque[std::size_t(i - inicio)] = filaLeida(c);
        // Rows missing at its start (the data changed since the count) are no row to go on from.
        m_bloqueEntero = i < inicio;
        return;
    }
    m_bloqueEntero = true;
    db::Cursor c = consulta(m_filasBloque, inicio);
    while (c.next())
        m_bloque.push_back(filaLeida(c));
}

bool FilasLista::leerJuntoA(int inicio, int fin, int antes, const std::vector<std::vector<rt::Variant>>& junto,
                            int alcance) const
{
    const int despues = antes + int(junto.size());
    // Within `alcance` rows of the block; farther, an offset costs no more.
    if (m_terminos.empty() || junto.empty() || fin <= inicio || inicio > despues + alcance || fin < antes - alcance)
        return false;
    std::vector<std::vector<rt::Variant>> bloque(std::size_t(fin - inicio), m_vacia);
    // The rows of the block, then those before and after it.
    for (int i = std::max(inicio, antes); i < std::min(fin, despues); ++i)
        bloque[std::size_t(i - inicio)] = junto[std::size_t(i - antes)];
    if (inicio < antes) {
        const int hasta = std::min(fin, antes);
        auto filas = filasJuntoA(junto.front(), false, antes - inicio, antes - hasta);
        if (int(filas.size()) != hasta - inicio)
            return false;
        for (std::size_t k = 0; k < filas.size(); ++k)
            bloque[std::size_t(hasta - 1 - int(k) - inicio)] = std::move(filas[k]);
    }
    if (fin > despues) {
        const int desde = std::max(inicio, despues);
        auto filas = filasJuntoA(junto.back(), true, fin - despues, desde - despues);
        if (int(filas.size()) != fin - desde)
            return false;
        for (std::size_t k = 0; k < filas.size(); ++k)
            bloque[std::size_t(desde + int(k) - inicio)] = std::move(filas[k]);
    }
    m_bloque = std::move(bloque);
    m_inicio = inicio;
    return true;
}

bool FilasLista::anclar(std::chrono::milliseconds presupuesto)
{
    if (m_terminos.empty() || m_anclasLeidas)
        return true;
    if (m_filasAncla == 0)
        m_filasAncla = std::max(4 * m_filasBloque, (m_total + kAnclasMaximo - 1) / kAnclasMaximo);
    const auto hasta = std::chrono::steady_clock::now() + presupuesto;
    // Each anchor from the one before it, N rows on.
    while (int(m_anclas.size()) * m_filasAncla < m_total) {
        std::vector<std::vector<rt::Variant>> filas;
        if (m_anclas.empty()) {
            db::Cursor c = consulta(1, 0);
            if (c.next())
                filas.push_back(filaLeida(c));
        } else {
            filas = filasJuntoA(m_anclas.back(), true, m_filasAncla, m_filasAncla - 1);
        }
        // Short of rows: the data changed since the count (or the rows left are nulls that a
        // read from an anchor leaves out); the anchors read stand, no more are read.
        if (filas.size() != 1)
            break;
        m_anclas.push_back(std::move(filas.front()));
        if (std::chrono::steady_clock::now() >= hasta)
            return false;
    }
    m_anclasLeidas = true;
    return true;
}

std::vector<std::vector<rt::Variant>> FilasLista::filasJuntoA(const std::vector<rt::Variant>& ancla, bool despues,
                                                              int limite, int salto) const
{
    // In the direction of the read a term runs as in the order (after) or reversed (before);
    // the rows that follow the anchor are those equal to it in the terms before one and past
    // it in that one. Nulls come first in an ascending run.
    std::vector<rt::Variant> valores;
    QString cadena, orden;
    QString igual;
    std::vector<rt::Variant> valoresIgual;
    for (const TerminoFila& t : m_terminos) {
        const QString c = u'"' + m_campos[std::size_t(t.campo)] + u'"';
        const rt::Variant& v = ancla[std::size_t(t.campo)];
        const bool desc = t.descendente == despues;
        orden += c + (desc ? QStringLiteral(" DESC,") : QStringLiteral(" ASC,"));
        QString pasado;
        if (!desc)
            pasado = v.isNull() ? c + QStringLiteral(" IS NOT NULL") : c + QStringLiteral(" > ?");
        else if (!v.isNull())
            pasado = u'(' + c + QStringLiteral(" < ? OR ") + c + QStringLiteral(" IS NULL)");
        if (!pasado.isEmpty()) {
            cadena += QStringLiteral(" OR (") + igual + pasado + u')';
            valores.insert(valores.end(), valoresIgual.begin(), valoresIgual.end());
            if (!v.isNull())
                valores.push_back(v);
        }
        igual += c + QStringLiteral(" IS ? AND ");
        valoresIgual.push_back(v);
    }
    orden.chop(1);
    // The first term bounds the rows the index is searched from. In a descending run the nulls
    // come last: left out here, a read that comes short of them is not used.
    const TerminoFila& t0 = m_terminos.front();
    const QString c0 = u'"' + m_campos[std::size_t(t0.campo)] + u'"';
    const rt::Variant& v0 = ancla[std::size_t(t0.campo)];
    const bool desc0 = t0.descendente == despues;
    QString cota;
    std::vector<rt::Variant> todos;
    if (v0.isNull()) {
        cota = desc0 ? c0 + QStringLiteral(" IS NULL AND ") : QString();
    } else {
        cota = c0 + (desc0 ? QStringLiteral(" <= ? AND ") : QStringLiteral(" >= ? AND "));
        todos.push_back(v0);
    }
    todos.insert(todos.end(), valores.begin(), valores.end());
    todos.push_back(rt::Variant(std::int32_t(limite - salto)));
    todos.push_back(rt::Variant(std::int32_t(salto)));
    const QString sql = QStringLiteral("SELECT * FROM (") + m_base + QStringLiteral(") WHERE ") + cota + u'(' +
                        (cadena.isEmpty() ? QStringLiteral("0") : cadena.mid(4)) + QStringLiteral(") ORDER BY ") +
                        orden + QStringLiteral(" LIMIT ? OFFSET ?");
    std::vector<std::vector<rt::Variant>> filas;
    db::Cursor c = m_bd->query(sql, todos);
    while (c.next())
        filas.push_back(filaLeida(c));
    return filas;
}

void FilasLista::setFilasPorBloque(int filas)
{
    const int antes = m_filasBloque;
    m_filasBloque = std::max(kBloqueMinimo, filas + 2 * kAntes);
    // A block read at the smaller size holds fewer rows than the new size reaches: read anew.
    if (m_filasBloque > antes && int(m_bloque.size()) < std::min(m_filasBloque, m_total - m_inicio))
        m_bloque.clear();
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
