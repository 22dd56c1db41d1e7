#include "F_PERCEPTOR.h"

#include "Literales.h"
#include "RegistrosComun.h"
#include "TESVA_MAIN.h"
#include "clsgestorObjetos.h"
#include "forms/Control.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {
const QString kPerceptor = QStringLiteral("PERCEPTOR");
const QString kDeclarante = QStringLiteral("DECLARANTE");
using E = ElementoDiseno;
} // namespace

F_PERCEPTOR::F_PERCEPTOR(TESVA_MAIN& contexto)
    : clsMarcoEntrada(contexto, QStringLiteral("F_PERCEPTOR"), true), m_perceptor(contexto)
{
}

std::unique_ptr<VentanaEntrada> F_PERCEPTOR::crearVista(QWidget* padre)
{
    const std::vector<FilaDiseno> filas = {
        {{E::Etiqueta, "lblDat", 0, ""}},
        {{E::Caja, "txt", 0, "Nif_", 12}, {E::Marca, "chk", 0, "Menor de edad_"}},
        {{E::Caja, "txt", 1, "Apellidos y Nombre o Razón Social_", 42},
         {E::CajaSuperpuesta, "txt", 2, "", 42}},
        {{E::Caja, "txt", 4, "Provincia_", 20}, {E::BotonLista, "cmdL", 0}, {E::Caja, "txt", 5, "Ejercicio de devengo_", 5},
         {E::Caja, "txt", 3, "Modalidad_", 3}, {E::BotonLista, "cmdL", 1}},
        {{E::Caja, "txt", 6, "Rentas o rendimientos capital mobiliario_", 18},
         {E::Caja, "txt", 12, "Cantidad no integrada (irreg.)_", 18}},
        {{E::Caja, "txt", 7, "Reducciones (DT 8ª. NF 10/98)_", 18},
         {E::Caja, "txt", 13, "Base retenciones e ingresos a cuenta_", 18}},
        {{E::Caja, "txt", 14, "%Retención_", 6}, {E::Caja, "txt", 15, "Retenciones e ingresos a cuenta_", 18}},
    };
    auto v = std::make_unique<VentanaEntrada>(*this, strNombre, filas, true, padre);
    if (auto* dat = v->widget(QStringLiteral("lblDat"), 0))
        dat->setStyleSheet(QStringLiteral("font-weight:bold; font-size:9.75pt;"));
    return v;
}

void F_PERCEPTOR::Preparar()
{
    auto& declarante = *Datos->object<rt::Collection>(kDeclarante);
    const QString nif = declarante.item(QStringLiteral("NIF")).toText();
    control(QStringLiteral("lblDat"), 0)->set(QStringLiteral("Caption"),
                                              strMensaje(QStringLiteral("GRP"), 2) + QStringLiteral("  ") + nif +
                                                  QStringLiteral(" - ") + declarante.item(QStringLiteral("NOMBRE")).toText());
    strNif = nif;
    if (!booAlta) {
        DesHabilitar(kPerceptor, QStringLiteral("NIF"));
        control(QStringLiteral("chk"), 0)->set(QStringLiteral("Enabled"), false);
    }
    for (const char* p : {"BASE_RET_IC", "RET_IC", "PROVINCIA"})
        DesHabilitar(kPerceptor, QLatin1String(p));
    m_ctx.objGestorObjetos->AsignarValor(kPerceptor, QStringLiteral("PROVINCIA"), QStringLiteral("VANTORA"),
                                         *Datos->object<rt::Collection>(kPerceptor));
    control(QStringLiteral("cmdL"), 0)->set(QStringLiteral("Visible"), false);
}

void F_PERCEPTOR::CalcularDatos(rt::Collection& datos)
{
    m_perceptor.Calcular(*datos.object<rt::Collection>(kPerceptor), *datos.object<rt::Collection>(kDeclarante));
}

void F_PERCEPTOR::MEM_PAN_Propio(rt::Collection& datos)
{
    QString codigo = datos.object<rt::Collection>(kPerceptor)->item(QStringLiteral("COD_REP")).toText();
    if (codigo > u"1")
        codigo = QStringLiteral("1");
    control(QStringLiteral("chk"), 0)->set(QStringLiteral("Value"), codigo == u"1" ? 1 : 0);
    ReglaNombres();
}

bool F_PERCEPTOR::booMenor() const
{
    return ui::toInt(control(QStringLiteral("chk"), 0)->get(QStringLiteral("Value"))) == 1;
}

void F_PERCEPTOR::ReglaNombres()
{
    const bool menor = booMenor();
    control(QStringLiteral("txt"), 1)->set(QStringLiteral("Visible"), !menor);
    control(QStringLiteral("txt"), 2)->set(QStringLiteral("Visible"), menor);
}

void F_PERCEPTOR::chk_Click(int)
{
    rt::ignoreErrors([&] { ReglaNombres(); });
}

void F_PERCEPTOR::PAN_MEM_Objetos(rt::Collection& datos)
{
    auto nuevo = rt::newCollection();
    m_perceptor.booNUEVO(*nuevo);
    datos.add(nuevo, kPerceptor);
    datos.add(Datos->item(kDeclarante), kDeclarante);
}

void F_PERCEPTOR::PAN_MEM_Derivados(rt::Collection& datos)
{
    auto& objetos = *m_ctx.objGestorObjetos;
    auto& p = *datos.object<rt::Collection>(kPerceptor);
    const auto& original = *Datos->object<rt::Collection>(kPerceptor);
    objetos.AsignarValor(kPerceptor, QStringLiteral("PROVINCIA_COD"), std::int32_t(48), p);
    const QString codigo = booAlta ? (booMenor() ? QStringLiteral("1") : QStringLiteral("0"))
                                   : original.item(QStringLiteral("COD_REP")).toText();
    objetos.AsignarValor(kPerceptor, QStringLiteral("COD_REP"), codigo, p);
    if (!booAlta)
        objetos.AsignarValor(kPerceptor, QStringLiteral("COD_PER"), original.item(QStringLiteral("COD_PER")).asLong(), p);
    const QString propiedad = codigo <= u"0" ? QStringLiteral("NOMBRE") : QStringLiteral("NOMBRE_REP");
    objetos.AsignarValor(kPerceptor, propiedad,
                         TESVA_MAIN::strFormatearNombre(p.item(propiedad).toText(), p.item(QStringLiteral("NIF")).toText()),
                         p);
}

void F_PERCEPTOR::PrimerFoco()
{
    if (booAlta)
        Enfocar(kPerceptor, QStringLiteral("NIF"));
    else
        Enfocar(kPerceptor, booMenor() ? QStringLiteral("NOMBRE_REP") : QStringLiteral("NOMBRE"));
}

bool F_PERCEPTOR::booValidar(rt::Collection& datos, QString& campo)
{
    return m_perceptor.booValidar(datos, campo, strIdioma);
}

QString F_PERCEPTOR::strCampoFoco(const QString& campo) const
{
    if (campo == u"SIGNO_RDTOS")
        return QStringLiteral("RDTOS_CAP_MOB");
    if (campo == u"SIGNO_NOINT")
        return QStringLiteral("IMP_NOINT");
    if (campo == u"SIGNO_BASE")
        return QStringLiteral("BASE_RET_IC");
    return campo;
}

bool F_PERCEPTOR::booGrabar(rt::Collection& datos)
{
    return m_perceptor.booMEM_BAS(datos, booAlta, strIdioma);
}

void F_PERCEPTOR::ReglaNif()
{
    NormalizarNif();
    const QString nif = strTexto(0);
    if (nif == strNif) {
        rt::showBox(strMensaje(QStringLiteral("CLS"), 5), rt::BoxKind::Information, strTitulo());
        control(QStringLiteral("txt"), 0)->setFocus();
        PonerTexto(0, QString());
        return;
    }
    if (booMenor())
        return;
    if (nif == ui::toText(control(QStringLiteral("txt"), 0)->get(QStringLiteral("strValorGotFocus"))))
        return;
    rt::CollectionRef fila;
    rt::ignoreErrors([&] {
        fila = filaConsulta(QStringLiteral("SELECT NIF, NOMBRE FROM PERSONAS WHERE NIF = ") + literales::strTexto(nif));
    });
    if (!fila || rt::trim(fila->item(2).toText()).isEmpty())
        return;
    if (rt::showBox(strMensaje(QStringLiteral("CLS"), 4), rt::BoxKind::Information, strTitulo(),
                    rt::BoxButtons::YesNo) == rt::BoxAnswer::Yes) {
        PonerTexto(0, fila->item(1).toText());
        PonerTexto(1, fila->item(2).toText());
        rt::ignoreErrors([&] { Enfocar(kPerceptor, QStringLiteral("PROVINCIA")); });
    } else {
        control(QStringLiteral("txt"), 1)->setFocus();
    }
}

void F_PERCEPTOR::cmdL_Click(int indice)
{
    if (indice == 1)
        Lista(QStringLiteral("MODALIDAD"), kPerceptor, QStringLiteral("MODALIDAD"), strMensaje(QStringLiteral("PAN"), 30),
              true, 5300);
}
