#pragma once
// The contract through which the object manager, the SQL manager and the screen manager read
// their definition tables: any store that answers booRecuperarDatos with the five collections
// (fields, tables, conditions, ordering fields, result rows) can be handed to them.
// The database store and the print module's text-file store both implement it.
#include "runtime/Collection.h"

class InterfazAlmacenamiento : public rt::Object {
public:
    ~InterfazAlmacenamiento() override = default;
    // p_Datos receives one row per result (a Collection of texts in the order of p_Campos).
    virtual bool booRecuperarDatos(rt::Collection& p_Campos, rt::Collection& p_Tablas,
                                   rt::Collection& p_Opciones, rt::Collection& p_CamposOrdenacion,
                                   rt::Collection& p_Datos) = 0;
};
