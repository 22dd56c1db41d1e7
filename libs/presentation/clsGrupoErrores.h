#pragma once
// One group of an error tree: its key, its parent's key, the text of its node, its kind (which
// picks its icon), whether its node shows expanded, the keys of its child groups and its own
// error entries. An entry is an unkeyed collection of three texts: message, field, value.
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class clsGrupoErrores : public rt::Object {
public:
    QString strClave;
    QString strClavePadre;
    QString strDescripcion;
    bool booDesplegado = false;
    // "INFORMATIVO", "GRUPO", "ERROR" or any other text.
    QString strTipoGrupo;
    // The keys of the child groups, each stored under itself.
    rt::CollectionRef colHijos = rt::newCollection();
    // The group's own entries, in the order added.
    rt::CollectionRef colErrores = rt::newCollection();
    // Where the group came among the groups added to its tree (set by the tree, which keeps its
    // groups and every group's children in this order).
    std::int64_t lngOrden = 0;

    // The icon of the kind: 3 information, 2 group, 1 error, 0 none.
    std::int16_t intImagen() const;
    // Appends an entry of the three texts, trimmed.
    void AgregarError(const QString& p_strMensaje, const QString& p_strCampo, const QString& p_strValor);
    // The entries of this group and of every group below it, found in the tree's groups
    // `p_colErrores`; 0 (after a box) when a child key names no group.
    std::int32_t lngNumeroErrores(const rt::Collection& p_colErrores) const;
    // Removes the key (upper-cased and trimmed) from the child keys; a box when it is not there.
    void EliminarHijo(const QString& p_strClave);
};
using clsGrupoErroresRef = std::shared_ptr<clsGrupoErrores>;
