#pragma once
// The query engine of a query window: its selection and output definitions (read from the
// definitions database), the statement built from the window's criteria boxes and the saved
// order, the result list with its totals and status line, the printed list, the column sort,
// clearing and resizing the window. The engine knows no widget: it reaches the window through
// ui::Form (controls by name, index and class name) and the result list through ui::ListView.
#include "ControlConsultas.h"

#include "runtime/Collection.h"
#include "sqlite/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class clsInterfazAlmacDAO36;
class clsgestorObjetos;
class IDialogoOrdenar;
namespace ui {
class Form;
class ListView;
}

// The progress window of a load (shown only when rows were found).
class IProgresoConsultas {
public:
    virtual ~IProgresoConsultas() = default;  // closes the window
    virtual void strMensaje(const QString& texto) = 0;
    virtual void lngMaximo(std::int32_t maximo) = 0;
    virtual void Mostrar() = 0;
    virtual void Incrementar() = 0;
};

// A drop-down list the engine fills; selecting an entry raises the list's click.
class IComboConsultas {
public:
    virtual ~IComboConsultas() = default;
    virtual void AddItem(const QString& texto) = 0;
    virtual int ListCount() const = 0;
    virtual void setListIndex(int indice) = 0;
};

// What the engine uses of the main program.
struct EntornoConsultas {
    std::shared_ptr<clsInterfazAlmacDAO36> objBDLectura;
    std::shared_ptr<clsInterfazAlmacDAO36> objBDEscritura;
    std::shared_ptr<clsgestorObjetos> objGestorObjetos;
    // ObtenerMensaje(table, number, language).
    std::function<QString(const QString&, std::int32_t, const QString&)> ObtenerMensaje;
    std::function<std::unique_ptr<IProgresoConsultas>()> crearProgreso;
    std::function<std::unique_ptr<IDialogoOrdenar>()> crearDialogoOrdenar;
    // The folder of the program's INI file (the configuration folder when empty).
    QString strCarpetaINI;
    // Today's date and the time for the printed list (the clock when empty).
    std::function<QDate()> hoy;
    std::function<QTime()> ahora;
};

class clsConsultas {
public:
    explicit clsConsultas(EntornoConsultas entorno);
    ~clsConsultas();
    clsConsultas(const clsConsultas&) = delete;
    clsConsultas& operator=(const clsConsultas&) = delete;

    // Public state, set by the window before booInicializar (the definitions are the engine's).
    rt::Collection colCamposSeleccion;  // rows keyed "K_" + INDICE
    rt::Collection colCamposSalida;     // rows in ORDEN order, COL_LIS added
    QString strConsultaDatos;
    db::DatabaseRef DtbLectura;
    db::DatabaseRef DtbEscritura;
    QString strIdioma = QStringLiteral("C");
    bool booApaisado = true;
    QString StrFicheroINI;
    QString strTituloImpreso, strTituloNumRegs, strTituloModelo;
    bool booLetraGrande = false;
    IControlConsultas* objControlConsultas = nullptr;
    // The window's development mode: the special criteria boxes stay visible.
    bool booDesarrollo = false;

    bool booInicializar(ui::Form& p_Form, ui::ListView& p_objListView);
    bool booCargarListView(ui::Form& p_Form, ui::ListView& p_objListView, std::int32_t p_lngCodMen);
    // Fills the combo box with the first column of the statement's rows (after its entries)
    // and `p_colValoresAuxiliares` with the second; selects the first entry.
    bool booCargarCombo(IComboConsultas& p_objComboBox, const QString& p_strSQL,
                        rt::Collection* p_colValoresAuxiliares = nullptr);
    bool booImprimirListView(ui::Form& p_Form, ui::ListView& p_objListView);
    void VaciarCampos(ui::Form& p_Form, ui::ListView& p_objListView);
    void Resize(ui::Form& p_Form);
    // The window's border grew by that much (twips) without its inside changing, as when it is
    // first shown: the sizes the resize steps start from take it in, so that nothing moves.
    void BordeCambiado(int p_intAncho, int p_intAlto);
    void OrdenarList(ui::Form& p_Form, ui::ListView& p_objList, std::int16_t p_intColumna);
    void OrdenarPor(ui::Form& p_Form, ui::ListView& p_objListView, std::int32_t p_lngCodMen);
    void ObtenerCamposOrdenarPor();
    bool booNUEVO(const QString& p_strOBJConsulta, rt::Collection& p_Objeto);

    // The statement of the list (false after a failed step; the text holds what was written).
    bool GenerarConsulta(ui::Form& p_Form, QString& p_strSQL);
    // The pages of the printed list as text lines, `L` rows per page, with date and time texts.
    std::vector<QStringList> PaginasImpresas(const ui::ListView& p_objListView, int L, const QString& D,
                                             const QString& T) const;
    // Width of a printed line by paper and font.
    int intAnchoLinea() const;
    std::int16_t intIdxColSalida(std::int16_t p_intColumna) const;
    void CompletarTotalesAdicionales();

    // State the other operations share.
    const rt::Collection& colOrden() const { return m_colOrden; }
    const rt::Collection& colCamposOrdenables() const { return m_colCamposOrdenables; }
    const rt::Collection& colTotales() const { return m_colTotales; }
    const rt::Collection& colTotalesAdicionales() const { return m_colTotalesAdicionales; }
    bool booAnchuraExcedida() const { return m_booAnchuraExcedida; }
    std::int32_t lngNumRegistros() const { return m_lngNumRegistros; }

private:
    bool ComprobarCampos(ui::Form& p_Form);
    bool ExisteTabla();
    void ConfigurarListView(ui::Form& p_Form, ui::ListView& p_objListView);
    void LeerOrden();
    void EscribirOrden(const QString& p_strSeccion);
    QString strSeccionINI(ui::Form& p_Form) const;
    QString strCarpetaINI() const;
    bool booExisteCampoSeleccion(int p_intIndice) const;
    QString strOrderBy() const;
    QString strValorCriterio(const QString& p_strTexto, const QString& p_strTipo, const QString& p_strOperador) const;
    QString strTextoCelda(const QString& p_strTexto, const rt::Collection& p_colCampo) const;
    // The printed heading of an output field in the engine's language, and its column's width.
    QString strCabeceraColumna(const rt::Collection& p_colCampo) const;
    int intAnchoImpreso(const rt::Collection& p_colCampo) const;
    QStringList PiePagina() const;
    QStringList CabeceraPagina(const ui::ListView& p_objListView, int p, int N, const QString& D,
                               const QString& T) const;
    const rt::Collection& salida(int i) const;  // 1-based output definition

    EntornoConsultas m_entorno;
    QString m_strNombreVentana;
    std::int16_t m_intAltoMinimo = 0, m_intAnchoMinimo = 0, m_intAnchoAnterior = 0, m_intAltoAnterior = 0;
    rt::Collection m_colOrden;
    rt::Collection m_colCamposOrdenables;
    rt::Collection m_colTotales;
    rt::Collection m_colTotalesAdicionales;
    bool m_booAnchuraExcedida = false;
    std::int32_t m_lngNumRegistros = 0;
};
