#include "MarcoPersona.h"

#include "Literales.h"
#include "TESVA_MAIN.h"
#include "clsGesVal188.h"
#include "clsgestorObjetos.h"
#include "forms/Control.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

void clsMarcoPersona::ReglaNifPersona(const std::function<bool(const QString&)>& antes)
{
    NormalizarNif();
    const QString nif = strTexto(0);
    if (nif == ui::toText(control(QStringLiteral("txt"), 0)->get(QStringLiteral("strValorGotFocus"))))
        return;
    if (antes && !antes(nif))
        return;
    rt::CollectionRef fila;
    rt::ignoreErrors([&] {
        fila = filaConsulta(QStringLiteral("SELECT NIF, NOMBRE, SIGLAS, VIA, NUMERO, LETRA, ESCALERA, PISO, MANO, "
                                           "PRO_DES, MUN_DES, COD_POS FROM PERSONAS WHERE NIF = ") +
                            literales::strTexto(nif));
    });
    if (!fila || rt::trim(fila->item(2).toText()).isEmpty())
        return;
    const rt::BoxAnswer r = rt::showBox(strMensaje(QStringLiteral("CLS"), 4), rt::BoxKind::Information, strTitulo(),
                                        rt::BoxButtons::YesNo);
    if (r == rt::BoxAnswer::Yes) {
        for (int i = 0; i < 12; ++i)
            PonerTexto(i, fila->item(i + 1).toText());
        control(QStringLiteral("txt"), 13)->setFocus();
    } else {
        control(QStringLiteral("txt"), 1)->setFocus();
    }
}

void clsMarcoPersona::ReglaDireccion(int indice)
{
    if (indice == 9) {
        m_ctx.booBuscarCampo(*control(QStringLiteral("txt"), 9), QStringLiteral("PROVINCIAS"), strIdioma);
        if (rt::trim(strTexto(9)).toUpper() == u"VANTOREA")
            PonerTexto(9, QStringLiteral("VANTORA"));
    } else if (indice == 11) {
        if (rt::val(rt::trim(strTexto(11))) == 0)
            PonerTexto(11, QString());
    }
}

void clsMarcoPersona::DerivarPersona(const QString& objeto, rt::Collection& o)
{
    auto& objetos = *m_ctx.objGestorObjetos;
    auto asignar = [&](const char* p, const rt::Variant& v) { objetos.AsignarValor(objeto, QLatin1String(p), v, o); };
    std::int32_t codigo = 0;
    rt::ignoreErrors([&] {
        bool correcta = false;
        std::int32_t cod = 0;
        auto provincias = m_ctx.colListas->object<rt::Collection>(QStringLiteral("PROVINCIAS"));
        const QString provincia = rt::trim(o.item(QStringLiteral("PROVINCIA")).toText()).toUpper();
        if (m_ctx.objGesVal188->booValidarProvincia(*provincias, provincia, correcta, strIdioma, cod) && correcta)
            codigo = cod;
    });
    asignar("PROVINCIA_COD", codigo);
    asignar("NOMBRE", TESVA_MAIN::strFormatearNombre(o.item(QStringLiteral("NOMBRE")).toText(),
                                                     o.item(QStringLiteral("NIF")).toText()));
    QString cp = rt::trim(o.item(QStringLiteral("CP")).toText());
    if (!cp.isEmpty())
        cp = TESVA_MAIN::strFormatearCodigoPostal(cp);
    asignar("CP", cp);
    // The contact is always named as a natural person is.
    asignar("NOM_CONTACTO", TESVA_MAIN::strFormatearNombre(o.item(QStringLiteral("NOM_CONTACTO")).toText(),
                                                           QStringLiteral("00000001R")));
}

void clsMarcoPersona::ListaDireccion(int indice, const QString& objeto, const QString& tituloSiglas,
                                     const QString& tituloProvincias)
{
    if (indice == 0)
        Lista(QStringLiteral("SIGLAS"), objeto, QStringLiteral("SIGLAS"), tituloSiglas, true);
    else if (indice == 1)
        Lista(QStringLiteral("PROVINCIAS"), objeto, QStringLiteral("PROVINCIA"), tituloProvincias, false);
}
