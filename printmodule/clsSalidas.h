#pragma once
// The outputs of a presentation that passed every check: the barcode record of each saved
// line and the barcode images of a declaration, the printed forms and labels, the diskette
// filing file copied to its drive, and the Internet filing file with its sheet.
//
// One object serves a whole run; each entry point of InterfazSalidas works on the
// presentation it is given.
#include "InterfazSalidas.h"

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace GesSalDat {
class clsFicherosSalida;
class frmSeleccionarUnidad;
}

class clsSalidas : public InterfazSalidas {
public:
    // p_strCarpetaDatos: the folder that receives KDVPDF.txt (ModImp of the user's data
    // folder).
    explicit clsSalidas(QString p_strCarpetaDatos);
    ~clsSalidas() override;

    // ---- InterfazSalidas -------------------------------------------------------------------
    bool booSeleccionarUnidad(clsPresentacion& p_Presentacion, bool& p_booAceptado) override;
    bool booObtenerSalidas(clsPresentacion& p_Presentacion, bool p_booExistePresentador) override;
    QString strImpresosNoEntregados() const override { return m_strImpresosNoEntregados; }
    clsDeclaracion* objDeclaracionDemasiadoGrande() const override { return m_DeclaracionGrande; }
    bool booPonerFicheroDisquette() override;
    void DescartarFicheroDisquette() override;
    bool booObtenerInternet(clsPresentacion& p_Presentacion, rt::Collection& p_colErrores) override;
    bool booCalcularRegistroPDF(clsDeclaracion& p_Declaracion, const QString& p_strRegistro, const QString& p_strTipo,
                                QString& p_strRegistroPDF) override;

    // ---- Barcodes, pages and progress --------------------------------------------------------
    // The barcode record of a saved line: layout "1" from the declarant, OTROS and the
    // presenter, layout "2" from the perceptor line; p_booOK false when it failed.
    static QString strCalcularRegistroPDF(clsDeclaracion& p_Declaracion, const QString& p_strRegistro,
                                          const QString& p_strTipo, bool& p_booOK);
    // The barcode images of the declaration's barcode records, their paths in PDF_BMP_nn.
    bool booCalcularBMP(clsDeclaracion& p_Declaracion, rt::Collection& p_colPDF188);
    // Keeps a copy of a barcode record file as KDVPDF.txt; failures are passed over.
    void CopiarFicheroPDF(const QString& p_strFichero);
    bool booImprimir(const rt::Collection& p_colValores, const QString& p_strPagina, const QString& p_strTitulo);
    // Adds the increment to the bar; the message as the upper line, the detail message and
    // text as the lower one.
    void ActualizarVentanaProgreso(const QString& p_strCodigo, std::int32_t p_lngIncremento,
                                   const QString& p_strCodigoDetalle, const QString& p_strDetalle);

    // ---- Printed forms and labels --------------------------------------------------------------
    bool booImprimirPresentador(bool p_booAdministracion);
    bool booImprimirDeclaraciones(bool p_booAdministracion, std::int32_t p_lngIncremento);
    bool booImprimirEtiquetas(bool p_booExistePresentador);

    // ---- Diskette filing file ------------------------------------------------------------------
    bool booObtenerFicheroDisquette();

    // ---- Internet filing file ------------------------------------------------------------------
    bool booDatosInternet();
    bool booDatosComunesXML();
    bool booCalculosXML(bool p_booPresentador, rt::Collection& p_colDatos);
    bool booCalcularTelefono(rt::Collection& p_colDatos, bool p_booPresentador);
    bool booGenerarFicheroInternet(rt::Collection& p_colErrores);
    bool booImprimirHojaInternet();

    // The presentation the operations above work on (the entry points set it).
    void setPresentacion(clsPresentacion& p_Presentacion) { m_Presentacion = &p_Presentacion; }

    // The number of diskettes of the last diskette filing file (0 before one was copied).
    std::int16_t intTotalDiscos = 0;
    // How the drive window is shown (tests act as the user); empty: modally.
    std::function<void(GesSalDat::frmSeleccionarUnidad&)> mostrarVentanaUnidad;

    // Rounds 100 / p_dblUnidades to the nearest whole number, halves to even; 0 for no unit.
    static std::int32_t lngIncremento(double p_dblUnidades);
    // A postal code in five digits, "" for 0.
    static QString strCodigoPostal(std::int32_t p_lngCP);

private:
    clsPresentacion& presentacion() const;
    QString strParametro(const QString& p_strNombre) const;
    // The data set of the first declaration's declarant.
    rt::Collection& colPrimerDeclarante() const;
    // The province name of the person's PROVINCIA_COD into its PROVINCIA, when the list has
    // the code.
    void AsignarProvincia(rt::Collection& p_colDatos, const QString& p_strObjeto) const;

    QString m_strCarpetaDatos;
    clsPresentacion* m_Presentacion = nullptr;
    // Which printer did not take a printed form, or the Internet sheet, and why; empty when it
    // did (or was not tried).
    QString m_strImpresosNoEntregados;
    QString m_strFalloHoja;
    // The declaration of the run whose barcode needs more blocks than its form holds.
    clsDeclaracion* m_DeclaracionGrande = nullptr;
    // The output drive of the run, holding the diskette filing file it wrote until the run
    // ends.
    std::unique_ptr<GesSalDat::clsFicherosSalida> m_Salida;
};
