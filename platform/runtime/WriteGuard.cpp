#include "WriteGuard.h"

#include "Error.h"
#include "Folders.h"
#include "MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

QString absoluteClean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Where a link leads once every link on the way is followed; "" for a chain that does not end.
QString destination(const QString& link)
{
    constexpr int kMaximoSaltos = 40;
    QString p = link;
    for (int i = 0; i < kMaximoSaltos; ++i) {
        const QFileInfo f(p);
        if (!f.isSymLink())
            return folders::resolved(p);
        p = f.symLinkTarget();
        if (p.isEmpty())
            return {};
    }
    return {};
}

} // namespace

QString linkOutside(const QString& base, const QString& target, QString* leadsTo, LinkToNothing nothing)
{
    const QString b = absoluteClean(base);
    const QString t = absoluteClean(target);
    if (t == b || !folders::sameOrInside(t, b))
        return {};
    const auto leadsNowhere = [nothing](const QString& destino) {
        return nothing == LinkToNothing::Outside && !QFileInfo::exists(destino);
    };
    if (nothing == LinkToNothing::Outside && QFileInfo(b).isSymLink() && leadsNowhere(b)) {
        if (leadsTo)
            *leadsTo = destination(b);
        return b;
    }
    QString raiz;  // the base with its links resolved, once a link is met
    QString actual = b == u"/" ? QString() : b;
    for (const QString& parte : t.mid(b.size()).split(u'/', Qt::SkipEmptyParts)) {
        actual += u'/' + parte;
        struct stat st {};
        // A part that is not there yet is made inside, and so is whatever comes after it.
        if (::lstat(QFile::encodeName(actual).constData(), &st) != 0)
            return {};
        if (!S_ISLNK(st.st_mode))
            continue;
        if (raiz.isNull())
            raiz = folders::resolved(b);
        const QString destino = destination(actual);
        if (!destino.isEmpty() && folders::sameOrInside(destino, raiz) && !leadsNowhere(destino))
            continue;
        if (leadsTo)
            *leadsTo = destino;
        return actual;
    }
    return {};
}

void guardWrite(const QString& target, WriteKind kind, const QString& dada)
{
    if (target.isEmpty())
        return;
    const QString t = absoluteClean(target);
    QString base;
    if (!dada.isEmpty()) {
        if (const QString b = absoluteClean(dada); t != b && folders::sameOrInside(t, b))
            base = b;
    } else {
        for (const QString& g : folders::guarded())
            if (g.size() > base.size() && t != g && folders::sameOrInside(t, g))
                base = g;
    }
    if (base.isEmpty())
        return;
    QString destino;
    const QString enlace = linkOutside(base, t, &destino);
    if (enlace.isEmpty())
        return;
    // The box that tells of it speaks the user's language.
    const bool euskera = applicationLanguage() == u"E";
    if (enlace == t && kind == WriteKind::Replace) {
        // The link goes; the write makes the file in its place. What it led to stays as it was.
        if (::unlink(QFile::encodeName(enlace).constData()) == 0)
            return;
        throwError(errPermissionDenied,
                   (euskera ? QStringLiteral("Ezin izan da '%1' esteka kendu, datuen karpetatik ('%2') kanpora "
                                             "daramana: ez da haren bidez idazten.")
                            : QStringLiteral("No se pudo quitar el enlace '%1', que lleva fuera de la carpeta de los "
                                             "datos '%2': no se escribe a través de él."))
                       .arg(enlace, base));
    }
    throwError(errPermissionDenied,
               (euskera ? QStringLiteral("Ez da '%1' bidez idazten: esteka bat da, eta datuen karpetatik ('%3') kanpo "
                                         "dagoen '%2' du helburu. Kendu, edo jarri haren lekuan karpeta edo "
                                         "fitxategia bera.")
                        : QStringLiteral("No se escribe a través de '%1': es un enlace a '%2', fuera de la carpeta de "
                                         "los datos '%3'. Quítelo o ponga en su lugar la carpeta o el fichero mismo."))
                   .arg(enlace, destino.isEmpty() ? QStringLiteral("?") : destino, base));
}

} // namespace rt
