/*
 * Checks the SQL dialect and the database layer on top of SQLite, partly as plain functions on
 * strings and partly through real files. The database tests mostly build a file from a script in a
 * temporary directory, close it, and open it again in the mode under test; the two flags of
 * Database::open are exclusive and read-only. Failures are compared by number through errorOf(),
 * and rows by the text of their first column through column(). Locking between processes is tested
 * with a forked child, which tells the parent through a pipe when it holds the file. The last test
 * runs on a deliberately small disk.
 */
#include "sqlite/Database.h"
#include "sqlite/JetSql.h"
#include "runtime/Fold.h"
#include "runtime/Error.h"
#include "testing/SmallDisk.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using db::Database;

namespace {

// Owns the directory of one test, which is removed with its files when the object goes. Declare it
// before the connections, so that they are destroyed first and no file is deleted under an open
// one.
struct Scratch {
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.path() + "/" + name; }
    // A new database built from a script, closed again.
    QString make(const QString& name, const QString& script)
    {
        // The connection is closed before the path is handed out, so a test can open the file
        // exclusively or fork without one left over.
        const QString path = file(name);
        auto d = Database::create(path);
        d->execute(script);
        d->close();
        return path;
    }
};

// Gives the number of the RuntimeError that `f` raises, or 0 when it returns normally. Exceptions
// of other types pass through and fail the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// Reads the query to its end and returns the first column as text. The cursor is gone on return,
// so no read stays open behind the caller; errors pass out to be caught by errorOf().
QStringList column(Database& d, const QString& sql)
{
    QStringList out;
    auto c = d.query(sql);
    while (c.next())
        out << c.text(0);
    return out;
}

} // namespace

TEST(JetSql, TranslatesTheDialectOutsideLiteralsOnly)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT TOP 1 * FROM [T]", "SELECT * FROM [T] LIMIT 1"},
        {"SELECT DISTINCT TOP 5 [A] FROM T ORDER BY [A];", "SELECT DISTINCT [A] FROM T ORDER BY [A] LIMIT 5;"},
        {"SELECT A FROM T WHERE A IN (SELECT TOP 2 B FROM U) ", "SELECT A FROM T WHERE A IN (SELECT B FROM U LIMIT 2) "},
        {"DELETE * FROM [T]", "DELETE FROM [T]"},
        {"delete   *  from T WHERE A='DELETE * FROM'", "delete   from T WHERE A='DELETE * FROM'"},
        {"SELECT 'TOP 1' FROM T", "SELECT 'TOP 1' FROM T"},
        {"INSERT INTO [T] IN 'C:/a b/O''K.mdb' SELECT * FROM [T]",
         "INSERT INTO tesva_ext1.[T] SELECT * FROM [T]"},
        {"SELECT A FROM T WHERE A IN ('x')", "SELECT A FROM T WHERE A IN ('x')"},
    };
    // LIMIT must land at the end of its own SELECT: before a closing ";" in one case and before
    // the ")" of a sub-select in another. An IN followed by a parenthesis is the ordinary operator
    // and stays as it is.
    for (const Case& c : cases)
        EXPECT_EQ(db::jet::translate(c.in).sql, QString(c.out)) << c.in;
    // The SQL names the file by its alias only; its path comes back separately, with the doubled
    // quote undone so that it can be opened.
    EXPECT_EQ(db::jet::translate("INSERT INTO [T] IN 'C:/a b/O''K.mdb' SELECT * FROM [T]").externalFiles,
              std::vector<QString>{"C:/a b/O'K.mdb"});
}

// Simple writes become a skeleton with "?" for their literals and the literals' values;
// numbers keep the type and value the engine would give them; anything else is refused.
TEST(JetSql, ParameterisesSimpleWritesOnly)
{
    QString skeleton;
    std::vector<rt::Variant> values;
    // ASSERT rather than EXPECT, since the lines below index into `values`.
    ASSERT_TRUE(db::jet::parameterise("INSERT INTO [T] ([A], [B], [C]) VALUES (12, 'it''s', 3.25)", skeleton, values));
    EXPECT_EQ(skeleton, "INSERT INTO [T] ([A], [B], [C]) VALUES (?, ?, ?)");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], rt::Variant(std::int32_t(12)));
    EXPECT_EQ(values[1], rt::Variant(QString("it's")));
    EXPECT_EQ(values[2], rt::Variant(3.25));
    ASSERT_TRUE(db::jet::parameterise("UPDATE T SET A = 1 WHERE B = 'x'", skeleton, values));
    EXPECT_EQ(skeleton, "UPDATE T SET A = ? WHERE B = ?");

    // 2147483647 is the largest whole number of 32 bits and still counts as whole; the next one,
    // 2147483648, is among the refused statements further down.
    struct Case {
        const char* number;
        int type;  // 3 whole, 5 real
    } numbers[] = {{"0", 3},         {"007", 3},         {"2147483647", 3}, {"0.1", 5},   {"1234.5679", 5},
                   {"99999999999.0001", 5}, {"123456789012.345678", 5}, {"1e3", 5}, {"1.5e-2", 5}, {".5", 5},
                   {"0.30000000000000004", 5}};
    for (const Case& c : numbers) {
        const QString n = QString::fromLatin1(c.number);
        ASSERT_TRUE(db::jet::parameterise("DELETE FROM T WHERE A = " + n, skeleton, values)) << c.number;
        // The same vector serves each call, so a size of 1 also shows that the values of the call
        // before were dropped.
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(int(values[0].type()), c.type) << c.number;
        // Whole numbers are read in base ten, so "007" is 7. Reals must equal Qt's own reading bit
        // for bit: 0.30000000000000004 has to stay distinct from 0.3.
        if (c.type == 3)
            EXPECT_EQ(values[0].asLong(), n.toInt()) << c.number;
        else
            EXPECT_EQ(values[0].asDouble(), n.toDouble()) << c.number;
    }
    // Refused here are a read, a write fed by a SELECT, an IN list, a whole number beyond 32 bits
    // and a text of two statements.
    for (const char* refused : {"SELECT 1", "INSERT INTO T SELECT * FROM U", "DELETE FROM T WHERE A IN (1, 2)",
                                "DELETE FROM T WHERE A = 2147483648", "UPDATE T SET A = 1; DELETE FROM U"})
        EXPECT_FALSE(db::jet::parameterise(refused, skeleton, values)) << refused;
}

// The one-pass translation of a statement for the cache answers what translating it and then
// parameterising the result would, whatever the statement's form.
TEST(JetSql, TranslationForTheCacheAgreesWithTranslateThenParameterise)
{
    // The list leans on the edges of the tokenizer: quotes and brackets left open, runs of doubled
    // quotes, names with accents or "$", "1abc" as a name, numbers near the limits of a whole or
    // exact value, a no-break space, and empty or blank texts.
    for (const char* sql :
         {"INSERT INTO [T] ([A], [B]) VALUES (12, 'it''s')", "  insert into t (a) values ('')",
          "INSERT INTO [Tabla Ñ] ([Año]) VALUES ('''', 'a''''b', 'ü')", "UPDATE T SET A = -1.5, B = 'x' WHERE C = .5",
          "UPDATE T SET Añ = 1", "UPDATE T SET A = 1e3", "UPDATE T SET A = 1abc", "UPDATE T SET \"A\" = 2",
          "DELETE * FROM T WHERE A = 1", "DELETE FROM T WHERE A = 2147483648", "DELETE FROM T WHERE A = 'x",
          "DELETE FROM [T WHERE A = 1", "INSERT INTO T IN 'x.mdb' VALUES (1)", "UPDATE T SET A = 1; DELETE FROM U",
          "SELECT TOP 1 * FROM T", "DELETE FROM T WHERE A\u00A0= 1", "INSERT INTO T VALUES (1)\t\r\n",
          "  'x'", " [T]", "", "   ", "Insert Into t VALUES (1)", "INSERTÑ INTO T VALUES (1)", "delete from t where a in (1)",
          "UPDATE T SET A = 'x'''", "UPDATE T SET A = 'x''", "UPDATE T SET A = ''''''", "UPDATE T SET A$1 = 2",
          "UPDATE T SET A = 12345678901234.5", "UPDATE T SET A = 123456789012345.6", "UPDATE T SET A = 1.2.3",
          "UPDATE T SET A = 999999999999999999", "UPDATE T SET A = 4294967296", "UPDATE T SET A = 1."}) {
        const QString text = QString::fromUtf8(sql);
        bool cacheable = false;
        QString skeleton, expectedSkeleton;
        std::vector<rt::Variant> values, expectedValues;
        const db::jet::Translation t = db::jet::translate(text, cacheable, skeleton, values);
        // Checked before the cacheable test below, so statements that cannot be cached must still
        // be translated alike.
        EXPECT_EQ(t.sql, db::jet::translate(text).sql) << sql;
        // The expected answer is computed from the translated text, not the original: "DELETE *
        // FROM T" is judged as "DELETE FROM T".
        const bool expected = db::jet::parameterise(t.sql, expectedSkeleton, expectedValues);
        ASSERT_EQ(cacheable, expected) << sql;
        // For a refused statement nothing is promised about the skeleton and the values, so they
        // are not compared.
        if (!expected)
            continue;
        EXPECT_EQ(skeleton, expectedSkeleton) << sql;
        ASSERT_EQ(values.size(), expectedValues.size()) << sql;
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i], expectedValues[i]) << sql;
            // The type is compared on its own, so the check does not depend on how Variant
            // equality treats a whole and a real of the same value.
            EXPECT_EQ(values[i].type(), expectedValues[i].type()) << sql;
        }
        QString borrowedSkeleton;
        std::vector<rt::Variant> borrowed;
        // The borrowed texts may point into `text`, which therefore has to live until the
        // comparison below. `cacheable` is read after the call has set it, because && evaluates
        // its left side first.
        ASSERT_TRUE(db::jet::translateBorrowing(text, cacheable, borrowedSkeleton, borrowed).sql == t.sql && cacheable)
            << sql;
        EXPECT_EQ(borrowedSkeleton, skeleton) << sql;
        EXPECT_EQ(borrowed, values) << sql;
    }
}

TEST(JetSql, LikeUsesTheEngineWildcardsWithoutCaseOrAccents)
{
    struct Case {
        const char* value;
        const char* pattern;
        bool match;
    } cases[] = {
        {"xaby", "*ab*", true},  {"AB", "*ab*", true},      {"xay", "*ab*", false},
        {"ab", "?b", true},      {"b", "?b", false},        {"a1", "a#", true},
        {"ax", "a#", false},     {"bx", "[a-c]x", true},    {"dx", "[a-c]x", false},
        {"dx", "[!a-c]x", true}, {"50%", "50%", true},      {"500", "50%", false},
        {"a_b", "a_b", true},    {"axb", "a_b", false},     {"ÁLAVA", "*ala*", true},
        {"Peña", "PEÑ*", true},  {"Pena", "peñ*", false},   {"O'BRIEN", "*O'B*", true},
        {"*", "[*]", true},      {"x", "[*]", false},       {"", "*", true},
    };
    // Accents are ignored but ñ is a letter of its own, so "Peña" matches "PEÑ*" while "Pena" does
    // not match "peñ*". "%" and "_" stand for themselves, and "[*]" is the way to ask for a real
    // star.
    for (const Case& c : cases)
        EXPECT_EQ(db::jet::like(c.value, c.pattern), c.match) << c.value << " LIKE " << c.pattern;
}

TEST(JetSql, FoldingOrdersAsciiAndOtherLettersAlike)
{
    struct Caso {
        const char* a;
        const char* b;
        int signo;
    } casos[] = {
        {"abc", "ABC", 0},     {"abc", "ABD", -1},   {"Ávila", "AVILA", 0}, {"ávila", "avilb", -1},
        {"ña", "nz", 1},       {"ña", "oa", -1},     {"aÑ", "AN", 1},       {"a-b", "A_B", -1},
        {"x", "xa", -1},       {"", "", 0},          {"B48", "b48", 0},     {"MUÑOZ", "munoz", 1},
        {"zeta", "Zéta", 0},   {"1", "A", -1},       {"[", "a", 1},         {"peña", "PEÑA", 0},
    };
    // Only the sign of a comparison has a meaning, so any result is reduced to -1, 0 or 1 before
    // it is compared.
    auto signo = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    // "[" sorting after "a" pins down how letters weigh: in ASCII "[" lies between the capitals
    // and the small letters, so letters must count as capitals.
    for (const Caso& c : casos) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(signo(rt::foldCompare(a, b)), c.signo) << c.a << " " << c.b;
        // Swapping the operands must flip the sign. Sorting and index searches rely on this, and
        // SQLite calls the collation with either order.
        EXPECT_EQ(signo(rt::foldCompare(b, a)), -c.signo) << c.b << " " << c.a;
    }
}

TEST(JetSql, CDateReadsDayMonthYearTextsAndDayNumbers)
{
    EXPECT_EQ(db::jet::cdate("05/03/2003"), "2003-03-05");
    // A year of two digits below 30 belongs to the 2000s, so 03 becomes 2003.
    EXPECT_EQ(db::jet::cdate("5-3-03"), "2003-03-05");
    EXPECT_EQ(db::jet::cdate("2003-03-05"), "2003-03-05");
    // The time is checked and then dropped; the result is the date alone.
    EXPECT_EQ(db::jet::cdate("31/12/1999 10:30:00"), "1999-12-31");
    // A day the month does not have gives an empty result; it is not carried over into March.
    EXPECT_EQ(db::jet::cdate("31/02/2003"), "");
    EXPECT_EQ(db::jet::cdate("abc"), "");
}

TEST(Database, TextColumnsCompareSortAndGroupWithoutCaseOrAccents)
{
    Scratch s;
    const QString path = s.make("t.mdb",
        "CREATE TABLE P (N TEXT COLLATE FOLD PRIMARY KEY);"
        "CREATE TABLE R (V TEXT COLLATE FOLD);"
        "INSERT INTO R VALUES ('álava'),('ALAVA'),('Alava'),('Peña'),('PEÑA'),('pena'),('Zamora'),('ávila');");
    auto d = Database::open(path, false, false);
    // The eight rows fall into five groups: three spellings of álava, then ávila, pena, two of
    // peña, and Zamora.
    EXPECT_EQ(column(*d, "SELECT V FROM R GROUP BY V ORDER BY V").size(), 5);
    EXPECT_EQ(column(*d, "SELECT count(*) FROM R WHERE V = 'ALAVA'"), QStringList{"3"});
    EXPECT_EQ(column(*d, "SELECT count(*) FROM R WHERE V = 'peña'"), QStringList{"2"});
    EXPECT_EQ(column(*d, "SELECT count(*) FROM (SELECT DISTINCT V FROM R)"), QStringList{"5"});
    // The spellings within a group are equal under FOLD, so min(V) returns one of them, here the
    // accented one. UCase keeps the accent, and the order shows ñ sorted after n.
    const QStringList order = column(*d, "SELECT UCase(min(V)) FROM R GROUP BY V ORDER BY V");
    EXPECT_EQ(order, (QStringList{"ÁLAVA", "ÁVILA", "PENA", "PEÑA", "ZAMORA"}));
    // The key of a folded column refuses a value differing only in case or accents.
    d->execute("INSERT INTO P VALUES ('Muñoz')");
    // MUÑOZ collides with Muñoz because only the case differs, while MUNOZ on the next line is a
    // different key because n and ñ are separate letters.
    EXPECT_EQ(errorOf([&] { d->execute("INSERT INTO P VALUES ('MUÑOZ')"); }), db::errDuplicateKey);
    EXPECT_EQ(errorOf([&] { d->execute("INSERT INTO P VALUES ('MUNOZ')"); }), 0);
    // The dialect runs as SQL: TOP, LIKE with "*", CDate, UCase, DELETE *.
    EXPECT_EQ(column(*d, "SELECT TOP 1 V FROM R WHERE V LIKE '*AV*' ORDER BY V DESC"), QStringList{"ávila"});
    EXPECT_EQ(column(*d, "SELECT count(*) FROM R WHERE V LIKE '*ab*'"), QStringList{"0"});
    // CDate turns the text into "2003-03-05", and dates written year first compare correctly as
    // plain text.
    EXPECT_EQ(column(*d, "SELECT CDATE('05/03/2003') > '2003-03-04'"), QStringList{"1"});
    // The number comes from the message of the SQL error that CDate raises, so it has to survive
    // the way through SQLite.
    EXPECT_EQ(errorOf([&] { column(*d, "SELECT CDATE('no')"); }), 3464);
    d->execute("DELETE * FROM R");
    EXPECT_EQ(column(*d, "SELECT count(*) FROM R"), QStringList{"0"});
}

TEST(Database, FailuresCarryTheEngineNumbersAndChangeNothing)
{
    Scratch s;
    // The two tables give one way to break each rule: a key, a required column, and a reference
    // from DECLARANTE to PERSONAS.
    const QString path = s.make("t.mdb",
        "CREATE TABLE PERSONAS (NIF TEXT COLLATE FOLD PRIMARY KEY, NOMBRE TEXT COLLATE FOLD NOT NULL);"
        "CREATE TABLE DECLARANTE (NIF TEXT COLLATE FOLD PRIMARY KEY REFERENCES PERSONAS(NIF));"
        "INSERT INTO PERSONAS VALUES ('1','A');");
    auto d = Database::open(path, false, false);
    // The table is run twice, through execute() and later through tryExecute(). Its statements
    // must therefore go on failing for the same reason after the rows added in between.
    struct Case {
        const char* sql;
        int number;
    } cases[] = {
        {"INSERT INTO PERSONAS VALUES ('1','B')", db::errDuplicateKey},
        {"INSERT INTO DECLARANTE VALUES ('2')", db::errMissingRelated},
        {"INSERT INTO PERSONAS (NIF) VALUES ('3')", db::errNullInRequired},
        {"SELECT * FROM NADA", db::errTableNotFound},
        {"SELECT NADA FROM PERSONAS", db::errTooFewParameters},
        {"SELEC x", db::errSyntax},
        // A text of several statements fails whole.
        {"INSERT INTO PERSONAS VALUES ('4','D'); INSERT INTO PERSONAS VALUES ('1','E')", db::errDuplicateKey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { d->execute(c.sql); }), c.number) << c.sql;
    d->execute("INSERT INTO DECLARANTE VALUES ('1')");
    // Person 1 is now referred to by DECLARANTE, so removing it would leave that row without its
    // parent.
    EXPECT_EQ(errorOf([&] { d->execute("DELETE FROM PERSONAS WHERE NIF='1'"); }), db::errRelatedRecords);
    // Only the first person is left: row 4, inserted by the first half of the two-statement text,
    // was undone when the second half failed.
    EXPECT_EQ(column(*d, "SELECT NIF FROM PERSONAS"), QStringList{"1"});
    // The same write again with other values (the statement is reused) after a failure.
    d->execute("INSERT INTO PERSONAS VALUES ('5','x''y')");
    // Has the same shape as the statement before but carries a real where that one had a text, so
    // a reused statement must take the new value with its new type. The text column gives it back
    // as "7.5".
    d->execute("INSERT INTO PERSONAS VALUES ('6',7.5)");
    EXPECT_EQ(column(*d, "SELECT NOMBRE FROM PERSONAS ORDER BY NIF"), (QStringList{"A", "x'y", "7.5"}));
    // A caller handling failures itself gets the same numbers: a simple write answers its
    // number, anything else raises it; either way nothing changed.
    for (const Case& c : cases) {
        // `numero` holds a number that was returned and `lanzado` one that was raised; whichever
        // is not 0 is the one to compare.
        int numero = 0;
        const int lanzado = errorOf([&] { numero = d->tryExecute(c.sql); });
        EXPECT_EQ(numero != 0 ? numero : lanzado, c.number) << c.sql;
    }
    // Compared without errorOf(): a simple write must return its number, and an exception here
    // would fail the test.
    EXPECT_EQ(d->tryExecute("INSERT INTO PERSONAS VALUES ('1','B')"), db::errDuplicateKey);
    EXPECT_EQ(d->tryExecute("INSERT INTO PERSONAS VALUES ('8','H')"), 0);
    EXPECT_EQ(column(*d, "SELECT NOMBRE FROM PERSONAS ORDER BY NIF"), (QStringList{"A", "x'y", "7.5", "H"}));
    d->close();

    auto ro = Database::open(path, false, true);
    EXPECT_EQ(errorOf([&] { ro->execute("DELETE FROM DECLARANTE"); }), db::errReadOnly);
    EXPECT_EQ(errorOf([] { Database::open("/nonexistent/x.mdb", false, true); }), db::errFileNotFound);
    const QString junk = s.file("junk.mdb");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content is long enough to hold a whole database header, so the file has to be refused
    // for what it says and not for its length.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(errorOf([&] { Database::open(junk, false, true); }), db::errUnrecognizedFormat);
}

TEST(Database, SharingBetweenConnectionsAndProcesses)
{
    Scratch s;
    const QString path = s.make("t.mdb", "CREATE TABLE T (A INTEGER PRIMARY KEY)");
    {
        // The block closes both connections at its end; the exclusive open in the next block would
        // be refused otherwise.
        auto a = Database::open(path, false, false);
        auto b = Database::open(path, false, true);  // shared opens coexist
        // An exclusive open needs the file to itself, so it fails while the shared connections are
        // alive.
        EXPECT_EQ(errorOf([&] { Database::open(path, true, false); }), db::errFileInUse);
    }
    {
        auto x = Database::open(path, true, false);
        EXPECT_EQ(errorOf([&] { Database::open(path, false, true); }), db::errFileInUse);
        // Asking for read-only access does not help: an exclusive holder keeps out shared and
        // exclusive opens alike.
        EXPECT_EQ(errorOf([&] { Database::open(path, true, true); }), db::errFileInUse);
    }
    // Another process holding the file exclusively keeps this one out until it lets go.
    int ready[2], release[2];
    // The child writes to `ready` once it holds the file and waits on `release` until the parent
    // has made its check, so the order does not depend on timing.
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // No connection is open at this point, which matters because a SQLite connection must not be
    // carried across a fork.
    const pid_t child = fork();
    if (child == 0) {
        auto x = Database::open(path, true, false);
        char c = 1;
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        // Closed by hand, since _exit() runs no destructors. That same property keeps the child
        // from deleting the directory the parent still uses.
        x->close();
        _exit(0);
    }
    char c;
    // Blocks until the child has the file open exclusively; without this the open below could come
    // first and succeed.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(errorOf([&] { Database::open(path, false, false); }), db::errFileInUse);
    (void)!write(release[1], &c, 1);
    int status = 0;
    // Waits for the child to end, by which time it has closed the file, so the last open must
    // succeed.
    waitpid(child, &status, 0);
    EXPECT_EQ(errorOf([&] { Database::open(path, false, false); }), 0);
}


// A file that is no database (empty, text, cut short) is refused as unrecognised, naming the
// file, and left byte for byte as it was, whether opened to read or to write. (One cut short
// behind a whole header may get the engine's empty work files beside it.)
TEST(Database, AFileThatIsNoDatabaseIsRefusedAndLeftAsItWas)
{
    Scratch s;
    QFile real(s.make("real.mdb", "CREATE TABLE T (A INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    // A SQLite header is 100 bytes long, so the first 50 start like a real database and break off
    // inside the header.
    const QByteArray cabecera = real.read(50);
    const QByteArray contenidos[] = {QByteArray(), QByteArray("[DECLARANTE]\r\nNIF=1\r\n"), cabecera};
    for (const QByteArray& contenido : contenidos) {
        for (const bool soloLectura : {false, true}) {
            const QString path = s.file("no.mdb");
            QFile f(path);
            // The same path is used in each round, so the file is truncated and written afresh.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(contenido);
            f.close();
            try {
                Database::open(path, false, soloLectura);
                // Reached only when the open did not throw. The failure is recorded and the
                // remaining contents are still tried.
                ADD_FAILURE() << "opened " << contenido.toStdString();
            } catch (...) {
                // Turns the exception being handled into its number and description, so it has to
                // be called inside the catch block.
                const rt::CaughtError e = rt::currentError();
                EXPECT_EQ(e.number, db::errUnrecognizedFormat) << contenido.toStdString();
                EXPECT_TRUE(e.description.startsWith("Formato de base de datos no reconocido")) << e.description.toStdString();
                EXPECT_TRUE(e.description.contains(path)) << e.description.toStdString();
            }
            // Read back after the refusal to show that the attempt wrote nothing into the file,
            // even when it was opened for writing.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), contenido);
            f.close();
            EXPECT_FALSE(QFile::exists(path + "-journal"));
        }
    }
}

// A transaction that reads before it writes, begun while another process writes, waits for
// that write and then works on what it committed.
TEST(Database, ATransactionWaitsForAnotherProcesssWrite)
{
    Scratch s;
    const QString path = s.make("t.mdb", "CREATE TABLE T (A INTEGER PRIMARY KEY); INSERT INTO T VALUES (1)");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        auto x = Database::open(path, false, false);
        x->beginTrans();
        // The insert makes sure the child really holds the write lock before it signals; its row
        // stays uncommitted during the sleep below.
        x->execute("INSERT INTO T VALUES (2)");
        char c = 1;
        (void)!write(ready[1], &c, 1);
        // Holds the write open for 0.3 seconds, time for the parent to run into it.
        usleep(300000);
        x->commitTrans();
        x->close();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    auto d = Database::open(path, false, false);
    EXPECT_EQ(errorOf([&] {
                  d->beginTrans();
                  // The read has to see the child's row: with 2 as the largest value it inserts 3.
                  // Had it read before the child's commit, it would have found 1 and tried to
                  // insert a second 2.
                  const QString siguiente = QString::number(column(*d, "SELECT max(A) FROM T").front().toInt() + 1);
                  d->execute("INSERT INTO T VALUES (" + siguiente + ")");
                  d->commitTrans();
              }),
              0);
    int status = 0;
    waitpid(child, &status, 0);
    // Holds just the two committed writes in sequence, neither lost nor repeated.
    EXPECT_EQ(column(*d, "SELECT A FROM T ORDER BY A"), (QStringList{"1", "2", "3"}));
}
TEST(Database, AReaderAndAWriterWorkAtOnce)
{
    Scratch s;
    const QString path = s.make("t.mdb", "CREATE TABLE T (A INTEGER PRIMARY KEY); INSERT INTO T VALUES (1)");
    auto writer = Database::open(path, false, false);
    auto reader = Database::open(path, false, true);
    writer->beginTrans();
    writer->execute("INSERT INTO T VALUES (2)");
    // The reader is not held up by the open transaction and sees the last committed state, without
    // row 2.
    EXPECT_EQ(column(*reader, "SELECT count(*) FROM T"), QStringList{"1"});
    writer->commitTrans();
    // The same connection sees the new row in its next read, because the cursor of the first one
    // is already finished.
    EXPECT_EQ(column(*reader, "SELECT count(*) FROM T"), QStringList{"2"});
}

TEST(Database, RecordsetsCatalogueAndOtherFiles)
{
    Scratch s;
    // The values are picked for what conversion could spoil: spaces around a text, a real without
    // decimals, and a null.
    const QString src = s.make("src.mdb",
        "CREATE TABLE T (A TEXT COLLATE FOLD PRIMARY KEY, B REAL, C INTEGER);"
        "INSERT INTO T VALUES (' x ', 1.0, NULL), ('y', 2.25, 7);"
        "CREATE VIEW V AS SELECT A, C FROM T;");
    // The apostrophe in the file name is deliberate: it has to be doubled in the SQL text further
    // down and undone again before the file is attached.
    const QString dst = s.make("O'Dst.mdb", "CREATE TABLE T (A TEXT COLLATE FOLD PRIMARY KEY, B REAL, C INTEGER);");
    auto d = Database::open(src, false, false);
    auto rs = d->openRecordset("SELECT * FROM T ORDER BY A");
    ASSERT_EQ(rs->recordCount(), 2);
    // Fields are found without regard to case, and the spaces around the text are kept.
    EXPECT_EQ(rs->value("a").toText(), " x ");
    // A whole value in a REAL column reads as "1", not "1.0".
    EXPECT_EQ(rs->value(1).toText(), "1");
    EXPECT_TRUE(rs->value("C").isNull());
    rs->moveNext();
    EXPECT_EQ(rs->value("B").toText(), "2.25");
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    // Past the last row there is no current record, and reading a field raises 3021 instead of
    // returning an empty value.
    EXPECT_EQ(errorOf([&] { rs->value(0); }), 3021);

    // Tables and views are listed apart; the views count as queries.
    EXPECT_EQ(d->tableNames(), QStringList{"T"});
    EXPECT_EQ(d->queryNames(), QStringList{"V"});
    EXPECT_TRUE(d->hasQuery("v"));
    EXPECT_EQ(d->fieldNames("v"), (QStringList{"A", "C"}));
    EXPECT_EQ(errorOf([&] { d->fieldNames("W"); }), db::errItemNotFound);

    QString quoted = dst;
    quoted.replace("'", "''");
    d->execute("INSERT INTO [T] IN '" + quoted + "' SELECT * FROM [T]");
    // The source is closed and the target opened on its own, so the rows read next come from the
    // other file itself.
    d->close();
    auto out = Database::open(dst, false, true);
    EXPECT_EQ(column(*out, "SELECT A FROM T ORDER BY A"), (QStringList{" x ", "y"}));
}

// Reals read as text carry fifteen significant digits, shortest form, whatever their size,
// sign or number of decimals.
TEST(Cursor, RealsReadAsTextWithFifteenDigits)
{
    Scratch s;
    auto d = Database::create(s.file("reales.db"));
    d->execute("CREATE TABLE R (V REAL)");
    std::vector<double> values;
    for (double base : {0.0, 1e-7, 0.000123, 0.001, 0.05, 0.1, 0.25, 1.0, 3.5, 12.345, 99.995, 1234.5678, 25000.25,
                        123456.789012, 1e9 + 0.5, 999999999999999.0, 1e15, 1e16, 1.0 / 3.0, 2.0 / 3.0, 1e300})
        for (double sign : {1.0, -1.0}) {
            // Each base gives two values for each sign: itself, and a multiple with an offset that
            // fills up the decimals.
            values.push_back(sign * base);
            values.push_back(sign * base * 7.0 + 0.01);
        }
    for (int i = 0; i < 2000; ++i)
        values.push_back(i * 0.25 + i % 10 - 3 + i * 0.001);
    // One transaction for the 2084 inserts, which would otherwise be committed one at a time.
    d->beginTrans();
    for (double v : values)
        d->execute(QStringLiteral("INSERT INTO R VALUES (%1)").arg(QString::number(v, 'g', 17)));
    d->commitTrans();
    // The rows have to come back in the order of insertion, because row i is compared with
    // values[i].
    auto c = d->query("SELECT V FROM R ORDER BY ROWID");
    std::size_t i = 0;
    while (c.next()) {
        ASSERT_LT(i, values.size());
        // The value was written with 17 significant digits, enough to restore a double exactly, so
        // a difference here comes from the reading side. For 1/3 the expected text has fifteen
        // threes after the point.
        EXPECT_EQ(c.text(0), QString::number(values[i], 'g', 15)) << QString::number(values[i], 'g', 17).toStdString();
        ++i;
    }
    // Catches a result that ends early, which the loop alone would not notice.
    EXPECT_EQ(i, values.size());
}

TEST(Database, TextColumnsWithoutACollationFoldToo)
{
    Scratch s;
    const QString path = s.make("f.mdb",
        "CREATE TABLE X (A TEXT, B VARCHAR(10) NOT NULL, C INTEGER, D TEXT COLLATE BINARY, E text(5) PRIMARY KEY);"
        "INSERT INTO X VALUES ('Ávila', 'ABC', 1, 'Abc', 'Peña');"
        "CREATE TABLE Y (A TEXT); INSERT INTO Y VALUES ('ÁVILA');");
    auto d = Database::open(path, false, false);
    // The count is 1 only if the three columns fold, including the VARCHAR with a length and the
    // key column.
    EXPECT_EQ(column(*d, "SELECT count(*) FROM X WHERE A = 'avila' AND B = 'abc' AND E = 'PEÑA'"), QStringList{"1"});
    EXPECT_EQ(column(*d, "SELECT count(*) FROM X, Y WHERE X.A = Y.A"), QStringList{"1"});
    // A collation written out is kept.
    EXPECT_EQ(column(*d, "SELECT count(*) FROM X WHERE D = 'abc'"), QStringList{"0"});
    // The automatic index of the primary key folds as well, so "peña" collides with "Peña".
    EXPECT_EQ(errorOf([&] { d->execute("INSERT INTO X VALUES ('a', 'b', 2, 'c', 'peña')"); }), db::errDuplicateKey);
    // A column added later has to get the collation in the same way as those of CREATE TABLE.
    d->execute("ALTER TABLE X ADD COLUMN F CHAR(2)");
    d->execute("UPDATE X SET F = 'ÑA'");
    EXPECT_EQ(column(*d, "SELECT count(*) FROM X WHERE F = 'ña'"), QStringList{"1"});
    // Names and texts that merely look like a text type are left alone.
    d->execute("CREATE TABLE [TEXT] ([TEXT] INTEGER, G TEXT DEFAULT 'TEXT')");
    // sqlite_master keeps the text of the statement as SQLite received it, which makes the rewrite
    // visible: the type of G gets the collation, while the names in brackets and the quoted
    // default stay as they were.
    EXPECT_EQ(column(*d, "SELECT sql FROM sqlite_master WHERE name = 'TEXT'"),
              QStringList{"CREATE TABLE [TEXT] ([TEXT] INTEGER, G TEXT COLLATE FOLD DEFAULT 'TEXT')"});
}

TEST(JetSql, ParameterisesSimpleQueriesAfterTheirWhereOnly)
{
    QString skeleton;
    std::vector<rt::Variant> values;
    ASSERT_TRUE(db::jet::parameteriseQuery("SELECT [A], B FROM [T] WHERE [N] = 'it''s' AND C = 12", skeleton, values));
    EXPECT_EQ(skeleton, "SELECT [A], B FROM [T] WHERE [N] = ? AND C = ?");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], rt::Variant(QString("it's")));
    EXPECT_EQ(values[1], rt::Variant(std::int32_t(12)));
    // A query without literals qualifies too; its skeleton is the query itself, and the values of
    // the previous call must be gone.
    ASSERT_TRUE(db::jet::parameteriseQuery("SELECT * FROM T", skeleton, values));
    EXPECT_EQ(skeleton, "SELECT * FROM T");
    EXPECT_TRUE(values.empty());
    // Literals that name or make columns, sub-selects, ordering, grouping and limits stay as
    // they are written.
    for (const char* refused :
         {"SELECT 1", "SELECT 'x' AS A FROM T WHERE B = 1", "SELECT A FROM T WHERE B IN (1, 2)",
          "SELECT A FROM T WHERE B = (SELECT MAX(B) FROM T)", "SELECT A FROM T WHERE B = 1 ORDER BY 1",
          "SELECT A, COUNT(*) FROM T WHERE B = 1 GROUP BY A", "SELECT A FROM T WHERE B = 1 LIMIT 2",
          "SELECT A FROM T WHERE B = ?", "SELECT A FROM T WHERE B = 1 UNION SELECT A FROM U",
          "DELETE FROM T WHERE A = 1", "SELECT A FROM T WHERE B = 1; DELETE FROM T"})
        EXPECT_FALSE(db::jet::parameteriseQuery(refused, skeleton, values)) << refused;
}

// Simple queries reuse a prepared statement: every use reads its own literals and the rows as
// they are now, a cursor left open keeps its rows while the same query runs again, and the
// statements outlive neither a full cache nor the connection.
TEST(Database, RepeatedQueriesReadTheirOwnValuesAndTheCurrentRows)
{
    Scratch s;
    const QString path = s.make("t.mdb", "CREATE TABLE T (K INTEGER PRIMARY KEY, N TEXT, V REAL);"
                                         "INSERT INTO T VALUES (1, 'Uno', 1.5), (2, 'Dos', 2.5), (3, 'Tres', NULL);");
    auto d = Database::open(path, false, false);
    struct Caso {
        const char* sql;
        QStringList filas;
    } casos[] = {{"SELECT N FROM T WHERE K = 1", {"Uno"}},
                 {"SELECT N FROM T WHERE K = 2", {"Dos"}},
                 {"SELECT N FROM T WHERE N = 'TRES'", {"Tres"}},
                 {"SELECT N FROM T WHERE V = 2.5", {"Dos"}},
                 {"SELECT N FROM T WHERE K = 9", {}},
                 {"SELECT N FROM T WHERE K > 1 AND N <> 'dos'", {"Tres"}}};
    // The second round meets the statements kept from the first. K = 1 and K = 2 differ only in
    // their literal, so a value left over from the other would show as the wrong name.
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const Caso& c : casos)
            EXPECT_EQ(column(*d, c.sql), c.filas) << c.sql;
    d->execute("UPDATE T SET N = 'One' WHERE K = 1");
    // The same query as before the update: what is kept is the statement, not its rows.
    EXPECT_EQ(column(*d, "SELECT N FROM T WHERE K = 1"), QStringList{"One"});

    {
        auto abierto = d->query("SELECT N FROM T WHERE K >= 1");
        ASSERT_TRUE(abierto.next());
        // Has the same form as the query of the open cursor, so it must not reset or rebind the
        // statement that cursor is still reading.
        EXPECT_EQ(column(*d, "SELECT N FROM T WHERE K >= 2"), (QStringList{"Dos", "Tres"}));
        EXPECT_EQ(abierto.text(0), "One");
        ASSERT_TRUE(abierto.next());
        EXPECT_EQ(abierto.text(0), "Dos");
    }
    EXPECT_EQ(d->query("SELECT N FROM T WHERE K = 3").fieldName(0), "N");

    // More queries than the cache holds, one of them read while the others push it out.
    auto primero = d->query("SELECT N FROM T WHERE K = 1 AND 0 = 0");
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(column(*d, QString("SELECT N FROM T WHERE K = 2 AND %1 = %1").arg(i)), QStringList{"Dos"});
    // The cursor takes its first step only now, after forty other queries, and must still run with
    // its own value 1.
    ASSERT_TRUE(primero.next());
    EXPECT_EQ(primero.text(0), "One");
    // A failing query still reports itself, and the connection closes with a cursor open.
    const int fallo = errorOf([&] { column(*d, "SELECT X FROM T ORDER BY K"); });
    EXPECT_NE(fallo, 0);
    // The query above has an ORDER BY and so does not count as simple, while this one does; both
    // ways must report the same number.
    EXPECT_EQ(errorOf([&] { column(*d, "SELECT X FROM T WHERE K = 1"); }), fallo);
    auto sigue = d->query("SELECT N FROM T WHERE K = 2");
    // `sigue` is still open here and is destroyed only after the connection has closed, which must
    // do no harm.
    d->close();
}

// A transaction meets a full disk: part-way, where the engine's cache spills into the log and
// it undoes the whole transaction, or at its commit. Whatever the engine undid, no statement
// of the caller runs outside the transaction it believes open: each one, and a new
// transaction, raise the failure that lost it, told as a full disk, until the caller ends it.
// Nothing of the transaction is stored, and the connection works again afterwards.
TEST(Database, ATransactionThatMeetsAFullDiskStoresNothingAndLetsNothingRunOutsideIt)
{
    // A thousand rows of 2000 bytes make about 2 MB, far more than the room left free in either
    // case.
    const QByteArray fila(2000, 'x');
    for (const bool alCommit : {false, true}) {
        SCOPED_TRACE(alCommit ? "at the commit" : "part-way");
        rt::testing::SmallDisk disco(4 * 1024 * 1024, 4 * 1024 * 1024);
        const QString path = disco.file("t.mdb");
        // The temporary connection goes at the end of the statement, so the file is complete
        // before it is opened again.
        Database::create(path)->execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, V TEXT);"
                                        "INSERT INTO T (V) VALUES ('uno')");
        auto d = Database::open(path, false, false);
        // A small cache spills part-way; a large one holds the whole transaction until it commits.
        d->query(alCommit ? "PRAGMA cache_size = 4000" : "PRAGMA cache_size = 10").next();
        d->beginTrans();
        // Part-way, 256 KB lets roughly a hundred rows through before the disk fills; for the
        // commit, 32 KB is too little for the transaction held in memory.
        disco.leaveFree(alCommit ? 32 * 1024 : 256 * 1024);
        disco.arm();
        int escritas = 0, fallo = 0;
        // Stops at the first failure, whose number is kept to compare with the later ones.
        for (; escritas < 1000 && fallo == 0; ++escritas)
            fallo = errorOf([&] { d->execute("INSERT INTO T (V) VALUES ('" + QString::fromLatin1(fila) + "')"); });
        if (alCommit) {
            // If an insert already failed, the cache was too small and the commit would not be
            // what is tested.
            ASSERT_EQ(fallo, 0) << "the cache spilled before the commit";
            EXPECT_FALSE(d->transactionLost());
            EXPECT_NE(errorOf([&] { d->commitTrans(); }), 0);
        } else {
            ASSERT_NE(fallo, 0) << "the disk never filled";
            // SQLite may answer a full disk by undoing the statement or the whole transaction; the
            // checks below make sense only for the second.
            ASSERT_TRUE(d->transactionLost()) << "the engine undid the statement only";
            // What the caller would go on with is refused with the same failure.
            for (const char* sql : {"INSERT INTO T (V) VALUES ('otra')", "SELECT COUNT(*) FROM T"})
                EXPECT_EQ(errorOf([&] { d->execute(sql); }), fallo) << sql;
            // A new transaction is refused as well, since the caller has not yet ended the one
            // that was lost.
            EXPECT_EQ(errorOf([&] { d->beginTrans(); }), fallo);
            EXPECT_NE(errorOf([&] { d->commitTrans(); }), 0);
        }
        // The failed commit ended the transaction.
        EXPECT_TRUE(d->lastFailureDiskFull());
        // Ending the transaction clears the lost state, even though the commit itself failed.
        EXPECT_FALSE(d->transactionLost());
        disco.disarm();
        disco.leaveFree(2 * 1024 * 1024);
        // Only the row from before the transaction is there, and the query runs again on the same
        // connection.
        EXPECT_EQ(column(*d, "SELECT V FROM T"), QStringList{"uno"});
        d->beginTrans();
        d->execute("INSERT INTO T (V) VALUES ('dos')");
        d->commitTrans();
        d->close();
        // Read through a fresh connection, to show that the second transaction reached the file
        // and not just the memory of the first one.
        EXPECT_EQ(column(*Database::open(path, false, true), "SELECT V FROM T ORDER BY ID"), (QStringList{"uno", "dos"}));
    }
}
