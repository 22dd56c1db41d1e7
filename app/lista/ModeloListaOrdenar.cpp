#include "ModeloListaOrdenar.h"

#include "clsControlLista.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Fold.h"

#include <algorithm>

namespace {
void aviso(const QString& titulo)
{
    rt::showBox(rt::currentError().description, rt::BoxKind::Information, titulo);
}
} // namespace

int ModeloListaOrdenar::buscar(const std::vector<Elemento>& lista, const QString& texto)
{
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (lista[i].texto.startsWith(texto, Qt::CaseInsensitive))
            return int(i);
    return -1;
}

bool ModeloListaOrdenar::booCampoOrdenable(const QString& caption) const
{
    if (!m_camposOrdenables)
        return false;
    for (const rt::Variant& v : *m_camposOrdenables)
        if (v.toText() == caption)
            return true;
    return false;
}

void ModeloListaOrdenar::ordenarDisponibles()
{
    std::stable_sort(m_disponibles.begin(), m_disponibles.end(), [&](const Elemento& a, const Elemento& b) {
        const int c = rt::foldCompare(a.texto, b.texto);
        return m_ascendente ? c < 0 : c > 0;
    });
}

void ModeloListaOrdenar::anadirDisponible(const QString& texto)
{
    m_disponibles.push_back({texto, 0, false});
    ordenarDisponibles();
}

void ModeloListaOrdenar::Cargar(const rt::CollectionRef& colDefinicion, const rt::CollectionRef& camposOrdenables,
                                const rt::CollectionRef& orden, bool booOrdenEstablecido)
{
    m_camposOrdenables = camposOrdenables;
    m_disponibles.clear();
    m_orden.clear();
    m_mapa.clear();
    if (colDefinicion) {
        for (const rt::Variant& v : *colDefinicion) {
            try {
                auto d = v.as<clsControlLista>();
                const QString caption = d->strEtiqueta();
                if (!booCampoOrdenable(caption))
                    continue;
                if (!booOrdenEstablecido && !caption.isEmpty())
                    m_disponibles.push_back({caption, 0, false});
                auto entrada = rt::newCollection();
                entrada->add(caption, QStringLiteral("DESCRIPCION"));
                entrada->add(d->strOrigenDato(), QStringLiteral("CAMPO_BD"));
                m_mapa.add(rt::Variant(entrada), caption);
            } catch (...) {
                aviso(QStringLiteral("Carga de Pantalla"));
            }
        }
    }
    if (booOrdenEstablecido && orden)
        CargarOrden(orden);
    ordenarDisponibles();
}

void ModeloListaOrdenar::CargarOrden(const rt::CollectionRef& orden)
{
    for (const rt::Variant& v : *orden) {
        try {
            auto e = v.as<rt::Collection>();
            const QString campo = e->item(QStringLiteral("CAMPO")).toText();
            const QString tipo = e->item(QStringLiteral("TIPO_ORDEN")).toText();
            for (const rt::Variant& m : m_mapa) {
                auto entrada = m.as<rt::Collection>();
                if (entrada->item(QStringLiteral("CAMPO_BD")).toText() != campo)
                    continue;
                const QString caption = entrada->item(QStringLiteral("DESCRIPCION")).toText();
                if (!caption.isEmpty())
                    m_orden.push_back({caption, tipo == u"ASC" ? 1 : tipo == u"DESC" ? 2 : 0, false});
                break;
            }
        } catch (...) {
            aviso(QStringLiteral("Carga de Pantalla"));
        }
    }
    for (const rt::Variant& m : m_mapa) {
        const QString caption = m.as<rt::Collection>()->item(QStringLiteral("DESCRIPCION")).toText();
        if (!caption.isEmpty() && localizar(m_orden, caption) < 0)
            m_disponibles.push_back({caption, 0, false});
    }
}

void ModeloListaOrdenar::CargarCampos(const rt::CollectionRef& camposOrdenables, const rt::CollectionRef& orden,
                                      bool booOrdenEstablecido)
{
    m_camposOrdenables = camposOrdenables;
    m_disponibles.clear();
    m_orden.clear();
    m_mapa.clear();
    if (camposOrdenables) {
        for (const rt::Variant& v : *camposOrdenables) {
            try {
                auto c = v.as<rt::Collection>();
                const rt::Variant* d = c->find(QStringLiteral("DESCRIPCION"));
                const QString caption = d ? d->toText() : QString();
                auto entrada = rt::newCollection();
                entrada->add(caption, QStringLiteral("DESCRIPCION"));
                entrada->add(c->item(QStringLiteral("CAMPO")).toText(), QStringLiteral("CAMPO_BD"));
                m_mapa.add(rt::Variant(entrada), caption);
                if (!booOrdenEstablecido && !caption.isEmpty())
                    m_disponibles.push_back({caption, 0, false});
            } catch (...) {
                aviso(QStringLiteral("Carga de Pantalla"));
            }
        }
    }
    if (booOrdenEstablecido && orden)
        CargarOrden(orden);
    ordenarDisponibles();
}

int ModeloListaOrdenar::localizar(const std::vector<Elemento>& lista, const QString& texto) const
{
    if (!booBusquedaExacta)
        return buscar(lista, texto);
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (lista[i].texto == texto)
            return int(i);
    return -1;
}

QStringList ModeloListaOrdenar::textosDisponibles() const
{
    QStringList r;
    for (const Elemento& e : m_disponibles)
        r << e.texto;
    return r;
}

QStringList ModeloListaOrdenar::textosOrden() const
{
    QStringList r;
    for (const Elemento& e : m_orden)
        r << e.texto;
    return r;
}

void ModeloListaOrdenar::seleccionarDisponible(int i, bool si)
{
    if (i >= 0 && i < int(m_disponibles.size()))
        m_disponibles[std::size_t(i)].seleccionado = si;
}

void ModeloListaOrdenar::seleccionarOrden(int i, bool si)
{
    if (i >= 0 && i < int(m_orden.size()))
        m_orden[std::size_t(i)].seleccionado = si;
}

bool ModeloListaOrdenar::booHaySeleccion(const std::vector<Elemento>& lista)
{
    return std::any_of(lista.begin(), lista.end(), [](const Elemento& e) { return e.seleccionado; });
}

void ModeloListaOrdenar::EliminarSeleccion(std::vector<Elemento>& lista)
{
    for (Elemento& e : lista)
        e.seleccionado = false;
}

int ModeloListaOrdenar::direccion()
{
    const int eleccion = elegirDireccion();
    if (!booRecordarDireccion)
        return eleccion;
    if (eleccion == 1 || eleccion == 2)
        m_intTipoOrden = eleccion;
    return m_intTipoOrden;
}

void ModeloListaOrdenar::Mover(int boton)
{
    rt::ignoreErrors([&] {
        switch (boton) {
        case 0:
        case 1: {
            if (m_disponibles.empty() || (boton == 1 && !booHaySeleccion(m_disponibles)))
                return;
            const int marca = direccion();
            if (marca != 1 && marca != 2)
                return;
            std::vector<Elemento> quedan;
            for (Elemento& e : m_disponibles) {
                if (boton == 0 || e.seleccionado)
                    m_orden.push_back({e.texto, marca, false});
                else
                    quedan.push_back(e);
            }
            m_disponibles = quedan;
            break;
        }
        case 2: {
            if (m_orden.empty() || !booHaySeleccion(m_orden))
                return;
            std::vector<Elemento> quedan;
            for (Elemento& e : m_orden) {
                if (e.seleccionado)
                    m_disponibles.push_back({e.texto, 0, false});
                else
                    quedan.push_back(e);
            }
            m_orden = quedan;
            ordenarDisponibles();
            break;
        }
        case 3:
            if (m_orden.empty())
                return;
            for (Elemento& e : m_orden)
                m_disponibles.push_back({e.texto, 0, false});
            m_orden.clear();
            ordenarDisponibles();
            break;
        default: break;
        }
    });
    EliminarSeleccion(m_disponibles);
    EliminarSeleccion(m_orden);
}

void ModeloListaOrdenar::ClickDisponibles()
{
    if (booHaySeleccion(m_orden))
        EliminarSeleccion(m_orden);
}

void ModeloListaOrdenar::ClickOrden()
{
    if (booHaySeleccion(m_disponibles))
        EliminarSeleccion(m_disponibles);
}

void ModeloListaOrdenar::ClickCabeceraDisponibles()
{
    m_ascendente = !m_ascendente;
    ordenarDisponibles();
}

void ModeloListaOrdenar::DobleClickOrden()
{
    for (Elemento& e : m_orden)
        if (e.seleccionado && e.marca != 0)
            e.marca = e.marca == 1 ? 2 : 1;
}

void ModeloListaOrdenar::BotonDerechoOrden()
{
    if (!booHaySeleccion(m_orden))
        return;
    const int marca = direccion();
    if (marca != 1 && marca != 2)
        return;
    for (Elemento& e : m_orden)
        if (e.seleccionado)
            e.marca = marca;
}

void ModeloListaOrdenar::SoltarEnDisponibles(const QString& texto)
{
    const int i = localizar(m_orden, texto);
    if (i < 0)
        return;
    const QString propio = m_orden[std::size_t(i)].texto;
    m_orden.erase(m_orden.begin() + i);
    anadirDisponible(propio);
}

void ModeloListaOrdenar::SoltarEnOrden(const QString& texto, int destino)
{
    const int i = localizar(m_orden, texto);
    if (i >= 0) {
        if (destino >= 0 && destino < int(m_orden.size()))
            ReordenarLista(i + 1, destino + 1);
        return;
    }
    const int j = localizar(m_disponibles, texto);
    if (j < 0)
        return;
    const QString propio = m_disponibles[std::size_t(j)].texto;
    m_disponibles.erase(m_disponibles.begin() + j);
    m_orden.push_back({propio, 1, false});
}

void ModeloListaOrdenar::ReordenarLista(int a, int b)
{
    try {
        if (a < 1 || b < 1 || a > int(m_orden.size()) || b > int(m_orden.size()) || a == b)
            return;
        const Elemento movido = m_orden[std::size_t(a - 1)];
        m_orden.erase(m_orden.begin() + (a - 1));
        m_orden.insert(m_orden.begin() + (b - 1), movido);
    } catch (...) {
        aviso(QStringLiteral("Reordenar Lista"));
    }
}

void ModeloListaOrdenar::ConstruirOrden(rt::Collection& orden) const
{
    clsControlLista d;
    for (const Elemento& e : m_orden) {
        for (const rt::Variant& m : m_mapa) {
            auto entrada = m.as<rt::Collection>();
            if (entrada->item(QStringLiteral("DESCRIPCION")).toText() != e.texto)
                continue;
            d.booEstablecerOrden(entrada->item(QStringLiteral("CAMPO_BD")).toText(), orden,
                                 e.marca == 2 ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        }
    }
}
