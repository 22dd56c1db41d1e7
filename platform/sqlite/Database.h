#pragma once
// The database engine layer: database files of the system are SQLite files, reached only
// through this layer, which gives them the behaviour the rest of the system expects of its
// database engine:
// - a file is opened shared or exclusive, read-only or writable; sharing is kept between
//   connections, copies of the program and processes by an advisory lock on a file beside the
//   database ("<file>.lck", held while the connection is open);
// - writable connections run in WAL mode with a busy timeout, so one writer and readers of the
//   same file can work at once; foreign keys are enforced on every connection;
// - failures are rt::RuntimeError with the engine's error numbers (EngineError) and a
//   description; 3022 is a duplicate key, 3201 a missing related row;
// - statements are written in the engine's own SQL dialect and translated in one place
//   (JetSql.h): SELECT TOP n, LIKE with "*", "?", "#" and [..], CDATE(...), UCase(...),
//   DELETE * FROM, "IN 'file'" for a table of another database file;
// - text columns (COLLATE FOLD, which every text column created without a collation of its
//   own gets) compare, sort and group without regard to case or accents (á = a = Á; ñ = Ñ,
//   kept apart from n);
// - results are read in full: no cursor stays open once a read returns.
#include "runtime/Error.h"
#include "runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// Error numbers of the engine that callers test or show.
enum EngineError : int {
    errEngineReserved = 3000,     // any failure without a number of its own
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errDiskFull = 3026,           // no room left on the disk (or past the size a file may take)
    errReadOnly = 3027,
    errFileInUse = 3045,
    errTooFewParameters = 3061,   // a statement names a column the tables lack
    errSyntax = 3075,
    errTableNotFound = 3078,      // a statement names a table or stored query that does not exist
    errRelatedRecords = 3200,     // a delete would leave related rows without their row
    errMissingRelated = 3201,     // a row needs a related row that does not exist
    errLocked = 3260,
    errItemNotFound = 3265,       // a name is not in the catalogue (table, stored query, field)
    errNullInRequired = 3314,
    errUnrecognizedFormat = 3343,
};

// The standard text of an engine error number (the generic text for an unknown number).
QString standardText(int number);

// One forward pass over a statement's rows; values are read from the current row.
struct LecturaGuardada;
class Database;

class Cursor {
public:
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    Cursor(Cursor&& other) noexcept;
    ~Cursor();

    // Moves to the next row; false at the end. Raises on a failure while reading.
    bool next();
    int fieldCount() const;
    QString fieldName(int index) const;       // 0-based
    bool isNull(int index) const;
    // The value as text, fixed and independent of the locale: integers in decimal, reals in
    // shortest form with "." (1.0 gives "1"), texts as stored; null gives "".
    QString text(int index) const;
    rt::Variant value(int index) const;       // null, 32-bit integer, real or text

private:
    friend class Database;
    Cursor(sqlite3_stmt* stmt, QString sql, const Database& owner, std::vector<QString> attached);
    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
    const Database* m_owner = nullptr;
    QString m_sql;
    std::vector<QString> m_attached;
    // Set when the statement belongs to the database's cache of reads: it is reset and
    // handed back instead of finalised.
    std::shared_ptr<LecturaGuardada> m_guardada;
};

// A result read in full (the counterpart of a snapshot recordset).
class Recordset : public rt::Object {
public:
    int fieldCount() const { return int(m_fields.size()); }
    QString fieldName(int index) const { return m_fields.at(std::size_t(index)); }  // 0-based
    int fieldIndex(const QString& name) const;  // case-insensitive, -1 when absent
    int recordCount() const { return int(m_rows.size()); }

    bool eof() const { return m_pos >= recordCount(); }
    bool bof() const { return m_pos < 0 || recordCount() == 0; }
    void moveNext() { if (m_pos < recordCount()) ++m_pos; }
    void movePrevious() { if (m_pos >= 0) --m_pos; }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = recordCount() - 1; }
    void move(int rows) { m_pos = std::clamp(m_pos + rows, -1, recordCount()); }
    int absolutePosition() const { return eof() || m_pos < 0 ? -1 : m_pos; }  // 0-based, -1 none

    // Values of the current row; no current row or a missing name raises 3265.
    const rt::Variant& value(int index) const;
    const rt::Variant& value(const QString& name) const;
    const std::vector<rt::Variant>& row(int index) const { return m_rows.at(std::size_t(index)); }

    void close() { m_rows.clear(); m_pos = 0; }

private:
    friend class Database;
    std::vector<QString> m_fields;
    std::vector<std::vector<rt::Variant>> m_rows;
    int m_pos = 0;
};
using RecordsetRef = std::shared_ptr<Recordset>;

class Database : public rt::Object {
public:
    // Opens an existing file. Raises 3024 for a missing file, 3045 when the sharing asked for
    // cannot be had (a shared open of a file held exclusively, an exclusive open of a file in
    // use), 3343 for a file that is not a database (an empty file among them), which is left
    // as it was.
    static std::shared_ptr<Database> open(const QString& path, bool exclusive, bool readOnly);
    // Creates a new empty database file (raises 3045 if it exists) and opens it exclusive
    // and writable, for building databases.
    static std::shared_ptr<Database> create(const QString& path);

    ~Database() override;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void close();  // idempotent; releases the sharing lock
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }
    bool isExclusive() const { return m_exclusive; }
    bool isReadOnly() const { return m_readOnly; }

    // Runs one statement (or several separated by ";") with fail-on-error: on any failure
    // nothing of the text has changed the database.
    void execute(const QString& sql);
    // The same for a caller that handles a failure itself: a simple write that fails answers
    // its engine error number (0 when it ran) and has changed nothing; anything else raises
    // as execute() does.
    int tryExecute(const QString& sql);
    // Rows changed by the last execute.
    int changes() const;

    // Reads a whole result.
    RecordsetRef openRecordset(const QString& sql);
    // One forward pass over a query's rows; the cursor must not outlive the database.
    Cursor query(const QString& sql);
    // The same with values bound, in order, to the statement's "?" markers: values taken from
    // outside never become statement text.
    Cursor query(const QString& sql, const std::vector<rt::Variant>& values);
    RecordsetRef openRecordset(const QString& sql, const std::vector<rt::Variant>& values);

    // Transactions of the connection. A writable connection's transaction takes the file's
    // write lock when it begins, waiting up to the busy timeout for another connection's
    // write; it raises 3260 (nothing begun) when the lock cannot be had.
    void beginTrans();
    void commitTrans();
    void rollback();
    // A statement that fails inside a transaction may make the engine undo the whole
    // transaction, not only the statement (on a full disk, an I/O error): the transaction
    // begun by beginTrans() is then lost. From then on every statement, beginTrans() and
    // commitTrans() raise the failure that lost it instead of running outside the transaction
    // its caller believes open, until commitTrans() (which raises it too) or rollback() ends it.
    bool transactionLost() const;
    // The failure that lost it, as those statements raise it.
    rt::CaughtError lostFailure() const;
    // After a commit that failed (which leaves its transaction open) or a transaction the engine
    // undid: ends what is left, so that the connection takes statements again. Raises nothing.
    void endFailedTransaction();
    // Whether the last failure on this connection (of a statement, a commit, or the one that
    // lost a transaction) came from a full disk, or from a file grown to the most the process
    // may write.
    bool lastFailureDiskFull() const { return m_lastFailureDiskFull; }

    // Catalogue: tables and stored queries (views); names compare without regard to case.
    QStringList tableNames() const;
    QStringList queryNames() const;
    bool hasTable(const QString& name) const;
    bool hasQuery(const QString& name) const;
    // Field names of a table or stored query in their order; raises 3265 when it is neither.
    QStringList fieldNames(const QString& tableOrQuery) const;
    // The engine's check of the whole file (pages, indexes, records): true when it finds
    // nothing wrong, false when it finds damage or cannot read the file through.
    bool isIntact() const;

    sqlite3* handle() const { return m_db; }

private:
    Database() = default;
    void requireOpen() const;
    sqlite3_stmt* prepare(const QString& sql, const char** tail = nullptr) const;
    // execute(), with `failure` as runCached() takes it.
    void run(const QString& sql, int* failure);
    void runTranslated(const QString& sql, bool cache = true);
    // A simple write through the statement cache; false when its skeleton cannot be prepared.
    // With `failure`, a failing step answers its error number there instead of raising.
    bool runCached(const QString& sql, const QString& skeleton, const std::vector<rt::Variant>& values,
                   int* failure = nullptr);
    void runEach(const QString& sql);
    sqlite3_stmt* cachedStatement(const QString& skeleton);
    // A simple query through the cache of reads; nothing when it does not qualify.
    std::optional<Cursor> cachedQuery(const QString& sql, const QString& translated);
    void clearCache();
    void attach(const std::vector<QString>& paths, std::vector<QString>& aliases);
    void detach(const std::vector<QString>& aliases);
    [[noreturn]] void fail(int rc, const QString& sql) const;
    // Raises the engine error of a failure on this connection, noted first.
    [[noreturn]] void raise(int code, const QString& message, const QString& sql, int systemErrno) const;
    // Notes a failure: whether the disk was full, and what lost the transaction when it did.
    void noteFailure(int code, const QString& message, const QString& sql, int systemErrno) const;
    void refuseWhileLost() const;
    [[noreturn]] void refuseLost() const;
    QStringList catalogue(const char* type) const;

    sqlite3* m_db = nullptr;
    int m_lockFd = -1;
    QString m_path;
    bool m_exclusive = false;
    bool m_readOnly = false;
    struct CacheEntry {
        QString skeleton;
        sqlite3_stmt* stmt = nullptr;
    };
    std::vector<CacheEntry> m_cache;  // most recent first
    std::vector<std::shared_ptr<LecturaGuardada>> m_lecturas;  // most recent first
    bool m_transaction = false;  // begun by beginTrans(), not yet ended by commitTrans() or rollback()
    mutable int m_lostNumber = 0;  // the engine error that lost it (0: not known)
    mutable QString m_lostDescription;
    mutable bool m_lastFailureDiskFull = false;
    friend class Cursor;
};
using DatabaseRef = std::shared_ptr<Database>;

// Raises the engine error for an SQLite result code and message (used by the layer itself);
// `systemErrno` is the failed system call's error, where the engine kept one.
[[noreturn]] void raiseSqlite(int extendedCode, const QString& message, const QString& sql, int systemErrno = 0);

} // namespace db
