// The diskette filing file of a presentation, its copy to the chosen drive, and the order in
// which the exemplars and labels print.
#include "clsSalidas.h"

#include "InterfazProgreso.h"
#include "PrincipalFicheros.h"
#include "ValoresDatos.h"
#include "clsDeclaracion.h"
#include "clsPresentacion.h"

#include "ClsProcesadorImpresion.h"
#include "GesMI_Parametros.h"
#include "GesSalDat_FicherosSalida.h"
#include "ProcesadorFicheros.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

bool clsSalidas::booObtenerFicheroDisquette()
{
    bool ok = true;
    const QString titulo = QStringLiteral("Obtener fichero disquette");
    rt::trap(titulo, [&] {
        clsPresentacion& p = presentacion();
        if (!p.objPresentador->colRegistros.isEmpty()) {
            const clsProcesadorFicheros& fic = *p.objProcesadorFicheros;
            const QString origen = ValoresDatos::strLeer(p.clsGestorObjetos(), p.colOtros, QStringLiteral("OTROS"),
                                                         QStringLiteral("ORIGEN_FICHERO"));
            QString linea = p.objPresentador->colRegistros.front();
            if (!fic.booFTO_AsignarValor(linea, origen, QStringLiteral("ORIGEN_FIC"), QString(), 0))
                ok = false;
            if (!fic.booFTO_AsignarValor(linea, QStringLiteral("D"), QStringLiteral("SOPORTE"), QString(), 0))
                ok = false;
            if (!fic.booFTO_AsignarValor(linea, p.strSelloDigital, QStringLiteral("SELLO"), QString(), 0))
                ok = false;
            if (!Principal::AgregarRegistro(p.strFicheroDisco, linea))
                ok = false;
        }
        if (!ok)
            return;
        for (const auto& declaracion : p.colDeclaraciones)
            if (!rt::trap(titulo, [&] {
                    if (!Principal::AgregarFichero(declaracion->strFicheroDisco, p.strFicheroDisco))
                        ok = false;
                }))
                ok = false;
    }) || (ok = false);
    return ok;
}

bool clsSalidas::booSeleccionarUnidad(clsPresentacion& p_Presentacion, bool& p_booAceptado)
{
    setPresentacion(p_Presentacion);
    p_booAceptado = true;
    bool ok = true;
    rt::trap(QStringLiteral("Seleccionar Unidad de Destino"), [&] {
        const QString unidad = rt::trim(strParametro(QStringLiteral("UNIDAD")));
        if (!booObtenerFicheroDisquette()) {
            ok = false;
            return;
        }
        // The drive is kept until the run ends: the file written waits beside the drive's earlier
        // one until every form has printed.
        m_Salida = std::make_unique<GesSalDat::clsFicherosSalida>();
        GesSalDat::clsFicherosSalida& salida = *m_Salida;
        salida.booPonerAlFinal = true;
        salida.strFicheroDisco = p_Presentacion.strFicheroDisco;
        salida.strFicheroSalida = QStringLiteral("SE") + QString::number(p_Presentacion.intEjercicio());
        salida.strIdioma = strParametro(QStringLiteral("IDIOMA"));
        if (auto* ventana = dynamic_cast<ProgresoVentana*>(p_Presentacion.objGestorProgreso))
            salida.m_GestorProgreso = &ventana->gestor();
        salida.m_GestorMensajes = &p_Presentacion.clsGestorMensajes();
        salida.mostrarVentana = mostrarVentanaUnidad;
        if (!salida.booMostrar(intTotalDiscos, unidad))
            ok = false;
        p_booAceptado = salida.BooAceptar;
    }) || (ok = false);
    return ok;
}

clsSalidas::clsSalidas(QString p_strCarpetaDatos) : m_strCarpetaDatos(std::move(p_strCarpetaDatos)) {}

clsSalidas::~clsSalidas() = default;

bool clsSalidas::booPonerFicheroDisquette()
{
    bool ok = false;
    rt::trap(QStringLiteral("Seleccionar Unidad de Destino"), [&] { ok = !m_Salida || m_Salida->booPonerVolumenes(); });
    m_Salida.reset();
    return ok;
}

void clsSalidas::DescartarFicheroDisquette()
{
    rt::ignoreErrors([&] { m_Salida.reset(); });
}

bool clsSalidas::booObtenerSalidas(clsPresentacion& p_Presentacion, bool p_booExistePresentador)
{
    setPresentacion(p_Presentacion);
    bool ok = true;
    auto paso = [&](auto&& accion) {
        if (!rt::trap(QStringLiteral("Obtener Salidas"), accion))
            ok = false;
    };
    clsPresentacion& p = p_Presentacion;
    auto copias = [&](const QString& p_strNombre) {
        std::int16_t n = 0;
        paso([&] {
            bool numero = false;
            const int valor = rt::trim(strParametro(p_strNombre)).toInt(&numero);
            if (!numero || valor < -32768 || valor > 32767)
                rt::throwError(rt::errTypeMismatch);
            n = std::int16_t(valor);
        });
        return n;
    };
    auto ponerACero = [&] { paso([&] { p.objGestorProgreso->setCurProgreso(rt::Amount()); }); };
    // Every exemplar must reach the printer: once one could not (the printer not settled, or
    // its document refused) the run has failed, and nothing more is printed.
    bool entregados = true;
    m_strImpresosNoEntregados.clear();
    m_DeclaracionGrande = nullptr;
    auto siguen = [&] {
        if (entregados && !p.objProcesadorImpresion->strFalloImpresora().isEmpty()) {
            entregados = false;
            ok = false;
            m_strImpresosNoEntregados = p.objProcesadorImpresion->strFalloImpresora();
        }
        return entregados;
    };
    auto finalizar = [&] {
        paso([&] { p.objProcesadorImpresion->FinalizarDocumento(); });
        return siguen();
    };
    auto inicializar = [&] {
        bool preparada = false;
        paso([&] { preparada = p.objProcesadorImpresion->booInicializarImpresora(); });
        if (siguen() && !preparada) {
            entregados = false;
            ok = false;
        }
        return entregados;
    };

    ponerACero();
    ActualizarVentanaProgreso(QStringLiteral("860"), 0, QString(), QString());
    const std::int16_t interesado = copias(QStringLiteral("COP_INT"));
    std::int16_t administracion = copias(QStringLiteral("COP_ADM"));
    if (administracion > 1)
        administracion = 1;
    ActualizarVentanaProgreso(QStringLiteral("870"), 0, QString(), QString());
    const double declaraciones = double(p.colDeclaraciones.size());
    const double unidades = p_booExistePresentador ? declaraciones + 1 : declaraciones;
    QString referencia;
    paso([&] { referencia = p.strReferencia(); });

    // The printer of this moment for the first exemplar too (the one settled at start-up may be
    // gone by now).
    if (administracion == 1 && inicializar()) {
        const std::int32_t incremento = lngIncremento(unidades);
        if (p_booExistePresentador) {
            ActualizarVentanaProgreso(QStringLiteral("870"), incremento, QStringLiteral("080"), referencia);
            if (!booImprimirPresentador(true))
                ok = false;
        }
        if (!booImprimirDeclaraciones(true, incremento))
            ok = false;
        // A declaration whose barcode does not fit on its form: the run cannot be printed, and
        // nothing of it goes to the printer.
        if (m_DeclaracionGrande) {
            paso([&] { p.objProcesadorImpresion->DescartarDocumento(); });
            return false;
        }
        if (finalizar()) {
            ponerACero();
            ActualizarVentanaProgreso(QStringLiteral("890"), 0, QString(), QString());
            if (inicializar()) {
                if (!booImprimirEtiquetas(p_booExistePresentador))
                    ok = false;
                finalizar();
            }
        }
    }
    if (!entregados)
        return ok;

    ponerACero();
    ActualizarVentanaProgreso(QStringLiteral("880"), 0, QString(), QString());
    const std::int32_t incremento = interesado >= 1 ? lngIncremento(unidades * interesado) : 0;
    for (int copia = 1; copia <= interesado && inicializar(); ++copia) {
        if (p_booExistePresentador) {
            ActualizarVentanaProgreso(QStringLiteral("880"), incremento, QStringLiteral("080"), referencia);
            if (!booImprimirPresentador(false))
                ok = false;
        }
        if (!booImprimirDeclaraciones(false, incremento))
            ok = false;
        if (!finalizar())
            break;
    }
    return ok;
}
