/*
 * Runs a write in child processes of this same executable, stops it at many places and judges what
 * each stop leaves in the folder. sweep() snapshots the prepared folder, lets one child finish to
 * learn the after state and the number of calls, then for each chosen point prepares the folder
 * again, runs a child, does the follow-up steps the options name and hands a new snapshot to
 * check(). Failures to open a file or database become text in the snapshot, so they are compared
 * like any content. The child learns its role and folder from the environment variables runChild()
 * sets.
 */
#include "KillSweep.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <dlfcn.h>
#include <random>
#include <sqlite3.h>
#include "sqlite/Database.h"

namespace rt::testing::killsafety {

namespace {

void callHook(const char* name)
{
    // Looked up at run time, so the executable links without the counting library; when it is not
    // preloaded the symbol is null and the call does nothing.
    if (void* f = dlsym(RTLD_DEFAULT, name))
        reinterpret_cast<void (*)()>(f)();
}

// SQLite's side files come and go with the moment of the kill, so they are not compared
// themselves; the database they belong to is.
bool isTransient(const QString& name)
{
    return name.endsWith("-journal") || name.endsWith("-wal") || name.endsWith("-shm");
}

// Turns a database into text that depends on its schema and rows, not on its page layout. Every
// failure text starts with "database that", the prefix check() looks for, while a good dump starts
// with "database" and a line break.
QByteArray dumpDatabase(const QString& path)
{
    // Opened through the data layer, whose collations the tables use.
    std::shared_ptr<db::Database> database;
    try {
        database = db::Database::open(path, false, false);
    } catch (...) {
    }
    if (!database)
        return "database that does not open";
    sqlite3* db = database->handle();
    QByteArray out = "database\n";
    // One line per row, each column as type, colon, hex bytes and a bar: the text "ok" gives
    // "3:6f6b|". NULL gives "5:|" and an empty text "3:|", so the two stay distinct. An SQL error
    // becomes a line of its own.
    auto rows = [&](const QByteArray& sql, bool sorted) {
        QList<QByteArray> lines;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            lines.push_back("error: " + QByteArray(sqlite3_errmsg(db)));
            return lines;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QByteArray line;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // Read before the blob, since sqlite3_column_blob may convert the value and the
                // type is undefined after a conversion.
                const int type = sqlite3_column_type(st, c);
                line += QByteArray::number(type) + ":";
                if (type != SQLITE_NULL)
                    line += QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)).toHex();
                line += "|";
            }
            lines.push_back(line);
        }
        if (rc != SQLITE_DONE)
            lines.push_back("error: " + QByteArray(sqlite3_errmsg(db)));
        sqlite3_finalize(st);
        // A SELECT without ORDER BY promises no order, so table rows are sorted to keep row order
        // from looking like a change.
        if (sorted)
            std::sort(lines.begin(), lines.end());
        return lines;
    };
    // A sound database answers with exactly one row, "ok", which the lambda has turned into hex.
    const QList<QByteArray> check = rows("PRAGMA integrity_check", false);
    if (check.size() != 1 || !check.front().endsWith(QByteArray("ok").toHex() + "|")) {
        return "database that fails its integrity check";
    }
    for (const QByteArray& t : rows("SELECT name, sql FROM sqlite_master ORDER BY type, name", false)) {
        out += t + "\n";
        // The name is the hex between "3:" and the first bar: in "3:61|..." the bar is at 4, so
        // two digits are taken, giving "a".
        const QByteArray name = QByteArray::fromHex(t.mid(2, t.indexOf('|') - 2));
        // The schema line is already in the dump; only the rows of SQLite's internal tables are
        // left out.
        if (!t.startsWith("3:") || name.startsWith("sqlite_"))
            continue;
        // Indexes, views and triggers are listed in sqlite_master too, but only tables get their
        // rows dumped.
        sqlite3_stmt* isTable = nullptr;
        sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", -1, &isTable, nullptr);
        sqlite3_bind_text(isTable, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        const bool table = sqlite3_step(isTable) == SQLITE_ROW;
        sqlite3_finalize(isTable);
        if (!table)
            continue;
        QByteArray quoted = name;
        quoted.replace("\"", "\"\"");
        for (const QByteArray& r : rows("SELECT * FROM \"" + quoted + "\"", true))
            out += "  " + r + "\n";
    }
    return out;
}

// The count stays -1 when the child leaves no count file, as when it is killed before it disarms.
struct Run {
    bool killed = false;
    int exitCode = 0;
    long count = -1;
    qint64 ms = 0;
    QString output;
};

// A positive killAt makes the child kill itself at that call; killAfterUs of zero or more kills it
// from here after that delay. With both at -1 the child runs to its end.
Run runChild(const Options& o, long killAt, int killAfterUs = -1)
{
    // A fresh folder for each run, so a count left by an earlier run is never read as this one's.
    QTemporaryDir countDir;
    const QString countFile = countDir.filePath("count");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", TESVA_KILLPOINT_LIB);
    env.insert("TESVA_KILL_CHILD", "1");
    env.insert("TESVA_KILL_FOLDER", o.folder);
    env.insert("TESVA_KILL_COUNT_FILE", countFile);
    // What a killed child leaves in its temporary folder goes with this run, unless the sweep
    // gave its children a temporary folder of its own.
    if (!env.contains("TMPDIR"))
        env.insert("TMPDIR", countDir.path());
    // Removed when unused, or a value inherited from this process's environment would kill a run
    // meant to finish.
    if (killAt > 0)
        env.insert("TESVA_KILL_AT", QString::number(killAt));
    else
        env.remove("TESVA_KILL_AT");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + o.gtestFilter});
    p.waitForStarted();
    if (killAfterUs >= 0) {
        QThread::usleep(static_cast<unsigned long>(killAfterUs));
        p.kill();
    }
    p.waitForFinished(120000);
    Run r;
    r.ms = timer.elapsed();
    // Qt reports death by a signal as CrashExit, which covers both the child's own SIGKILL and
    // p.kill().
    r.killed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.output = QString::fromLocal8Bit(p.readAll());
    QFile f(countFile);
    if (f.open(QIODevice::ReadOnly))
        r.count = f.readAll().trimmed().toLong();
    return r;
}

// A temporary file of a write that renames it into place: "<name>.<random>" beside a file
// of either state, or a temporary of such a temporary. The kill left the file itself whole;
// the temporary is only litter.
bool isTemporaryOf(const QString& name, const Snapshot& before, const Snapshot& after)
{
    // Drops one suffix at a time: "a.db.x1.y2" becomes "a.db.x1", then "a.db", which matches if
    // either state holds it.
    for (QString n = name;;) {
        const qsizetype dot = n.lastIndexOf('.');
        if (dot <= 0)
            return false;
        n = n.left(dot);
        if (before.contains(n) || after.contains(n))
            return true;
    }
}

// Sorts each file into before, after or fault, then adds one verdict for the whole run to the
// result.
void check(const Snapshot& before, const Snapshot& after, const Snapshot& now, const QString& where, Result& res)
{
    QStringList names = before.keys() + after.keys() + now.keys();
    names.sort();
    names.removeDuplicates();
    bool anyOnlyBefore = false, anyOnlyAfter = false, fault = false;
    for (const QString& n : names) {
        const bool inB = before.contains(n), inA = after.contains(n), inN = now.contains(n);
        // Absence counts as a state: a file the write creates, still missing after the kill,
        // equals its before version and not its after one.
        const bool eqB = inN == inB && (!inN || now[n] == before[n]);
        const bool eqA = inN == inA && (!inN || now[n] == after[n]);
        // Comes first, so a damaged database is a fault even where a reference snapshot holds the
        // same text.
        if (inN && (now[n].startsWith("database that"))) {
            res.faults << where + ": " + n + " is a " + QString::fromLatin1(now[n]);
            fault = true;
        } else if (inN && !inB && !inA && isTemporaryOf(n, before, after)) {
            ++res.temporaries;
        } else if (!eqB && !eqA) {
            res.faults << where + ": " + n + (inN ? (inB || inA ? " is neither its before nor its after version" : " is left over")
                                                : " is missing");
            fault = true;
        } else if (eqB && !eqA) {
            anyOnlyBefore = true;
        } else if (eqA && !eqB) {
            anyOnlyAfter = true;
        }
    }
    // A run with a fault enters none of the three totals below. Files equal in both states decide
    // nothing, so a run with only such files counts as before.
    if (fault)
        return;
    if (anyOnlyBefore && anyOnlyAfter)
        ++res.mixed;
    else if (anyOnlyAfter)
        ++res.asAfter;
    else
        ++res.asBefore;
}

} // namespace

void arm() { callHook("tesva_kill_arm"); }
void disarm() { callHook("tesva_kill_disarm"); }
QString countingLibrary() { return QStringLiteral(TESVA_KILLPOINT_LIB); }
bool inChild() { return qEnvironmentVariableIsSet("TESVA_KILL_CHILD"); }
QString childFolder() { return qEnvironmentVariable("TESVA_KILL_FOLDER"); }

Snapshot snapshot(const QString& folder, const QStringList& litter, const Normalise& normalise)
{
    // Anchored patterns must match the whole relative path, not just a part of it.
    std::vector<QRegularExpression> skip;
    for (const QString& l : litter)
        skip.emplace_back(QRegularExpression::anchoredPattern(l));
    Snapshot s;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (isTransient(rel) || std::any_of(skip.begin(), skip.end(), [&](const auto& e) { return e.match(rel).hasMatch(); }))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            s[rel] = "file that does not open";
            continue;
        }
        const QByteArray bytes = f.readAll();
        // Closed before SQLite opens the file: under POSIX, closing any descriptor of a file drops
        // the locks the process holds on it.
        f.close();
        // The 16 bytes include the literal's closing zero, which is part of SQLite's header.
        // Databases are known by content, whatever their name.
        if (bytes.startsWith(QByteArray("SQLite format 3", 16)))
            s[rel] = dumpDatabase(path);
        else
            s[rel] = normalise ? normalise(rel, bytes) : bytes;
    }
    return s;
}

Result sweep(const Options& o)
{
    Result res;
    o.prepare();
    const Snapshot before = snapshot(o.folder, o.litter, o.normalise);
    // Prepared again so that the whole run starts from a fresh before state, as every killed run
    // does.
    o.prepare();
    const Run whole = runChild(o, -1);
    const Snapshot after = snapshot(o.folder, o.litter, o.normalise);
    // Without a positive count there are no calls to kill at, and the after snapshot cannot serve
    // as a reference.
    if (whole.killed || whole.exitCode != 0 || whole.count <= 0) {
        res.faults << "the whole run failed (" + QString::number(whole.count) + " calls): " + whole.output.right(2000);
        return res;
    }
    if (before == after)
        res.faults << "the write changed nothing";
    res.calls = whole.count;

    QList<long> points;
    for (long n = 1; n <= std::min<long>(res.calls, o.limit); ++n)
        points << n;
    // With 100 calls, a limit of 30 and 10 samples this adds 37, 44 and so on up to 100. With few
    // calls left the integer division repeats points, which unique() removes below.
    if (res.calls > o.limit)
        for (int i = 1; i <= o.samples; ++i)
            points << o.limit + (res.calls - o.limit) * i / o.samples;
    for (long n = std::max<long>(1, res.calls - o.tail + 1); o.tail > 0 && n <= res.calls; ++n)
        points << n;
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // The next start over what a kill left, when the sweep names one.
    auto nextStart = [&](const QString& where) {
        // Runs before the next start, which may repair or remove what the kill left.
        if (o.afterKill) {
            const QString fault = o.afterKill();
            if (!fault.isEmpty())
                res.faults << where + ": " + fault;
        }
        if (o.nextChild.isEmpty())
            return;
        // Only the filter changes and prepare() is not called, so this child meets the folder as
        // the kill left it.
        Options next = o;
        next.gtestFilter = o.nextChild;
        const Run r = runChild(next, -1);
        if (r.killed || r.exitCode != 0)
            res.faults << where + ": the next start failed: " + r.output.right(2000);
    };
    for (long n : points) {
        o.prepare();
        const Run r = runChild(o, n);
        // A child that makes fewer than n calls ends by itself; it is not counted as killed, but
        // its folder is still checked.
        if (r.killed)
            ++res.killed;
        const QString where = "kill at call " + QString::number(n);
        nextStart(where);
        check(before, after, snapshot(o.folder, o.litter, o.normalise), where, res);
    }

    std::mt19937 random(o.seed);
    // Microseconds from the whole run's time: 250 ms gives 250000. That time includes process
    // start, so a kill may also land before the write begins or after it ends.
    const int span = static_cast<int>(std::max<qint64>(whole.ms, 1) * 1000);
    for (int i = 0; i < o.randomRuns; ++i) {
        o.prepare();
        const int us = std::uniform_int_distribution<int>(0, span)(random);
        const Run r = runChild(o, -1, us);
        if (r.killed)
            ++res.killed;
        const QString where = "kill after " + QString::number(us) + " us";
        nextStart(where);
        check(before, after, snapshot(o.folder, o.litter, o.normalise), where, res);
    }
    return res;
}

QString describe(const Result& r)
{
    return QString("%1 calls, %2 runs killed, %3 left the state before, %4 the state after, %5 mixed, %6 temporaries left; faults:\n%7")
        .arg(r.calls).arg(r.killed).arg(r.asBefore).arg(r.asAfter).arg(r.mixed).arg(r.temporaries).arg(r.faults.join("\n"));
}

} // namespace rt::testing::killsafety
