#pragma once
// A CUPS scheduler of a test's own: cupsd started on a scratch folder, listening on a socket of
// its own, with queues whose device is a file (each queue writes what it prints into
// <folder>/out/<queue>), and this process (and the commands it runs) talking to it. Nothing of
// the machine's own scheduler is touched. Where cupsd is not installed, or does not start,
// available() is false and why() says why, so that the test can skip.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QProcess;

namespace cupstest {

// A PostScript printer's description with A4 among its sizes and Letter as its default, that
// cannot print 18 points on the left and right and 36 at the top and bottom, and that takes the
// documents as PDF (the queue's file gets PDF).
QByteArray ppdOficina();

class CupsPrivado {
public:
    // `settings`: more lines of the scheduler's configuration (MaxJobsPerPrinter 1, say).
    explicit CupsPrivado(const QByteArray& settings = {});
    ~CupsPrivado();
    CupsPrivado(const CupsPrivado&) = delete;
    CupsPrivado& operator=(const CupsPrivado&) = delete;

    bool available() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }

    // A queue of that name writing into its file: with the description given, else raw (the
    // documents as they come).
    bool addQueue(const QString& name, const QByteArray& ppd = {});
    // The file a queue writes.
    QString output(const QString& name) const;
    // Waits for the queue's file to hold a whole document; false after `ms` milliseconds.
    bool waitForOutput(const QString& name, int ms = 20000) const;
    // Runs one of the CUPS commands (lpadmin, cupsreject, cupsaccept...) against this scheduler.
    bool run(const QString& command, const QStringList& arguments) const;
    // The names of the jobs the scheduler has had (done or not), in order, and the documents they
    // were given (kept in its spool), in the same order.
    QStringList jobNames() const;
    QStringList documents() const;
    // The states of the jobs the scheduler has had, in order (IPP job states: 3 pending, 5
    // processing, 7 canceled, 9 completed...).
    QList<int> jobStates() const;
    // Stops the scheduler (the print system is gone) and starts it again.
    void stop();
    bool start();

private:
    QTemporaryDir m_dir;
    QString m_why;
    QString m_socket;
    std::unique_ptr<QProcess> m_cupsd;
};

} // namespace cupstest
