#include "clsControladorGrid.h"

#include "BFG_IMP.h"
#include "clsGestorPantallas.h"
#include "clsInterfazPantalla.h"

#include "BFG_STR.h"
#include "FuncConversionYColecciones.h"
#include "clsgestorObjetos.h"

#include "forms/Events.h"
#include "printer/Job.h"
#include "printer/Printer.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

#include <QApplication>
#include <QCursor>

namespace {

const QString kCargarGrid = QStringLiteral("Cargar Grid");

// Values compare as the runtime does: texts exactly, numbers numerically, a text never
// equals a number.
bool mismoValor(const rt::Variant& a, const rt::Variant& b)
{
    auto numero = [](const rt::Variant& v, double& d) {
        switch (v.type()) {
        case rt::vbInteger: d = v.asInteger(); return true;
        case rt::vbLong: d = v.asLong(); return true;
        case rt::vbDouble: d = v.asDouble(); return true;
        case rt::vbCurrency: d = v.asAmount().toDouble(); return true;
        case rt::vbBoolean: d = v.asBoolean() ? -1 : 0; return true;
        default: return false;
        }
    };
    double x, y;
    const bool nx = numero(a, x), ny = numero(b, y);
    if (nx && ny) {
        if (a.type() == rt::vbCurrency && b.type() == rt::vbCurrency)
            return a.asAmount() == b.asAmount();
        return x == y;
    }
    if (a.isString() && b.isString())
        return a.asString() == b.asString();
    return false;
}

std::int16_t alineacionImpresa(int codigo)
{
    if (codigo >= 3 && codigo <= 5)
        return bfg_str::kAlinCentro;
    if (codigo >= 6 && codigo <= 8)
        return bfg_str::kAlinDerecha;
    return bfg_str::kAlinIzquierda;
}

// The manager, window or grid a step works on: error 91 when it was never given.
template <class T> T& fijado(T* p)
{
    if (!p)
        rt::throwError(rt::errObjectNotSet);
    return *p;
}

// The screen interface of a mapping among the loaded ones: error 91 when the screen manager
// is not given or has no interface of that name.
clsInterfazPantalla& interfazDe(clsGestorPantallas* p_GestorPantallas, const QString& p_strItem)
{
    const rt::Variant* v = fijado(p_GestorPantallas).Interfaces.find(p_strItem);
    return fijado(v ? v->as<clsInterfazPantalla>().get() : nullptr);
}

rt::CollectionRef conjunto(const QString& clave, const rt::Variant& objeto)
{
    auto ds = rt::newCollection();
    ds->add(objeto, clave);
    return ds;
}

} // namespace

clsControladorGrid::clsControladorGrid() : Datos(rt::newCollection()) {}

void clsControladorGrid::ValoresSeleccion_ADD(const rt::Variant& p_varValor)
{
    rt::ignoreErrors([&] { ValoresSeleccion.add(p_varValor); });
}

void clsControladorGrid::ValoresSeleccion_RESET()
{
    rt::ignoreErrors([&] {
        while (ValoresSeleccion.count() > 0)
            ValoresSeleccion.remove(1);
    });
}

void clsControladorGrid::AddColumna(std::int32_t p_lngColumna, std::int32_t p_lngAncho, std::int32_t p_lngAlineacion)
{
    rt::ignoreErrors([&] {
        auto c = rt::newCollection();
        c->add(p_lngColumna, QStringLiteral("COLUMNA"));
        c->add(p_lngAncho, QStringLiteral("ANCHO"));
        c->add(p_lngAlineacion, QStringLiteral("ALINEACION"));
        Columnas.add(c);
    });
}

void clsControladorGrid::Inicializar(clsGestorPantallas* p_GestorPantallas, GestorConexionesSQL* p_GestorConexionesSQL,
                                     AlmacenConsultas* p_GestorAlmacenamiento, clsgestorObjetos* p_GestorObjetos,
                                     ui::Form* p_Form, const QString& p_strConexion, const QString& p_strItem,
                                     const QString&, ui::FlexGridModel* p_Grid)
{
    const QString titulo = QStringLiteral("Inicialización del Grid ...");
    GestorPantallas = p_GestorPantallas;
    GestorConexionesSQL_ = p_GestorConexionesSQL;
    GestorAlmacenamiento = p_GestorAlmacenamiento;
    GestorObjetos = p_GestorObjetos;
    Form = p_Form;
    strConexion = p_strConexion;
    strItem = p_strItem;
    Grid = p_Grid;
    for (const rt::Variant& v : CondicionesConsulta) {
        rt::trap(titulo, [&] {
            const auto c = v.as<rt::Collection>();
            const QString campo =
                fijado(GestorConexionesSQL_).strNombreCampoBas(strConexion, strItem, c->item(QStringLiteral("PROPIEDAD")).toText());
            c->add(campo, QStringLiteral("CAMPO"));
        });
    }
    AplicarColumnas();
}

void clsControladorGrid::AplicarColumnas()
{
    for (const rt::Variant& v : Columnas) {
        rt::trap(QStringLiteral("Columnas del grid"), [&] {
            const auto c = v.as<rt::Collection>();
            const int col = c->item(QStringLiteral("COLUMNA")).asLong() - 1;
            fijado(Grid).setColWidth(col, c->item(QStringLiteral("ANCHO")).asLong());
            Grid->setColAlignment(col, c->item(QStringLiteral("ALINEACION")).asLong());
        });
    }
}

std::int32_t clsControladorGrid::lngFilas() const
{
    std::int32_t n = 0;
    rt::ignoreErrors([&] { n = Datos->count(); });
    return n;
}

std::int32_t clsControladorGrid::lngFilaSeleccionada() const
{
    std::int32_t n = 0;
    rt::ignoreErrors([&] { n = Grid ? Grid->rowSel() : 0; });
    return n;
}

void clsControladorGrid::AddCondicionConsulta(const QString& p_strCampoItem, const QString& p_strOperando,
                                              const rt::Variant& p_varValor, const QString& p_strCampo)
{
    rt::ignoreErrors([&] {
        auto c = rt::newCollection();
        c->add(p_strCampoItem, QStringLiteral("PROPIEDAD"));
        c->add(p_strOperando, QStringLiteral("OPERADOR"));
        c->add(p_varValor, QStringLiteral("VALOR"));
        if (!p_strCampo.isEmpty())
            c->add(p_strCampo, QStringLiteral("CAMPO"));
        CondicionesConsulta.add(c);
    });
}

void clsControladorGrid::RemoveCondicionConsulta(const QString& p_strCampoItem)
{
    rt::ignoreErrors([&] {
        for (int i = 1; i <= CondicionesConsulta.count(); ++i) {
            if (CondicionesConsulta.object<rt::Collection>(i)->item(QStringLiteral("PROPIEDAD")).toText() == p_strCampoItem) {
                CondicionesConsulta.remove(i);
                return;
            }
        }
    });
}

void clsControladorGrid::AddControlDependiente(const QString& p_strNombre, std::int16_t p_intIndex)
{
    rt::ignoreErrors([&] {
        auto c = rt::newCollection();
        c->add(p_strNombre, QStringLiteral("NOMBRE"));
        c->add(p_intIndex, QStringLiteral("INDEX"));
        ControlesDependientes.add(c);
    });
}

void clsControladorGrid::AddCampoSeleccion(std::int16_t p_intNumero)
{
    rt::ignoreErrors([&] { CamposSeleccion.add(p_intNumero); });
}

void clsControladorGrid::CargarGrid(rt::Collection& p_CamposOrden, bool p_booFilaTopRow)
{
    bool hayFilas = false;
    rt::trap(kCargarGrid, [&] { Datos = rt::newCollection(); });
    rt::trap(kCargarGrid, [&] { CargarLista(*Datos, p_CamposOrden); });
    rt::trap(kCargarGrid, [&] { CargarFlexGrid(fijado(Grid), *Datos, fijado(GestorObjetos), strItem, strIdioma); });
    rt::trap(kCargarGrid, [&] {
        hayFilas = Datos->count() > 0;
        if (!hayFilas)
            return;
        const std::int32_t n = lngBuscarFilaSeleccion(ValoresSeleccion);
        if (n <= 0)
            return;
        SeleccionarFilaGrid(fijado(Grid), n);
        if (p_booFilaTopRow) {
            bool visible = false;
            rt::ignoreErrors([&] { visible = Grid->rowIsVisible(n); });
            if (!visible)
                rt::ignoreErrors([&] { Grid->setTopRow(n); });
        }
    });
    HabilitarControlesDependientes(hayFilas);
}

bool clsControladorGrid::CargarLista(rt::Collection& p_Destino, rt::Collection& p_CamposOrden)
{
    bool fallo = false;
    QString sql;
    rt::ignoreErrors([&] {
        while (p_Destino.count() > 0)
            p_Destino.remove(1);
    });
    if (!rt::trap(QStringLiteral("Carga de una lista"), [&] {
            auto condicion = rt::newCollection();
            fijado(GestorObjetos).booCrearObjeto(strItem, *condicion);
            for (const rt::Variant& v : CondicionesConsulta) {
                const auto c = v.as<rt::Collection>();
                GestorObjetos->AsignarValor(strItem, c->item(QStringLiteral("PROPIEDAD")).toText(),
                                            c->item(QStringLiteral("VALOR")), *condicion);
            }
            auto valores = conjunto(strItem, condicion);
            if (!fijado(GestorConexionesSQL_).booGenerarCONSULTA(strConexion, *valores, p_CamposOrden, CondicionesConsulta,
                                                          *GestorObjetos, sql))
                fallo = true;
        }))
        fallo = true;
    rt::Collection filas;
    if (!fallo && !rt::trap(QStringLiteral("Carga de una lista"), [&] {
            if (!fijado(GestorAlmacenamiento).booRecuperarDatosSQL(sql, filas))
                fallo = true;
        }))
        fallo = true;
    while (!fallo && filas.count() > 0) {
        if (!rt::trap(QStringLiteral("Carga de una lista"), [&] {
                auto fila = filas.object<rt::Collection>(1);
                auto objeto = rt::newCollection();
                GestorObjetos->booCrearObjeto(strItem, *objeto);
                auto valores = conjunto(strItem, objeto);
                GestorConexionesSQL_->booBAS_MEM(strConexion, *fila, *valores, *GestorObjetos);
                p_Destino.add(objeto);
                filas.remove(1);
                ui::letEventsRun();
            }))
            fallo = true;
    }
    return !fallo;
}

void clsControladorGrid::CargarFlexGrid(ui::FlexGridModel& p_Grid, rt::Collection& p_Datos, clsgestorObjetos& p_GestorObjetos,
                                        const QString& p_strObjeto, const QString& p_strIdioma)
{
    auto paso = [&](const std::function<void()>& f) { rt::trap(kCargarGrid, f); };
    paso([&] {
        while (p_Grid.rows() > p_Grid.fixedRows() + 1)
            p_Grid.removeItem(1);
    });
    rt::Collection propiedades;
    clsInterfazPantalla* interfaz = nullptr;
    paso([&] { p_GestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades); });
    // Without the screen interface no row can be written: one box, and the grid keeps its
    // header and its one empty row.
    const bool conInterfaz = rt::trap(kCargarGrid, [&] { interfaz = &interfazDe(GestorPantallas, strItem); });
    for (int i = 1; conInterfaz && i <= p_Datos.count(); ++i) {
        paso([&] {
            auto valores = conjunto(strItem, p_Datos.item(i));
            const QString fila = interfaz->strMEM_GRID(*valores, fijado(GestorObjetos), GestorPantallas, p_strIdioma);
            p_Grid.addItem(fila, i);
            ui::letEventsRun();
        });
    }
    paso([&] { p_Grid.setRow(0); });
    for (int c = 1; c <= propiedades.count(); ++c) {
        paso([&] {
            p_Grid.setCol(c - 1);
            const auto def = p_GestorObjetos.Objetos().object<clsDefinicionObjeto>(p_strObjeto);
            p_Grid.setText(def->strDescripcion(propiedades.item(c).toText(), p_strIdioma));
        });
    }
    paso([&] {
        if (p_Grid.rows() > p_Grid.fixedRows() + 1)
            p_Grid.removeItem(p_Grid.rows() - 1);
    });
    paso([&] {
        if (p_Datos.count() == 0 || !conInterfaz) {
            p_Grid.setRow(1);
            for (int c = 0; c < p_Grid.cols(); ++c) {
                p_Grid.setCol(c);
                p_Grid.setText(QString());
            }
        }
    });
    SeleccionarFilaGrid(p_Grid, 1);
}

std::int32_t clsControladorGrid::lngBuscarFilaSeleccion(rt::Collection& p_Valores)
{
    std::int32_t r = -1;
    rt::ignoreErrors([&] {
        if (CamposSeleccion.count() == 0 || p_Valores.count() != CamposSeleccion.count())
            return;
        for (int i = 1; i <= Datos->count(); ++i) {
            const auto objeto = Datos->object<rt::Collection>(i);
            bool igual = true;
            for (int j = 1; j <= p_Valores.count() && igual; ++j)
                igual = mismoValor(p_Valores.item(j), objeto->item(int(CamposSeleccion.item(j).asInteger())));
            if (igual) {
                r = i;
                return;
            }
        }
    });
    return r;
}

void clsControladorGrid::HabilitarControlesDependientes(bool p_booHabilitar)
{
    if (!Form)
        return;
    for (const rt::Variant& v : ControlesDependientes) {
        rt::ignoreErrors([&] {
            const auto c = v.as<rt::Collection>();
            const QString nombre = c->item(QStringLiteral("NOMBRE")).toText();
            const int indice = c->item(QStringLiteral("INDEX")).asInteger();
            ui::ControlPtr ctl = indice < 0 ? Form->control(nombre) : Form->control(nombre, indice);
            ctl->set(QStringLiteral("Enabled"), p_booHabilitar);
        });
    }
}

void clsControladorGrid::SeleccionarFilaGrid(ui::FlexGridModel& p_Grid, std::int32_t p_lngNum)
{
    rt::ignoreErrors([&] {
        const int r = p_lngNum - (1 - p_Grid.fixedRows());
        p_Grid.setCol(0);
        p_Grid.setRow(r);
        p_Grid.setColSel(p_Grid.cols() - 1);
        p_Grid.setRowSel(r);
    });
}

void clsControladorGrid::ImprimirFlexGrid(const QString& p_strTitulo, const QString& p_strTitulo2, ui::FlexGridModel& p_Grid,
                                          rt::Collection& p_Datos, clsgestorObjetos& p_GestorObjetos,
                                          const QString& p_strObjeto, const QString& p_strIdioma,
                                          rt::Collection& p_colTotales, bool p_booHorizontal, std::int32_t p_lngTama)
{
    auto paso = [&](const std::function<void()>& f) { rt::trap(kCargarGrid, f); };
    // One print-out named after the title: the printer of the moment, or where the user says.
    prn::Job trabajo(p_strTitulo, QString(), QStringLiteral("Listado.pdf"), kCargarGrid);
    if (!trabajo)
        return;
    const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    prn::Printer& impresora = prn::printer();
    paso([&] { impresora.setOrientation(p_booHorizontal ? prn::Orientation::Landscape : prn::Orientation::Portrait); });

    rt::Collection propiedades;
    std::vector<std::int32_t> anchos;
    std::vector<rt::Amount> totales;
    std::vector<QStringList> filas;
    paso([&] {
        p_GestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades);
        QStringList cabecera;
        const auto def = p_GestorObjetos.Objetos().object<clsDefinicionObjeto>(p_strObjeto);
        for (const rt::Variant& p : propiedades) {
            cabecera << def->strDescripcion(p.toText(), p_strIdioma);
            // As wide as its title too: titles print whole.
            anchos.push_back(std::max<std::int32_t>(p_GestorObjetos.lngNumero(p_strObjeto, p.toText()),
                                                    std::int32_t(rt::trim(cabecera.back()).size())));
            totales.push_back(rt::Amount());
        }
        filas.push_back(cabecera);
    });
    for (const rt::Variant& objeto : p_Datos) {
        paso([&] {
            rt::Collection textos;
            auto valores = conjunto(strItem, objeto);
            interfazDe(GestorPantallas, strItem).MEM_LIST(*valores, fijado(GestorObjetos), GestorPantallas, p_strIdioma,
                                                          &textos);
            QStringList fila;
            for (const rt::Variant& t : textos)
                fila << t.toText();
            for (int k = 0; k < int(anchos.size()) && k < fila.size(); ++k) {
                anchos[std::size_t(k)] = std::max<std::int32_t>(anchos[std::size_t(k)], std::int32_t(fila[k].size()));
                const QString nombre = rt::ucase(rt::trim(propiedades.item(k + 1).toText()));
                for (const rt::Variant& t : p_colTotales)
                    if (rt::ucase(rt::trim(t.toText())) == nombre)
                        totales[std::size_t(k)] += curPAN_MEM_Currency(fila[k], 2);
            }
            filas.push_back(fila);
        });
    }

    auto impresa = [&](int k) {
        bool si = false;
        rt::ignoreErrors([&] { si = p_Grid.colWidth(k) > 0; });
        return si;
    };
    auto alineacion = [&](int k) {
        int a = 0;
        rt::ignoreErrors([&] { a = p_Grid.colAlignment(k); });
        return alineacionImpresa(a);
    };
    QString guiones;
    for (std::size_t r = 0; r < filas.size(); ++r) {
        paso([&] {
            QString linea;
            for (int k = 0; k < int(anchos.size()); ++k)
                if (impresa(k))
                    linea += QLatin1Char(' ')
                        + strJustificar(k < filas[r].size() ? filas[r][k] : QString(), bfg_str::kJustTexto, alineacion(k),
                                        anchos[std::size_t(k)]);
            const bool cabecera = r == 0;
            if (cabecera) {
                guiones = QString(linea.size() + 10, QLatin1Char('-'));
                ImprimirCadena(true, guiones, p_lngTama);
                if (!p_strTitulo.isEmpty()) {
                    ImprimirCadena(true, QString(), p_lngTama);
                    ImprimirCadena(true, strJustificar(rt::ucase(rt::trim(p_strTitulo)), bfg_str::kJustTexto,
                                                       bfg_str::kAlinCentro, std::int32_t(guiones.size())),
                                   p_lngTama);
                    if (!p_strTitulo2.isEmpty()) {
                        ImprimirCadena(true, QString(), p_lngTama);
                        ImprimirCadena(true, strJustificar(rt::ucase(rt::trim(p_strTitulo2)), bfg_str::kJustTexto,
                                                           bfg_str::kAlinCentro, std::int32_t(guiones.size())),
                                       p_lngTama);
                    }
                }
                ImprimirCadena(true, QString(), p_lngTama);
                ImprimirCadena(true, QStringLiteral("     ") + linea, p_lngTama);
                ImprimirCadena(true, guiones, p_lngTama);
                ImprimirCadena(true, QString(), p_lngTama);
            } else {
                ImprimirCadena(false,
                               strJustificar(QString::number(r), bfg_str::kJustTexto, bfg_str::kAlinDerecha, 4)
                                   + QLatin1Char('.') + linea,
                               p_lngTama);
            }
        });
    }
    paso([&] {
        if (p_Datos.count() == 0 || p_colTotales.count() == 0)
            return;
        QString linea;
        for (int k = 0; k < int(anchos.size()); ++k)
            if (impresa(k))
                linea += QLatin1Char(' ')
                    + strJustificar(totales[std::size_t(k)].isZero()
                                        ? QString()
                                        : strMEM_PAN_Currency(totales[std::size_t(k)], true, 2, false),
                                    bfg_str::kJustTexto, bfg_str::kAlinDerecha, anchos[std::size_t(k)]);
        ImprimirCadena(true, QString(), p_lngTama);
        ImprimirCadena(true, guiones, p_lngTama);
        ImprimirCadena(true, QStringLiteral("     ") + linea, p_lngTama);
        ImprimirCadena(true, guiones, p_lngTama);
    });
    trabajo.finish();
    if (cursor)
        QApplication::restoreOverrideCursor();
}
