#pragma once
// The data store: one open database file with the operations the programs and the managers
// use on it. Every member traps its own failures, shows the box it names and reports false.
//
// Rows (FilaDatos) are collections of texts trimmed of blanks (null as ""), one per field of
// the row in field order, keyed by field name only when indexing is asked for.
#include "InterfazAlmacenamiento.h"
#include "runtime/Collection.h"
#include "sqlite/Database.h"

#include <QString>
#include <functional>
#include <cstdint>
#include <memory>

class clsSGBD;

class clsInterfazAlmacDAO36 : public InterfazAlmacenamiento {
public:
    clsInterfazAlmacDAO36();
    ~clsInterfazAlmacDAO36() override;
    clsInterfazAlmacDAO36(const clsInterfazAlmacDAO36&) = delete;
    clsInterfazAlmacDAO36& operator=(const clsInterfazAlmacDAO36&) = delete;

    // The open database (none before booConectar and after CerrarBD); callers may replace it.
    const db::DatabaseRef& Dtb() const { return m_dtb; }
    void setDtb(db::DatabaseRef database) { m_dtb = std::move(database); }

    // Runs one statement, all or nothing. On failure remembers the error; shows the box
    // "Error de grabación en Base de Datos " when p_booMensajeError is true and either
    // p_booMensajeSiDuplicado is true or the failure is not a duplicate key.
    bool booEjecutarSQL(const QString& p_strSQL, bool p_booMensajeError, bool p_booMensajeSiDuplicado);
    // True when the last booEjecutarSQL failed with a duplicate key (3022).
    bool booClaveDuplicada() const;

    // Opens the file (closing any open one first). A shared open that fails asks
    // Retry/Cancel ("Base de Datos"); an exclusive open fails without a box.
    bool booConectar(const QString& p_strBD, bool p_booExclusivo, bool p_booSoloLectura);

    // Loads one code list (ElementoLista entries CODIGO, DES_CAS, DES_EUS keyed "K_" + code)
    // from p_strTabla and adds it to p_Listas under the list's name upper-cased and trimmed.
    rt::Variant booAgregarLista(const QString& p_strNombre, const QString& p_strCampoCodigo,
                                bool p_booCodigoNumerico, const QString& p_strCampoDesCas,
                                const QString& p_strCampoDesEus, const QString& p_strCampoOrden,
                                const QString& p_strTabla, rt::Collection& p_Listas);

    // Rows of a statement text.
    bool booRecuperarDatosSQL(const QString& p_strSQL, rt::Collection& p_Datos, bool p_booIndexar = false);
    // The rows of booRecuperarDatosSQL handed one at a time, as they are read, to `p_alLeer`
    // (false stops the reading): a forward cursor, nothing of the result held.
    bool booRecorrerDatosSQL(const QString& p_strSQL, const std::function<bool(rt::CollectionRef)>& p_alLeer,
                             bool p_booIndexar = false);

    // Rows of a stored query, each keyed by field name, values untrimmed.
    bool booObtenerDatosQuery(const QString& p_strNombreQuery, rt::Collection& p_colParametrosQuery,
                              rt::Collection& p_colResultado);

    // Rows of SELECT DISTINCT over the fields and tables, with the conditions (items CAMPO,
    // TIPO, VALOR) and in the order of the ordering fields.
    bool booRecuperarDatos(rt::Collection& p_Campos, rt::Collection& p_Tablas, rt::Collection& p_Opciones,
                           rt::Collection& p_CamposOrdenacion, rt::Collection& p_Datos) override;

    // Closes the open database; silent, also when none is open.
    void CerrarBD();

    // Checks that every design item (TABLA and its CAMPOS) exists as a table or stored query
    // with those fields. Consumes p_Diseño; stops at the first missing name after its box.
    rt::Variant booValidarDiseñoBaseDatos(rt::Collection& p_Diseño);

    // booBAS_CargarColeccion on the open database.
    bool booCargarColeccion(rt::Collection& p_Col, const QString& p_strSQL, std::int32_t p_lngMaximo);

private:
    // The condition text; `ok` is false when an item could not be written (the query must
    // then not run without it).
    QString strConstruirWHERE(rt::Collection& p_Opciones, bool& ok);
    bool booCrearLista(rt::Collection& lista, rt::Collection& nombres, bool codigoNumerico);

    db::DatabaseRef m_dtb;
    std::unique_ptr<clsSGBD> m_sgbd;
};
