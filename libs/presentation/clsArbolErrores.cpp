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

} // namespace

clsArbolErrores::clsArbolErrores() { Inicializar(); }

void clsArbolErrores::Inicializar()
{
    colErrores = rt::newCollection();
    lngNumErrores = 0;
    booDemasiadosErrores = false;
    m_enEspera.vaciar();
}

void clsArbolErrores::AgregarGrupo(const QString& p_strTexto, const QString& p_strClave, const QString& p_strClavePadre,
                                   bool p_booDesplegado, const QString& p_strTipoGrupo)
{
    const QString clave = rt::ucase(rt::trim(p_strClave)), padre = rt::ucase(rt::trim(p_strClavePadre));
    if (!padre.isEmpty())
        booSacarDeEspera(padre);
    // Waits: a large tree's group whose parent is there and whose key is new.
    if (colErrores->count() >= kGruposRetenidos && !clave.isEmpty() && !booSacarDeEspera(clave) &&
        !colErrores->contains(clave) && (padre.isEmpty() || colErrores->contains(padre))) {
        m_enEspera.agregar({p_strTexto, clave, padre, p_strTipoGrupo, p_booDesplegado});
        return;
    }
    InsertarGrupo(p_strTexto, p_strClave, p_strClavePadre, p_booDesplegado, p_strTipoGrupo);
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
    InsertarGrupo(g->texto, g->clave, g->clavePadre, g->desplegado, g->tipo);
    return true;
}

void clsArbolErrores::InsertarGrupo(const QString& p_strTexto, const QString& p_strClave, const QString& p_strClavePadre,
                                    bool p_booDesplegado, const QString& p_strTipoGrupo)
{
    auto grupo = std::make_shared<clsGrupoErrores>();
    grupo->strClave = rt::ucase(rt::trim(p_strClave));
    grupo->strClavePadre = rt::ucase(rt::trim(p_strClavePadre));
    grupo->booDesplegado = p_booDesplegado;
    grupo->strDescripcion = p_strTexto;
    grupo->strTipoGrupo = p_strTipoGrupo;
    const QString clave = grupo->strClave, padre = grupo->strClavePadre;

    // A key already in the tree keeps its first group, and the new one is linked to no parent.
    if (!rt::ignoreErrors([&] { colErrores->add(std::move(grupo), clave); })) {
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
    if (!rt::ignoreErrors([&] { grupoPadre->as<clsGrupoErrores>()->colHijos->add(clave, clave); }))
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
        m_enEspera.tomarTodos([this](GruposEnEspera::Grupo&& g) {
            InsertarGrupo(g.texto, g.clave, g.clavePadre, g.desplegado, g.tipo);
        });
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
