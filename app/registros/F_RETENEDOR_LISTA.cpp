#include "F_RETENEDOR_LISTA.h"

#include "F_DECLARACION188.h"
#include "F_RETENEDOR.h"
#include "Literales.h"
#include "TESVA_MAIN.h"
#include "VentanaPrincipal.h"
#include "clsGestorRed.h"
#include "clsInterfazAlmacDAO36.h"
#include "ctrlListaWidget.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include "forms/QtForm.h"

#include <QApplication>
#include <QLabel>
#include <QThread>

namespace {
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kNif = QStringLiteral("C010_NIF");
} // namespace

F_RETENEDOR_LISTA::F_RETENEDOR_LISTA(TESVA_MAIN& contexto, IVentanaPrincipal* principal, QWidget* parent)
    : VentanaLista(contexto, principal, QStringLiteral("F_RETENEDOR_LISTA"), QStringLiteral("LST01_ITEM"),
                   {{0, QStringLiteral("&Nuevo_")},
                    {1, QStringLiteral("&Modificar_")},
                    {5, QStringLiteral("Modificar &Nif_")},
                    {2, QStringLiteral("&Borrar_")},
                    {3, QStringLiteral("&Resumen retenciones e ingresos a cuenta_")},
                    {6, QStringLiteral("&Perceptores_")},
                    {-1, QString()},
                    {4, QStringLiteral("&Salir_")}},
                   parent),
      m_retenedor(contexto), m_declaracion(contexto), m_perceptor(contexto)
{
    m_lblTitulo->setText(QStringLiteral("Lista de Declarantes_"));
}

void F_RETENEDOR_LISTA::Form_Load()
{
    CargarPantalla();
    PrepararLista(QStringLiteral("LST01_ITEM"));
    PasosDeCarga({
        [&] { Dependientes({1, 2, 5, 3, 6}); },
        [&] { lista().setFicheroINI(TESVA_MAIN::strFicheroINI()); },
        [&] { lista().booEstablecerOrden(QStringLiteral("C020_NOMBRE"), nullptr, QStringLiteral("ASC")); },
        [&] { lista().CargarDatos(); },
    });
    m_booPrimeraActivacion = true;
}

void F_RETENEDOR_LISTA::Form_Activate()
{
    rt::ignoreErrors([&] {
        QApplication::processEvents();
        lista().setStrNumRegistros(rt::trim(strMensaje(QStringLiteral("PAN"), 43)));
        if (!m_booPrimeraActivacion)
            return;
        m_booPrimeraActivacion = false;
        if (!booSeleccionar)
            return;
        QApplication::processEvents();
        QThread::msleep(100);
        auto seleccion = rt::newCollection();
        lista().InicializarColeccionSeleccion(*seleccion);
        lista().ModificarCampoElementoSel(*seleccion, kNif, strNif);
        lista().Posicionar(seleccion);
    });
}

void F_RETENEDOR_LISTA::Cmd_Click(int indice)
{
    const QString titulo = QStringLiteral("Lista de Retenedores");
    if (indice == 4) {
        close();
        return;
    }
    if (indice < 0 || indice > 6)
        return;
    QString nif;
    if (indice != 0 && !booSeleccionado(kNif, nif))
        return;
    auto& red = *m_ctx.objGestorRed;
    if (indice == 1 || indice == 2 || indice == 3 || indice == 6) {
        if (!red.booBloquear(kDeclarante, nif)) {
            Informar(strMensaje(QStringLiteral("PAN"), 8));
            return;
        }
    }
    switch (indice) {
    case 0:
    case 1:
        rt::trap(titulo, [&] { NuevoModificar(indice, nif); });
        break;
    case 2:
        rt::trap(titulo, [&] { Borrar(nif); });
        break;
    case 3:
        rt::trap(titulo, [&] { Resumen(nif); });
        break;
    case 5:
        rt::trap(titulo, [&] {
            if (booModificarNif(nif))
                Refrescar({{kNif, nif}});
        });
        break;
    case 6:
        if (!booSigueExistiendo(nif))
            break;
        // The lock stays held while the declarant's perceptors are open.
        rt::trap(titulo, [&] { Perceptores(nif); });
        return;
    }
    rt::ignoreErrors([&] { red.Desbloquear(kDeclarante, QString()); });
}

bool F_RETENEDOR_LISTA::booSigueExistiendo(const QString& nif)
{
    if (m_retenedor.booExiste(nif))
        return true;
    // Another copy deleted it since the list was read: the list shows that.
    Informar(strMensaje(QStringLiteral("PAN"), 39));
    Refrescar({{kNif, nif}});
    return false;
}

void F_RETENEDOR_LISTA::NuevoModificar(int indice, QString& nif)
{
    if (indice == 1 && !booSigueExistiendo(nif))
        return;
    auto registro = rt::newCollection();
    if (indice == 1)
        m_retenedor.booBAS_MEM(*registro, nif);
    F_RETENEDOR marco(m_ctx);
    marco.strIdioma = strIdioma;
    if (indice == 1)
        marco.Datos->add(registro, kDeclarante);
    auto vista = marco.crearVista();
    EsperarEntrada(marco, *vista);
    if (marco.DatosGrabados)
        nif = marco.DatosGrabados->object<rt::Collection>(kDeclarante)->item(QStringLiteral("NIF")).toText();
    // A declarant deleted by another copy while its window was open goes from the list too.
    if (marco.booAceptar || (indice == 1 && !m_retenedor.booExiste(nif)))
        Refrescar({{kNif, nif}});
}

void F_RETENEDOR_LISTA::Borrar(const QString& nif)
{
    rt::Collection filas;
    m_ctx.objBDEscritura->booRecuperarDatosSQL(
        QStringLiteral("SELECT COUNT(*) FROM PERCEPTOR WHERE NIF_DEC = ") + literales::strTexto(nif), filas, false);
    QString cuenta;
    rt::ignoreErrors([&] { cuenta = rt::trim(filas.object<rt::Collection>(1)->item(1).toText()); });
    // Only a count of none asks the plain question: when the count failed, perceptors may
    // exist, and they go with the declarant.
    const int pregunta = cuenta == u"0" ? 1 : 4;
    if (rt::showBox(strMensaje(QStringLiteral("PAN"), pregunta), rt::BoxKind::Question,
                    strMensaje(QStringLiteral("PAN"), 5), rt::BoxButtons::YesNo) != rt::BoxAnswer::Yes)
        return;
    rt::Collection registro;
    m_retenedor.booBAS_MEM(registro, nif);
    m_retenedor.booELIMINAR(registro, strIdioma);
    lista().CargarDatos();
    lista().Posicionar(lista().colElementoSeleccionado());
}

void F_RETENEDOR_LISTA::Resumen(QString& nif)
{
    if (!booSigueExistiendo(nif))
        return;
    auto registro = rt::newCollection();
    auto resumen = rt::newCollection();
    m_retenedor.booBAS_MEM(*registro, nif);
    m_declaracion.booBAS_MEM(*resumen, *registro);
    F_DECLARACION188 marco(m_ctx);
    marco.strIdioma = strIdioma;
    marco.Datos->add(registro, kDeclarante);
    marco.Datos->add(resumen, QStringLiteral("DEC_188"));
    auto vista = marco.crearVista(this);
    MostrarModal(marco, *vista);
    if (marco.DatosGrabados)
        nif = marco.DatosGrabados->object<rt::Collection>(kDeclarante)->item(QStringLiteral("NIF")).toText();
    if (marco.booAceptar)
        Refrescar({{kNif, nif}});
}

bool F_RETENEDOR_LISTA::booModificarNif(QString& nif)
{
    auto& red = *m_ctx.objGestorRed;
    bool hecho = true;
    if (!red.booConectarAccesoExclusivo()) {
        Informar(strMensaje(QStringLiteral("PAN"), 19));
    } else {
        rt::trap(QStringLiteral("Lista de Retenedores"), [&] {
            if (!modificadorNif) {
                hecho = false;
                Informar(QStringLiteral("El cambio de NIF no está disponible."));
                return;
            }
            IModificarNif::Peticion p;
            p.strNif = nif;
            p.strIdioma = strIdioma;
            p.strMensajeDup = strMensaje(QStringLiteral("CLS"), 1);
            p.strTabla = kDeclarante;
            p.strCampo = QStringLiteral("NIF");
            p.strMensajeProhibido = strMensaje(QStringLiteral("CLS"), 7);
            rt::Collection perceptores;
            m_declaracion.booObtenerPerceptores(nif, perceptores);
            for (const rt::Variant& fila : perceptores)
                p.nifsProhibidos << fila.as<rt::Collection>()->item(1).toText();
            QString nuevo;
            if (modificadorNif->ModificarNif(p, nuevo))
                nif = nuevo;
            else
                hecho = false;
        });
    }
    // A refused exclusive access has dropped the connection too.
    red.booConectarAccesoCompartido();
    QApplication::processEvents();
    return hecho;
}

void F_RETENEDOR_LISTA::Perceptores(const QString& nif)
{
    auto registro = rt::newCollection();
    auto perceptor = rt::newCollection();
    m_retenedor.booBAS_MEM(*registro, nif);
    m_perceptor.booNUEVO(*perceptor);
    if (m_principal)
        m_principal->ListaPerceptores(registro, perceptor);
    close();
}

void F_RETENEDOR_LISTA::BeforePrint()
{
    ImpresionComun(strTitulo());
}
