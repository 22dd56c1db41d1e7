#include "SueloEntrega.h"

#include "ClsPresentacion.h"

#include "FuncConversionYColecciones.h"
#include "clsDeclaracion.h"
#include "clsGesVal188.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsRetenedor.h"
#include "clsgestorObjetos.h"

#include "runtime/LineIO.h"
#include "runtime/Text.h"

#include <QFile>

namespace suelo {

std::vector<ColumnaPerceptor> columnasPerceptor(TESVA_MAIN& ctx)
{
    clsgestorObjetos& go = *ctx.objGestorObjetos;
    const QStringList columnas = ctx.objBDEscritura->Dtb()->fieldNames(QStringLiteral("PERCEPTOR"));
    rt::Collection propiedades;
    go.ObtenerListaPropiedades(QStringLiteral("PERCEPTOR"), propiedades);
    std::vector<ColumnaPerceptor> r;
    for (const rt::Variant& p : propiedades) {
        const QString n = p.toText();
        if (columnas.contains(n, Qt::CaseInsensitive))
            r.push_back({n, go.strTipoMemoria(QStringLiteral("PERCEPTOR"), n), go.lngNumero(QStringLiteral("PERCEPTOR"), n)});
    }
    return r;
}

namespace {
rt::Variant memoria(const ColumnaPerceptor& c, const QString& t)
{
    if (c.tipo == u"CUR")
        return curBAS_MEM_Currency(t, c.numero);
    if (c.tipo == u"LNG")
        return lngBAS_MEM(t, c.numero);
    return strBAS_MEM(t, c.numero, QStringLiteral("TXT"));
}
rt::Amount leerImporte(clsgestorObjetos& go, const char* p, const rt::Collection& o)
{
    rt::Variant v = rt::Amount();
    go.RecuperarValor(QStringLiteral("PERCEPTOR"), QString::fromLatin1(p), v, o);
    return v.asAmount();
}
} // namespace

std::int64_t entregar(TESVA_MAIN& ctx, const QString& nif, const QString& destino)
{
    clsgestorObjetos& go = *ctx.objGestorObjetos;
    clsGesVal188& val = *ctx.objGesVal188;
    const db::DatabaseRef& d = ctx.objBDEscritura->Dtb();
    const std::vector<ColumnaPerceptor> cols = columnasPerceptor(ctx);
    QStringList lista;
    for (const ColumnaPerceptor& c : cols)
        lista << QStringLiteral("R.") + c.propiedad;
    const QString sql = QStringLiteral("SELECT ") + lista.join(u',') +
                        QStringLiteral(", P.NOMBRE FROM PERCEPTOR AS R LEFT JOIN PERSONAS AS P ON P.NIF = R.NIF "
                                       "WHERE R.NIF_DEC = ? ORDER BY CASE WHEN R.COD_REP = 0 THEN P.NOMBRE ELSE "
                                       "R.NOMBRE_REP END COLLATE FOLD");
    const QString perceptor = QStringLiteral("PERCEPTOR");
    auto dec = rt::newCollection(), resumen = rt::newCollection(), otros = rt::newCollection();
    clsRetenedor(ctx).booBAS_MEM(*dec, nif);
    clsDeclaracion(ctx).booBAS_MEM(*resumen, *dec);
    go.booCrearObjeto(QStringLiteral("OTROS"), *otros);
    go.AsignarValor(QStringLiteral("OTROS"), QStringLiteral("EJERCICIO"), std::int32_t(2003), *otros);
    go.AsignarValor(QStringLiteral("OTROS"), QStringLiteral("REF_1"), nif, *otros);
    // The signature that the options give (date 1-3-04).
    for (const auto& [p, v] : {std::pair{"MODELO", "188"}, std::pair{"SOPORTE", "D"}, std::pair{"FIRMA_DIA", "1"},
                               std::pair{"FIRMA_MES", "MARZO"}, std::pair{"FIRMA_ANO", "2004"}})
        go.AsignarValor(QStringLiteral("OTROS"), QString::fromLatin1(p), QString::fromLatin1(v), *otros);
    for (const char* t : {"0", "1", "2", "6", "8"})
        go.AsignarValor(QStringLiteral("OTROS"), QStringLiteral("TIPO_REG_") + QLatin1String(t), QString::fromLatin1(t),
                        *otros);
    rt::Variant tipoContacto = QString();
    go.RecuperarValor(QStringLiteral("DECLARANTE"), QStringLiteral("TIPO_CONTACTO"), tipoContacto, *dec);
    if (rt::ucase(tipoContacto.toText()) == u"P") {
        db::Cursor c = d->query(QStringLiteral("SELECT NOM_CONTACTO, TEL_CONTACTO FROM PRESENTADOR"));
        if (c.next()) {
            go.AsignarValor(QStringLiteral("DECLARANTE"), QStringLiteral("NOM_CONTACTO"), rt::trim(c.text(0)), *dec);
            go.AsignarValor(QStringLiteral("DECLARANTE"), QStringLiteral("TEL_CONTACTO"), rt::trim(c.text(1)), *dec);
        }
    }
    rt::Collection errores;
    val.booValidarRetenedor(*dec, QStringLiteral("C"), errores);
    val.booValidarDeclaracion(*resumen, QStringLiteral("C"), errores);
    ClsPresentacion::Totales totales;
    std::int64_t lineas = 0;
    // The perceptors' lines wait in a file of their own for the declarant's.
    QFile espera(destino + QStringLiteral(".per"));
    espera.open(QIODevice::ReadWrite | QIODevice::Truncate);
    rt::Collection registros;
    db::Cursor c = d->query(sql, {rt::Variant(nif)});
    while (c.next()) {
        auto per = rt::newCollection();
        go.booCrearObjeto(perceptor, *per);
        for (std::size_t i = 0; i < cols.size(); ++i)
            go.AsignarValor(perceptor, cols[i].propiedad, memoria(cols[i], rt::trim(c.text(int(i)))), *per);
        go.AsignarValor(perceptor, QStringLiteral("NOMBRE"), rt::trim(c.text(int(cols.size()))), *per);
        rt::Variant ej = std::int32_t(0);
        go.RecuperarValor(perceptor, QStringLiteral("EJ_DEVENGO"), ej, *per);
        if (ej.asLong() == 2003)
            go.AsignarValor(perceptor, QStringLiteral("EJ_DEVENGO"), std::int32_t(0), *per);
        rt::Variant rep = QString();
        go.RecuperarValor(perceptor, QStringLiteral("COD_REP"), rep, *per);
        go.AsignarValor(perceptor, rep.toText() == u"0" ? QStringLiteral("NOMBRE_REP") : QStringLiteral("NOMBRE"),
                        QString(), *per);
        rt::Collection e;
        val.booValidarPerceptor(*per, *dec, QStringLiteral("C"), e);
        totales.sumar(leerImporte(go, "BASE_RET_IC", *per), leerImporte(go, "RET_IC", *per));
        for (const auto& [imp, signo] : {std::pair{"RDTOS_CAP_MOB", "SIGNO_RDTOS"}, std::pair{"BASE_RET_IC", "SIGNO_BASE"},
                                         std::pair{"IMP_NOINT", "SIGNO_NOINT"}}) {
            const rt::Amount a = leerImporte(go, imp, *per);
            go.AsignarValor(perceptor, QString::fromLatin1(signo), a < rt::Amount() ? QStringLiteral("N") : QStringLiteral(" "),
                            *per);
            go.AsignarValor(perceptor, QString::fromLatin1(imp), a < rt::Amount() ? -a : a, *per);
        }
        clsPerceptor(ctx).booObtenerRegistros(*dec, *per, *otros, registros);
        for (const rt::Variant& v : registros)
            rt::writeLine(espera, v.toText());
        lineas += registros.count();
        registros.clear();
        go.AsignarValor(QStringLiteral("OTROS"), QStringLiteral("BASE_RET_IC_POS"), totales.sumaPos, *otros);
        go.AsignarValor(QStringLiteral("OTROS"), QStringLiteral("TOT_PER_POS"), totales.numPos, *otros);
        go.AsignarValor(QStringLiteral("OTROS"), QStringLiteral("BASE_RET_IC_NEG"), totales.sumaNeg, *otros);
        go.AsignarValor(QStringLiteral("OTROS"), QStringLiteral("TOT_PER_NEG"), totales.numNeg, *otros);
        go.AsignarValor(QStringLiteral("OTROS"), QStringLiteral("RET_IC"), totales.sumaRet, *otros);
    }
    val.booValidarTotCalculados(*otros, *dec, QStringLiteral("C"), errores);
    rt::Collection cabecera;
    clsRetenedor(ctx).booObtenerRegistros(*dec, *resumen, *otros, cabecera);
    QFile out(destino);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const rt::Variant& v : cabecera)
        rt::writeLine(out, v.toText());
    espera.seek(0);
    while (!espera.atEnd())
        out.write(espera.read(1 << 20));
    espera.remove();
    return cabecera.count() + lineas;
}

} // namespace suelo
