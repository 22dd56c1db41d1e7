// The query engine's printed list: pages of fixed-pitch text lines with their header, the rows
// in the printed widths of the output definitions, and the footer with the totals.
#include "clsConsultas.h"
#include "clsConsultasComun.h"

#include "BFG_FOR.h"
#include "BFG_STR.h"

#include "forms/Control.h"
#include "forms/ListView.h"
#include "printer/Job.h"
#include "printer/Printer.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "ui/Hourglass.h"

#include <QDir>
#include <cmath>

using namespace consultas::motor;

namespace {
// A cell of the printed list justified to its width by ALINEACION (anything unknown: left).
QString justificar(const QString& texto, const QString& alineacion, int ancho)
{
    // Upper case is used for the comparison, so "d" and "D" both align to the right.
    const QString a = alineacion.toUpper();
    const std::int16_t modo = a == u"D" ? bfg_str::kAlinDerecha : a == u"C" ? bfg_str::kAlinCentro
                                                                            : bfg_str::kAlinIzquierda;
    return strJustificar(texto, bfg_str::kJustTexto, modo, ancho);
}

} // namespace

// ---- Printed list -------------------------------------------------------------------------

int clsConsultas::intAnchoLinea() const
{
    // Characters per line. In portrait the letter size makes no difference; in landscape the
    // 9-point letter that booImprimirListView sets allows fewer characters than the 8-point one.
    if (!booApaisado)
        return 70;
    return booLetraGrande ? 152 : 170;
}

// The abbreviated heading in the current language, or the full one when the abbreviation is blank.
// Language "E" takes the Basque texts, any other value the Spanish ones.
QString clsConsultas::strCabeceraColumna(const rt::Collection& p_colCampo) const
{
    const bool eus = strIdioma == u"E";
    const QString abr = dato(p_colCampo, eus ? salDesEusAbr : salDesCasAbr).trimmed();
    return abr.isEmpty() ? dato(p_colCampo, eus ? salDesEus : salDesCas).trimmed() : abr;
}

// A column is printed as wide as its definition says, or as its heading when that is longer:
// headings are printed whole.
int clsConsultas::intAnchoImpreso(const rt::Collection& p_colCampo) const
{
    // A definition of 5 under the heading "Importe" prints 7 wide. A width without digits reads as
    // 0, so the heading alone decides.
    return std::max(entero(dato(p_colCampo, salAnchuraImp)), int(strCabeceraColumna(p_colCampo).size()));
}

// Amounts are set to the right whatever alignment their definition gives; the other types follow
// ALINEACION.
QString clsConsultas::strTextoCelda(const QString& p_strTexto, const rt::Collection& p_colCampo) const
{
    const int ancho = intAnchoImpreso(p_colCampo);
    // "1.234,56" has 8 characters, so in a column of 6 it prints as "######": a shortened figure
    // could be taken for a real one.
    if (dato(p_colCampo, salTipoDato).trimmed().toUpper() == u"IMP") {
        // An amount that does not fit its column is never cut: it prints as marks.
        if (p_strTexto.trimmed().size() > ancho)
            return repetir(u'#', ancho);
        return strJustificar(p_strTexto, bfg_str::kJustTexto, bfg_str::kAlinDerecha, ancho);
    }
    return justificar(p_strTexto, dato(p_colCampo, salAlineacion), ancho);
}

// The lines at the top of page p of N, with the date D and the time T. They are nine in all, a
// number that the rows per page in booImprimirListView have to leave room for.
QStringList clsConsultas::CabeceraPagina(const ui::ListView& p_objListView, int p, int N, const QString& D,
                                         const QString& T) const
{
    const bool eus = strIdioma == u"E";
    const int H = intAnchoLinea() - 2;
    const QChar macron(0x00AF);
    const QString fecha = eus ? QStringLiteral("Data") : QStringLiteral("Fecha");
    const QString hora = eus ? QStringLiteral("Ordua") : QStringLiteral("Hora");
    const QString pagina = eus ? QStringLiteral("Orrialdea") : QStringLiteral("Página");
    QStringList l;
    l << QString();
    l << repetir(macron, H);
    // The title is cut to make room for the date. With lines of 70, H is 68, the title keeps 68 -
    // 20 = 48 characters, and "Fecha", two blanks and the ten of the date bring the line to 65.
    // The next line does the same with the time.
    l << strJustificar(strTituloModelo, bfg_str::kJustTexto, bfg_str::kAlinIzquierda, H)
                 .left(std::max(0, H - int(fecha.size() + 15))) +
             fecha + QStringLiteral("  ") + D;
    l << strJustificar(strTituloImpreso, bfg_str::kJustTexto, bfg_str::kAlinCentro, H)
                 .left(std::max(0, H - int(hora.size() + 15))) +
             hora + QStringLiteral("  ") + T;
    l << strJustificar(pagina, bfg_str::kJustTexto, bfg_str::kAlinDerecha, H - 15) + QStringLiteral("  ") +
             QString::number(p) + u'/' + QString::number(N);
    l << repetir(u'_', H);
    l << QString();
    // The heading line starts with a blank and leaves one after each column, with the same widths
    // as the cells in PaginasImpresas, so that headings stand above their values.
    QString cab = QStringLiteral(" ");
    for (int c = 1; c <= p_objListView.columnCount(); ++c) {
        const int i = intIdxColSalida(std::int16_t(c));
        if (i < 1)
            continue;
        const rt::Collection& d = salida(i);
        cab += justificar(strCabeceraColumna(d), dato(d, salAlineacion), intAnchoImpreso(d)) + u' ';
    }
    l << cab;
    l << repetir(macron, H);
    return l;
}

// Closes the last page: the number of rows, then the totals of the columns and after them the
// additional ones.
QStringList clsConsultas::PiePagina() const
{
    const int B = intAnchoLinea();
    const bool eus = strIdioma == u"E";
    QStringList l;
    l << QString() << repetir(QChar(0x00AF), B)
      << strTituloNumRegs + u' ' + QString::number(m_lngNumRegistros) << QString();
    struct Total {
        QString descripcion, valor;
    };
    std::vector<Total> totales;
    auto tomar = [&](const rt::Collection& c) {
        for (const rt::Variant& v : c) {
            const rt::Collection& t = *v.as<rt::Collection>();
            // Only a total marked NUM prints as it is. The rows of m_colTotales carry no TIPO, so
            // column totals print as amounts, even those of numeric columns.
            const bool num = t.contains(kTipo) && t.item(kTipo).toText() == u"NUM";
            const rt::Variant& valor = t.item(kValor);
            QString texto;
            // Column totals are held as currency and used directly; a value of another type is
            // read from its text first.
            if (num)
                texto = valor.toText();
            else
                texto = importePantalla(valor.type() == rt::vbCurrency ? valor.asAmount()
                                                                               : curBAS_VAL(valor.toText(), QStringLiteral("E")));
            totales.push_back({t.item(kDescripcion).toText(), texto});
        }
    };
    tomar(m_colTotales);
    tomar(m_colTotalesAdicionales);
    // The widest description and value are measured over both groups before any line is written,
    // so that the colons and the right edges line up.
    int dw = 0, vw = 0;
    for (const Total& t : totales) {
        dw = std::max(dw, int(t.descripcion.size()));
        vw = std::max(vw, int(t.valor.size()));
    }
    for (const Total& t : totales) {
        const QString valor = strJustificar(t.valor, bfg_str::kJustTexto, bfg_str::kAlinDerecha, vw);
        // " guztira" adds 8 characters to the description, hence dw + 8.
        if (eus)
            l << strJustificar(t.descripcion + QStringLiteral(" guztira"), bfg_str::kJustTexto,
                               bfg_str::kAlinIzquierda, dw + 8) +
                     QStringLiteral(": ") + valor;
        else
            l << QStringLiteral("Total ") +
                     strJustificar(t.descripcion, bfg_str::kJustTexto, bfg_str::kAlinIzquierda, dw) +
                     QStringLiteral(": ") + valor;
    }
    return l;
}

// Lays out the whole list as text, L rows to a page, without touching the printer.
std::vector<QStringList> clsConsultas::PaginasImpresas(const ui::ListView& p_objListView, int L, const QString& D,
                                                       const QString& T) const
{
    const int filas = p_objListView.count();
    // Rounds up: with 50 rows per page, 100 rows need 2 pages and 101 need 3. It has to be known
    // beforehand because each header shows it.
    const int N = L <= 0 ? 0 : (filas % L == 0 ? filas / L : filas / L + 1);
    std::vector<const rt::Collection*> columnas;
    for (int c = 1; c <= p_objListView.columnCount(); ++c) {
        const int i = intIdxColSalida(std::int16_t(c));
        // A list column without an output definition gets a null entry, so that positions still
        // match the cells; its cells print trimmed, without a width.
        columnas.push_back(i >= 1 ? &salida(i) : nullptr);
    }
    std::vector<QStringList> paginas;
    int p = 1;
    paginas.push_back(CabeceraPagina(p_objListView, p, N, D, T));
    int c = 1;
    for (int r = 0; r < filas; ++r) {
        // c is the place of the next row on the page. A new page starts only when a row needs it,
        // so an exact multiple of L leaves no page without rows at the end.
        if (c > L) {
            c = 1;
            ++p;
            paginas.push_back(CabeceraPagina(p_objListView, p, N, D, T));
        }
        QString linea = QStringLiteral(" ");
        const QStringList& celdas = p_objListView.row(r);
        for (int k = 0; k < celdas.size(); ++k) {
            const rt::Collection* d = k < int(columnas.size()) ? columnas[std::size_t(k)] : nullptr;
            linea += (d ? strTextoCelda(celdas[k], *d) : celdas[k].trimmed()) + u' ';
        }
        paginas.back() << linea;
        ++c;
    }
    // The footer goes directly under the last row. An empty list still gets its one page, with
    // header and footer.
    paginas.back() << PiePagina();
    paginas.back() << repetir(u'_', intAnchoLinea());
    return paginas;
}

bool clsConsultas::booImprimirListView(ui::Form& p_Form, ui::ListView& p_objListView)
{
    const QString titulo = QStringLiteral("booImprimirListView");
    ui::HourglassScope reloj;
    bool ok = true;
    // The printer of this moment, or the one the user picks, or a PDF file (where there is no
    // printer to use, one box says why and offers it); nowhere to print: nothing printed.
    const QString caption = ui::toText(p_Form.get(QStringLiteral("Caption")));
    prn::Job trabajo(strTituloImpreso.trimmed().isEmpty() ? strTituloModelo : strTituloImpreso, QString(),
                     QStringLiteral("Consulta.pdf"), caption);
    if (!trabajo)
        return false;
    prn::Printer& impresora = trabajo.printer();
    // The result is not looked at: a printer that refuses a setting still gets the list.
    rt::trap(QStringLiteral("InicializarImpresora"), [&] {
        impresora.setOrientation(booApaisado ? prn::Orientation::Landscape : prn::Orientation::Portrait);
        prn::Font f;
        f.name = QStringLiteral("Courier New");
        f.size = booLetraGrande ? 9 : 8;
        impresora.setFont(f);
        // The columns line up only in a fixed-pitch font, so the name is read back, and Liberation
        // Mono is set when Courier New was not obtained.
        if (!impresora.fontName().startsWith(f.name, Qt::CaseInsensitive)) {
            f.name = QStringLiteral("Liberation Mono");
            impresora.setFont(f);
        }
    });
    // The flag comes from the last load of the list, in booCargarListView.
    if (m_booAnchuraExcedida) {
        rt::showBox(QStringLiteral("Se ha sobrepasado el máximo de anchura de impresión. ") +
                        QStringLiteral("Debe redefinir el ancho de las columnas de salida impresa."),
                    rt::BoxKind::Exclamation, ui::toText(p_Form.get(QStringLiteral("Caption"))),
                    rt::BoxButtons::OkCancel);
        return false;
    }
    // Stays 0 when the measuring below fails, and the check after it then ends the printing.
    int L = 0;
    QString D, T;
    rt::trap(QStringLiteral("intTotalHojas"), [&] {
        const double lineas = double(impresora.pageHeight()) / double(std::max(1, impresora.lineHeight()));
        // A page of 72 lines holds 50 rows. The 22 set aside must cover the nine header lines and,
        // on the last page, five footer lines plus one per total; a longer header or footer means
        // changing this number.
        L = int(std::nearbyint(lineas)) - 22;
        // Date and time are taken once, so every page shows the same moment. The functions of
        // m_entorno replace the system clock when they are set.
        const QDate hoy = m_entorno.hoy ? m_entorno.hoy() : QDate::currentDate();
        const QTime ahora = m_entorno.ahora ? m_entorno.ahora() : QTime::currentTime();
        D = hoy.toString(QStringLiteral("dd/MM/yyyy"));
        T = ahora.toString(QStringLiteral("HH:mm:ss"));
    });
    if (L <= 0) {
        rt::showBox(QStringLiteral("La página de la impresora no tiene sitio para las líneas del listado."),
                    rt::BoxKind::Exclamation, ui::toText(p_Form.get(QStringLiteral("Caption"))));
        return false;
    }
    // Everything is laid out before the first line is printed. If that fails, paginas stays empty,
    // no line is sent and the result is false.
    std::vector<QStringList> paginas;
    if (!rt::trap(titulo, [&] { paginas = PaginasImpresas(p_objListView, L, D, T); }))
        ok = false;
    if (!rt::trap(titulo, [&] {
            for (std::size_t p = 0; p < paginas.size(); ++p) {
                // Only between pages: three pages need two calls, and none follows the last.
                if (p > 0)
                    impresora.newPage();
                for (const QString& linea : paginas[p])
                    impresora.printLine(linea);
            }
        })) {
        // Gives up the document already begun; an error while doing so is ignored because the
        // result is false anyway.
        rt::ignoreErrors([&] { impresora.killDoc(); });
        return false;
    }
    // A document its printer's queue did not take goes where the user says then.
    return trabajo.finish() && ok;
}
