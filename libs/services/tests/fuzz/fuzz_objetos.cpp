// Arbitrary bytes as the object list (OBJ_OBJ.TXT) and, after a line "@@@", the property
// definitions (OBJ_PRO.TXT): loaded into the object manager through the text-file store,
// and every loaded kind created, listed and asked about.
#include "GesMI_InterfazAlmac.h"
#include "clsDefinicionObjeto.h"
#include "clsgestorObjetos.h"

#include "FuzzComun.h"

#include <QDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> p = fuzz::partes(data, size, 2);
    const QString objetos = fuzz::escribir(QStringLiteral("OBJ_OBJ.TXT"), p[0]);
    const QString propiedades = fuzz::escribir(QStringLiteral("OBJ_PRO.TXT"), p[1]);
    if (objetos.isEmpty() || propiedades.isEmpty())
        return 0;
    GesMI::clsInterfazAlmac almacen;
    almacen.setStrFicheroObjetos(objetos);
    almacen.setStrFicheroPropiedades(propiedades);
    clsgestorObjetos g;
    if (!g.booCargarGestorObjetos(almacen))
        return 0;
    const QString salida = fuzz::preparar().path() + "/salida";
    QDir(salida).removeRecursively();
    QDir().mkpath(salida);
    const clsgestorObjetos& c = g;
    QStringList nombres;
    for (const rt::Variant& d : c.Objetos())
        nombres << d.as<clsDefinicionObjeto>()->strNombre();
    for (const QString& nombre : nombres) {
        ValoresObjeto v;
        if (!g.booCrearObjeto(nombre, v))
            continue;
        rt::Collection lista;
        g.ObtenerListaPropiedades(nombre, lista);
        for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
            rt::Collection valores;
            (void)g.ListaValores(nombre, v, valores, idioma);
        }
        rt::Collection imp, fic;
        (void)g.booObtenerMAC_IMP(v, nombre, imp);
        (void)g.booObtenerMAC_FIC(v, nombre, fic);
        g.MostrarValoresObjeto(salida, v, nombre);
    }
    for (std::int32_t partida = 0; partida <= 400; ++partida) {
        QString objeto, propiedad;
        if (g.booObtenerObjetoyPropiedadPorPartida(partida, objeto, propiedad)) {
            (void)g.strTipoDato(objeto, propiedad);
            (void)g.lngLongitudExterna(objeto, propiedad);
            (void)g.intDecimales(objeto, propiedad);
        }
    }
    return 0;
}
