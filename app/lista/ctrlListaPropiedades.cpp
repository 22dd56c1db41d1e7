// The appearance properties and their stored settings.
#include "ctrlLista.h"

#include "BFG_STR.h"
#include "runtime/Error.h"

namespace {
// Builds a colour with the high bit set, which marks it as a system colour: colorSistema(13) is
// 0x8000000D. The color function in ctrlListaWidget.cpp tests that bit and then reads the low byte
// as the colour number.
constexpr std::uint32_t colorSistema(std::uint32_t n) { return 0x80000000u + n; }
} // namespace

// ---- appearance properties ----------------------------------------------------------------------

void ctrlLista::setSmallChange(std::int16_t v)
{
    m_SmallChange = v;
    m_scbLista.setSmallChange(v);
    notificar(QStringLiteral("SmallChange"));
}

void ctrlLista::setSelectionMode(std::int32_t v)
{
    m_SelectionMode = v;
    grdLista().setSelectionMode(v);
    notificar(QStringLiteral("SelectionMode"));
}

void ctrlLista::setScrollBars(std::int32_t v)
{
    m_ScrollBars = v;
    grdLista().setScrollBars(v);
    notificar(QStringLiteral("ScrollBars"));
}

// Sets the row height in both grids and moves what lies below the selection grid by the same
// amount.
void ctrlLista::setRowsHeight(std::int32_t h)
{
    const std::int32_t anterior = m_RowsHeight;
    m_RowsHeight = h;
    rt::ignoreErrors([&] {
        // Both calls run in one step, so an error in the first also skips the second; the layout
        // work below goes on either way.
        grdLista().setRowHeight(-1, h);
        grdSelec().setRowHeight(0, h);
    });
    // The selection grid is its row plus 100, and d is how far that differs from its present
    // height. From 325 (row 225) to a row of 300, d is 400 - 325 = 75. A second call with the same
    // height gives 0, so setRows can repeat it without the control growing. It must be worked out
    // before m_pGrdSelec.height changes.
    const int d = h + 100 - m_pGrdSelec.height;
    m_fraNumReg.top += d;
    // The flag is down only while the control takes its new height, so this change is told apart
    // from an outside resize.
    m_booAjusteActivo = false;
    setAltoControl(m_alto + d);
    m_booAjusteActivo = true;
    m_pGrdSelec.height = h + 100;
    // A repeated height is not announced, yet the layout below still runs, because setRows relies
    // on this call after changing the row count.
    if (h != anterior)
        notificar(QStringLiteral("RowsHeight"));
    disposicion();
}

// The value is only stored here; ctrlListaWidget::Sincronizar turns it into a cursor, and shows
// the hourglass instead while the control is busy.
void ctrlLista::setMousePointer(std::int16_t v)
{
    m_MousePointer = v;
    notificar(QStringLiteral("MousePointer"));
    disposicion();
}

void ctrlLista::setLargeChange(std::int16_t v)
{
    m_LargeChange = v;
    m_scbLista.setLargeChange(v);
    notificar(QStringLiteral("LargeChange"));
}

// The name announced is lower case, the same spelling as the key in ReadProperties and
// WriteProperties.
void ctrlLista::setIndex(std::int16_t v)
{
    m_Index = v;
    notificar(QStringLiteral("index"));
}

void ctrlLista::setHighLight(std::int32_t v)
{
    m_HighLight = v;
    grdLista().setHighLight(v);
    notificar(QStringLiteral("HighLight"));
}

// The colour setters leave the grids alone: Sincronizar in the widget reads the stored values and
// converts them with its own palette.
void ctrlLista::setForeColorSel(std::uint32_t v)
{
    m_ForeColorSel = v;
    notificar(QStringLiteral("ForeColorSel"));
    disposicion();
}

void ctrlLista::setForeColorFixed(std::uint32_t v)
{
    m_ForeColorFixed = v;
    notificar(QStringLiteral("ForeColorFixed"));
    disposicion();
}

void ctrlLista::setForeColor(std::uint32_t v)
{
    m_ForeColor = v;
    notificar(QStringLiteral("ForeColor"));
    disposicion();
}

void ctrlLista::setFixedRows(std::int32_t v)
{
    m_FixedRows = v;
    grdLista().setFixedRows(v);
    // The first row is taken from what the grid holds after the call. setRows works it out again,
    // with or without the extra row, according to m_booPaginado.
    m_FirstRow = grdLista().fixedRows() + 1;
    notificar(QStringLiteral("FixedRows"));
}

void ctrlLista::setFixedCols(std::int32_t v)
{
    m_FixedCols = v;
    grdLista().setFixedCols(v);
    notificar(QStringLiteral("FixedCols"));
}

void ctrlLista::setEnabled(bool v)
{
    m_Enabled = v;
    notificar(QStringLiteral("Enabled"));
    disposicion();
}

// Gives one width to the columns present at the time of the call, in both grids, so that each
// selection cell stays under or over its list column.
void ctrlLista::setColsWidth(std::int32_t w)
{
    m_ColsWidth = w;
    rt::ignoreErrors([&] {
        // Column 0 gets no width, so it takes no room on screen; the common width starts at column
        // 1.
        grdLista().setColWidth(0, 0);
        grdSelec().setColWidth(0, 0);
        for (int c = 1; c < grdLista().cols(); ++c) {
            grdLista().setColWidth(c, w);
            grdSelec().setColWidth(c, w);
        }
    });
    notificar(QStringLiteral("ColsWidth"));
}

// Changes a single column and leaves m_ColsWidth as it is, with no notification. The comparison
// looks at the list grid only, so the two grids must have been kept equal for the early return to
// hold.
void ctrlLista::setColWidth(std::int32_t p_lngCol, std::int32_t v)
{
    if (grdLista().colWidth(p_lngCol) == v)
        return;
    grdLista().setColWidth(p_lngCol, v);
    grdSelec().setColWidth(p_lngCol, v);
}

void ctrlLista::setBackColorSel(std::uint32_t v)
{
    m_BackColorSel = v;
    notificar(QStringLiteral("BackColorSel"));
    disposicion();
}

void ctrlLista::setBackColorFixed(std::uint32_t v)
{
    m_BackColorFixed = v;
    notificar(QStringLiteral("BackColorFixed"));
    disposicion();
}

void ctrlLista::setBackColor(std::uint32_t v)
{
    m_BackColor = v;
    notificar(QStringLiteral("BackColor"));
    disposicion();
}

void ctrlLista::setDefinicion(rt::CollectionRef v)
{
    m_Definicion = std::move(v);
    notificar(QStringLiteral("Definicion"));
}

void ctrlLista::setBDRead(db::DatabaseRef v)
{
    m_BDRead = std::move(v);
    notificar(QStringLiteral("BDRead"));
}

void ctrlLista::setBDWrite(db::DatabaseRef v)
{
    m_BDWrite = std::move(v);
    notificar(QStringLiteral("BDWrite"));
}

void ctrlLista::setStrSQLSelect(const QString& v)
{
    m_strSQLSelect = v;
    notificar(QStringLiteral("strSQLSelect"));
}

// Unlike strSQLSelect, this text is neither read nor written with the stored settings, so it has
// to be given at run time.
void ctrlLista::setStrSQLWhere(const QString& v)
{
    m_strSQLWhere = v;
    notificar(QStringLiteral("strSQLWhere"));
}

void ctrlLista::setRow(std::int32_t v)
{
    m_Row = v;
    grdLista().setRow(v);
    notificar(QStringLiteral("Row"));
}

void ctrlLista::setCol(std::int32_t v)
{
    m_Col = v;
    grdLista().setCol(v);
    notificar(QStringLiteral("Col"));
}

void ctrlLista::setColSel(std::int32_t v)
{
    m_ColSel = v;
    grdLista().setColSel(v);
    notificar(QStringLiteral("ColSel"));
}

void ctrlLista::setRowSel(std::int32_t v)
{
    m_RowSel = v;
    grdLista().setRowSel(v);
    notificar(QStringLiteral("RowSel"));
}

// Both grids get the same count, which setColsWidth needs: its loop runs to the list grid's count
// and writes to both.
void ctrlLista::setCols(std::int32_t v)
{
    m_Cols = v;
    grdLista().setCols(v);
    grdSelec().setCols(v);
    notificar(QStringLiteral("Cols"));
    AjustarBarraHorizontal();
}

// Sets the row count, fixed rows included, and derives from it the first and last data rows, the
// bar's page step and, when paginated, the height.
void ctrlLista::setRows(std::int32_t n)
{
    m_Rows = n;
    if (m_booPaginado) {
        m_lngFilasPagina = n;
        // Paginated, the grid has one row more at either end of the page. With n = 7 and one fixed
        // row it holds 9 rows, numbered 0 to 8; data runs from row 2 to row 7, leaving rows 1 and
        // 8 outside.
        grdLista().setRows(n + 2);
        m_LastRow = grdLista().rows() - 2;
        m_FirstRow = grdLista().fixedRows() + 1;
        setHeightLista(lngFilasVisibles() * m_RowsHeight + margenRejilla());
        AjustarDimensiones(false);
    } else {
        // Without pages there are no extra rows: 7 rows with one fixed give data rows 1 to 6,
        // again six of them.
        grdLista().setRows(n);
        m_LastRow = grdLista().rows() - 1;
        m_FirstRow = grdLista().fixedRows();
    }
    // Applies the height again now that the row count has changed. The value is the stored one, so
    // RowsHeight is not announced.
    setRowsHeight(m_RowsHeight);
    // A page step is the number of data rows, 7 - 1 = 6. This replaces the bar's step from
    // setLargeChange, while m_LargeChange keeps the property's own value for storing.
    m_scbLista.setLargeChange(n - grdLista().fixedRows());
    AjustarBarraHorizontal();
    notificar(QStringLiteral("Rows"));
}

// ---- stored settings ----------------------------------------------------------------------------

namespace {
struct Defecto {
    const char* clave;
    rt::Variant valor;
};
std::int32_t leerLng(const PropiedadesLista& p, const char* clave, std::int32_t defecto)
{
    return p.leer(QString::fromLatin1(clave), rt::Variant(defecto)).asLong();
}
std::int16_t leerInt(const PropiedadesLista& p, const char* clave, std::int16_t defecto)
{
    return p.leer(QString::fromLatin1(clave), rt::Variant(defecto)).asInteger();
}
bool leerBoo(const PropiedadesLista& p, const char* clave, bool defecto)
{
    return p.leer(QString::fromLatin1(clave), rt::Variant(defecto)).asBoolean();
}
// Colours travel as signed 32-bit numbers: 0x8000000E is held as -2147483634, and the cast back
// restores the same bits.
std::uint32_t leerColor(const PropiedadesLista& p, const char* clave, std::uint32_t defecto)
{
    return std::uint32_t(p.leer(QString::fromLatin1(clave), rt::Variant(std::int32_t(defecto))).asLong());
}
} // namespace

// Gives a new control its starting values through the setters, so the grids and the bar follow.
// The numbers must agree with the defaults in ReadProperties and WriteProperties.
void ctrlLista::InitProperties()
{
    setSmallChange(1);
    setSelectionMode(0);
    setScrollBars(0);
    setRowsHeight(225);
    setMousePointer(0);
    setLargeChange(1);
    setIndex(0);
    setHighLight(0);
    setForeColorSel(colorSistema(14));
    setForeColorFixed(colorSistema(18));
    setForeColor(colorSistema(8));
    setFixedRows(1);
    setFixedCols(0);
    setEnabled(true);
    setColsWidth(750);
    setWidthLista(5000);
    setHeightLista(1700);
    setBackColorSel(colorSistema(13));
    setBackColorFixed(colorSistema(15));
    setBackColor(colorSistema(5));
    setStrSQLSelect(QString());
    setRow(0);
    setCol(0);
    setColSel(0);
    setRowSel(0);
    setCols(7);
    setRows(7);
    setVisibleSel(true);
    setVisibleNReg(true);
    setVisibleBuscar(true);
    setVisibleOrdenar(true);
    setVisibleImprimir(true);
}

void ctrlLista::ReadProperties(const PropiedadesLista& p)
{
    setSmallChange(leerInt(p, "SmallChange", 1));
    setSelectionMode(leerLng(p, "SelectionMode", 0));
    setScrollBars(leerLng(p, "ScrollBars", 0));
    setRowsHeight(leerLng(p, "RowsHeight", 225));
    setMousePointer(leerInt(p, "MousePointer", 0));
    setLargeChange(leerInt(p, "LargeChange", 1));
    setIndex(leerInt(p, "index", 0));
    setHighLight(leerLng(p, "HighLight", 0));
    setForeColorSel(leerColor(p, "ForeColorSel", colorSistema(14)));
    setForeColorFixed(leerColor(p, "ForeColorFixed", colorSistema(18)));
    setForeColor(leerColor(p, "ForeColor", colorSistema(8)));
    // FixedRows has to go in before Rows, since setRows reads the grid's fixed rows to find the
    // first data row and the page step.
    setFixedRows(leerLng(p, "FixedRows", 1));
    setFixedCols(leerLng(p, "FixedCols", 0));
    setEnabled(leerBoo(p, "Enabled", true));
    setColsWidth(leerLng(p, "ColsWidth", 750));
    setWidthLista(leerLng(p, "WidthLista", 5000));
    setHeightLista(leerLng(p, "HeightLista", 1700));
    // Taken at this point because setRows further down may set another height when the list is
    // paginated; this keeps the height of the design.
    m_lngAltoDiseno = m_HeightLista;
    setBackColorSel(leerColor(p, "BackColorSel", colorSistema(13)));
    setBackColorFixed(leerColor(p, "BackColorFixed", colorSistema(15)));
    setBackColor(leerColor(p, "BackColor", colorSistema(5)));
    // Definicion, BDRead and BDWrite are set at run time only; no stored design holds them.
    setStrSQLSelect(p.leer(QStringLiteral("strSQLSelect"), QString()).toText());
    setRow(leerLng(p, "Row", 0));
    setCol(leerLng(p, "Col", 0));
    setCols(leerLng(p, "Cols", 7));
    setRows(leerLng(p, "Rows", 7));
    // The ends of the selection follow Cols and Rows, so they are applied to a grid that already
    // has its stored size.
    setColSel(leerLng(p, "ColSel", 0));
    setRowSel(leerLng(p, "RowSel", 0));
    setVisibleSel(leerBoo(p, "VisibleSel", true));
    setVisibleNReg(leerBoo(p, "VisibleNReg", true));
    setVisibleBuscar(leerBoo(p, "VisibleBuscar", true));
    setVisibleOrdenar(leerBoo(p, "VisibleOrdenar", true));
    setVisibleImprimir(leerBoo(p, "VisibleImprimir", true));
}

// Writes the members, not what the grids hold at the moment. Each default must equal the one
// ReadProperties passes for that key: a store that leaves out values equal to their default would
// otherwise give back a different one.
void ctrlLista::WriteProperties(PropiedadesLista& p) const
{
    // One helper for each type, so that the Variant is built from the same width that the matching
    // leer function asks for.
    auto lng = [&](const char* k, std::int32_t v, std::int32_t d) { p.escribir(QString::fromLatin1(k), rt::Variant(v), rt::Variant(d)); };
    auto ent = [&](const char* k, std::int16_t v, std::int16_t d) { p.escribir(QString::fromLatin1(k), rt::Variant(v), rt::Variant(d)); };
    auto boo = [&](const char* k, bool v, bool d) { p.escribir(QString::fromLatin1(k), rt::Variant(v), rt::Variant(d)); };
    // Goes through lng to store the signed form that leerColor expects.
    auto col = [&](const char* k, std::uint32_t v, std::uint32_t d) { lng(k, std::int32_t(v), std::int32_t(d)); };
    ent("SmallChange", m_SmallChange, 1);
    lng("SelectionMode", m_SelectionMode, 0);
    lng("ScrollBars", m_ScrollBars, 0);
    lng("RowsHeight", m_RowsHeight, 225);
    ent("MousePointer", m_MousePointer, 0);
    ent("LargeChange", m_LargeChange, 1);
    ent("index", m_Index, 0);
    lng("HighLight", m_HighLight, 0);
    col("ForeColorSel", m_ForeColorSel, colorSistema(14));
    col("ForeColorFixed", m_ForeColorFixed, colorSistema(18));
    col("ForeColor", m_ForeColor, colorSistema(8));
    lng("FixedRows", m_FixedRows, 1);
    lng("FixedCols", m_FixedCols, 0);
    boo("Enabled", m_Enabled, true);
    lng("ColsWidth", m_ColsWidth, 750);
    lng("WidthLista", m_WidthLista, 5000);
    lng("HeightLista", m_HeightLista, 1700);
    col("BackColorSel", m_BackColorSel, colorSistema(13));
    col("BackColorFixed", m_BackColorFixed, colorSistema(15));
    col("BackColor", m_BackColor, colorSistema(5));
    p.escribir(QStringLiteral("strSQLSelect"), m_strSQLSelect, QString());
    lng("Row", m_Row, 0);
    lng("Col", m_Col, 0);
    lng("ColSel", m_ColSel, 0);
    lng("RowSel", m_RowSel, 0);
    lng("Cols", m_Cols, 7);
    lng("Rows", m_Rows, 7);
    boo("VisibleSel", m_VisibleSel, true);
    boo("VisibleNReg", m_VisibleNReg, true);
    boo("VisibleBuscar", m_VisibleBuscar, true);
    boo("VisibleOrdenar", m_VisibleOrdenar, true);
    boo("VisibleImprimir", m_VisibleImprimir, true);
}

// ---- printing -------------------------------------------------------------------------------------

QString ctrlLista::strAjustar(const QString& texto, std::int16_t tipo, std::int16_t alineacion, std::int32_t ancho)
{
    return strJustificar(texto, tipo, alineacion, ancho);
}
