#pragma once
// The presentation manager as its own parts see it: the settings and collections that the
// selection and order windows, the payment windows and the query fields and filter combos read,
// and the services they call on it. clsGesPresentacion implements it; the parts hold a pointer
// to this base, so that they stand below the manager that creates them.
//
// The caller's side of a presentation (IPresentacion) and its bank-data recorder
// (IGrabDatosBanco) are declared here too, as the manager hands both to its parts.
#include "clsGesMSG.h"

#include "runtime/Collection.h"
#include "sqlite/Database.h"

#include <QString>
#include <memory>

class clsCampoConsulta;
class clsComboConsulta;
class clsGesPresentacion;

// The caller's side of a presentation, called by the selection window.
class IPresentacion {
public:
    virtual ~IPresentacion() = default;
    // Checks the selected rows for kind "P" (printed forms) or "I" (Internet file); adds one
    // text per finding to p_colErrores. True when nothing was added and no error occurred.
    virtual bool booValidarSeleccion(rt::Collection& p_Datos, const QString& p_strTipo,
                                     rt::Collection& p_colErrores) = 0;
    // Runs the whole presentation of the rows; sets p_booRefresh when the list must be read
    // again. True on success.
    virtual bool booRealizarPresentacion(rt::Collection& p_Datos, const QString& p_strTipo, bool& p_booRefresh,
                                         clsGesPresentacion& p_presentacion) = 0;
    // Whether this object offers the change of the form of payment; without it the window's
    // change command shows an error box.
    virtual bool booOfreceModificarFormaPago() const { return false; }
    // Changes the payment data of one row; true when they changed.
    virtual bool booModificarFormaPago(clsGesPresentacion& /*p_presentacion*/, rt::Collection& /*p_Fila*/)
    {
        return false;
    }
};

// The caller's bank-data recorder, handed the data of a change of the form of payment.
struct DatosBanco {
    QString strNif, strCuenta, strDC, strEntidad, strSucursal, strIdioma;
};
class IGrabDatosBanco {
public:
    virtual ~IGrabDatosBanco() = default;
    // Stores the data; false keeps the change window open.
    virtual bool boomem_bas(const DatosBanco& p_Datos) = 0;
};

class clsGesPresentacionBase : public rt::Object {
public:
    clsGesPresentacionBase() = default;
    clsGesPresentacionBase(const clsGesPresentacionBase&) = delete;
    clsGesPresentacionBase& operator=(const clsGesPresentacionBase&) = delete;

    // ---- Properties -------------------------------------------------------------------------
    QString strNombre = QStringLiteral("PRESENTACION");
    QString strIdioma = QStringLiteral("C");
    QString strCaption;
    // Path of the data database.
    QString strBD;
    // The data database, opened by booCargarConfiguracion.
    db::DatabaseRef dtbW;
    // Table or stored query that the selection list reads.
    QString strConsulta;
    bool booExclusivo = false;
    // INI file of the personal configuration (order and filters, column widths).
    QString strFicConfiguracion;
    // The caller's presentation object and bank-data recorder (not owned).
    IPresentacion* objPresentacion = nullptr;
    bool booHabilitarFormaPago = false;
    bool booHabilitarInternet = true;
    IGrabDatosBanco* objGrabDatosBanco = nullptr;
    // The fields (clsCampoConsulta) in ORDEN order, keyed by their names.
    rt::CollectionRef colCampos = rt::newCollection();
    // The filter combos (clsComboConsulta) in ORDEN order, keyed by their names.
    rt::CollectionRef colCombos = rt::newCollection();
    // The rows of the selection list, each a collection of texts keyed by column name.
    rt::CollectionRef colDeclaraciones = rt::newCollection();
    // The sort order: the very field objects of colCampos, first key first.
    rt::CollectionRef colOrden = rt::newCollection();

    // ---- Services ---------------------------------------------------------------------------
    virtual clsGesMSG& objGestorMensajes() = 0;
    // The text of a code of the message table.
    virtual QString strMensaje(const QString& p_strCodigo) const = 0;
    // A field of colCampos by position (1-based) or by name.
    virtual std::shared_ptr<clsCampoConsulta> Campo(int p_intPosicion) const = 0;
    virtual std::shared_ptr<clsCampoConsulta> Campo(const QString& p_strNombre) const = 0;
    virtual std::shared_ptr<clsComboConsulta> Combo(int p_intPosicion) const = 0;
    // Reads the rows of the selection list again, amounts in their screen form.
    virtual bool booCargarDeclaraciones() = 0;
    // The descriptions of the sort fields joined by ", ".
    virtual QString strListaOrdenacion() const = 0;
    // Hands the rows to objPresentacion (which must be set) for the presentation of kind
    // p_strTipo, with this manager; its answer.
    virtual bool booRealizarPresentacion(rt::Collection& p_Datos, const QString& p_strTipo, bool& p_booRefresh) = 0;
    // Hands one row to objPresentacion (which must be set) for the change of its form of
    // payment, with this manager; its answer.
    virtual bool booModificarFormaPago(rt::Collection& p_Fila) = 0;
    // Offers the online filing service's login page.
    virtual bool booMostrarConexionKorventa() = 0;
};
