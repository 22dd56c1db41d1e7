// The query engine: its definitions (read, checked against the write database and the window,
// the result list's columns) and the saved order with the order dialog.
#include "clsConsultas.h"
#include "clsConsultasComun.h"

#include "B_Utilidades_Comun.h"
#include "DialogosLista.h"
#include "Literales.h"
#include "clsInterfazAlmacDAO36.h"

#include "forms/Control.h"
#include "forms/Events.h"
#include "forms/ListView.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "ui/Hourglass.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

using namespace consultas::motor;

namespace {
const QString kSelTodo = QStringLiteral("SELECT TOP 1 ");
} // namespace

clsConsultas::clsConsultas(EntornoConsultas entorno) : m_entorno(std::move(entorno)) {}

clsConsultas::~clsConsultas()
{
    rt::ignoreErrors([&] {
        if (DtbEscritura)
            DtbEscritura->close();
    });
    rt::ignoreErrors([&] {
        if (DtbLectura)
            DtbLectura->close();
    });
}

const rt::Collection& clsConsultas::salida(int i) const { return *fila(colCamposSalida, i); }

QString clsConsultas::strCarpetaINI() const
{
    return m_entorno.strCarpetaINI.isEmpty() ? rt::folders::config() : m_entorno.strCarpetaINI;
}

QString clsConsultas::strSeccionINI(ui::Form& p_Form) const
{
    return QStringLiteral("Consultas_") + p_Form.name();
}

// ---- Definitions ------------------------------------------------------------------------

bool clsConsultas::booInicializar(ui::Form& p_Form, ui::ListView& p_objListView)
{
    const QString titulo = QStringLiteral("Inicializar");
    bool ok = true;
    auto paso = [&](bool siNoHayError, auto&& cuerpo) {
        if (siNoHayError && !ok)
            return;
        if (!rt::trap(titulo, cuerpo))
            ok = false;
    };
    m_strNombreVentana = p_Form.name();
    paso(false, [&] {
        const auto alto = std::int16_t(ui::toInt(p_Form.get(QStringLiteral("Height"))));
        const auto ancho = std::int16_t(ui::toInt(p_Form.get(QStringLiteral("Width"))));
        m_intAltoMinimo = alto;
        m_intAnchoMinimo = ancho;
        m_intAnchoAnterior = ancho;
        m_intAltoAnterior = alto;
    });
    const QString ventana = literales::strTexto(p_Form.name());
    paso(false, [&] {
        colCamposSeleccion.clear();
        if (!m_entorno.objBDLectura)
            rt::throwError(rt::errObjectNotSet);
        m_entorno.objBDLectura->booRecuperarDatosSQL(
            QStringLiteral("SELECT NOMBRE_BD, DESCRIPCION, TIPO_DATO_BD,") +
                QStringLiteral(" INDICE, ESPECIAL, OPERADOR") + QStringLiteral(" FROM CONSULTA_CAMPOS_SELECCION") +
                QStringLiteral(" WHERE NOMBRE_PANTALLA = ") + ventana,
            colCamposSeleccion, true);
    });
    paso(true, [&] {
        rt::Collection nuevas;
        for (const rt::Variant& v : colCamposSeleccion) {
            auto f = v.as<rt::Collection>();
            nuevas.add(v, QStringLiteral("K_") + QString::number(entero(dato(*f, selIndice))));
        }
        colCamposSeleccion.clear();
        for (int i = 1; i <= nuevas.count(); ++i)
            colCamposSeleccion.add(nuevas.item(i), *nuevas.keyAt(i));
    });
    paso(true, [&] {
        colCamposSalida.clear();
        m_entorno.objBDLectura->booRecuperarDatosSQL(
            QStringLiteral("SELECT NOMBRE_BD, DES_CAS, DES_CAS_ABR, DES_EUS, DES_EUS_ABR,") +
                QStringLiteral(" ALINEACION, LONGITUD, TIPO_DATO, ANCHURA_PAN, ANCHURA_IMP,") +
                QStringLiteral(" TOTALIZAR, INVISIBLE, ORDEN") + QStringLiteral(" FROM CONSULTA_CAMPOS_SALIDA") +
                QStringLiteral(" WHERE NOMBRE_PANTALLA = ") + ventana + QStringLiteral(" ORDER BY ORDEN"),
            colCamposSalida, false);
    });
    paso(true, [&] {
        std::int32_t contador = 1;
        for (const rt::Variant& v : colCamposSalida) {
            auto f = v.as<rt::Collection>();
            if (!lleno(*f, salInvisible))
                f->add(std::int32_t(contador++), kColLis);
            else
                f->add(std::int32_t(0), kColLis);
        }
    });
    paso(true, [&] {
        if (booDesarrollo)
            return;
        for (const rt::Variant& v : colCamposSeleccion) {
            auto f = v.as<rt::Collection>();
            if (lleno(*f, selEspecial))
                p_Form.control(QStringLiteral("txt"), entero(dato(*f, selIndice)))
                    ->set(QStringLiteral("Visible"), false);
        }
    });
    paso(true, [&] {
        if (!ComprobarCampos(p_Form))
            ok = false;
    });
    paso(false, [&] { ObtenerCamposOrdenarPor(); });
    paso(false, [&] { LeerOrden(); });
    paso(true, [&] { ConfigurarListView(p_Form, p_objListView); });
    return ok;
}

bool clsConsultas::ExisteTabla()
{
    bool existe = false;
    try {
        rt::Collection filas;
        existe = m_entorno.objBDEscritura->booRecuperarDatosSQL(QStringLiteral("SELECT TOP 1 * FROM ") +
                                                                    strConsultaDatos,
                                                                filas, false);
    } catch (...) {
        rt::showBox(QStringLiteral("No existe la tabla ") + strConsultaDatos.toUpper() +
                        QStringLiteral(" en la Base de Datos de escritura"),
                    rt::BoxKind::Exclamation, QStringLiteral("Existe Tabla"));
        existe = false;
    }
    return existe;
}

bool clsConsultas::ComprobarCampos(ui::Form& p_Form)
{
    const QString titulo = QStringLiteral("Comprobar Campos");
    bool ok = true;
    int tipo = 0;
    auto silencioso = [&](auto&& cuerpo) {
        if (!rt::ignoreErrors(cuerpo))
            ok = false;
    };
    silencioso([&] {
        if (!ExisteTabla())
            ok = false;
    });
    if (ok) {
        silencioso([&] {
            if (colCamposSeleccion.isEmpty())
                return;
            QStringList campos;
            for (const rt::Variant& v : colCamposSeleccion)
                campos << dato(*v.as<rt::Collection>(), selNombreBD);
            rt::Collection filas;
            if (!m_entorno.objBDEscritura->booRecuperarDatosSQL(
                    kSelTodo + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + strConsultaDatos, filas,
                    false)) {
                ok = false;
                tipo = 1;
            }
        });
        silencioso([&] {
            if (!ok || colCamposSalida.isEmpty())
                return;
            QStringList campos;
            for (const rt::Variant& v : colCamposSalida)
                campos << u'[' + dato(*v.as<rt::Collection>(), salNombreBD) + u']';
            rt::Collection filas;
            if (!m_entorno.objBDEscritura->booRecuperarDatosSQL(
                    kSelTodo + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + strConsultaDatos, filas,
                    false)) {
                ok = false;
                tipo = 2;
            }
        });
        if (ok) {
            for (const rt::Variant& v : colCamposSeleccion) {
                silencioso([&] {
                    const QString indice = dato(*v.as<rt::Collection>(), selIndice);
                    bool hay = false;
                    for (const ui::ControlPtr& c : p_Form.controls())
                        if (c->name().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0 &&
                            c->index() == entero(indice) && c->index() >= 0)
                            hay = true;
                    if (!hay) {
                        ok = false;
                        rt::showBox(QStringLiteral("No existe el TextBox de índice ") + indice.trimmed(),
                                    rt::BoxKind::Exclamation, titulo);
                    }
                });
            }
        }
    }
    if (tipo == 1)
        rt::showBox(QStringLiteral("Error en la definición de los Campos de Selección o de Acceso a la Base de Datos"),
                    rt::BoxKind::Exclamation, titulo);
    else if (tipo == 2)
        rt::showBox(QStringLiteral("Error en la definición de los Campos de Salida o de Acceso a la Base de Datos"),
                    rt::BoxKind::Exclamation, titulo);
    return ok;
}

void clsConsultas::ConfigurarListView(ui::Form& p_Form, ui::ListView& p_objListView)
{
    const QString titulo = QStringLiteral("Configurar List View");
    // A column without a width of its own is as wide as its caption in the window's font.
    const auto* ventana = qobject_cast<const QWidget*>(p_Form.object());
    const QFontMetrics medida(ventana ? ventana->font() : QApplication::font());
    rt::trap(titulo, [&] {
        ui::ListView::Options o;
        o.reportView = true;
        o.fullRowSelect = true;
        o.gridLines = true;
        o.manualLabelEdit = true;
        o.singleSelect = true;
        o.hideSelection = false;
        p_objListView.setOptions(o);
    });
    rt::trap(titulo, [&] { p_objListView.clearColumns(); });
    ui::ListView::Alignment anterior = ui::ListView::Alignment::Left;
    bool primera = true;
    for (const rt::Variant& v : colCamposSalida) {
        rt::trap(titulo, [&] {
            const rt::Collection& f = *v.as<rt::Collection>();
            const bool esPrimera = primera;
            primera = false;
            if (lleno(f, salInvisible))
                return;
            ui::ListView::Column c;
            if (esPrimera) {
                c.alignment = ui::ListView::Alignment::Left;
            } else {
                const QString a = dato(f, salAlineacion).trimmed().toUpper();
                c.alignment = a == u"I"   ? ui::ListView::Alignment::Left
                              : a == u"D" ? ui::ListView::Alignment::Right
                              : a == u"C" ? ui::ListView::Alignment::Centre
                                          : anterior;
            }
            c.caption = strIdioma == u"E" ? dato(f, salDesEus) : dato(f, salDesCas);
            if (lleno(f, salAnchuraPan))
                c.widthTwips = entero(dato(f, salAnchuraPan));
            else
                c.widthTwips = ui::twips::fromPixels(medida.horizontalAdvance(c.caption.trimmed()));
            anterior = c.alignment;
            p_objListView.addColumn(c);
        });
    }
}

// ---- Saved order --------------------------------------------------------------------------

void clsConsultas::ObtenerCamposOrdenarPor()
{
    m_colCamposOrdenables.clear();
    for (const rt::Variant& v : colCamposSalida) {
        const rt::Collection& f = *v.as<rt::Collection>();
        if (lleno(f, salInvisible))
            continue;
        auto r = rt::newCollection();
        r->add(dato(f, salNombreBD), kCampo);
        if (strIdioma == u"C")
            r->add(dato(f, salDesCas), kDescripcion);
        else if (strIdioma == u"E")
            r->add(dato(f, salDesEus), kDescripcion);
        m_colCamposOrdenables.add(rt::Variant(r));
    }
}

void clsConsultas::LeerOrden()
{
    m_colOrden.clear();
    const QString seccion = QStringLiteral("Consultas_") + m_strNombreVentana;
    const QString carpeta = strCarpetaINI();
    const QString cero = QStringLiteral("0");
    // The count comes from a file the user may edit: no more entries than fields to order by.
    const int n = std::min(entero(LeerINI(carpeta, StrFicheroINI, seccion, QStringLiteral("NumeroCampos"), cero)),
                           m_colCamposOrdenables.count());
    for (int i = 1; i <= n; ++i) {
        auto e = rt::newCollection();
        e->add(LeerINI(carpeta, StrFicheroINI, seccion, QStringLiteral("Campo_") + QString::number(i), cero), kCampo);
        e->add(LeerINI(carpeta, StrFicheroINI, seccion, QStringLiteral("Orden_") + QString::number(i), cero),
               kTipoOrden);
        m_colOrden.add(rt::Variant(e));
    }
}

void clsConsultas::EscribirOrden(const QString& p_strSeccion)
{
    // The count and its entries in one replacement of the file: all of them or none.
    std::vector<rt::ini::Assignment> valores{
        {p_strSeccion, QStringLiteral("NumeroCampos"), QString::number(m_colOrden.count())}};
    for (int i = 1; i <= m_colOrden.count(); ++i) {
        const rt::Collection& e = *fila(m_colOrden, i);
        valores.push_back({p_strSeccion, QStringLiteral("Campo_") + QString::number(i), e.item(kCampo).toText()});
        valores.push_back({p_strSeccion, QStringLiteral("Orden_") + QString::number(i), e.item(kTipoOrden).toText()});
    }
    EscribirINI(strCarpetaINI(), StrFicheroINI, valores);
}

void clsConsultas::OrdenarPor(ui::Form& p_Form, ui::ListView& p_objListView, std::int32_t p_lngCodMen)
{
    ui::HourglassScope reloj;
    std::unique_ptr<IDialogoOrdenar> dialogo;
    rt::ignoreErrors([&] {
        if (m_entorno.crearDialogoOrdenar)
            dialogo = m_entorno.crearDialogoOrdenar();
    });
    m_strNombreVentana = p_Form.name();
    rt::ignoreErrors([&] {
        dialogo->strIdioma = strIdioma;
        dialogo->intIdioma = strIdioma == u"E" ? 1 : 0;
        dialogo->CamposOrdenables = rt::newCollection();
        for (const rt::Variant& v : m_colCamposOrdenables)
            dialogo->CamposOrdenables->add(v);
    });
    rt::ignoreErrors([&] { LeerOrden(); });
    rt::ignoreErrors([&] {
        if (m_colOrden.isEmpty())
            return;
        dialogo->Orden = rt::newCollection();
        for (const rt::Variant& v : m_colOrden)
            dialogo->Orden->add(v);
        dialogo->booOrdenEstablecido = true;
    });
    rt::ignoreErrors([&] {
        ui::showNormalPointer();
        dialogo->MostrarModal();
        ui::letEventsRun();
    });
    rt::ignoreErrors([&] {
        if (!dialogo->booAceptar)
            return;
        m_colOrden.clear();
        for (const rt::Variant& v : *dialogo->Orden)
            m_colOrden.add(v);
        booCargarListView(p_Form, p_objListView, p_lngCodMen);
    });
    rt::ignoreErrors([&] { EscribirOrden(strSeccionINI(p_Form)); });
}

std::int16_t clsConsultas::intIdxColSalida(std::int16_t p_intColumna) const
{
    std::int16_t r = -1;
    rt::trap(QStringLiteral("intIdxColSalida"), [&] {
        for (int i = 1; i <= colCamposSalida.count(); ++i)
            if (salida(i).item(kColLis).toText().toInt() == p_intColumna) {
                r = std::int16_t(i);
                return;
            }
    });
    return r;
}
