#pragma once
// The form-188 validation manager: the rules of the return for the presenter, the declarant,
// the annual summary and each perceptor. Every rule reads the properties of a business object
// through the object manager, runs all of its checks and appends one coded error record per
// failed check to the error collection its caller owns. The manager shows no error texts:
// the caller turns each record's code into a message through its error code list.
//
// Every procedure traps its own faults: an information box with the fault's description and
// the procedure's title, the result becomes false and the procedure goes on.
#include "ErrorValidacion.h"
#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class clsgestorObjetos;

namespace gesval {
// The fiscal year of the return.
inline constexpr std::int32_t kEjercicio = 2003;
} // namespace gesval

class clsGesVal188 : public rt::Object {
public:
    clsGesVal188();
    ~clsGesVal188() override;
    clsGesVal188(const clsGesVal188&) = delete;
    clsGesVal188& operator=(const clsGesVal188&) = delete;

    // Shared with the caller, never copied: what the caller changes later, the rules see.
    std::shared_ptr<clsgestorObjetos> goGestorObjetos;
    QString strOBJ_PRESENTADOR;
    QString strOBJ_RETENEDOR;
    QString strOBJ_DECLARACION;
    QString strOBJ_PERCEPTOR;
    QString strOBJ_OTROS;
    QString strOBJ_TITULO;
    rt::CollectionRef colListas;

    bool booInicializar(std::shared_ptr<clsgestorObjetos> p_GesObj, rt::CollectionRef p_Listas,
                        QString p_strObjPresentador, QString p_strObjRetenedor, QString p_strObjDeclaracion,
                        QString p_strObjPerceptor, QString p_strObjOtros, QString p_strObjTitulo);

    bool booValidarPresentador(rt::Collection& p_Presentador, const QString& p_strIdioma,
                               rt::Collection& p_colErrores);
    bool booValidarRetenedor(rt::Collection& p_Retenedor, const QString& p_strIdioma, rt::Collection& p_colErrores);
    bool booValidarDeclaracion(rt::Collection& p_Declaracion, const QString& p_strIdioma,
                               rt::Collection& p_colErrores);
    bool booValidarPerceptor(rt::Collection& p_Perceptor, rt::Collection& p_Retenedor, const QString& p_strIdioma,
                             rt::Collection& p_colErrores);
    // Sets p_colErrores to a new collection of three heading blocks (title, declarant,
    // perceptor) with empty record collections.
    bool booValidarModelo188(rt::Collection& p_colDatos, rt::CollectionRef& p_colErrores,
                             const QString& p_strIdioma);

    bool booValidarSiglas(rt::Collection& p_colSiglas, const QString& p_strCod);
    bool booValidarProvincia(rt::Collection& p_colProvincias, const QString& p_strProv, bool& p_booCorrecta,
                             const QString& p_strIdioma, std::int32_t& p_lngCod);
    bool booValidarMunicipio(rt::Collection& p_colMunicipio, const QString& p_strMunicipio, bool& p_booCorrecta,
                             const QString& p_strIdioma, std::int32_t& p_lngCod);

    // Writes the block collection into Errores.txt in the user's data folder when a block
    // holds a record.
    bool booMostrarErrores(rt::Collection& p_colErrores, rt::Collection& p_colMensajes);
    bool booExistenErrores(rt::Collection& p_colErrores);

    void AgregarMsg(const QString& p_strValor, const QString& p_strKey);
    void VaciarMsg();

    bool booValidarCodProvincia(rt::Collection& p_Perceptor, rt::Collection* p_colProvincias,
                                const QString& p_strIdioma, rt::Collection& p_colErrores);
    bool booValidarCodigoPais(rt::Collection& p_colPaises, const QString& p_strCodigo, const QString& p_strIdioma,
                              bool& p_booCorrecta);
    bool booValidarModalidad(rt::Collection& p_Perceptor, rt::Collection& p_colErrores);
    bool booValidarEjDevengo(rt::Collection& p_Perceptor, rt::Collection& p_colErrores);
    bool booValidarImportes(rt::Collection& p_Perceptor, rt::Collection& p_Retenedor, rt::Collection& p_colErrores);
    bool booValidarTotCalculados(rt::Collection& p_Otros, rt::Collection& p_Retenedor, const QString& p_strIdioma,
                                 rt::Collection& p_colErrores);
    // True when at most five values of the object are filled.
    bool booEsRegistroGastos(rt::Collection& p_Perceptor);

private:
    void AgregarError(std::int32_t p_lngCodigo, const QString& p_strObjeto, const QString& p_strTipo,
                      rt::Collection& p_colErrores, const QString& p_strCampo1 = {},
                      const QString& p_strCampo2 = {});
    QString strMensajeCabecera(std::int32_t p_lngNumero) const;

    // Property reads through the object manager; a failed read leaves the initial value.
    QString strLeer(const QString& p_strObjeto, const QString& p_strPropiedad, const rt::Collection& p_Objeto) const;
    std::int32_t lngLeer(const QString& p_strObjeto, const QString& p_strPropiedad,
                         const rt::Collection& p_Objeto) const;
    rt::Amount curLeer(const QString& p_strObjeto, const QString& p_strPropiedad,
                       const rt::Collection& p_Objeto) const;
    // The code list of colListas under the name; raises when absent.
    rt::Collection& lista(const QString& p_strNombre) const;

    // Shared identity and address checks.
    // The properties the required-value check looks at, per kind, in definition order: the
    // required ones and the two names of a perceptor (the rule picks one). Read from the
    // definitions once per edition of them; nullptr when they cannot be read so.
    enum class Requerida { No, Si, Preguntar };
    struct CamposRevisados {
        QString objeto;
        std::uint64_t edicion = 0;
        std::vector<std::pair<QString, Requerida>> propiedades;
    };
    const CamposRevisados* camposRevisados(const QString& p_strObjeto);
    std::vector<CamposRevisados> m_camposRevisados;
    bool booValidarCamposObligatorios(const QString& p_strObjeto, rt::Collection& p_Objeto,
                                      rt::Collection& p_colErrores);
    bool booValidarNIF(const QString& p_strNIF);
    bool booPersonaFisica(const QString& p_strNIF, bool& p_booPF);
    bool booNIFExtranjero(const QString& p_strNIF, bool& p_booExtranjero);
    bool booValidarNombre(const QString& p_strNIF, const QString& p_strNombre, const QString& p_strObjeto,
                          const QString& p_strCampo, rt::Collection& p_colErrores);
    bool booValidarNombreContacto(const QString& p_strNombre, const QString& p_strObjeto,
                                  rt::Collection& p_colErrores);
    bool booValidarTipoContacto(rt::Collection& p_Objeto, const QString& p_strLetra, const QString& p_strObjeto);
    bool booValidarTelefono(QString& p_strTelefono);
    bool booValidarCodigoPostal(rt::Collection& p_colProvincias, const QString& p_strCP, bool& p_booCorrecta,
                                std::int32_t& p_lngCod);
    // A postal code of the right form: exactly five digits.
    static bool booEsFormaCodigoPostal(const QString& p_strCP);
    // The postal code of the presenter and declarant rules (87 or 88 on "CP"); false on a record.
    bool booComprobarCP(const QString& p_strObjeto, const QString& p_strCP, rt::Collection& p_colErrores);
    // The contact and telephone steps shared by the presenter and declarant rules.
    bool booComprobarContacto(rt::Collection& p_Objeto, const QString& p_strLetra, std::int32_t p_lngCodigo,
                              const QString& p_strObjeto, rt::Collection& p_colErrores);

    // Summary and totals.
    bool booValidarImporteResumen(rt::Amount p_curImporte, std::int32_t p_lngCodigo, const QString& p_strPropiedad,
                                  rt::Collection& p_colErrores);

    // Perceptor amounts.
    static bool booEsEjercicioCorriente(std::int32_t p_lngEjercicio);
    bool booValidarSignoCantidadNoIntegrada(QString p_strSignoNoInt, rt::Amount p_curNoInt, QString p_strSignoRdtos,
                                            const QString& p_strTipoPersona, rt::Collection& p_colErrores);
    bool booValidarCantidadNoIntegrada(rt::Amount p_curNoInt, rt::Amount p_curRdtos, const QString& p_strSignoRdtos,
                                       bool p_booPF, const QString& p_strClave, rt::Collection& p_colErrores);
    bool booValidarReducciones(rt::Amount p_curReducciones, rt::Amount p_curRdtos, const QString& p_strSignoRdtos,
                               rt::Amount p_curNoInt, bool p_booPF, const QString& p_strClave,
                               rt::Collection& p_colErrores);
    bool booValidarSignoBaseRetenciones(QString p_strSignoBase, QString p_strSignoRdtos,
                                        rt::Collection& p_colErrores);
    bool booValidarBaseRetenciones(rt::Amount p_curBase, rt::Amount p_curRdtos, rt::Amount p_curReducciones,
                                   rt::Amount p_curNoInt, rt::Collection& p_colErrores);
    bool booValidarRetencion(rt::Amount p_curRet, rt::Amount p_curBase, std::int32_t p_lngEjDevengo, bool p_booPF,
                             const QString& p_strClave, rt::Collection& p_colErrores);
    bool booValidarRetencionIngresosCuenta(rt::Amount p_curRetIC, rt::Amount p_curBase,
                                           const QString& p_strSignoBase, rt::Amount p_curRet,
                                           rt::Collection& p_colErrores);
    bool booValidarIngresosEjerciciosAnteriores(rt::Amount p_curImporte, QString p_strTexto1, QString p_strTexto2,
                                                rt::Collection& p_colErrores);

    rt::CollectionRef colMensajes;
};
