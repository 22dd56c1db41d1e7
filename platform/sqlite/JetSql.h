#pragma once
// The engine's SQL dialect on top of SQLite, in one place: the statement rewrites, the SQL
// functions and the text collation that every connection of the layer gets.
//
// Rewrites (outside quoted texts and bracketed names):
//   SELECT [DISTINCT] TOP n ...          -> SELECT [DISTINCT] ... LIMIT n (per SELECT)
//   DELETE * FROM t ...                  -> DELETE FROM t ...
//   CREATE TABLE / ALTER TABLE ... ADD   -> text columns without a collation get COLLATE FOLD
//   ... [t] IN 'other file' ...          -> the table t of that file (attached for the statement)
// Functions: UCase(x) upper-cases (every letter, not only ASCII); CDate(x) gives the date of a
//   text (dd/mm/yyyy, d-m-yy, yyyy-mm-dd, with an optional time) or of a day number as
//   "YYYY-MM-DD" text, which compares with the dates the databases store.
// LIKE uses the engine's wildcards: "*" any run, "?" one character, "#" one digit, "[abc]",
//   "[a-z]" and "[!abc]" one character of (or not of) a set; "%" and "_" are plain characters.
//   It ignores case and accents like the FOLD collation.
// Collation FOLD: compares texts letter by letter without regard to case or accents; ñ and Ñ
//   are one letter, sorted between n and o.
#include "runtime/Variant.h"

#include <QString>
#include <vector>

struct sqlite3;

namespace db::jet {

struct Translation {
    QString sql;
    std::vector<QString> externalFiles;  // files named with IN '...', as "tesva_ext<i>" (1-based)
};
Translation translate(const QString& sql);

// The statement with its quoted texts and numbers taken out as parameters ("?"), for the
// statement cache of the layer. Only simple INSERT, UPDATE and DELETE statements qualify
// (no sub-select, ordering or grouping, one statement); false for anything else.
bool parameterise(const QString& sql, QString& skeleton, std::vector<rt::Variant>& values);
// The same for a simple query, for the layer's cache of reads: one SELECT without a
// sub-select, grouping, ordering or limit, whose literals all stand after its WHERE.
bool parameteriseQuery(const QString& sql, QString& skeleton, std::vector<rt::Variant>& values);
// translate() and parameterise() of its result together, reading the statement once when no
// rewrite applies; `cacheable` tells what parameterise() would have answered.
Translation translate(const QString& sql, bool& cacheable, QString& skeleton, std::vector<rt::Variant>& values);
// The same for a caller that is done with the values while `sql` still lives: texts may then
// share the statement's own characters instead of being copied.
Translation translateBorrowing(const QString& sql, bool& cacheable, QString& skeleton,
                               std::vector<rt::Variant>& values);

// Registers the FOLD collation, LIKE, UCase and CDate on a connection.
void registerOn(sqlite3* db);

// The comparisons themselves (for tests and callers that compare in memory; the collation's
// own is rt::foldCompare).
bool like(const QString& value, const QString& pattern);
// CDate of a text; an empty result when the text is no date.
QString cdate(const QString& text);

} // namespace db::jet
