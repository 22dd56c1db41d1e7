#pragma once
// What the rules of form 188 ask of the presentation that owns them: the run's managers, the
// province list, the number of the declaration under way and the print module's folder.
// The presentation of a run implements it; tests give a small one of their own.
#include <QString>
#include <cstdint>

class clsgestorObjetos;
class clsLstDescrip;
namespace GesMI {
class clsGestorParametros;
class clsGestorMensajes;
class ClsGestorErrores;
} // namespace GesMI

class InterfazPresentacion {
public:
    virtual ~InterfazPresentacion() = default;

    virtual clsgestorObjetos& clsGestorObjetos() = 0;
    virtual GesMI::clsGestorParametros& clsGestorParametros() = 0;
    virtual GesMI::clsGestorMensajes& clsGestorMensajes() = 0;
    virtual GesMI::ClsGestorErrores& clsGestorErrores() = 0;
    // The province names keyed by the two-digit province code.
    virtual clsLstDescrip& clsProvincias() = 0;
    // The number of declarations read so far (0 while the presenter's records are read).
    virtual std::int16_t intNumeroDeclaracion() = 0;
    // The print module's folder, which holds the definition files in _PRN.
    virtual QString strCarpetaPrograma() = 0;
};
