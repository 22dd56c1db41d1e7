// The search and order commands, and the order stored in the program's INI file.
#include "ctrlLista.h"
#include "ctrlListaPrivado.h"

#include "forms/Events.h"
#include "runtime/Error.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

// ---- commands -------------------------------------------------------------------------------

ctrlLista::FinEspera ctrlLista::EsperarEstado(const std::weak_ptr<const void>& control, ctrlLista* lista,
                                              IDialogoBuscar* frm, std::int16_t intEstado,
                                              const std::function<void()>& pausa)
{
    // The control and the dialog are read afresh on every pass; either may be destroyed while
    // the window events run, and then nothing of it is touched again.
    const std::weak_ptr<const void> dialogo = frm->testigo();
    // The order of the checks matters: `lista` may be read only while the control lives, and the
    // dialog's state only while the dialog lives, so each test guards the one after it.
    for (;;) {
        if (control.expired())
            return FinEspera::SinControl;
        // A dialog that still lives but is no longer the one in m_frmBusqueda ends the wait too.
        if (dialogo.expired() || lista->m_frmBusqueda.get() != frm)
            return FinEspera::SinDialogo;
        if (frm->Estado != intEstado)
            return FinEspera::Estado;
        // The loop has no delay of its own; it relies on pausa to let the events run that change
        // Estado.
        pausa();
    }
}

// Stays in this method until the dialog is done with: each round waits in EsperarEstado, copies
// the dialog's fields back to the members, runs Buscar and puts the state back to waiting. The
// next opening so starts with the last text, field and way of matching.
void ctrlLista::cmdBuscar_Click()
{
    if (!crearDialogoBuscar)
        return;
    // A second press while the dialog is waiting brings it forward; its wait goes on.
    if (m_frmBusqueda && m_booEsperandoBusqueda) {
        rt::ignoreErrors([&] { m_frmBusqueda->Enfocar(); });
        return;
    }
    std::shared_ptr<IDialogoBuscar> dlg;
    // Only a failed creation leaves dlg null and ends the command. An error while the fields are
    // filled still shows the dialog, with the fields set so far.
    rt::ignoreErrors([&] {
        dlg = crearDialogoBuscar();
        dlg->strTextoBusqueda = m_strBusquedaActual;
        dlg->intIndexCampo = m_intIndexCampoActual;
        dlg->intIndexCoincidir = m_intIndexCoincidirActual;
        dlg->colCampos = m_Definicion;
        dlg->intIdioma = m_intIdioma;
        m_intPosicionEncontrada = 0;
    });
    if (!dlg)
        return;
    // Must be set before the wait: EsperarEstado compares its dialog with this member and would
    // otherwise return SinDialogo on the first pass.
    m_frmBusqueda = dlg;
    rt::ignoreErrors([&] { dlg->Mostrar(); });
    // The wait keeps its own pause and its own hold on the dialog: the control may be gone when
    // a pass ends (its window closed meanwhile), and the dialog then closes with it.
    const std::weak_ptr<const void> control = m_testigo;
    const std::weak_ptr<const void> dialogo = dlg->testigo();
    const std::function<void()> pausa = esperar;
    // While this is set, a press that arrives during the pause takes the early branch above, so no
    // second wait starts inside this one.
    m_booEsperandoBusqueda = true;
    for (;;) {
        const FinEspera fin = EsperarEstado(control, this, dlg.get(), kEstadoEsperando, pausa);
        // Here `this` no longer exists. Only the locals may be used, and no member may be read or
        // written before the return.
        if (fin == FinEspera::SinControl) {
            if (!dialogo.expired())
                rt::ignoreErrors([&] { dlg->Descargar(); });
            return;
        }
        // The member is emptied only if it still holds this dialog. If another has taken its
        // place, that one is kept and the flag stays true for it.
        if (fin == FinEspera::SinDialogo) {
            if (m_frmBusqueda == dlg)
                m_frmBusqueda.reset();
            m_booEsperandoBusqueda = m_frmBusqueda != nullptr;
            return;
        }
        // The fields are copied back before the state is judged, so that closing the dialog also
        // keeps what was typed in it.
        const std::int16_t estado = dlg->Estado;
        m_strBusquedaActual = dlg->strTextoBusqueda;
        m_intIndexCampoActual = dlg->intIndexCampo;
        m_intIndexCoincidirActual = dlg->intIndexCoincidir;
        if (estado == kEstadoCerrar) {
            rt::ignoreErrors([&] { dlg->Descargar(); });
            m_frmBusqueda.reset();
            m_booEsperandoBusqueda = false;
            return;
        }
        if (estado != kEstadoBuscarPrimero && estado != kEstadoBuscarSiguiente) {
            m_booEsperandoBusqueda = false;
            return;
        }
        // The dialog's field index counts from 0 and the collection from 1: index 0 takes element
        // 1. An error here leaves the dialog open for another try.
        rt::ignoreErrors([&] {
            const QString campo =
                dlg->colCampos->object<clsControlLista>(m_intIndexCampoActual + 1)->strOrigenDato();
            Buscar(m_strBusquedaActual, campo, m_intIndexCoincidirActual, estado == kEstadoBuscarSiguiente);
            // The text searched for is kept in capitals, also when the dialog closes next.
            dlg->strTextoBusqueda = m_strBusquedaActual;
        });
        // The owner's events of the search may have closed the control's window.
        if (control.expired() || dialogo.expired())
            continue;
        // A close asked for while the search ran must not be overwritten with the waiting state;
        // the next pass finds it still set and unloads the dialog.
        if (m_booTerminado && dlg->Estado == kEstadoCerrar)
            continue;
        // Without this the next wait would return at once and run the same search again.
        dlg->Estado = kEstadoEsperando;
        rt::ignoreErrors([&] { dlg->Enfocar(); });
    }
}

// Gives a position above 0 for a match and 0 for none or for an unknown mode. Mode 0 finds the
// text anywhere, 1 asks for the whole text and 2 for its beginning: "ana" in "Mariana" gives 5, 0
// and 0. The caller's strBuscado is left in capitals.
std::int32_t ctrlLista::intBuscarCadena(QString& strBuscado, const QString& strTexto, std::int16_t intModo)
{
    std::int32_t r = 0;
    paso("intBuscarCadena", [&] {
        strBuscado = rt::ucase(strBuscado);
        const QString texto = rt::ucase(strTexto);
        switch (intModo) {
        case 0: r = rt::instr(texto, strBuscado); break;
        case 1: r = texto == strBuscado ? 1 : 0; break;
        case 2: r = rt::instr(texto, strBuscado) == 1 ? 1 : 0; break;
        default: break;
        }
    });
    return r;
}

// Looks for the next matching row and, if there is one, makes it the current record and loads the
// page that shows it. Without a match the page and the current record stay as they are.
void ctrlLista::Buscar(QString& strTexto, const QString& strCampo, std::int16_t intCoincidir, bool booSiguiente)
{
    paso("Buscar", [&] {
        // The rows are examined as they come, from the first one or from the one after the
        // last match; a match is left behind for the next search.
        if (!booSiguiente)
            m_intBusquedaSiguiente = 0;
        if (!m_rsLista)
            return;
        const int campo = m_rsLista->fieldIndex(strCampo);
        int encontrado = -1;
        m_rsLista->recorrer(m_intBusquedaSiguiente, [&](int r, const std::vector<rt::Variant>& fila) {
            m_intBusquedaSiguiente = r + 1;
            // A row kept in m_filasEntregadas goes before the values read, because the owner's
            // BeforeShow may have changed it: the search sees what the grid shows. An unknown
            // column leaves a null pointer, which is searched as empty text.
            const auto entregada = m_filasEntregadas.find(r);
            const rt::Variant* v = entregada != m_filasEntregadas.end() ? entregada->second->find(strCampo)
                                   : campo >= 0                         ? &fila[std::size_t(campo)]
                                                                        : nullptr;
            const QString texto = v && !v->isNull() ? v->toText() : QString();
            if (intBuscarCadena(strTexto, texto, intCoincidir) > 0)
                encontrado = r;
            // Returning false ends the walk at the first match. The next start was already moved
            // on: a match in row 4, counted from 0, leaves 5.
            return encontrado < 0;
        });
        if (encontrado < 0) {
            // The start now stands past the last row, so a further "next" search examines nothing
            // until a new search sets it back to 0.
            m_intBusquedaSiguiente = m_rsLista->recordCount();
            return;
        }
        // Records count from 1 and the bar from 0: of 50 rows, a match in record 10 sets the bar
        // to 9. The last record sets 50, not 49, because CargarElementos takes 49 for a page that
        // ends one row short, on which record 50 would not be selected.
        m_intRegistroActual = encontrado + 1;
        m_booSinEventosScroll = true;
        if (m_intRegistroActual < m_rsLista->recordCount())
            m_scbLista.setValue(m_intRegistroActual - 1);
        else
            m_scbLista.setValue(m_intRegistroActual);
        m_booSinEventosScroll = false;
        // The null order keeps the open query as it is; only the page is placed anew from the bar.
        CargarElementos(true, nullptr);
    });
    // Repeated outside the step, since an error inside it would skip the reset above and leave the
    // flag set.
    m_booSinEventosScroll = false;
}

void ctrlLista::cmdOrden_Click()
{
    if (!crearDialogoOrdenar)
        return;
    std::unique_ptr<IDialogoOrdenar> dlg;
    rt::ignoreErrors([&] {
        dlg = crearDialogoOrdenar();
        m_colCamposOrdenables = rt::newCollection();
        // Makes setOrden below write the accepted order to the INI file as well as keep it in
        // memory.
        m_booGuardarOrden = true;
    });
    if (!dlg)
        return;
    rt::ignoreErrors([&] {
        dlg->strIdioma = m_strSufijoIdioma;
        dlg->intIdioma = m_intIdioma;
        dlg->colDefinicion = m_Definicion;
        dlg->CamposOrdenables = m_colCamposOrdenables;
        rt::CollectionRef actual = Orden();
        if (actual && !actual->isEmpty()) {
            dlg->Orden = actual;
            dlg->booOrdenEstablecido = true;
        }
    });
    // The row selected before the captions are walked is the one to select again.
    const int filaSel = grdLista().rowSel();
    // A hold of its own on the element: the member may be given another collection during the
    // reload, and Posicionar still needs the old values.
    const rt::CollectionRef seleccion = m_colElementoSeleccionado;
    rt::ignoreErrors([&] { ObtenerCamposVisibles(grdLista(), *m_colCamposOrdenables); });
    rt::ignoreErrors([&] { dlg->MostrarModal(); });
    rt::ignoreErrors([] { ui::letEventsRun(); });
    if (filaSel > 0)
        SeleccionarFilaGrid(grdLista(), filaSel);
    // setOrden comes first because the reload takes its result from m_Orden. Each step has its own
    // guard, so that a failure to store the order does not prevent the reload.
    if (dlg->booAceptar) {
        rt::ignoreErrors([&] { setOrden(dlg->Orden); });
        rt::ignoreErrors([&] { m_rsLista->moveFirst(); });
        rt::ignoreErrors([&] { CargarElementos(false, m_Orden); });
        rt::ignoreErrors([&] { Posicionar(seleccion); });
    }
    disposicion();
}

// ---- order ----------------------------------------------------------------------------------

void ctrlLista::avisoFicheroINI() const
{
    rt::showBox(QStringLiteral("Debe indicar primero el Fichero INI del programa."), rt::BoxKind::Exclamation,
                QStringLiteral("CtrlLista"));
}

// A missing entry gives p_defecto, but a read that fails gives an empty text and not the default.
QString ctrlLista::INI_strLeerString(const QString& p_fichero, const QString& p_seccion, const QString& p_entrada,
                                     const QString& p_defecto)
{
    QString valor;
    if (!rt::ignoreErrors([&] { rt::ini::getString(p_seccion, p_entrada, p_defecto, valor, 255, p_fichero); }))
        return {};
    return valor;
}

// Gives 1 when the entry was written; a refused write and an error both give 0.
std::int16_t ctrlLista::INI_intEscribirString(const QString& fichero, const QString& seccion, const QString& clave,
                                              const QString& valor)
{
    bool ok = false;
    rt::ignoreErrors([&] { ok = rt::ini::writeString(fichero, seccion, clave, valor); });
    return ok ? 1 : 0;
}

// The order in the INI file goes before the one in memory; m_Orden serves only when the stored
// count is "0" or missing. The result is null when no INI file is set, so callers test it before
// use.
rt::CollectionRef ctrlLista::Orden()
{
    if (rt::trim(m_FicheroINI).isEmpty()) {
        avisoFicheroINI();
        return {};
    }
    const QString seccion = QStringLiteral("CONF_") + m_strNombreLista;
    const QString n = INI_strLeerString(m_FicheroINI, seccion, QStringLiteral("NUMEROCAMPOS"), QStringLiteral("0"));
    if (n == u"0")
        return m_Orden;
    return ObtenerColeccionINI(std::int32_t(rt::val(n)));
}

// Builds one small collection per entry, with the field as item 1 and the direction as item 2.
// setOrden and CargarElementos read them by those positions, so the two must be added in this
// sequence.
rt::CollectionRef ctrlLista::ObtenerColeccionINI(std::int32_t n)
{
    auto orden = rt::newCollection();
    const QString seccion = QStringLiteral("CONF_") + m_strNombreLista;
    for (std::int32_t i = 1; i <= n; ++i) {
        paso("ObtenerColeccionINI", [&] {
            const QString campo =
                INI_strLeerString(m_FicheroINI, seccion, QStringLiteral("CAMPO_") + QString::number(i), QStringLiteral("0"));
            // A missing entry reads as "0" and passes this test; CargarElementos drops it later,
            // as its column names must begin with a letter.
            if (rt::trim(campo).isEmpty())
                return;
            QString tipo =
                INI_strLeerString(m_FicheroINI, seccion, QStringLiteral("ORDEN_") + QString::number(i), QStringLiteral("0"));
            if (rt::trim(tipo).isEmpty())
                tipo = QStringLiteral("ASC");
            auto entrada = rt::newCollection();
            entrada->add(campo, QStringLiteral("CAMPO"));
            entrada->add(tipo, QStringLiteral("TIPO_ORDEN"));
            orden->add(rt::Variant(entrada));
        });
    }
    return orden;
}

// The member is set before any test, so the order holds for this session even when there is no INI
// file or nothing is to be stored.
void ctrlLista::setOrden(rt::CollectionRef c)
{
    m_Orden = c;
    if (rt::trim(m_FicheroINI).isEmpty()) {
        avisoFicheroINI();
        return;
    }
    if (!m_booGuardarOrden)
        return;
    const QString seccion = QStringLiteral("CONF_") + m_strNombreLista;
    // Entries of a longer earlier order stay in the file but are not read: going from 3 fields to
    // 1 leaves CAMPO_2 and CAMPO_3 behind a count of 1.
    if (c && !c->isEmpty()) {
        INI_intEscribirString(m_FicheroINI, seccion, QStringLiteral("NUMEROCAMPOS"), QString::number(c->count()));
        for (int i = 1; i <= c->count(); ++i) {
            auto e = c->object<rt::Collection>(i);
            INI_intEscribirString(m_FicheroINI, seccion, QStringLiteral("CAMPO_") + QString::number(i), e->item(1).toText());
            INI_intEscribirString(m_FicheroINI, seccion, QStringLiteral("ORDEN_") + QString::number(i), e->item(2).toText());
        }
    } else {
        INI_intEscribirString(m_FicheroINI, seccion, QStringLiteral("NUMEROCAMPOS"), QStringLiteral("0"));
    }
}

bool ctrlLista::booEstablecerOrden(const QString& p_strCampo, rt::CollectionRef p_colOrden, const QString& p_strTipoOrden)
{
    bool resultado = false;
    paso("booEstablecerOrden", [&] {
        if (rt::trim(m_FicheroINI).isEmpty()) {
            avisoFicheroINI();
            return;
        }
        // Any text other than blanks under the list's name refuses the change of order, and the
        // method gives false.
        const QString bloqueo =
            INI_strLeerString(m_FicheroINI, QStringLiteral("CONFIGURACIONLISTAS"), m_strNombreLista, QString());
        if (!rt::trim(bloqueo).isEmpty())
            return;
        // The caller's own collection is the one worked on and then kept by setOrden; a new one is
        // made only when none is given.
        rt::CollectionRef trabajo = p_colOrden ? p_colOrden : rt::newCollection();
        clsControlLista d;
        if (d.booEstablecerOrden(p_strCampo, *trabajo, p_strTipoOrden)) {
            setOrden(trabajo);
            resultado = true;
        }
    });
    return resultado;
}
