#pragma once
// The printed list of an error tree, composed as text before anything is printed: one line per
// node (indented two blanks a level), long lines cut at a blank into continuation lines, a
// line of one blank where the level goes down, at most 5000 nodes; pages of 78 such lines
// under seven header lines of 125 columns with the date, the time, the title and the page.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace listado_errores {

inline constexpr int kAnchoLinea = 110;
inline constexpr int kAnchoCabecera = 125;
inline constexpr int kLineasPorPagina = 78;
inline constexpr int kMaximoNodos = 5000;
// Continuation lines never get narrower than this, however deep the node: a node's indent and
// a continuation's stop short of it, so that no line is longer than kAnchoLinea.
inline constexpr int kAnchoMinimoTrozo = 6;
inline const QString kLineaTruncado =
    QStringLiteral("---------- Listado truncado por excesivo número de líneas -------------");

// A node of the tree in the order it was added: its number of ancestors and its text.
struct Nodo {
    int nivel = 0;
    QString texto;
};

// The text of an entry's node: "field: message 'value'", each part only when not empty;
// empty when all three are.
QString TextoEntrada(const QString& p_strMensaje, const QString& p_strCampo, const QString& p_strValor);

// The 1-based position of the last blank at or before `inicio` (a position past the end is
// not a blank); `inicio` itself (at least 1) when there is none, a cut in mid-word.
std::int32_t lngPosicionCorte(const QString& p_strTexto, std::int32_t p_lngInicio);
// Cuts the text into pieces shorter than `ancho` or cut at a blank (each keeps the blank it
// was cut at) and appends them to `trozos`; a cut at the text's last character ends it.
void SepararEnTrozos(const QString& p_strTexto, std::int32_t p_lngAncho, QStringList& trozos);

// The lines of the listing.
QStringList Lineas(const std::vector<Nodo>& nodos);

// The seven header lines of a page; "C" (upper-cased and trimmed) gives Castilian words,
// anything else Basque.
QStringList Cabeceras(const QString& fecha, const QString& hora, const QString& titulo, int pagina, int paginas,
                      const QString& idioma);

// The pages: each its header followed by up to 78 listing lines; none for no lines.
std::vector<QStringList> Paginas(const QStringList& lineas, const QString& fecha, const QString& hora,
                                 const QString& titulo, const QString& idioma);

} // namespace listado_errores
