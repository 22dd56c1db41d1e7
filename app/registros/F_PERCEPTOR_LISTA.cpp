#include "F_PERCEPTOR_LISTA.h"

#include "F_PERCEPTOR.h"
#include "Literales.h"
#include "TESVA_MAIN.h"
#include "VentanaPrincipal.h"
#include "clsGestorRed.h"
#include "clsgestorObjetos.h"
#include "ctrlListaWidget.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include "forms/QtForm.h"

#include <QApplication>
#include <QLabel>

namespace {
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kPerceptor = QStringLiteral("PERCEPTOR");
} // namespace

F_PERCEPTOR_LISTA::F_PERCEPTOR_LISTA(TESVA_MAIN& contexto, IVentanaPrincipal* principal, QWidget* parent)
    : VentanaLista(contexto, principal, QStringLiteral("F_PERCEPTOR_LISTA"), QStringLiteral("LST02_ITEM"),
                   {{0, QStringLiteral("&Nuevo_")},
                    {1, QStringLiteral("&Modificar_")},
                    {3, QStringLiteral("Modificar &Nif_")},
                    {2, QStringLiteral("&Borrar_")},
                    {-1, QString()},
                    {4, QStringLiteral("&Salir_")}},
                   parent),
      m_perceptor(contexto)
{
    m_lblTitulo->setText(QStringLiteral("Lista de Perceptores_"));
    m_lblDat->setText(QStringLiteral("NOMBRE DE LA DECLARACIÓN"));
}

rt::Collection& F_PERCEPTOR_LISTA::declarante() const
{
    return *Datos->object<rt::Collection>(kDeclarante);
}

void F_PERCEPTOR_LISTA::Form_Load()
{
    CargarPantalla();
    const auto nif = [&] { return declarante().item(QStringLiteral("NIF")).toText(); };
    PasosDeCarga({[&] {
        m_lblDat->setText(u' ' + strMensaje(QStringLiteral("GRP"), 2) + QStringLiteral("  ") + nif() +
                          QStringLiteral(" - ") + declarante().item(QStringLiteral("NOMBRE")).toText());
    }});
    PrepararLista(QStringLiteral("LST02_ITEM"));
    auto orden = rt::newCollection();
    PasosDeCarga({
        [&] { lista().setStrSQLWhere(QStringLiteral("NIF_DEC = ") + literales::strTexto(nif())); },
        [&] { Dependientes({1, 2, 3}); },
        [&] { lista().setFicheroINI(TESVA_MAIN::strFicheroINI()); },
        [&] {
            lista().booEstablecerOrden(QStringLiteral("NIF"), orden, QStringLiteral("ASC"));
            lista().booEstablecerOrden(QStringLiteral("NOMBRE"), orden, QStringLiteral("ASC"));
        },
        [&] {
            auto totales = rt::newCollection();
            totales->add(QStringLiteral("BASE_RET_IC"));
            totales->add(QStringLiteral("RET_IC"));
            lista().colTotalesImpresion = totales;
        },
        [&] { lista().CargarDatos(); },
    });
}

void F_PERCEPTOR_LISTA::Form_Activate()
{
    rt::ignoreErrors([&] {
        QApplication::processEvents();
        lista().setStrNumRegistros(rt::trim(strMensaje(QStringLiteral("PAN"), 42)));
    });
}

void F_PERCEPTOR_LISTA::Cmd_Click(int indice)
{
    const QString titulo = QStringLiteral("Lista de Perceptores");
    if (indice == 4) {
        rt::trap(titulo, [&] {
            if (m_principal)
                m_principal->ListaRetenedores(Datos->object<rt::Collection>(kDeclarante), true);
        });
        close();
        return;
    }
    if (indice < 0 || indice > 3)
        return;
    Clave clave;
    if (indice != 0) {
        QString codPer;
        if (!booSeleccionado(QStringLiteral("NIF"), clave.nif) ||
            !booSeleccionado(QStringLiteral("COD_REP"), clave.codRep) ||
            !booSeleccionado(QStringLiteral("COD_PER"), codPer))
            return;
        clave.codPer = std::int32_t(rt::val(codPer));
    }
    rt::trap(titulo, [&] {
        if (indice <= 1)
            NuevoModificar(indice, clave);
        else if (indice == 2)
            Borrar(clave);
        else if (booModificarNif(clave))
            Refrescar(clave);
    });
}

void F_PERCEPTOR_LISTA::Refrescar(const Clave& clave)
{
    VentanaLista::Refrescar({{QStringLiteral("NIF"), clave.nif},
                             {QStringLiteral("COD_REP"), clave.codRep},
                             {QStringLiteral("COD_PER"), QString::number(clave.codPer)}});
}

void F_PERCEPTOR_LISTA::NuevoModificar(int indice, Clave& clave)
{
    if (indice == 1 && !m_perceptor.booExiste(clave.codPer)) {
        // Another copy deleted it since the list was read: the list shows that.
        Informar(strMensaje(QStringLiteral("PAN"), 39));
        Refrescar(clave);
        return;
    }
    auto registro = rt::newCollection();
    m_perceptor.booBAS_MEM(*registro, declarante(), clave.nif, clave.codRep, clave.codPer);
    F_PERCEPTOR marco(m_ctx);
    marco.strIdioma = strIdioma;
    marco.booAlta = indice == 0;
    marco.Datos->add(Datos->item(kDeclarante), kDeclarante);
    marco.Datos->add(registro, kPerceptor);
    auto vista = marco.crearVista();
    EsperarEntrada(marco, *vista);
    if (marco.DatosGrabados) {
        const auto& p = *marco.DatosGrabados->object<rt::Collection>(kPerceptor);
        clave.nif = p.item(QStringLiteral("NIF")).toText();
        clave.codRep = p.item(QStringLiteral("COD_REP")).toText();
        clave.codPer = p.item(QStringLiteral("COD_PER")).asLong();
    }
    // A perceptor deleted by another copy while its window was open goes from the list too.
    if (marco.booAceptar || (indice == 1 && !m_perceptor.booExiste(clave.codPer)))
        Refrescar(clave);
}

void F_PERCEPTOR_LISTA::Borrar(const Clave& clave)
{
    if (rt::showBox(strMensaje(QStringLiteral("PAN"), 3), rt::BoxKind::Question, strMensaje(QStringLiteral("PAN"), 7),
                    rt::BoxButtons::YesNo) != rt::BoxAnswer::Yes)
        return;
    rt::Collection registro;
    m_perceptor.booBAS_MEM(registro, declarante(), clave.nif, clave.codRep, clave.codPer);
    m_perceptor.booELIMINAR(registro, declarante(), strIdioma);
    lista().CargarDatos();
    lista().Posicionar(lista().colElementoSeleccionado());
}

bool F_PERCEPTOR_LISTA::booModificarNif(Clave& clave)
{
    if (rt::trim(clave.nif) == u"999999999") {
        rt::Collection registro;
        m_perceptor.booBAS_MEM(registro, declarante(), clave.nif, clave.codRep, clave.codPer);
        rt::Variant pendiente = QString();
        m_ctx.objGestorObjetos->RecuperarValor(kPerceptor, QStringLiteral("PENDIENTE"), pendiente, registro);
        if (rt::trim(pendiente.toText()).toUpper() == u"X") {
            Informar(strMensaje(QStringLiteral("VAL"), 4));
            return false;
        }
    }
    auto& red = *m_ctx.objGestorRed;
    bool hecho = true;
    if (!red.booConectarAccesoExclusivo()) {
        Informar(strMensaje(QStringLiteral("PAN"), 19));
    } else {
        if (rt::val(clave.codRep) > 0) {
            Informar(strMensaje(QStringLiteral("PAN"), 64));
        } else if (!modificadorNif) {
            hecho = false;
            Informar(QStringLiteral("El cambio de NIF no está disponible."));
        } else {
            rt::trap(QStringLiteral("Lista de Perceptores"), [&] {
                IModificarNif::Peticion p;
                p.strNif = clave.nif;
                p.strIdioma = strIdioma;
                p.strMensajeDup = strMensaje(QStringLiteral("CLS"), 2);
                p.strTabla = kPerceptor;
                p.strCampo = QStringLiteral("NIF");
                p.nifsProhibidos << declarante().item(QStringLiteral("NIF")).toText();
                p.strMensajeProhibido = strMensaje(QStringLiteral("CLS"), 5);
                p.strCampoOpcional = QStringLiteral("COD_PER");
                p.varValorOpcional = clave.codPer;
                QString nuevo;
                if (modificadorNif->ModificarNif(p, nuevo))
                    clave.nif = nuevo;
                else
                    hecho = false;
            });
        }
    }
    // Asking for exclusive access dropped the connection and this copy's locks, granted or
    // not: back on shared access, the declarant list's lock on this declarant is taken again,
    // and the user is told when another copy took it meanwhile.
    red.booConectarAccesoCompartido();
    if (!red.booBloquear(kDeclarante, declarante().item(QStringLiteral("NIF")).toText()))
        Informar(strMensaje(QStringLiteral("PAN"), 8));
    QApplication::processEvents();
    return hecho;
}

void F_PERCEPTOR_LISTA::BeforePrint()
{
    QString titulo;
    if (strIdioma == u"C")
        titulo = strTitulo() + QStringLiteral(" MODELO 188");
    else if (strIdioma == u"E")
        titulo = strTitulo() + QStringLiteral(" 188 EREDUA");
    ImpresionComun(titulo);
}
