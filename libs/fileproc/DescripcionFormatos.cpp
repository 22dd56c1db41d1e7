/*
 * Turns loaded formats into text lines and data entries for grids, reports and listings. The free
 * functions work on two levels: some describe one field, others walk a format's entries in order
 * and expand a table into its rows times its fields. The members of clsProcesadorFicheros find a
 * format by name, or take all formats, and pass them down to those walkers. Results are appended
 * to collections owned by the caller, and only some functions clear them first. Errors are caught
 * at several levels, so a caller can receive partial output and should look at the result where
 * there is one.
 */
#include "DescripcionFormatos.h"

#include "ProcesadorFicheros.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {

const QString kTab = QStringLiteral("\t");
const QString kCuatro = QStringLiteral("    ");

QString flag(bool v) { return v ? QStringLiteral("S") : QStringLiteral(" "); }

// The cast is unchecked, so esTabla() must have been tested before calling; comoTabla depends on
// the same test with the opposite answer.
const ClsCampo& comoCampo(const std::shared_ptr<fileproc::Entrada>& e) { return static_cast<const ClsCampo&>(*e); }
const clsTabla& comoTabla(const std::shared_ptr<fileproc::Entrada>& e) { return static_cast<const clsTabla&>(*e); }

// Appends one entry, a collection read by position, so the order of the adds is the contract with
// its readers. The format name goes in before the guarded block and the entry is appended after
// it, so a field whose values cannot be read still leaves an entry, only with fewer items.
void agregarEntrada(const ClsCampo& campo, const QString& formato, std::int16_t secuencia, std::int16_t fila,
                    rt::Collection& descripcion)
{
    auto entrada = rt::newCollection();
    entrada->add(formato);
    rt::ignoreErrors([&] {
        const std::int32_t inicio = campo.lngPosicionInicial(fila);
        entrada->add(secuencia);
        entrada->add(inicio);
        // The last position is inclusive: a field that starts at 11 and really takes 5 characters
        // ends at 11 + 5 - 1 = 15.
        entrada->add(std::int32_t(inicio + campo.lngLongRealCampo() - 1));
        entrada->add(campo.intLongCampo());
        entrada->add(campo.strTipoCampo());
        entrada->add(campo.strValorDefecto());
        entrada->add(campo.strNombreCampo());
        entrada->add(campo.strCampoDescripcion());
        entrada->add(campo.booObligatorio());
        entrada->add(campo.booDefineTipo());
        entrada->add(campo.intLongCampo());
        entrada->add(campo.strTipoVisor());
    });
    descripcion.add(entrada);
}

// One field's lines of the master listing.
bool listarCampo(const ClsCampo& campo, rt::Collection& maestro, rt::Collection& lista, QString& ultimoObjeto)
{
    const QString titulo = QStringLiteral("Carga de Listbox");
    // A field not tied to both an object and a property has no place in the listing; skipping it
    // counts as success.
    if (campo.strObjeto().isEmpty() || campo.strPropiedad().isEmpty())
        return true;
    bool ok = true;
    if (!rt::trap(titulo, [&] {
            // The heading appears only when the object differs from that of the field listed
            // before. An object that comes back later, as in A, B, A, gets its heading again.
            if (campo.strObjeto() != ultimoObjeto) {
                lista.add(QStringLiteral(" "));
                lista.add(kCuatro + QStringLiteral("Objeto: ") + campo.strObjeto());
                lista.add(QStringLiteral(" "));
                ultimoObjeto = campo.strObjeto();
            }
        }))
        ok = false;
    // Without master data the user is told, and the result stays as the heading step left it, so
    // an empty master alone does not make the listing fail.
    if (maestro.isEmpty()) {
        rt::showBox(QStringLiteral("La colección esta incompleta ,faltan datos"), rt::BoxKind::Information, titulo);
        return ok;
    }
    // The master holds one collection per object, keyed by object name, and in it one value per
    // property. Listing uses that data up: after the value is read by property name, the first
    // item of the object's collection is dropped. The same master therefore cannot be listed twice
    // with the same outcome.
    if (!rt::trap(titulo, [&] {
            const auto objeto = maestro.object<rt::Collection>(campo.strObjeto());
            lista.add(kCuatro + QStringLiteral("Propiedad  ") + campo.strPropiedad() + QStringLiteral(" ") +
                      objeto->item(campo.strPropiedad()).toText());
            objeto->remove(1);
        }))
        ok = false;
    return ok;
}

} // namespace

namespace ModFunction {

// With a width of 5, "AB" gets three blanks, while "ABCDEFG" becomes "ABCDE" if cortar is set and
// otherwise stays whole. A negative width counts as 0 when cutting. If an error occurs it is shown
// and the text comes back unadjusted.
QString strAjustarTexto(std::int16_t ancho, const QString& texto, bool cortar)
{
    QString resultado = texto;
    try {
        if (texto.size() > ancho)
            resultado = cortar ? texto.left(std::max<int>(ancho, 0)) : texto;
        else if (texto.size() < ancho)
            resultado = texto + QString(ancho - texto.size(), QLatin1Char(' '));
    } catch (...) {
        rt::showBox(rt::currentError().description, rt::BoxKind::None, QString());
    }
    return resultado;
}

// With a width of 5, 12 becomes three blanks and "12", and 123456 becomes "12345". A negative
// width takes the first branch and gives an empty text, so the blank count below cannot be
// negative.
QString strAjustarNumero(std::int32_t numero, std::int32_t ancho)
{
    const QString texto = numero == 0 ? QString() : QString::number(numero);
    if (texto.size() > ancho)
        return texto.left(std::max(ancho, 0));
    return QString(ancho - texto.size(), QLatin1Char(' ')) + texto;
}

} // namespace ModFunction

namespace fileproc {

using ModFunction::strAjustarNumero;
using ModFunction::strAjustarTexto;

QString strLineaSeparacion() { return QString(100, QLatin1Char('-')); }
QString strCabeceraFormato(const QString& nombre) { return kCuatro + QStringLiteral("Formato: ") + nombre; }

// Capitals and trimming make the words comparable: " filler, Oculto,," gives FILLER and OCULTO,
// and the empty pieces are dropped. The words are added to what the collection already holds.
void ObtenerAtributosTipoVisor(const ClsCampo& campo, rt::Collection& atributos)
{
    const QString visor = rt::ucase(rt::trim(campo.strTipoVisor()));
    for (const QString& trozo : visor.split(QLatin1Char(','))) {
        const QString palabra = rt::trim(trozo);
        if (palabra.isEmpty())
            continue;
        // Each word has its own guard, so one that cannot be added is reported with the field's
        // name and the words after it are still taken.
        try {
            atributos.add(palabra, palabra);
        } catch (...) {
            rt::showBox(rt::currentError().description + QStringLiteral("\r\n") + campo.strNombreCampo() +
                            QStringLiteral("(") + campo.strTipoVisor() + QStringLiteral("|") + palabra +
                            QStringLiteral(")"),
                        rt::BoxKind::Information, QStringLiteral("Obtener Atributos Tipo Visor"));
        }
    }
}

bool booImportable(const ClsCampo& campo)
{
    // Starts as false so that a field whose viewer words cannot be read counts as not importable.
    bool resultado = false;
    rt::trap(QStringLiteral("booImportable"), [&] {
        rt::Collection atributos;
        ObtenerAtributosTipoVisor(campo, atributos);
        resultado = !atributos.contains(QStringLiteral("FILLER")) && !atributos.contains(QStringLiteral("OCULTO")) &&
                    !atributos.contains(QStringLiteral("IMPORTACION_OCULTO"));
    });
    return resultado;
}

// The columns are separated by tabs and their order is fixed by the list below. The line is added
// only once all columns are built, so an error leaves the list without a partial line. A counter
// of 0 is shown as "-".
void PropiedadesGrid(const ClsCampo& campo, rt::Collection& lista)
{
    rt::trap(QStringLiteral("Propiedades Grid"), [&] {
        const QStringList columnas{
            campo.lngContador() == 0 ? QStringLiteral("-") : QString::number(campo.lngContador()),
            campo.strNombreCampo(),
            campo.strTipoCampo(),
            QString::number(campo.intLongCampo()),
            campo.strCampoCiego(),
            flag(campo.booDefineTipo()),
            campo.strCampoDescripcion(),
            flag(campo.booObligatorio()),
            campo.strObjeto(),
            campo.strPropiedad(),
            campo.strTipoVisor(),
        };
        lista.add(columnas.join(kTab));
    });
}

// Every column is cut as well as padded, because one longer text would shift all columns after it:
// a field name of 25 characters keeps its first 18. The widths add up to 3+18+1+1+2+3+6+32+15+18 =
// 99, with the counter printed twice. An error gives an empty text.
QString strResumenPropiedades(const ClsCampo& campo)
{
    QString linea;
    rt::trap(QStringLiteral("Resumen Propiedades"), [&] {
        const QString contador = strAjustarTexto(3, QString::number(campo.lngContador()), true);
        linea = contador + strAjustarTexto(18, campo.strNombreCampo(), true) +
                strAjustarTexto(1, campo.strTipoCampo(), true) + QStringLiteral(" ") +
                strAjustarTexto(2, QString::number(campo.intLongCampo()), true) + contador +
                strAjustarTexto(6, campo.strCampoCiego(), true) + strAjustarTexto(32, campo.strCampoDescripcion(), true) +
                strAjustarTexto(15, campo.strObjeto(), true) + strAjustarTexto(18, campo.strPropiedad(), true);
    });
    return linea;
}

// Five numbers of width 5, each followed by a blank, take 30 characters, and the texts take 5, 10
// and 40 more, 85 in total. An error gives an empty text, which ObtenerInforme still adds as a
// line.
QString strLineaInforme(const ClsCampo& campo, std::int16_t secuencia, std::int16_t fila)
{
    QString linea;
    rt::ignoreErrors([&] {
        const std::int32_t inicio = campo.lngPosicionInicial(fila);
        const QString b = QStringLiteral(" ");
        linea = strAjustarNumero(secuencia, 5) + b + strAjustarNumero(inicio, 5) + b +
                strAjustarNumero(inicio + campo.lngLongRealCampo() - 1, 5) + b +
                strAjustarNumero(campo.intLongCampo(), 5) + b + strAjustarNumero(campo.lngContador(), 5) + b +
                strAjustarTexto(5, campo.strTipoCampo(), true) + strAjustarTexto(10, campo.strValorDefecto(), true) +
                strAjustarTexto(40, campo.strNombreCampo(), true);
    });
    return linea;
}

void ObtenerDatosFormato(const ClsFormato& formato, rt::Collection& descripcion)
{
    rt::trap(QStringLiteral("Obtener Informe"), [&] {
        // The sequence runs through the whole format and does not restart in a table: a field, a
        // table of 2 rows with 3 fields and another field get 1, 2 to 7, and 8.
        std::int16_t secuencia = 0;
        for (const auto& e : formato.entradas()) {
            if (!e->esTabla()) {
                agregarEntrada(comoCampo(e), formato.strNombre(), ++secuencia, 0, descripcion);
                continue;
            }
            const clsTabla& tabla = comoTabla(e);
            // A table without fields has nothing to describe, however many rows it claims.
            if (tabla.campos().empty())
                continue;
            // A guard of its own for each table, so an error in one does not stop the description
            // of the entries after it.
            rt::trap(QStringLiteral("Obtener Informe"), [&] {
                // The row counter is 32 bits wide although the row is passed on as 16 bits: a
                // 16-bit counter could never exceed a count of 32767, and the loop would not end.
                for (std::int32_t fila = 1; fila <= tabla.lngFilas(); ++fila)
                    for (const auto& c : tabla.campos())
                        agregarEntrada(*c, formato.strNombre(), ++secuencia, std::int16_t(fila), descripcion);
            });
        }
    });
}

// A table does not stop the walk: it is reported, skipped and turns the result to false, while the
// plain fields around it are still listed.
bool booGridCampos(const ClsFormato& formato, rt::Collection& lista)
{
    bool ok = true;
    if (!rt::trap(QStringLiteral("Grid Campos"), [&] {
            for (const auto& e : formato.entradas()) {
                if (e->esTabla()) {
                    rt::showBox(QStringLiteral("Esta intentando cargar una Tabla en un Grid Campos"),
                                rt::BoxKind::Information, QStringLiteral("Carga de Campos"));
                    ok = false;
                    continue;
                }
                PropiedadesGrid(comoCampo(e), lista);
            }
        }))
        ok = false;
    return ok;
}

// Only plain fields are summarised; tables are passed over without a message. An error ends the
// summary and keeps the lines already added.
void ObtenerResumen(const ClsFormato& formato, rt::Collection& lista)
{
    rt::ignoreErrors([&] {
        lista.add(strLineaSeparacion());
        lista.add(strCabeceraFormato(formato.strNombre()));
        lista.add(strLineaSeparacion());
        for (const auto& e : formato.entradas())
            if (!e->esTabla())
                lista.add(kCuatro + strResumenPropiedades(comoCampo(e)));
    });
}

// Works in three separately guarded steps, heading, field lines and record length, so that a
// failure in one does not keep the next from being written. A table of 2 rows with 3 fields gives
// 6 lines, numbered on from the fields before it.
void ObtenerInforme(const ClsFormato& formato, rt::Collection& lineas)
{
    rt::ignoreErrors([&] {
        lineas.add(strLineaSeparacion());
        lineas.add(strCabeceraFormato(formato.strNombre()));
        lineas.add(strLineaSeparacion());
    });
    rt::trap(QStringLiteral("Obtener Informe"), [&] {
        std::int16_t secuencia = 0;
        for (const auto& e : formato.entradas()) {
            if (!e->esTabla()) {
                lineas.add(strLineaInforme(comoCampo(e), ++secuencia, 0));
                continue;
            }
            const clsTabla& tabla = comoTabla(e);
            if (tabla.campos().empty())
                continue;
            for (std::int32_t fila = 1; fila <= tabla.lngFilas(); ++fila)
                for (const auto& c : tabla.campos())
                    lineas.add(strLineaInforme(*c, ++secuencia, std::int16_t(fila)));
        }
    });
    rt::ignoreErrors([&] {
        lineas.add(QString());
        lineas.add(kCuatro + QStringLiteral("Formato: ") + formato.strNombre() +
                   QStringLiteral("  tiene longitud de Registro ") + QString::number(formato.lnglongitud()));
    });
}

bool booLstbox_Maestro_For(const ClsFormato& formato, rt::Collection& maestro, rt::Collection& lista)
{
    bool ok = true;
    if (!rt::trap(QStringLiteral("Listbox Maestro"), [&] {
            lista.clear();
            lista.add(strLineaSeparacion());
            lista.add(strCabeceraFormato(formato.strNombre()));
            lista.add(strLineaSeparacion());
            // Shared by all calls of listarCampo in this format, so the object headings carry on
            // across plain fields and tables alike.
            QString ultimo;
            for (const auto& e : formato.entradas()) {
                if (!e->esTabla()) {
                    if (!listarCampo(comoCampo(e), maestro, lista, ultimo))
                        ok = false;
                    continue;
                }
                const clsTabla& tabla = comoTabla(e);
                if (tabla.campos().empty())
                    continue;
                bool tablaOk = true;
                rt::trap(QStringLiteral("Listbox_Maestro"), [&] {
                    for (std::int32_t fila = 1; fila <= tabla.lngFilas(); ++fila)
                        for (const auto& c : tabla.campos())
                            if (!listarCampo(*c, maestro, lista, ultimo)) {
                                tablaOk = false;
                                // Leaves only the loop over the fields: the rest of this row is
                                // dropped, and the next row is still listed.
                                break;
                            }
                });
                if (!tablaOk)
                    ok = false;
            }
        }))
        ok = false;
    return ok;
}

} // namespace fileproc

// ---------------------------------------------------------------------------------------
// The processor's members.

bool clsProcesadorFicheros::booFormat_Con_Sin_Tabla(rt::Collection& datos) const
{
    bool ok = true;
    if (!rt::trap(QStringLiteral("Formatos"), [&] {
            datos.clear();
            // A format that fails does not end the loop; the others are still asked, and the
            // result is true only if all of them succeed.
            for (const auto& f : formatos())
                if (!f->booExiste_Si_No_Tabla(datos))
                    ok = false;
        }))
        ok = false;
    return ok;
}

// The lookup is guarded apart from the listing so that an unknown format gets its own message and
// leaves the list untouched. The list is not cleared here, so lines are added after those it
// already holds.
bool clsProcesadorFicheros::booGridCampos_Formato(const QString& formato, rt::Collection& lista) const
{
    bool ok = false;
    const QString titulo = QStringLiteral("Grid Campos");
    std::shared_ptr<ClsFormato> f;
    if (!rt::trap(titulo, [&] { f = colFormatos().object<ClsFormato>(formato); })) {
        rt::showBox(rt::errorDescription(rt::errObjectRequired), rt::BoxKind::Information, titulo);
        return false;
    }
    rt::trap(titulo, [&] { ok = fileproc::booGridCampos(*f, lista); });
    return ok;
}

// Clears the list once and then gathers the grid lines of all formats. The results of
// booGridCampos are not used, so tables show up only through its messages.
void clsProcesadorFicheros::ResumenFormatos(rt::Collection& lista) const
{
    rt::ignoreErrors([&] {
        lista.clear();
        for (const auto& f : formatos())
            fileproc::booGridCampos(*f, lista);
    });
}

void clsProcesadorFicheros::ColeccionFormato(rt::Collection& datos) const
{
    rt::trap(QStringLiteral("Formatos"), [&] {
        datos.clear();
        for (const auto& f : formatos())
            datos.add(f->strNombre());
    });
}

// An unknown format returns before the list is touched; for a known one the inner function clears
// it first. The master is passed on as it is and loses items while it is listed.
bool clsProcesadorFicheros::booLstbox_Maestro_For(const QString& formato, rt::Collection& maestro,
                                                  rt::Collection& lista) const
{
    bool ok = false;
    const QString titulo = QStringLiteral("Listbox_MAO");
    std::shared_ptr<ClsFormato> f;
    if (!rt::trap(titulo, [&] { f = colFormatos().object<ClsFormato>(formato); })) {
        rt::showBox(rt::errorDescription(rt::errObjectRequired), rt::BoxKind::Information, titulo);
        return false;
    }
    rt::trap(titulo, [&] { ok = fileproc::booLstbox_Maestro_For(*f, maestro, lista); });
    return ok;
}

// The entries come back through datos, which is added to and not cleared; the returned value is
// empty whether or not the format was found.
rt::Variant clsProcesadorFicheros::ObtenerDatosFormato(const QString& formato, rt::Collection& datos) const
{
    rt::trap(QStringLiteral("Obtener Datos Formato"),
             [&] { fileproc::ObtenerDatosFormato(*colFormatos().object<ClsFormato>(formato), datos); });
    return {};
}
