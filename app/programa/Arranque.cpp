#include "Arranque.h"

#include "ClsConfInstalacion.h"
#include "ClsConversionBD.h"
#include "Mdi.h"
#include "TESVA_MAIN.h"
#include "clsGestorRed.h"
#include "clsInstalacion.h"

#include "BFG_FIC.h"
#include "B_Utilidades_Comun.h"
#include "F_INICIO.h"
#include "GesMen_Mensajes.h"
#include "ProcesadorFicheros.h"
#include "clsGesVal188.h"
#include "clsGestorConexSQL.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/WriteGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kOrbeldia = QStringLiteral("Orbeldia");

bool verdadero(const rt::Variant& v)
{
    return v.type() == rt::vbBoolean && v.asBoolean();
}

struct Lista {
    const char* nombre;
    const char* tabla;
    bool numerica;
};

constexpr Lista kListas[] = {
    {"SIGLAS", "LISTA_SIGLAS", false},
    {"MESES", "LISTA_MESES", false},
    {"PROVINCIAS", "LISTA_PROVINCIAS", true},
    {"ERRORES", "LISTA_ERRORES", false},
    {"CLAVEPERCEPCION", "LISTA_CLAVEPERCEPCION", false},
    {"MODALIDAD", "LISTA_MODALIDAD", false},
    {"NATURALEZA_A", "LISTA_NATURALEZA_A", false},
    {"NATURALEZA_B", "LISTA_NATURALEZA_B", false},
    {"NATURALEZA_C", "LISTA_NATURALEZA_C", false},
    {"CLAVECODIGO", "LISTA_CLAVECODIGO", false},
    {"TIPOCODIGO", "LISTA_TIPOCODIGO", false},
    {"TIPOPERCEPCION", "LISTA_TIPOPERCEPCION", false},
    {"PAISES", "LISTA_PAISES", true},
};

} // namespace

Arranque::Arranque(TESVA_MAIN& contexto, IDialogosInstalacion& dialogos) : m_ctx(contexto), m_dialogos(dialogos) {}

Arranque::~Arranque() = default;

std::unique_ptr<Mdi> Arranque::tomarVentanaPrincipal()
{
    return std::move(m_mdi);
}

template <class Paso> void Arranque::paso(Paso&& cuerpo)
{
    if (m_booFallo)
        return;
    try {
        if (!cuerpo())
            m_booFallo = true;
    } catch (...) {
        rt::showCaughtError(QStringLiteral("Main"));
        m_booFallo = true;
    }
}

void Arranque::progreso(const QString& texto)
{
    m_progresos.append(texto);
    if (m_inicio)
        m_inicio->setStrMensaje(texto);
}

bool Arranque::Main()
{
    // 1. The language of the run.
    rt::trap(QStringLiteral("Main"), [&] {
        m_strIdioma = LeerINI(rt::folders::config(), TESVA_MAIN::kFicheroINI, QStringLiteral("Opciones"),
                              QStringLiteral("Idioma"), QStringLiteral("C"));
        rt::setApplicationLanguage(m_strIdioma);
    });
    // 2 and 3. Installation; its answers are read whatever its result.
    try {
        if (!booConfigurarInstalacion())
            m_booFallo = true;
    } catch (...) {
        rt::showCaughtError(QStringLiteral("Main"));
        m_booFallo = true;
    }
    // 4. The empty template kept equal to the shipped data database.
    paso([&] { return booRefrescarPlantilla(); });
    // 5. The installation file list.
    paso([&] { return booCompletarInstalacionInicial(); });
    // 6. The screen manager and the start-up window.
    rt::trap(QStringLiteral("Main"), [&] { m_ctx.objGestorPantallas = std::make_shared<clsGestorPantallas>(); });
    paso([&] {
        m_ctx.objGestorPantallas->ObtenerPantallaInicio(m_inicio);
        m_inicio->strAplicacion = TESVA_MAIN::kAplicacion + QStringLiteral("\r\n\r\n") + TESVA_MAIN::kModelo +
                                  QStringLiteral("\r\n");
        m_inicio->strEjercicio = TESVA_MAIN::kEjercicio;
        m_inicio->show();
        return true;
    });
    paso([&] { return booIniciarRed(); });
    // What a restore or a save stopped half-way left in the data folder (no copy that runs now
    // holds it: none can restore while this one holds its user slot), and what a stopped save
    // left in the temporary folder (a save that runs holds it).
    paso([&] {
        BorrarTrabajosDeRecuperacion(m_ctx.strCarpetaTrabajo);
        BorrarTrabajosDeCopia();
        return true;
    });
    paso([&] { return booAbrirLectura(); });
    paso([&] { return booAbrirEscritura(); });
    paso([&] { return booCargarMensajes(); });
    paso([&] { return booCargarPantallas(); });
    paso([&] { return booCargarObjetos(); });
    paso([&] {
        m_ctx.colListas = rt::newCollection();
        return booCargarListasCodigos();
    });
    paso([&] { return booCargarValidaciones(); });
    paso([&] { return booCargarConexiones(); });
    paso([&] { return booComprobarDiseño(); });
    paso([&] { return booCargarFicheros(); });
    // 18. The first run is over only once everything loaded.
    paso([&] {
        if (m_booPrimeraVez)
            EscribirINIFichero(TESVA_MAIN::strFicheroINI(), QStringLiteral("Instalacion"),
                               QStringLiteral("PrimeraVez"), QStringLiteral("N"));
        return true;
    });
    // 19.
    if (m_inicio) {
        rt::ignoreErrors([&] { m_inicio->Descargar(); });
        m_inicio.reset();
    }
    // 20.
    if (m_booFallo) {
        rt::showBox(QStringLiteral("No se pudo iniciar correctamente la carga de la aplicación '") +
                        TESVA_MAIN::kAplicacion + u'-' + TESVA_MAIN::kEjercicio + QStringLiteral("'."),
                    rt::BoxKind::Critical, kOrbeldia);
        m_ctx.LiberarObjetosGlobales();
        return false;
    }
    // 21.
    if (!rt::trap(QStringLiteral("Main"), [&] { MostrarVentanaPrincipal(); })) {
        m_ctx.LiberarObjetosGlobales();
        return false;
    }
    return true;
}

bool Arranque::booConfigurarInstalacion()
{
    ClsConfInstalacion conf(m_dialogos);
    conf.AgregarArchivosRed(TESVA_MAIN::strFicheroPrograma(TESVA_MAIN::kBDEscritura));
    conf.AgregarArchivosRed(TESVA_MAIN::strFicheroPrograma(TESVA_MAIN::kBDRed));
    conf.StrFicheroINI = TESVA_MAIN::strFicheroINI();
    const bool ok = conf.booCompletarInstalacion();
    m_booPrimeraVez = conf.booPrimeraVez();
    m_ctx.strCarpetaTrabajo = conf.strCarpetaTrabajo();
    // The writes of a network folder keep to it as the data folder's do.
    const auto limpia = [](const QString& c) { return QDir::cleanPath(QFileInfo(c).absoluteFilePath()); };
    rt::folders::setWorking(limpia(m_ctx.strCarpetaTrabajo) == limpia(rt::folders::data()) ? QString()
                                                                                        : m_ctx.strCarpetaTrabajo);
    return ok;
}

bool Arranque::booRefrescarPlantilla()
{
    const QString plantilla = TESVA_MAIN::strPlantilla();
    const QString enviada = TESVA_MAIN::strFicheroPrograma(TESVA_MAIN::kBDEscritura);
    // The program folder is read-only: a refreshed template is written to the data folder.
    const QString copia = rt::folders::join(rt::folders::data(), TESVA_MAIN::kPlantilla);
    if (booExisteFichero(plantilla)) {
        ClsConversionBD conversion;
        conversion.AgregarTablasNuevas(QStringLiteral("T_VERSION"));
        conversion.StrBDVacia = plantilla;
        if (conversion.booEsNuevaVersion(plantilla, enviada))
            return true;
    }
    if (!booCopiarFichero(enviada, copia))
        return false;
    QFile::setPermissions(copia, QFile::permissions(copia) | QFile::WriteOwner);
    return true;
}

bool Arranque::booCompletarInstalacionInicial()
{
    bool ok = false;
    rt::trap(QStringLiteral("Completar Instalación"), [&] {
        clsInstalacion instalacion(rt::folders::config(), TESVA_MAIN::kFicheroINI);
        ok = instalacion.booCompletarInstalacion();
    });
    return ok;
}

bool Arranque::booIniciarRed()
{
    progreso(QStringLiteral("Abriendo el Interfaz de Red ..."));
    m_ctx.objGestorRed = std::make_shared<clsGestorRed>();
    QString usuarios = strComponerRuta(m_ctx.strCarpetaTrabajo, QStringLiteral("_Usuarios"));
    if (!m_ctx.objGestorRed->booInicializar(usuarios)) {
        // A slot that could not be made (not one held by each of 9,999 copies) is told with its
        // folder: a read-only or full disk, a link leading elsewhere.
        const rt::CaughtError& e = m_ctx.objGestorRed->errUsuario();
        if (e.number != 0)
            rt::showBox(e.description, rt::BoxKind::Exclamation, kOrbeldia);
        return false;
    }
    m_ctx.objGestorRed->strBD_RED = m_ctx.strFicheroTrabajo(TESVA_MAIN::kBDRed);
    if (!m_ctx.objGestorRed->booConectarAccesoCompartido()) {
        // Only a database held by another copy is the lock; any other reason is told as it is,
        // naming the file or its folder, as the data database's opening does.
        const rt::CaughtError& e = m_ctx.objGestorRed->errConexion();
        if (e.number == 0 || e.number == db::errFileInUse || e.number == db::errLocked)
            rt::showBox(QStringLiteral("El programa está bloqueado por otro usuario."), rt::BoxKind::Information,
                        kOrbeldia);
        else if (e.number == db::errDiskFull)
            rt::showBox(clsGestorRed::strCarpetaSinEscritura(true, QFileInfo(m_ctx.objGestorRed->strBD_RED).absolutePath()),
                        rt::BoxKind::Exclamation, kOrbeldia);
        else
            rt::showBox(e.description, rt::BoxKind::Exclamation, QStringLiteral("Base de Datos"));
        return false;
    }
    return true;
}

bool Arranque::booAbrirLectura()
{
    progreso(QStringLiteral("Abriendo base de datos de lectura"));
    m_ctx.objBDLectura = std::make_shared<clsInterfazAlmacDAO36>();
    return m_ctx.objBDLectura->booConectar(TESVA_MAIN::strFicheroPrograma(TESVA_MAIN::kBDLectura), false, true);
}

bool Arranque::booAbrirEscritura()
{
    progreso(QStringLiteral("Abriendo base de datos de escritura"));
    m_ctx.objBDEscritura = std::make_shared<clsInterfazAlmacDAO36>();
    // Read only until its design is checked: a database of another design is refused as it was,
    // byte for byte (opened for writing, the engine would have changed its header). It is the
    // database the program writes, all the same: one reached through a link leading out of the
    // data folder is refused here, before the engine makes its files beside what it leads to.
    const QString ruta = m_ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura);
    rt::guardWrite(ruta, rt::WriteKind::InPlace);
    return m_ctx.objBDEscritura->booConectar(ruta, false, true);
}

bool Arranque::booCargarMensajes()
{
    progreso(QStringLiteral("Cargando el gestor de mensajes"));
    m_ctx.objGestorMensajes = std::make_shared<GesMen::clsGestorMensajes>();
    return m_ctx.objGestorMensajes->booInicializar(TESVA_MAIN::strFicheroPrograma(TESVA_MAIN::kBDLectura),
                                                   QStringLiteral("CON"), QStringLiteral("CON"));
}

bool Arranque::booCargarPantallas()
{
    progreso(QStringLiteral("Cargando el gestor de pantallas"));
    return m_ctx.objGestorPantallas->booCargarGestorPantallas(m_ctx.objBDLectura.get());
}

bool Arranque::booCargarObjetos()
{
    progreso(QStringLiteral("Cargando el gestor de objetos"));
    m_ctx.objGestorObjetos = std::make_shared<clsgestorObjetos>();
    return m_ctx.objGestorObjetos->booCargarGestorObjetos(*m_ctx.objBDLectura);
}

bool Arranque::booCargarListasCodigos()
{
    bool ok = true;
    for (const Lista& l : kListas) {
        if (!ok)
            break;
        rt::ignoreErrors([&] {
            const rt::Variant r = m_ctx.objBDLectura->booAgregarLista(
                QLatin1String(l.nombre), QStringLiteral("CODIGO"), l.numerica, QStringLiteral("TXT_CAS"),
                QStringLiteral("TXT_EUS"), QStringLiteral("CODIGO"), QLatin1String(l.tabla), *m_ctx.colListas);
            if (!verdadero(r))
                ok = false;
        });
    }
    return ok;
}

bool Arranque::booCargarValidaciones()
{
    progreso(QStringLiteral("Cargando el gestor de validaciones"));
    m_ctx.objGesVal188 = std::make_shared<clsGesVal188>();
    return m_ctx.objGesVal188->booInicializar(m_ctx.objGestorObjetos, m_ctx.colListas, QStringLiteral("PRESENTADOR"),
                                              QStringLiteral("DECLARANTE"), QStringLiteral("DEC_188"),
                                              QStringLiteral("PERCEPTOR"), QStringLiteral("OTROS"),
                                              QStringLiteral("Titulo"));
}

bool Arranque::booCargarConexiones()
{
    progreso(QStringLiteral("Cargando el gestor de conexiones SQL"));
    m_ctx.objGestorConexSQL = std::make_shared<clsGestorConexSQL>();
    return m_ctx.objGestorConexSQL->booCargarConexiones(*m_ctx.objBDLectura);
}

bool Arranque::booComprobarDiseño()
{
    rt::Collection diseño;
    m_ctx.objGestorConexSQL->DiseñoBaseDatos(diseño);
    if (!verdadero(m_ctx.objBDEscritura->booValidarDiseñoBaseDatos(diseño)))
        return false;
    // Of the program's design: opened for writing now.
    return m_ctx.objBDEscritura->booConectar(m_ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura), false, false);
}

bool Arranque::booCargarFicheros()
{
    progreso(QStringLiteral("Cargando el gestor de ficheros"));
    m_ctx.objProcesadorFicheros = std::make_shared<clsProcesadorFicheros>();
    return m_ctx.objProcesadorFicheros->booFormatos_Cargar(
        rt::folders::join(TESVA_MAIN::strCarpetaPrograma(), QStringLiteral("ModImp/_PRN/F_ENT.TXT")));
}

void Arranque::MostrarVentanaPrincipal()
{
    m_mdi = std::make_unique<Mdi>(m_ctx, fabricaBibliotecas);
    m_mdi->setStrIdioma(m_strIdioma);
    m_mdi->show();
}
