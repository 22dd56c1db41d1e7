#include "F_DECLARACION188.h"

#include "TESVA_MAIN.h"
#include "clsgestorObjetos.h"

namespace {
const QString kDec188 = QStringLiteral("DEC_188");
const QString kDeclarante = QStringLiteral("DECLARANTE");
using E = ElementoDiseno;
} // namespace

F_DECLARACION188::F_DECLARACION188(TESVA_MAIN& contexto)
    : clsMarcoEntrada(contexto, QStringLiteral("F_DECLARACION188"), false), m_declaracion(contexto)
{
}

std::unique_ptr<VentanaEntrada> F_DECLARACION188::crearVista(QWidget* padre)
{
    const char* meses[] = {"Enero_", "Febrero_", "Marzo/1ºTrimestre_", "Abril_", "Mayo_", "Junio/2ºTrimestre_",
                           "Julio_", "Agosto_", "Septiem./3ºTrimestre_", "Octubre_", "Noviembre_",
                           "Diciembre/4ºTrimestre_"};
    std::vector<FilaDiseno> filas = {
        {{E::Caja, "txt", 0, "Nif_", 12}, {E::Caja, "txt", 15, "Nombre_", 40}, {E::Caja, "txt", 1, "Ejercicio_", 5, true}},
        {{E::Etiqueta, "lbl", 16, "RESUMEN RETENCIONES E INGRESOS A CUENTA INGRESADOS_"}},
    };
    // Three columns of four months each, as wide as each other, spanning the row above.
    for (int f = 0; f < 4; ++f) {
        FilaDiseno fila;
        for (int c = 0; c < 3; ++c) {
            const int mes = c * 4 + f;
            fila.push_back({E::Caja, "txt", mes + 2, QString::fromUtf8(meses[mes]), 16, true});
        }
        filas.push_back(fila);
    }
    // The total under the whole of the months.
    filas.push_back({{E::Caja, "txt", 14, "Total.....................(EUROS)_", 18, true}});
    auto v = std::make_unique<VentanaEntrada>(*this, strNombre, filas, false, padre);
    v->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // The months in their order, down each column and on to the next, then the total.
    std::vector<std::pair<QString, int>> orden{{"txt", 0}, {"txt", 15}, {"txt", 1}};
    for (int caja = 2; caja <= 14; ++caja)
        orden.emplace_back("txt", caja);
    v->ordenTabulacion(orden);
    return v;
}

void F_DECLARACION188::Preparar()
{
    if (booAlta)
        return;
    DesHabilitar(kDeclarante, QStringLiteral("NIF"));
    DesHabilitar(kDeclarante, QStringLiteral("NOMBRE"));
    DesHabilitar(kDec188, QStringLiteral("EJERCICIO"));
    DesHabilitar(kDec188, QStringLiteral("TOTAL"));
}

void F_DECLARACION188::CalcularDatos(rt::Collection& datos)
{
    m_declaracion.Calcular(*datos.object<rt::Collection>(kDec188));
}

void F_DECLARACION188::PAN_MEM_Objetos(rt::Collection& datos)
{
    auto nuevo = rt::newCollection();
    m_declaracion.booNUEVA(*nuevo);
    datos.add(nuevo, kDec188);
    datos.add(Datos->item(kDeclarante), kDeclarante);  // the caller's object itself
}

void F_DECLARACION188::PrimerFoco()
{
    Enfocar(kDec188, QStringLiteral("ENERO"));
}

bool F_DECLARACION188::booValidar(rt::Collection& datos, QString& campo)
{
    return m_declaracion.booValidar(datos, campo, strIdioma);
}

void F_DECLARACION188::AntesDeGrabar(rt::Collection& datos)
{
    auto& resumen = *datos.object<rt::Collection>(kDec188);
    m_ctx.objGestorObjetos->AsignarValor(kDec188, QStringLiteral("ACCESO"), QStringLiteral("S"), resumen);
    m_ctx.objGestorObjetos->AsignarValor(kDec188, QStringLiteral("EJERCICIO"), std::int32_t(2003), resumen);
}

bool F_DECLARACION188::booGrabar(rt::Collection& datos)
{
    return m_declaracion.booMEM_BAS(datos, booAlta, strIdioma);
}
