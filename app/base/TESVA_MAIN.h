#pragma once
// The main program's module of globals: the long-lived services that start-up creates and
// shutdown releases, handed as one context to every window and record class, and the shared
// record and lookup procedures that work on them.
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class clsgestorObjetos;
class clsGestorPantallas;
class clsGestorConexSQL;
class clsGesVal188;
class clsInterfazAlmacDAO36;
class clsGestorRed;
class clsProcesadorFicheros;
namespace GesMen { class clsGestorMensajes; }
namespace ui { class Control; }
class FabricaVentanas;

class TESVA_MAIN {
public:
    TESVA_MAIN();
    ~TESVA_MAIN();
    TESVA_MAIN(const TESVA_MAIN&) = delete;
    TESVA_MAIN& operator=(const TESVA_MAIN&) = delete;

    // The program's fixed texts.
    static inline const QString kAplicacion = QStringLiteral("Retenciones e ingresos a cuenta");
    static inline const QString kModelo = QStringLiteral("Modelo 188");
    static inline const QString kEjercicio = QStringLiteral("2003");
    static inline const QString kFicheroINI = QStringLiteral("TESVA_2003.INI");
    static inline const QString kBDLectura = QStringLiteral("TESVA_BDL.MDB");
    static inline const QString kBDEscritura = QStringLiteral("TESVA_BDE.MDB");
    static inline const QString kBDRed = QStringLiteral("XW03RED.MDB");
    static inline const QString kPlantilla = QStringLiteral("BDV.mdb");

    // Globals, in declaration order; empty until start-up creates them.
    std::shared_ptr<clsgestorObjetos> objGestorObjetos;
    std::shared_ptr<clsGestorPantallas> objGestorPantallas;
    std::shared_ptr<clsGestorConexSQL> objGestorConexSQL;
    std::shared_ptr<clsGesVal188> objGesVal188;
    std::shared_ptr<GesMen::clsGestorMensajes> objGestorMensajes;
    std::shared_ptr<clsInterfazAlmacDAO36> objBDLectura;
    std::shared_ptr<clsInterfazAlmacDAO36> objBDEscritura;
    std::shared_ptr<clsGestorRed> objGestorRed;
    std::shared_ptr<clsProcesadorFicheros> objProcesadorFicheros;
    rt::CollectionRef colListas;
    QString strCarpetaTrabajo;

    // The windows of the declaration records (lists, presenter) that plug into the main window.
    std::shared_ptr<FabricaVentanas> fabricaVentanas;

    // Folders and files. The program folder is read-only; the INI file lives in the
    // configuration folder.
    static QString strCarpetaPrograma();
    static QString strFicheroINI();
    // A file of the program folder, found without regard to case when it exists.
    static QString strFicheroPrograma(const QString& nombre);
    // A file of the working folder, found without regard to case when it exists.
    QString strFicheroTrabajo(const QString& nombre) const;
    // The empty template of the data database: the refreshed copy of the data folder when
    // there is one, else the program folder's.
    static QString strPlantilla();

    // Shutdown: releases the globals in their fixed order, the network manager last.
    void LiberarObjetosGlobales();

    // Shared procedures.
    bool RecuperarDatosConexion(const QString& p_strConexion, rt::Collection& p_Datos);
    QString ObtenerMensaje(const QString& p_strObjeto, std::int32_t p_lngCodigo, const QString& p_strIdioma);
    void AgregarDatosDuplicados(rt::Collection& p_MAC_FIC, const QString& p_strObjeto);
    void ConvertirImportes(rt::Collection& p_MAC_FIC, const QString& p_strObjeto);
    bool booBuscarCampo(ui::Control& p_Texto, const QString& p_strLista, const QString& p_strIdioma);
    bool booExistePresentador();
    void MostrarDatosPresentador(const QString& p_strIdioma);
    bool booExisteRetenedor(const QString& p_strNIF);
    // Whether the query (the statement, then the value as a literal) gives a row; a question
    // the database cannot answer counts as rows found.
    bool booHayFilas(const QString& sql, const QString& valor, const QString& titulo);
    bool booObtenerColeccion(rt::Collection& p_colErrores, const QString& p_strObjeto, const QString& p_strIdioma,
                             rt::Collection& p_colFilas);
    bool booExistePerceptor(const QString& p_strNIF);
    static QString strFormatearNombre(QString p_strNombre, const QString& p_strNIF);
    static QString strFormatearCodigoPostal(QString p_strCodigo);
    std::int32_t booHayRetenedores();

private:
    // A tagged property with a counter: its record-map key, whether the tag marks an amount,
    // and the keys its duplicated copies go under, in the tag's order.
    struct CampoEtiquetado {
        rt::CollectionKey clave;
        bool importe = false;
        std::vector<rt::CollectionKey> copias;
    };
    // Calls `accion` for every tagged property of the kind with a counter, with the position
    // of its key in the record map; a key missing from the map shows the box instead.
    template <class Accion>
    void RecorrerPropiedades(rt::Collection& p_MAC_FIC, const QString& p_strObjeto, const QString& titulo,
                             Accion&& accion);
    // The walk of a kind, worked out again when the definitions changed.
    const std::vector<CampoEtiquetado>& CamposEtiquetados(const QString& p_strObjeto, const QString& titulo);

    // The tagged properties of each kind, read once per edition of the object definitions:
    // the data-file lines walk them for every record.
    struct Recorrido {
        QString objeto;
        std::uint64_t edicion = 0;
        std::vector<CampoEtiquetado> campos;
    };
    std::vector<Recorrido> m_recorridos;  // a handful of kinds
};
