/*
 * Runs pdftotext on a file and turns its output into pages of words with boxes, or into plain
 * lines of text. Both readers wait up to 30 seconds and return an empty result if the command is
 * missing, too slow or fails.
 */
#include "PdfTexto.h"

#include <QProcess>
#include <QRegularExpression>

namespace cupstest {

QRectF PaginaPdf::cajaTexto() const
{
    QRectF r;
    // Uniting with a null rectangle gives the other one, so the first word sets the box; a page
    // without words gives a null box.
    for (const Palabra& p : palabras)
        r |= p.caja;
    return r;
}

QStringList PaginaPdf::textos() const
{
    QStringList l;
    for (const Palabra& p : palabras)
        l << p.texto;
    return l;
}

std::vector<PaginaPdf> leerPdf(const QString& fichero)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fichero, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<PaginaPdf> paginas;
    // One pattern finds both tags in document order: groups 1 and 2 are filled for a page, 3 to 7
    // for a word, which therefore belongs to the last page seen.
    static const QRegularExpression marca(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                       "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = marca.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            paginas.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!paginas.empty()) {
            const QRectF caja(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                              QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()));
            paginas.back().palabras.push_back({m.captured(7), caja});
        }
    }
    return paginas;
}

QStringList lineasPdf(const QString& fichero)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fichero, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList lineas;
    for (QString l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        // pdftotext ends each page with a form feed, which the split leaves at the start of the
        // next line: "uno  \n\f" gives "uno" and an empty line.
        l.remove(u'\f');
        while (l.endsWith(u' '))
            l.chop(1);
        lineas << l;
    }
    return lineas;
}

} // namespace cupstest
