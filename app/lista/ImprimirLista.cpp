// The print command and the printed list: a title block, a header line, one numbered line per
// record and, on request, a line of column totals, in a fixed-pitch font, as one print-out named
// after the list's title (prn::Job: the printer of the moment, or where the user says).
#include "ctrlLista.h"

#include "BFG_IMP.h"
#include "BFG_STR.h"
#include "FuncConversionYColecciones.h"
#include "printer/Job.h"
#include "printer/Printer.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {
std::int16_t alineacionImpresion(int codigo)
{
    if (codigo >= 3 && codigo <= 5)
        return bfg_str::kAlinCentro;
    if (codigo >= 6 && codigo <= 8)
        return bfg_str::kAlinDerecha;
    return bfg_str::kAlinIzquierda;
}
} // namespace

void ctrlLista::ImprimirLista(const QString& strTitulo, const QString& strSubTitulo, ui::FlexGridModel& grid,
                              const rt::CollectionRef& colFilas, const rt::CollectionRef& colDefinicion, bool booApaisado,
                              std::int32_t lngTamanoFuente, const rt::CollectionRef& colTotales)
{
    auto intento = [](auto&& f) {
        try {
            f();
        } catch (...) {
            rt::showBox(rt::currentError().description, rt::BoxKind::Information, QStringLiteral("Cargar Grid"));
        }
    };
    // The printer of this moment, or the one the user picks, or a PDF file; nothing to print on:
    // nothing printed (the user was asked, or said why).
    prn::Job trabajo(strTitulo, QString(), QStringLiteral("Listado.pdf"), QStringLiteral("Cargar Grid"));
    if (!trabajo)
        return;
    m_ocupado = true;
    disposicion();
    intento([&] { prn::printer().setOrientation(booApaisado ? prn::Orientation::Landscape : prn::Orientation::Portrait); });

    std::vector<DescriptorRef> defs;
    std::vector<std::int32_t> anchos;
    std::vector<rt::Amount> totales;
    std::vector<bool> importe, totalizada;
    intento([&] {
        for (const rt::Variant& v : *colDefinicion) {
            auto d = v.as<clsControlLista>();
            defs.push_back(d);
            anchos.push_back(d->intMaxLong());
            totales.emplace_back();
            importe.push_back(booTipo(d->strOrigenDato()) == 3);
            bool t = false;
            if (colTotales)
                for (const rt::Variant& n : *colTotales)
                    if (rt::ucase(rt::trim(n.toText())) == rt::ucase(rt::trim(d->strOrigenDato())))
                        t = true;
            totalizada.push_back(t);
        }
    });
    const int nDefs = int(defs.size());
    const int nFilas = colFilas ? colFilas->count() : 0;

    // The texts as they print: amounts formatted; the widths follow them.
    auto textoDe = [&](const rt::Collection& fila, int i) -> QString {
        if (i > fila.count())
            return {};
        const rt::Variant& v = fila.item(i);
        const QString t = v.isNull() ? QString() : v.toText();
        return importe[std::size_t(i - 1)] && !rt::trim(t).isEmpty() ? strFormatoImporte(v) : t;
    };
    for (int r = 1; r <= nFilas; ++r) {
        intento([&] {
            rt::CollectionRef fila = colFilas->object<rt::Collection>(r);
            if (BeforeShow)
                BeforeShow(fila);
            for (int i = 1; i <= nDefs; ++i) {
                const QString t = textoDe(*fila, i);
                anchos[std::size_t(i - 1)] = std::max<std::int32_t>(anchos[std::size_t(i - 1)], std::int32_t(t.size()));
                if (totalizada[std::size_t(i - 1)] && !rt::trim(t).isEmpty()) {
                    const rt::Variant& v = fila->item(i);
                    const rt::Amount a = v.type() == rt::vbCurrency ? v.asAmount()
                                                                     : rt::Amount::fromDouble(v.toDouble());
                    totales[std::size_t(i - 1)] += a.rounded(2);
                }
            }
        });
    }
    auto textoTotal = [&](int i) {
        const rt::Amount t = totales[std::size_t(i)];
        return t.isZero() ? QString() : strMEM_PAN_Currency(t, true, 2, true);
    };
    // A column is as wide as its title too: titles print whole.
    for (int i = 0; i < nDefs; ++i)
        anchos[std::size_t(i)] = std::max<std::int32_t>(
            {anchos[std::size_t(i)], std::int32_t(textoTotal(i).size()),
             std::int32_t(rt::trim(defs[std::size_t(i)]->strEtiqueta()).size())});

    std::vector<int> impresas;
    for (int i = 1; i <= nDefs; ++i)
        intento([&] {
            if (grid.colWidth(i) > 0)
                impresas.push_back(i);
        });
    // Record numbers take four places, or as many as the largest number needs.
    const int anchoNumero = std::max<int>(4, int(QString::number(nFilas).size()));
    const QString margen(anchoNumero + 1, u' ');
    std::int32_t tamano = lngTamanoFuente;

    QString regla;
    for (int l = 0; l <= nFilas; ++l) {
        intento([&] {
            QString columnas;
            for (int i : impresas) {
                QString v;
                if (l == 0)
                    v = defs[std::size_t(i - 1)]->strEtiqueta();
                else
                    v = textoDe(*colFilas->object<rt::Collection>(l), i);
                columnas += u' ' + strAjustar(v, bfg_str::kJustTexto, alineacionImpresion(grid.colAlignment(i)),
                                             anchos[std::size_t(i - 1)]);
            }
            const bool negrita = l == 0;
            if (l == 0) {
                regla = QString(columnas.size() + 10 + (anchoNumero - 4), u'-');
                ImprimirCadena(negrita, regla, tamano);
                if (!strTitulo.isEmpty()) {
                    ImprimirCadena(negrita, QString(), tamano);
                    ImprimirCadena(negrita,
                                   strAjustar(rt::ucase(rt::trim(strTitulo)), bfg_str::kJustTexto, bfg_str::kAlinCentro,
                                              std::int32_t(regla.size())),
                                   tamano);
                    if (!strSubTitulo.isEmpty()) {
                        ImprimirCadena(negrita, QString(), tamano);
                        ImprimirCadena(negrita,
                                       strAjustar(rt::ucase(rt::trim(strSubTitulo)), bfg_str::kJustTexto,
                                                  bfg_str::kAlinCentro, std::int32_t(regla.size())),
                                       tamano);
                    }
                    ImprimirCadena(negrita, QString(), tamano);
                }
                ImprimirCadena(negrita, margen + columnas, tamano);
                ImprimirCadena(negrita, regla, tamano);
                ImprimirCadena(negrita, QString(), tamano);
            } else {
                ImprimirCadena(negrita,
                               strAjustar(QString::number(l), bfg_str::kJustTexto, bfg_str::kAlinDerecha, anchoNumero) +
                                   u'.' + columnas,
                               tamano);
            }
        });
    }
    if (nFilas > 0 && colTotales && !colTotales->isEmpty()) {
        intento([&] {
            QString texto;
            for (int i : impresas)
                texto += u' ' + strAjustar(textoTotal(i - 1), bfg_str::kJustTexto, bfg_str::kAlinDerecha,
                                          anchos[std::size_t(i - 1)]);
            ImprimirCadena(true, QString(), tamano);
            ImprimirCadena(true, regla, tamano);
            ImprimirCadena(true, margen + texto, tamano);
            ImprimirCadena(true, regla, tamano);
        });
    }
    // A document the print system did not take: one box, naming the printer and why.
    trabajo.finish();
    m_ocupado = false;
    disposicion();
}

void ctrlLista::cmdImprimirLista_Click()
{
    if (BeforePrint)
        BeforePrint();
    ImprimirLista(strTituloImpresion, strSubTituloImpresion, grdLista(), colDatos(), m_Definicion, TipoImpresion == 0,
                  intTamanoFuenteImpresion, colTotalesImpresion);
}
