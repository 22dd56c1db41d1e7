#include "clsMiniGesObj.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {

QString nombre(const QString& s) { return rt::ucase(rt::trim(s)); }

void mensaje(const QString& texto, rt::BoxKind icono = rt::BoxKind::None)
{
    rt::showBox(texto, icono, QString());
}

QString noEncontrada(const QString& p, const QString& o)
{
    return QStringLiteral("No se encuentra la propiedad '") + p + QStringLiteral("' del objeto '") + o + QStringLiteral("'.");
}

// The runtime's conversion of a text to a truth value: True/False in any case, or a number.
bool aBooleano(const QString& t)
{
    const QString s = rt::trim(t);
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return rt::cdbl(s) != 0.0;
}

int posicion(const rt::Variant& v)
{
    switch (v.type()) {
    case rt::vbInteger: return v.asInteger();
    case rt::vbLong: return v.asLong();
    case rt::vbDouble: return rt::clng(v.asDouble());
    default: return rt::clng(v.toText());
    }
}

} // namespace

bool clsMiniGesObj::booAgregarObjeto(const QString& p_strNombre, const QString& p_strDescripcion, const QString& p_strTabla)
{
    return rt::trap(QStringLiteral("Agregar Objeto"), [&] {
        const QString n = nombre(p_strNombre);
        auto def = std::make_shared<rt::Collection>();
        def->add(n, QStringLiteral("OBJ_NOMBRE"));
        def->add(p_strDescripcion, QStringLiteral("OBJ_DESCRIPCION"));
        def->add(p_strTabla, QStringLiteral("OBJ_TABLA"));
        def->add(rt::newCollection(), QStringLiteral("OBJ_PROPIEDADES"));
        colObjetos.add(def, n);
    });
}

bool clsMiniGesObj::booAgregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                                        const QString& p_strDescripcion, const QString& p_strTipo, bool p_booObligatorio,
                                        const QString& p_strValorDefecto, QString& p_strCampoBD, QString& p_strSeparadorBD)
{
    const QString o = nombre(p_strObjeto), p = nombre(p_strPropiedad);
    rt::CollectionRef props;
    if (!rt::trap(QStringLiteral("Agregar Propiedad"), [&] {
            props = colObjetos.object<rt::Collection>(o)->object<rt::Collection>(QStringLiteral("OBJ_PROPIEDADES"));
        })) {
        mensaje(QStringLiteral("Antes de agregar la propiedad '") + p + QStringLiteral("', debe crear el objeto '") + o
                    + QStringLiteral("'."),
                rt::BoxKind::Information);
        return false;
    }
    const QString tipo = nombre(p_strTipo);
    if (tipo != u"STR" && tipo != u"CUR" && tipo != u"LNG" && tipo != u"BOO") {
        mensaje(QStringLiteral("La propiedad '") + p + QStringLiteral("' tiene un tipo desconocido: '") + tipo
                    + QStringLiteral("'."),
                rt::BoxKind::Information);
        return false;
    }
    rt::Variant defecto;
    if (!rt::trap(QStringLiteral("Agregar Propiedad"), [&] {
            const bool blanco = rt::trim(p_strValorDefecto).isEmpty();
            if (tipo == u"STR")
                defecto = p_strValorDefecto;
            else if (tipo == u"CUR")
                defecto = blanco ? rt::Amount() : rt::ccur(p_strValorDefecto);
            else if (tipo == u"LNG")
                defecto = blanco ? std::int32_t(0) : rt::clng(p_strValorDefecto);
            else
                defecto = blanco ? false : aBooleano(p_strValorDefecto);
        }))
        return false;
    if (rt::trim(p_strCampoBD).isEmpty())
        p_strCampoBD = p;
    if (rt::trim(p_strSeparadorBD).isEmpty())
        p_strSeparadorBD = QStringLiteral("'");
    return rt::trap(QStringLiteral("Agregar Propiedad"), [&] {
        auto def = std::make_shared<rt::Collection>();
        def->add(p, QStringLiteral("PR_NOMBRE"));
        def->add(rt::trim(p_strDescripcion), QStringLiteral("PR_DESCRIPCION"));
        def->add(tipo, QStringLiteral("PR_TIPO"));
        def->add(defecto, QStringLiteral("PR_VDEF"));
        def->add(p_booObligatorio, QStringLiteral("PR_OBLIGATORIO"));
        def->add(p_strCampoBD, QStringLiteral("PR_CAMPO_BD"));
        def->add(p_strSeparadorBD, QStringLiteral("PR_SEPARADOR_BD"));
        props->add(def, p);
    });
}

bool clsMiniGesObj::booCrearObjeto(const QString& p_strObjeto, rt::Collection& p_colValores)
{
    const QString o = nombre(p_strObjeto);
    while (p_colValores.count() > 0)
        p_colValores.remove(1);
    rt::CollectionRef props;
    if (!rt::trap(QStringLiteral("Crear Objeto"), [&] {
            props = colObjetos.object<rt::Collection>(o)->object<rt::Collection>(QStringLiteral("OBJ_PROPIEDADES"));
        })) {
        mensaje(QStringLiteral("No se encuentra la definición del objeto '") + o + QStringLiteral("'"), rt::BoxKind::Information);
        return false;
    }
    return rt::trap(QStringLiteral("Crear Objeto"), [&] {
        for (const rt::Variant& v : *props) {
            const auto def = v.as<rt::Collection>();
            p_colValores.add(def->item(QStringLiteral("PR_VDEF")), def->item(QStringLiteral("PR_NOMBRE")).asString());
        }
    });
}

bool clsMiniGesObj::booTipoCorrecto(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strTipo)
{
    rt::CollectionRef def;
    if (!rt::trap(QStringLiteral("Tipo Correcto"), [&] { def = colObjetos.object<rt::Collection>(p_strObjeto); })) {
        mensaje(QStringLiteral("El objeto '") + p_strObjeto + QStringLiteral("' no se encuentra definido."));
        return false;
    }
    rt::CollectionRef prop;
    if (!rt::trap(QStringLiteral("Tipo Correcto"), [&] {
            prop = def->object<rt::Collection>(QStringLiteral("OBJ_PROPIEDADES"))->object<rt::Collection>(p_strPropiedad);
        })) {
        mensaje(QStringLiteral("La propiedad '") + p_strPropiedad + QStringLiteral("' del objeto '") + p_strObjeto
                + QStringLiteral("' no se encuentra definida."));
        return false;
    }
    const QString tipo = prop->item(QStringLiteral("PR_TIPO")).asString();
    if (tipo != p_strTipo) {
        mensaje(QStringLiteral("El tipo de la propiedad '") + p_strPropiedad + QStringLiteral("' del objeto '") + p_strObjeto
                + QStringLiteral("' es '") + tipo + QStringLiteral("' pretende utilizarla como '") + p_strTipo
                + QStringLiteral("'"));
        return false;
    }
    return true;
}

void clsMiniGesObj::asignar(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                            const char* p_tipo, const char* p_titulo, const rt::Variant& p_valor)
{
    const QString o = nombre(p_strObjeto), p = nombre(p_strPropiedad);
    if (!booTipoCorrecto(o, p, QString::fromLatin1(p_tipo)))
        return;
    if (!rt::trap(QString::fromLatin1(p_titulo), [&] { p_colValores.remove(p); })) {
        mensaje(noEncontrada(p, o));
        return;
    }
    rt::trap(QString::fromLatin1(p_titulo), [&] { p_colValores.add(p_valor, p); });
}

rt::Variant clsMiniGesObj::leer(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                                const char* p_tipo, const char* p_titulo, bool& p_ok)
{
    const QString o = nombre(p_strObjeto), p = nombre(p_strPropiedad);
    p_ok = false;
    if (!booTipoCorrecto(o, p, QString::fromLatin1(p_tipo)))
        return {};
    rt::Variant v;
    const QString tipo = QString::fromLatin1(p_tipo);
    if (!rt::trap(QString::fromLatin1(p_titulo), [&] {
            const rt::Variant& guardado = p_colValores.item(p);
            if (tipo == u"BOO") v = guardado.asBoolean();
            else if (tipo == u"STR") v = guardado.asString();
            else if (tipo == u"CUR") v = guardado.asAmount();
            else v = guardado.asLong();
        })) {
        mensaje(noEncontrada(p, o));
        return {};
    }
    p_ok = true;
    return v;
}

void clsMiniGesObj::booValor(rt::Collection& c, const QString& o, const QString& p, bool v) { asignar(c, o, p, "BOO", "Property Let booValor", v); }
void clsMiniGesObj::strValor(rt::Collection& c, const QString& o, const QString& p, const QString& v) { asignar(c, o, p, "STR", "Property Let strValor", v); }
void clsMiniGesObj::curValor(rt::Collection& c, const QString& o, const QString& p, rt::Amount v) { asignar(c, o, p, "CUR", "Property Let curValor", v); }
void clsMiniGesObj::lngValor(rt::Collection& c, const QString& o, const QString& p, std::int32_t v) { asignar(c, o, p, "LNG", "Property Let lngValor", v); }

bool clsMiniGesObj::booValor(rt::Collection& c, const QString& o, const QString& p)
{
    bool ok;
    const rt::Variant v = leer(c, o, p, "BOO", "Property get booValor", ok);
    return ok && v.asBoolean();
}

QString clsMiniGesObj::strValor(rt::Collection& c, const QString& o, const QString& p)
{
    bool ok;
    const rt::Variant v = leer(c, o, p, "STR", "Property get strValor", ok);
    return ok ? v.asString() : QString();
}

rt::Amount clsMiniGesObj::curValor(rt::Collection& c, const QString& o, const QString& p)
{
    bool ok;
    const rt::Variant v = leer(c, o, p, "CUR", "Property get curValor", ok);
    return ok ? v.asAmount() : rt::Amount();
}

std::int32_t clsMiniGesObj::lngValor(rt::Collection& c, const QString& o, const QString& p)
{
    bool ok;
    const rt::Variant v = leer(c, o, p, "LNG", "Property get lngValor", ok);
    return ok ? v.asLong() : 0;
}

QString clsMiniGesObj::strObjetoTabla(const QString& p_strObjeto)
{
    QString t;
    rt::trap(QStringLiteral("Tabla del objeto"),
             [&] { t = colObjetos.object<rt::Collection>(p_strObjeto)->item(QStringLiteral("OBJ_TABLA")).asString(); });
    return t;
}

rt::CollectionRef clsMiniGesObj::colPropiedades(const QString& p_strObjeto)
{
    auto lista = rt::newCollection();
    rt::trap(QStringLiteral("Obtener colPropiedades"), [&] {
        const auto props = colObjetos.object<rt::Collection>(p_strObjeto)->object<rt::Collection>(QStringLiteral("OBJ_PROPIEDADES"));
        for (const rt::Variant& v : *props)
            lista->add(v.as<rt::Collection>()->item(QStringLiteral("PR_NOMBRE")));
    });
    return lista;
}

QString clsMiniGesObj::atributo(const QString& p_strObjeto, const rt::Variant& p_strPropiedad, const char* p_clave,
                                const char* p_titulo)
{
    QString r;
    rt::trap(QString::fromLatin1(p_titulo), [&] {
        const auto props = colObjetos.object<rt::Collection>(p_strObjeto)->object<rt::Collection>(QStringLiteral("OBJ_PROPIEDADES"));
        const auto prop = p_strPropiedad.isString() ? props->object<rt::Collection>(p_strPropiedad.asString())
                                                    : props->object<rt::Collection>(posicion(p_strPropiedad));
        const rt::Variant& v = prop->item(QString::fromLatin1(p_clave));
        r = v.type() == rt::vbBoolean ? (v.asBoolean() ? QStringLiteral("True") : QStringLiteral("False")) : v.toText();
    });
    return r;
}

QString clsMiniGesObj::strPropiedadDescripcion(const QString& o, const rt::Variant& p)
{
    return atributo(o, p, "PR_DESCRIPCION", "Descripción de Propiedad");
}
QString clsMiniGesObj::strPropiedadCampoBD(const QString& o, const QString& p)
{
    return atributo(o, p, "PR_CAMPO_BD", "Campo BD de Propiedad");
}
QString clsMiniGesObj::strPropiedadSeparadorBD(const QString& o, const QString& p)
{
    return atributo(o, p, "PR_SEPARADOR_BD", "Separador BD de Propiedad");
}
QString clsMiniGesObj::booPropiedadObligatorio(const QString& o, const QString& p)
{
    return atributo(o, p, "PR_OBLIGATORIO", "Obligatoriedad de la propiedad");
}
QString clsMiniGesObj::strPropiedadTipo(const QString& o, const QString& p)
{
    return atributo(o, p, "PR_TIPO", "Tipo de Propiedad");
}
