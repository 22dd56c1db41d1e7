#pragma once
// The rows of the list's statement as the control pages through them: the record count, a
// current position and the values of the rows near it. Nothing of the result is held whole:
// a read brings one block of rows around the row asked for (the statement with a row limit
// and an offset), and a pass over every row (search, positioning, print) reads them as they
// come. Ordinals, positions and the count are those of the statement's own order.
//
// A statement given with its order reads the rows of its second half from the exact reverse
// order with a small limit, so that the last page of a long list costs what the first one
// does (an offset walks every row before it); and a block next to the block read last starts
// from that block's first or last row (the rows after or before it in the order), so that
// paging anywhere in the list costs the same. Once its anchor rows are read (the row at every
// N-th position, filled a slice at a time by anclar) a block far from both ends and from the
// block held is read from the anchor nearest to it in the same way, so that a jump to any
// position costs about what the first page does.
#include "runtime/Variant.h"
#include "sqlite/Database.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class FilasLista {
public:
    // Counts the statement's rows, unless the count is given (the same statement in another
    // order has the same rows).
    FilasLista(db::DatabaseRef bd, QString sql, int total = -1);
    // One term of an order: an expression and its direction.
    struct Termino {
        QString campo;
        bool descendente = false;
    };
    // The statement `base` (no order of its own) in the order of `orden`. For the reverse order
    // to be the exact reverse, the terms must order every row (end them with a key); with
    // `inversa` false the rows are read in the forward order only.
    FilasLista(db::DatabaseRef bd, const QString& base, const std::vector<Termino>& orden, int total = -1,
               bool inversa = true);

    const QString& sql() const { return m_sql; }
    int fieldCount() const { return int(m_campos.size()); }
    QString fieldName(int index) const { return m_campos.at(std::size_t(index)); }  // 0-based
    int fieldIndex(const QString& name) const;  // case-insensitive, -1 when absent
    int recordCount() const { return m_total; }

    bool eof() const { return m_pos >= m_total; }
    bool bof() const { return m_pos < 0 || m_total == 0; }
    void moveNext() { if (m_pos < m_total) ++m_pos; }
    void movePrevious() { if (m_pos >= 0) --m_pos; }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = m_total - 1; }
    void move(int rows);
    int absolutePosition() const { return eof() || m_pos < 0 ? -1 : m_pos; }  // 0-based, -1 none

    // Values of the current row; no current row or a missing name raises 3265.
    const rt::Variant& value(int index) const;
    // A row by its 0-based position. A row the statement no longer gives (the data changed
    // since the count) reads as nulls.
    const std::vector<rt::Variant>& row(int index) const;
    // Every row from the 0-based position `desde` on, in order, until `f` returns false.
    void recorrer(int desde, const std::function<bool(int, const std::vector<rt::Variant>&)>& f) const;

    // Rows read in one block (the page size and a few more; at least kBloqueMinimo); the block
    // starts kAntes rows before the row asked for, so that a page and the records around its
    // selection come in one read.
    void setFilasPorBloque(int filas);
    static constexpr int kBloqueMinimo = 16;
    static constexpr int kAntes = 4;

    // Reads the next anchor rows for about `presupuesto`; true when there are no more to read
    // (every one read, or the list has none: no order to read them by, or its rows changed).
    bool anclar(std::chrono::milliseconds presupuesto);
    bool anclado() const { return m_anclasLeidas || m_terminos.empty(); }
    // The anchors are at most kAnclasMaximo, and at least four blocks apart.
    static constexpr int kAnclasMaximo = 512;

private:
    void preparar(int total);
    void leerBloque(int inicio) const;
    // The block [inicio, fin) read from the rows next to the block `junto` (its first row at
    // `antes`), when it lies within `alcance` rows of it; false when it was not (the block held
    // is left as it was).
    bool leerJuntoA(int inicio, int fin, int antes, const std::vector<std::vector<rt::Variant>>& junto,
                    int alcance) const;
    // Up to `limite` rows after (or, `despues` false, before) the row `ancla` in the order,
    // in that direction, the first `salto` of them left out.
    std::vector<std::vector<rt::Variant>> filasJuntoA(const std::vector<rt::Variant>& ancla, bool despues, int limite,
                                                      int salto) const;
    db::Cursor consulta(int limite, int desde, bool inversa = false) const;

    db::DatabaseRef m_bd;
    QString m_sql;
    QString m_sqlTramo;  // the statement with a row limit and an offset to bind
    QString m_sqlTramoInverso;  // the same in the reverse order (empty: none)
    // The order's terms as fields of the rows, for the reads next to a block (none: the rows
    // are read by offset only).
    struct TerminoFila {
        int campo;
        bool descendente;
    };
    std::vector<TerminoFila> m_terminos;
    QString m_base;
    std::vector<QString> m_campos;
    int m_total = 0;
    int m_pos = 0;
    int m_filasBloque = kBloqueMinimo;
    mutable int m_inicio = 0;
    mutable std::vector<std::vector<rt::Variant>> m_bloque;
    mutable bool m_bloqueEntero = true;  // every row of the block was read
    mutable std::vector<rt::Variant> m_vacia;
    // The rows at the positions 0, N, 2N, ... in the order (N m_filasAncla), as far as read.
    std::vector<std::vector<rt::Variant>> m_anclas;
    int m_filasAncla = 0;
    bool m_anclasLeidas = false;
};
using FilasListaRef = std::shared_ptr<FilasLista>;
