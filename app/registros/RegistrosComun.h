#pragma once
// What the record classes share: the authority's title of their boxes, the first validation
// error shown with its field, statement lists run in order, and the data-file lines built
// from several objects through one record map.
#include "runtime/Collection.h"
#include "runtime/Error.h"
#include "sqlite/Database.h"

#include <QString>
#include <initializer_list>
#include <utility>

class TESVA_MAIN;

namespace registros {

// The title of every box the records show to the user.
inline const QString kTituloAutoridad = QStringLiteral("Orbeldia");

// A reference to an object owned by the caller, to put it into a data set for one call.
rt::CollectionRef sinPropiedad(rt::Collection& objeto);
// A data set of the given objects under their kinds.
rt::Collection conjunto(std::initializer_list<std::pair<QString, rt::Collection*>> objetos);

// The text of a property, trimmed ("" when the object lacks it).
QString texto(const rt::Collection& objeto, const QString& propiedad);

// The text of the first error of the collection in the user's language: the code's text,
// then ":", a line feed and the description of CMP1, then "," and the description of CMP2,
// each only when the field is named. `campo` receives CMP1.
QString strPrimerError(TESVA_MAIN& ctx, const rt::Collection& errores, const QString& objeto,
                       const QString& idioma, QString& campo);
// Shows it in an information box under the authority's title.
void MostrarPrimerError(TESVA_MAIN& ctx, const rt::Collection& errores, const QString& objeto,
                        const QString& idioma, QString& campo);

// The statements that the SQL manager gives for a mapping (1: INSERT, 2: UPDATE, 3: DELETE,
// 4: SELECT), appended to `sentencias`; false when it could not build them.
enum class Sentencia { Insert, Update, Delete, Select };
bool booGenerar(TESVA_MAIN& ctx, Sentencia tipo, const QString& conexion, rt::Collection& datos,
                rt::Collection& sentencias);
// Runs statement `n` (1-based) of the list on the write database.
bool booEjecutar(TESVA_MAIN& ctx, const rt::Collection& sentencias, int n, bool mensaje = true,
                 bool mensajeDuplicado = true);

// Whether the last statement run on the write database changed a row. A change of a record
// that changed none found no record: another copy of the program deleted it meanwhile. Then
// the user is told that the record was not found (PAN 39), and the caller writes nothing.
bool booRegistroEncontrado(TESVA_MAIN& ctx, const QString& idioma);

// A new record and its person row: statements 1 (person INSERT) and 2 (record INSERT) of
// `sentencias` are run. A person row inserted here is deleted again when the record's INSERT
// fails. When the person exists already the record's INSERT is tried alone: a duplicate
// there shows message (CLS, `mensajeDuplicado`) and changes nothing; otherwise, when
// `actualizarPersona`, the person row then takes the record's data (statement 3).
bool booInsertarConPersona(TESVA_MAIN& ctx, rt::Collection& sentencias, rt::Collection& datos,
                           const QString& conexionPersona, int mensajeDuplicado, const QString& idioma,
                           bool actualizarPersona);

// The first column of the first row of a query on the write database: "" without rows;
// false when the query failed.
bool booValorConsulta(TESVA_MAIN& ctx, const QString& sql, QString& valor);

// The statements of one store or delete as one transaction of the database: a run stopped
// part-way leaves none of them. Inside a transaction the caller opened, that transaction
// decides alone. Without `terminar` the destructor rolls back. The transaction takes the
// database's write lock as it begins, waiting for another copy's write; when it cannot be
// had the failure is shown and `booIniciada` is false: the store must write nothing.
class Transaccion {
public:
    explicit Transaccion(db::DatabaseRef base);
    explicit Transaccion(TESVA_MAIN& ctx);
    // A transaction whose failed commit is told to the user in `idioma` (CLS 44 and its
    // reason: CLS 45 and the folder for a full disk), as a save that did not happen.
    Transaccion(TESVA_MAIN& ctx, const QString& idioma);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    bool booIniciada() const { return !m_fallida; }
    // Commits when `ok`, else rolls back; the answer is false when the commit failed (or the
    // transaction never began).
    bool terminar(bool ok);

private:
    void AvisarFallo(const rt::CaughtError& error) const;

    db::DatabaseRef m_base;
    TESVA_MAIN* m_ctx = nullptr;  // set when a failed commit is told
    QString m_strIdioma;
    bool m_propia = false;
    bool m_fallida = false;
};

// The data-file lines of the given record types, built from the filing-file forms of the
// objects (in order, each under its kind). Amounts are converted for the kinds flagged, the
// duplicated data added for every kind; each line is appended to `registros`.
struct ObjetoLinea {
    const rt::Collection* objeto;
    QString tipo;
    bool convertirImportes;
};
void GenerarLineas(TESVA_MAIN& ctx, std::initializer_list<ObjetoLinea> objetos, std::initializer_list<const char*> tipos,
                   rt::Collection& registros);

} // namespace registros
