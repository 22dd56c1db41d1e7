/*
 * Gathers the messages, entities, lists and formats an import needs and hands itself to the
 * registered wizard. The language, the table prefix and the custom format's file must be set
 * before booInicializar, which reads them once; messages load first, then entities, then the
 * custom format. Lists and formats are added by separate calls, and MostrarVentana passes the
 * manager by reference, so the wizard works on these same collections. Failures are mostly turned
 * into a false result or a neutral value instead of reaching the caller as errors.
 */
#include "clsGesImportacion.h"

#include "Avance.h"
#include "BFG_BAS.h"
#include "BFG_FIC.h"
#include "BFG_FINI.h"
#include "FormatosPersonalizados.h"
#include "ProcesadorFicheros.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"

#include <QCoreApplication>
#include <QThread>


namespace {
// The slot is a static inside the function, so it is built on first use. A wizard library can
// therefore register itself during static initialisation, whatever the order in which the
// libraries start.
clsGesImportacion::Asistente& asistente()
{
    static clsGesImportacion::Asistente a;
    return a;
}
} // namespace

void clsGesImportacion::registrarAsistente(Asistente a) { asistente() = std::move(a); }

clsGesImportacion::clsGesImportacion()
    : StrFicheroINI(strComponerRuta(rt::folders::config(), QStringLiteral("Gestor Importaciones.INI")))
{
}

// Every step that may fail runs under ignoreErrors, because an error leaving a destructor would
// end the program. The progress window is created before the members are released and unloaded
// after them, so it stays up during the release.
clsGesImportacion::~clsGesImportacion()
{
    rt::ignoreErrors([] { QCoreApplication::processEvents(); });
    std::unique_ptr<ModeloAvance> avance;
    // A manager that never loaded its messages (never initialised) has nothing to unload.
    if (objGestorMensajes && !objGestorMensajes->colMensajes->isEmpty()) {
        // The captions are read here because objGestorMensajes is released further down. If
        // creating the window fails, avance stays null and the release goes on without it.
        rt::ignoreErrors([&] {
            avance = importacion::crearAvance();
            avance->setStrCancelar(objGestorMensajes->strMensaje(QStringLiteral("M_CANCELAR")));
            avance->setStrTitulo(objGestorMensajes->strMensaje(QStringLiteral("M_DESCARGA")));
            avance->booAutoIncremento = true;
            avance->booAutoReverse = true;
            importacion::mostrarAvance(*avance);
        });
    }
    colFormatosImportacion.reset();
    colEntidades.reset();
    objGestorMensajes.reset();
    colListas.reset();
    objArbolErrores.reset();
    objAppImportacion.reset();
    objFP.reset();
    if (avance)
        rt::ignoreErrors([&] { avance->Descargar(true); });
}

// The list is stored under its trimmed, upper-case name, so " Paises " is kept as "PAISES". A
// failed add shows a message and returns false.
bool clsGesImportacion::booAgregarListaCOL(const rt::CollectionRef& p_Lista, const QString& p_strNombre)
{
    if (rt::trap(QStringLiteral("Agregar Lista COL"),
                 [&] { colListas->add(p_Lista, p_strNombre.trimmed().toUpper()); }))
        return true;
    rt::msgBox(QStringLiteral("Error al agregar la lista '") + p_strNombre + QStringLiteral("'"), 0, QString());
    return false;
}

bool clsGesImportacion::booAgregarListaSQL(const QString& p_strSQL, const QString& p_strBD, const QString& p_strNombre)
{
    bool ok = true;
    db::DatabaseRef bd;
    if (!rt::trap(QStringLiteral("Agregar Lista SQL"), [&] { bd = db::Database::open(p_strBD, false, true); }))
        return false;
    auto lista = rt::newCollection();
    if (booBAS_CargarColeccion(bd, *lista, p_strSQL, 0))
        ok = booAgregarListaCOL(lista, p_strNombre);
    // An error while closing is dropped, so it cannot change the result already decided.
    rt::ignoreErrors([&] { bd->close(); });
    return ok;
}

bool clsGesImportacion::booInicializar(const QString& p_strBDL)
{
    bool ok = true;
    db::DatabaseRef bd;
    if (!rt::trap(QStringLiteral("Inicializar"), [&] { bd = db::Database::open(p_strBDL, false, true); }))
        return false;
    // With the default strNombre the messages come from table IMPORTACION_MENSAJES; another name
    // selects another table of the same database.
    objGestorMensajes->strTabla = strNombre + QStringLiteral("_MENSAJES");
    objGestorMensajes->strIdioma = strIdioma;
    if (!objGestorMensajes->booCargar(bd))
        ok = false;
    if (ok && !booCargarEntidades(bd))
        ok = false;
    // The error tree's windows take their texts from the presentation's table; rules without
    // it leave them the import's own.
    objMensajesErrores = objGestorMensajes;
    // This step is optional: an error in it leaves objMensajesErrores on the import's messages and
    // does not touch ok. The new object replaces them only after it has loaded, so a half-loaded
    // table is not used.
    rt::ignoreErrors([&] {
        if (!ok || !bd->hasTable(QStringLiteral("PRESENTACION_MENSAJES")))
            return;
        auto errores = std::make_shared<clsGesMSG>();
        errores->strTabla = QStringLiteral("PRESENTACION_MENSAJES");
        errores->strIdioma = strIdioma;
        if (errores->booCargar(bd))
            objMensajesErrores = errores;
    });
    if (ok && !strFicheroFormatoPersonalizado.isEmpty()) {
        objFP = std::make_shared<clsFPFichero>();
        if (!objFP->booCargar(strFicheroFormatoPersonalizado))
            ok = false;
    }
    rt::ignoreErrors([&] { bd->close(); });
    return ok;
}

// Works in two passes. The first creates the entities in ORDEN sequence and stops at the first
// that fails; the second fills the reverse links.
bool clsGesImportacion::booCargarEntidades(const db::DatabaseRef& p_Dtb)
{
    bool ok = true;
    rt::Collection filas;
    const bool cargadas = booBAS_CargarColeccion(
        p_Dtb, filas, QStringLiteral("SELECT * FROM IMPORTACION_ENTIDADES ORDER BY ORDEN"), 0);
    if (cargadas) {
        for (int i = 1; ok && i <= filas.count(); ++i) {
            auto e = std::make_shared<clsEntidad>();
            e->strIdioma = strIdioma;
            bool bien = false;
            rt::trap(QStringLiteral("Cargar Entidades"), [&] {
                bien = e->booCargar(*filas.object<rt::Collection>(i));
                if (bien)
                    colEntidades->add(e, e->strNombre);
            });
            // The last test catches a repeated name: bien is already true when the add fails, and
            // the name is present, but it belongs to the earlier entity and not to this one.
            if (!bien || !colEntidades->contains(e->strNombre) ||
                colEntidades->object<clsEntidad>(e->strNombre) != e) {
                ok = false;
                rt::msgBox(QStringLiteral("Error al cargar la entidad '") + e->strNombre + QStringLiteral("'"), 0,
                           QString());
            }
        }
    }
    // If A names B among its associated entities, B receives A as a dependent. This waits until
    // the first pass is over because B may come after A in the order. A name that matches no
    // entity makes the result false, but the remaining links are still made.
    for (const rt::Variant& v : *colEntidades) {
        auto e = v.as<clsEntidad>();
        for (const rt::Variant& a : *e->colEntidadesAsociadas) {
            if (!rt::trap(QStringLiteral("Cargar Entidades"), [&] {
                    colEntidades->object<clsEntidad>(a.toText())->colEntidadesDependientes->add(e->strNombre,
                                                                                              e->strNombre);
                }))
                ok = false;
        }
    }
    return ok;
}

bool clsGesImportacion::booAgregarFormato(const QString& p_strNombre, const QString& p_strFichero,
                                          const QString& p_strDescripcion, bool p_booEditable,
                                          const QString& p_strAvisoFormato)
{
    auto f = std::make_shared<clsFtoImportacion>();
    bool ok = true;
    // A layout file that does not load adds no format, shows no message here and still returns
    // true; only a failed add to the collection returns false.
    if (!f->objGesFicheros->booFormatos_Cargar(p_strFichero))
        return true;
    f->strNombre = p_strNombre.trimmed().toUpper();
    f->strFichero = p_strFichero;
    f->strDescripcion = p_strDescripcion;
    f->booEditable = p_booEditable;
    f->strNotaAviso = p_strAvisoFormato;
    if (!rt::trap(QStringLiteral("Agregar Formato"), [&] { colFormatosImportacion->add(f, f->strNombre); }))
        ok = false;
    if (!ok)
        rt::msgBox(QStringLiteral("Error al agregar el formato '") + p_strDescripcion + QStringLiteral("' - ") +
                       p_strNombre + QStringLiteral(".->") + p_strFichero,
                   0, QString());
    return ok;
}

void clsGesImportacion::MostrarVentana()
{
    rt::trap(QStringLiteral("MostrarVentana"), [&] {
        if (!asistente())
            rt::throwError(429, QStringLiteral("El asistente de importación no está disponible."));
        asistente()(*this);
    });
    // Runs whether the wizard closed normally or failed, so no later question reaches a window
    // that is gone; PreguntaSiNo then answers 0.
    preguntar = nullptr;
}

QString clsGesImportacion::strParametroIni(const QString& p_strNombre) const
{
    QString r;
    // A failed read gives the same empty text as a missing value, so callers cannot tell them
    // apart.
    rt::ignoreErrors([&] {
        r = strLeerValorINI(StrFicheroINI, QStringLiteral("Importacion"), p_strNombre, QString()).trimmed();
    });
    return r;
}

void clsGesImportacion::setStrParametroIni(const QString& p_strNombre, const QString& p_strValor)
{
    rt::ignoreErrors(
        [&] { EscribirValorINI(StrFicheroINI, QStringLiteral("Importacion"), p_strNombre, p_strValor); });
}

// Compares names one by one, since the collection's keys are the names as loaded, without
// trimming. " perceptor " finds "PERCEPTOR".
std::int32_t clsGesImportacion::lngNumeroEntidad(const QString& p_strNombre) const
{
    const QString buscado = p_strNombre.trimmed().toUpper();
    for (int i = 1; i <= colEntidades->count(); ++i)
        if (colEntidades->object<clsEntidad>(i)->strNombre.trimmed().toUpper() == buscado)
            return i;
    return 0;
}

std::int32_t clsGesImportacion::PreguntaSiNo(const QString& p_strMensaje)
{
    std::int32_t r = 0;
    if (preguntar)
        rt::ignoreErrors([&] { r = preguntar(p_strMensaje); });
    // Also 0 when the question itself fails, so callers must not take anything other than 6 as No.
    return r;
}

clsEntidadRef clsGesImportacion::entidad(int posicion) const
{
    // Position 0 gives nullptr, so the result of lngNumeroEntidad can be passed on without a
    // check.
    return posicion >= 1 && posicion <= colEntidades->count() ? colEntidades->object<clsEntidad>(posicion) : nullptr;
}

clsEntidadRef clsGesImportacion::entidad(const QString& nombre) const
{
    const rt::Variant* v = colEntidades->find(nombre);
    return v ? v->as<clsEntidad>() : nullptr;
}

QString clsGesImportacion::strTituloCampo(const QString& p_strFormato, const QString& p_strCampo,
                                          const QString& p_strDescripcion, bool p_booPersonalizado) const
{
    QString titulo;
    if (p_booPersonalizado) {
        // Any other language skips the lookup and ends with p_strDescripcion. So does a format or
        // field that is not found, because the error leaves titulo empty.
        if (objFP && strIdioma.trimmed().toUpper() == u"E")
            rt::ignoreErrors([&] {
                titulo = objFP->colFormatos->object<clsFPFormato>(p_strFormato)->colCampos->object<clsFPCampo>(p_strCampo)
                             ->strDescripcionEUS;
            });
        // A lone "@" counts as no description.
        if (titulo.trimmed() == u"@")
            titulo.clear();
    } else {
        // The field name is normalised first: " nif " looks for "M_CAMPO_NIF".
        const QString clave = QStringLiteral("M_CAMPO_") + p_strCampo.trimmed().toUpper();
        if (objGestorMensajes && objGestorMensajes->colMensajes->contains(clave))
            rt::ignoreErrors([&] { titulo = objGestorMensajes->strMensaje(clave); });
    }
    return titulo.trimmed().isEmpty() ? p_strDescripcion : titulo;
}
