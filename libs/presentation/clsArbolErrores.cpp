#include "clsArbolErrores.h"

#include "F_ARBOL_ERRORES.h"
#include "F_AVANCE.h"
#include "clsGesMSG.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "ui/Hourglass.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

bool hayVentanas() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Keeps the entries of `coleccion` that `quitar` does not name by position (1-based), with
// their keys and order, in one pass: removing one by one from the middle would move the
// later entries each time.
void quitarPosiciones(rt::Collection& coleccion, const std::vector<bool>& quitar)
{
    rt::Collection quedan;
    quedan.reserve(coleccion.count());
    for (int i = 1; i <= coleccion.count(); ++i) {
        if (std::size_t(i - 1) < quitar.size() && quitar[std::size_t(i - 1)])
            continue;
        if (const QString* clave = coleccion.keyAt(i))
            quedan.add(coleccion.item(i), *clave);
        else
            quedan.add(coleccion.item(i));
    }
    coleccion = std::move(quedan);
}

// Adds the member under its key where it keeps `c` in increasing order of its members' orders
// (`ordenDe` a place, 1-based): after every member that came before it. A member that came after
// all the others, as nearly every one does, is appended without a search.
template <class F>
void agregarEnOrden(rt::Collection& c, rt::Variant&& miembro, const QString& clave, std::int64_t orden, F ordenDe)
{
    const int n = c.count();
    if (n == 0 || ordenDe(n) <= orden) {
        c.add(std::move(miembro), clave);
        return;
    }
    int desde = 1, hasta = n;  // the first place whose member came after it
    while (desde < hasta) {
        const int medio = desde + (hasta - desde) / 2;
        if (ordenDe(medio) > orden)
            hasta = medio;
        else
            desde = medio + 1;
    }
    c.addBefore(miembro, &clave, desde);
}

// Puts the members of `c`, with their keys, in increasing order of `ordenDe` (a place, 1-based);
// members of one order keep their places. A collection in order already is left as it is.
template <class F>
void ordenar(rt::Collection& c, F ordenDe)
{
    std::vector<std::pair<std::int64_t, int>> orden;
    orden.reserve(std::size_t(c.count()));
    bool enOrden = true;
    for (int i = 1; i <= c.count(); ++i) {
        orden.emplace_back(ordenDe(i), i);
        enOrden = enOrden && (i == 1 || orden[std::size_t(i - 2)].first <= orden.back().first);
    }
    if (enOrden)
        return;
    std::stable_sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    rt::Collection ordenada;
    ordenada.reserve(c.count());
    for (const auto& par : orden) {
        if (const QString* clave = c.keyAt(par.second))
            ordenada.add(c.item(par.second), *clave);
        else
            ordenada.add(c.item(par.second));
    }
    c = std::move(ordenada);
}

} // namespace

clsArbolErrores::clsArbolErrores() { Inicializar(); }

void clsArbolErrores::Inicializar()
{
    colErrores = rt::newCollection();
    lngNumErrores = 0;
    booDemasiadosErrores = false;
    m_enEspera.vaciar();
    m_lngAgregados = 0;
}

void clsArbolErrores::AgregarGrupo(const QString& p_strTexto, const QString& p_strClave, const QString& p_strClavePadre,
                                   bool p_booDesplegado, const QString& p_strTipoGrupo)
{
    const QString clave = rt::ucase(rt::trim(p_strClave)), padre = rt::ucase(rt::trim(p_strClavePadre));
    const GruposEnEspera::Grupo grupo{p_strTexto, clave, padre, p_strTipoGrupo, p_booDesplegado, ++m_lngAgregados};
    if (!padre.isEmpty())
        booSacarDeEspera(padre);
    // Waits: a large tree's group whose parent is there and whose key is new.
    if (colErrores->count() >= kGruposRetenidos && !clave.isEmpty() && !booSacarDeEspera(clave) &&
        !colErrores->contains(clave) && (padre.isEmpty() || colErrores->contains(padre))) {
        m_enEspera.agregar(grupo);
        return;
    }
    InsertarGrupo(grupo, true);
}

void clsArbolErrores::SoltarGrupoVacio(const QString& p_strClave)
{
    m_enEspera.tomar(rt::ucase(rt::trim(p_strClave)));
}

bool clsArbolErrores::booSacarDeEspera(const QString& p_strClave)
{
    const std::optional<GruposEnEspera::Grupo> g = m_enEspera.tomar(p_strClave);
    if (!g)
        return false;
    InsertarGrupo(*g, true);
    return true;
}

void clsArbolErrores::SacarTodosDeEspera()
{
    // Each joins last, and the tree and the children of each parent that gained some are put
    // back in order once: as many groups as there are, each placed in turn would move the
    // others every time.
    QSet<QString> padres;
    m_enEspera.tomarTodos([&](GruposEnEspera::Grupo&& g) {
        if (!g.clavePadre.isEmpty())
            padres.insert(g.clavePadre);
        InsertarGrupo(g, false);
    });
    rt::Collection& grupos = *colErrores;
    rt::ignoreErrors([&] { ordenar(grupos, [&](int i) { return grupos.object<clsGrupoErrores>(i)->lngOrden; }); });
    for (const QString& clave : std::as_const(padres))
        rt::ignoreErrors([&] {
            if (const rt::Variant* padre = grupos.find(clave)) {
                rt::Collection& hijos = *padre->as<clsGrupoErrores>()->colHijos;
                ordenar(hijos, [&](int i) { return lngOrdenDe(hijos.item(i).toText()); });
            }
        });
}

std::int64_t clsArbolErrores::lngOrdenDe(const QString& p_strClave) const
{
    const rt::Variant* grupo = colErrores->find(p_strClave);
    const auto g = grupo && grupo->objectIf() ? std::dynamic_pointer_cast<clsGrupoErrores>(grupo->asObject()) : nullptr;
    return g ? g->lngOrden : 0;
}

void clsArbolErrores::InsertarGrupo(const GruposEnEspera::Grupo& p_grupo, bool p_booEnOrden)
{
    auto grupo = std::make_shared<clsGrupoErrores>();
    grupo->strClave = rt::ucase(rt::trim(p_grupo.clave));
    grupo->strClavePadre = rt::ucase(rt::trim(p_grupo.clavePadre));
    grupo->booDesplegado = p_grupo.desplegado;
    grupo->strDescripcion = p_grupo.texto;
    grupo->strTipoGrupo = p_grupo.tipo;
    grupo->lngOrden = p_grupo.orden;
    const QString clave = grupo->strClave, padre = grupo->strClavePadre;
    const std::int64_t orden = p_grupo.orden;
    rt::Collection& grupos = *colErrores;

    // A key already in the tree keeps its first group, and the new one is linked to no parent.
    if (!rt::ignoreErrors([&] {
            if (p_booEnOrden)
                agregarEnOrden(grupos, std::move(grupo), clave, orden,
                               [&](int i) { return grupos.object<clsGrupoErrores>(i)->lngOrden; });
            else
                grupos.add(std::move(grupo), clave);
        })) {
        rt::showBox(QStringLiteral("Ya existe un grupo de errores con la clave '") + clave + u'\'', rt::BoxKind::None,
                    QString());
        return;
    }
    if (padre.isEmpty())
        return;
    const rt::Variant* grupoPadre = colErrores->find(padre);
    if (!grupoPadre) {
        // The group stays in the tree, under no parent.
        rt::showBox(QStringLiteral("No existe el grupo padre '") + padre + u'\'', rt::BoxKind::None, QString());
        return;
    }
    if (!rt::ignoreErrors([&] {
            rt::Collection& hijos = *grupoPadre->as<clsGrupoErrores>()->colHijos;
            if (p_booEnOrden)
                agregarEnOrden(hijos, rt::Variant(clave), clave, orden,
                               [&](int i) { return lngOrdenDe(hijos.item(i).toText()); });
            else
                hijos.add(clave, clave);
        }))
        rt::showBox(QStringLiteral("Ya existe un grupo de errores con la clave '") + clave + u'\'', rt::BoxKind::None,
                    QString());
}

bool clsArbolErrores::booAgregarError(const QString& p_strClaveGrupo, const QString& p_strDescripcion,
                                      const QString& p_strCampo, const QString& p_strValor)
{
    if (!(lngNumErrores < lngNumeroMaximoErrores)) {
        booDemasiadosErrores = true;
        return true;
    }
    booSacarDeEspera(rt::ucase(p_strClaveGrupo));
    const rt::Variant* grupo = colErrores->find(p_strClaveGrupo);
    clsGrupoErroresRef g;
    if (grupo && grupo->objectIf())
        g = std::dynamic_pointer_cast<clsGrupoErrores>(grupo->asObject());
    if (!g) {
        rt::showBox(QStringLiteral("No existe el grupo de errores '") + p_strClaveGrupo + u'\'', rt::BoxKind::None,
                    QString());
        return false;
    }
    g->AgregarError(p_strDescripcion, p_strCampo, p_strValor);
    ++lngNumErrores;
    return true;
}

void clsArbolErrores::AgregarColeccionErrores(const QString& p_strClaveGrupo, rt::Collection& p_colErrores)
{
    rt::trap(QStringLiteral("AgregarColeccionErrores"), [&] {
        for (int i = 1; i <= p_colErrores.count(); ++i) {
            const auto entrada = p_colErrores.object<rt::Collection>(i);
            while (entrada->count() < 3)
                entrada->add(QString());
            if (!booAgregarError(p_strClaveGrupo, entrada->item(1).toText(), entrada->item(2).toText(),
                                 entrada->item(3).toText()))
                return;
        }
    });
}

void clsArbolErrores::MostrarVentana(clsGesMSG& p_objGesMensajes, bool p_booEliminarNodosVacios)
{
    if (colErrores->isEmpty() && m_enEspera.vacio())
        return;
    if (p_booEliminarNodosVacios) {
        ui::showHourglass();
        EliminarNodosVacios(p_objGesMensajes);
        ui::showNormalPointer();
    } else {
        SacarTodosDeEspera();
    }
    if (!hayVentanas())
        return;
    rt::ignoreErrors([&] {
        F_ARBOL_ERRORES ventana;
        ventana.objGestorMensajes = &p_objGesMensajes;
        ventana.colErrores = colErrores;
        ventana.exec();
    });
}

void clsArbolErrores::EliminarNodosVacios(clsGesMSG& p_objGesMensajes)
{
    const QString titulo = QStringLiteral("Eliminar Nodos Vacios");
    // Without windows (a headless run) the bar is a model that shows nothing.
    std::unique_ptr<ModeloAvance> avance;
    F_AVANCE* ventana = nullptr;
    if (hayVentanas()) {
        auto f = std::make_unique<F_AVANCE>();
        ventana = f.get();
        avance = std::move(f);
    } else {
        avance = std::make_unique<ModeloAvance>();
    }
    avance->setStrCancelar(p_objGesMensajes.strMensaje(QStringLiteral("M_CANCELAR")));
    avance->setStrTitulo(p_objGesMensajes.strMensaje(QStringLiteral("M_GENERANDO_INFORME")));
    avance->lngIncremento = 1;
    avance->lngMaximo = 100000;
    avance->lngMinimo = 1;
    avance->booAutoReverse = true;
    if (ventana)
        ventana->Mostrar();
    const QString espere = p_objGesMensajes.strMensaje(QStringLiteral("M_ESPERE"));
    // The waiting groups hold no entry and no child: they go with the other empty ones.
    m_enEspera.vaciar();

    struct Pendiente {
        int posicion;  // in colErrores, 1-based
        QString clave, clavePadre;
    };
    bool fallo = false;
    while (!fallo) {
        // Held for the pass: the events that every step lets run may replace the tree's groups.
        const rt::CollectionRef tenidos = colErrores;
        rt::Collection& grupos = *tenidos;
        std::vector<Pendiente> pendientes;
        fallo |= !rt::trap(titulo, [&] {
            for (int i = 1; i <= grupos.count(); ++i) {
                const auto g = grupos.object<clsGrupoErrores>(i);
                if (g->colHijos->isEmpty() && g->colErrores->isEmpty())
                    pendientes.push_back({i, g->strClave, g->strClavePadre});
                avance->Avanzar(espere);
            }
        });
        if (pendientes.empty())
            break;

        // Unlink them from their parents; each parent's child keys are rebuilt once.
        struct Hijos {
            clsGrupoErroresRef padre;
            std::vector<bool> quitar;
        };
        QHash<clsGrupoErrores*, Hijos> hijosQuitados;
        clsGrupoErroresRef padre;  // the siblings of one parent come one after another
        for (const Pendiente& p : pendientes) {
            if (!p.clavePadre.isEmpty())
                fallo |= !rt::trap(titulo, [&] {
                    if (!padre || padre->strClave != p.clavePadre)
                        padre = grupos.object<clsGrupoErrores>(p.clavePadre);
                    const int at = padre->colHijos->indexOf(rt::ucase(rt::trim(p.clave)));
                    if (at == 0) {
                        padre->EliminarHijo(p.clave);  // shows why
                        return;
                    }
                    Hijos& hijos = hijosQuitados[padre.get()];
                    hijos.padre = padre;
                    std::vector<bool>& quitar = hijos.quitar;
                    if (quitar.size() < std::size_t(at))
                        quitar.resize(std::size_t(padre->colHijos->count()), false);
                    quitar[std::size_t(at - 1)] = true;
                });
            avance->Avanzar(espere);
        }
        for (const Hijos& h : std::as_const(hijosQuitados))
            quitarPosiciones(*h.padre->colHijos, h.quitar);

        // Then take them out of the tree, in one pass over it.
        std::vector<bool> quitar(std::size_t(grupos.count()), false);
        for (const Pendiente& p : pendientes) {
            if (std::size_t(p.posicion) <= quitar.size())
                quitar[std::size_t(p.posicion - 1)] = true;
            avance->Avanzar(espere);
        }
        fallo |= !rt::trap(titulo, [&] { quitarPosiciones(grupos, quitar); });
    }
    avance->Descargar(false);
}
