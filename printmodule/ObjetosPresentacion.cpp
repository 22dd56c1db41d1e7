#include "ObjetosPresentacion.h"

#include "ValoresDatos.h"

#include "FuncConversionObjetos.h"
#include "FuncConversionYColecciones.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

#include <array>
#include <vector>

bool booMAO_MEM_Boolean(const QString& p_strTexto)
{
    const QString t = rt::ucase(rt::trim(p_strTexto));
    return t == u"S" || t == u"X";
}

std::int32_t lngMAO_MEM_Long(const QString& p_strTexto)
{
    return lngPAN_MEM(p_strTexto);
}

QString strMAO_MEM_String(const QString& p_strTexto)
{
    return rt::trim(p_strTexto);
}

rt::Amount curMAO_MEM_Currency(const QString& p_strTexto)
{
    QString t = p_strTexto;
    t.replace(u'.', u',');
    return curPAN_MEM_Currency(t, 2);
}

namespace FuncionesEspecialesObjetos {

namespace {
// What the per-record moves need of each property of a kind, read once per edition of the
// object manager: its name and folded key, its memory type and its box number.
enum class TipoMemoria : char { CUR, BOO, LNG, STR, Otro };

struct PropiedadPlan {
    QString nombre;
    rt::CollectionKey clave;
    TipoMemoria tipo = TipoMemoria::Otro;
    std::int32_t partida = 0;
    QString clavePartida;  // "K_" + the box number, when there is one
};

struct PlanObjeto {
    std::uint64_t edicion = 0;
    QString objeto;
    std::vector<PropiedadPlan> propiedades;
    rt::Collection indice;  // 0-based place in `propiedades` under each property name
};

TipoMemoria tipoMemoria(const QString& p_strTipo)
{
    if (p_strTipo == u"CUR")
        return TipoMemoria::CUR;
    if (p_strTipo == u"BOO")
        return TipoMemoria::BOO;
    if (p_strTipo == u"LNG")
        return TipoMemoria::LNG;
    if (p_strTipo == u"STR")
        return TipoMemoria::STR;
    return TipoMemoria::Otro;
}

void llenarPlan(const clsgestorObjetos& g, const QString& p_strObjeto, PlanObjeto& p_Plan)
{
    p_Plan.edicion = g.edicion();
    p_Plan.objeto = p_strObjeto;
    p_Plan.propiedades.clear();
    p_Plan.indice.clear();
    rt::Collection lista;
    g.ObtenerListaPropiedades(p_strObjeto, lista);
    p_Plan.propiedades.reserve(std::size_t(lista.count()));
    for (const rt::Variant& v : lista) {
        PropiedadPlan pr;
        pr.nombre = v.toText();
        pr.clave = rt::CollectionKey(pr.nombre);
        pr.tipo = tipoMemoria(g.strTipoMemoria(p_strObjeto, pr.nombre));
        pr.partida = g.lngPartida(p_strObjeto, pr.nombre);
        if (pr.partida > 0)
            pr.clavePartida = QStringLiteral("K_") + QString::number(pr.partida);
        if (!p_Plan.indice.contains(pr.nombre))
            p_Plan.indice.add(rt::Variant(std::int32_t(p_Plan.propiedades.size())), pr.nombre);
        p_Plan.propiedades.push_back(std::move(pr));
    }
}

// The plan of a kind for the manager's current edition; the last few are kept. A manager
// with no edition yet gets a plan read afresh each time.
thread_local std::array<PlanObjeto, 4> planes;
thread_local std::size_t siguiente = 0;

const PlanObjeto* planHecho(const clsgestorObjetos& g, const QString& p_strObjeto)
{
    if (g.edicion() == 0)
        return nullptr;
    for (const PlanObjeto& p : planes)
        if (p.edicion == g.edicion() && p.objeto == p_strObjeto)
            return &p;
    return nullptr;
}

const PlanObjeto& plan(const clsgestorObjetos& g, const QString& p_strObjeto)
{
    thread_local PlanObjeto suelto;
    if (g.edicion() == 0) {
        llenarPlan(g, p_strObjeto, suelto);
        return suelto;
    }
    if (const PlanObjeto* p = planHecho(g, p_strObjeto))
        return *p;
    PlanObjeto& nuevo = planes[siguiente++ % planes.size()];
    llenarPlan(g, p_strObjeto, nuevo);
    return nuevo;
}

rt::Variant valorMemoria(TipoMemoria p_Tipo, const QString& p_strTexto)
{
    switch (p_Tipo) {
    case TipoMemoria::CUR:
        return curMAO_MEM_Currency(p_strTexto);
    case TipoMemoria::BOO:
        return booMAO_MEM_Boolean(p_strTexto);
    case TipoMemoria::LNG:
        return lngMAO_MEM_Long(p_strTexto);
    default:
        return strMAO_MEM_String(p_strTexto);
    }
}

} // namespace

rt::VarType tipoMemoriaSabido(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                              const QString& p_strPropiedad)
{
    rt::VarType r = rt::vbEmpty;
    rt::ignoreErrors([&] {
        // Only a kind the manager has gets a plan here: any other is the manager's to report.
        const PlanObjeto* hecho = planHecho(p_GestorObjetos, p_strObjeto);
        if (!hecho && (p_GestorObjetos.edicion() == 0 || !p_GestorObjetos.Objetos().contains(p_strObjeto)))
            return;
        const PlanObjeto& pl = hecho ? *hecho : plan(p_GestorObjetos, p_strObjeto);
        const rt::Variant* v = pl.indice.find(p_strPropiedad);
        if (!v)
            return;
        switch (pl.propiedades[std::size_t(v->asLong())].tipo) {
        case TipoMemoria::CUR: r = rt::vbCurrency; break;
        case TipoMemoria::BOO: r = rt::vbBoolean; break;
        case TipoMemoria::LNG: r = rt::vbLong; break;
        case TipoMemoria::STR: r = rt::vbString; break;
        case TipoMemoria::Otro: break;
        }
    });
    return r;
}

bool booAgregarObjeto(const clsgestorObjetos& p_GestorObjetos, const QString& p_strNombre, rt::Collection& p_colDatos)
{
    bool ok = false;
    rt::trap(QStringLiteral("Agregar Objeto"), [&] {
        const QString clave = rt::ucase(rt::trim(p_strNombre));
        auto objeto = rt::newCollection();
        if (!p_GestorObjetos.booCrearObjeto(clave, *objeto))
            return;
        p_colDatos.add(objeto, clave);
        ok = true;
    });
    return ok;
}

bool booExistePropiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const rt::Collection& p_MAO)
{
    const rt::Variant* o = p_MAO.find(p_strObjeto);
    if (!o)
        return false;
    const auto campos = o->as<rt::Collection>();
    return campos && campos->contains(p_strPropiedad);
}

bool booMAO_MEM(const clsgestorObjetos& p_GestorObjetos, const rt::Collection& p_MAO, rt::Collection& p_colDatos,
                const QString& p_strObjeto)
{
    const QString titulo = QStringLiteral("MAO->MEM");
    const PlanObjeto* pl = nullptr;
    bool ok = rt::trap(titulo, [&] { pl = &plan(p_GestorObjetos, p_strObjeto); });
    if (!pl)
        return ok;
    // The object's fields in the MAO, found once; an entry that is no collection of fields
    // fails each property as it comes, below.
    std::shared_ptr<rt::Collection> campos;
    bool camposValidos = true;
    try {
        if (const rt::Variant* o = p_MAO.find(p_strObjeto))
            campos = o->as<rt::Collection>();
    } catch (...) {
        camposValidos = false;
    }
    // The data set's object, found once; a data set without it fails each property that the
    // record carries, below.
    rt::Collection* destino = nullptr;
    rt::ignoreErrors([&] { destino = &ValoresDatos::objeto(p_colDatos, p_strObjeto); });
    // Each value stored replaces the property's entry and goes to the end, in the order of
    // the properties: the entries are replaced in place and moved once at the end.
    std::vector<int> movidas;
    int cursor = 0;  // the split record holds the fields in the order of the properties
    for (const PropiedadPlan& pr : pl->propiedades) {
        ok = rt::trap(titulo, [&] {
                 if (!camposValidos && !booExistePropiedad(p_strObjeto, pr.nombre, p_MAO))
                     return;
                 const rt::Variant* campo = campos ? campos->findFrom(pr.clave, cursor) : nullptr;
                 if (!campo)
                     return;
                 rt::Variant valor = valorMemoria(pr.tipo, campo->toText());
                 const int posicion = destino && pr.tipo != TipoMemoria::Otro ? destino->indexOf(pr.clave) : 0;
                 if (posicion == 0) {
                     // Every other case as the manager assigns it, with its boxes.
                     if (!movidas.empty()) {
                         destino->moveToEnd(movidas);
                         movidas.clear();
                     }
                     p_GestorObjetos.AsignarValor(p_strObjeto, pr.nombre, valor,
                                                  ValoresDatos::objeto(p_colDatos, p_strObjeto));
                     return;
                 }
                 rt::Variant& actual = destino->itemRef(posicion);
                 if (actual.type() != valor.type()) {
                     if (!movidas.empty()) {
                         destino->moveToEnd(movidas);
                         movidas.clear();
                     }
                     p_GestorObjetos.AsignarValor(p_strObjeto, pr.nombre, valor, *destino);
                     return;
                 }
                 actual = std::move(valor);
                 movidas.push_back(posicion);
             }) && ok;
    }
    if (!movidas.empty())
        ok = rt::trap(titulo, [&] { destino->moveToEnd(movidas); }) && ok;
    return ok;
}

bool booObtenerImportesEspeciales(const clsgestorObjetos& p_GestorObjetos, const rt::Collection& p_colDatos,
                                  const QString& p_strObjeto, rt::Collection& p_MAC)
{
    const QString titulo = QStringLiteral("Obtener Importes Especiales");
    const PlanObjeto* pl = nullptr;
    bool ok = rt::trap(titulo, [&] { pl = &plan(p_GestorObjetos, p_strObjeto); });
    if (!pl)
        return ok;
    const rt::Collection* valores = nullptr;
    rt::ignoreErrors([&] { valores = &ValoresDatos::objeto(p_colDatos, p_strObjeto); });
    int cursor = 0;  // the object holds its values in the order of its properties
    for (const PropiedadPlan& pr : pl->propiedades) {
        if (pr.partida <= 0)
            continue;
        ok = rt::trap(titulo, [&] {
                 const rt::Variant* v = valores && pr.tipo == TipoMemoria::CUR ? valores->findFrom(pr.clave, cursor)
                                                                                 : nullptr;
                 const rt::Amount importe =
                     v && v->type() == rt::vbCurrency
                         ? v->asAmount()
                         : ValoresDatos::curLeer(p_GestorObjetos, p_colDatos, p_strObjeto, pr.nombre);
                 p_MAC.add(strMEM_FIC_Currency(importe, 0), pr.clavePartida);
             }) && ok;
    }
    return ok;
}

QString strAñadirDomicilio(const QString& p_strDomicilio, const QString& p_strParte, const QString& p_strSeparador,
                           bool p_booCortar)
{
    QString candidato = p_strDomicilio;
    rt::trap(QStringLiteral("Añadir Domicilio"), [&] {
        if (!p_strParte.isEmpty())
            candidato = p_strDomicilio.isEmpty() ? p_strParte : p_strDomicilio + p_strSeparador + p_strParte;
        if (candidato.size() <= kLimiteDomicilio)
            return;
        if (!p_booCortar) {
            candidato = p_strDomicilio;
            return;
        }
        candidato = candidato.left(kLimiteDomicilio);
        if (candidato.endsWith(u','))
            candidato.chop(1);
    });
    return candidato;
}

} // namespace FuncionesEspecialesObjetos
