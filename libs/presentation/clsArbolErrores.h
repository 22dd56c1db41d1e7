#pragma once
// The error tree: the findings of a long check collected under a hierarchy of groups, with a
// limit on the entries it accepts, pruned of the groups that hold no entry in themselves or
// below them, and shown in a window that can print it (F_ARBOL_ERRORES).
#include "GruposEnEspera.h"
#include "clsGrupoErrores.h"

#include "runtime/Collection.h"

#include <QString>
#include <cstddef>
#include <cstdint>

class clsGesMSG;

class clsArbolErrores : public rt::Object {
public:
    clsArbolErrores();

    // Entries accepted since the last Inicializar, and the limit on them.
    std::int32_t lngNumErrores = 0;
    std::int32_t lngNumeroMaximoErrores = 500;
    // Every group of the tree, top-level or nested, under its key, in the order added.
    rt::CollectionRef colErrores = rt::newCollection();
    // Set once an entry was refused because the limit was reached.
    bool booDemasiadosErrores = false;

    // Empties the tree (the limit stays).
    void Inicializar();
    // Adds a group under `p_strClave` (upper-cased and trimmed), as the last child of the
    // group `p_strClavePadre` when that is not empty; parents are added before their children.
    void AgregarGrupo(const QString& p_strTexto, const QString& p_strClave, const QString& p_strClavePadre,
                      bool p_booDesplegado, const QString& p_strTipoGrupo);
    // Adds one entry to the group; false (after a box) when no group has that key. An entry
    // beyond the limit is not added and still gives true.
    bool booAgregarError(const QString& p_strClaveGrupo, const QString& p_strDescripcion, const QString& p_strCampo,
                         const QString& p_strValor);
    // Adds the entries (unkeyed collections of message, field and value) one by one; an entry
    // of fewer than three texts is filled up with empty texts in place. Stops at the first
    // entry the group cannot take.
    void AgregarColeccionErrores(const QString& p_strClaveGrupo, rt::Collection& p_colErrores);
    // Prunes the empty groups when asked and shows the tree's window modally; a tree without
    // groups opens nothing.
    void MostrarVentana(clsGesMSG& p_objGesMensajes, bool p_booEliminarNodosVacios = true);
    // Removes, pass after pass, every group that holds no entry in itself or below it, with a
    // progress window meanwhile. The order of the remaining groups is kept.
    void EliminarNodosVacios(clsGesMSG& p_objGesMensajes);

    // A tree that holds kGruposRetenidos groups keeps a further group out of colErrores, as a
    // compact record (GruposEnEspera.h), until it takes an entry or a group is added below it;
    // then it joins the tree, in the place of the order it was added. Unless let go
    // (SoltarGrupoVacio), such a group waits while the filling lasts (it may still take an entry
    // or a child); pruning drops them with the other empty groups, and a window shown without
    // pruning shows them. A check of a million records thus holds a small record per group
    // beyond the first ones, not a group with its two collections.
    static constexpr int kGruposRetenidos = 2000;
    // The group will take no entry nor child any more (its record is checked): when it still
    // waits, empty, it goes now, as pruning would drop it, and its room is used again; a group
    // in colErrores stays. A check that lets go each record's empty group holds no more for a
    // million records than for a thousand.
    void SoltarGrupoVacio(const QString& p_strClave);

private:
    // Stores the group and links it to its parent. In order, it takes its place among the groups
    // and among its parent's children by the order it was added (a waiting group that joins late
    // goes before the groups added after it); otherwise it goes last in both.
    void InsertarGrupo(const GruposEnEspera::Grupo& p_grupo, bool p_booEnOrden);
    // Moves the waiting group of that key (upper-cased) into colErrores; false when none waits.
    bool booSacarDeEspera(const QString& p_strClave);
    // Moves every waiting group into colErrores, all in the order added.
    void SacarTodosDeEspera();
    // The order of the group of that key in colErrores (0 when there is none).
    std::int64_t lngOrdenDe(const QString& p_strClave) const;
    GruposEnEspera m_enEspera;
    // Groups added since the last Inicializar: the order of the next one.
    std::int64_t m_lngAgregados = 0;
};
using clsArbolErroresRef = std::shared_ptr<clsArbolErrores>;
