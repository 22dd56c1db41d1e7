#pragma once
// The SQL manager: named mappings (connections) of business-object properties to table
// columns, read from table INTERFACES_BAS, and the statement texts written from them.
//
// Values enter statements only as literals: texts quoted with every quote doubled, NUM
// values bare only when they are plain numbers. Query conditions and orders name mapped
// columns only, with the operators =, <>, <, >, <=, >=, LIKE and the directions ASC, DESC.
#include "InterfazAlmacenamiento.h"
#include "runtime/Collection.h"

#include <QString>

class clsgestorObjetos;
class clsConexion;

class clsGestorConexSQL : public rt::Object {
public:
    clsGestorConexSQL();

    // Tables left out of the design list.
    rt::Collection& colTablasExternas() { return m_colTablasExternas; }
    // The load's columns (connection, table, column, key flag, object, property, value form,
    // read by position), tables, order columns and conditions.
    rt::Collection& CARGA_Conexiones_Campos() { return m_campos; }
    rt::Collection& CARGA_Conexiones_Tablas() { return m_tablas; }
    rt::Collection& CARGA_Conexiones_Campos_Orden() { return m_orden; }
    rt::Collection& CARGA_Conexiones_Opciones() { return m_opciones; }

    // Loads every connection through the store; replaces what was loaded before.
    bool booCargarConexiones(InterfazAlmacenamiento& p_InterfazAlmacenamiento);

    // A query over a one-table connection: its columns, the conditions (items CAMPO and
    // OPERADOR, values from p_Valores; empty values leave the condition out) and the order
    // (texts, or items CAMPO and TIPO_ORDEN).
    bool booGenerarCONSULTA(const QString& p_strConexion, rt::Collection& p_Valores, rt::Collection& p_CamposOrden,
                            rt::Collection& p_CamposWhere, clsgestorObjetos& p_GestorObjetos, QString& p_strSQL);

    // One text per table of the connection, appended to p_SQL.
    bool booGenerarINSERT(const QString& p_strConexion, rt::Collection& p_Datos, clsgestorObjetos& p_GestorObjetos,
                          rt::Collection& p_SQL);
    bool booGenerarSELECT(const QString& p_strConexion, rt::Collection& p_Datos, clsgestorObjetos& p_GestorObjetos,
                          rt::Collection& p_SQL);
    bool booGenerarUPDATE(const QString& p_strConexion, rt::Collection& p_Datos, clsgestorObjetos& p_GestorObjetos,
                          rt::Collection& p_SQL);
    bool booGenerarDELETE(const QString& p_strConexion, rt::Collection& p_Datos, clsgestorObjetos& p_GestorObjetos,
                          rt::Collection& p_SQL);

    // Empties p_Lista and fills it with one design item (TABLA, CAMPOS) per mapped table.
    void DiseñoBaseDatos(rt::Collection& p_Lista);

    // Copies one row of a one-table connection's SELECT into the objects of p_MEM: true, or
    // an empty value on failure.
    rt::Variant booBAS_MEM(const QString& p_strConexion, rt::Collection& p_BAS, rt::Collection& p_MEM,
                           clsgestorObjetos& p_GestorObjetos);
    // The same from the values of a longer row, the connection's columns in order from
    // position p_intDesde + 1 (a row of a query that reads several connections at once).
    rt::Variant booBAS_MEM(const QString& p_strConexion, const rt::Collection& p_BAS, int p_intDesde,
                           rt::Collection& p_MEM, clsgestorObjetos& p_GestorObjetos);
    // The table and the columns (bracketed) that a one-table connection's SELECT reads, in
    // the order booBAS_MEM takes them; false for any other connection.
    bool booColumnasSELECT(const QString& p_strConexion, QString& p_strTabla, QStringList& p_Columnas) const;

    // The column (bare, upper case) that the connection's first table maps to the property; "".
    QString strNombreCampoBas(const QString& p_strConexion, const QString& p_StrObjeto,
                              const QString& p_strPropiedad) const;

private:
    bool booGenerarSQL(const QString& conexion, rt::Collection& datos, clsgestorObjetos& gestor, rt::Collection& sql,
                       int tipo);

    rt::Collection m_conexiones;
    rt::Collection m_colTablasExternas;
    rt::Collection m_campos;
    rt::Collection m_tablas;
    rt::Collection m_orden;
    rt::Collection m_opciones;
};
