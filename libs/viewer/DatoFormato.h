#pragma once
// What the record field window shows of one record: a row per field of its layout with the
// field's description, the length of its text and the text (hidden fields without
// description and text), and the label ending with the total length of the layout.
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace visor {

struct ContenidoDatoFormato {
    QStringList cabeceras;
    std::vector<std::array<QString, 3>> filas;
    QString etiqueta;
};

// `valores`: the fields with their "VALOR" as cut from the line; `descripciones`: the layout's
// field descriptions, by position; `etiqueta`: the label's caption before the total.
ContenidoDatoFormato CargarGridValorCampo(const rt::Collection& valores, const rt::Collection& descripciones,
                                          const QString& idioma, const QString& etiqueta);

} // namespace visor
