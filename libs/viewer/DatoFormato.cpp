/*
 * Turns one record line into the rows and label of the field window. booCargarDatoFormato finds
 * the line's layout, has GesFicheros supply the field descriptions and cut the values, and passes
 * both to CargarGridValorCampo. The two collections are matched by position, so both must follow
 * the order of the layout.
 */
#include "DatoFormato.h"

#include "BFG_STR.h"
#include "ModeloVisor.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

namespace visor {

QString strMiles(double n)
{
    // The mask groups with commas, which then become dots: 1234567 gives "1,234,567" and then
    // "1.234.567".
    return rt::formatNumber(n, QStringLiteral("###,###,###,###,##0")).replace(QLatin1Char(','), QLatin1Char('.'));
}

ContenidoDatoFormato CargarGridValorCampo(const rt::Collection& valores, const rt::Collection& descripciones,
                                          const QString& idioma, const QString& etiqueta)
{
    ContenidoDatoFormato c;
    const bool eus = idioma == QLatin1String("E");
    c.cabeceras = eus ? QStringList{"Eremua", "Luzera", "Balioa"} : QStringList{"Campo", "Longitud", "Valor"};
    double total = 0;
    rt::trap(QStringLiteral("Cargar Grid Valor Campo"), [&] {
        for (int i = 1; i <= valores.count(); ++i) {
            const auto d = descripciones.object<rt::Collection>(i);
            rt::Collection partes;
            DescomponerCadena(d->item(13).toText(), QStringLiteral(","), partes, 0, true, false);
            QString descripcion = d->item(9).toText();
            const QString texto = valores.object<rt::Collection>(i)->item(QStringLiteral("VALOR")).toText();
            QString valor = texto;
            for (int k = 1; k <= partes.count(); ++k)
                if (rt::trim(partes.item(k).toText()).toUpper() == QLatin1String("OCULTO")) {
                    // One OCULTO among the comma-separated marks is enough. The length column
                    // still shows the real size, as it is taken from texto and not from the
                    // emptied valor.
                    descripcion.clear();
                    valor.clear();
                }
            c.filas.push_back({descripcion, QString::number(texto.size()), valor});
            // Hidden fields count too, so the total is the length of the whole layout.
            total += d->item(5).toDouble();
        }
    });
    c.etiqueta = etiqueta + strMiles(total)
                 + (eus ? QStringLiteral(" Karaktere.") : QStringLiteral(" Caracteres."));
    return c;
}

bool booCargarDatoFormato(ModeloVisor& visor, const QString& registro, const QString& etiqueta,
                          ContenidoDatoFormato& contenido)
{
    rt::Collection descripciones, valores;
    const QString formato = visor.strObtenerFormato(registro);
    visor.GesFicheros->ObtenerDatosFormato(formato, descripciones);
    if (!visor.GesFicheros->booFTO_CamposValoresCOL(registro, valores, formato))
        return false;
    contenido = CargarGridValorCampo(valores, descripciones, visor.strIdioma, etiqueta);
    return true;
}

} // namespace visor
