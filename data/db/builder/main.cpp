// Builds one database file of the program folder from SQL scripts (schema and rows), through
// the program's own database layer, so that the tables get its collations and keys.
//
//   tesva_dbbuild <database file> <script.sql>...
//
// The scripts run in the order given, each as one unit. The file is built beside its target
// and moved into place only when every script ran, then compacted with a fixed page size, so
// that building twice from the same scripts gives the same bytes.
#include "runtime/Error.h"
#include "sqlite/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTextStream>
#include <sqlite3.h>
#include <cstdio>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "tesva_dbbuild: %s\n", text.toLocal8Bit().constData());
    return 1;
}

void exec(sqlite3* db, const char* sql)
{
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        const QString text = QString::fromUtf8(msg ? msg : "");
        sqlite3_free(msg);
        rt::throwError(db::errEngineReserved, text);
    }
}

// The script without its comment lines (lines that begin with "--"), which the layer's
// translation of CREATE TABLE would otherwise take for the start of the statement.
QString withoutComments(const QString& script)
{
    QStringList kept;
    for (const QString& line : script.split(u'\n'))
        if (!line.trimmed().startsWith(QStringLiteral("--")))
            kept << line;
    return kept.join(u'\n');
}

void removeBuilt(const QString& path)
{
    for (const QString& p : {path, path + QStringLiteral(".lck"), path + QStringLiteral("-wal"),
                             path + QStringLiteral("-shm"), path + QStringLiteral("-journal")})
        QFile::remove(p);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return fail(QStringLiteral("uso: tesva_dbbuild <base de datos> <guion.sql>..."));
    const QString target = args.at(1);
    const QString work = target + QStringLiteral(".build");
    QDir().mkpath(QFileInfo(target).absolutePath());
    removeBuilt(work);
    QString current;
    try {
        auto database = db::Database::create(work);
        exec(database->handle(), "PRAGMA journal_mode = DELETE");
        for (int i = 2; i < args.size(); ++i) {
            current = args.at(i);
            QFile f(current);
            if (!f.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("no se puede leer ") + current);
            database->execute(withoutComments(QString::fromUtf8(f.readAll())));
        }
        current.clear();
        exec(database->handle(), "PRAGMA page_size = 4096");
        exec(database->handle(), "VACUUM");
        database->close();
    } catch (const rt::RuntimeError& e) {
        removeBuilt(work);
        return fail(current + QStringLiteral(": ") + e.description());
    } catch (const std::exception& e) {
        removeBuilt(work);
        return fail(current + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    }
    QFile::remove(work + QStringLiteral(".lck"));
    QFile::remove(target);
    if (!QFile::rename(work, target)) {
        removeBuilt(work);
        return fail(QStringLiteral("no se puede escribir ") + target);
    }
    return 0;
}
