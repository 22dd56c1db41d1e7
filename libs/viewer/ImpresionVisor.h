#pragma once
// The record print-out of the viewer, composed as lines before anything is printed: one
// title block (a blank line, the column titles, a dash line) whenever the record type
// changes, then one line per record, every column brought to its width by the field's
// display type and followed by one blank. A column is as wide as its print width, or as the
// longest word of its title where that is longer; a title longer than its column goes on over
// as many lines as it needs, cut between words, so that every title prints whole.
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace visor {

// What the print-out reads of one field of a layout (items 5, 9 and 13 of its description).
struct DefinicionCampo {
    std::int32_t longitud = 0;
    QString descripcion;
    QString tipoVisor;
};
// The definitions of a layout from the file processor's field descriptions.
std::vector<DefinicionCampo> definiciones(const rt::Collection& descripciones);

// One line of the print-out with its bold flag and font size.
struct LineaImpresa {
    bool negrita = false;
    QString texto;
    std::int32_t tamano = 7;
    bool operator==(const LineaImpresa&) const = default;
};

// Print width: the length, or L + L \ 3 + 1 when the viewer type names "IMPORTE".
std::int32_t lngLongitudCampo(const QString& tipoVisor, std::int32_t longitud);
// The seven display types in the order they are tried.
QStringList TiposVisor();
// Line `linea` (0-based) of the column title of field `campo` (0-based), filled to the column's
// width (blanks where the title has fewer lines; empty for a hidden column).
QString strFormateoValor(const std::vector<DefinicionCampo>& campos, int campo, int linea = 0);
// A record's line from its values in layout order, or the titles' first line when `valores` is
// empty.
QString strComponerRegistro(const QStringList& valores, const std::vector<DefinicionCampo>& campos);
// The lines of the column titles.
QStringList strComponerTitulos(const std::vector<DefinicionCampo>& campos);
// One value brought to its print width by the field's display type.
QString strFormatearValor(const DefinicionCampo& campo, const QString& texto);

// The lines of the print-out, record by record in file order.
class ComponedorImpresion {
public:
    ComponedorImpresion(std::int32_t tamano, QString formatoDesconocido)
        : m_tamano(tamano), m_desconocido(std::move(formatoDesconocido))
    {
    }
    // The lines of one record of type `tipo`: its title block first when the type changed.
    std::vector<LineaImpresa> lineas(const QString& tipo, const std::vector<DefinicionCampo>& campos,
                                     const QStringList& valores);
    // The two halves of that: the title block (none when the type is the previous one), and
    // the record's line.
    std::vector<LineaImpresa> cabecera(const QString& tipo, const std::vector<DefinicionCampo>& campos);
    LineaImpresa registro(const std::vector<DefinicionCampo>& campos, const QStringList& valores) const;

private:
    std::int32_t m_tamano;
    QString m_desconocido;
    QString m_anterior;
    bool m_primero = true;
    QString m_sangria;
};

} // namespace visor
