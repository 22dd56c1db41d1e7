#pragma once
// The multi-file container: one binary file holding any number of other files, each as a
// text header "{size},{name},{description}" CR LF behind its nine-digit length and a blank,
// followed by the file's bytes unchanged.
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

// Header list texts: items between braces, joined by commas.
namespace B_FICHEROS_ESPECIALES {
// Each trimmed item between "{" and "}", joined by ","; "" for an empty list or after an error.
QString strComponerRegistro(rt::Collection& p_colLista);
// Empties the list and fills it with the braced items of the text (anything outside the
// braces is ignored; an item still open at the end is dropped). False after an error.
bool booDescomponerRegistro(const QString& p_strTexto, rt::Collection& p_colLista);
} // namespace B_FICHEROS_ESPECIALES

class clsFicheroMultiple {
public:
    // Path of the open container ("" when none is open).
    QString strNombre() const { return m_strNombre; }
    // Appends a file with its description at the end of the open container and reloads the
    // index. A name or description holding "}" or a character outside Windows-1252 is refused.
    // A failed append leaves the container as it was.
    bool booAgregarFichero(const QString& p_strRuta, const QString& p_strDescripcion);
    // Closes, then opens the container and loads its index. A damaged container is refused.
    bool booAbrir(const QString& p_strRuta);
    // Creates an empty container (emptying any file of that path) and opens it.
    bool booCrear(const QString& p_strRuta);
    void Cerrar();
    // Writes entry p_lngEntrada (0: every entry) into the folder (empty: the container's own
    // folder, handed back); a single entry may take a new name. Stored names are used only as
    // plain file names inside the folder, and a target that is the container itself is refused.
    bool booExtraerFichero(std::int32_t& p_lngEntrada, QString& p_strCarpeta, QString& p_strNuevoNombre);

    QString strItemNombre(std::int32_t p_lngEntrada) const;
    std::int32_t lngItemPosicion(std::int32_t p_lngEntrada) const;
    std::int32_t lngItemTamano(std::int32_t p_lngEntrada) const;
    QString strItemDescripcion(std::int32_t p_lngEntrada) const;
    std::int32_t lngItemNumero() const { return m_colIndice.count(); }

    // True when a stored name can be written inside a folder as it stands: not empty, not
    // "." or "..", and without folder separators or drive marks.
    static bool booNombreSeguro(const QString& p_strNombre);

private:
    bool booCargar();
    rt::Variant valorItem(std::int32_t p_lngEntrada, const char* p_clave) const;

    QString m_strNombre;
    rt::Collection m_colIndice;
};
