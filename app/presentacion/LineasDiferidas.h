#pragma once
// Lines of the data file that must follow lines not yet known (a declarant's perceptors come
// after the declarant's record, which carries their totals): each is written, as the data file
// takes it, to a file of the temporary folder as it is made, and the whole is appended to the
// data file at the end. A million perceptors are never held in memory.
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

class QTemporaryFile;

class LineasDiferidas {
public:
    LineasDiferidas();
    ~LineasDiferidas();
    LineasDiferidas(const LineasDiferidas&) = delete;
    LineasDiferidas& operator=(const LineasDiferidas&) = delete;

    // Writes the lines (Windows-1252, CR LF) and empties the collection; false on failure.
    bool booAgregar(rt::Collection& p_Lineas);
    std::int32_t count() const { return m_lineas; }
    // Appends every line written so far to the end of the file and starts empty again; false
    // when the file cannot be written.
    bool booAnadirA(const QString& p_strFichero);

private:
    std::unique_ptr<QTemporaryFile> m_fichero;
    std::int32_t m_lineas = 0;
    bool m_fallo = false;
};
