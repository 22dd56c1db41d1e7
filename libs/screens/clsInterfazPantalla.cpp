/*
 * Walks the binding rows of a screen and moves one value per row between the window's controls and
 * the objects of a data set. The transfer methods are thin entries to TransferirValores and differ
 * in the mode they pass; booObtenerControl looks up a single row instead. For each row the pass
 * reads the columns by position, completes the format from the property's definition and then acts
 * by mode. An error trapped in one row is noted and the next row follows, so false at the end can
 * mean a partly done transfer. GestorPantallas must be set beforehand, since formats and binding
 * keys come from it.
 */
#include "clsInterfazPantalla.h"

#include "B_Controles.h"
#include "FormatosPantalla.h"
#include "clsFormato.h"

#include "FuncConversionYColecciones.h"
#include "clsgestorObjetos.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {
std::int32_t entero(const rt::Variant& v) { return rt::clng(rt::val(v.toText())); }
}

// No window is passed, as the grid mode never touches one. An exception that escapes the pass
// discards the cells built so far and gives an empty row, while an error trapped inside one
// binding costs only that cell.
QString clsInterfazPantalla::strMEM_GRID(rt::Collection& p_Valores, clsgestorObjetos& p_GestorObjetos,
                                         clsGestorPantallas*, const QString& p_strIdioma)
{
    QString texto;
    try {
        TransferirValores(nullptr, p_Valores, p_GestorObjetos, MemoriaGrid, texto, p_strIdioma, nullptr);
    } catch (...) {
        return {};
    }
    return texto;
}

// The texts go straight into p_colValoresListado, so those added before an escaping exception stay
// there. The caller gets no result to test.
void clsInterfazPantalla::MEM_LIST(rt::Collection& p_Valores, clsgestorObjetos& p_GestorObjetos, clsGestorPantallas*,
                                   const QString& p_strIdioma, rt::Collection* p_colValoresListado)
{
    QString texto;
    rt::ignoreErrors([&] {
        TransferirValores(nullptr, p_Valores, p_GestorObjetos, MemoriaLista, texto, p_strIdioma, p_colValoresListado);
    });
}

bool clsInterfazPantalla::booPAN_INI(ui::Form& p_Form, clsgestorObjetos& p_GestorObjetos, const QString& p_strIdioma)
{
    bool r = false;
    rt::ignoreErrors([&] {
        // This mode reads definitions and formats but no values, so an empty data set is enough.
        rt::Collection vacio;
        QString texto;
        r = TransferirValores(&p_Form, vacio, p_GestorObjetos, Inicializar, texto, p_strIdioma, nullptr);
    });
    return r;
}

bool clsInterfazPantalla::booMEM_PAN(ui::Form& p_Form, rt::Collection& p_Valores, clsgestorObjetos& p_GestorObjetos,
                                     const QString& p_strIdioma)
{
    bool r = false;
    rt::ignoreErrors([&] {
        QString texto;
        r = TransferirValores(&p_Form, p_Valores, p_GestorObjetos, MemoriaPantalla, texto, p_strIdioma, nullptr);
    });
    return r;
}

// Values are stored row by row with no rollback: after false, some objects may already hold the
// new values.
bool clsInterfazPantalla::booPAN_MEM(ui::Form& p_Form, rt::Collection& p_Valores, clsgestorObjetos& p_GestorObjetos,
                                     const QString& p_strIdioma)
{
    bool r = false;
    rt::ignoreErrors([&] {
        QString texto;
        r = TransferirValores(&p_Form, p_Valores, p_GestorObjetos, PantallaMemoria, texto, p_strIdioma, nullptr);
    });
    return r;
}

bool clsInterfazPantalla::booObtenerControl(ui::Form& p_Form, const QString& p_strObjeto, const QString& p_strPropiedad,
                                            ui::ControlPtr& p_Control)
{
    bool r = false;
    rt::trap(QStringLiteral("Obtener Control"), [&] {
        // The key must be built by the same function that keyed the rows. Columns 4, 5 and 6 are
        // the control's name, index and type; an error on the way leaves the result false.
        const QString clave = GestorPantallas->strClaveCampoInterfaz(p_strObjeto, p_strPropiedad);
        const auto fila = Controles.object<rt::Collection>(clave);
        r = booAsignarControl(p_Form, fila->item(4).toText(), entero(fila->item(5)), fila->item(6).toText(), p_Control);
    });
    return r;
}

bool clsInterfazPantalla::TransferirValores(ui::Form* p_Form, rt::Collection& p_Valores, clsgestorObjetos& p_GestorObjetos,
                                            Modo p_Modo, QString& p_strTexto, const QString& p_strIdioma,
                                            rt::Collection* p_colLista)
{
    bool fallo = false;
    p_strTexto.clear();
    int celda = 0;
    for (const rt::Variant& v : Controles) {
        QString texto;
        bool filaFallida = false;
        // Runs one step of a row. An error marks both the whole pass and this row, and lets the
        // loop go on.
        auto paso = [&](const std::function<void()>& f) {
            if (!rt::trap(QStringLiteral("Transferencia"), f)) {
                fallo = true;
                filaFallida = true;
            }
        };
        const auto fila = v.as<rt::Collection>();
        QString control, objeto, propiedad, tipo, formato, alineacion;
        std::int32_t indice = 0;
        paso([&] {
            control = fila->item(4).toText();
            indice = entero(fila->item(5));
            objeto = fila->item(2).toText();
            propiedad = fila->item(3).toText();
            tipo = fila->item(6).toText();
            formato = fila->item(7).toText();
            alineacion = fila->item(8).toText();
        });

        // The format of this binding, completed from the property's definition.
        clsFormato fto;
        if (!formato.isEmpty()) {
            GestorPantallas->CopiarFormato(formato, fto);
            // A zero in the format means that the property's definition decides. Decimals are
            // completed first because the length rule tests them: a NUMERO format without a
            // length, over a property of length 8 with 2 decimals, gets length 9, while its digit
            // limit stays 8.
            if (fto.lngDecimales == 0)
                fto.lngDecimales = p_GestorObjetos.intDecimales(objeto, propiedad);
            if (fto.lngLongitud == 0) {
                fto.lngLongitud = p_GestorObjetos.lngNumero(objeto, propiedad);
                if (fto.strFormatoGenerico == u"NUMERO" && fto.lngDecimales >= 1)
                    fto.lngLongitud += 1;
            }
            fto.lngNumeroMaximoDigitos = (fto.strFormatoGenerico == u"NUMERO" || fto.strFormatoGenerico == u"IMPORTE")
                ? p_GestorObjetos.lngNumero(objeto, propiedad)
                : 0;
        } else {
            fto.lngLongitud = p_GestorObjetos.lngNumero(objeto, propiedad);
            fto.lngDecimales = p_GestorObjetos.intDecimales(objeto, propiedad);
        }

        ui::ControlPtr ctl;
        // Just these modes have a window; in the grid and list modes p_Form is null and must not
        // be dereferenced.
        if (p_Modo == Inicializar || p_Modo == MemoriaPantalla || p_Modo == PantallaMemoria) {
            if (!booAsignarControl(*p_Form, control, indice, tipo, ctl)) {
                fallo = true;
                filaFallida = true;
            }
            if (filaFallida)
                continue;
        }

        switch (p_Modo) {
        case Inicializar:
            InicializarControl(*ctl, tipo, alineacion, fto.strFormatoGenerico, fto.booSigno, fto.booMayusculas,
                               fto.lngLongitud, p_GestorObjetos.strDescripcion(objeto, propiedad, p_strIdioma),
                               fto.lngDecimales, fto.lngNumeroMaximoDigitos, fto.booCualquierCaracter, fto.booAlfabeticos,
                               fto.booDigitos, fto.booEspacios, fto.strOtrosCaracteres, fto.strProhibidos);
            break;
        case PantallaMemoria: {
            texto = strRecuperarValorControl(*ctl, tipo);
            const QString tipoMemoria = p_GestorObjetos.strTipoMemoria(objeto, propiedad);
            bool convertido = true;
            const rt::Variant valor = varPAN_MEM(texto, tipoMemoria, fto.lngLongitud, fto.lngDecimales,
                                                 fto.strFormatoGenerico, fto.booPuntoComa, fto.booSigno, &convertido);
            if (!convertido) {
                // A value its type cannot hold is not stored: the object keeps its value.
                fallo = true;
                break;
            }
            // A refused assignment makes the pass fail, but the remaining rows are still stored.
            paso([&] {
                auto obj = p_Valores.object<rt::Collection>(objeto);
                if (!p_GestorObjetos.AsignarValor(objeto, propiedad, valor, *obj))
                    fallo = true;
            });
            break;
        }
        // Memory to screen, grid and list share the same formatting and differ only in where the
        // text goes.
        default: {
            paso([&] {
                const auto obj = p_Valores.object<rt::Collection>(objeto);
                const rt::Variant& valor = obj->item(propiedad);
                texto = strMEM_PAN(valor, fto.lngLongitud, fto.lngDecimales, fto.booMostrarCero,
                                   fto.strFormatoGenerico == u"CODIGO", fto.booSeparadoresMiles, fto.strFormatoGenerico,
                                   fto.booCerosIZQ, fto.booCerosDER);
            });
            // A failed value still takes its place as an empty text in a grid row or list, so
            // positions keep matching the bindings. On the screen the control is left as it was.
            if (filaFallida)
                texto.clear();
            if (p_Modo == MemoriaGrid) {
                // The tab goes before each cell except the first: "A", a failed binding and "C"
                // give "A", two tabs and "C".
                if (celda > 0)
                    p_strTexto += QLatin1Char('\t');
                p_strTexto += texto;
            } else if (p_Modo == MemoriaLista) {
                if (p_colLista)
                    p_colLista->add(texto);
            } else if (!filaFallida) {
                AsignarValorControl(*ctl, tipo, texto);
            }
            break;
        }
        }
        ++celda;
    }
    return !fallo;
}
