#pragma once
// The file processor: loads record layouts from "|"-separated definition files and builds,
// recognises, splits, verifies and edits fixed-width records of those layouts.
//
// Usage: create, optionally set strSeparador, call booFormatos_Cargar; every other record
// operation then works on the loaded formats. The line splitter needs no load. Failures are
// reported in message boxes and answered with "", 0 or false; record faults found by
// verification are texts in the caller's error list.
#include "FormatModel.h"

#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class clsProcesadorFicheros {
public:
    clsProcesadorFicheros() = default;

    // Separator of definition lines ("|" at creation).
    const QString& strSeparador() const { return m_separador; }
    void setStrSeparador(const QString& separador) { m_separador = separador; }

    // Code of the format at a 1-based position of colFormatos; empty when there is none.
    rt::Variant strNombreFormato(std::int16_t posicion) const;
    // Declared length of a field (of the named table when the table name is not ""); 0 on failure.
    std::int32_t lngLongitudCampo(const QString& formato, const QString& tabla, const QString& campo) const;
    // Counter of a plain field; 0 on failure.
    std::int32_t lngContadorCampo(const QString& formato, const QString& campo) const;

    // Values prepared for a file: an amount with `decimales` decimals and the given decimal
    // separator, a whole number, and yes/no as "S"/"N" or "X"/" ".
    QString strCUR_FIC(rt::Amount valor, std::int16_t decimales, const QString& separadorDecimales,
                       bool conSigno = false) const;
    QString strLNG_FIC(std::int32_t valor) const;
    QString strBOO_FIC_SN(bool valor) const;
    QString strBOO_FIC_X(bool valor) const;

    // Loads a definition file, replacing whatever was loaded before.
    bool booFormatos_Cargar(const QString& fichero);
    // Appends an empty format; false for an empty code or one already present.
    bool booAgregarFormato(const QString& formato);

    // Splitting records into value collections. The format is recognised from the record;
    // booFTO_MAC and booFTO_CamposValoresCOL may be given one by name.
    bool booDescomponerRegistroDatos(const QString& registro, rt::Collection& datos);
    bool booFTO_COL(const QString& registro, rt::Collection& datos);
    bool booFTO_CamposValoresCOL(const QString& registro, rt::Collection& datos, const QString& formato = {});
    bool booFTO_MAO(const QString& registro, rt::Collection& datos, QString& formato);
    bool booFTO_MAC(const QString& registro, rt::Collection& datos, QString& formato);
    bool booFTO_MAP(const QString& registro, rt::Collection& datos);

    // Recognition and verification; texts of faults are appended to `errores`.
    bool booVerificarRegistro(const QString& registro, rt::Collection& errores);
    bool booVerificarRegistro_Extendida(const QString& registro, rt::Collection& errores, QString& formato);

    // Single fields. An empty format name lets the record's format be recognised.
    QString strFTO_ExtraerCampo(const QString& registro, const QString& campo, const QString& tabla,
                                std::int16_t fila, const QString& formato = {}) const;
    bool booFTO_AsignarValor(QString& registro, const QString& valor, const QString& campo, const QString& tabla,
                             std::int16_t fila, const QString& formato = {}) const;
    std::int32_t lngNumFilasTabla(const QString& formato, const QString& tabla) const;
    std::int32_t lngFTO_ExtraerCampo(const QString& registro, const QString& campo, const QString& tabla,
                                     std::int16_t fila, const QString& formato = {}) const;
    bool booFTO_ExtraerCampo(const QString& registro, const QString& campo, const QString& tabla,
                             std::int16_t fila) const;
    // Divided by 100 when `importe` is not zero (fields with two implied decimals).
    rt::Amount curFTO_ExtraerCampo(const QString& registro, const QString& campo, const QString& tabla,
                                   std::int16_t fila, rt::Amount importe) const;
    rt::Amount curFTO_ExtraerCampoDecimal(const QString& registro, const QString& campo, const QString& tabla,
                                          std::int16_t fila) const;

    bool booFTO_Validar(const QString& registro, rt::Collection& errores);
    bool booFTO_Validar_Extendida(const QString& registro, rt::Collection& errores, QString& formato);
    bool booFTO_VerificarRegistro(const QString& registro, rt::Collection& errores, const QString& formato);

    // Building records: from values by counter, by object and property, or by position.
    QString strGenerarRegistro(const QString& formato, const rt::Collection& valores) const;
    QString strMAO_FTO(const QString& formato, const rt::Collection& valores) const;
    QString strMAC_FTO(const QString& formato, const rt::Collection& valores) const;
    QString strCOL_FTO(const QString& formato, const rt::Collection& valores) const;

    // The line splitter: items of `linea` at `separador`, blank-trimmed, padded with empty
    // items to `numItems`.
    bool booDescomponerRegistro(const QString& linea, rt::Collection& items, const QString& separador,
                                std::int16_t numItems);
    bool booFSP_COL(const QString& linea, rt::Collection& items, const QString& separador, std::int16_t numItems);

    // The type codes in the order editors offer them.
    void ListaTiposDeCampo(rt::Collection& lista) const;

    // Descriptions of the loaded formats for grids, lists, viewers and reports.
    bool booFormat_Con_Sin_Tabla(rt::Collection& datos) const;
    bool booGridCampos_Formato(const QString& formato, rt::Collection& lista) const;
    void ResumenFormatos(rt::Collection& lista) const;
    void ColeccionFormato(rt::Collection& datos) const;
    bool booLstbox_Maestro_For(const QString& formato, rt::Collection& maestro, rt::Collection& lista) const;
    // Appends one 13-item entry per field occurrence of the format; the result is always empty.
    rt::Variant ObtenerDatosFormato(const QString& formato, rt::Collection& datos) const;

    // Editing the loaded formats.
    void InsertarCampoVacio(const QString& formato, const QString& campo);
    bool booABM_Campo(const QString& formato, const QString& campo, rt::Collection& datos, bool borrar);
    bool booBorrarFormato(const QString& formato);
    bool booModificarFormato(const QString& viejo, const QString& nuevo);
    // Definition files: checking a field description, loading and writing every format back.
    bool booTratarFicheroFor(const QString& fichero);
    bool booFicheroFor_GuardarCambios();
    bool booFicheroFor_Guardar(const QString& fichero);
    bool booFormatos_Guardar(const QString& fichero);
    bool booValidarCampo(rt::Collection& datos, rt::Collection& errores, const QString& campo);

    // Listings of data files and reports of formats, printed or written to text files.
    void TratarFicheroDatos(const QString& fichero, rt::Collection& contenedor);
    bool booFormato_A_Impresora(const QString& formato);
    bool booFormato_A_Fichero(const QString& formato, const QString& fichero);
    bool booGenerarImpreso(const rt::Collection& datos, bool finalizarImpreso);
    bool booCOL_IMP(const rt::Collection& datos, bool finalizarImpreso);
    bool booGenerarFichero(const QString& fichero, const rt::Collection& datos);
    bool booCOL_FTX(const QString& fichero, const rt::Collection& datos, bool sinSaltoL = false);

    const rt::Collection& colFormatos() const { return m_colFormatos; }
    const std::vector<std::shared_ptr<ClsFormato>>& formatos() const { return m_formatos; }
    const QString& strFicheroCargado() const { return m_ficheroCargado; }

    // The first format, in load order, that recognises the record; nullptr when none does.
    const ClsFormato* formatoDelRegistro(const QString& registro) const;

private:
    QString construir(const QString& formato, const rt::Collection& valores, ClsFormato::Forma forma,
                      const QString& titulo) const;
    // The format under that name, or nullptr after a box with `titulo`.
    const ClsFormato* formatoPorNombre(const QString& formato, const QString& titulo) const;
    void vaciarFormatos();

    QString m_separador = QStringLiteral("|");
    rt::Collection m_colFormatos;
    mutable int m_intUltimoFormato = 0;  // where the name asked for last was found
    std::vector<std::shared_ptr<ClsFormato>> m_formatos;
    QString m_ficheroCargado;
};
