#pragma once
// Change of the NIF of one record of one table of the data database, keeping the persons
// table consistent with it. The tables that hold NIFs, the persons table and the texts come
// from the user of the class; it knows nothing of declarants or perceptors.
//
// Use: set the five texts, register the tables (booAgregarTabla) once, then call
// booModificacionNif as often as needed. The change runs in one transaction of the database
// handed in: a change that fails leaves every table as it was.
#include "runtime/Variant.h"
#include "sqlite/Database.h"

#include <QString>
#include <vector>

class clsModNifPublica {
public:
    QString strMSG_NifCoincidente;
    QString strMSG_DeseaContinuar;
    QString strTablaPersonas;
    QString strCampoNifPersonas;
    QString strCampoNombrePersonas;

    // Appends a table and its NIF column to the registered tables.
    bool booAgregarTabla(const QString& p_strTabla, const QString& p_strCampoNif);

    // Changes p_strNifAnterior to p_strNifNuevo in the NIF column of the table, only in the
    // rows whose column p_strCampo equals p_varValor when p_strCampo is not blank. True when
    // the NIF was changed. p_strMensaje receives the text to show ("" when none);
    // p_booExistente is true when the user agreed to take over an existing person's NIF.
    bool booModificacionNif(const QString& p_strTabla, const QString& p_strCampoNif, const QString& p_strMensajeDup,
                            const QString& p_strNifAnterior, const QString& p_strNifNuevo,
                            const db::DatabaseRef& p_Dtb, QString& p_strMensaje, const QString& p_strCampo,
                            const rt::Variant& p_varValor, bool& p_booExistente);

    // Copies the persons row of p_strNif as a new persons row under p_strNifNuevo.
    bool booDuplicarRegistro(const db::DatabaseRef& p_Dtb, const QString& p_strNif, const QString& p_strNifNuevo);

    struct TablaNif {
        QString strTabla;
        QString strCampo;
    };
    const std::vector<TablaNif>& Tablas() const { return m_tablas; }

private:
    std::vector<TablaNif> m_tablas;
};
