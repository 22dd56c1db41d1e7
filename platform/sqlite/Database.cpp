#include "Database.h"

#include "JetSql.h"
#include "runtime/Error.h"
#include "runtime/WriteGuard.h"

#include <cstring>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr std::size_t kCacheSize = 32;
constexpr int errNoCurrentRecord = 3021;
constexpr int errDatabaseExists = 3204;

QByteArray utf8(const QString& s) { return s.toUtf8(); }

bool startsWithWord(const QString& sql, const char* word)
{
    return sql.trimmed().startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// Takes the sharing lock of a database file: shared or exclusive on "<file>.lck"; where that
// file cannot be made (a read-only folder) on the database file itself.
int takeLock(const QString& path, bool exclusive)
{
    int fd = ::open(utf8(path + QStringLiteral(".lck")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        fd = ::open(utf8(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        rt::throwError(errFileNotFound, QStringLiteral("No se pudo abrir el archivo '%1'.").arg(path));
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        rt::throwError(errFileInUse,
                       QStringLiteral("No se pudo usar '%1'; el archivo ya está en uso.").arg(path));
    }
    return fd;
}

void bindValue(sqlite3_stmt* stmt, int index, const rt::Variant& v)
{
    switch (v.type()) {
    case rt::vbLong: sqlite3_bind_int(stmt, index, v.asLong()); break;
    case rt::vbDouble: sqlite3_bind_double(stmt, index, v.asDouble()); break;
    default: {
        const QString& text = v.asString();
        // Short ASCII texts (most values) are copied as they are, without a conversion.
        constexpr qsizetype kCorto = 256;
        if (text.size() <= kCorto) {
            char buffer[kCorto];
            const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
            qsizetype i = 0;
            for (; i < text.size() && p[i] < 0x80; ++i)
                buffer[i] = char(p[i]);
            if (i == text.size()) {
                sqlite3_bind_text(stmt, index, buffer, int(i), SQLITE_TRANSIENT);
                break;
            }
        }
        const QByteArray b = text.toUtf8();
        sqlite3_bind_text(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

QString standardText(int number)
{
    switch (number) {
    case errDuplicateKey:
        return QStringLiteral("No se realizaron los cambios solicitados en la tabla porque crearían valores "
                              "duplicados en el índice, clave principal o relación.");
    case errNoCurrentRecord: return QStringLiteral("No hay ningún registro activo.");
    case errFileNotFound: return QStringLiteral("No se encuentra el archivo.");
    case errDiskFull: return QStringLiteral("No hay suficiente espacio en el disco.");
    case errReadOnly:
        return QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura.");
    case errFileInUse: return QStringLiteral("No se pudo usar el archivo; ya está en uso.");
    case errTooFewParameters: return QStringLiteral("Pocos parámetros. Se esperaba un campo que no existe.");
    case errSyntax: return QStringLiteral("Error de sintaxis en la instrucción SQL.");
    case errTableNotFound:
        return QStringLiteral("El motor de base de datos no encuentra la tabla o consulta de entrada.");
    case errRelatedRecords:
        return QStringLiteral("No se puede eliminar o cambiar el registro porque la tabla incluye registros "
                              "relacionados.");
    case errMissingRelated:
        return QStringLiteral("No se puede agregar o cambiar el registro porque se necesita un registro "
                              "relacionado en otra tabla.");
    case errDatabaseExists: return QStringLiteral("La base de datos ya existe.");
    case errLocked: return QStringLiteral("No se pudo actualizar; bloqueado por otro usuario.");
    case errItemNotFound: return QStringLiteral("Elemento no encontrado en esta colección.");
    case errNullInRequired: return QStringLiteral("El campo no puede contener un valor nulo.");
    case errUnrecognizedFormat: return QStringLiteral("Formato de base de datos no reconocido.");
    default: return QStringLiteral("Error reservado del motor de base de datos.");
    }
}

namespace {
// Whether a failed write ran out of room (which the engine may tell as an I/O error).
bool noRoom(int code, int systemErrno)
{
    const int primary = code & 0xFF;
    if (primary == SQLITE_FULL || code == SQLITE_IOERR_SHMSIZE)
        return true;
    return primary == SQLITE_IOERR && rt::noRoomErrno(systemErrno);
}

// The system error of the engine call that just failed (errno set to 0 before it): the failed
// write's own when it ran out of room (the engine keeps none for the files beside a database),
// else the one the engine kept.
int systemError(sqlite3* db)
{
    const int e = errno;
    if (rt::noRoomErrno(e))
        return e;
    return db ? sqlite3_system_errno(db) : 0;
}

// The engine error number of an SQLite result code and message.
int engineNumber(int code, const QString& message, const QString& sql, int systemErrno = 0)
{
    int number = errEngineReserved;
    const int primary = code & 0xFF;
    if (message.startsWith(u'#') && message.size() > 5 && message.mid(1, 4).toInt() > 0) {
        number = message.mid(1, 4).toInt();
    } else if (noRoom(code, systemErrno)) {
        number = errDiskFull;
    } else if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE) {
        number = errDuplicateKey;
    } else if (code == SQLITE_CONSTRAINT_FOREIGNKEY) {
        number = startsWithWord(sql, "DELETE") ? errRelatedRecords : errMissingRelated;
    } else if (code == SQLITE_CONSTRAINT_NOTNULL) {
        number = errNullInRequired;
    } else if (primary == SQLITE_READONLY) {
        number = errReadOnly;
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        number = errLocked;
    } else if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        number = errUnrecognizedFormat;
    } else if (primary == SQLITE_CANTOPEN) {
        number = errFileNotFound;
    } else if (message.contains(QLatin1String("no such table"))) {
        number = errTableNotFound;
    } else if (message.contains(QLatin1String("no such column"))) {
        number = errTooFewParameters;
    } else if (message.contains(QLatin1String("syntax error")) || message.contains(QLatin1String("incomplete input"))) {
        number = errSyntax;
    }
    return number;
}

// The description of an engine error: its standard text and the engine's own message.
QString description(int number, const QString& message)
{
    QString d = standardText(number);
    if (!message.isEmpty() && !message.startsWith(u'#'))
        d += QStringLiteral(" (") + message + u')';
    return d;
}
} // namespace

void raiseSqlite(int code, const QString& message, const QString& sql, int systemErrno)
{
    const int number = engineNumber(code, message, sql, systemErrno);
    rt::throwError(number, description(number, message));
}

// ---------------------------------------------------------------- Cursor

Cursor::Cursor(sqlite3_stmt* stmt, QString sql, const Database& owner, std::vector<QString> attached)
    : m_stmt(stmt), m_db(owner.handle()), m_owner(&owner), m_sql(std::move(sql)), m_attached(std::move(attached))
{
}

// A prepared query of the cache of reads, lent to one cursor at a time.
struct LecturaGuardada {
    QString skeleton;
    sqlite3_stmt* stmt = nullptr;
    bool prestada = false;  // a cursor reads with it
    bool guardada = true;   // still in the cache; otherwise its last cursor finalises it
};

Cursor::Cursor(Cursor&& o) noexcept
    : m_stmt(o.m_stmt), m_db(o.m_db), m_owner(o.m_owner), m_sql(std::move(o.m_sql)), m_attached(std::move(o.m_attached)),
      m_guardada(std::move(o.m_guardada))
{
    o.m_stmt = nullptr;
    o.m_attached.clear();
}

Cursor::~Cursor()
{
    if (m_stmt && m_guardada && m_guardada->guardada) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_guardada->prestada = false;
    } else if (m_stmt) {
        sqlite3_finalize(m_stmt);
    }
    for (const QString& alias : m_attached)
        sqlite3_exec(m_db, utf8(QStringLiteral("DETACH DATABASE ") + alias).constData(), nullptr, nullptr, nullptr);
}

bool Cursor::next()
{
    errno = 0;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_owner->raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), m_sql, systemError(m_db));
}

int Cursor::fieldCount() const { return sqlite3_column_count(m_stmt); }

QString Cursor::fieldName(int index) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, index)); }

bool Cursor::isNull(int index) const { return sqlite3_column_type(m_stmt, index) == SQLITE_NULL; }

namespace {
// A real as text with fifteen significant digits ("%.15g"). Reals that are a whole number
// of millionths (the amounts and quantities the databases hold) are written directly; any
// other is left to the general conversion.
QString realText(double v)
{
    const double a = std::fabs(v);
    if (a >= 1e-3 && a < 1e15) {
        static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
        for (int k = 0; k <= 6; ++k) {
            const double m = a * kScale[k];
            if (m >= 1e15)
                break;
            if (m != std::floor(m))
                continue;
            const std::int64_t whole = std::int64_t(m);
            std::int64_t unit = 1;
            for (int j = 0; j < k; ++j)
                unit *= 10;
            QString out;
            if (v < 0)
                out += u'-';
            out += QString::number(whole / unit);
            std::int64_t frac = whole % unit;
            if (frac != 0) {
                int digits = k;
                while (frac % 10 == 0) {
                    frac /= 10;
                    --digits;
                }
                out += u'.';
                const QString f = QString::number(frac);
                out += QString(digits - f.size(), u'0');
                out += f;
            }
            return out;
        }
    }
    return QString::number(v, 'g', 15);
}
} // namespace

QString Cursor::text(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT: return realText(sqlite3_column_double(m_stmt, index));
    default: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return QString::fromUtf8(t, sqlite3_column_bytes(m_stmt, index));
    }
    }
}

rt::Variant Cursor::value(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_NULL: return rt::Variant::null();
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(m_stmt, index);
        if (v >= INT32_MIN && v <= INT32_MAX)
            return rt::Variant(std::int32_t(v));
        return rt::Variant(double(v));
    }
    case SQLITE_FLOAT: return rt::Variant(sqlite3_column_double(m_stmt, index));
    default: return rt::Variant(text(index));
    }
}

// ---------------------------------------------------------------- Recordset

int Recordset::fieldIndex(const QString& name) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const rt::Variant& Recordset::value(int index) const
{
    if (m_pos < 0 || m_pos >= recordCount())
        rt::throwError(errNoCurrentRecord, standardText(errNoCurrentRecord));
    if (index < 0 || index >= fieldCount())
        rt::throwError(errItemNotFound, standardText(errItemNotFound));
    return m_rows[std::size_t(m_pos)][std::size_t(index)];
}

const rt::Variant& Recordset::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        rt::throwError(errItemNotFound, standardText(errItemNotFound) + QStringLiteral(" (") + name + u')');
    return value(i);
}

// ---------------------------------------------------------------- Database

namespace {
// The files the engine keeps beside a database (its journal, shared memory and lock files) follow
// the rule of the data folder's writes as files made anew.
void guardCompanions(const QString& path)
{
    for (const char* companion : {"-wal", "-shm", "-journal", ".lck"})
        rt::guardWrite(path + QLatin1String(companion), rt::WriteKind::Replace);
}

[[noreturn]] void unrecognised(const QString& path)
{
    rt::throwError(errUnrecognizedFormat, standardText(errUnrecognizedFormat) +
                                              QStringLiteral(" (El archivo '%1' no es una base de datos.)").arg(path));
}

// Raises again the error being handled while a database that is there was opened: a full or
// read-only disk is told by its own text, naming the file. (A file the engine could not open
// beside it, its shared memory, in a folder that cannot be written is the read-only disk.)
[[noreturn]] void failedOpening(const QString& path)
{
    rt::CaughtError e = rt::currentError();
    if (e.number == errFileNotFound &&
        ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) != 0)
        e.number = errReadOnly;
    if (e.number == errDiskFull || e.number == errReadOnly)
        rt::throwError(e.number, standardText(e.number) + QStringLiteral(" ('%1')").arg(path));
    throw;
}
} // namespace

std::shared_ptr<Database> Database::open(const QString& path, bool exclusive, bool readOnly)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        rt::throwError(errFileNotFound, QStringLiteral("No se encuentra el archivo '%1'.").arg(path));
    // An empty file is no database: the engine would take it for a new one and write it (a
    // database whose pages are all still in its write-ahead log is one). The file is not opened
    // here: closing a descriptor of a file would drop the engine's locks on it held by other
    // connections of this process.
    if (info.size() == 0 && QFileInfo(path + QStringLiteral("-wal")).size() == 0)
        unrecognised(path);
    // A database opened writable is changed where it is: never through a link leading out of the
    // data folder.
    if (!readOnly)
        rt::guardWrite(path, rt::WriteKind::InPlace);
    guardCompanions(path);
    std::shared_ptr<Database> d(new Database);
    d->m_path = path;
    d->m_exclusive = exclusive;
    d->m_readOnly = readOnly;
    d->m_lockFd = takeLock(path, exclusive);
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    errno = 0;
    const int rc = sqlite3_open_v2(utf8(path).constData(), &d->m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = d->m_db ? QString::fromUtf8(sqlite3_errmsg(d->m_db)) : QString();
        const int sistema = systemError(d->m_db);
        d->close();
        try {
            raiseSqlite(rc, msg, {}, sistema);
        } catch (...) {
            failedOpening(path);
        }
    }
    sqlite3_extended_result_codes(d->m_db, 1);
    sqlite3_busy_timeout(d->m_db, kBusyTimeoutMs);
    jet::registerOn(d->m_db);
    // The first statements read the file's header: a file that is no database fails here,
    // before anything is written to it, and is named. The engine's files beside it are made
    // then: a disk that is full or read-only fails here too.
    try {
        d->runTranslated(QStringLiteral("PRAGMA foreign_keys = ON"));
        d->query(QStringLiteral("SELECT count(*) FROM sqlite_master")).next();
        if (!readOnly)
            d->query(QStringLiteral("PRAGMA journal_mode = WAL")).next();
    } catch (...) {
        d->close();
        if (rt::currentError().number == errUnrecognizedFormat)
            unrecognised(path);
        failedOpening(path);
    }
    return d;
}

std::shared_ptr<Database> Database::create(const QString& path)
{
    if (QFileInfo::exists(path))
        rt::throwError(errDatabaseExists, standardText(errDatabaseExists) + QStringLiteral(" (") + path + u')');
    rt::guardWrite(path, rt::WriteKind::Replace);
    guardCompanions(path);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(utf8(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const QString msg = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString();
    if (rc == SQLITE_OK)
        sqlite3_exec(raw, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);  // writes the file
    sqlite3_close(raw);
    if (rc != SQLITE_OK)
        raiseSqlite(rc, msg, {});
    return open(path, true, false);
}

Database::~Database() { close(); }

void Database::close()
{
    clearCache();
    m_transaction = false;
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    if (m_lockFd >= 0) {
        ::flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

void Database::requireOpen() const
{
    if (!m_db)
        rt::throwError(rt::errObjectRequired, QStringLiteral("La base de datos no está abierta."));
}

void Database::fail(int rc, const QString& sql) const
{
    (void)rc;
    raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), sql, systemError(m_db));
}

void Database::raise(int code, const QString& message, const QString& sql, int systemErrno) const
{
    noteFailure(code, message, sql, systemErrno);
    raiseSqlite(code, message, sql, systemErrno);
}

void Database::noteFailure(int code, const QString& message, const QString& sql, int systemErrno) const
{
    // A write past the size the process may write fails as one on a full disk does.
    m_lastFailureDiskFull = noRoom(code, systemErrno);
    // The engine may answer a failure inside a transaction by undoing the whole of it: what
    // it says is what lost the transaction.
    if (transactionLost() && m_lostNumber == 0) {
        m_lostNumber = engineNumber(code, message, sql, systemErrno);
        m_lostDescription = description(m_lostNumber, message);
    }
}

bool Database::transactionLost() const
{
    return m_transaction && m_db && sqlite3_get_autocommit(m_db);
}

void Database::refuseWhileLost() const
{
    if (transactionLost())
        refuseLost();
}

rt::CaughtError Database::lostFailure() const
{
    if (m_lostNumber == 0)
        return {errEngineReserved, description(errEngineReserved, QStringLiteral("the transaction was rolled back"))};
    return {m_lostNumber, m_lostDescription};
}

void Database::refuseLost() const
{
    const rt::CaughtError e = lostFailure();
    rt::throwError(e.number, e.description);
}

sqlite3_stmt* Database::prepare(const QString& sql, const char** tail) const
{
    const QByteArray b = utf8(sql);
    sqlite3_stmt* stmt = nullptr;
    const char* rest = nullptr;
    errno = 0;
    const int rc = sqlite3_prepare_v2(m_db, b.constData(), int(b.size()), &stmt, &rest);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    if (tail)
        *tail = rest;
    return stmt;
}

void Database::clearCache()
{
    for (CacheEntry& e : m_cache)
        sqlite3_finalize(e.stmt);
    m_cache.clear();
    for (const auto& l : m_lecturas) {
        l->guardada = false;
        if (!l->prestada)
            sqlite3_finalize(l->stmt);
    }
    m_lecturas.clear();
}

std::optional<Cursor> Database::cachedQuery(const QString& sql, const QString& translated)
{
    QString skeleton;
    std::vector<rt::Variant> values;
    if (!jet::parameteriseQuery(translated, skeleton, values))
        return std::nullopt;
    std::shared_ptr<LecturaGuardada> l;
    for (std::size_t i = 0; i < m_lecturas.size(); ++i) {
        if (m_lecturas[i]->skeleton == skeleton) {
            if (m_lecturas[i]->prestada)
                return std::nullopt;  // read by a cursor still open: this one prepares its own
            l = m_lecturas[i];
            std::rotate(m_lecturas.begin(), m_lecturas.begin() + std::ptrdiff_t(i), m_lecturas.begin() + std::ptrdiff_t(i) + 1);
            break;
        }
    }
    if (!l) {
        // A statement that does not prepare takes the general route, which reports it.
        sqlite3_stmt* stmt = nullptr;
        const QByteArray b = utf8(skeleton);
        if (sqlite3_prepare_v2(m_db, b.constData(), int(b.size()), &stmt, nullptr) != SQLITE_OK || !stmt) {
            sqlite3_finalize(stmt);
            return std::nullopt;
        }
        if (m_lecturas.size() >= kCacheSize) {
            const auto& ultima = m_lecturas.back();
            ultima->guardada = false;
            if (!ultima->prestada)
                sqlite3_finalize(ultima->stmt);
            m_lecturas.pop_back();
        }
        l = std::make_shared<LecturaGuardada>(LecturaGuardada{skeleton, stmt});
        m_lecturas.insert(m_lecturas.begin(), l);
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        bindValue(l->stmt, int(i) + 1, values[i]);
    l->prestada = true;
    Cursor cursor(l->stmt, sql, *this, {});
    cursor.m_guardada = l;
    return cursor;
}

sqlite3_stmt* Database::cachedStatement(const QString& skeleton)
{
    for (std::size_t i = 0; i < m_cache.size(); ++i) {
        if (m_cache[i].skeleton == skeleton) {
            if (i > 0)
                std::rotate(m_cache.begin(), m_cache.begin() + std::ptrdiff_t(i), m_cache.begin() + std::ptrdiff_t(i) + 1);
            return m_cache.front().stmt;
        }
    }
    const char* tail = nullptr;
    sqlite3_stmt* stmt = prepare(skeleton, &tail);
    if (!stmt)
        return nullptr;
    if (m_cache.size() >= kCacheSize) {
        sqlite3_finalize(m_cache.back().stmt);
        m_cache.pop_back();
    }
    m_cache.insert(m_cache.begin(), CacheEntry{skeleton, stmt});
    return stmt;
}

void Database::runTranslated(const QString& sql, bool cache)
{
    // Simple writes reuse a prepared statement with their values bound.
    QString skeleton;
    std::vector<rt::Variant> values;
    if (cache && jet::parameterise(sql, skeleton, values) && runCached(sql, skeleton, values))
        return;
    runEach(sql);
}

bool Database::runCached(const QString& sql, const QString& skeleton, const std::vector<rt::Variant>& values,
                         int* failure)
{
    sqlite3_stmt* stmt = cachedStatement(skeleton);
    if (!stmt)
        return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        bindValue(stmt, int(i) + 1, values[i]);
    int rc;
    errno = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(m_db);
        const int sistema = systemError(m_db);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (failure) {
            noteFailure(code, msg, sql, sistema);
            *failure = engineNumber(code, msg, sql, sistema);
            return true;
        }
        raise(code, msg, sql, sistema);
    }
    // Every use binds all of the statement's parameters, so the last ones need no clearing.
    sqlite3_reset(stmt);
    return true;
}

void Database::runEach(const QString& sql)
{
    // Anything else: each statement of the text in turn, all of them inside one savepoint
    // when there are several, so that a failure part-way undoes the earlier ones.
    const QByteArray all = utf8(sql);
    const char* p = all.constData();
    const char* end = p + all.size();
    bool wrapped = false;
    auto rollbackWrap = [&] {
        if (wrapped) {
            sqlite3_exec(m_db, "ROLLBACK TO tesva_stmt", nullptr, nullptr, nullptr);
            sqlite3_exec(m_db, "RELEASE tesva_stmt", nullptr, nullptr, nullptr);
        }
    };
    int index = 0;
    while (p < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        errno = 0;
        int rc = sqlite3_prepare_v2(m_db, p, int(end - p), &stmt, &tail);
        if (rc != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(m_db);
            const int sistema = systemError(m_db);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            rollbackWrap();
            raise(code, msg, sql, sistema);
        }
        p = tail;
        if (!stmt)
            continue;  // blanks or a lone ";"
        if (index++ == 0) {
            const char* q = tail;
            while (q < end && (*q == ' ' || *q == ';' || *q == '\n' || *q == '\r' || *q == '\t'))
                ++q;
            if (q < end) {
                sqlite3_exec(m_db, "SAVEPOINT tesva_stmt", nullptr, nullptr, nullptr);
                wrapped = true;
            }
        }
        errno = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            const int code = sqlite3_extended_errcode(m_db);
            const int sistema = systemError(m_db);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(stmt);
            rollbackWrap();
            raise(code, msg, sql, sistema);
        }
        sqlite3_finalize(stmt);
    }
    if (wrapped)
        sqlite3_exec(m_db, "RELEASE tesva_stmt", nullptr, nullptr, nullptr);
}

void Database::attach(const std::vector<QString>& paths, std::vector<QString>& aliases)
{
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!QFileInfo::exists(paths[i])) {
            detach(aliases);
            rt::throwError(errFileNotFound, QStringLiteral("No se encuentra el archivo '%1'.").arg(paths[i]));
        }
        const QString alias = QStringLiteral("tesva_ext%1").arg(i + 1);
        sqlite3_stmt* stmt = prepare(QStringLiteral("ATTACH DATABASE ? AS ") + alias);
        const QByteArray b = utf8(paths[i]);
        sqlite3_bind_text(stmt, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        errno = 0;
        const int rc = sqlite3_step(stmt);
        const int sistema = systemError(m_db);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            const int code = sqlite3_extended_errcode(m_db);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            detach(aliases);
            raise(code, msg, {}, sistema);
        }
        aliases.push_back(alias);
    }
}

void Database::detach(const std::vector<QString>& aliases)
{
    for (const QString& alias : aliases)
        sqlite3_exec(m_db, utf8(QStringLiteral("DETACH DATABASE ") + alias).constData(), nullptr, nullptr, nullptr);
}

void Database::execute(const QString& sql)
{
    run(sql, nullptr);
}

int Database::tryExecute(const QString& sql)
{
    int failure = 0;
    run(sql, &failure);
    return failure;
}

void Database::run(const QString& sql, int* failure)
{
    requireOpen();
    refuseWhileLost();
    bool cacheable = false;
    QString skeleton;
    std::vector<rt::Variant> values;
    // The values are bound and dropped before `sql` goes.
    const jet::Translation t = jet::translateBorrowing(sql, cacheable, skeleton, values);
    if (t.externalFiles.empty()) {
        if (!cacheable || !runCached(t.sql, skeleton, values, failure))
            runEach(t.sql);
        return;
    }
    std::vector<QString> aliases;
    attach(t.externalFiles, aliases);
    try {
        runTranslated(t.sql, false);
    } catch (...) {
        detach(aliases);
        throw;
    }
    detach(aliases);
}

int Database::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

Cursor Database::query(const QString& sql)
{
    return query(sql, {});
}

Cursor Database::query(const QString& sql, const std::vector<rt::Variant>& values)
{
    requireOpen();
    refuseWhileLost();
    const jet::Translation t = jet::translate(sql);
    // Simple queries without values of the caller's reuse a prepared statement.
    if (values.empty() && t.externalFiles.empty())
        if (std::optional<Cursor> c = cachedQuery(sql, t.sql))
            return std::move(*c);
    std::vector<QString> aliases;
    if (!t.externalFiles.empty())
        attach(t.externalFiles, aliases);
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    try {
        stmt = prepare(t.sql, &tail);
    } catch (...) {
        detach(aliases);
        throw;
    }
    if (!stmt) {
        detach(aliases);
        raise(SQLITE_ERROR, QStringLiteral("incomplete input"), sql, 0);
    }
    Cursor cursor(stmt, sql, *this, std::move(aliases));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int at = int(i) + 1;
        const rt::Variant& v = values[i];
        int rc = SQLITE_OK;
        switch (v.type()) {
        case rt::vbEmpty:
        case rt::vbNull: rc = sqlite3_bind_null(stmt, at); break;
        case rt::vbInteger:
        case rt::vbLong: rc = sqlite3_bind_int64(stmt, at, v.asLong()); break;
        case rt::vbBoolean: rc = sqlite3_bind_int(stmt, at, v.asBoolean() ? 1 : 0); break;
        case rt::vbDouble: rc = sqlite3_bind_double(stmt, at, v.asDouble()); break;
        case rt::vbCurrency: rc = sqlite3_bind_double(stmt, at, v.asAmount().toDouble()); break;
        default: {
            const QByteArray text = v.toText().toUtf8();
            rc = sqlite3_bind_text(stmt, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            raise(rc, QString::fromUtf8(sqlite3_errmsg(m_db)), sql, 0);
    }
    return cursor;
}

RecordsetRef Database::openRecordset(const QString& sql)
{
    return openRecordset(sql, {});
}

RecordsetRef Database::openRecordset(const QString& sql, const std::vector<rt::Variant>& values)
{
    Cursor c = query(sql, values);
    auto rs = std::make_shared<Recordset>();
    const int n = c.fieldCount();
    rs->m_fields.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        rs->m_fields.push_back(c.fieldName(i));
    while (c.next()) {
        std::vector<rt::Variant> row;
        row.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            row.push_back(c.value(i));
        rs->m_rows.push_back(std::move(row));
    }
    return rs;
}

void Database::beginTrans()
{
    requireOpen();
    // A transaction the engine undid is not followed by another until its caller has ended it:
    // what the caller goes on writing would land outside the one it believes open.
    refuseWhileLost();
    // A transaction of a writable connection takes the write lock as it begins: a save that
    // reads before it writes then waits for another copy's write (up to the busy timeout)
    // instead of failing at its first write because that copy committed in between.
    runTranslated(m_readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    m_transaction = true;
    m_lostNumber = 0;
    m_lostDescription.clear();
}

void Database::commitTrans()
{
    requireOpen();
    if (transactionLost()) {
        // Nothing of it is left to commit: it ends here, with the failure that undid it.
        m_transaction = false;
        refuseLost();
    }
    try {
        runTranslated(QStringLiteral("COMMIT"));
    } catch (...) {
        // A commit the engine answered by undoing the transaction ended it; one that left it
        // open (the file busy) waits for the caller's rollback.
        if (sqlite3_get_autocommit(m_db))
            m_transaction = false;
        throw;
    }
    m_transaction = false;
}

void Database::rollback()
{
    requireOpen();
    const bool lost = transactionLost();
    m_transaction = false;
    // The engine undid it already.
    if (lost)
        return;
    runTranslated(QStringLiteral("ROLLBACK"));
}

void Database::endFailedTransaction()
{
    if (m_db && (!sqlite3_get_autocommit(m_db) || transactionLost()))
        rt::ignoreErrors([&] { rollback(); });
}

QStringList Database::catalogue(const char* type) const
{
    requireOpen();
    QStringList names;
    sqlite3_stmt* stmt = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = ? AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name"));
    sqlite3_bind_text(stmt, 1, type, -1, SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return names;
}

QStringList Database::tableNames() const { return catalogue("table"); }
QStringList Database::queryNames() const { return catalogue("view"); }

bool Database::hasTable(const QString& name) const
{
    return tableNames().contains(name, Qt::CaseInsensitive);
}

bool Database::isIntact() const
{
    requireOpen();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    int rows = 0;
    bool ok = true;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        ++rows;
        if (!text || std::strcmp(text, "ok") != 0)
            ok = false;
    }
    sqlite3_finalize(stmt);
    return ok && rows == 1 && rc == SQLITE_DONE;
}

bool Database::hasQuery(const QString& name) const
{
    return queryNames().contains(name, Qt::CaseInsensitive);
}

QStringList Database::fieldNames(const QString& tableOrQuery) const
{
    if (!hasTable(tableOrQuery) && !hasQuery(tableOrQuery))
        rt::throwError(errItemNotFound, standardText(errItemNotFound) + QStringLiteral(" (") + tableOrQuery + u')');
    QStringList names;
    sqlite3_stmt* stmt = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    const QByteArray b = utf8(tableOrQuery);
    sqlite3_bind_text(stmt, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    if (rc != SQLITE_DONE) {
        sqlite3_finalize(stmt);
        fail(rc, tableOrQuery);
    }
    sqlite3_finalize(stmt);
    return names;
}

} // namespace db
