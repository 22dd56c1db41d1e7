#pragma once
// Custom formats: simple record layouts of "TXT" and "NUM" fields that users define and
// that are kept in an INI file. clsFPCampo is one field, clsFPFormato one format, and
// clsFPFichero the whole file with its record-level operations.
#include "runtime/Collection.h"
#include "runtime/Ini.h"

#include <QString>
#include <cstdint>
#include <optional>

class clsProcesadorFicheros;

class clsFPCampo : public rt::Object {
public:
    QString strNombre;
    QString strDescripcionCAS;
    QString strDescripcionEUS = QStringLiteral("@");
    QString strTipo = QStringLiteral("TXT");
    std::int32_t lngPosicionInicial = 0;
    std::int32_t lnglongitud = 0;
    std::int32_t lngLongitudMaxima = -1;
    QString strValorDefecto;
    QString strTag;
    bool booImportable = false;
    bool booModificable = true;
    bool booObligatorio = false;
    bool booClave = false;
    std::int32_t lngContador = 0;
    std::int32_t lngNumero = 0;

    // Writes the field's section (format section + "_Campo" + number, "00" pattern) as one
    // replacement of the file: the whole field or none of it.
    bool booGuardar(const QString& p_strFichero, const QString& p_strClaveFormato, std::int32_t p_lngNumero);
    // The values of the field's section, appended to `p_valores`.
    void AgregarValoresINI(std::vector<rt::ini::Assignment>& p_valores, const QString& p_strClaveFormato,
                           std::int32_t p_lngNumero) const;
    // Reads the field's section; the default value is normalised for key comparison.
    bool booCargar(const QString& p_strFichero, const QString& p_strClaveFormatoINI, std::int32_t p_lngNumero);
    // The field's characters of the record, blanks kept ("" when the field lies outside it).
    QString strExtraerValor(const QString& p_strRegistro);
    // A value normalised for key comparison: "NUM" its leading number as plain decimal text,
    // "TXT" trimmed and in capitals, any other type "".
    QString strValorClave(const QString& p_strValor);
    bool booValidar(const QString& p_strValor, bool& p_booErrorObligatorio, bool& p_booErrorTipo);
    // The fixed-width text of the field's value taken by name from the collection.
    QString strObtenerValorSalida(rt::Collection& p_colValores);
    // Appends the field's eleven description items.
    void ObtenerDatosCampo(rt::Collection& p_colValores);
    std::int32_t lngPosicionFinal() const;

private:
    static QString strClaveCampoINI(const QString& p_strClaveFormato, std::int32_t p_lngNumero);
    bool booComprobarValorNumerico(const QString& p_strValor, QString& p_strDigitos, bool& p_booCeros);
    QString strRecuperarValor(const rt::Collection& p_colValores) const;
};
using clsFPCampoRef = std::shared_ptr<clsFPCampo>;

class clsFPFormato : public rt::Object {
public:
    QString strNombre;
    QString strDescripcionCAS;
    QString strDescripcionEUS;
    std::int32_t lngNumero = 0;
    // The fields in record order, keyed by name.
    rt::CollectionRef colCampos = rt::newCollection();

    // "Formato" and the number with at least two digits.
    QString strClaveFormatoINI() const;
    // Writes the format's section and those of its fields as one replacement of the file.
    bool booGuardar(const QString& p_strFichero, std::int32_t p_lngNumero);
    // Numbers the format and appends the values of its section and of its fields' sections.
    void AgregarValoresINI(std::vector<rt::ini::Assignment>& p_valores, std::int32_t p_lngNumero);
    bool booGuardarCampo(const QString& p_strFichero, clsFPCampo& p_objCampo);
    bool booCargar(const QString& p_strFichero, std::int32_t p_lngNumero);
    void ObtenerValores(const QString& p_strRegistro, rt::Collection& p_colValores,
                        bool p_booRecuperarNoImportables = false, bool p_booRecuperarConNombre = false);
    bool booIdentificarRegistro(const QString& p_strRegistro);
    // Field numbers, record length and the index of key fields.
    void GenerarDatosCalculados();
    bool booValidar(rt::Collection& p_colDatos, rt::Collection& p_colErrores,
                    bool p_booValidarCamposNoImportables = false, bool p_booValidarCamposObligatorios = true);
    std::int32_t lnglongitud() const { return m_lnglongitud; }
    void ObtenerDatosFormato(rt::Collection& p_colDatos);

private:
    rt::Collection m_colCamposClave;
    std::int32_t m_lnglongitud = 0;
};
using clsFPFormatoRef = std::shared_ptr<clsFPFormato>;

class clsFPFichero : public rt::Object {
public:
    QString strDescripcionCAS;
    QString strDescripcionEUS;
    // The formats in file order, keyed by name.
    rt::CollectionRef colFormatos = rt::newCollection();
    // The file of the last successful load ("" before any, and after a failed one).
    const QString& strFichero() const { return m_strFichero; }

    bool booCargar(const QString& p_strFichero);
    bool booGuardarCampo(const QString& p_strFormato, const QString& p_strCampo);
    bool booModificarCampo(const QString& p_strFormato, clsFPCampoRef& p_objCampo);
    bool booGuardar(const QString& p_strFichero);
    bool booFTO_MAC(const QString& p_strRegistro, rt::Collection& p_colValores, QString& p_strFormato,
                    bool p_booValidar, bool p_booRecuperarValoresNoImportables = false,
                    rt::Collection* p_colErrores = nullptr);
    bool booRecuperarValoresRegistro(const QString& p_strRegistro, rt::Collection& p_colValores,
                                     QString& p_strFormato, bool p_booValidar,
                                     bool p_booRecuperarValoresNoImportables = false,
                                     rt::Collection* p_colErrores = nullptr, bool p_booPorContador = false);
    // Appends custom formats made from definition-file formats (named or by position in the
    // list; without a list every format, from the last to the first). Formats with tables
    // are skipped.
    bool booImportarFormato(const clsProcesadorFicheros& p_ProcesadorFicheros,
                            const rt::Collection* p_colFormatos = nullptr);
    QString strGenerarRegistro(const QString& p_strFormato, rt::Collection& p_colValores);
    void GenerarDatosCalculados();
    void ObtenerDatosFormato(const QString& p_strFormato, rt::Collection& p_colDatos);

private:
    QString m_strFichero;
};
