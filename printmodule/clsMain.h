#pragma once
// The driver of a print-module run: it owns the run's library objects, runs the start-up
// sequence, keeps copies of the exchange files, reads the data file record by record into a
// presentation, asks for the outputs and writes every message of the run into the error
// file.
//
// A run that does not end with its outputs produced leaves a grave record ("GRV", message
// kCodigoNoCompletada) in the error file, so that the main program never takes it for
// produced; and the driver tells whether the run ended produced (booCompletada).
#include "TextosHost.h"

#include "runtime/Collection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class clsProcesadorFicheros;
class ClsProcesadorImpresion;
class clsgestorObjetos;
class clsGestor_XML;
class clsLstDescrip;
class clsReferencia;
class clsPresentacion;
class clsDeclaracion;
class InterfazProgreso;
class InterfazSalidas;
namespace GesMI {
class clsGestorParametros;
class clsInterfazAlmac;
class ClsGestorErrores;
class clsGestorMensajes;
} // namespace GesMI

// Where a run finds its files and what it takes from its surroundings.
struct ConfiguracionEjecucion {
    // The print module's folder, holding _PRN and _WMF (read only).
    QString strCarpetaPrograma;
    // The folder that receives what the run keeps beside the program: KDVPAR.TXT,
    // KDVDAT.TXT, KDVERR.TXT and KDVNET.TXT.
    QString strCarpetaDatos;
    // The command line: the parameter file's path, or empty to ask for the parameters.
    QString strLineaComandos;
    TextosHost::Version version = TextosHost::versionPrograma();
    // The clock of the start message and of the seal; the seal's random source.
    std::function<QDateTime()> reloj;
    std::function<double()> aleatorio;

    // The program's own folders: ModImp of the program folder and of the user's data folder.
    static ConfiguracionEjecucion programa(const QString& p_strLineaComandos);
};

class clsMain {
public:
    // The message of a run that did not produce its outputs.
    static inline const QString kCodigoNoCompletada = QStringLiteral("815");

    explicit clsMain(ConfiguracionEjecucion p_Configuracion);
    ~clsMain();

    // The outputs (not owned); without them every output fails.
    InterfazSalidas* objSalidas = nullptr;

    // Runs the whole job: true when start-up and the record loop succeeded.
    bool booRealizarDeclaraciones(InterfazProgreso& p_Progreso);
    // True once the outputs were produced and 790 collected.
    bool booCompletada() const { return m_booCompletada; }

    GesMI::clsGestorParametros& parametros() { return *m_Parametros; }
    ClsProcesadorImpresion& procesadorImpresion() { return *m_ProcesadorImpresion; }

private:
    bool booInicializarObjetos();
    bool booLeerFicheroDatos(InterfazProgreso& p_Progreso);
    // After a failed start-up with the error layout loaded: the grave record alone.
    void GrabarInicioFallido();
    // The run's error records, kept in a work file beside the error file, take the error
    // file's place.
    void ConfirmarErrores();
    // Collects the grave record of a run that did not produce its outputs.
    void ColeccionarNoCompletada(std::int16_t p_intNumero, const QString& p_strReferencia, rt::Collection& p_colErrores);
    // Collects the grave record of a declaration whose barcode does not fit on its printed form:
    // its number, its reference and its declarant's NIF.
    void ColeccionarDemasiadoGrande(clsPresentacion& p_Presentacion, clsDeclaracion& p_Declaracion,
                                    rt::Collection& p_colErrores);
    QString strRutaPrograma(const QString& p_strRelativa) const;
    QString strRutaDatos(const QString& p_strNombre) const;
    void Coleccionar(const QString& p_strCodigo, const QString& p_strTipo, std::int16_t p_intNumero,
                     const QString& p_strReferencia, rt::Collection& p_colErrores, const QString& p_strDetalle);
    QString strMensaje(const QString& p_strCodigo);

    ConfiguracionEjecucion m_Config;

    std::unique_ptr<GesMI::clsGestorParametros> m_Parametros;       // 1
    std::unique_ptr<clsProcesadorFicheros> m_ProcesadorFicheros;    // 2
    std::unique_ptr<ClsProcesadorImpresion> m_ProcesadorImpresion;  // 3
    std::unique_ptr<GesMI::clsInterfazAlmac> m_InterfazAlmac;       // 4
    std::unique_ptr<clsgestorObjetos> m_GestorObjetos;              // 5
    std::unique_ptr<GesMI::ClsGestorErrores> m_GestorErrores;       // 6
    std::unique_ptr<clsProcesadorFicheros> m_ProcesadorPDF;         // 7
    std::unique_ptr<clsGestor_XML> m_GestorXML;                     // 8
    std::unique_ptr<GesMI::clsGestorMensajes> m_GestorMensajes;     // 9
    std::unique_ptr<clsLstDescrip> m_Provincias;                    // 10
    std::unique_ptr<clsReferencia> m_Referencia;                    // 11

    QString m_strFicheroErrores;
    QString m_strTrabajoErrores;
    bool m_booErroresCargados = false;
    bool m_booMensajesCargados = false;
    bool m_booCompletada = false;
};
