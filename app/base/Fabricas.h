#pragma once
// What the main window needs of the parts of the program built beside it: the windows of the
// declaration records (declarant and perceptor lists, presenter) and the libraries that the
// menu commands drive (backup, import, presentation, viewer) and the query window. Each is
// reached through a factory; a factory that gives nothing means the function is not available
// in this build, and the command says so.
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IVentanaPrincipal;
class QWidget;
class TESVA_MAIN;

// The declaration records' windows.
class FabricaVentanas {
public:
    virtual ~FabricaVentanas() = default;
    // A new declarant list window F_RETENEDOR_LISTA, not yet shown, with its Datos (the
    // declarant under "DECLARANTE"), strIdioma, strNif and booSeleccionar set.
    virtual QWidget* crearListaRetenedores(IVentanaPrincipal& principal, rt::CollectionRef datos,
                                           const QString& idioma, const QString& nif, bool seleccionar) = 0;
    // A new perceptor list window F_PERCEPTOR_LISTA, not yet shown, with its Datos (the
    // declarant under "DECLARANTE", the perceptor under "PERCEPTOR") and strIdioma set.
    virtual QWidget* crearListaPerceptores(IVentanaPrincipal& principal, rt::CollectionRef datos,
                                           const QString& idioma) = 0;
    // clsRetenedor.booNUEVO: a new empty declarant object into the data set.
    virtual bool booNuevoRetenedor(TESVA_MAIN& contexto, rt::Collection& datos) = 0;
    // clsPresentador.booBAS_MEM and the modal F_PRESENTADOR over it.
    virtual void MostrarDatosPresentador(TESVA_MAIN& contexto, const QString& idioma) = 0;
};

// clsGestorCopiaSeguridad.
class IGestorCopiaSeguridad {
public:
    virtual ~IGestorCopiaSeguridad() = default;
    virtual void strIdioma(const QString& v) = 0;
    virtual void strClave(const QString& v) = 0;
    virtual void strModelo(const QString& v) = 0;
    virtual void intEjercicio(std::int16_t v) = 0;
    virtual void strRuta(const QString& v) = 0;
    virtual bool booAgregarFichero(const QString& p_strSubRuta, const QString& p_strArchivo) = 0;
    virtual bool booSalvar(QString& p_strFichero, bool& p_booCancelado) = 0;
    virtual bool booRestaurar(bool& p_booCancelado) = 0;
    // The check each restored file (with the target it is to replace) must pass before any file
    // on disk is replaced; it may bring the file up to date in place.
    virtual void comprobarRestaurado(std::function<bool(const QString& expandido, const QString& destino)> v) = 0;
};

// The import callbacks object (clsImportador) and the presentation class (ClsPresentacion):
// objects handed to a library, which calls them back.
class IObjetoAplicacion : public rt::Object {
public:
    virtual void strIdioma(const QString& v) = 0;
};

// clsGesImportacion.
class IGesImportacion {
public:
    virtual ~IGesImportacion() = default;
    virtual void objAppImportacion(std::shared_ptr<IObjetoAplicacion> v) = 0;
    virtual void StrFicheroINI(const QString& v) = 0;
    virtual void strIdioma(const QString& v) = 0;
    virtual bool booInicializar(const QString& p_strBDL) = 0;
    virtual bool booAgregarListaSQL(const QString& p_strSQL, const QString& p_strBD, const QString& p_strNombre) = 0;
    virtual bool booAgregarFormato(const QString& p_strNombre, const QString& p_strFichero,
                                   const QString& p_strDescripcion, bool p_booEditable,
                                   const QString& p_strAvisoFormato) = 0;
    virtual void MostrarVentana() = 0;
};

// clsGesPresentacion.
class IGesPresentacion {
public:
    virtual ~IGesPresentacion() = default;
    virtual void strIdioma(const QString& v) = 0;
    virtual void strBD(const QString& v) = 0;
    virtual void strCaption(const QString& v) = 0;
    virtual void strConsulta(const QString& v) = 0;
    virtual void strFicConfiguracion(const QString& v) = 0;
    virtual void booExclusivo(bool v) = 0;
    virtual void objPresentacion(std::shared_ptr<IObjetoAplicacion> v) = 0;
    virtual bool booCargarConfiguracion(const QString& p_strBDL) = 0;
    virtual bool booMostrarPantallaSeleccion() = 0;
    virtual void Cerrar() = 0;
};

// clsVisor.
class IVisor {
public:
    virtual ~IVisor() = default;
    virtual void strFicheroConfiguracion(const QString& v) = 0;
    virtual void strIdioma(const QString& v) = 0;
    virtual void lngTamaño(std::int32_t v) = 0;
    virtual void strBDL(const QString& v) = 0;
    virtual void strFicFormatoEntrada(const QString& v) = 0;
    virtual void strMascaraFicDisquete(const QString& v) = 0;
    virtual void strMascaraFicInternet(const QString& v) = 0;
    virtual bool booInicializar() = 0;
    virtual void Mostrar() = 0;
};

// F_CONSULTAS, the query window (top-level, maximised).
class IVentanaConsultas {
public:
    virtual ~IVentanaConsultas() = default;
    virtual void strIdioma(const QString& v) = 0;
    virtual void booDesarrollo(bool v) = 0;
    virtual void strBDLectura(const QString& v) = 0;
    virtual void strBDEscritura(const QString& v) = 0;
    virtual void Show() = 0;
    // True from the window's load to its unload.
    virtual bool booActivo() const = 0;
};

class FabricaBibliotecas {
public:
    virtual ~FabricaBibliotecas() = default;
    virtual std::unique_ptr<IGestorCopiaSeguridad> crearCopiaSeguridad() { return nullptr; }
    virtual std::shared_ptr<IObjetoAplicacion> crearImportador() { return nullptr; }
    virtual std::unique_ptr<IGesImportacion> crearImportacion() { return nullptr; }
    virtual std::unique_ptr<IGesPresentacion> crearPresentacion() { return nullptr; }
    virtual std::shared_ptr<IObjetoAplicacion> crearClsPresentacion() { return nullptr; }
    virtual std::unique_ptr<IVisor> crearVisor() { return nullptr; }
    virtual std::unique_ptr<IVentanaConsultas> crearConsultas() { return nullptr; }
};
