#pragma once
// The engine side of the data store: opening files, running statements and reading rows.
// It keeps no database of its own; each operation is given the data store's database.
#include "runtime/Collection.h"
#include "sqlite/Database.h"

#include <QString>
#include <functional>

class clsSGBD {
public:
    bool booClaveDuplicada() const { return m_lngError == db::errDuplicateKey; }
    int lngError() const { return m_lngError; }
    const QString& strError() const { return m_strError; }

    // The row reader: a given statement, or one generated from the lists when `sql` is "".
    // An empty field list receives the names of the result's fields.
    bool booRecuperarDatos_Extendida(const db::DatabaseRef& dtb, rt::Collection& campos, rt::Collection& tablas,
                                     const QString& where, rt::Collection& orden, rt::Collection& datos,
                                     const QString& sql, bool indexar);
    // The same rows handed one at a time, as they are read, to `alLeer` (false stops the
    // reading); nothing of the result is held.
    bool booRecorrerDatos_Extendida(const db::DatabaseRef& dtb, rt::Collection& campos, rt::Collection& tablas,
                                    const QString& where, rt::Collection& orden, const QString& sql, bool indexar,
                                    const std::function<bool(rt::CollectionRef)>& alLeer);
    bool booRecuperarDatos(const db::DatabaseRef& dtb, rt::Collection& campos, rt::Collection& tablas,
                           const QString& where, rt::Collection& orden, rt::Collection& datos);
    QString strConstruirSELECT(rt::Collection& campos, rt::Collection& tablas, const QString& where,
                               rt::Collection& orden);
    bool booAbrirBaseDatos(const QString& path, bool exclusivo, bool soloLectura, bool mensajes,
                           db::DatabaseRef& abierta);
    bool booValidarDiseñoBaseDatos(const db::DatabaseRef& dtb, rt::Collection& diseno);
    bool booEjecutarSQL(const db::DatabaseRef& dtb, const QString& sql, bool mensajeError, bool mensajeSiDuplicado);
    bool booObtenerDatosQuery(const db::DatabaseRef& dtb, const QString& nombre, rt::Collection& parametros,
                              rt::Collection& resultado);
    QString strListaCampos(rt::Collection& campos);

private:
    bool booComprobarTabla(const db::DatabaseRef& dtb, rt::Collection& item);

    int m_lngError = 0;
    QString m_strError;
};
