#include "clsConsultas.h"

#include "BFG_FOR.h"
#include "BFG_STR.h"
#include "B_Utilidades_Comun.h"
#include "DialogosLista.h"
#include "FuncConversionYColecciones.h"
#include "Literales.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"

#include "forms/Control.h"
#include "forms/Events.h"
#include "forms/ListView.h"
#include "forms/Twips.h"
#include "printer/Printer.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "ui/Hourglass.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <cmath>

namespace {
const QString kSelTodo = QStringLiteral("SELECT TOP 1 ");

// Positions of the items of a selection row and of an output row.
enum PosSeleccion { selNombreBD = 1, selDescripcion, selTipoDato, selIndice, selEspecial, selOperador };
enum PosSalida {
    salNombreBD = 1, salDesCas, salDesCasAbr, salDesEus, salDesEusAbr, salAlineacion, salLongitud, salTipoDato,
    salAnchuraPan, salAnchuraImp, salTotalizar, salInvisible, salOrden
};
const QString kColLis = QStringLiteral("COL_LIS");
const QString kValor = QStringLiteral("VALOR");
const QString kDescripcion = QStringLiteral("DESCRIPCION");
const QString kTipo = QStringLiteral("TIPO");
const QString kCampo = QStringLiteral("CAMPO");
const QString kTipoOrden = QStringLiteral("TIPO_ORDEN");

QString dato(const rt::Collection& fila, int pos) { return fila.item(pos).toText(); }
bool lleno(const rt::Collection& fila, int pos) { return !dato(fila, pos).trimmed().isEmpty(); }
rt::CollectionRef fila(const rt::Collection& c, int i) { return c.item(i).as<rt::Collection>(); }

// A whole number as the runtime reads a text: its leading digits (0 when there are none).
int entero(const QString& texto)
{
    const QString t = texto.trimmed();
    int i = 0, signo = 1;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        signo = t[i++] == u'-' ? -1 : 1;
    long long v = 0;
    for (; i < t.size() && t[i].isDigit() && v < 1000000000; ++i)
        v = v * 10 + t[i].digitValue();
    return int(signo * v);
}

// The leading number of a text with "." as its only decimal separator, written with ".".
QString strNumeroInicial(const QString& texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    QString s;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        s += t[i++] == u'-' ? QStringLiteral("-") : QString();
    QString ent, dec;
    while (i < t.size() && t[i].isDigit())
        ent += t[i++];
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit())
            dec += t[i++];
    }
    while (ent.size() > 1 && ent.startsWith(u'0'))
        ent.remove(0, 1);
    while (dec.endsWith(u'0'))
        dec.chop(1);
    if (ent.isEmpty())
        ent = QStringLiteral("0");
    if (ent == u"0" && dec.isEmpty())
        return QStringLiteral("0");
    return s + ent + (dec.isEmpty() ? QString() : u'.' + dec);
}

QString repetir(QChar c, int n) { return n > 0 ? QString(n, c) : QString(); }

// A cell of the printed list justified to its width by ALINEACION (anything unknown: left).
QString justificar(const QString& texto, const QString& alineacion, int ancho)
{
    const QString a = alineacion.toUpper();
    const std::int16_t modo = a == u"D" ? bfg_str::kAlinDerecha : a == u"C" ? bfg_str::kAlinCentro
                                                                            : bfg_str::kAlinIzquierda;
    return strJustificar(texto, bfg_str::kJustTexto, modo, ancho);
}

QString importePantalla(rt::Amount a) { return strMEM_PAN_Currency(a, true, 2, true); }

// An amount of the database ("1234.5", "-40"), as curBAS_VAL reads it with two decimals.
rt::Amount importeBD(const QString& texto)
{
    if (const std::optional<rt::Amount> a = rt::Amount::parse(texto))
        return a->rounded(2);
    return curBAS_VAL(texto, QStringLiteral("E"));
}

// A date of the database ("2003-12-31") as the list shows it.
QString fechaPantalla(const QString& t)
{
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() && t.size() >= 10 ? d.toString(QStringLiteral("dd/MM/yyyy")) + t.mid(10) : t;
}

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
    Q_UNUSED(p_Form);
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
                c.widthTwips = ui::twips::fromPixels(QFontMetrics(QApplication::font()).horizontalAdvance(c.caption.trimmed()));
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
    const int n = entero(LeerINI(carpeta, StrFicheroINI, seccion, QStringLiteral("NumeroCampos"), cero));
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
    const QString carpeta = strCarpetaINI();
    EscribirINI(carpeta, StrFicheroINI, p_strSeccion, QStringLiteral("NumeroCampos"),
                QString::number(m_colOrden.count()));
    for (int i = 1; i <= m_colOrden.count(); ++i) {
        const rt::Collection& e = *fila(m_colOrden, i);
        EscribirINI(carpeta, StrFicheroINI, p_strSeccion, QStringLiteral("Campo_") + QString::number(i),
                    e.item(kCampo).toText());
        EscribirINI(carpeta, StrFicheroINI, p_strSeccion, QStringLiteral("Orden_") + QString::number(i),
                    e.item(kTipoOrden).toText());
    }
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

// ---- Statement ----------------------------------------------------------------------------

bool clsConsultas::booExisteCampoSeleccion(int p_intIndice) const
{
    bool r = false;
    rt::ignoreErrors([&] { r = colCamposSeleccion.contains(QStringLiteral("K_") + QString::number(p_intIndice)); });
    return r;
}

QString clsConsultas::strValorCriterio(const QString& p_strTexto, const QString& p_strTipo,
                                       const QString& p_strOperador) const
{
    QString valor;
    if (p_strTipo == u"TXT") {
        valor = p_strTexto;
    } else if (p_strTipo == u"FEC") {
        valor = QStringLiteral("CDATE('") + QString(p_strTexto).replace(u'\'', QStringLiteral("''")) +
                QStringLiteral("')");
    } else if (p_strTipo == u"IMP") {
        const rt::Amount a = rt::Amount::fromDouble(curFic_VAL(p_strTexto, QStringLiteral("E")));
        valor = a.isZero() ? QStringLiteral("0.00") : strMEM_BAS_Currency(a, 2);
    } else if (p_strTipo == u"NUM") {
        valor = strNumeroInicial(p_strTexto);
    }
    if (p_strOperador.toUpper() == u"LIKE")
        valor = u'*' + valor + u'*';
    if (p_strTipo.toUpper() == u"TXT")
        valor = literales::strTexto(valor);
    return valor;
}

// Only entries that name an orderable field and a direction reach the statement: the saved
// order comes from a file the user may edit.
QString clsConsultas::strOrderBy() const
{
    QString r;
    for (const rt::Variant& v : m_colOrden) {
        const rt::Collection& e = *v.as<rt::Collection>();
        const QString campo = e.item(kCampo).toText().trimmed();
        const QString dir = e.item(kTipoOrden).toText().trimmed().toUpper();
        if (dir != u"ASC" && dir != u"DESC")
            continue;
        bool ordenable = false;
        for (const rt::Variant& o : m_colCamposOrdenables)
            if (o.as<rt::Collection>()->item(kCampo).toText().compare(campo, Qt::CaseInsensitive) == 0 &&
                !campo.contains(u'[') && !campo.contains(u']'))
                ordenable = true;
        if (ordenable)
            r += QStringLiteral(" [") + campo + QStringLiteral("] ") + dir + u',';
    }
    return r;
}

bool clsConsultas::GenerarConsulta(ui::Form& p_Form, QString& p_strSQL)
{
    const QString titulo = QStringLiteral("Generar Consulta");
    bool ok = true;
    auto paso = [&](auto&& cuerpo) {
        if (!rt::trap(titulo, cuerpo))
            ok = false;
    };
    p_strSQL.clear();
    QString campos;
    paso([&] {
        for (const rt::Variant& v : colCamposSalida)
            campos += u'[' + dato(*v.as<rt::Collection>(), salNombreBD) + QStringLiteral("], ");
        campos.chop(2);
    });
    p_strSQL = QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM [") + strConsultaDatos + u']';
    QString condiciones;
    paso([&] {
        for (const ui::ControlPtr& c : p_Form.controls()) {
            paso([&] {
                if (c->name().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
                    return;
                const int indice = c->index();
                const QString texto = ui::toText(c->get(QStringLiteral("Text")));
                if (texto.trimmed().isEmpty() || !booExisteCampoSeleccion(indice))
                    return;
                const rt::Collection& f = *colCamposSeleccion.object<rt::Collection>(QStringLiteral("K_") +
                                                                                     QString::number(indice));
                condiciones += u'[' + dato(f, selNombreBD) + u']' + u' ' + dato(f, selOperador) + u' ' +
                               strValorCriterio(texto, dato(f, selTipoDato), dato(f, selOperador)) +
                               QStringLiteral(" AND ");
            });
        }
    });
    if (!condiciones.isEmpty()) {
        condiciones.chop(4);
        p_strSQL += QStringLiteral(" WHERE ") + condiciones;
    } else {
        p_strSQL += u' ';
    }
    QString orden;
    paso([&] { orden = strOrderBy(); });
    if (!orden.isEmpty())
        p_strSQL += QStringLiteral("ORDER BY") + orden;
    p_strSQL.chop(1);
    return ok;
}

// ---- Result list --------------------------------------------------------------------------

void clsConsultas::CompletarTotalesAdicionales()
{
    rt::trap(QStringLiteral("Completar Totales Adicionales"), [&] {
        for (const rt::Variant& v : m_colTotalesAdicionales) {
            auto t = v.as<rt::Collection>();
            if (!t->contains(kTipo))
                t->add(QStringLiteral("IMP"), kTipo);
        }
    });
}

bool clsConsultas::booCargarListView(ui::Form& p_Form, ui::ListView& p_objListView, std::int32_t p_lngCodMen)
{
    const QString titulo = QStringLiteral("Cargar ListView");
    ui::HourglassScope reloj;
    bool ok = true;
    auto paso = [&](auto&& cuerpo) {
        if (!ok)
            return;
        if (!rt::trap(titulo, cuerpo))
            ok = false;
    };
    auto mensaje = [&](std::int32_t codigo) {
        return m_entorno.ObtenerMensaje ? m_entorno.ObtenerMensaje(QStringLiteral("PAN"), codigo, strIdioma)
                                        : QString();
    };
    std::unique_ptr<IProgresoConsultas> progreso;
    m_booAnchuraExcedida = false;
    paso([&] { p_objListView.clear(); });
    paso([&] {
        m_colTotalesAdicionales.clear();
        if (objControlConsultas)
            objControlConsultas->IniciarConsulta();
    });
    paso([&] {
        m_colTotales.clear();
        for (int i = 1; i <= colCamposSalida.count(); ++i) {
            const rt::Collection& d = salida(i);
            if (!lleno(d, salTotalizar))
                continue;
            auto t = rt::newCollection();
            t->add(rt::Amount(), kValor);
            t->add(strIdioma == u"E" ? dato(d, salDesEusAbr) : dato(d, salDesCasAbr), kDescripcion);
            m_colTotales.add(rt::Variant(t), QStringLiteral("K_") + QString::number(i));
        }
    });
    QString sql;
    if (ok && !GenerarConsulta(p_Form, sql))
        ok = false;
    // The rows are read once, in full, so that their number is known before they are listed.
    struct Valor {
        QString texto;
        bool nulo;
    };
    std::vector<Valor> valores;
    std::vector<QString> nombres;
    paso([&] {
        if (!DtbEscritura)
            rt::throwError(rt::errObjectNotSet);
        db::Cursor cursor = DtbEscritura->query(sql);
        for (int k = 0; k < cursor.fieldCount(); ++k)
            nombres.push_back(cursor.fieldName(k));
        std::int32_t filas = 0;
        while (cursor.next()) {
            ++filas;
            for (int k = 0; k < int(nombres.size()); ++k)
                valores.push_back({cursor.text(k), cursor.isNull(k)});
        }
        m_lngNumRegistros = filas;
    });
    paso([&] {
        if (m_lngNumRegistros == 0) {
            const QString texto = mensaje(39);
            p_Form.control(QStringLiteral("lblEstado"), 0)->set(QStringLiteral("Caption"), texto);
            rt::showBox(texto, rt::BoxKind::Information, ui::toText(p_Form.get(QStringLiteral("Caption"))));
        } else if (m_entorno.crearProgreso) {
            progreso = m_entorno.crearProgreso();
            progreso->strMensaje(mensaje(40));
            progreso->lngMaximo(m_lngNumRegistros);
            progreso->Mostrar();
        }
    });
    // Width of a printed row: a blank, then every shown column and a blank after it.
    int anchoFila = 1;
    paso([&] {
        for (const rt::Variant& v : colCamposSalida) {
            const rt::Collection& d = *v.as<rt::Collection>();
            if (!lleno(d, salInvisible))
                anchoFila += entero(dato(d, salAnchuraImp)) + 1;
        }
    });
    // The output definitions of the fields, fetched once.
    struct Campo {
        QString tipo;
        rt::CollectionKey nombre;
        bool totalizar, visible;
        rt::Collection* total;
    };
    std::vector<Campo> campos;
    paso([&] {
        for (int k = 0; k < int(nombres.size()); ++k) {
            const rt::Collection& d = salida(k + 1);
            Campo c{dato(d, salTipoDato), rt::CollectionKey(nombres[std::size_t(k)]), lleno(d, salTotalizar),
                    !lleno(d, salInvisible), nullptr};
            if (c.totalizar)
                c.total = m_colTotales.object<rt::Collection>(QStringLiteral("K_") + QString::number(k + 1)).get();
            campos.push_back(std::move(c));
        }
    });
    const int n = int(campos.size());
    rt::Collection elemento;
    for (std::int32_t fila = 0; ok && fila < m_lngNumRegistros; ++fila) {
        paso([&] {
            if (progreso)
                progreso->Incrementar();
            elemento.clear();
            for (int k = 0; k < n; ++k) {
                const Campo& c = campos[std::size_t(k)];
                const Valor& v = valores[std::size_t(fila) * std::size_t(n) + std::size_t(k)];
                QString texto = v.nulo ? QString() : v.texto.trimmed();
                rt::Amount suma;
                bool sumar = false;
                if (c.tipo == u"TXT") {
                } else if (c.tipo == u"FEC") {
                    texto = fechaPantalla(texto);
                } else if (c.tipo == u"NUM") {
                    if (v.nulo)
                        texto = QStringLiteral("0");
                    sumar = c.totalizar && !v.nulo;
                    if (sumar)
                        suma = importeBD(texto);
                } else if (c.tipo == u"IMP") {
                    suma = v.nulo ? rt::Amount() : importeBD(texto);
                    texto = importePantalla(suma);
                    sumar = c.totalizar && !v.nulo;
                }
                if (sumar && c.total)
                    c.total->itemRef(kValor) = rt::Variant(c.total->item(kValor).asAmount() + suma);
                if (c.visible)
                    elemento.add(rt::Variant(std::move(texto)), c.nombre);
            }
            if (objControlConsultas)
                objControlConsultas->ElementoListado(elemento);
            QStringList celdas;
            celdas.reserve(elemento.count());
            for (const rt::Variant& v : elemento)
                celdas << v.toText();
            p_objListView.addItem(celdas);
            if (anchoFila > 170)
                m_booAnchuraExcedida = true;
        });
    }
    paso([&] {
        p_Form.control(QStringLiteral("Cmd"), 1)->set(QStringLiteral("Enabled"), p_objListView.count() > 0);
    });
    paso([&] {
        if (m_lngNumRegistros < 1)
            return;
        QString estado = mensaje(p_lngCodMen == -1 ? 38 : p_lngCodMen) + QString::number(m_lngNumRegistros) +
                         QStringLiteral("  ");
        auto marco = [&](const QString& descripcion, const QString& valor) {
            if (strIdioma == u"E")
                estado += QStringLiteral("  ") + descripcion + QStringLiteral(" guztira: ") + valor +
                          QStringLiteral("  ");
            else
                estado += QStringLiteral("  Total ") + descripcion + QStringLiteral(": ") + valor +
                          QStringLiteral("  ");
        };
        for (const rt::Variant& v : m_colTotales) {
            const rt::Collection& t = *v.as<rt::Collection>();
            marco(t.item(kDescripcion).toText(), importePantalla(t.item(kValor).asAmount()));
        }
        if (objControlConsultas) {
            objControlConsultas->ObtenerTotalesAdicionales(m_colTotalesAdicionales);
            CompletarTotalesAdicionales();
            for (const rt::Variant& v : m_colTotalesAdicionales) {
                const rt::Collection& t = *v.as<rt::Collection>();
                const QString valor = t.item(kValor).toText().trimmed();
                marco(t.item(kDescripcion).toText(),
                      t.item(kTipo).toText() == u"IMP" ? importePantalla(curBAS_VAL(valor, QStringLiteral("E"))) : valor);
            }
        }
        p_Form.control(QStringLiteral("lblEstado"), 0)->set(QStringLiteral("Caption"), estado);
    });
    progreso.reset();
    rt::ignoreErrors([&] { p_objListView.setBackground(QColor(255, 255, 255)); });
    return ok;
}

bool clsConsultas::booCargarCombo(IComboConsultas& p_objComboBox, const QString& p_strSQL,
                                  rt::Collection* p_colValoresAuxiliares)
{
    const QString titulo = QStringLiteral("Cargar Combo");
    bool ok = true;
    rt::Collection filas;
    if (!rt::trap(titulo, [&] { m_entorno.objBDEscritura->booRecuperarDatosSQL(p_strSQL, filas, false); }))
        ok = false;
    if (!rt::trap(titulo, [&] {
            for (const rt::Variant& v : filas) {
                const rt::Collection& f = *v.as<rt::Collection>();
                p_objComboBox.AddItem(dato(f, 1));
                if (p_colValoresAuxiliares)
                    p_colValoresAuxiliares->add(f.count() >= 2 ? dato(f, 2) : QString());
            }
        }))
        ok = false;
    if (!rt::trap(titulo, [&] {
            if (p_objComboBox.ListCount() < 1)
                rt::throwError(380, QStringLiteral("El valor de la propiedad no es válido"));
            p_objComboBox.setListIndex(0);
        }))
        ok = false;
    return ok;
}

bool clsConsultas::booNUEVO(const QString& p_strOBJConsulta, rt::Collection& p_Objeto)
{
    return rt::trap(QStringLiteral("Perceptor NUEVO"), [&] {
        while (!p_Objeto.isEmpty())
            p_Objeto.remove(1);
        if (!m_entorno.objGestorObjetos)
            rt::throwError(rt::errObjectNotSet);
        m_entorno.objGestorObjetos->booCrearObjeto(p_strOBJConsulta, p_Objeto);
    });
}

// ---- Printed list -------------------------------------------------------------------------

int clsConsultas::intAnchoLinea() const
{
    if (!booApaisado)
        return 70;
    return booLetraGrande ? 152 : 170;
}

QString clsConsultas::strTextoCelda(const QString& p_strTexto, const rt::Collection& p_colCampo) const
{
    const int ancho = entero(dato(p_colCampo, salAnchuraImp));
    if (dato(p_colCampo, salTipoDato).trimmed().toUpper() == u"IMP") {
        // An amount that does not fit its column is never cut: it prints as marks.
        if (p_strTexto.trimmed().size() > ancho)
            return repetir(u'#', ancho);
        return strJustificar(p_strTexto, bfg_str::kJustTexto, bfg_str::kAlinDerecha, ancho);
    }
    return justificar(p_strTexto, dato(p_colCampo, salAlineacion), ancho);
}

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
    QString cab = QStringLiteral(" ");
    for (int c = 1; c <= p_objListView.columnCount(); ++c) {
        const int i = intIdxColSalida(std::int16_t(c));
        if (i < 1)
            continue;
        const rt::Collection& d = salida(i);
        const QString abr = dato(d, eus ? salDesEusAbr : salDesCasAbr).trimmed();
        const QString texto = abr.isEmpty() ? dato(d, eus ? salDesEus : salDesCas) : abr;
        cab += justificar(texto, dato(d, salAlineacion), entero(dato(d, salAnchuraImp))) + u' ';
    }
    l << cab;
    l << repetir(macron, H);
    return l;
}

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
            const bool num = t.contains(kTipo) && t.item(kTipo).toText() == u"NUM";
            const rt::Variant& valor = t.item(kValor);
            QString texto;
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
    int dw = 0, vw = 0;
    for (const Total& t : totales) {
        dw = std::max(dw, int(t.descripcion.size()));
        vw = std::max(vw, int(t.valor.size()));
    }
    for (const Total& t : totales) {
        const QString valor = strJustificar(t.valor, bfg_str::kJustTexto, bfg_str::kAlinDerecha, vw);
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

std::vector<QStringList> clsConsultas::PaginasImpresas(const ui::ListView& p_objListView, int L, const QString& D,
                                                       const QString& T) const
{
    const int filas = p_objListView.count();
    const int N = L <= 0 ? 0 : (filas % L == 0 ? filas / L : filas / L + 1);
    std::vector<const rt::Collection*> columnas;
    for (int c = 1; c <= p_objListView.columnCount(); ++c) {
        const int i = intIdxColSalida(std::int16_t(c));
        columnas.push_back(i >= 1 ? &salida(i) : nullptr);
    }
    std::vector<QStringList> paginas;
    int p = 1;
    paginas.push_back(CabeceraPagina(p_objListView, p, N, D, T));
    int c = 1;
    for (int r = 0; r < filas; ++r) {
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
    paginas.back() << PiePagina();
    paginas.back() << repetir(u'_', intAnchoLinea());
    return paginas;
}

bool clsConsultas::booImprimirListView(ui::Form& p_Form, ui::ListView& p_objListView)
{
    const QString titulo = QStringLiteral("booImprimirListView");
    ui::HourglassScope reloj;
    bool ok = true;
    // No printer available: one box says so and, where the window can ask for a file, offers
    // the list as a PDF file instead.
    prn::PrinterPtr fichero;
    if (!rt::ignoreErrors([] { (void)prn::printer().pageHeight(); })) {
        const QString caption = ui::toText(p_Form.get(QStringLiteral("Caption")));
        const bool euskera = strIdioma == u"E";
        const QString aviso = euskera ? QStringLiteral("Ez dago inprimagailurik erabilgarri.")
                                      : QStringLiteral("No hay ninguna impresora disponible.");
        if (!m_entorno.elegirFicheroPdf) {
            rt::showBox(aviso, rt::BoxKind::Exclamation, caption);
            return false;
        }
        const QString pregunta = euskera ? QStringLiteral(" Zerrenda PDF fitxategi batean gorde nahi duzu?")
                                         : QStringLiteral(" ¿Desea guardar el listado en un fichero PDF?");
        if (rt::showBox(aviso + pregunta, rt::BoxKind::Question, caption, rt::BoxButtons::YesNo) != rt::BoxAnswer::Yes)
            return false;
        QString pdf = m_entorno.elegirFicheroPdf(rt::folders::join(QDir::homePath(), QStringLiteral("Consulta.pdf")));
        if (pdf.isEmpty())
            return false;
        if (!pdf.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            pdf += QStringLiteral(".pdf");
        fichero = prn::pdfPrinter(pdf);
    }
    prn::Printer& impresora = fichero ? *fichero : prn::printer();
    rt::trap(QStringLiteral("InicializarImpresora"), [&] {
        impresora.setOrientation(booApaisado ? prn::Orientation::Landscape : prn::Orientation::Portrait);
        prn::Font f;
        f.name = QStringLiteral("Courier New");
        f.size = booLetraGrande ? 9 : 8;
        impresora.setFont(f);
        if (!impresora.fontName().startsWith(f.name, Qt::CaseInsensitive)) {
            f.name = QStringLiteral("Liberation Mono");
            impresora.setFont(f);
        }
    });
    if (m_booAnchuraExcedida) {
        rt::showBox(QStringLiteral("Se ha sobrepasado el máximo de anchura de impresión. ") +
                        QStringLiteral("Debe redefinir el ancho de las columnas de salida impresa."),
                    rt::BoxKind::Exclamation, ui::toText(p_Form.get(QStringLiteral("Caption"))),
                    rt::BoxButtons::OkCancel);
        return false;
    }
    int L = 0;
    QString D, T;
    rt::trap(QStringLiteral("intTotalHojas"), [&] {
        const double lineas = double(impresora.pageHeight()) / double(std::max(1, impresora.lineHeight()));
        L = int(std::nearbyint(lineas)) - 22;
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
    std::vector<QStringList> paginas;
    if (!rt::trap(titulo, [&] { paginas = PaginasImpresas(p_objListView, L, D, T); }))
        ok = false;
    if (!rt::trap(titulo, [&] {
            for (std::size_t p = 0; p < paginas.size(); ++p) {
                if (p > 0)
                    impresora.newPage();
                for (const QString& linea : paginas[p])
                    impresora.printLine(linea);
            }
            impresora.endDoc();
        })) {
        ok = false;
        rt::ignoreErrors([&] { impresora.killDoc(); });
    }
    return ok;
}

// ---- Clearing, resizing, column sort -------------------------------------------------------

void clsConsultas::VaciarCampos(ui::Form& p_Form, ui::ListView& p_objListView)
{
    const QString titulo = QStringLiteral("VaciarCampos");
    QHash<QString, int> grupos;
    rt::trap(titulo, [&] {
        p_objListView.clear();
        p_objListView.setBackground(QColor(255, 255, 255));
    });
    std::vector<ui::ControlPtr> controles;
    rt::trap(titulo, [&] { controles = p_Form.controls(); });
    for (const ui::ControlPtr& c : controles) {
        rt::trap(titulo, [&] {
            const QString clase = c->className();
            const int indice = c->index();
            if (clase == u"LISTVIEW") {
                return;
            } else if (clase == u"CTLTEXTBOX") {
                if (booExisteCampoSeleccion(indice) &&
                    lleno(*colCamposSeleccion.object<rt::Collection>(QStringLiteral("K_") + QString::number(indice)),
                          selEspecial))
                    return;
                c->set(QStringLiteral("Text"), QString());
            } else if (clase == u"LABEL") {
                if (c->name().toUpper() == u"LBLESTADO")
                    c->set(QStringLiteral("Caption"), QString());
            } else if (clase == u"TEXTBOX") {
                c->set(QStringLiteral("Text"), QString());
            } else if (clase == u"OPTIONBUTTON") {
                const QString clave = c->name().toUpper();
                if (indice >= grupos.value(clave, 0)) {
                    grupos[clave] = indice;
                    c->set(QStringLiteral("Value"), true);
                }
            } else if (clase == u"CHECKBOX") {
                c->set(QStringLiteral("Value"), std::int32_t(0));
            }
        });
    }
    rt::trap(titulo, [&] { p_objListView.setBackground(QColor(255, 255, 192)); });
}

void clsConsultas::Resize(ui::Form& p_Form)
{
    rt::ignoreErrors([&] {
        const int ancho = ui::toInt(p_Form.get(QStringLiteral("Width")));
        const int alto = ui::toInt(p_Form.get(QStringLiteral("Height")));
        if (ancho < m_intAnchoMinimo && alto < m_intAltoMinimo)
            return;
        const bool anchos = ancho >= m_intAnchoMinimo;
        const bool altos = alto >= m_intAltoMinimo;
        const int dW = ancho - m_intAnchoAnterior;
        const int dH = alto - m_intAltoAnterior;
        auto sumar = [](ui::Control& c, const QString& prop, int d, bool soloPositivo) {
            rt::ignoreErrors([&] {
                const int v = ui::toInt(c.get(prop)) + d;
                if (!soloPositivo || v > 0)
                    c.set(prop, std::int32_t(v));
            });
        };
        for (const ui::ControlPtr& c : p_Form.controls()) {
            rt::ignoreErrors([&] {
                const QString clase = c->className();
                const QString nombre = c->name().toUpper();
                if (clase == u"COMMANDBUTTON") {
                    if (anchos && nombre == u"CMD")
                        sumar(*c, QStringLiteral("Left"), dW, false);
                } else if (clase == u"PICTUREBOX") {
                    if (anchos)
                        sumar(*c, QStringLiteral("Width"), dW, true);
                    if (altos && nombre == u"PIC")
                        sumar(*c, QStringLiteral("Top"), dH, false);
                } else if (clase == u"FRAME" || clase == u"COMBOBOX") {
                    if (anchos)
                        sumar(*c, QStringLiteral("Width"), dW, true);
                } else if (clase == u"OPTIONBUTTON") {
                    if (anchos && ui::toText(c->get(QStringLiteral("Tag"))).toUpper() == u"E")
                        sumar(*c, QStringLiteral("Width"), dW, true);
                } else if (clase == u"LISTVIEW") {
                    if (anchos)
                        sumar(*c, QStringLiteral("Width"), dW, true);
                    if (altos)
                        sumar(*c, QStringLiteral("Height"), dH, true);
                }
            });
        }
        if (anchos)
            m_intAnchoAnterior = std::int16_t(ancho);
        if (altos)
            m_intAltoAnterior = std::int16_t(alto);
    });
}

void clsConsultas::BordeCambiado(int p_intAncho, int p_intAlto)
{
    m_intAnchoMinimo = std::int16_t(m_intAnchoMinimo + p_intAncho);
    m_intAnchoAnterior = std::int16_t(m_intAnchoAnterior + p_intAncho);
    m_intAltoMinimo = std::int16_t(m_intAltoMinimo + p_intAlto);
    m_intAltoAnterior = std::int16_t(m_intAltoAnterior + p_intAlto);
}

void clsConsultas::OrdenarList(ui::Form& p_Form, ui::ListView& p_objList, std::int16_t p_intColumna)
{
    const QString titulo = QStringLiteral("Ordenar Lista");
    Q_UNUSED(p_Form);
    ui::HourglassScope reloj;
    ui::letEventsRun();
    QString tipo;
    int longitud = 0;
    bool hallado = false;
    rt::trap(titulo, [&] {
        for (const rt::Variant& v : colCamposSalida) {
            const rt::Collection& d = *v.as<rt::Collection>();
            if (d.item(kColLis).toText().trimmed().toUpper().toInt() == p_intColumna) {
                tipo = dato(d, salTipoDato);
                longitud = entero(dato(d, salLongitud));
                hallado = true;
                return;
            }
        }
        rt::throwError(rt::errSubscript);
    });
    if (!hallado)
        return;
    const bool numero = tipo == u"NUM" || tipo == u"IMP";
    if (!numero && tipo != u"FEC" && tipo != u"TXT")
        return;
    std::vector<QString> claves;
    claves.reserve(std::size_t(p_objList.count()));
    const int columna = p_intColumna - 1;
    for (int r = 0; r < p_objList.count(); ++r) {
        const QString t = p_objList.cell(r, columna);
        QString clave = t;
        if (numero) {
            if (t.size() > longitud + 1)
                rt::trap(titulo, [] { rt::throwError(rt::errInvalidCall); });
            else
                clave = repetir(u'0', longitud - int(t.size()) + 1) + t;
        } else if (tipo == u"FEC") {
            QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(t.trimmed(), QStringLiteral("d/M/yyyy"));
            if (d.isValid())
                clave = d.toString(QStringLiteral("yyyy/MM/dd"));
        }
        claves.push_back(clave);
    }
    rt::trap(titulo, [&] {
        const auto orden = p_objList.sortOrder() == ui::ListView::SortOrder::Ascending
                               ? ui::ListView::SortOrder::Descending
                               : ui::ListView::SortOrder::Ascending;
        p_objList.sortBy(columna, orden, claves);
    });
}
