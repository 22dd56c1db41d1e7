#pragma once
// What the record field window shows of one record: a row per field of its layout with the
// field's description, the length of its text and the text (hidden fields without
// description and text), and the label ending with the total length of the layout.
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class ModeloVisor;

namespace visor {

struct ContenidoDatoFormato {
    QStringList cabeceras;
    std::vector<std::array<QString, 3>> filas;
    QString etiqueta;
};

// A whole number with "." between groups of three digits, as the viewer's texts show sizes.
QString strMiles(double n);

// `valores`: the fields with their "VALOR" as cut from the line; `descripciones`: the layout's
// field descriptions, by position; `etiqueta`: the label's caption before the total.
ContenidoDatoFormato CargarGridValorCampo(const rt::Collection& valores, const rt::Collection& descripciones,
                                          const QString& idioma, const QString& etiqueta);

// The field window's content for one record line: its layout by the viewer's rules, the
// layout's fields and the line's values. False (the grid left as it is) when the processor
// cannot split the line.
bool booCargarDatoFormato(ModeloVisor& visor, const QString& registro, const QString& etiqueta,
                          ContenidoDatoFormato& contenido);

} // namespace visor
