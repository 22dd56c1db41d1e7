/*
 * Does the database work for a handle passed in with each call: opening files, running writes,
 * reading rows, running stored queries and checking table layouts. Ordinary reads meet in
 * booRecorrerDatos_Extendida, which takes or generates a SELECT, maps field names to result
 * columns and hands the rows to a callback; the collecting variants pass a callback that stores
 * them. Stored queries have their own reader, which binds parameters by name. Failures come back
 * as false, in many paths after a message box. The state kept between calls is the number and text
 * of the last booEjecutarSQL error.
 */
#include "clsSGBD.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QHash>

#include <optional>
#include <vector>

namespace {

void box(const QString& text, const QString& title)
{
    rt::showBox(text, rt::BoxKind::Information, title);
}

// A statement name without its brackets ("[PERSONAS]" → "PERSONAS").
QString sinCorchetes(const QString& name)
{
    const QString t = rt::trim(name);
    // Both brackets must be there: "[A" comes back trimmed but otherwise unchanged, while "[]"
    // gives an empty name.
    if (t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']'))
        return t.mid(1, t.size() - 2);
    return t;
}

// Names compared without regard to case: between ASCII names that is comparing their
// lower-case forms; any other name takes the general comparison.
bool esAscii(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}
QString minusculasAscii(QStringView s)
{
    // The buffer can start uninitialised because the loop writes all of its positions.
    QString r(s.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // Upper and lower case lie 32 apart in ASCII: 'N' (78) becomes 'n' (110). Other characters
        // are copied as they are.
        d[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return r;
}

QString textoError(int number)
{
    // Numbers from errEngineReserved upwards have their text in the database layer, lower ones in
    // the runtime.
    return number >= db::errEngineReserved ? db::standardText(number) : rt::errorDescription(number);
}

} // namespace

QString clsSGBD::strListaCampos(rt::Collection& campos)
{
    QString lista;
    rt::trap(QStringLiteral("Lista Campos"), [&] {
        // Names A and B give "[A],[B]". Brackets are added without looking for existing ones, so
        // the lists must hold bare names. The same text serves for fields, tables and ordering.
        for (int i = 1; i <= campos.count(); ++i) {
            if (i > 1)
                lista += u',';
            lista += u'[' + campos.item(i).asString() + u']';
        }
    });
    return lista;
}

QString clsSGBD::strConstruirSELECT(rt::Collection& campos, rt::Collection& tablas, const QString& where,
                                    rt::Collection& orden)
{
    QString sql;
    // A trapped failure gives an empty text, which booRecorrerDatos_Extendida takes as a reason
    // not to query.
    if (!rt::trap(QStringLiteral("Construir SELECT"), [&] {
            const QString parteCampos = strListaCampos(campos);
            const QString parteTablas = QStringLiteral("FROM ") + strListaCampos(tablas);
            const QString parteWhere = rt::trim(where).isEmpty() ? QString() : QStringLiteral("WHERE ") + where;
            const QString parteOrden = orden.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + strListaCampos(orden);
            // The separating blanks are fixed, so an absent WHERE leaves two blanks before ORDER
            // BY; the trim removes those left at the end.
            sql = rt::trim(QStringLiteral("SELECT DISTINCT ") + parteCampos + u' ' + parteTablas + u' ' + parteWhere
                           + u' ' + parteOrden);
        }))
        sql.clear();
    return sql;
}

bool clsSGBD::booRecuperarDatos(const db::DatabaseRef& dtb, rt::Collection& campos, rt::Collection& tablas,
                                const QString& where, rt::Collection& orden, rt::Collection& datos)
{
    // The empty statement text is what asks for a generated SELECT; false leaves the rows without
    // keys.
    return booRecuperarDatos_Extendida(dtb, campos, tablas, where, orden, datos, QString(), false);
}

bool clsSGBD::booRecuperarDatos_Extendida(const db::DatabaseRef& dtb, rt::Collection& campos,
                                          rt::Collection& tablas, const QString& where, rt::Collection& orden,
                                          rt::Collection& datos, const QString& sqlDado, bool indexar)
{
    // Old rows are removed before anything else can fail. Rows read before a later failure do stay
    // in datos, so the return value decides whether the result is complete.
    if (!rt::trap(QStringLiteral("booRecuperarDatos"), [&] { datos.clear(); }))
        return false;
    return booRecorrerDatos_Extendida(dtb, campos, tablas, where, orden, sqlDado, indexar,
                                      [&](rt::CollectionRef fila) {
                                          datos.add(rt::Variant(std::move(fila)));
                                          return true;
                                      });
}

bool clsSGBD::booRecorrerDatos_Extendida(const db::DatabaseRef& dtb, rt::Collection& campos, rt::Collection& tablas,
                                         const QString& where, rt::Collection& orden, const QString& sqlDado,
                                         bool indexar, const std::function<bool(rt::CollectionRef)>& alLeer)
{
    const QString titulo = QStringLiteral("booRecuperarDatos");
    // A given statement wins over the lists, but campos, when not empty, still chooses which
    // columns are read and in what order.
    const QString sql = sqlDado.isEmpty() ? strConstruirSELECT(campos, tablas, where, orden) : sqlDado;
    if (sql.isEmpty())
        return false;

    // The statement is read in one forward pass; no cursor is left open afterwards.
    std::optional<db::Cursor> cursor;
    if (!rt::trap(QStringLiteral("Consulta SQL"), [&] {
            if (!dtb)
                rt::throwError(rt::errObjectRequired);
            // The optional lets the cursor be created inside this trapped step and still be there
            // for the reading below. A failure here carries its own title, apart from failures
            // while reading.
            cursor.emplace(dtb->query(sql));
        }))
        return false;

    // Two results are kept apart: ok turns false when a row had a bad value, already reported, and
    // leido when an exception broke off the reading. A callback that stops the reading touches
    // neither, so an early stop counts as success.
    bool ok = true;
    const bool leido = rt::trap(titulo, [&] {
        // The field list and where each of its names is in the result.
        std::vector<int> posiciones;
        QStringList nombres;
        bool primera = true;
        while (cursor->next()) {
            // The column mapping is made at the first row and reused. A result without rows
            // therefore leaves an empty campos empty.
            if (primera) {
                primera = false;
                // The result's column names, read once, and the first column of each name
                // compared without regard to case.
                QStringList columnas;
                const int numColumnas = cursor->fieldCount();
                QHash<QString, int> primeraColumna;
                // Once a name outside ASCII turns up the index is no longer filled. It is then
                // incomplete, and the lookup below must not use it; the flag sees to that.
                bool columnasAscii = true;
                primeraColumna.reserve(numColumnas);
                for (int k = 0; k < numColumnas; ++k) {
                    columnas << cursor->fieldName(k);
                    columnasAscii = columnasAscii && esAscii(columnas.back());
                    if (columnasAscii) {
                        QString clave = minusculasAscii(columnas.back());
                        if (!primeraColumna.contains(clave))  // the first column of a name
                            primeraColumna.insert(std::move(clave), k);
                    }
                }
                // This fills the caller's own list, which then names the columns in result order.
                if (campos.isEmpty())
                    for (const QString& c : std::as_const(columnas))
                        campos.add(c);
                for (int i = 1; i <= campos.count(); ++i) {
                    const QString nombre = campos.item(i).asString();
                    const QString buscado = sinCorchetes(nombre);
                    int pos = -1;
                    // For "SELECT NIF, EDAD AS nif" both columns have the key "nif", held by
                    // column 0, so both fields read column 0. The scan in the other branch also
                    // stops at the first match, to keep the same rule.
                    if (columnasAscii && esAscii(buscado)) {
                        const auto hallada = primeraColumna.constFind(minusculasAscii(buscado));
                        if (hallada != primeraColumna.constEnd())
                            pos = *hallada;
                    } else {
                        for (int k = 0; k < int(columnas.size()) && pos < 0; ++k)
                            if (columnas[k].compare(buscado, Qt::CaseInsensitive) == 0)
                                pos = k;
                    }
                    nombres << nombre;
                    // A name that was not found is kept as -1, so that the row loop can report it
                    // together with the field's name.
                    posiciones.push_back(pos);
                }
            }
            // One row (booObtenerValores_Extendida).
            auto fila = rt::newCollection();
            fila->reserve(int(posiciones.size()));
            bool filaOk = true;
            for (std::size_t i = 0; i < posiciones.size(); ++i) {
                QString valor;
                try {
                    // Thrown into the catch just below, so a missing column and an unreadable
                    // value are reported in the same way.
                    if (posiciones[i] < 0)
                        rt::throwError(db::errItemNotFound, db::standardText(db::errItemNotFound));
                    valor = rt::trim(cursor->text(posiciones[i]));
                } catch (...) {
                    box(rt::currentError().description, QStringLiteral("booObtenerValores '") + nombres[int(i)] + u'\'');
                    // The loop goes on with the next field, so a row with two bad fields shows a
                    // box for each before the reading ends.
                    filaOk = false;
                }
                try {
                    // With keys, two fields of the same name clash here; the failure is reported
                    // and the row counts as bad.
                    if (indexar)
                        fila->add(rt::Variant(std::move(valor)), nombres[int(i)]);
                    else
                        fila->add(rt::Variant(std::move(valor)));
                } catch (...) {
                    box(rt::currentError().description, QStringLiteral("booObtenerValores '") + nombres[int(i)] + u'\'');
                    filaOk = false;
                }
            }
            // A bad row is not handed to the callback, and the rows after it are not read.
            if (!filaOk) {
                ok = false;
                break;
            }
            if (!alLeer(std::move(fila)))
                break;
        }
    });
    return ok && leido;
}

bool clsSGBD::booAbrirBaseDatos(const QString& path, bool exclusivo, bool soloLectura, bool mensajes,
                                db::DatabaseRef& abierta)
{
    // Runs until the open succeeds or the user gives up; there is no limit on retries. Without
    // mensajes the first failure ends it.
    for (;;) {
        try {
            abierta = db::Database::open(path, exclusivo, soloLectura);
            return true;
        } catch (...) {
            const rt::CaughtError e = rt::currentError();
            if (!mensajes)
                return false;
            const rt::BoxAnswer a = rt::showBox(e.description, rt::BoxKind::Exclamation, QStringLiteral("Base de Datos"),
                                                rt::BoxButtons::RetryCancel);
            if (a != rt::BoxAnswer::Retry)
                return false;
        }
    }
}

bool clsSGBD::booEjecutarSQL(const db::DatabaseRef& dtb, const QString& sql, bool mensajeError,
                             bool mensajeSiDuplicado)
{
    // Cleared before the attempt, so that a success also wipes the duplicate-key answer of an
    // earlier call.
    m_lngError = 0;
    m_strError.clear();
    try {
        if (!dtb)
            rt::throwError(rt::errObjectRequired);
        // A simple write that fails (a duplicate key, most often) answers its number at once.
        m_lngError = dtb->tryExecute(sql);
    } catch (...) {
        const int numero = rt::currentError().number;
        // An exception with number 0 would pass for success in the test below, so it is given a
        // number of its own.
        m_lngError = numero != 0 ? numero : db::errEngineReserved;
    }
    if (m_lngError == 0)
        return true;
    m_strError = textoError(m_lngError);
    // The second flag matters for duplicate keys alone: with (true, false) a duplicate is silent,
    // while an unknown table still shows its box.
    if (mensajeError && (mensajeSiDuplicado || m_lngError != db::errDuplicateKey))
        box(m_strError + QStringLiteral("\r\n\r\n") + sql, QStringLiteral("Error de grabación en Base de Datos "));
    return false;
}

namespace {

// Stored queries that take parameters are rows of this table: a name and a statement whose
// parameters are written ":NAME" (outside quotes and brackets). Views cannot take any.
const QString kConsultasConParametros = QStringLiteral("MSysConsultas");

// The two members stay in step: the nth "?" belongs to the nth name. A name used twice in the
// statement is in the list twice.
struct ConsultaConParametros {
    QString sql;             // the statement with one "?" per parameter marker
    QStringList parametros;  // the name of each marker, in order
};

// The statement of a stored query with parameters with its markers turned into "?".
ConsultaConParametros prepararConsulta(const QString& sentencia)
{
    ConsultaConParametros c;
    // Null while outside quotes and brackets; otherwise the character that ends the current quoted
    // part.
    QChar cierre;
    for (qsizetype i = 0; i < sentencia.size(); ++i) {
        const QChar ch = sentencia[i];
        // Quoted text is copied untouched, so ':NO' is no parameter. A doubled quote closes the
        // text and opens it again at once, which leaves the state right.
        if (!cierre.isNull()) {
            c.sql += ch;
            if (ch == cierre)
                cierre = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"' || ch == u'[') {
            cierre = ch == u'[' ? QChar(u']') : ch;
            c.sql += ch;
            continue;
        }
        // Gives the position just after the run of letters, digits and underscores that starts at
        // k, or k itself when there is none.
        auto nombreDesde = [&](qsizetype k) {
            while (k < sentencia.size() && (sentencia[k].isLetterOrNumber() || sentencia[k] == u'_'))
                ++k;
            return k;
        };
        // A colon without a name character after it is copied as plain text.
        if (ch == u':' && i + 1 < sentencia.size() && nombreDesde(i + 1) > i + 1) {
            const qsizetype fin = nombreDesde(i + 1);
            c.parametros << sentencia.mid(i + 1, fin - i - 1);
            c.sql += u'?';
            // The loop's own increment then lands on fin. In "A>=:B" the colon is at 3 and fin is
            // 5: the name is mid(4, 1) = "B", i becomes 4 and the loop ends.
            i = fin - 1;
            continue;
        }
        c.sql += ch;
    }
    return c;
}

// The statement of the stored query with parameters of that name, or a null text.
QString sentenciaConParametros(db::Database& dtb, const QString& nombre)
{
    // The table is optional: a database without it simply has no queries with parameters.
    if (!dtb.hasTable(kConsultasConParametros))
        return {};
    auto cursor = dtb.query(QStringLiteral("SELECT SENTENCIA FROM ") + kConsultasConParametros
                                + QStringLiteral(" WHERE NOMBRE = ?"),
                            {rt::Variant(nombre)});
    // No matching row gives a null text, which the caller tells apart with isNull and reports as a
    // name not found.
    return cursor.next() ? cursor.text(0) : QString();
}

} // namespace

bool clsSGBD::booObtenerDatosQuery(const db::DatabaseRef& dtb, const QString& nombre, rt::Collection& parametros,
                                   rt::Collection& resultado)
{
    const QString titulo = QStringLiteral("booObtenerDatosQuery");
    // The stored query: a view, or one with parameters.
    bool esVista = false;
    ConsultaConParametros consulta;
    bool ok = rt::trap(titulo, [&] {
        if (!dtb)
            rt::throwError(rt::errObjectRequired);
        // Views are looked up first, so a view hides a row of the same name in the parameter
        // table.
        esVista = dtb->hasQuery(nombre);
        if (esVista)
            return;
        const QString sentencia = sentenciaConParametros(*dtb, nombre);
        if (sentencia.isNull())
            rt::throwError(db::errItemNotFound,
                           db::standardText(db::errItemNotFound) + QStringLiteral(" (") + nombre + u')');
        consulta = prepararConsulta(sentencia);
    });
    // Cleared even when the lookup failed, so the caller is not left with rows of an earlier
    // query.
    ok &= rt::trap(titulo, [&] { resultado.clear(); });
    // Each item gives its value to the parameter of its name; one the query lacks is
    // reported and the next items are still set.
    std::vector<rt::Variant> valores(std::size_t(consulta.parametros.size()));
    // Kept apart from the values, so whether a parameter was set does not depend on what its value
    // looks like.
    std::vector<bool> dados(valores.size(), false);
    // A view has no parameters, so an item passed to it fails as not found.
    if (ok)
        for (int i = 1; i <= parametros.count(); ++i)
            ok &= rt::trap(titulo, [&] {
                const auto item = parametros.item(i).as<rt::Collection>();
                const QString p = item->item(QStringLiteral("PARAMETRO")).toText();
                bool hallado = false;
                // No stop at the first match: a parameter written twice in the statement needs its
                // value in both places. If two items name the same parameter, the later one wins.
                for (qsizetype k = 0; k < consulta.parametros.size(); ++k)
                    if (consulta.parametros[k].compare(rt::trim(p), Qt::CaseInsensitive) == 0) {
                        valores[std::size_t(k)] = item->item(QStringLiteral("VALOR"));
                        dados[std::size_t(k)] = true;
                        hallado = true;
                    }
                if (!hallado)
                    rt::throwError(db::errItemNotFound,
                                   db::standardText(db::errItemNotFound) + QStringLiteral(" (") + p + u')');
            });
    // A parameter without a value stops the query, as the engine does.
    if (ok)
        ok = rt::trap(titulo, [&] {
            QStringList faltan;
            // A repeated name is counted once, without regard to case. With Excluido alone
            // missing, the text ends "Se esperaba 1. (Excluido)".
            for (std::size_t k = 0; k < dados.size(); ++k)
                if (!dados[k] && !faltan.contains(consulta.parametros[qsizetype(k)], Qt::CaseInsensitive))
                    faltan << consulta.parametros[qsizetype(k)];
            if (!faltan.isEmpty())
                rt::throwError(db::errTooFewParameters, QStringLiteral("Pocos parámetros. Se esperaba ")
                                                            + QString::number(faltan.size()) + QStringLiteral(". (")
                                                            + faltan.join(QStringLiteral(", ")) + u')');
        });
    if (!ok)
        return false;
    QString quoted = nombre;
    // The view's name becomes part of the statement as a quoted identifier, so a quote inside it
    // is doubled: A"B is written "A""B".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return rt::trap(titulo, [&] {
        auto cursor = esVista ? dtb->query(QStringLiteral("SELECT * FROM \"") + quoted + u'"')
                              : dtb->query(consulta.sql, valores);
        while (cursor.next()) {
            auto fila = rt::newCollection();
            for (int i = 0; i < cursor.fieldCount(); ++i)
                fila->add(cursor.text(i), cursor.fieldName(i));
            resultado.add(fila);
        }
    });
}

bool clsSGBD::booValidarDiseñoBaseDatos(const db::DatabaseRef& dtb, rt::Collection& diseno)
{
    bool ok = true;
    // An empty design is valid. ok is lowered at the start of each turn, so an item that cannot be
    // taken out also ends the loop with false.
    while (ok && !diseno.isEmpty()) {
        ok = false;
        std::shared_ptr<rt::Collection> item;
        const bool tomado = rt::trap(QStringLiteral("Validación del diseño de la base de datos"), [&] {
            const rt::Variant v = diseno.item(1);
            // Removed before it is checked: the failing item is gone from the design and the items
            // after it remain.
            diseno.remove(1);
            item = v.as<rt::Collection>();
        });
        if (tomado)
            ok = booComprobarTabla(dtb, *item);
    }
    return ok;
}

bool clsSGBD::booComprobarTabla(const db::DatabaseRef& dtb, rt::Collection& item)
{
    const QString titulo = QStringLiteral("Comprobación del diseño de la Base de Datos");
    // Exceptions, such as an item without TABLA or CAMPOS, give false without a box; missing names
    // get theirs below.
    try {
        if (!dtb)
            return false;
        const QString nombre = item.item(QStringLiteral("TABLA")).asString();
        auto campos = item.item(QStringLiteral("CAMPOS")).as<rt::Collection>();
        // The lookup uses the bare name, while the boxes show the name as the design wrote it.
        const QString buscado = sinCorchetes(nombre);
        QString clase;
        if (dtb->hasTable(buscado))
            clase = QStringLiteral("Tabla");
        else if (dtb->hasQuery(buscado))
            clase = QStringLiteral("consulta");
        if (clase.isEmpty()) {
            box(QStringLiteral("No existe la tabla ni la consulta '") + nombre + QStringLiteral("' en la base de datos."),
                titulo);
            return false;
        }
        const QStringList existentes = dtb->fieldNames(buscado);
        // The item's field list is emptied while it is checked, so a design has to be built anew
        // for a second check.
        while (!campos->isEmpty()) {
            const QString campo = campos->item(1).asString();
            campos->remove(1);
            if (!existentes.contains(sinCorchetes(campo), Qt::CaseInsensitive)) {
                box(QStringLiteral("No existe el campo '") + campo + QStringLiteral("' en la ") + clase + QStringLiteral(" '")
                        + nombre + QStringLiteral("' de la base de datos."),
                    titulo);
                return false;
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}
