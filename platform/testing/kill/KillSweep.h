#pragma once
// Kill safety sweeps. A write under test runs in a child process with the interposed
// counting library; the child arms it just before the write and disarms it after. The
// sweep kills the child at each counted call (all of them up to a limit, then an even
// sample) and at seeded random moments, then checks the folder: every database opens,
// passes its integrity check and holds the tables of the state before or after, and every
// other file equals its before or after version byte for byte.
#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

namespace rt::testing::killsafety {

// Child side: no effect when the counting library is not loaded.
void arm();
void disarm();
// True in a child started by a sweep; the folder it works in.
bool inChild();
QString childFolder();

// The interposed counting library, for a program the code under test starts: with it in
// LD_PRELOAD and TESVA_KILL_WHOLE_RUN set, that program counts from its start to its exit,
// kills itself at TESVA_KILL_AT and leaves its count in TESVA_KILL_COUNT_FILE.
QString countingLibrary();

// Relative path -> bytes (or, for a database, its integrity result and table dump).
using Snapshot = QMap<QString, QByteArray>;
// Rewrites the bytes of a file (not a database) before they are compared: names a run
// draws at random, say, given one fixed form.
using Normalise = std::function<QByteArray(const QString& relativePath, const QByteArray& bytes)>;
Snapshot snapshot(const QString& folder, const QStringList& litter = {}, const Normalise& normalise = {});

struct Options {
    QString gtestFilter;                 // the child test of this executable that does the write
    QString folder;                      // the folder the write works in
    std::function<void()> prepare;       // brings the folder to its before state
    int limit = 30;                      // kill at every counted call up to this one
    int samples = 10;                    // then at this many calls spread over the rest
    int tail = 0;                        // and at each of the last this many calls
    int randomRuns = 6;                  // and at this many random moments
    unsigned seed = 2003;
    // Files the write leaves on purpose beside the state (safety copies, hidden work files),
    // as patterns of their relative paths: left out of every comparison.
    QStringList litter;
    Normalise normalise;
    // When set, the child test run (neither armed nor killed) after each killed run before the
    // folder is checked: the program's next start over what the kill left.
    QString nextChild;
    // When set, run in the sweep's own process after each killed run, before the next start:
    // a check of its own of what the kill left (a fault's text, or "" when it is sound).
    std::function<QString()> afterKill;
};

struct Result {
    long calls = 0;        // counted calls of one whole run
    int killed = 0;        // runs killed
    int asBefore = 0;      // runs that left the before state
    int asAfter = 0;       // runs that left the after state
    int mixed = 0;         // runs that left some files before, some after
    int temporaries = 0;   // temporary files of a rename left beside a whole file
    QStringList faults;    // every file found in neither state, every failed check
};

Result sweep(const Options& options);
QString describe(const Result& r);

// The checks of a sweep that must have killed runs, some of them before the write took
// effect, and found no fault; with `noTemporaries`, no work file either (after the next start
// the options name). The result is printed.
inline void expectSound(const Result& r, bool noTemporaries = false)
{
    EXPECT_GT(r.calls, 0);
    EXPECT_GT(r.killed, 0);
    EXPECT_GT(r.asBefore, 0);
    if (noTemporaries) {
        EXPECT_EQ(r.temporaries, 0) << describe(r).toStdString();
    }
    EXPECT_TRUE(r.faults.isEmpty()) << describe(r).toStdString();
    std::printf("%s\n", qPrintable(describe(r)));
}

} // namespace rt::testing::killsafety

// A test that the sweep runs in its child (skipped in a plain run): it calls child<name> with
// the folder the sweep names, where the child does its one write, armed around that write.
#define KILL_CHILD(name)                                                                     \
    TEST(KillChild, name)                                                                    \
    {                                                                                        \
        if (!::rt::testing::killsafety::inChild())                                           \
            GTEST_SKIP() << "run by the sweep only";                                         \
        child##name(::rt::testing::killsafety::childFolder());                               \
    }
