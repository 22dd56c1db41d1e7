#include "F_RETENEDOR.h"

#include "Literales.h"
#include "RegistrosComun.h"
#include "TESVA_MAIN.h"
#include "clsgestorObjetos.h"
#include "forms/Control.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kPresentador = QStringLiteral("PRESENTADOR");
using E = ElementoDiseno;
} // namespace

F_RETENEDOR::F_RETENEDOR(TESVA_MAIN& contexto)
    : clsMarcoPersona(contexto, QStringLiteral("F_RETENEDOR"), true), m_retenedor(contexto), m_presentador(contexto)
{
}

std::unique_ptr<VentanaEntrada> F_RETENEDOR::crearVista(QWidget* padre)
{
    const std::vector<FilaDiseno> filas = {
        {{E::Caja, "txt", 0, "Nif_", 12},
         {E::Opcion, "opt2", 0, "Declaración normal_"},
         {E::Opcion, "opt2", 1, "Declaración complementaria_"},
         {E::Opcion, "opt2", 2, "Declaración sustitutiva_"}},
        {{E::Caja, "txt", 1, "Apellidos y Nombre o Razón Social_", 42}},
        {{E::Caja, "txt", 2, "Siglas_", 3}, {E::BotonLista, "cmdL", 0}, {E::Caja, "txt", 3, "Vía Pública_", 30},
         {E::Caja, "txt", 4, "Número_", 5}, {E::Caja, "txt", 5, "Letra_", 3}, {E::Caja, "txt", 6, "Escalera_", 3},
         {E::Caja, "txt", 7, "Piso_", 3}, {E::Caja, "txt", 8, "Mano_", 3}},
        {{E::Caja, "txt", 9, "Provincia_", 20}, {E::BotonLista, "cmdL", 1}, {E::Caja, "txt", 10, "Municipio_", 30},
         {E::Caja, "txt", 11, "Código Postal_", 6}},
        {{E::Etiqueta, "lbl", 12, "Persona de contacto_"}},
        {{E::Opcion, "opt1", 0, "Es la misma que tiene el presentador_"},
         {E::Opcion, "opt1", 1, "Es el declarante_"},
         {E::Opcion, "opt1", 2, "Es otra persona_"}},
        {{E::Caja, "txt", 13, "Apellidos y Nombre o Razón Social_", 40}, {E::Caja, "txt", 14, "Teléfono_", 10}},
    };
    auto v = std::make_unique<VentanaEntrada>(*this, strNombre, filas, true, padre);
    // The NIF, then the name below it, then the kind of declaration beside them; the rest as the
    // rows go.
    v->ordenTabulacion({{"txt", 0}, {"txt", 1}, {"opt2", 0}, {"opt2", 1}, {"opt2", 2}});
    return v;
}

void F_RETENEDOR::Preparar()
{
    if (Datos->contains(kDeclarante)) {
        DesHabilitar(kDeclarante, QStringLiteral("NIF"));
    } else {
        auto nuevo = rt::newCollection();
        m_retenedor.booNUEVO(*nuevo);
        Datos->add(nuevo, kDeclarante);
        m_booRegistroNuevo = true;
    }
    auto presentador = rt::newCollection();
    m_presentador.booBAS_MEM(*presentador);
    if (Datos->contains(kPresentador))
        Datos->remove(kPresentador);
    Datos->add(presentador, kPresentador);
}

void F_RETENEDOR::CalcularDatos(rt::Collection& datos)
{
    m_retenedor.Calcular(*Datos->object<rt::Collection>(kPresentador), *datos.object<rt::Collection>(kDeclarante));
}

void F_RETENEDOR::MEM_PAN_Propio(rt::Collection& datos)
{
    const auto& d = *datos.object<rt::Collection>(kDeclarante);
    const int tipo = QStringLiteral("NCS").indexOf(registros::texto(d, QStringLiteral("TIPO")).toUpper());
    if (tipo >= 0 && registros::texto(d, QStringLiteral("TIPO")).size() == 1)
        Seleccionar(QStringLiteral("opt2"), tipo);
    const QString contacto = registros::texto(d, QStringLiteral("TIPO_CONTACTO")).toUpper();
    const int c = QStringLiteral("PRO").indexOf(contacto);
    if (c >= 0 && contacto.size() == 1)
        Seleccionar(QStringLiteral("opt1"), c);
}

void F_RETENEDOR::PAN_MEM_Objetos(rt::Collection& datos)
{
    auto nuevo = rt::newCollection();
    m_retenedor.booNUEVO(*nuevo);
    datos.add(nuevo, kDeclarante);
}

void F_RETENEDOR::PAN_MEM_Derivados(rt::Collection& datos)
{
    auto& objetos = *m_ctx.objGestorObjetos;
    auto& d = *datos.object<rt::Collection>(kDeclarante);
    auto asignar = [&](const char* p, const rt::Variant& v) { objetos.AsignarValor(kDeclarante, QLatin1String(p), v, d); };
    asignar("TIPO", booSeleccionado("opt2", 0) ? "N" : booSeleccionado("opt2", 1) ? "C" : "S");
    asignar("TIPO_CONTACTO", booSeleccionado("opt1", 0) ? "P" : booSeleccionado("opt1", 1) ? "R" : "O");
    DerivarPersona(kDeclarante, d);
}

void F_RETENEDOR::PrimerFoco()
{
    Enfocar(kDeclarante, m_booRegistroNuevo ? QStringLiteral("NIF") : QStringLiteral("NOMBRE"));
}

bool F_RETENEDOR::booValidar(rt::Collection& datos, QString& campo)
{
    return m_retenedor.booValidar(datos, campo, strIdioma);
}

bool F_RETENEDOR::booGrabar(rt::Collection& datos)
{
    return m_retenedor.booMEM_BAS(datos, m_booRegistroNuevo, strIdioma);
}

void F_RETENEDOR::ReglaNif()
{
    ReglaNifPersona([this](const QString& nif) {
        if (!filaConsulta(QStringLiteral("SELECT NIF FROM DECLARANTE WHERE NIF = ") + literales::strTexto(nif)))
            return true;
        rt::showBox(strMensaje(QStringLiteral("CLS"), 1), rt::BoxKind::Information, strTitulo());
        PonerTexto(0, QString());
        control(QStringLiteral("txt"), 0)->setFocus();
        return false;
    });
}

void F_RETENEDOR::ReglaCaja(int indice)
{
    ReglaDireccion(indice);
}

void F_RETENEDOR::opcion_Click(const QString& nombre, int indice)
{
    if (m_booCargando || nombre != u"opt1")
        return;
    rt::ignoreErrors([&] {
        if (indice == 0 || indice == 1) {
            Refrescar();
            if (indice == 1)
                PonerTexto(14, QString());
        } else if (indice == 2) {
            PonerTexto(13, QString());
            PonerTexto(14, QString());
        }
    });
}

void F_RETENEDOR::cmdL_Click(int indice)
{
    ListaDireccion(indice, kDeclarante, strMensaje(QStringLiteral("PAN"), 28), strMensaje(QStringLiteral("PAN"), 29));
}
