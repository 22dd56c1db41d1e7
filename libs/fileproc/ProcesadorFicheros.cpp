/*
 * Loads fixed-width record layouts from a definition file, then uses them to build, split, verify
 * and edit records. The load fills two parallel lists of formats, one searched by name and one
 * walked in load order, and the record operations read from them, so a load has to come first. An
 * operation picks its format by name or by asking the formats in turn whether they recognise the
 * record, then hands the work to that ClsFormato. Errors thrown on the way are caught near the
 * entry points and mostly become a message box plus an empty, zero or false result.
 */
#include "ProcesadorFicheros.h"

#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QFile>
#include <QFileInfo>

namespace {

void aviso(const QString& texto, const QString& titulo)
{
    rt::showBox(texto, rt::BoxKind::Information, titulo);
}

// Takes its text from the runtime's current error, so it belongs inside a catch block, where the
// callers here use it.
void avisoError(const QString& titulo)
{
    aviso(rt::currentError().description, titulo);
}

const QString kSinFormato = QStringLiteral("El registro no pertenece a ninguno de los formatos posibles.");

// Text for a table that still expects fields when the next format begins or the definition file
// ends.
QString textoTablaAbierta(const QString& tabla)
{
    return QStringLiteral("La tabla") + tabla + QStringLiteral("no ha sido cargado correctamente");
}

} // namespace

// ---- formats and the loader ----

rt::Variant clsProcesadorFicheros::strNombreFormato(std::int16_t posicion) const
{
    // Positions count from 1, so position 1 reads index 0. The size is capped at 32767 before the
    // cast because a larger count would not fit the 16-bit type of posicion.
    if (posicion < 1 || posicion > std::int16_t(std::min<std::size_t>(m_formatos.size(), 32767)))
        return {};
    return m_formatos[std::size_t(posicion - 1)]->strNombre();
}

void clsProcesadorFicheros::vaciarFormatos()
{
    // Both lists must be emptied together: formatoPorNombre finds a position in m_colFormatos and
    // uses it as an index into m_formatos. Format pointers handed out earlier are not kept alive
    // by this class after this.
    m_colFormatos.clear();
    m_formatos.clear();
}

bool clsProcesadorFicheros::booAgregarFormato(const QString& formato)
{
    if (formato.isEmpty())
        return false;
    try {
        auto f = std::make_shared<ClsFormato>();
        // The name is set first so that the duplicate check and the key use the name as the format
        // stores it, not the raw argument.
        f->setStrNombre(formato);
        if (m_colFormatos.contains(f->strNombre())) {
            aviso(QStringLiteral("Ya hay un formato con el mismo código"), QStringLiteral("Error del Formato"));
            return false;
        }
        // Adding to the keyed collection comes first: if it throws, m_formatos is left as it was
        // and the positions in both lists still agree.
        m_colFormatos.add(f, f->strNombre());
        m_formatos.push_back(f);
        return true;
    } catch (...) {
        avisoError(QStringLiteral("Error del Formato"));
        return false;
    }
}

bool clsProcesadorFicheros::booFormatos_Cargar(const QString& fichero)
{
    // Forgotten before anything can fail, so strFicheroCargado stays empty after a failed load.
    // Formats read before a failure do remain in the lists, so callers must go by the result and
    // not by the number of formats.
    m_ficheroCargado.clear();
    vaciarFormatos();

    QFile archivo(fichero);
    if (!archivo.open(QIODevice::ReadOnly)) {
        // The file is looked up again only to choose the message: one that exists but cannot be
        // opened gives the access error, otherwise the not-found error.
        const QFileInfo info(fichero);
        aviso(rt::errorDescription(info.exists() ? rt::errPathFileAccess : rt::errFileNotFound),
              QStringLiteral("Carga Formatos"));
        return false;
    }

    bool fallo = false;
    bool hayTabla = false;
    QString tablaAbierta;
    rt::LineReader lector(archivo);
    QString linea;
    while (!fallo && lector.next(linea)) {
        try {
            if (rt::trim(linea).isEmpty())
                continue;
            rt::Collection items;
            // Padding to 14 items lets the code below, and the methods that receive the items,
            // read the later positions of a short line without first checking the count.
            if (!booDescomponerRegistro(linea, items, m_separador, 14)) {
                fallo = true;
                break;
            }
            const QString codigo = items.item(1).toText();
            if (codigo.isEmpty())
                continue;
            // The code is compared with the last format only, so the lines of one format must
            // stand together. With codes A, A, B, A the fourth line tries to add A again,
            // booAgregarFormato refuses the duplicate and the load fails.
            if (m_formatos.empty() || rt::ucase(rt::trim(codigo)) != m_formatos.back()->strNombre()) {
                if (hayTabla) {
                    aviso(textoTablaAbierta(tablaAbierta), QStringLiteral("Preocesador Ficheros"));
                    // Cleared because the table has just been reported; otherwise the check after
                    // the loop would show a second box for it.
                    hayTabla = false;
                    fallo = true;
                    break;
                }
                if (!booAgregarFormato(codigo)) {
                    fallo = true;
                    break;
                }
            }
            // The list cannot be empty here: either the last format has the code of this line or
            // booAgregarFormato has just appended one.
            ClsFormato& formato = *m_formatos.back();
            if (rt::ucase(rt::trim(items.item(2).toText())) == u"TAB") {
                auto tabla = std::make_shared<clsTabla>();
                tabla->AsignarPropiedades(items);
                formato.AgregarTabla(tabla);
                // A table whose name is empty is not opened, so the lines after it are taken as
                // plain fields of the format.
                hayTabla = !tabla->strNombre().isEmpty();
                tablaAbierta = tabla->strNombre();
            } else if (!hayTabla) {
                formato.booAgregarCampo(items, false);
            } else {
                // A line the table could not take (its name was refused for the format) closes it.
                std::int16_t restantes = 0;
                // The open table is addressed by name, and restantes brings back how many fields
                // it still expects. It starts at 0, so a call that leaves it alone also closes the
                // table.
                formato.AgregarCampoTabla(tablaAbierta, items, restantes);
                if (restantes == 0)
                    hayTabla = false;
            }
        } catch (...) {
            avisoError(QStringLiteral("Carga Formatos"));
            fallo = true;
        }
    }
    archivo.close();

    // The file ended while a table was still waiting for fields, which makes the whole load fail.
    if (hayTabla) {
        aviso(textoTablaAbierta(tablaAbierta), QStringLiteral("Procesador Ficheros"));
        fallo = true;
    }
    if (!fallo) {
        // Start positions are worked out after the last line, because they depend on the lengths
        // of the fields before them and, in tables, on the length of a whole row. The first format
        // that fails ends the pass.
        for (const auto& f : m_formatos) {
            if (!f->booAgregar_LngIni_Campos()) {
                fallo = true;
                break;
            }
        }
    }
    if (fallo)
        return false;
    m_ficheroCargado = fichero;
    return true;
}

bool clsProcesadorFicheros::booDescomponerRegistro(const QString& linea, rt::Collection& items,
                                                   const QString& separador, std::int16_t numItems)
{
    return booFSP_COL(linea, items, separador, numItems);
}

bool clsProcesadorFicheros::booFSP_COL(const QString& linea, rt::Collection& items, const QString& separador,
                                       std::int16_t numItems)
{
    try {
        // Whatever the caller had in items is dropped, even if the split then fails.
        items.clear();
        // Only a one-character separator can ever match a character of the line.
        const bool separa = separador.size() == 1;
        const QChar sep = separa ? separador[0] : QChar();
        QString actual;
        for (QChar c : linea) {
            // Tabs and line breaks are dropped before the separator is tested, so a tab can never
            // act as separator, and text on both sides of one is joined.
            if (c == u'\t' || c == u'\n' || c == u'\r')
                continue;
            if (separa && c == sep) {
                items.add(rt::trim(actual));
                actual.clear();
                continue;
            }
            actual += c;
        }
        // Text after the last separator counts only if there is some: "A|B|" gives two items,
        // while "A||B" gives three with an empty one in the middle. Padding then fills up to
        // numItems; a longer line keeps its extra items, and a numItems of 0 or less adds nothing.
        if (!actual.isEmpty())
            items.add(rt::trim(actual));
        while (numItems > 0 && items.count() < numItems)
            items.add(QString());
        return true;
    } catch (...) {
        avisoError(QStringLiteral("FSP_COL"));
        return false;
    }
}

void clsProcesadorFicheros::ListaTiposDeCampo(rt::Collection& lista) const
{
    ClsCampo::ObtenerListaTipos(lista);
}

// ---- conversions for callers preparing values ----

QString clsProcesadorFicheros::strCUR_FIC(rt::Amount valor, std::int16_t decimales, const QString& separadorDecimales,
                                          bool) const
{
    QString texto;
    try {
        // The sign is set aside and put back at the end, so that the digits are formatted, and the
        // separator located, without it.
        const bool negativo = valor.isNegative();
        // A negative number of decimals counts as 0.
        const int d = std::max<int>(0, decimales);
        texto = rt::formatNumber(valor.abs(), QStringLiteral("#0.") + QString(d, u'0'));
        // Counting back from the end finds the separator whatever the size of the whole part. For
        // "12.34" with d = 2 the length is 5, lugar is 3 and index 2 is overwritten. Only the
        // first character of separadorDecimales is used, and an empty one leaves the formatted
        // text as it is.
        const qsizetype lugar = texto.size() - d;  // 1-based place of the decimal separator
        if (!separadorDecimales.isEmpty() && lugar >= 1 && lugar <= texto.size())
            texto[lugar - 1] = separadorDecimales[0];
        if (negativo)
            texto.prepend(u'-');
    } catch (...) {
        avisoError(QStringLiteral("strCUR_FIC"));
    }
    return texto;
}

QString clsProcesadorFicheros::strLNG_FIC(std::int32_t valor) const
{
    return QString::number(valor);
}

QString clsProcesadorFicheros::strBOO_FIC_SN(bool valor) const
{
    return valor ? QStringLiteral("S") : QStringLiteral("N");
}

QString clsProcesadorFicheros::strBOO_FIC_X(bool valor) const
{
    return valor ? QStringLiteral("X") : QStringLiteral(" ");
}

// ---- lookups ----

const ClsFormato* clsProcesadorFicheros::formatoDelRegistro(const QString& registro) const
{
    // The first match wins, so when two formats recognise the same record their order in the
    // definition file decides. No box is shown when none matches. The pointer returned is still
    // owned by m_formatos and must not be kept across a new load.
    for (const auto& f : m_formatos)
        if (f->booIdentificarRegistro(registro))
            return f.get();
    return nullptr;
}

const ClsFormato* clsProcesadorFicheros::formatoPorNombre(const QString& formato, const QString& titulo) const
{
    // The search starts from the remembered place, which pays off when the same format is asked
    // for repeatedly. Positions count from 1 and 0 means not found, hence the subtraction below.
    // The hint is mutable because these lookups are const.
    const int pos = m_colFormatos.indexOf(formato, m_intUltimoFormato);
    if (pos == 0) {
        aviso(rt::errorDescription(rt::errInvalidCall), titulo);
        return nullptr;
    }
    return m_formatos[std::size_t(pos - 1)].get();
}

std::int32_t clsProcesadorFicheros::lngLongitudCampo(const QString& formato, const QString& tabla,
                                                     const QString& campo) const
{
    const ClsFormato* f = formatoPorNombre(formato, QStringLiteral("Longitud Campo"));
    // A missing format has already been reported by formatoPorNombre, so the 0 is returned without
    // another box.
    return f ? f->lngLongitudCampo(tabla, campo) : 0;
}

std::int32_t clsProcesadorFicheros::lngContadorCampo(const QString& formato, const QString& campo) const
{
    const ClsFormato* f = formatoPorNombre(formato, QStringLiteral("Contador Campo"));
    return f ? f->lngContadorCampo(campo) : 0;
}

std::int32_t clsProcesadorFicheros::lngNumFilasTabla(const QString& formato, const QString& tabla) const
{
    const QString titulo = QStringLiteral("Número Filas Tabla ");
    // An empty name gets its own message here and never reaches the lookup. An unknown name shows
    // two boxes, one from formatoPorNombre and one below.
    if (formato.isEmpty()) {
        aviso(QStringLiteral("Nombre de Formato vácio"), QStringLiteral("Número Filas Tabla"));
        return 0;
    }
    const ClsFormato* f = formatoPorNombre(formato, titulo);
    if (!f) {
        aviso(rt::errorDescription(rt::errObjectRequired), titulo);
        return 0;
    }
    return f->lngNumFilasTabla(tabla);
}

// ---- building ----

QString clsProcesadorFicheros::construir(const QString& formato, const rt::Collection& valores,
                                         ClsFormato::Forma forma, const QString& titulo) const
{
    try {
        const QString codigo = rt::ucase(rt::trim(formato));
        // Refused before the format is looked up, so an empty collection gives this message even
        // when the format does not exist either.
        if (valores.count() == 0) {
            aviso(QStringLiteral("Intenta generar un registro del tipo '") + codigo + QStringLiteral("' sin datos."),
                  QStringLiteral("Generar Registro"));
            return {};
        }
        const ClsFormato* f = formatoPorNombre(codigo, titulo);
        if (!f) {
            aviso(QStringLiteral("No se encuentra el formato '") + codigo + QStringLiteral("'."),
                  QStringLiteral("Generar registro"));
            return {};
        }
        QString registro;
        // The record is first built without any boxes, and a success is returned at once. If that
        // attempt gives up, the record is built again from the start by the slower way, which can
        // tell the user what is wrong.
        if (f->construirSinAvisos(valores, forma, registro))
            return registro;
        registro = f->strConstruirConAvisos(valores, forma);
        // A record rebuilt with warnings is kept only when it has exactly the length of the
        // format; a shorter or longer one would shift the columns of a fixed-width file, so it
        // becomes an empty text.
        if (registro.size() != f->lnglongitud())
            return {};
        return registro;
    } catch (...) {
        avisoError(titulo);
        return {};
    }
}

QString clsProcesadorFicheros::strGenerarRegistro(const QString& formato, const rt::Collection& valores) const
{
    // The general entry point takes its values in the MAC form; the other two forms have to be
    // asked for directly.
    return strMAC_FTO(formato, valores);
}

QString clsProcesadorFicheros::strMAO_FTO(const QString& formato, const rt::Collection& valores) const
{
    return construir(formato, valores, ClsFormato::Forma::MAO, QStringLiteral("MAC_FTO"));
}

QString clsProcesadorFicheros::strMAC_FTO(const QString& formato, const rt::Collection& valores) const
{
    return construir(formato, valores, ClsFormato::Forma::MAC, QStringLiteral("MAC_FTO"));
}

QString clsProcesadorFicheros::strCOL_FTO(const QString& formato, const rt::Collection& valores) const
{
    return construir(formato, valores, ClsFormato::Forma::COL, QStringLiteral("strCOL_FTO"));
}

// ---- splitting ----

bool clsProcesadorFicheros::booDescomponerRegistroDatos(const QString& registro, rt::Collection& datos)
{
    return booFTO_COL(registro, datos);
}

bool clsProcesadorFicheros::booFTO_COL(const QString& registro, rt::Collection& datos)
{
    try {
        // The values replace what `datos` holds, in place where they can.
        const ClsFormato* f = formatoDelRegistro(registro);
        if (!f) {
            datos.clear();
            return false;
        }
        // If the format reports a failure, datos keeps whatever it had filled in by then; it is
        // emptied here only for an unrecognised record or an exception.
        return f->booObtenerValorCampoTabla(registro, datos);
    } catch (...) {
        datos.clear();
        avisoError(QStringLiteral("FTO_COL"));
        return false;
    }
}

bool clsProcesadorFicheros::booFTO_CamposValoresCOL(const QString& registro, rt::Collection& datos,
                                                    const QString& formato)
{
    try {
        // Recognising the format is silent when it fails, while an unknown name shows a box. datos
        // is not cleared here in either case.
        const ClsFormato* f = formato.isEmpty() ? formatoDelRegistro(registro)
                                                : formatoPorNombre(formato, QStringLiteral("FTO_Campos ValoresCOL"));
        return f && f->booFTO_CamposValoresCOL(registro, datos);
    } catch (...) {
        avisoError(QStringLiteral("FTO_Campos ValoresCOL"));
        return false;
    }
}

bool clsProcesadorFicheros::booFTO_MAO(const QString& registro, rt::Collection& datos, QString& formato)
{
    try {
        formato.clear();
        // A split of the last record of the same shape is filled again in place.
        const ClsFormato* f = formatoDelRegistro(registro);
        // The in-place attempt must come before datos is cleared, since it needs the old
        // collection to reuse. When it declines, the collection is emptied and built anew.
        if (f && f->booCargarMAOEnSitio(registro, datos)) {
            formato = f->strNombre();
            return true;
        }
        datos.clear();
        if (!f)
            return false;
        const bool ok = f->booCargar_Maestro(registro, datos, ClsCampo::Maestro::MAO);
        // Set even when the load of values failed, so a caller can tell a recognised record with a
        // failed split from an unrecognised one, for which formato stays empty.
        formato = f->strNombre();
        return ok;
    } catch (...) {
        datos.clear();
        avisoError(QStringLiteral("FTO_MAO"));
        return false;
    }
}

bool clsProcesadorFicheros::booFTO_MAC(const QString& registro, rt::Collection& datos, QString& formato)
{
    try {
        // The values replace what `datos` holds, in place where they can.
        const ClsFormato* f = formato.isEmpty() ? formatoDelRegistro(registro)
                                                : formatoPorNombre(formato, QStringLiteral("FTO_MAC"));
        if (!f) {
            datos.clear();
            return false;
        }
        const bool ok = f->booCargar_Maestro(registro, datos, ClsCampo::Maestro::MAC);
        if (formato.isEmpty())
            formato = f->strNombre();
        return ok;
    } catch (...) {
        datos.clear();
        avisoError(QStringLiteral("FTO_MAC"));
        return false;
    }
}

bool clsProcesadorFicheros::booFTO_MAP(const QString& registro, rt::Collection& datos)
{
    try {
        // Unlike the MAC and MAO splits, this one starts from an empty collection each time and
        // reuses nothing.
        datos.clear();
        const ClsFormato* f = formatoDelRegistro(registro);
        return f && f->booCargar_Maestro(registro, datos, ClsCampo::Maestro::MAP);
    } catch (...) {
        avisoError(QStringLiteral("FTO_MAO"));
        return false;
    }
}

// ---- recognition and verification ----

bool clsProcesadorFicheros::booVerificarRegistro(const QString& registro, rt::Collection& errores)
{
    try {
        return booFTO_Validar(registro, errores);
    } catch (...) {
        return false;
    }
}

bool clsProcesadorFicheros::booVerificarRegistro_Extendida(const QString& registro, rt::Collection& errores,
                                                           QString& formato)
{
    formato.clear();
    try {
        // With a false result, an empty formato means that no format was recognised, and a filled
        // one that the format found the record at fault.
        return booFTO_Validar_Extendida(registro, errores, formato);
    } catch (...) {
        return false;
    }
}

bool clsProcesadorFicheros::booFTO_Validar(const QString& registro, rt::Collection& errores)
{
    QString formato;
    return booFTO_Validar_Extendida(registro, errores, formato);
}

bool clsProcesadorFicheros::booFTO_Validar_Extendida(const QString& registro, rt::Collection& errores,
                                                     QString& formato)
{
    try {
        formato.clear();
        const ClsFormato* f = formatoDelRegistro(registro);
        if (!f) {
            // Texts are added to errores and earlier ones are kept, so a caller wanting the faults
            // of one record must pass an empty list.
            errores.add(kSinFormato);
            return false;
        }
        formato = f->strNombre();
        return f->booVerificarRegistro(registro, errores);
    } catch (...) {
        avisoError(QStringLiteral("FTO_Validar"));
        return false;
    }
}

bool clsProcesadorFicheros::booFTO_VerificarRegistro(const QString& registro, rt::Collection& errores,
                                                     const QString& formato)
{
    bool ok = false;
    try {
        const ClsFormato* f = formatoPorNombre(formato, QStringLiteral("FTO_VerificarRegistro"));
        ok = f && f->booVerificarRegistro(registro, errores);
    } catch (...) {
        avisoError(QStringLiteral("FTO_VerificarRegistro"));
        ok = false;
    }
    // The text is added after any failure, also when the format was found and its own fault texts
    // are already in the list.
    if (!ok)
        errores.add(kSinFormato);
    return ok;
}

// ---- single fields ----

QString clsProcesadorFicheros::strFTO_ExtraerCampo(const QString& registro, const QString& campo,
                                                   const QString& tabla, std::int16_t fila,
                                                   const QString& formato) const
{
    try {
        const ClsFormato* f = formato.isEmpty() ? formatoDelRegistro(registro)
                                                : formatoPorNombre(formato, QStringLiteral("FTO_ExtraerCampo"));
        // An unrecognised record gives an empty text without a box, which looks the same to the
        // caller as an empty field.
        return f ? f->strExtraerCampo(registro, campo, tabla, fila) : QString();
    } catch (...) {
        avisoError(QStringLiteral("FTO_ExtraerCampo"));
        return {};
    }
}

bool clsProcesadorFicheros::booFTO_AsignarValor(QString& registro, const QString& valor, const QString& campo,
                                                const QString& tabla, std::int16_t fila,
                                                const QString& formato) const
{
    try {
        // The format is recognised from the record as it stands before the change, and the new
        // value is then written into the caller's own registro.
        const ClsFormato* f = formato.isEmpty() ? formatoDelRegistro(registro)
                                                : formatoPorNombre(formato, QStringLiteral("FTO_AsignarValor"));
        return f && f->BooAsignarValor(registro, valor, campo, tabla, fila);
    } catch (...) {
        avisoError(QStringLiteral("FTO_AsignarValor"));
        return false;
    }
}

std::int32_t clsProcesadorFicheros::lngFTO_ExtraerCampo(const QString& registro, const QString& campo,
                                                        const QString& tabla, std::int16_t fila,
                                                        const QString& formato) const
{
    try {
        QString texto = rt::trim(strFTO_ExtraerCampo(registro, campo, tabla, fila, formato));
        // Blank fields and unrecognised records both arrive here as empty text and are read as 0
        // without a warning. Text that cannot be converted shows a box and also gives 0.
        if (texto.isEmpty())
            texto = QStringLiteral("0");
        return rt::clng(texto);
    } catch (...) {
        avisoError(QStringLiteral("FTO_ExtraerCampo"));
        return 0;
    }
}

bool clsProcesadorFicheros::booFTO_ExtraerCampo(const QString& registro, const QString& campo, const QString& tabla,
                                                std::int16_t fila) const
{
    try {
        const QString texto = rt::ucase(rt::trim(strFTO_ExtraerCampo(registro, campo, tabla, fila)));
        // Accepts both yes marks that strBOO_FIC_SN and strBOO_FIC_X write, in either case.
        // Anything else, including a blank field or an unrecognised record, is false.
        return texto == u"S" || texto == u"X";
    } catch (...) {
        avisoError(QStringLiteral("FTO_ExtraerCampo"));
        return false;
    }
}

rt::Amount clsProcesadorFicheros::curFTO_ExtraerCampo(const QString& registro, const QString& campo,
                                                      const QString& tabla, std::int16_t fila,
                                                      rt::Amount importe) const
{
    try {
        QString texto = rt::trim(strFTO_ExtraerCampo(registro, campo, tabla, fila));
        if (texto.isEmpty())
            texto = QStringLiteral("0");
        rt::Amount valor = rt::ccur(texto);
        // importe serves only as a switch and its amount is not used. With any value but zero, a
        // field holding 12345 gives 123.45; with zero it gives 12345.
        if (!importe.isZero())
            valor = (valor / rt::Amount::fromInt(100)).rounded(4);
        return valor;
    } catch (...) {
        avisoError(QStringLiteral("FTO_ExtraerCampo"));
        return {};
    }
}

rt::Amount clsProcesadorFicheros::curFTO_ExtraerCampoDecimal(const QString& registro, const QString& campo,
                                                             const QString& tabla, std::int16_t fila) const
{
    try {
        QString texto = rt::trim(strFTO_ExtraerCampo(registro, campo, tabla, fila));
        if (texto.isEmpty())
            texto = QStringLiteral("+0.000");
        // The text is converted as it stands, with no division by 100, so this suits fields that
        // carry their own decimal separator.
        return rt::ccur(texto);
    } catch (...) {
        avisoError(QStringLiteral("FTO_ExtraerCampo"));
        return {};
    }
}
