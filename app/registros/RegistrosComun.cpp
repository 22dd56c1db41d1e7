#include "RegistrosComun.h"

#include "ErrorValidacion.h"
#include "ProcesadorFicheros.h"
#include "TESVA_MAIN.h"
#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QFileInfo>
#include <optional>
#include <sqlite3.h>

namespace registros {

namespace {
// The title of the boxes of a write the database did not take, as the data store gives it.
const QString kTituloGrabacion = QStringLiteral("Error de grabación en Base de Datos ");
} // namespace

rt::CollectionRef sinPropiedad(rt::Collection& objeto)
{
    return rt::CollectionRef(&objeto, [](rt::Collection*) {});
}

rt::Collection conjunto(std::initializer_list<std::pair<QString, rt::Collection*>> objetos)
{
    rt::Collection datos;
    for (const auto& [clave, objeto] : objetos)
        datos.add(sinPropiedad(*objeto), clave);
    return datos;
}

QString texto(const rt::Collection& objeto, const QString& propiedad)
{
    const rt::Variant* v = objeto.find(propiedad);
    return v ? rt::trim(v->toText()) : QString();
}

QString strPrimerError(TESVA_MAIN& ctx, const rt::Collection& errores, const QString& objeto,
                       const QString& idioma, QString& campo)
{
    const auto error = errores.object<rt::Collection>(1);
    const QString codigo = error->item(gesval::kCOD).toText();
    const QString columna = idioma == u"E" ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
    const auto lista = ctx.colListas->object<rt::Collection>(QStringLiteral("ERRORES"));
    QString mensaje = lista->object<rt::Collection>(QStringLiteral("K_") + codigo)->item(columna).toText();
    const QString cmp1 = error->item(gesval::kCMP1).toText();
    const QString cmp2 = error->item(gesval::kCMP2).toText();
    if (!cmp1.isEmpty())
        mensaje += QStringLiteral(":\n") + ctx.objGestorObjetos->strDescripcion(objeto, cmp1, idioma);
    if (!cmp2.isEmpty())
        mensaje += u',' + ctx.objGestorObjetos->strDescripcion(objeto, cmp2, idioma);
    campo = cmp1;
    return mensaje;
}

void MostrarPrimerError(TESVA_MAIN& ctx, const rt::Collection& errores, const QString& objeto,
                        const QString& idioma, QString& campo)
{
    const QString mensaje = strPrimerError(ctx, errores, objeto, idioma, campo);
    rt::showBox(mensaje, rt::BoxKind::Information, kTituloAutoridad);
}

bool booGenerar(TESVA_MAIN& ctx, Sentencia tipo, const QString& conexion, rt::Collection& datos,
                rt::Collection& sentencias)
{
    auto& sql = *ctx.objGestorConexSQL;
    auto& objetos = *ctx.objGestorObjetos;
    switch (tipo) {
    case Sentencia::Insert:
        return sql.booGenerarINSERT(conexion, datos, objetos, sentencias);
    case Sentencia::Update:
        return sql.booGenerarUPDATE(conexion, datos, objetos, sentencias);
    case Sentencia::Delete:
        return sql.booGenerarDELETE(conexion, datos, objetos, sentencias);
    case Sentencia::Select:
        return sql.booGenerarSELECT(conexion, datos, objetos, sentencias);
    }
    return false;
}

bool booEjecutar(TESVA_MAIN& ctx, const rt::Collection& sentencias, int n, bool mensaje, bool mensajeDuplicado)
{
    if (n < 1 || n > sentencias.count())
        rt::throwError(rt::errSubscript);
    return ctx.objBDEscritura->booEjecutarSQL(sentencias.item(n).toText(), mensaje, mensajeDuplicado);
}

bool booRegistroEncontrado(TESVA_MAIN& ctx, const QString& idioma)
{
    const db::DatabaseRef d = ctx.objBDEscritura->Dtb();
    if (d && d->changes() > 0)
        return true;
    rt::showBox(ctx.ObtenerMensaje(QStringLiteral("PAN"), 39, idioma), rt::BoxKind::Information, kTituloAutoridad);
    return false;
}

bool booInsertarConPersona(TESVA_MAIN& ctx, rt::Collection& sentencias, rt::Collection& datos,
                           const QString& conexionPersona, int mensajeDuplicado, const QString& idioma,
                           bool actualizarPersona)
{
    if (booEjecutar(ctx, sentencias, 1, true, false)) {
        if (booEjecutar(ctx, sentencias, 2))
            return true;
        // Undo the person row just inserted.
        rt::Collection compensacion;
        if (booGenerar(ctx, Sentencia::Delete, conexionPersona, datos, compensacion))
            booEjecutar(ctx, compensacion, 1);
        return false;
    }
    if (!ctx.objBDEscritura->booClaveDuplicada())
        return false;
    // The person is stored already (as a perceptor, a declarant or the presenter).
    if (!booEjecutar(ctx, sentencias, 2, true, false)) {
        if (ctx.objBDEscritura->booClaveDuplicada())
            rt::showBox(ctx.ObtenerMensaje(QStringLiteral("CLS"), mensajeDuplicado, idioma), rt::BoxKind::Information,
                        kTituloAutoridad);
        return false;
    }
    if (!actualizarPersona)
        return true;
    return booGenerar(ctx, Sentencia::Update, conexionPersona, datos, sentencias) && booEjecutar(ctx, sentencias, 3);
}

bool booValorConsulta(TESVA_MAIN& ctx, const QString& sql, QString& valor)
{
    valor.clear();
    // Only the first value is wanted: it is read straight off the first row, and a failure
    // shows the box that reading the whole result would show.
    std::optional<db::Cursor> cursor;
    if (!rt::trap(QStringLiteral("Consulta SQL"), [&] {
            const db::DatabaseRef d = ctx.objBDEscritura->Dtb();
            if (!d)
                rt::throwError(rt::errObjectRequired);
            cursor.emplace(d->query(sql));
        }))
        return false;
    return rt::trap(QStringLiteral("booRecuperarDatos"), [&] {
        if (cursor->next())
            valor = rt::trim(cursor->text(0));
    });
}

Transaccion::Transaccion(db::DatabaseRef base) : m_base(std::move(base))
{
    if (!m_base || !m_base->handle() || !sqlite3_get_autocommit(m_base->handle()))
        return;
    try {
        m_base->beginTrans();
        m_propia = true;
    } catch (...) {
        // Another copy's write held the database past the wait: told as a failed write is.
        m_fallida = true;
        rt::showBox(rt::currentError().description, rt::BoxKind::Information, kTituloGrabacion);
    }
}

Transaccion::Transaccion(TESVA_MAIN& ctx) : Transaccion(ctx.objBDEscritura ? ctx.objBDEscritura->Dtb() : db::DatabaseRef())
{
}

Transaccion::Transaccion(TESVA_MAIN& ctx, const QString& idioma) : Transaccion(ctx)
{
    m_ctx = &ctx;
    m_strIdioma = idioma;
}

Transaccion::~Transaccion()
{
    terminar(false);
}

bool Transaccion::terminar(bool ok)
{
    if (m_fallida)
        return false;
    if (!m_propia)
        return ok;
    m_propia = false;
    std::optional<rt::CaughtError> fallo;
    if (ok) {
        try {
            m_base->commitTrans();
            return true;
        } catch (...) {
            fallo = rt::currentError();
        }
    }
    // A commit that failed leaves the transaction open: it is undone, and then told. One the
    // engine undid by itself is ended all the same, so that the connection takes statements again.
    m_base->endFailedTransaction();
    if (fallo && m_ctx)
        AvisarFallo(*fallo);
    return false;
}

void Transaccion::AvisarFallo(const rt::CaughtError& error) const
{
    QString razon = error.description;
    if (error.number == db::errDiskFull)
        razon = m_ctx->ObtenerMensaje(QStringLiteral("CLS"), 45, m_strIdioma) + QStringLiteral("\r\n") +
                QFileInfo(m_base->path()).absolutePath();
    rt::showBox(m_ctx->ObtenerMensaje(QStringLiteral("CLS"), 44, m_strIdioma) + QStringLiteral("\r\n\r\n") + razon,
                rt::BoxKind::Information, kTituloAutoridad);
}

void GenerarLineas(TESVA_MAIN& ctx, std::initializer_list<ObjetoLinea> objetos, std::initializer_list<const char*> tipos,
                   rt::Collection& registros)
{
    // One line after another holds about as many values as the last.
    thread_local int ultimoTamano = 0;
    rt::Collection mapa;
    mapa.reserveKeyed(ultimoTamano);
    for (const ObjetoLinea& o : objetos)
        ctx.objGestorObjetos->booObtenerMAC_FIC(*o.objeto, o.tipo, mapa);
    for (const ObjetoLinea& o : objetos)
        if (o.convertirImportes)
            ctx.ConvertirImportes(mapa, o.tipo);
    for (const ObjetoLinea& o : objetos)
        ctx.AgregarDatosDuplicados(mapa, o.tipo);
    ultimoTamano = mapa.count();
    for (const char* tipo : tipos)
        registros.add(ctx.objProcesadorFicheros->strMAC_FTO(QString::fromLatin1(tipo), mapa));
}

} // namespace registros
