#pragma once
// The outputs of a presentation that passed every check, as the record loop and the
// declarations ask for them: the diskette filing file with its drive, the printed forms,
// the Internet filing file, and the barcode record of each saved data-file line.
#include "runtime/Collection.h"

#include <QString>

class clsPresentacion;
class clsDeclaracion;

class InterfazSalidas {
public:
    virtual ~InterfazSalidas() = default;

    // Writes the diskette filing file and lets the user accept the output drive.
    virtual bool booSeleccionarUnidad(clsPresentacion& p_Presentacion, bool& p_booAceptado) = 0;
    // Prints the forms and labels; p_booExistePresentador when presenter records were read.
    virtual bool booObtenerSalidas(clsPresentacion& p_Presentacion, bool p_booExistePresentador) = 0;
    // After booObtenerSalidas: which printer did not take a document and why; empty when each
    // one went (or the printing failed otherwise).
    virtual QString strImpresosNoEntregados() const { return {}; }
    // After booObtenerSalidas: the declaration whose barcode does not fit on its printed form;
    // none when each one did (or the printing failed otherwise).
    virtual clsDeclaracion* objDeclaracionDemasiadoGrande() const { return nullptr; }
    // The diskette filing file that booSeleccionarUnidad wrote takes the place of the drive's
    // earlier one: called once the whole run has succeeded; false when it could not (the
    // drive's box said why).
    virtual bool booPonerFicheroDisquette() { return true; }
    // A run that failed: the diskette filing file it wrote is dropped, and the drive keeps
    // what it held.
    virtual void DescartarFicheroDisquette() {}
    // Writes the Internet filing file and prints its sheet.
    virtual bool booObtenerInternet(clsPresentacion& p_Presentacion, rt::Collection& p_colErrores) = 0;
    // The barcode record of a saved line of type p_strTipo ("1" or "2"); false when it
    // cannot be built.
    virtual bool booCalcularRegistroPDF(clsDeclaracion& p_Declaracion, const QString& p_strRegistro,
                                        const QString& p_strTipo, QString& p_strRegistroPDF) = 0;
};

// What a program without the output operations has: the barcode records are empty lines and
// each output fails after a box, so no run passes for produced.
class SalidasNoDisponibles : public InterfazSalidas {
public:
    bool booSeleccionarUnidad(clsPresentacion&, bool& p_booAceptado) override;
    bool booObtenerSalidas(clsPresentacion&, bool) override;
    bool booObtenerInternet(clsPresentacion&, rt::Collection&) override;
    bool booCalcularRegistroPDF(clsDeclaracion&, const QString&, const QString&, QString& p_strRegistroPDF) override;
};
