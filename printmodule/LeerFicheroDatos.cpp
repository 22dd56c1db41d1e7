// The record loop of a run: the data file read line by line into the presentation, the
// closing checks, the outputs and the error file.
#include "clsMain.h"

#include "InterfazProgreso.h"
#include "TextosHost.h"
#include "clsPresentacion.h"
#include "clsReferencia.h"

#include "ClsProcesadorImpresion.h"
#include "FuncionesBasicas.h"
#include "GesMI_Errores.h"
#include "GesMI_Parametros.h"
#include "ProcesadorFicheros.h"

#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Progress weights of the record types.
constexpr qint64 kPesoPresentador0 = 250;
constexpr qint64 kPesoPresentador6 = 75;
constexpr qint64 kPesoDeclarante = 250;
constexpr qint64 kPesoAdicional = 371;
constexpr qint64 kPesoPerceptor = 250;

const QString kLineaConLF = QStringLiteral("El registro contiene un salto de línea sin retorno de carro.");

rt::Amount porcentaje(qint64 p_Peso, qint64 p_Longitud)
{
    if (p_Longitud < 1)
        return rt::Amount();
    return rt::Amount::fromInt(std::int64_t(rt::roundHalfEven(double(p_Peso) * 100.0 / double(p_Longitud))));
}

} // namespace

bool clsMain::booLeerFicheroDatos(InterfazProgreso& p_Progreso)
{
    const QString titulo = QStringLiteral("Leer Fichero de Datos");
    bool error = false;
    bool cancelado = false;
    auto paso = [&](auto&& cuerpo) {
        if (!rt::trap(titulo, cuerpo))
            error = true;
    };
    auto leerCancelado = [&] {
        rt::ignoreErrors([&] {
            if (p_Progreso.booCancelado())
                cancelado = true;
        });
        return cancelado;
    };

    rt::Collection errores;
    QString datos;
    qint64 longitud = 0;
    qint64 peso = 0;
    bool obligatorios = true;
    bool presentadorLeido = false;
    bool perceptorVisto = false;
    QString referencia;
    std::unique_ptr<clsPresentacion> presentacion;
    QFile fichero;

    auto numero = [&]() -> std::int16_t { return presentacion ? presentacion->intNumeroDeclaracion() : 0; };
    auto grave = [&](const char* codigo, std::int16_t n, const QString& ref) {
        error = true;
        Coleccionar(QString::fromLatin1(codigo), QStringLiteral("GRV"), n, ref, errores, QString());
    };
    auto mostrarProgreso = [&] {
        p_Progreso.setCurProgreso(porcentaje(peso, longitud));
        p_Progreso.setStrProcesoEnCurso(strMensaje(QStringLiteral("840")) + u' ' + QString::number(numero()));
    };
    // A run that ends without its outputs leaves a grave record before its last message.
    auto noCompletada = [&](const QString& ref) { ColeccionarNoCompletada(numero(), ref, errores); };

    // ---- A. Preparation ------------------------------------------------------------------
    paso([&] { datos = m_Parametros->strParametro(QStringLiteral("F_DATOS")); });
    QString pregunta;
    paso([&] { pregunta = strMensaje(QStringLiteral("850")); });
    paso([&] {
        p_Progreso.setStrIdioma(rt::trim(m_Parametros->strParametro(QStringLiteral("IDIOMA"))));
        p_Progreso.setStrTituloProceso(QStringLiteral("Orbeldia"));
        p_Progreso.setStrIconoAplicacion(m_Config.strCarpetaPrograma + QStringLiteral("/kdv.ico"));
        p_Progreso.setStrMensajeCancelacion(pregunta);
        p_Progreso.setCurProgreso(rt::Amount());
        p_Progreso.Mostrar();
    });
    paso([&] {
        presentacion = std::make_unique<clsPresentacion>();
        presentacion->objProcesadorFicheros = m_ProcesadorFicheros.get();
        presentacion->objProcesadorImpresion = m_ProcesadorImpresion.get();
        presentacion->objGestorParametros = m_Parametros.get();
        presentacion->objGestorObjetos = m_GestorObjetos.get();
        presentacion->objGestorMensajes = m_GestorMensajes.get();
        presentacion->objGestorErrores = m_GestorErrores.get();
        presentacion->objGestorProgreso = &p_Progreso;
        presentacion->objProcesadorPDF = m_ProcesadorPDF.get();
        presentacion->objProvincias = m_Provincias.get();
        presentacion->objGestorXML = m_GestorXML.get();
        presentacion->objSalidas = objSalidas;
        presentacion->setStrCarpetaPrograma(m_Config.strCarpetaPrograma);
    });
    if (!presentacion)
        presentacion = std::make_unique<clsPresentacion>();
    // Without its temporary diskette file (its box said why) the presentation has no output.
    if (!presentacion->booFicherosTemporales())
        error = true;
    paso([&] { presentacion->strSelloDigital = m_Referencia->strValor(); });
    paso([&] {
        if (!presentacion->booAsignarValoresPorDefecto())
            error = true;
    });
    paso([&] {
        Coleccionar(QStringLiteral("780"), QStringLiteral("MEN"), 0, QString(), errores,
                    m_Config.reloj().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + u' ' + datos);
    });
    paso([&] {
        const QString internet = rt::trim(m_Parametros->strParametro(QStringLiteral("F_INTERNET")));
        if (!internet.isEmpty() && TextosHost::strExtraerExtension(internet) != u"188")
            grave("940", 0, QString());
    });
    paso([&] {
        fichero.setFileName(datos);
        if (!fichero.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound) + QStringLiteral(": ") + datos);
    });
    paso([&] {
        if (!fichero.isOpen())
            rt::throwError(rt::errBadFileName, rt::errorDescription(rt::errBadFileName) + QStringLiteral(": ") + datos);
        longitud = fichero.size();
    });
    if (longitud == 0)
        grave("770", 0, QString());

    // ---- B. Reading -------------------------------------------------------------------------
    if (!error) {
        rt::LineReader lector(fichero);
        bool ascii = false;
        paso([&] { ascii = rt::ucase(m_Parametros->strParametro(QStringLiteral("TIPO_CARACTERES"))) == u"ASCII"; });
        rt::Collection textos;
        QString linea;
        while (!leerCancelado() && !lector.atEnd() && !error) {
            bool conLF = false;
            paso([&] {
                if (!lector.next(linea))
                    linea.clear();
                conLF = linea.contains(u'\n');
                if (ascii)
                    linea = FuncionesBasicas::strOemToAnsi(linea);
                if (!TextosHost::booConvertir_Cadena_HOST(linea))
                    error = true;
            });
            // Lines end at CR: a lone LF inside one joins lines of a file written elsewhere,
            // which is no record.
            if (conLF) {
                paso([&] { Coleccionar(QStringLiteral("010"), QStringLiteral("GRV"), 0, QString(), errores, kLineaConLF); });
                error = true;
                break;
            }
            if (std::all_of(linea.cbegin(), linea.cend(), [](QChar c) { return c == u' '; }))
                continue;  // empty, or blank once trimmed
            // The line's layout is recognised once, by the check of its fields; TIPO_REG is read
            // by that layout (of a line no layout recognises it is "", and the line is refused).
            QString tipo;
            QString formato;
            bool validado = false;
            paso([&] {
                textos.clear();
                validado = m_ProcesadorFicheros->booFTO_Validar_Extendida(linea, textos, formato);
            });
            paso([&] {
                if (!formato.isEmpty())
                    tipo = m_ProcesadorFicheros->strFTO_ExtraerCampo(linea, QStringLiteral("TIPO_REG"), QString(), 0, formato);
            });
            paso([&] {
                if (validado)
                    return;
                error = true;
                for (const rt::Variant& t : textos)
                    Coleccionar(QStringLiteral("010"), QStringLiteral("GRV"), 0, QString(), errores, t.toText());
            });
            if (!error)
                paso([&] {
                    auto& declaraciones = presentacion->colDeclaraciones;
                    if (tipo == u"0" || tipo == u"6") {
                        if (tipo == u"0")
                            peso += kPesoPresentador0;
                        if (!presentacion->objPresentador->booCargarRegistro(*presentacion, linea, errores, tipo,
                                                                             obligatorios) ||
                            !obligatorios)
                            error = true;
                        presentadorLeido = true;
                        if (tipo == u"6" && !error)
                            peso += kPesoPresentador6;
                    } else if (tipo == u"1") {
                        if (!declaraciones.empty()) {
                            clsDeclaracion& ultima = *declaraciones.back();
                            if (!perceptorVisto)
                                grave("060", numero(), QString());
                            if (!error) {
                                perceptorVisto = false;
                                if (!ultima.booValidarDeclaracion(errores)) {
                                    obligatorios = false;
                                    error = true;
                                }
                                referencia = ultima.strReferencia();
                            }
                            if (!error)
                                p_Progreso.DoEvents();
                        }
                        auto declaracion = std::make_unique<clsDeclaracion>();
                        declaracion->AgruparRegistros();
                        obligatorios = true;
                        declaracion->objPresentacion = presentacion.get();
                        if (!declaracion->objDeclarante->booCargarRegistro(*declaracion, linea, errores, tipo,
                                                                           obligatorios) ||
                            !obligatorios)
                            error = true;
                        peso += kPesoDeclarante;
                        declaraciones.push_back(std::move(declaracion));
                        if (!error && !declaraciones.back()->booGuardarRegistro(linea, tipo))
                            error = true;
                        mostrarProgreso();
                    } else if (tipo == u"8") {
                        if (declaraciones.empty()) {
                            grave("040", numero(), QString());
                            return;
                        }
                        clsDeclaracion& ultima = *declaraciones.back();
                        if (ultima.objDeclarante->booAdicionalCargado) {
                            grave("040", numero(), ultima.strReferencia());
                            return;
                        }
                        if (!ultima.objDeclarante->booCargarRegistro(ultima, linea, errores, tipo, obligatorios) ||
                            !obligatorios)
                            error = true;
                        peso += kPesoAdicional;
                        referencia = ultima.strReferencia();
                        p_Progreso.setStrProcesoGeneral(strMensaje(QStringLiteral("080")) + u' ' + referencia);
                    } else if (tipo == u"2") {
                        if (declaraciones.empty()) {
                            grave("040", numero(), QString());
                            return;
                        }
                        clsDeclaracion& ultima = *declaraciones.back();
                        if (ultima.objDeclarante->colRegistros.size() != 2) {
                            grave("050", numero(), ultima.strReferencia());
                            return;
                        }
                        clsGrupoPerceptor& grupo = *ultima.objGrupoPerceptor;
                        grupo.objDeclaracion = &ultima;
                        perceptorVisto = true;
                        const bool valido = grupo.booValidar(linea, errores);
                        if (!valido) {
                            obligatorios = false;
                            error = true;
                        }
                        if (!ultima.booGuardarRegistro(linea, tipo, valido, grupo.strFormatoLeido()))
                            error = true;
                        peso += kPesoPerceptor;
                    } else {
                        grave("070", numero(), QString());
                    }
                });
            if (leerCancelado() || error)
                break;
        }
    }

    // ---- D. End of the file -------------------------------------------------------------------
    paso([&] { fichero.close(); });
    // A presentation holds at least one declaration, and a presenter has both its records.
    paso([&] {
        if (error || cancelado)
            return;
        if (presentacion->objPresentador->colRegistros.size() == 1)
            grave("030", numero(), presentacion->strReferencia());
        else if (presentacion->colDeclaraciones.empty())
            grave("775", 0, QString());
    });
    paso([&] {
        auto& declaraciones = presentacion->colDeclaraciones;
        if (error || declaraciones.empty())
            return;
        clsDeclaracion& ultima = *declaraciones.back();
        if (!perceptorVisto)
            grave("060", numero(), QString());
        if (!error) {
            if (!ultima.booValidarDeclaracion(errores)) {
                obligatorios = false;
                error = true;
            }
            referencia = ultima.strReferencia();
        }
        if (!error && declaraciones.size() > 1 && !presentadorLeido)
            grave("990", 0, QString());
        if (!error && presentadorLeido) {
            referencia = presentacion->strReferencia();
            if (!presentacion->booValidar(errores))
                error = true;
        }
        mostrarProgreso();
    });

    // ---- E. Outputs and final message --------------------------------------------------------
    // A refused Internet file has its one grave message (090, 920 or 930) and no other; so have
    // forms the printer did not take (825, naming the printer and why).
    bool ficheroInternetRechazado = false;
    bool impresosNoEntregados = false;
    bool demasiadoGrande = false;
    paso([&] {
        if (leerCancelado()) {
            noCompletada(QString());
            Coleccionar(QStringLiteral("810"), QStringLiteral("MEN"), numero(), QString(), errores, QString());
            return;
        }
        // The declarations' saved records, gathered while reading, all in their files.
        if (!error)
            for (const auto& d : presentacion->colDeclaraciones)
                if (!d->booVaciarRegistros())
                    error = true;
        if (!error) {
            p_Progreso.setCurProgreso(rt::Amount());
            if (!m_Parametros->strParametro(QStringLiteral("F_INTERNET")).isEmpty()) {
                const int antes = errores.count();
                if (!presentacion->booObtenerInternet(errores)) {
                    error = true;
                    ficheroInternetRechazado = errores.count() > antes;
                }
            } else {
                bool aceptado = false;
                if (!presentacion->booSeleccionarUnidad(aceptado))
                    error = true;
                if (!aceptado) {
                    error = true;
                    Coleccionar(QStringLiteral("820"), QStringLiteral("AVI"), 0, QString(), errores, QString());
                } else if (!error && !presentacion->booObtenerSalidas(presentadorLeido)) {
                    error = true;
                    const QString fallo = presentacion->strImpresosNoEntregados();
                    if (clsDeclaracion* grande = presentacion->objDeclaracionDemasiadoGrande()) {
                        demasiadoGrande = true;
                        ColeccionarDemasiadoGrande(*presentacion, *grande, errores);
                    } else if (!fallo.isEmpty()) {
                        impresosNoEntregados = true;
                        Coleccionar(QStringLiteral("825"), QStringLiteral("GRV"), numero(), referencia, errores, fallo);
                    }
                }
                // The diskette filing file takes the place of the drive's earlier one only now that
                // every form has gone to the printer; a run that failed leaves the drive as it was,
                // and takes back what the print system still holds of its forms, naming those that
                // went out.
                if (!error && !presentacion->booPonerFicheroDisquette()) {
                    error = true;
                    Coleccionar(QStringLiteral("820"), QStringLiteral("AVI"), 0, QString(), errores, QString());
                }
                if (error) {
                    presentacion->DescartarFicheroDisquette();
                    const QStringList impresos = m_ProcesadorImpresion->colRetirarImpresos();
                    if (!impresos.isEmpty())
                        Coleccionar(QStringLiteral("826"), QStringLiteral("AVI"), numero(), referencia, errores,
                                    impresos.join(QStringLiteral(", ")));
                }
            }
            // The PDF files the documents went to, each named once.
            for (const QString& f : m_ProcesadorImpresion->colFicherosImpresos())
                Coleccionar(QStringLiteral("795"), QStringLiteral("MEN"), numero(), referencia, errores,
                            QFileInfo(f).fileName());
        }
        if (!error) {
            Coleccionar(QStringLiteral("790"), QStringLiteral("MEN"), numero(), referencia, errores,
                        QStringLiteral("Ref. ") + referencia);
            m_booCompletada = true;
        } else {
            if (!ficheroInternetRechazado && !impresosNoEntregados && !demasiadoGrande)
                noCompletada(referencia);
            Coleccionar(QStringLiteral("800"), QStringLiteral("MEN"), numero(), referencia, errores,
                        QStringLiteral("Ref. ") + referencia);
        }
    });

    // ---- G. Error file and release -------------------------------------------------------------
    QString grabando;
    paso([&] { grabando = strMensaje(QStringLiteral("830")); });
    paso([&] {
        if (!leerCancelado())
            p_Progreso.setStrProcesoEnCurso(grabando);
    });
    for (int i = 1; i <= errores.count(); ++i)
        paso([&] { m_GestorErrores->booGrabarError(*errores.object<rt::Collection>(i)); });
    paso([&] {
        if (!leerCancelado())
            p_Progreso.setCurProgreso(p_Progreso.curProgreso() + rt::Amount::fromInt(50));
    });
    paso([&] { errores.clear(); });
    paso([&] { presentacion->Terminar(); });
    paso([&] { presentacion.reset(); });
    return !error;
}
