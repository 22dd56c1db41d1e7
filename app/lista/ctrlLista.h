#pragma once
// The list control of the main program: the rows of a query over the data database shown as
// a paged grid with a header row, a strip that repeats the selected row, the record count, a
// vertical scroll bar that pages through the whole result and three buttons (search, order,
// print). The columns come from the definition rows of the list (DefGListas).
//
// This class is the whole control without a window: its parts are models (the flex grids of
// the window layer, a scroll bar, rectangles in twips for the rest), and every handler of the
// parts' events is a public member that the window (ctrlListaWidget) or a test calls. The
// grid raises its change events inside the calls that cause them, and setting the bar's
// Value runs its Change handling at once, so the handlers run nested as the control expects.
//
// Ordinals, page bounds and scroll values are 32-bit: a list of any size pages, searches and
// positions.
#include "DialogosLista.h"
#include "FilasLista.h"
#include "PropiedadesLista.h"
#include "clsControlLista.h"

#include "forms/Control.h"
#include "forms/FlexGrid.h"
#include "runtime/Collection.h"
#include "sqlite/Database.h"

#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// A rectangle of a part in twips, with its visibility and enabling.
struct PiezaLista {
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
};

// The vertical scroll bar: Value within Min..Max; setting a different Value raises Change at
// once, also when code sets it; a Max below the Value brings the Value down (with Change).
class BarraLista {
public:
    std::function<void()> Change;
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Value() const { return m_value; }
    int SmallChange() const { return m_small; }
    int LargeChange() const { return m_large; }
    void setMin(int v);
    void setMax(int v);
    void setValue(int v);
    void setSmallChange(int v) { m_small = v; }
    void setLargeChange(int v) { m_large = v; }
    // The user clicked the bar's page area, above or below the thumb, which moved it to v.
    void clicEnPagina(int v);
    // Within the Change handling of such a click, the value the bar had before it (once);
    // none for any other change, the code's own included.
    std::optional<int> tomarClicPagina() { return std::exchange(m_antesDelClic, std::nullopt); }
    PiezaLista pieza{5570, 315, 240, 1725};

private:
    int m_min = 0, m_max = 10, m_value = 10, m_small = 1, m_large = 5;
    std::optional<int> m_antesDelClic;
};

class ctrlLista {
public:
    // With no grids given the control makes its own; a window hands in its grid widgets.
    explicit ctrlLista(ui::FlexGridModel* grdLista = nullptr, ui::FlexGridModel* grdSelec = nullptr);
    ~ctrlLista();
    ctrlLista(const ctrlLista&) = delete;
    ctrlLista& operator=(const ctrlLista&) = delete;

    // ---- events -------------------------------------------------------------------------
    std::function<void(std::int16_t& button, std::int16_t& shift, float& x, float& y)> MouseUp;
    std::function<void(std::int16_t& button, std::int16_t& shift, float& x, float& y)> MouseMove;
    std::function<void(std::int16_t& button, std::int16_t& shift, float& x, float& y)> MouseDown;
    std::function<void(std::int16_t& keyCode, std::int16_t& shift)> KeyUp;
    std::function<void(std::int16_t& keyAscii)> KeyPress;
    std::function<void(std::int16_t& keyCode, std::int16_t& shift)> KeyDown;
    std::function<void()> DblClick;
    std::function<void()> Click;
    std::function<void()> HScroll;
    std::function<void()> BeforePrint;
    std::function<void()> VScroll;
    std::function<void(rt::CollectionRef& p_colItem)> BeforeShow;
    // The container's notification that a stored property changed.
    std::function<void(const QString& name)> PropertyChanged;
    // The parts moved or changed (for the window that shows them).
    std::function<void()> DisposicionCambiada;
    // The page grid takes the keyboard focus (for the window that shows it).
    std::function<void()> FocoGrid;

    // ---- set-up and loading -------------------------------------------------------------
    void ConfigurarLista(const QString& p_strNombre, const QString& p_strDefGListasTabla = QStringLiteral("DefGListas"));
    void CargarDatos();
    void Clear();
    void Terminar();

    // ---- stored settings ----------------------------------------------------------------
    void InitProperties();                           // a new instance's defaults
    void ReadProperties(const PropiedadesLista& p);  // every time the owner creates the control
    void WriteProperties(PropiedadesLista& p) const;

    // ---- appearance and grid properties ---------------------------------------------------
    std::int16_t SmallChange() const { return m_SmallChange; }
    void setSmallChange(std::int16_t v);
    std::int32_t SelectionMode() const { return m_SelectionMode; }
    void setSelectionMode(std::int32_t v);
    std::int32_t ScrollBars() const { return m_ScrollBars; }
    void setScrollBars(std::int32_t v);
    std::int32_t RowsHeight() const { return m_RowsHeight; }
    void setRowsHeight(std::int32_t v);
    std::int32_t RowHeight(std::int32_t p_lngIndex) const { return grdLista().rowHeight(p_lngIndex); }
    void setRowHeight(std::int32_t p_lngIndex, std::int32_t v) { grdLista().setRowHeight(p_lngIndex, v); }
    std::int16_t MousePointer() const { return m_MousePointer; }
    void setMousePointer(std::int16_t v);
    std::int16_t LargeChange() const { return m_LargeChange; }
    void setLargeChange(std::int16_t v);
    std::int16_t Index() const { return m_Index; }
    void setIndex(std::int16_t v);
    std::int32_t HighLight() const { return m_HighLight; }
    void setHighLight(std::int32_t v);
    std::uint32_t ForeColorSel() const { return m_ForeColorSel; }
    void setForeColorSel(std::uint32_t v);
    std::uint32_t ForeColorFixed() const { return m_ForeColorFixed; }
    void setForeColorFixed(std::uint32_t v);
    std::uint32_t ForeColor() const { return m_ForeColor; }
    void setForeColor(std::uint32_t v);
    std::int32_t FixedRows() const { return m_FixedRows; }
    void setFixedRows(std::int32_t v);
    std::int32_t FixedCols() const { return m_FixedCols; }
    void setFixedCols(std::int32_t v);
    bool Enabled() const { return m_Enabled; }
    void setEnabled(bool v);
    std::int32_t ColsWidth() const { return m_ColsWidth; }
    void setColsWidth(std::int32_t v);
    std::int32_t ColWidth(std::int32_t p_lngCol) const { return grdLista().colWidth(p_lngCol); }
    void setColWidth(std::int32_t p_lngCol, std::int32_t v);
    std::uint32_t BackColorSel() const { return m_BackColorSel; }
    void setBackColorSel(std::uint32_t v);
    std::uint32_t BackColorFixed() const { return m_BackColorFixed; }
    void setBackColorFixed(std::uint32_t v);
    std::uint32_t BackColor() const { return m_BackColor; }
    void setBackColor(std::uint32_t v);
    const rt::CollectionRef& Definicion() const { return m_Definicion; }
    void setDefinicion(rt::CollectionRef v);
    const QString& strCampoClave() const { return m_strCampoClave; }
    void setStrCampoClave(const QString& v) { m_strCampoClave = v; }
    const db::DatabaseRef& BDRead() const { return m_BDRead; }
    void setBDRead(db::DatabaseRef v);
    const db::DatabaseRef& BDWrite() const { return m_BDWrite; }
    void setBDWrite(db::DatabaseRef v);
    const QString& strSQLSelect() const { return m_strSQLSelect; }
    void setStrSQLSelect(const QString& v);
    const QString& strSQLWhere() const { return m_strSQLWhere; }
    void setStrSQLWhere(const QString& v);
    std::int32_t Row() const { return m_Row; }
    void setRow(std::int32_t v);
    std::int32_t Col() const { return m_Col; }
    void setCol(std::int32_t v);
    std::int32_t ColSel() const { return m_ColSel; }
    void setColSel(std::int32_t v);
    std::int32_t RowSel() const { return m_RowSel; }
    void setRowSel(std::int32_t v);
    std::int32_t Cols() const { return m_Cols; }
    void setCols(std::int32_t v);
    std::int32_t Rows() const { return m_Rows; }
    void setRows(std::int32_t v);
    std::int32_t WidthLista() const { return m_WidthLista; }
    void setWidthLista(std::int32_t w);
    std::int32_t HeightLista() const { return m_HeightLista; }
    void setHeightLista(std::int32_t h);
    bool VisibleSel() const { return m_VisibleSel; }
    void setVisibleSel(bool v);
    bool VisibleNReg() const { return m_VisibleNReg; }
    void setVisibleNReg(bool v);
    const QString& Idioma() const { return m_Idioma; }
    void setIdioma(const QString& p_strIdioma);
    bool VisibleBuscar() const { return m_VisibleBuscar; }
    void setVisibleBuscar(bool v);
    bool VisibleOrdenar() const { return m_VisibleOrdenar; }
    void setVisibleOrdenar(bool v);
    bool VisibleImprimir() const { return m_VisibleImprimir; }
    void setVisibleImprimir(bool v);

    // ---- rows, keys and selection ---------------------------------------------------------
    const rt::CollectionRef& colClaves() const { return m_colClaves; }
    void setColClaves(rt::CollectionRef v) { m_colClaves = std::move(v); }
    const rt::CollectionRef& colElementoSeleccionado() const { return m_colElementoSeleccionado; }
    void setColElementoSeleccionado(rt::CollectionRef v) { m_colElementoSeleccionado = std::move(v); }
    const rt::CollectionRef& colElementoSiguiente() const { return m_colElementoSiguiente; }
    void setColElementoSiguiente(rt::CollectionRef v) { m_colElementoSiguiente = std::move(v); }
    const rt::CollectionRef& colElementoAnterior() const { return m_colElementoAnterior; }
    void setColElementoAnterior(rt::CollectionRef v) { m_colElementoAnterior = std::move(v); }
    void InicializarColeccionSeleccion(rt::Collection& p_colSeleccion);
    void ModificarCampoElementoSel(rt::Collection& p_colSeleccion, const QString& p_strClave, const QString& p_strValor);
    void Posicionar(rt::CollectionRef p_colValores);
    void SeleccionarFilaGrid(ui::FlexGridModel& p_Grid, std::int32_t p_lngNum);
    std::int32_t LeftCol() const { return grdLista().leftCol(); }
    void setLeftCol(std::int32_t p_New_LeftCol);
    QString TextMatrix(std::int32_t p_lngRow, std::int32_t p_lngCol) const;
    void setTextMatrix(std::int32_t p_lngRow, std::int32_t p_lngCol, const QString& v);
    std::int32_t FirstRow() const { return m_FirstRow; }
    std::int32_t LastRow() const { return m_LastRow; }
    std::int32_t FilaSeleccionada() const;
    std::int32_t ColAlignment(std::int32_t p_lngCol) const { return grdLista().colAlignment(p_lngCol); }
    void setColAlignment(std::int32_t p_lngCol, std::int16_t p_intAlign) { grdLista().setColAlignment(p_lngCol, p_intAlign); }

    // ---- order and saved settings -------------------------------------------------------
    rt::CollectionRef Orden();
    void setOrden(rt::CollectionRef c);
    bool booEstablecerOrden(const QString& p_strCampo, rt::CollectionRef p_colOrden, const QString& p_strTipoOrden);
    const QString& FicheroINI() const { return m_FicheroINI; }
    void setFicheroINI(const QString& p_strFichIni) { m_FicheroINI = p_strFichIni; }
    QString INI_strLeerString(const QString& p_fichero, const QString& p_seccion, const QString& p_entrada,
                              const QString& p_defecto);
    std::int16_t INI_intEscribirString(const QString& fichero, const QString& seccion, const QString& clave,
                                       const QString& valor);

    // ---- printing -----------------------------------------------------------------------
    QString strTituloImpresion;
    QString strSubTituloImpresion;
    std::int16_t intTamanoFuenteImpresion = 0;
    std::int32_t TipoImpresion = 0;
    rt::CollectionRef colTotalesImpresion;

    // ---- enabling, buttons and count ----------------------------------------------------
    const ui::FormPtr& objFormulario() const { return m_objFormulario; }
    void setObjFormulario(ui::FormPtr p_objFormulario) { m_objFormulario = std::move(p_objFormulario); }
    void AddControlDependiente(const QString& p_strNombre, std::int16_t p_intIndex);
    QString strNumRegistros() const { return m_lblNReg0Caption; }
    void setStrNumRegistros(const QString& p_strNumRegistros);
    std::int32_t lngNumRegistros() const;

    // ---- the parts' events (called by the window or by tests) ---------------------------
    void cmdBuscar_Click();
    void cmdOrden_Click();
    void cmdImprimirLista_Click();
    void grdLista_Click();
    void grdLista_KeyUp(std::int16_t keyCode, std::int16_t shift);
    void grdLista_KeyDown(std::int16_t keyCode, std::int16_t shift);
    void grdLista_KeyPress(std::int16_t keyAscii);
    void grdLista_DblClick();
    void grdLista_MouseDown(std::int16_t button, std::int16_t shift, float x, float y);
    void grdLista_MouseMove(std::int16_t button, std::int16_t shift, float x, float y);
    void grdLista_MouseUp(std::int16_t button, std::int16_t shift, float x, float y);
    void grdLista_RowColChange();
    void grdLista_SelChange();
    void grdLista_Scroll();
    void scbLista_Change();
    // The owner window (or the control itself) changed the control's size.
    void Resize();
    void setTamano(int anchoTwips, int altoTwips);
    int Ancho() const { return m_ancho; }
    int Alto() const { return m_alto; }

    // The dialogs the buttons open (the window installs the real ones).
    FabricaDialogoBuscar crearDialogoBuscar;
    FabricaDialogoOrdenar crearDialogoOrdenar;
    // The pause of the search button's waiting loop (100 ms with the window events running).
    std::function<void()> esperar;
    // Measures a label caption in twips (the count caption sizes itself to its text).
    std::function<int(const QString&)> medirEtiqueta;
    // Measures a header caption in twips, with the cell's margins (none set: the columns keep
    // the widths of their definition).
    std::function<int(const QString&)> medirCabecera;
    // The twips the page grid's frame takes from its height, with its horizontal bar or
    // without (none set: 300 and 100).
    std::function<int(bool conBarra)> medirMarcoRejilla;

    // ---- read access for the window and the tests ---------------------------------------
    ui::FlexGridModel& grdLista() const { return *m_grdLista; }
    ui::FlexGridModel& grdSelec() const { return *m_grdSelec; }
    BarraLista& scbLista() { return m_scbLista; }
    const BarraLista& scbLista() const { return m_scbLista; }
    const PiezaLista& cmdBuscar() const { return m_cmdBuscar; }
    const PiezaLista& cmdOrden() const { return m_cmdOrden; }
    const PiezaLista& cmdImprimirLista() const { return m_cmdImprimirLista; }
    const PiezaLista& piezaGrdLista() const { return m_pGrdLista; }
    const PiezaLista& piezaGrdSelec() const { return m_pGrdSelec; }
    const PiezaLista& fraNumReg() const { return m_fraNumReg; }
    const PiezaLista& lblNReg(int i) const { return i == 0 ? m_lblNReg0 : m_lblNReg1; }
    QString lblNRegCaption(int i) const { return i == 0 ? m_lblNReg0Caption : m_lblNReg1Caption; }
    const FilasListaRef& rsLista() const { return m_rsLista; }
    // The rows of the result with their ordinals, gathered on request (the control itself
    // keeps only the rows near the page).
    rt::CollectionRef colDatos() const;
    const rt::CollectionRef& colPosicionBotones() const { return m_colPosicionBotones; }
    std::int32_t intRegistroActual() const { return m_intRegistroActual; }
    bool booPaginado() const { return m_booPaginado; }
    bool booRestaurarDisposicion() const { return m_booRestaurarDisposicion; }
    std::int32_t lngAnchoTotal() const { return m_lngAnchoTotal; }
    std::int32_t lngAltoDiseno() const { return m_lngAltoDiseno; }
    std::int16_t intIdioma() const { return m_intIdioma; }
    const QString& strSufijoIdioma() const { return m_strSufijoIdioma; }
    const QString& strNombreLista() const { return m_strNombreLista; }
    const QString& strBusquedaActual() const { return m_strBusquedaActual; }
    std::int16_t intIndexCampoActual() const { return m_intIndexCampoActual; }
    std::int16_t intIndexCoincidirActual() const { return m_intIndexCoincidirActual; }
    bool booTerminado() const { return m_booTerminado; }
    bool MousePointerOcupado() const { return m_ocupado; }
    IDialogoBuscar* frmBusqueda() const { return m_frmBusqueda.get(); }

    // ---- routines open to tests ---------------------------------------------------------
    // Rows of a statement, each keyed by field name in field order.
    static rt::CollectionRef colEjecutarSQL(const QString& strSQL, const db::DatabaseRef& dbBase);
    void AnadirClaves(rt::Collection& colFilas);
    std::int32_t intBuscarClave(std::int32_t intClave);
    rt::CollectionRef colCopiarDatos() const;
    std::int32_t booTipo(const QString& strCampo);
    QString ValidarTipo(const QString& strCampo, const QString& strValor);
    void BuscarPosicion(const QString& strCondicion);
    void Buscar(QString& strTexto, const QString& strCampo, std::int16_t intCoincidir, bool booSiguiente);
    std::int32_t intBuscarCadena(QString& strBuscado, const QString& strTexto, std::int16_t intModo);
    static QString AlinearColumna(const QString& strAlineacion);
    std::int32_t lngFilasVisibles() const;
    static std::int32_t lngMax(std::int32_t a, std::int32_t b) { return a >= b ? a : b; }
    static std::int32_t lngMin(std::int32_t a, std::int32_t b) { return a <= b ? a : b; }
    // Prints the list (the print button's routine).
    void ImprimirLista(const QString& strTitulo, const QString& strSubTitulo, ui::FlexGridModel& grid,
                       const rt::CollectionRef& colFilas, const rt::CollectionRef& colDefinicion, bool booApaisado,
                       std::int32_t lngTamanoFuente, const rt::CollectionRef& colTotales);
    static QString strAjustar(const QString& texto, std::int16_t tipo, std::int16_t alineacion, std::int32_t ancho);
    // An amount as the list shows it ("##,##0.00"); a text that is no number stays as it is.
    static QString strFormatoImporte(const rt::Variant& v);

private:
    struct Condicion {
        QString campo;
        rt::Variant valor;
        std::int32_t tipo = 0;
    };

    rt::CollectionRef LeerDefinicionLista(const QString& strNombre, const QString& strTabla);
    void EstablecerCabeceras();
    bool ObtenerCamposVisibles(ui::FlexGridModel& grid, rt::Collection& colCampos);
    void CargarElementos(bool booPorScroll, rt::CollectionRef colOrden);
    // Opens the rows of a statement (`base`, on which the rows are counted) in an order (none:
    // the statement's own).
    void AbrirLista(const QString& base, std::vector<FilasLista::Termino> orden);
    void LeerAnclas();  // one slice of m_rsLista's anchor rows
    // The row at a 0-based position as the row routines see it: the values keyed by field
    // name, then its ordinal under K_CLAVE.
    rt::CollectionRef colFila(int posicion) const;
    rt::CollectionRef colFila(const std::vector<rt::Variant>& valores, int posicion) const;
    void RellenarGrid();
    // The grid's view starts at that row.
    void MostrarDesdeFila(std::int32_t fila);
    void InicializarColecciones();
    void RellenarElemento(rt::CollectionRef& colElemento, std::int32_t intPosicion);
    rt::CollectionRef colElementoDisponible(const rt::CollectionRef& colValores) const;
    static bool booColeccionVacia(const rt::CollectionRef& col) { return !col || col->isEmpty(); }
    static bool booTieneElementos(const rt::CollectionRef& col) { return col && !col->isEmpty(); }
    void ActivarSeleccionFila();
    void DesactivarSeleccionFila();
    void ValidarRowSel();
    void ValidarUltimoRegistro();
    void ActualizarGridSeleccion();
    void DeshabilitarControlLista();
    void HabilitarControlLista();
    void HabilitarControlesDependientes(bool booHabilitar);
    void GuardarPosicionBotones(bool booRegistrar, std::int32_t lngDesplazamiento);
    int posicionBoton(const char* slot) const;
    void AjustarDimensiones(bool booAltura);
    // The page follows the room the list has: as many rows as fit, the layout chosen again
    // when the records no longer fit whole or now do.
    void AjustarPagina();
    int margenRejilla() const;
    void AjustarBarraHorizontal();
    void AumentarAltura();
    void ReducirAltura();
    void setAltoControl(int alto);
    enum class FinEspera { Estado, SinControl, SinDialogo };
    // Waits while the search dialog's state is intEstado: until it changes, the control is
    // destroyed, or the dialog is destroyed or no longer the control's.
    static FinEspera EsperarEstado(const std::weak_ptr<const void>& control, ctrlLista* lista, IDialogoBuscar* frm,
                                   std::int16_t intEstado, const std::function<void()>& pausa);
    rt::CollectionRef ObtenerColeccionINI(std::int32_t n);
    void avisoFicheroINI() const;
    void notificar(const QString& nombre);
    void disposicion();
    void darFocoGrid();
    void errorBox(const char* procedimiento) const;
    // Runs a step; a failure shows the control's error box naming the procedure, and the
    // caller goes on with its next step.
    template <class F> void paso(const char* procedimiento, F&& f);

    std::unique_ptr<ui::FlexGridModel> m_propiosLista, m_propiosSelec;
    ui::FlexGridModel* m_grdLista;
    ui::FlexGridModel* m_grdSelec;
    BarraLista m_scbLista;
    PiezaLista m_cmdBuscar{4080, 15, 405, 315};
    PiezaLista m_cmdOrden{4597, 15, 405, 315};
    PiezaLista m_cmdImprimirLista{5115, 15, 405, 315};
    PiezaLista m_pGrdLista{45, 330, 5535, 1725};
    PiezaLista m_pGrdSelec{45, 2085, 5535, 405};
    PiezaLista m_fraNumReg{45, 2500, 5535, 400};
    PiezaLista m_lblNReg0{75, 165, 1365, 195};
    PiezaLista m_lblNReg1{1605, 165, 1155, 195};
    QString m_lblNReg0Caption = QStringLiteral("Núm. Registros:");
    QString m_lblNReg1Caption;
    int m_ancho = 5835, m_alto = 2970;

    FilasListaRef m_rsLista;
    QString m_strSQLContado;  // the statement without order whose rows m_rsLista counted
    // Reads the anchor rows of m_rsLista a slice at a time while the program is idle.
    QTimer m_tmrAnclas;
    rt::CollectionRef m_colClaves;
    rt::CollectionRef m_colElementoSeleccionado, m_colElementoSiguiente, m_colElementoAnterior;
    std::int32_t m_intRegistroActual = 0;
    QString m_strSQLSelect, m_strSQLWhere;
    QString m_strBusquedaActual;
    std::int16_t m_intIndexCampoActual = 0, m_intIndexCoincidirActual = 0;
    QString m_Idioma = QStringLiteral("CAS");
    QString m_strSufijoIdioma = QStringLiteral("CAS");
    std::int16_t m_intIdioma = 0;
    bool m_booRestaurarDisposicion = false;
    std::int32_t m_LastRow = 0;
    bool m_booPaginado = true;
    std::int32_t m_lngAnchoTotal = 0;
    std::int32_t m_lngFilasPagina = 0;
    std::int32_t m_intPosicionEncontrada = 0;
    bool m_booVisibleSelGuardado = false, m_booVisibleNRegGuardado = false;
    // Position of the first row the search has still to examine when it goes on.
    std::int32_t m_intBusquedaSiguiente = 0;
    std::int32_t m_lngAltoDiseno = 0;
    // The height the owner's window gives the list (twips), once it gave one; 0 before.
    std::int32_t m_lngAltoSitio = 0;
    bool m_booAjustandoPagina = false;
    bool m_tamanoDado = false;  // the owner has sized the control
    bool m_booAjusteActivo = true;
    bool m_VisibleOrdenar = true, m_VisibleImprimir = true, m_VisibleBuscar = true;
    rt::CollectionRef m_colPosicionBotones;
    bool m_booSinEventosScroll = false;
    bool m_booEnSelChange = false;
    std::int32_t m_intValorScrollAnterior = 0;
    rt::CollectionRef m_colCamposOrdenables;
    rt::CollectionRef m_Orden;
    QString m_FicheroINI;
    QString m_strNombreLista;
    bool m_booGuardarOrden = false;
    std::int32_t m_lngAltoAnterior = 0;
    ui::FormPtr m_objFormulario;
    rt::CollectionRef m_colControlesDependientes;
    // The appearance values start at a new instance's defaults.
    std::int16_t m_SmallChange = 1;
    std::int32_t m_SelectionMode = 0, m_ScrollBars = 0, m_RowsHeight = 225;
    std::int16_t m_MousePointer = 0, m_LargeChange = 1, m_Index = 0;
    std::int32_t m_HighLight = 0;
    std::uint32_t m_ForeColorSel = 0x8000000Eu, m_ForeColorFixed = 0x80000012u, m_ForeColor = 0x80000008u;
    std::int32_t m_FixedRows = 1, m_FixedCols = 0;
    bool m_Enabled = true;
    std::int32_t m_ColsWidth = 750, m_WidthLista = 5000, m_HeightLista = 1700;
    std::uint32_t m_BackColorSel = 0x8000000Du, m_BackColorFixed = 0x8000000Fu, m_BackColor = 0x80000005u;
    rt::CollectionRef m_Definicion;
    QString m_strCampoClave;
    db::DatabaseRef m_BDRead, m_BDWrite;
    bool m_VisibleSel = true, m_VisibleNReg = true;
    std::int32_t m_Row = 0, m_Col = 0, m_ColSel = 0, m_RowSel = 0, m_Cols = 7, m_Rows = 7;
    std::int32_t m_FirstRow = 2;
    bool m_booPosicionando = false;
    std::shared_ptr<IDialogoBuscar> m_frmBusqueda;
    // The search button's wait is running on m_frmBusqueda.
    bool m_booEsperandoBusqueda = false;
    bool m_booTerminado = false;
    bool m_ocupado = false;
    // The rows handed to the owner's BeforeShow, by 0-based position: the rows shown, searched
    // and printed afterwards are these, with the owner's changes, until the rows are read again.
    mutable std::unordered_map<int, rt::CollectionRef> m_filasEntregadas;
    // Expires with the control: a wait that outlives it knows not to touch it.
    std::shared_ptr<const void> m_testigo = std::make_shared<char>(0);
    // The typed key match of the positioning search, beside its criterion text.
    std::vector<Condicion> m_condicionPosicion;
};
