/*
 * Turns the stream calls and the system's temporary-file calls into methods that answer with a
 * plain bool or a string. Error codes and trapped errors both end as false, so a caller learns
 * that a step failed but not why.
 */
#include "Compresor.h"

#include "Dcl.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <unistd.h>

namespace {
constexpr int kDictionary = 4096;
constexpr dcl::Mode kMode = dcl::Mode::Ascii;  // mode value 1

bool validHandle(dcl::files::Handle h) { return h != 0 && h != -1; }
} // namespace

bool clsCompresorPkware::bPKWExtract(const QString& sSource, const QString& sDestiny, qint64 lngMaximo)
{
    bool ok = false;
    rt::trap(QString(), [&] { ok = dcl::files::extractFile(sSource, sDestiny, lngMaximo) == dcl::Ok; });
    return ok;
}

bool clsCompresorPkware::bPKWCompress(const QString& sSource, const QString& sDestiny)
{
    bool ok = false;
    rt::trap(QString(), [&] {
        const dcl::files::Handle out = dcl::files::createFile(sDestiny);
        const dcl::files::Handle in = dcl::files::openFile(sSource);
        // Either handle may be -1 here; the two closes below still run, so the one that did open
        // is released.
        if (validHandle(in) && validHandle(out))
            ok = dcl::files::compress(in, out, kDictionary, kMode) == dcl::Ok;
        dcl::files::closeFile(out);
        dcl::files::closeFile(in);
    });
    return ok;
}

QString clsFicTemporal::strGetTempPath()
{
    QString folder = rt::folders::temp();
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    return folder;
}

QString clsFicTemporal::strCrear()
{
    const QString folder = strGetTempPath();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    // mkstemp overwrites the six X in this buffer and creates the file in the same step, so the
    // name is taken at once.
    QByteArray tmpl = QFile::encodeName(folder + "KDVXXXXXX");
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return QFile::decodeName(tmpl);
}
