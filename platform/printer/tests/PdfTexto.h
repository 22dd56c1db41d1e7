#pragma once
// What a PDF document says and where: its pages' sizes and words with their boxes in points
// from the page's top-left corner (pdftotext -bbox of poppler-utils).
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace cupstest {

struct Palabra {
    QString texto;
    QRectF caja;
};

struct PaginaPdf {
    double ancho = 0, alto = 0;
    std::vector<Palabra> palabras;
    // The box of every word of the page together.
    QRectF cajaTexto() const;
    QStringList textos() const;
};

// The pages of the document; none when it cannot be read.
std::vector<PaginaPdf> leerPdf(const QString& fichero);
// The lines of the document's text as laid out on its pages (pdftotext -layout), the pages one
// after the other, each line without the blanks at its end; none when it cannot be read.
QStringList lineasPdf(const QString& fichero);

} // namespace cupstest
