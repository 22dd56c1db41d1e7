/*
 * Finds message texts by group, number and language in up to three places: a global group and a
 * local group held in memory, then a cache backed by single-row queries. booInicializar comes
 * first, since it opens the database that the later reads share and fills both groups. Group names
 * are trimmed and upper-cased before they are compared or queried, and a language other than "E"
 * is read as Castilian.
 */
#include "GesMen_Mensajes.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "sqlite/Database.h"

namespace GesMen {

namespace {
constexpr int errInvalidUseOfNull = 94;

// Fixed width for the keys: 42 becomes "000042".
QString seis(std::int32_t n)
{
    return rt::formatNumber(double(n), QStringLiteral("000000"));
}

// Refuses a null or empty text by throwing, so a row lacking one of its texts is not taken as a
// message.
QString texto(const rt::Variant& v)
{
    const QString t = v.toText();
    if (v.isNull() || v.isEmpty() || t.isEmpty())
        rt::throwError(errInvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
    return t;
}
} // namespace

void clsTablaMensajes::Inicializar()
{
    strNombre.clear();
    colMensajes.clear();
}

// Number 42 with " e " gives "K_000042_E"; an unknown or empty language gives the "C" key, so
// storing and looking up always agree.
QString clsTablaMensajes::strClave(std::int32_t n, const QString& idioma)
{
    const QString i = rt::trim(idioma).toUpper() == u"E" ? QStringLiteral("E") : QStringLiteral("C");
    return QStringLiteral("K_") + seis(n) + u'_' + i;
}

bool clsTablaMensajes::booAgregarMensaje(std::int32_t n, const QString& cas, const QString& eus)
{
    bool ok = rt::trap(QStringLiteral("Agregar Mensaje"), [&] { colMensajes.add(cas, strClave(n, QStringLiteral("C"))); });
    // Runs even when the Castilian text failed, so one language may be stored although the result
    // is false.
    ok &= rt::trap(QStringLiteral("Agregar Mensaje"), [&] { colMensajes.add(eus, strClave(n, QStringLiteral("E"))); });
    return ok;
}

// A number that is not loaded brings up a box and gives an empty string; the database is not
// asked.
QString clsTablaMensajes::strMensaje(std::int32_t n, const QString& idioma)
{
    const QString k = strClave(n, idioma);
    if (!colMensajes.contains(k)) {
        rt::showBox(QStringLiteral("No se encuentra el mensaje número '") + QString::number(n) + QStringLiteral("':'") +
                        idioma + QStringLiteral("' en la tabla '") + strNombre + u'\'',
                    rt::BoxKind::Exclamation, QStringLiteral("Mensaje"));
        return {};
    }
    return colMensajes.item(k).asString();
}

clsGestorMensajes::clsGestorMensajes() = default;

clsGestorMensajes::~clsGestorMensajes()
{
    colCache.clear();
    CerrarBaseDatos();
}

// The pointer is released even when closing fails, which also lets the destructor call this
// without an error getting out.
void clsGestorMensajes::CerrarBaseDatos()
{
    rt::ignoreErrors([&] {
        if (dbMensajes)
            dbMensajes->close();
    });
    dbMensajes.reset();
}

// Names cannot be bound as query parameters the way values are, so they go into the SQL text
// itself. A bracket inside one would break the quoting and is refused; MENSAJES becomes
// [MENSAJES].
QString clsGestorMensajes::nombre(const QString& n) const
{
    // Table and column names come from the name properties and are written between brackets.
    if (n.contains(u']') || n.contains(u'['))
        rt::throwError(rt::errInvalidCall, QStringLiteral("Nombre no válido: ") + n);
    return u'[' + n + u']';
}

// The former connection is closed first, so after a failed open there is none at all, and reads
// that need one raise an error.
bool clsGestorMensajes::booConectarServidorMensajes(const QString& p_strBaseDatos)
{
    CerrarBaseDatos();
    return rt::trap(QStringLiteral("Conectar Servidor de Mensajes"),
                    [&] { dbMensajes = db::Database::open(p_strBaseDatos, false, true); });
}

// The table is emptied and renamed before the query runs, so its former group is gone even if
// loading fails. False can also mean that only some rows were refused; the good ones are then in
// the table.
bool clsGestorMensajes::booCargarGrupo(const QString& p_strNombre, clsTablaMensajes& t)
{
    const QString grupo = rt::trim(p_strNombre).toUpper();
    t.Inicializar();
    t.strNombre = grupo;
    bool ok = true;
    db::RecordsetRef rs;
    if (!rt::trap(QStringLiteral("Cargar Tabla"), [&] {
            if (!dbMensajes)
                rt::throwError(rt::errObjectRequired);
            rs = dbMensajes->openRecordset(QStringLiteral("SELECT * FROM ") + nombre(strTabla) + QStringLiteral(" WHERE ") +
                                               nombre(strCampoObjeto) + QStringLiteral(" = ?"),
                                           {rt::Variant(grupo)});
        }))
        return false;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        // Every row has its own trap, so a bad one does not stop those after it. The flag stays
        // false when the row throws and turns the whole result false.
        bool filaOk = false;
        rt::trap(QStringLiteral("Cargar Tabla"), [&] {
            const std::int32_t n = rt::clng(rs->value(strCampoCodigo).toText());
            const QString cas = texto(rs->value(strCampoCas));
            const QString eus = texto(rs->value(strCampoEus));
            filaOk = t.booAgregarMensaje(n, cas, eus);
        });
        ok &= filaOk;
    }
    rs->close();
    return ok;
}

// Connection, global group, local group: each step needs the one before, and the first failure
// leaves the result false.
bool clsGestorMensajes::booInicializar(const QString& p_strBaseDatos, const QString& p_strTablaGlobal,
                                       const QString& p_strTablaLocal)
{
    bool result = false;
    rt::trap(QStringLiteral("Inicializar gestor Mensajes"), [&] {
        const QString global = rt::trim(p_strTablaGlobal).toUpper();
        const QString local = rt::trim(p_strTablaLocal).toUpper();
        if (!booConectarServidorMensajes(p_strBaseDatos))
            return;
        if (!booCargarGrupo(global, objTablaGlobal))
            return;
        if (!booCargarGrupo(local, objTablaLocal))
            return;
        // Cached texts came from the earlier database and must not outlive the change.
        colCache.clear();
        result = true;
    });
    return result;
}

// Replaces the local group and leaves the global one alone. A blank name is refused, and the group
// already named there is not read again.
bool clsGestorMensajes::booCargarTablaMensajes(const QString& p_strNombre)
{
    const QString n = rt::trim(p_strNombre).toUpper();
    if (n.isEmpty())
        return false;
    if (n == objTablaLocal.strNombre)
        return true;
    return booCargarGrupo(n, objTablaLocal);
}

// The global group is tried first, so it wins when both tables carry the same name. A message
// missing from a loaded group is not searched for further; groups that are not loaded go through
// the cache and the database.
QString clsGestorMensajes::strMensaje(const QString& p_strObjeto, std::int32_t p_lngCodigo, const QString& p_strIdioma)
{
    QString t;
    rt::trap(QStringLiteral("Obtener Mensaje"), [&] {
        const QString grupo = rt::trim(p_strObjeto).toUpper();
        const QString idioma = rt::trim(p_strIdioma).toUpper() == u"E" ? QStringLiteral("E") : QStringLiteral("C");
        if (grupo == objTablaGlobal.strNombre)
            t = objTablaGlobal.strMensaje(p_lngCodigo, idioma);
        else if (grupo == objTablaLocal.strNombre)
            t = objTablaLocal.strMensaje(p_lngCodigo, idioma);
        else
            t = strMensajeInmediato(grupo, p_lngCodigo, idioma);
    });
    return rt::trim(t);
}

// Trimming and upper-casing make differently written requests share an entry: " abc ", 7 and "e"
// give "ABC_000007_E".
QString clsGestorMensajes::strClaveCache(const QString& g, std::int32_t n, const QString& i)
{
    return rt::trim(rt::trim(g).toUpper() + u'_' + seis(n) + u'_' + rt::trim(i).toUpper()).toUpper();
}

// An empty result stands for "not cached", which the caller answers with a query.
QString clsGestorMensajes::strBuscarCache(const QString& g, std::int32_t n, const QString& i) const
{
    const QString k = strClaveCache(g, n, i);
    return colCache.contains(k) ? rt::trim(colCache.item(k).asString()) : QString();
}

void clsGestorMensajes::AgregarCache(const QString& g, std::int32_t n, const QString& i, const QString& t)
{
    rt::ignoreErrors([&] {
        const QString texto = rt::trim(t);
        // When 500 entries are held, the one added first makes room. Reading an entry does not
        // renew it, so a text in frequent use is dropped in its turn as well.
        if (colCache.count() == kMaximoCache)
            colCache.remove(1);
        colCache.add(texto, strClaveCache(g, n, i));
    });
}

// The cache is asked before the connection is checked, so a text held there needs no open
// database. A message that is not found gives an empty string without a box and is not cached, so
// the next request queries again.
QString clsGestorMensajes::strMensajeInmediato(const QString& p_strObjeto, std::int32_t p_lngCodigo,
                                               const QString& p_strIdioma)
{
    QString t;
    rt::trap(QStringLiteral("Mensaje Inmediato"), [&] {
        const QString grupo = rt::trim(p_strObjeto).toUpper();
        const QString idioma = rt::trim(p_strIdioma).toUpper();
        t = strBuscarCache(grupo, p_lngCodigo, idioma);
        if (!t.isEmpty())
            return;
        if (!dbMensajes)
            rt::throwError(rt::errObjectRequired);
        auto rs = dbMensajes->openRecordset(QStringLiteral("SELECT * FROM ") + nombre(strTabla) + QStringLiteral(" WHERE ") +
                                                nombre(strCampoObjeto) + QStringLiteral(" = ? AND ") +
                                                nombre(strCampoCodigo) + QStringLiteral(" = ?"),
                                            {rt::Variant(grupo), rt::Variant(p_lngCodigo)});
        // Only the text of the requested language is read, so a row whose other text is empty
        // still serves.
        if (!rs->eof())
            t = texto(rs->value(idioma == u"E" ? strCampoEus : strCampoCas));
        rs->close();
        if (!t.isEmpty())
            AgregarCache(grupo, p_lngCodigo, idioma, t);
    });
    return rt::trim(t);
}

} // namespace GesMen
