#pragma once
// The PDF417 symbols of a printed page, read as a reader reads them.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace pmsal {

// One page of a PDF rendered at 300 dpi (in a work file of the folder).
QImage pagina(const QString& p_strPDF, int p_intPagina, const QString& p_strCarpeta);

// Reads every PDF417 symbol of the page: each in place in one Macro PDF417 sequence (the
// control block even on a single symbol); the sequence joined and exploded into p_Explotado.
// Gives the number of symbols.
int leerSimbolos(const QString& p_strPDF, int p_intPagina, const QString& p_strCarpeta, QByteArray& p_Explotado);

} // namespace pmsal
