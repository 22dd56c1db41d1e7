#include "F_PRESENTADOR.h"

#include "RegistrosComun.h"
#include "TESVA_MAIN.h"
#include "clsgestorObjetos.h"
#include "runtime/Error.h"

namespace {
const QString kPresentador = QStringLiteral("PRESENTADOR");
using E = ElementoDiseno;
} // namespace

F_PRESENTADOR::F_PRESENTADOR(TESVA_MAIN& contexto)
    : clsMarcoPersona(contexto, QStringLiteral("F_PRESENTADOR"), false), m_presentador(contexto)
{
}

std::unique_ptr<VentanaEntrada> F_PRESENTADOR::crearVista(QWidget* padre)
{
    const std::vector<FilaDiseno> filas = {
        {{E::Caja, "txt", 0, "Nif_", 12}, {E::Caja, "txt", 1, "Apellidos y Nombre o Razón Social_", 42}},
        {{E::Caja, "txt", 2, "Siglas_", 3}, {E::BotonLista, "cmdL", 0}, {E::Caja, "txt", 3, "Vía Pública_", 30},
         {E::Caja, "txt", 4, "Número_", 5}, {E::Caja, "txt", 5, "Letra_", 3}, {E::Caja, "txt", 6, "Escalera_", 3},
         {E::Caja, "txt", 7, "Piso_", 3}, {E::Caja, "txt", 8, "Mano_", 3}},
        {{E::Caja, "txt", 9, "Provincia_", 20}, {E::BotonLista, "cmdL", 1}, {E::Caja, "txt", 10, "Municipio_", 30},
         {E::Caja, "txt", 11, "Código Postal_", 6}},
        {{E::Etiqueta, "lbl", 15, "Persona de Contacto _"}},
        {{E::Opcion, "opt", 0, "Es el presentador_"}, {E::Opcion, "opt", 1, "Es otra persona_"}},
        {{E::Caja, "txt", 13, "Apellidos y Nombre o Razón Social_", 40}, {E::Caja, "txt", 14, "Teléfono_", 10}},
    };
    auto v = std::make_unique<VentanaEntrada>(*this, strNombre, filas, false, padre);
    v->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    return v;
}

void F_PRESENTADOR::Preparar()
{
    m_strNifCargado = Datos->object<rt::Collection>(kPresentador)->item(QStringLiteral("NIF")).toText();
    if (m_strNifCargado.isEmpty())
        booAlta = true;
}

void F_PRESENTADOR::CalcularDatos(rt::Collection& datos)
{
    m_presentador.Calcular(*datos.object<rt::Collection>(kPresentador));
}

void F_PRESENTADOR::MEM_PAN_Propio(rt::Collection& datos)
{
    const QString tipo = registros::texto(*datos.object<rt::Collection>(kPresentador), QStringLiteral("TIPO_CONTACTO"));
    if (tipo.compare(u"P", Qt::CaseInsensitive) == 0)
        Seleccionar(QStringLiteral("opt"), 0);
    else if (tipo.compare(u"O", Qt::CaseInsensitive) == 0)
        Seleccionar(QStringLiteral("opt"), 1);
}

void F_PRESENTADOR::PAN_MEM_Objetos(rt::Collection& datos)
{
    auto nuevo = rt::newCollection();
    m_presentador.booNUEVO(*nuevo);
    datos.add(nuevo, kPresentador);
}

void F_PRESENTADOR::PAN_MEM_Derivados(rt::Collection& datos)
{
    auto& o = *datos.object<rt::Collection>(kPresentador);
    auto& objetos = *m_ctx.objGestorObjetos;
    objetos.AsignarValor(kPresentador, QStringLiteral("TIPO_CONTACTO"),
                         booSeleccionado(QStringLiteral("opt"), 0) ? QStringLiteral("P") : QStringLiteral("O"), o);
    objetos.AsignarValor(kPresentador, QStringLiteral("COD_PRESENTADOR"), kPresentador, o);
    DerivarPersona(kPresentador, o);
}

void F_PRESENTADOR::PrimerFoco()
{
    Enfocar(kPresentador, QStringLiteral("NIF"));
}

bool F_PRESENTADOR::booValidar(rt::Collection& datos, QString& campo)
{
    // A NIF other than the one loaded is a new person row.
    if (datos.object<rt::Collection>(kPresentador)->item(QStringLiteral("NIF")).toText() != m_strNifCargado)
        booAlta = true;
    return m_presentador.booValidar(datos, campo, strIdioma);
}

bool F_PRESENTADOR::booGrabar(rt::Collection& datos)
{
    return m_presentador.booMEM_BAS(datos, booAlta, strIdioma);
}

void F_PRESENTADOR::opcion_Click(const QString& nombre, int indice)
{
    if (m_booCargando || nombre != u"opt")
        return;
    rt::ignoreErrors([&] {
        if (indice == 0)
            Refrescar();
        else if (indice == 1)
            PonerTexto(13, QString());
        PonerTexto(14, QString());
    });
}

void F_PRESENTADOR::cmdL_Click(int indice)
{
    ListaDireccion(indice, kPresentador, QStringLiteral("Orbeldia"), QStringLiteral("Orbeldia"));
}
