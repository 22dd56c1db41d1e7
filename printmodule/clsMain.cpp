#include "clsMain.h"

#include "InterfazProgreso.h"
#include "Principal.h"
#include "PrincipalFicheros.h"
#include "clsLstDescrip.h"
#include "clsPresentacion.h"
#include "clsReferencia.h"

#include "BFG_FIC.h"
#include "ClsProcesadorImpresion.h"
#include "GesMI_Errores.h"
#include "GesMI_InterfazAlmac.h"
#include "GesMI_Mensajes.h"
#include "GesMI_Parametros.h"
#include "GestorXML.h"
#include "ProcesadorFicheros.h"
#include "clsgestorObjetos.h"

#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <utility>

ConfiguracionEjecucion ConfiguracionEjecucion::programa(const QString& p_strLineaComandos)
{
    ConfiguracionEjecucion c;
    c.strCarpetaPrograma = rt::folders::join(rt::folders::program(), QStringLiteral("ModImp"));
    c.strCarpetaDatos = rt::folders::join(rt::folders::data(), QStringLiteral("ModImp"));
    c.strLineaComandos = p_strLineaComandos;
    return c;
}

clsMain::clsMain(ConfiguracionEjecucion p_Configuracion) : m_Config(std::move(p_Configuracion))
{
    if (!m_Config.reloj)
        m_Config.reloj = [] { return QDateTime::currentDateTime(); };
    m_Parametros = std::make_unique<GesMI::clsGestorParametros>();
    m_ProcesadorFicheros = std::make_unique<clsProcesadorFicheros>();
    m_ProcesadorImpresion = std::make_unique<ClsProcesadorImpresion>();
    if (m_Config.version.intRevision > 0)
        m_ProcesadorImpresion->strBorradorWMF =
            strComponerRuta(m_Config.strCarpetaPrograma, QStringLiteral("_WMF/XWBORRAD.BMP"));
    m_InterfazAlmac = std::make_unique<GesMI::clsInterfazAlmac>();
    m_GestorObjetos = std::make_unique<clsgestorObjetos>();
    m_GestorErrores = std::make_unique<GesMI::ClsGestorErrores>();
    m_ProcesadorPDF = std::make_unique<clsProcesadorFicheros>();
    m_GestorXML = std::make_unique<clsGestor_XML>();
    m_GestorMensajes = std::make_unique<GesMI::clsGestorMensajes>();
    m_Provincias = std::make_unique<clsLstDescrip>();
    if (m_Config.aleatorio)
        m_Referencia = std::make_unique<clsReferencia>(m_Config.reloj, m_Config.aleatorio);
    else
        m_Referencia = std::make_unique<clsReferencia>();
}

clsMain::~clsMain()
{
    ConfirmarErrores();
    m_Parametros.reset();
    m_ProcesadorFicheros.reset();
    m_ProcesadorImpresion.reset();
    m_InterfazAlmac.reset();
    m_GestorObjetos.reset();
    m_GestorErrores.reset();
    m_ProcesadorPDF.reset();
    m_GestorMensajes.reset();
    m_GestorXML.reset();
    m_Provincias.reset();
    m_Referencia.reset();
}

QString clsMain::strRutaPrograma(const QString& p_strRelativa) const
{
    return rt::folders::join(m_Config.strCarpetaPrograma, p_strRelativa);
}

QString clsMain::strRutaDatos(const QString& p_strNombre) const
{
    return rt::folders::join(m_Config.strCarpetaDatos, p_strNombre);
}

void clsMain::Coleccionar(const QString& p_strCodigo, const QString& p_strTipo, std::int16_t p_intNumero,
                          const QString& p_strReferencia, rt::Collection& p_colErrores, const QString& p_strDetalle)
{
    Principal::ColeccionarError(*m_GestorMensajes, *m_Parametros, *m_GestorErrores, p_strCodigo, p_strTipo, p_intNumero,
                                p_strReferencia, p_colErrores, p_strDetalle);
}

QString clsMain::strMensaje(const QString& p_strCodigo)
{
    return rt::trim(m_GestorMensajes->strMensaje(p_strCodigo, QStringLiteral("MEN"),
                                                 m_Parametros->strParametro(QStringLiteral("IDIOMA"))));
}

bool clsMain::booRealizarDeclaraciones(InterfazProgreso& p_Progreso)
{
    const QString titulo = QStringLiteral("Realizar Declaraciones");
    m_booCompletada = false;
    bool ok = true;
    bool iniciado = false;
    if (!rt::trap(titulo, [&] { iniciado = booInicializarObjetos(); }) || !iniciado) {
        ConfirmarErrores();
        return false;
    }
    rt::trap(titulo, [&] {
        // The run's copies go into the data folder's ModImp itself, never where a link puts it.
        rt::guardWrite(m_Config.strCarpetaDatos, rt::WriteKind::InPlace);
        QDir().mkpath(m_Config.strCarpetaDatos);
    }) || (ok = false);
    rt::trap(titulo, [&] {
        Principal::booCopiarFichero(m_Parametros->strFicheroParametros, strRutaDatos(QStringLiteral("KDVPAR.TXT")));
    }) || (ok = false);
    rt::trap(titulo, [&] {
        Principal::booCopiarFichero(m_Parametros->strParametro(QStringLiteral("F_DATOS")),
                                    strRutaDatos(QStringLiteral("KDVDAT.TXT")));
    }) || (ok = false);
    bool leido = false;
    if (!rt::trap(titulo, [&] { leido = booLeerFicheroDatos(p_Progreso); }) || !leido)
        ok = false;
    ConfirmarErrores();
    rt::trap(titulo, [&] {
        Principal::booCopiarFichero(m_Parametros->strParametro(QStringLiteral("F_ERRORES")),
                                    strRutaDatos(QStringLiteral("KDVERR.TXT")));
    }) || (ok = false);
    return ok;
}

bool clsMain::booInicializarObjetos()
{
    QString estado = QStringLiteral("Inicializando variables ...");
    m_booErroresCargados = false;
    m_booMensajesCargados = false;
    bool ok = false;
    try {
        const QString linea = m_Config.strLineaComandos;
        const QString parEntrada = strRutaPrograma(QStringLiteral("_PRN/PAR_ENTRADA.TXT"));
        const QString fEnt = strRutaPrograma(QStringLiteral("_PRN/F_ENT.TXT"));
        const QString fLog = strRutaPrograma(QStringLiteral("_PRN/F_LOG.TXT"));
        const QString fPdf = strRutaPrograma(QStringLiteral("_PRN/F_PDF.TXT"));
        const QString provincias = strRutaPrograma(QStringLiteral("_PRN/PROVINCIAS.TXT"));

        ok = [&] {
            estado = QStringLiteral("Cargando fichero de configuración ...");
            if (!m_Parametros->booCargar_FicConfiguracion(parEntrada))
                return false;
            estado = QStringLiteral("Cargando fichero de parámetros ...");
            bool aceptado = false;
            if (!m_Parametros->booCargar_FicParametros(linea, aceptado) || !aceptado)
                return false;
            estado = QStringLiteral("Validando Fichero de parámetros ...");
            QString explicacion;
            if (!m_Parametros->booValidarParametros(explicacion)) {
                rt::showBox(explicacion, rt::BoxKind::Exclamation, QStringLiteral("Fichero INI"));
                return false;
            }
            // The boxes from here on speak the run's language.
            rt::setApplicationLanguage(m_Parametros->strParametro(QStringLiteral("IDIOMA")));
            estado = QStringLiteral("Obteniendo nombre del fichero de datos ...");
            m_Parametros->strParametro(QStringLiteral("F_DATOS"));
            estado = QStringLiteral("Configurando el interfaz de almacenamiento ...");
            m_InterfazAlmac->setStrFicheroObjetos(strRutaPrograma(QStringLiteral("_PRN/OBJ_OBJ.TXT")));
            m_InterfazAlmac->setStrFicheroPropiedades(strRutaPrograma(QStringLiteral("_PRN/OBJ_PRO.TXT")));
            estado = QStringLiteral("Cargando el gestor de Objetos ...");
            if (!m_GestorObjetos->booCargarGestorObjetos(*m_InterfazAlmac))
                return false;
            estado = QStringLiteral("Cargando el gestor de Ficheros ...");
            if (!m_ProcesadorFicheros->booFormatos_Cargar(fEnt))
                return false;
            estado = QStringLiteral("Cargando el procesador del PDF ...");
            if (!m_ProcesadorPDF->booFormatos_Cargar(fPdf))
                return false;
            estado = QStringLiteral("Cargando el gestor XML ...");
            m_GestorXML->strKDVNET = strRutaDatos(QStringLiteral("KDVNET.TXT"));
            m_GestorXML->reloj = m_Config.reloj;
            m_GestorXML->lngMaxDeclaraciones = 26;
            m_GestorXML->lngMaxTamaño = 5000000;
            if (!m_GestorXML->booCargarFormato(strRutaPrograma(QStringLiteral("_PRN/F_XML.TXT"))))
                return false;
            estado = QStringLiteral("Cargando el gestor de Errores ...");
            const QString errores = m_Parametros->strParametro(QStringLiteral("F_ERRORES"));
            m_GestorErrores->strFicheroErrores = errores;
            m_strFicheroErrores = errores;
            // The run's records go into a work file beside the error file, renamed over it
            // when the run ends: a run stopped half-way leaves the older error file whole.
            if (!rt::trim(errores).isEmpty()) {
                QTemporaryFile trabajo(errores + QStringLiteral(".XXXXXX"));
                trabajo.setAutoRemove(false);
                if (trabajo.open()) {
                    rt::giveReplacementMode(trabajo.fileName(), errores);
                    m_strTrabajoErrores = trabajo.fileName();
                    m_GestorErrores->strFicheroErrores = m_strTrabajoErrores;
                } else if (QFileInfo(errores).isFile()) {
                    // Exactly that path, no wildcards.
                    QFile::remove(errores);
                }
            }
            if (!m_GestorErrores->booInicializar(fLog))
                return false;
            m_booErroresCargados = true;
            estado = QStringLiteral("Cargando definición de impresos ...");
            if (!m_ProcesadorImpresion->booCargar(strRutaPrograma(QStringLiteral("_PRN/DEF_IMP.TXT"))))
                return false;
            m_ProcesadorImpresion->setStrImpresora(m_Parametros->strParametro(QStringLiteral("IMPRESORA")));
            m_ProcesadorImpresion->setStrRutaArchivo(strRutaPrograma(QStringLiteral("_WMF")));
            m_ProcesadorImpresion->booInicializarImpresora();
            estado = QStringLiteral("Cargando gestor de mensajes ...");
            m_GestorMensajes->setStrFicheroMensajes(strRutaPrograma(QStringLiteral("_PRN/MENSAJES.TXT")));
            if (!m_GestorMensajes->booCargarTabla())
                return false;
            m_booMensajesCargados = true;
            m_Provincias->intNumeroCampos = 2;
            m_Provincias->intPosicionClave = 1;
            m_Provincias->intPosicionDescripcion = 2;
            m_Provincias->strSeparador = QStringLiteral("|");
            return m_Provincias->booCargar_FicDescripciones(provincias);
        }();
    } catch (...) {
        rt::showBox(estado + QStringLiteral("\r\n") + rt::currentError().description, rt::BoxKind::Information,
                    QStringLiteral("Inicializar Objetos"));
        ok = false;
    }
    if (!ok && m_booErroresCargados)
        GrabarInicioFallido();
    return ok;
}

void clsMain::ConfirmarErrores()
{
    if (m_strTrabajoErrores.isEmpty())
        return;
    const QString trabajo = std::exchange(m_strTrabajoErrores, QString());
    if (QFileInfo(trabajo).size() == 0) {
        // No record: as a run that wrote none, no error file.
        QFile::remove(trabajo);
        if (QFileInfo(m_strFicheroErrores).isFile())
            QFile::remove(m_strFicheroErrores);
    } else if (std::rename(QFile::encodeName(trabajo).constData(), QFile::encodeName(m_strFicheroErrores).constData()) != 0) {
        QFile::remove(trabajo);
    }
    if (m_GestorErrores)
        m_GestorErrores->strFicheroErrores = m_strFicheroErrores;
}

void clsMain::GrabarInicioFallido()
{
    rt::trap(QStringLiteral("Inicializar Objetos"), [&] {
        if (!m_booMensajesCargados) {
            m_GestorMensajes->setStrFicheroMensajes(strRutaPrograma(QStringLiteral("_PRN/MENSAJES.TXT")));
            m_booMensajesCargados = m_GestorMensajes->booCargarTabla();
        }
        rt::Collection errores;
        ColeccionarNoCompletada(0, QString(), errores);
        m_GestorErrores->booGrabarError(*errores.object<rt::Collection>(1));
    });
}

void clsMain::ColeccionarDemasiadoGrande(clsPresentacion& p_Presentacion, clsDeclaracion& p_Declaracion,
                                         rt::Collection& p_colErrores)
{
    std::int16_t numero = 0;
    QString referencia;
    QString nif;
    rt::ignoreErrors([&] {
        const auto& declaraciones = p_Presentacion.colDeclaraciones;
        for (std::size_t i = 0; i < declaraciones.size(); ++i)
            if (declaraciones[i].get() == &p_Declaracion)
                numero = std::int16_t(i + 1);
        referencia = p_Declaracion.strReferencia();
        nif = rt::trim(p_Declaracion.strNifDeclarante());
    });
    Coleccionar(QStringLiteral("816"), QStringLiteral("GRV"), numero, referencia, p_colErrores,
                nif.isEmpty() ? QString() : QStringLiteral("NIF = ") + nif);
}

void clsMain::ColeccionarNoCompletada(std::int16_t p_intNumero, const QString& p_strReferencia,
                                      rt::Collection& p_colErrores)
{
    Coleccionar(kCodigoNoCompletada, QStringLiteral("GRV"), p_intNumero, p_strReferencia, p_colErrores, QString());
    // An entry without text would leave no record in the error file: the message table
    // lacks the message, or could not be read.
    rt::ignoreErrors([&] {
        rt::Variant& descripcion = p_colErrores.object<rt::Collection>(p_colErrores.count())->itemRef(QStringLiteral("DESCRIPCION"));
        if (!rt::trim(descripcion.toText()).isEmpty())
            return;
        const bool euskera = rt::ucase(rt::trim(m_Parametros->strParametro(QStringLiteral("IDIOMA")))) == u"E";
        descripcion = euskera ? QStringLiteral("Aurkezpena ez da osatu") : QStringLiteral("La presentación no se ha completado");
    });
}
