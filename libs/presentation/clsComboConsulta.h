#pragma once
// A filter list above the selection list: the distinct code and description pairs of the
// manager's source query, optionally after an "all" entry; the user's choice becomes the
// selection value of the code field.
#include "clsCampoConsulta.h"

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class QComboBox;
class clsGesPresentacionBase;

class clsComboConsulta : public rt::Object {
public:
    QString strNombre;
    QString strDescripcion;
    bool booOpcionTodos = false;
    // Width of the list and its label in twips; 0 keeps the design width.
    std::int32_t lngAnchura = 0;
    clsCampoConsultaRef objCampoCodigo;
    clsCampoConsultaRef objCampoDescripcion;
    clsGesPresentacionBase* objGesPresentacion = nullptr;
    // The entries in display order: rows of the distinct query, or an empty collection first
    // for the "all" entry.
    rt::CollectionRef colValores = rt::newCollection();

    bool booCargar(const rt::Collection& p_Valores);
    // Reads the entries from the manager's data database.
    void CargarValores();
    // Fills the control and selects the entry of the current selection value.
    void CargarComboBox(QComboBox& p_Cbo);
    // The user's choice (list index, -1 none) into the code field's selection value.
    void lngValorSeleccionado(std::int32_t p_lngValor);
};
using clsComboConsultaRef = std::shared_ptr<clsComboConsulta>;
