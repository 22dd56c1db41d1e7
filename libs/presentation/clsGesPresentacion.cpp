#include "clsGesPresentacion.h"

#include "F_AVANCE.h"
#include "F_IMPRESORA.h"
#include "F_KORVENTA.h"
#include "FormaPago.h"
#include "F_SELECCION.h"

#include "BFG_BAS.h"
#include "BFG_FIC.h"
#include "BFG_FINI.h"
#include "BFG_FOR.h"
#include "B_Utilidades_Comun.h"
#include "F_MOSTRAR.h"
#include "forms/Events.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "ui/Hourglass.h"
#include "ui/WindowOwner.h"

#include <QDate>
#include <QRegularExpression>

namespace {
const QString kTituloConfiguracion = QStringLiteral("Cargar Configuracion Gestor de Presentacion");
const QString kSeccionGestion = QStringLiteral("Gestion de Presentaciones - ");

QString numero(int n) { return QString::number(n); }
std::int16_t cuenta(const QString& texto) { return rt::cint(rt::val(texto)); }
} // namespace

clsGesPresentacion::clsGesPresentacion()
{
    rt::ignoreErrors(
        [&] { strFicConfiguracion = strComponerRuta(rt::folders::config(), QStringLiteral("XW03_GesPre.INI")); });
}

clsGesPresentacion::~clsGesPresentacion() { Cerrar(); }

F_IMPRESORA& clsGesPresentacion::frmImpresora()
{
    if (!m_frmImpresora)
        m_frmImpresora = std::make_unique<F_IMPRESORA>();
    return *m_frmImpresora;
}

F_SELECCION* clsGesPresentacion::frmSeleccion() const { return m_frmSeleccion.data(); }

F_AVANCE& clsGesPresentacion::frmAvance()
{
    if (!m_frmAvance)
        m_frmAvance = std::make_unique<F_AVANCE>();
    return *m_frmAvance;
}

F_AVISOFORMAPAGO& clsGesPresentacion::frmAvisoCartaPago()
{
    if (!m_frmAvisoCartaPago) {
        m_frmAvisoCartaPago = std::make_unique<F_AVISOFORMAPAGO>();
        m_frmAvisoCartaPago->objGesPresentacion = this;
    }
    return *m_frmAvisoCartaPago;
}

F_CAMBIARFP& clsGesPresentacion::frmCambiarFP()
{
    if (!m_frmCambiarFP) {
        m_frmCambiarFP = std::make_unique<F_CAMBIARFP>();
        m_frmCambiarFP->objGesPresentacion = this;
    }
    return *m_frmCambiarFP;
}

// ---- Configuration ----------------------------------------------------------------------

bool clsGesPresentacion::booCargarConfiguracion(const QString& p_strBDL)
{
    ui::HourglassScope reloj;
    bool error = false;
    auto paso = [&](auto&& cuerpo) {
        if (!rt::trap(kTituloConfiguracion, cuerpo))
            error = true;
    };
    db::DatabaseRef bdl;
    paso([&] { bdl = db::Database::open(p_strBDL, false, true); });
    if (!error) {
        paso([&] {
            clsGesMSG& msg = *m_objGestorMensajes;
            msg.strIdioma = strIdioma;
            msg.strTabla = strNombre + QStringLiteral("_MENSAJES");
            msg.strCampoCas = QStringLiteral("DES_CAS");
            msg.strCampoEus = QStringLiteral("DES_EUS");
            if (!msg.booCargar(bdl))
                error = true;
        });
        if (!error && !booCargarCampos(bdl))
            error = true;
        if (!error && !booCargarCombos(bdl))
            error = true;
        if (!error) {
            CargarOrdenacionInicial();
            CargarConfiguracionPersonal();
        }
    }
    if (bdl)
        rt::ignoreErrors([&] { bdl->close(); });
    paso([&] { dtbW = db::Database::open(strBD, booExclusivo, false); });
    for (const rt::Variant& v : *colCombos)
        rt::ignoreErrors([&] { v.as<clsComboConsulta>()->CargarValores(); });
    m_strKorventaPregunta = m_objGestorMensajes->strMensaje(QStringLiteral("M_KORVENTA_PREGUNTA"));
    m_strKorventaCheck = m_objGestorMensajes->strMensaje(QStringLiteral("M_KORVENTA_CHECK"));
    m_strKorventaAviso = m_objGestorMensajes->strMensaje(QStringLiteral("M_KORVENTA_AVISO"));
    m_booCargado = !error;
    return !error;
}

// Loads every row of one configuration table ("_CAMPOS", "_COMBOS") into objects of its
// class, keyed by their names; a row its object refuses is left out and fails the load.
template <class Objeto>
bool clsGesPresentacion::booCargarObjetos(const db::DatabaseRef& p_Dtb, const char* p_strSufijo,
                                          const QString& p_strTitulo, rt::Collection& p_colDestino)
{
    rt::Collection filas;
    if (!booBAS_CargarColeccion(p_Dtb, filas, QStringLiteral("SELECT * FROM ") + strNombre +
                                                   QLatin1String(p_strSufijo) + QStringLiteral(" ORDER BY ORDEN"), 0))
        return false;
    bool ok = true;
    for (const rt::Variant& v : filas) {
        auto objeto = std::make_shared<Objeto>();
        objeto->objGesPresentacion = this;
        if (!objeto->booCargar(*v.as<rt::Collection>()) ||
            !rt::trap(p_strTitulo, [&] { p_colDestino.add(objeto, objeto->strNombre); }))
            ok = false;
    }
    return ok;
}

bool clsGesPresentacion::booCargarCampos(const db::DatabaseRef& p_Dtb)
{
    return booCargarObjetos<clsCampoConsulta>(p_Dtb, "_CAMPOS", QStringLiteral("Cargar Campos"), *colCampos);
}

bool clsGesPresentacion::booCargarCombos(const db::DatabaseRef& p_Dtb)
{
    return booCargarObjetos<clsComboConsulta>(p_Dtb, "_COMBOS", QStringLiteral("Cargar Combos"), *colCombos);
}

void clsGesPresentacion::CargarOrdenacionInicial()
{
    rt::trap(QStringLiteral("Cargar Ordenacion Inicial"), [&] {
        colOrden->clear();
        const int n = colCampos->count();
        for (int i = 1; i <= n; ++i)
            for (const rt::Variant& v : *colCampos) {
                const auto campo = v.as<clsCampoConsulta>();
                if (campo->intOrdenInicial == i) {
                    colOrden->add(campo, campo->strNombre);
                    break;
                }
            }
    });
}

void clsGesPresentacion::CargarConfiguracionPersonal()
{
    rt::trap(QStringLiteral("Cargar Configuracion Personal"), [&] {
        const QString s = kSeccionGestion + strNombre;
        const std::int16_t n = cuenta(strLeerValorINI(strFicConfiguracion, s, QStringLiteral("Numero Campos Ordenacion"),
                                                      QStringLiteral("0")));
        if (n > 0) {
            colOrden->clear();
            for (int i = 1; i <= n; ++i) {
                const QString nombre =
                    strLeerValorINI(strFicConfiguracion, s, QStringLiteral("Campo Ordenacion ") + numero(i), QString());
                const auto campo = Campo(nombre);
                colOrden->add(campo, campo->strNombre);
            }
        }
        const std::int16_t m =
            cuenta(strLeerValorINI(strFicConfiguracion, s, QStringLiteral("Numero Campos"), QStringLiteral("0")));
        for (int i = 1; i <= m; ++i) {
            const QString seccion = strNombre + QStringLiteral(" - Campo ") + numero(i);
            const QString nombre = strLeerValorINI(strFicConfiguracion, seccion, QStringLiteral("Nombre"), QString());
            const QString valor =
                strLeerValorINI(strFicConfiguracion, seccion, QStringLiteral("Valor Seleccion"), QString());
            Campo(nombre)->strValorSeleccion = valor;
        }
    });
}

void clsGesPresentacion::GuardarConfiguracionPersonal()
{
    rt::trap(QStringLiteral("Guardar Configuracion Personal"), [&] {
        const QString s = kSeccionGestion + strNombre;
        const int n = colCampos->count();
        std::vector<rt::ini::Assignment> valores{{s, QStringLiteral("Numero Campos"), numero(n)}};
        for (int i = 1; i <= n; ++i) {
            const auto campo = Campo(i);
            const QString seccion = strNombre + QStringLiteral(" - Campo ") + numero(i);
            valores.push_back({seccion, QStringLiteral("Nombre"), campo->strNombre});
            valores.push_back({seccion, QStringLiteral("Valor Seleccion"), campo->strValorSeleccion});
        }
        const int m = colOrden->count();
        valores.push_back({s, QStringLiteral("Numero Campos Ordenacion"), numero(m)});
        for (int i = 1; i <= m; ++i)
            valores.push_back({s, QStringLiteral("Campo Ordenacion ") + numero(i),
                               colOrden->object<clsCampoConsulta>(i)->strNombre});
        EscribirINIFichero(strFicConfiguracion, valores);
    });
}

// ---- Selection query --------------------------------------------------------------------

QString clsGesPresentacion::strListaCampos(const rt::Collection& p_colCampos) const
{
    QString lista;
    if (!rt::trap(QStringLiteral("Lista Campos"), [&] {
            for (const rt::Variant& v : p_colCampos) {
                if (!lista.isEmpty())
                    lista += u',';
                lista += v.as<clsCampoConsulta>()->strCampoTabla();
            }
        }))
        return QString();
    return lista;
}

QString clsGesPresentacion::strClausulaWhere() const
{
    // Every filter value is bound to its "?" (varParametrosSQL), never written into the text.
    QString clausula;
    if (!rt::trap(QStringLiteral("Clausula Where"), [&] {
            for (const rt::Variant& v : *colCampos) {
                const auto campo = v.as<clsCampoConsulta>();
                if (!campo->booFiltra())
                    continue;
                clausula += clausula.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
                clausula += campo->strCampoTabla() + QStringLiteral("=?");
            }
        }))
        return QString();
    return clausula;
}

std::vector<rt::Variant> clsGesPresentacion::varParametrosSQL() const
{
    static const QRegularExpression entero(QStringLiteral("^[+-]?\\d{1,9}$"));
    static const QRegularExpression real(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    std::vector<rt::Variant> valores;
    rt::ignoreErrors([&] {
        for (const rt::Variant& v : *colCampos) {
            const auto campo = v.as<clsCampoConsulta>();
            if (!campo->booFiltra())
                continue;
            const QString valor = rt::trim(campo->strValorSeleccion);
            // A numeric field compares a plain number as a number, anything else as text.
            if (campo->strTipo != QStringLiteral("STR") && entero.match(valor).hasMatch())
                valores.emplace_back(std::int32_t(valor.toInt()));
            else if (campo->strTipo != QStringLiteral("STR") && real.match(valor).hasMatch())
                valores.emplace_back(rt::cdbl(valor));
            else
                valores.emplace_back(valor);
        }
    });
    return valores;
}

QString clsGesPresentacion::strSQL_SELECT() const
{
    QString sql;
    if (!rt::trap(QStringLiteral("strSQL_SELECT"), [&] {
            sql = QStringLiteral("SELECT ") + strListaCampos(*colCampos) + QStringLiteral(" FROM ") + strConsulta +
                  strClausulaWhere();
            if (!colOrden->isEmpty())
                sql += QStringLiteral(" ORDER BY ") + strListaCampos(*colOrden);
        }))
        return QString();
    return sql;
}

bool clsGesPresentacion::booCargarDeclaraciones()
{
    const QString titulo = QStringLiteral("Cargar Declaraciones");
    bool ok = rt::trap(titulo, [&] { colDeclaraciones->clear(); });
    const QString sql = strSQL_SELECT();
    if (!booBAS_CargarColeccion(dtbW, *colDeclaraciones, sql, varParametrosSQL(), 0))
        ok = false;
    QStringList importes;
    for (const rt::Variant& v : *colCampos)
        if (const auto campo = v.as<clsCampoConsulta>(); campo->strFormateo == QStringLiteral("IMPORTE"))
            importes << campo->strCampoTabla();
    if (importes.isEmpty())
        return ok;
    ok &= rt::trap(titulo, [&] {
        const QString euros = QStringLiteral("E");
        for (const rt::Variant& v : *colDeclaraciones) {
            const auto fila = v.as<rt::Collection>();
            // The value is replaced where it stands, under the same key.
            for (const QString& columna : importes) {
                rt::Variant& valor = fila->itemRef(columna);
                valor = strCurrencyBAS_PAN(valor.toText(), euros);
            }
        }
    });
    return ok;
}

// ---- Selection window -------------------------------------------------------------------

bool clsGesPresentacion::booMostrarPantallaSeleccion()
{
    bool ok = true;
    const QString titulo = QStringLiteral("Mostrar Pantalla Seleccion");
    ok &= rt::trap(titulo, [&] {
        if (m_frmSeleccion)
            m_frmSeleccion->deleteLater();
        auto* ventana = new F_SELECCION();
        ventana->objGesPresentacion = this;
        m_frmSeleccionActiva = ventana;
        m_frmSeleccion = ventana;
        ventana->Mostrar();
    });
    // The window's commands and the whole presentation run inside this loop.
    while (m_frmSeleccionActiva && m_frmSeleccionActiva->booActivo)
        ui::waitLettingEventsRun(20);
    m_frmSeleccionActiva = nullptr;
    return ok;
}

bool clsGesPresentacion::booRealizarPresentacion(rt::Collection& p_Datos, const QString& p_strTipo,
                                                 bool& p_booRefresh)
{
    return objPresentacion->booRealizarPresentacion(p_Datos, p_strTipo, p_booRefresh, *this);
}

bool clsGesPresentacion::booModificarFormaPago(rt::Collection& p_Fila)
{
    return objPresentacion->booModificarFormaPago(*this, p_Fila);
}

QString clsGesPresentacion::strListaOrdenacion() const
{
    QStringList descripciones;
    rt::ignoreErrors([&] {
        for (const rt::Variant& v : *colOrden)
            descripciones << v.as<clsCampoConsulta>()->strDescripcion;
    });
    return descripciones.join(QStringLiteral(", "));
}

bool clsGesPresentacion::booComprobarCampoComun(const QString& p_strCampo,
                                                const rt::Collection& p_colDeclaraciones) const
{
    if (p_colDeclaraciones.count() < 2)
        return true;
    bool comun = true;
    if (!rt::trap(QString(), [&] {
            auto valor = [&](const rt::Variant& fila) {
                return rt::ucase(rt::trim(fila.as<rt::Collection>()->item(p_strCampo).toText()));
            };
            const QString referencia = valor(p_colDeclaraciones.item(1));
            for (const rt::Variant& fila : p_colDeclaraciones)
                if (valor(fila) != referencia) {
                    comun = false;
                    return;
                }
        }))
        return false;
    return comun;
}

void clsGesPresentacion::MostrarFormularioAvance()
{
    rt::ignoreErrors([&] {
        F_AVANCE& avance = frmAvance();
        avance.setStrTitulo(m_objGestorMensajes->strMensaje(QStringLiteral("M_TRANSMISION")));
        avance.setStrCancelar(m_objGestorMensajes->strMensaje(QStringLiteral("M_CANCELAR")));
        avance.Mostrar();
    });
}

void clsGesPresentacion::MostrarFormularioImpresion()
{
    rt::ignoreErrors([&] { frmImpresora().Mostrar(); });
}

void clsGesPresentacion::MostrarFormularioAvisoCartaPago(QWidget* p_Formulario)
{
    rt::ignoreErrors([&] {
        if (p_Formulario)
            p_Formulario->hide();
        frmAvisoCartaPago().Mostrar();
        if (p_Formulario)
            p_Formulario->show();
    });
}

void clsGesPresentacion::MostrarFormularioCambiarFP()
{
    rt::ignoreErrors([&] { frmCambiarFP().Mostrar(); });
}

void clsGesPresentacion::MostrarMensajeDomiciliacionCartaPago(std::int16_t p_intDomi, std::int16_t p_intCP,
                                                              bool& p_booCancelado, QWidget* p_Formulario)
{
    rt::ignoreErrors([&] {
        if (p_Formulario)
            p_Formulario->hide();
        p_booCancelado = false;
        QString texto;
        const QString titulo = m_objGestorMensajes->strMensaje(QStringLiteral("M_MENTITULO"));
        if (p_intDomi > 0)
            texto = m_objGestorMensajes->strMensaje(QStringLiteral("M_MENSAJE1")) + numero(p_intDomi) +
                    QStringLiteral("\r\n");
        if (p_intCP > 0)
            texto += m_objGestorMensajes->strMensaje(QStringLiteral("M_MENSAJE2")) + numero(p_intCP);
        if (p_intDomi != 0 || p_intCP != 0)
            p_booCancelado = rt::showBox(texto, rt::BoxKind::Information, titulo, rt::BoxButtons::OkCancel) ==
                             rt::BoxAnswer::Cancel;
        if (p_Formulario)
            p_Formulario->show();
    });
}

void clsGesPresentacion::MostrarMensajeSinOpcionCambioFP(const QString& p_strMensaje)
{
    rt::ignoreErrors([&] {
        rt::showBox(m_objGestorMensajes->strMensaje(rt::trim(p_strMensaje)), rt::BoxKind::Information,
                    m_objGestorMensajes->strMensaje(QStringLiteral("M_MENTITULO2")));
    });
}

rt::Variant clsGesPresentacion::booActivarFormularioSeleccion()
{
    rt::ignoreErrors([&] {
        if (m_frmSeleccion)
            m_frmSeleccion->Mostrar();
    });
    return {};
}

void clsGesPresentacion::ActivarFormularioSeleccion()
{
    rt::ignoreErrors([&] {
        if (m_frmSeleccionActiva)
            m_frmSeleccionActiva->Mostrar();
    });
}

bool clsGesPresentacion::booMostrarConexionKorventa()
{
    bool resultado = false;
    rt::ignoreErrors([&] {
        F_KORVENTA ventana;
        if (abrirDireccion)
            ventana.abrirDireccion = abrirDireccion;
        ventana.alMostrar = alMostrarKorventa;
        resultado = ventana.booConectarKorventa(strIdioma, m_strKorventaPregunta, m_strKorventaCheck,
                                                m_strKorventaAviso, strFicConfiguracion);
    });
    return resultado;
}

// ---- Print module, log and Internet file name --------------------------------------------

rt::Variant clsGesPresentacion::booLlamarModuloImpresion(const QString& p_strComando)
{
    rt::Variant resultado;
    m_intCodigoSalida = -1;
    rt::ignoreErrors([&] {
        // The module's windows stand over the window the user works in here.
        resultado = booLanzarProceso(p_strComando, true, &m_intCodigoSalida,
                                     {{QString::fromLatin1(ui::kOwnerWindowVariable), ui::ownerWindowForChild()}});
    });
    return resultado;
}

void clsGesPresentacion::booMostrarFichero(const QString& p_strFichero)
{
    rt::trap(QStringLiteral("Mostrar Fichero"), [&] {
        F_MOSTRAR ventana;
        ventana.strFichero = p_strFichero;
        // Named after its list, as the other lists are: the window and its print job.
        ventana.strTitulo = m_objGestorMensajes->strMensaje(QStringLiteral("M_FICHERO_ERRORES"));
        ventana.EstiloTexto();
        ventana.exec();
    });
}

QString clsGesPresentacion::strNombreFicheroInternet(std::int16_t p_intEjercicio, const QString& p_strPeriodicidad,
                                                     std::int16_t p_intNumeroPeriodo, std::int32_t p_lngNumDeclaraciones,
                                                     const QString& p_strNif, const QString& p_strModelo,
                                                     const QString& p_strRuta)
{
    auto aviso = [](const QString& texto) { rt::showBox(texto, rt::BoxKind::None, QString()); };
    QString periodicidad = rt::trim(rt::ucase(p_strPeriodicidad));
    int ejercicio = p_intEjercicio;
    if (ejercicio < 0 || ejercicio > 9999) {
        const int actual = QDate::currentDate().year();
        aviso(QStringLiteral("Ejercicio incorrecto '") + numero(ejercicio) + QStringLiteral("' se asume '") +
              numero(actual) + u'\'');
        ejercicio = actual;
    }
    const bool una = p_lngNumDeclaraciones == 1;
    const QString marca = una ? QStringLiteral("i") : QStringLiteral("c");
    const QString nif = una ? rt::left(rt::trim(rt::ucase(p_strNif)), 8) : QString();
    const QString modelo = rt::trim(rt::ucase(p_strModelo));
    static const QStringList validas{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("S"),
                                     QStringLiteral("A")};
    if (!validas.contains(periodicidad)) {
        aviso(QStringLiteral("Periodicidad para el nombre del fichero de internet incorrecta: '") + periodicidad +
              u'\'');
        periodicidad = QStringLiteral("X");
    }
    int periodo = p_intNumeroPeriodo;
    if (periodo < 0 || periodo > 12) {
        aviso(QStringLiteral(u"Número de periodo erróneo '") + numero(periodo) + QStringLiteral("' se asume 0"));
        periodo = 0;
    } else {
        int maximo = 12;
        if (periodicidad == u"M")
            maximo = 12;
        else if (periodicidad == u"T")
            maximo = 4;
        else if (periodicidad == u"S")
            maximo = 2;
        const bool minimoUno = periodicidad != u"X" && periodicidad != u"A";
        if (periodicidad == u"A") {
            periodo = 0;
        } else if ((minimoUno && periodo < 1) || periodo > maximo) {
            aviso(QStringLiteral(u"Número de periodo erróneo '") + numero(periodo) +
                  QStringLiteral("' para una periodicidad '") + periodicidad + QStringLiteral("'.(Se asume 0)."));
            periodo = 0;
        }
    }
    const QString base = QStringLiteral("%1").arg(ejercicio, 4, 10, QChar(u'0')) + periodicidad +
                         QStringLiteral("%1").arg(periodo, 2, 10, QChar(u'0')) + marca;
    const QString extension = u'.' + modelo;
    if (una)
        return strComponerRuta(p_strRuta, base + nif + extension);
    for (int i = 1; i < 5000; ++i) {
        const QString candidato =
            strComponerRuta(p_strRuta, base + u'E' + QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')) + extension);
        if (!booExisteFichero(candidato))
            return candidato;
    }
    // Every numbered name is taken: an existing filing file is never handed out.
    aviso(QStringLiteral("No queda ningún nombre libre para el fichero de internet '") + base + u'E' +
          QStringLiteral("nnnnnn") + extension + QStringLiteral("' en '") + p_strRuta + u'\'');
    return QString();
}

// ---- Closing ----------------------------------------------------------------------------

void clsGesPresentacion::Cerrar()
{
    if (m_booCerrado)
        return;
    m_booCerrado = true;
    // A failed or partial load would replace the user's saved order and filters.
    if (m_booCargado)
        rt::ignoreErrors([&] { GuardarConfiguracionPersonal(); });
    rt::ignoreErrors([&] {
        colCampos->clear();
        colCombos->clear();
        colDeclaraciones->clear();
        colOrden->clear();
    });
    objPresentacion = nullptr;
    objGrabDatosBanco = nullptr;
    m_frmImpresora.reset();
    m_frmAvance.reset();
    m_frmAvisoCartaPago.reset();
    m_frmCambiarFP.reset();
    if (m_frmSeleccion)
        m_frmSeleccion->deleteLater();
    m_frmSeleccionActiva = nullptr;
    if (dtbW)
        rt::ignoreErrors([&] { dtbW->close(); });
}
