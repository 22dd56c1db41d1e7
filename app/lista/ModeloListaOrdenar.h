#pragma once
// The two lists of an order dialog without a window: the orderable columns not yet in the
// order (kept sorted by caption) and the columns of the order, most significant first, each
// with its mark (1 ascending, 2 descending, 0 none). Moves, drops, reordering and the popup's
// choice work here; the window only shows the lists and passes the user's actions on. The
// query window's order dialog works on the same model.
#include "runtime/Collection.h"

#include <QString>
#include <functional>
#include <vector>

class ModeloListaOrdenar {
public:
    struct Elemento {
        QString texto;
        int marca = 0;
        bool seleccionado = false;
    };

    // Fills the lists (the dialog's loading): the captions of colDefinicion that are
    // orderable, and, when the order is set, its entries with their marks.
    void Cargar(const rt::CollectionRef& colDefinicion, const rt::CollectionRef& camposOrdenables,
                const rt::CollectionRef& orden, bool booOrdenEstablecido);

    // The same from orderable fields given as records CAMPO (database name) and DESCRIPCION.
    void CargarCampos(const rt::CollectionRef& camposOrdenables, const rt::CollectionRef& orden,
                      bool booOrdenEstablecido);
    // Look texts up exactly instead of by their beginning.
    bool booBusquedaExacta = false;

    const std::vector<Elemento>& disponibles() const { return m_disponibles; }
    const std::vector<Elemento>& orden() const { return m_orden; }
    QStringList textosDisponibles() const;
    QStringList textosOrden() const;
    bool disponiblesAscendente() const { return m_ascendente; }

    void seleccionarDisponible(int i, bool si = true);
    void seleccionarOrden(int i, bool si = true);

    // The popup menu: 0 when it closes without a choice, 1 ascending, 2 descending.
    std::function<int()> elegirDireccion = [] { return 0; };
    // How the popup's direction lasts. False (the list's dialog): every popup starts without
    // one, and closing it without a choice changes nothing. True (the query's dialog): the last
    // direction chosen in this dialog stays, and closing the popup without a choice uses it.
    bool booRecordarDireccion = false;

    // The four move buttons: 0 all to the order, 1 the selected ones, 2 the selected ones
    // back, 3 all back. Every press ends with both selections cleared.
    void Mover(int boton);
    void ClickDisponibles();
    void ClickOrden();
    void ClickCabeceraDisponibles();
    void DobleClickOrden();
    void BotonDerechoOrden();
    void SoltarEnDisponibles(const QString& texto);
    // destino: the 0-based item under the drop point, -1 for empty space.
    void SoltarEnOrden(const QString& texto, int destino);
    // Moves the item at position a (1-based) to position b.
    void ReordenarLista(int a, int b);

    // Appends to `orden` the sort entries of the order list, top to bottom ("ASC" for an
    // item without a mark).
    void ConstruirOrden(rt::Collection& orden) const;

    // The first item whose text begins with `texto`, without regard to case; -1 when none.
    static int buscar(const std::vector<Elemento>& lista, const QString& texto);

private:
    // The direction the popup gives: 0 none, 1 ascending, 2 descending.
    int direccion();
    int localizar(const std::vector<Elemento>& lista, const QString& texto) const;
    void CargarOrden(const rt::CollectionRef& orden);
    bool booCampoOrdenable(const QString& caption) const;
    void anadirDisponible(const QString& texto);
    void ordenarDisponibles();
    static bool booHaySeleccion(const std::vector<Elemento>& lista);
    static void EliminarSeleccion(std::vector<Elemento>& lista);

    std::vector<Elemento> m_disponibles, m_orden;
    bool m_ascendente = true;
    int m_intTipoOrden = 0;  // the last direction chosen, when it is remembered
    rt::CollectionRef m_camposOrdenables;
    rt::Collection m_mapa;  // caption -> ("DESCRIPCION", "CAMPO_BD")
};
