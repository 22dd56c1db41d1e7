#pragma once
// A list of descriptions keyed by code, loaded from a small separated text file of the print
// module's data folder (the province names, the month names).
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class clsLstDescrip {
public:
    // Set before loading: the field separator, the number of fields a line is completed to
    // (0 or less: none), and the 1-based positions of the key and of the description.
    QString strSeparador;
    std::int16_t intNumeroCampos = 0;
    std::int16_t intPosicionClave = 0;
    std::int16_t intPosicionDescripcion = 0;

    // Empties the list and loads every non-blank line of the file (Windows-1252): the trimmed
    // description under its key. A failure (a file that cannot be opened, a missing field, a
    // key already loaded) shows a box and gives false; what was loaded before it stays.
    bool booCargar_FicDescripciones(const QString& p_strFichero);
    // True and the description when the key (compared without regard to case) is loaded;
    // false, leaving p_strDescripcion untouched, when it is not.
    bool booObtenerDescripcion(const QString& p_strClave, QString& p_strDescripcion) const;

    int count() const { return m_colLista.count(); }

private:
    rt::Collection m_colLista;
};
