#include "ClsGestorTipos.h"

#include "BFG_BAS.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

namespace {
// A per-type answer: the type looked up by key; a missing type shows the box and gives `falta`.
template <class T, class F>
T consulta(const rt::Collection& tipos, const QString& tipo, const QString& titulo, T falta, F&& f)
{
    T r = falta;
    rt::trap(titulo, [&] { r = f(*tipos.object<ClsTipo>(tipo)); });
    return r;
}
} // namespace

bool ClsGestorTipos::booCargar(const db::DatabaseRef& p_Dtb)
{
    const QString titulo = QStringLiteral("Cargar");
    rt::Collection filas;
    if (!booBAS_CargarColeccion(p_Dtb, filas, QStringLiteral("SELECT * FROM ") + strNombre
                                                  + QStringLiteral("_REGISTROS_TRATABLES"), 0))
        return false;
    bool ok = true;
    for (int i = 1; i <= filas.count(); ++i) {
        const auto fila = filas.object<rt::Collection>(i);
        auto t = std::make_shared<ClsTipo>();
        const auto campo = [&](const char* nombre, QString& destino) {
            ok &= rt::trap(titulo, [&] { destino = fila->item(QLatin1String(nombre)).toText(); });
        };
        campo("TIPO_REG", t->strTipo);
        campo("PADRE_COLECTIVA", t->strTipoPadreColectivo);
        campo("PADRE_INDIVIDUAL", t->strTipoPadreIndividual);
        QString exclusivo;
        campo("EXCLUSIVO_COLECTIVAS", exclusivo);
        t->booExclusivoColectivas = rt::trim(exclusivo).toUpper() == QLatin1String("S");
        campo("CAMPO_CONTENIDO", t->strCampoContenido);
        campo(strIdioma == QLatin1String("C") ? "DES_CAS" : "DES_EUS", t->strDescripcion);
        if (t->strTipoPadreColectivo == t->strTipo)
            t->strTipoPadreColectivo.clear();
        if (t->strTipoPadreIndividual == t->strTipo)
            t->strTipoPadreIndividual.clear();
        ok &= rt::trap(titulo, [&] { colTipos.add(rt::Variant(rt::ObjectRef(t)), t->strTipo); });
    }
    return ok;
}

QString ClsGestorTipos::strObtenerTipoPadre(const QString& p_strTipo) const
{
    return consulta(colTipos, p_strTipo, QStringLiteral("Obtener Tipo Padre"), QString(), [this](const ClsTipo& t) {
        return booFicheroColectivo ? t.strTipoPadreColectivo : t.strTipoPadreIndividual;
    });
}

QString ClsGestorTipos::strObtenerCampoContenido(const QString& p_strTipo) const
{
    return consulta(colTipos, p_strTipo, QStringLiteral("Obtener Campo Contenido"), QString(),
                    [](const ClsTipo& t) { return t.strCampoContenido; });
}

QString ClsGestorTipos::strObtenerDescripcion(const QString& p_strTipo) const
{
    return consulta(colTipos, p_strTipo, QStringLiteral("Obtener Descripcion"), QString(),
                    [](const ClsTipo& t) { return t.strDescripcion; });
}

bool ClsGestorTipos::booExclusivoColectivas(const QString& p_strTipo) const
{
    return consulta(colTipos, p_strTipo, QString(), false, [](const ClsTipo& t) { return t.booExclusivoColectivas; });
}

void ClsGestorTipos::strValorUltimaInsercion(const QString& p_strTipo, const QString& p_strValor)
{
    rt::trap(QStringLiteral("Actualizar Valor"),
             [&] { colTipos.object<ClsTipo>(p_strTipo)->strUltimoValorIns = p_strValor; });
}

QString ClsGestorTipos::strValorUltimaInsercion(const QString& p_strTipo) const
{
    return consulta(colTipos, p_strTipo, QStringLiteral("Actualizar Valor"), QString(),
                    [](const ClsTipo& t) { return t.strUltimoValorIns; });
}

std::shared_ptr<ClsTipo> ClsGestorTipos::tipo(const QString& p_strTipo) const
{
    const rt::Variant* v = colTipos.find(p_strTipo);
    return v ? v->as<ClsTipo>() : nullptr;
}
