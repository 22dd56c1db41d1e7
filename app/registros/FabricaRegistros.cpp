#include "FabricaRegistros.h"

#include "F_PERCEPTOR_LISTA.h"
#include "F_PRESENTADOR.h"
#include "F_RETENEDOR_LISTA.h"
#include "TESVA_MAIN.h"
#include "clsPresentador.h"
#include "clsRetenedor.h"

QWidget* FabricaRegistros::crearListaRetenedores(IVentanaPrincipal& principal, rt::CollectionRef datos,
                                                 const QString& idioma, const QString& nif, bool seleccionar)
{
    auto* w = new F_RETENEDOR_LISTA(m_ctx, &principal);
    w->strIdioma = idioma;
    w->Datos = datos;
    w->strNif = nif;
    w->booSeleccionar = seleccionar;
    w->modificadorNif = modificadorNif;
    if (alCrearLista)
        alCrearLista(*w);
    w->Form_Load();
    return w;
}

QWidget* FabricaRegistros::crearListaPerceptores(IVentanaPrincipal& principal, rt::CollectionRef datos, const QString& idioma)
{
    auto* w = new F_PERCEPTOR_LISTA(m_ctx, &principal);
    w->strIdioma = idioma;
    w->Datos = datos;
    w->modificadorNif = modificadorNif;
    if (alCrearLista)
        alCrearLista(*w);
    w->Form_Load();
    return w;
}

bool FabricaRegistros::booNuevoRetenedor(TESVA_MAIN& contexto, rt::Collection& datos)
{
    return clsRetenedor(contexto).booNUEVO(datos);
}

void FabricaRegistros::MostrarDatosPresentador(TESVA_MAIN& contexto, const QString& idioma)
{
    auto presentador = rt::newCollection();
    clsPresentador(contexto).booBAS_MEM(*presentador);
    F_PRESENTADOR marco(contexto);
    marco.strIdioma = idioma;
    marco.Datos->add(presentador, QStringLiteral("PRESENTADOR"));
    auto vista = marco.crearVista();
    vista->Cargar();
    if (mostrarModal)
        mostrarModal(*vista);
    else
        vista->exec();
}
