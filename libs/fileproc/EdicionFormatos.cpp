/*
 * Checks field descriptions, writes loaded formats back to a format file and edits the formats in
 * memory. Saving goes from the processor to each format and then to each field, which is turned
 * into a keyed description, validated and written as a line of separated items; one refused field
 * stops the save before the file is generated. Editing works on pairs of containers, a keyed
 * collection counted from 1 and a vector counted from 0, which must keep the same elements in the
 * same order. Most failures are shown in a message box and returned as false.
 */
#include "EdicionFormatos.h"

#include "DescripcionFormatos.h"
#include "ProcesadorFicheros.h"
#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {

using ModFunction::strAjustarTexto;

const QString kCampo = QStringLiteral("CAMPO");
const QString kMensaje = QStringLiteral("MENSAJE");
const QString kFalta = QStringLiteral("Falta Dato Obligatorio");
const QString kB = QStringLiteral(" ");

// An error is a small collection with the key of the rejected item under CAMPO and the text under
// MENSAJE, so a caller can tell which input to mark.
void AgregarError(const QString& clave, const QString& mensaje, rt::Collection& errores)
{
    rt::ignoreErrors([&] {
        auto e = rt::newCollection();
        e->add(clave, kCampo);
        e->add(mensaje, kMensaje);
        errores.add(e);
    });
}

bool digitos(const QString& s) { return ClsCampo::booContenidoNumerico(s); }

// The formatting kind of a proposed type code. Only the exact codes of the catalogue are
// known; any other one (small letters, blanks) is named as given and is formatted as text.
QString tipoFormateo(const QString& tipo)
{
    rt::Collection tipos;
    ClsCampo::ObtenerListaTipos(tipos);
    bool conocido = false;
    for (const rt::Variant& t : tipos)
        if (t.toText() == tipo)
            conocido = true;
    if (!conocido) {
        rt::showBox(QStringLiteral("Tipo de campo desconocido '") + tipo + QStringLiteral("'"), rt::BoxKind::None,
                    QString());
        return QStringLiteral("FTO_TXT");
    }
    // Reuses the field's own rules by filling a temporary one. The twelve unkeyed items follow the
    // order of a saved line, where the type comes fourth after format, counter and name.
    rt::Collection items;
    for (int i = 1; i <= 12; ++i)
        items.add(i == 4 ? tipo : QString());
    ClsCampo temporal;
    temporal.AsignarPropiedades(items, false);
    return temporal.strTipoFormateo();
}

// A number right-aligned in the width; a wider number is written whole so that the loader
// reads it back unchanged.
QString numeroEn(std::int32_t numero, int ancho)
{
    // With a width of 5, 12 becomes three blanks and "12", 0 becomes five blanks, and 123456 stays
    // whole, unlike in strAjustarNumero, which would cut it.
    const QString texto = numero == 0 ? QString() : QString::number(numero);
    return texto.size() >= ancho ? texto : QString(ancho - texto.size(), QLatin1Char(' ')) + texto;
}

// A text item that the line format cannot carry: the separator would split it, line breaks
// would end the line and tabs are dropped by the loader.
bool textoNoGrabable(const QString& texto, const QString& separador)
{
    // An empty separator has to be left out of the search, because every text contains the empty
    // text and all of them would be refused.
    return (!separador.isEmpty() && texto.contains(separador)) || texto.contains(QLatin1Char('\r')) ||
           texto.contains(QLatin1Char('\n')) || texto.contains(QLatin1Char('\t'));
}

QString mensajeNoGrabable(const QString& separador)
{
    return QStringLiteral("El texto no puede contener el separador '") + separador +
           QStringLiteral("', tabuladores ni saltos de línea");
}

} // namespace

namespace fileproc {

// Checks a description keyed by CPO_ names and collects all the errors it finds in errores, which
// is emptied first. The result can be false with no error listed, namely when an item could not be
// read or a check itself failed, so callers must not expect a first error to exist.
bool booValidarCampo(rt::Collection& d, rt::Collection& errores)
{
    bool ok = true;
    rt::ignoreErrors([&] { errores.clear(); });
    // Reads one item as text. A missing item makes the whole validation fail but yields an empty
    // text, so the remaining checks still run. CPO_DEF is read for this effect alone: its value
    // has no rule, but it has to be there.
    auto leer = [&](const char* clave) {
        QString v;
        if (!rt::trap(QStringLiteral("Validar Campo"), [&] { v = d.item(QString::fromLatin1(clave)).toText(); }))
            ok = false;
        return v;
    };
    const QString con = leer("CPO_CON");
    const QString nom = leer("CPO_NOM");
    const QString tip = leer("CPO_TIP");
    const QString lon = leer("CPO_LON");
    const QString cie = rt::ucase(rt::trim(leer("CPO_CIE")));
    (void)leer("CPO_DEF");
    const QString pro = leer("CPO_PRO");
    const QString obj = leer("CPO_OBJ");

    if (!rt::trap(QStringLiteral("Validar Campo"), [&] {
            const QString conT = rt::ucase(rt::trim(con));
            // The counter may be "-" for none, TAB, or digits. Capitals and outer blanks do not
            // matter for the two words, so " tab " is accepted.
            if (conT.isEmpty())
                AgregarError("CPO_CON", kFalta, errores);
            else if (conT != QLatin1String("-") && conT != QLatin1String("TAB") && !digitos(con))
                AgregarError("CPO_CON", QStringLiteral("Dato No Numérico, Ni Guión"), errores);
            if (nom.isEmpty())
                AgregarError("CPO_NOM", kFalta, errores);
            // Property and object belong together: both filled or both blank. If just one is
            // given, the error is put on the other, which is the one still to be filled in.
            if (!rt::trim(pro).isEmpty() && rt::trim(obj).isEmpty())
                AgregarError("CPO_OBJ", kFalta, errores);
            if (rt::trim(pro).isEmpty() && !rt::trim(obj).isEmpty())
                AgregarError("CPO_PRO", kFalta, errores);

            rt::Collection tipos;
            ClsCampo::ObtenerListaTipos(tipos);
            bool conocido = false;
            for (const rt::Variant& t : tipos)
                if (t.toText() == tip)
                    conocido = true;
            if (!conocido)
                AgregarError("CPO_TIP", QStringLiteral("No se encuentra el tipo del campo '") + tip + QStringLiteral("'"),
                             errores);
            const QString kind = tipoFormateo(tip);

            // An empty length counts as 0. The least length depends on the kind: 2 for FTO_NUM+-,
            // 6 for FTO_DEC3 and 1 for the others, so an FTO_DEC3 field of length 5 is refused.
            // The first branch that applies gives the only length error.
            const double longitud = lon.isEmpty() ? 0 : rt::val(lon);
            if (!digitos(lon))
                AgregarError("CPO_LON", QStringLiteral("Dato no Numérico"), errores);
            else if (kind == QLatin1String("FTO_NUM+-") && longitud < 2)
                AgregarError("CPO_LON", QStringLiteral("La longitud del campo no puede ser inferior a 2"), errores);
            else if (kind == QLatin1String("FTO_DEC3") && longitud < 6)
                AgregarError("CPO_LON", QStringLiteral("La longitud del campo no puede ser inferior a 6"), errores);
            else if (kind != QLatin1String("FTO_NUM+-") && kind != QLatin1String("FTO_DEC3") && longitud == 0)
                AgregarError("CPO_LON", QStringLiteral("La longitud de un campo no puede ser 0"), errores);

            // The value is checked only when nothing else is wrong, since the checks need a valid
            // type and length. FILLER is exempt from all of them, so its six letters are accepted
            // even in a field of length 2.
            if (errores.isEmpty() && !cie.isEmpty() && cie != QLatin1String("FILLER")) {
                if (kind == QLatin1String("FTO_NUM") && !digitos(cie))
                    AgregarError("CPO_CIE", QStringLiteral("Dato no Numérico"), errores);
                if (kind == QLatin1String("FTO_NUM+-") && !ClsCampo::booContenidoConSigno(cie))
                    AgregarError("CPO_CIE", QStringLiteral("Dato no Numérico con signo"), errores);
                if (kind == QLatin1String("FTO_DEC3") && !ClsCampo::booContenidoDecimales(cie, 3))
                    AgregarError("CPO_CIE", QStringLiteral("Dato no Numérico con 3 decimales"), errores);
                // Applies to all kinds, text included: a value of 5 characters does not fit a
                // field of length 4. Outer blanks were trimmed on reading and do not count.
                if (longitud < cie.size())
                    AgregarError("CPO_CIE",
                                 QStringLiteral("La longitud del valor ciego no puede superar la longitud del campo"),
                                 errores);
            }
        }))
        ok = false;
    return ok && errores.isEmpty();
}

// Gives a field the same keys that booValidarCampo reads, so a loaded field can pass through the
// rules for edited ones. FOR_NOM is not among them; the member
// clsProcesadorFicheros::booValidarCampo needs it in addition.
void ObtenerColPropiedades(const ClsCampo& c, rt::Collection& d)
{
    rt::trap(QStringLiteral("Col Propiedades"), [&] {
        d.clear();
        // A counter of 0 means none and is given as "-", since the validation refuses a blank
        // counter.
        d.add(c.lngContador() == 0 ? rt::Variant(QStringLiteral("-")) : rt::Variant(c.lngContador()),
              QStringLiteral("CPO_CON"));
        d.add(c.strNombreCampo(), QStringLiteral("CPO_NOM"));
        d.add(c.strTipoCampo(), QStringLiteral("CPO_TIP"));
        d.add(c.intLongCampo(), QStringLiteral("CPO_LON"));
        d.add(c.strCampoCiego(), QStringLiteral("CPO_CIE"));
        d.add(c.booDefineTipo() ? QStringLiteral("S") : QString(), QStringLiteral("CPO_DEF"));
        d.add(c.strCampoDescripcion(), QStringLiteral("CPO_DES"));
        d.add(c.booObligatorio() ? QStringLiteral("S") : QStringLiteral("N"), QStringLiteral("CPO_OBL"));
        d.add(c.strPropiedad(), QStringLiteral("CPO_PRO"));
        d.add(c.strObjeto(), QStringLiteral("CPO_OBJ"));
        // Carried so that a saved file keeps the field's viewer words.
        d.add(c.strTipoVisor(), QStringLiteral("CPO_VIS"));
    });
}

// Returns the field's line, or an empty text when it is refused. A finished line starts with a
// blank and so is never empty, which lets booFicheroFormato take an empty one as failure. Texts
// are padded but not cut, because cutting would lose data on saving.
QString strCadenaFormato(const ClsCampo& c, const QString& formato, const QString& sep)
{
    QString linea;
    rt::trap(QStringLiteral("Cadena Formato"), [&] {
        rt::Collection d, errores;
        ObtenerColPropiedades(c, d);
        if (!booValidarCampo(d, errores)) {
            // Only the first error is shown. The test is needed because the validation can fail
            // without listing any.
            if (!errores.isEmpty()) {
                const auto e = errores.object<rt::Collection>(1);
                rt::showBox(e->item(kCampo).toText() + QStringLiteral(" - ") + e->item(kMensaje).toText(),
                            rt::BoxKind::Information, QStringLiteral("Campo"));
            }
            return;
        }
        // These are the free texts of the line, together with the name to show if one is refused.
        // They are checked before anything is built, since one separator inside a text would shift
        // all items after it.
        const std::pair<const char*, QString> textos[] = {
            {"FOR_NOM", formato},          {"CPO_NOM", c.strNombreCampo()},      {"CPO_TIP", c.strTipoCampo()},
            {"CPO_CIE", c.strCampoCiego()}, {"CPO_DES", c.strCampoDescripcion()}, {"CPO_OBJ", c.strObjeto()},
            {"CPO_PRO", c.strPropiedad()}, {"CPO_VIS", c.strTipoVisor()},
        };
        for (const auto& [clave, texto] : textos)
            if (textoNoGrabable(texto, sep)) {
                rt::showBox(QString::fromLatin1(clave) + QStringLiteral(" - ") + mensajeNoGrabable(sep),
                            rt::BoxKind::Information, QStringLiteral("Campo"));
                return;
            }
        QString l = kB + strAjustarTexto(5, formato, false) + sep;
        // Both forms take seven characters, so the next item starts in the same column: two blanks
        // and "-" padded to 5, or the number in 5 with a blank on each side.
        if (c.lngContador() == 0)
            l += QStringLiteral("  ") + strAjustarTexto(5, QStringLiteral("-"), false);
        else
            l += kB + numeroEn(c.lngContador(), 5) + kB;
        l += sep + kB + strAjustarTexto(32, c.strNombreCampo(), false);
        l += sep + kB + strAjustarTexto(4, c.strTipoCampo(), false);
        l += sep + kB + numeroEn(c.intLongCampo(), 5) + kB;
        l += sep + kB + strAjustarTexto(7, c.strCampoCiego(), false);
        l += sep + kB + strAjustarTexto(2, c.booDefineTipo() ? QStringLiteral("S") : QString(), false);
        l += sep + kB + strAjustarTexto(2, c.strCampoDescripcion(), false) + kB;
        l += sep + kB + strAjustarTexto(2, c.booObligatorio() ? QStringLiteral("S") : kB, false);
        l += sep + kB + strAjustarTexto(2, c.strObjeto(), false) + kB;
        l += sep + kB + strAjustarTexto(2, c.strPropiedad(), false);
        // The viewer words go in a last item, which the loader reads after the property.
        if (!c.strTipoVisor().isEmpty())
            l += sep + kB + c.strTipoVisor();
        // Set only when the line is complete, so an error on the way leaves the empty result that
        // stands for failure.
        linea = l;
    });
    return linea;
}

// The table's line has TAB where a field has its counter, followed by the name, the number of rows
// and the number of fields. For format F1 and separator ";" it starts with a blank, "F1" padded to
// 5, ";", a blank and "TAB ".
QString strCadenaFormato(const clsTabla& t, const QString& formato, const QString& sep)
{
    QString linea;
    rt::ignoreErrors([&] {
        linea = kB + strAjustarTexto(5, formato, false) + sep + kB + strAjustarTexto(4, QStringLiteral("TAB"), false) +
                sep + kB + strAjustarTexto(32, t.strNombre(), false) + sep + kB + numeroEn(t.lngFilas(), 3) + kB + sep +
                kB + numeroEn(t.lngCampos(), 2);
    });
    return linea;
}

// Appends the format's lines after a blank one that sets it apart. On failure the lines added so
// far stay in lineas, so the caller has to discard them when the result is false.
bool booFicheroFormato(const ClsFormato& formato, const QString& sep, QStringList& lineas)
{
    bool ok = false;
    rt::trap(QStringLiteral("Fichero Formato"), [&] {
        lineas << kB;
        auto campo = [&](const ClsCampo& c) {
            // The field has already shown its own message when the line is empty, so the failure
            // is only passed on.
            const QString l = strCadenaFormato(c, formato.strNombre(), sep);
            if (l.isEmpty())
                return false;
            lineas << l;
            return true;
        };
        for (const auto& e : formato.entradas()) {
            if (!e->esTabla()) {
                if (!campo(static_cast<const ClsCampo&>(*e)))
                    return;
                continue;
            }
            const auto& t = static_cast<const clsTabla&>(*e);
            // The format name is checked here too, because the table's line is written before any
            // of its fields could refuse it.
            if (textoNoGrabable(t.strNombre(), sep) || textoNoGrabable(formato.strNombre(), sep)) {
                rt::showBox(QStringLiteral("TAB - ") + mensajeNoGrabable(sep), rt::BoxKind::Information,
                            QStringLiteral("Campo"));
                return;
            }
            // The table's fields must follow its line directly and in order, since their own lines
            // do not name the table they belong to.
            lineas << strCadenaFormato(t, formato.strNombre(), sep);
            for (const auto& c : t.campos())
                if (!campo(*c))
                    return;
        }
        // Reached only when no entry was refused: the returns above leave the guarded block early
        // and keep the result false.
        ok = true;
    });
    return ok;
}

} // namespace fileproc

// Collects the lines of all formats before the file is generated, so a field that is refused
// leaves an existing file as it was.
bool clsProcesadorFicheros::booFormatos_Guardar(const QString& fichero)
{
    bool ok = false;
    rt::trap(QStringLiteral("Guardar Formatos"), [&] {
        QStringList lineas;
        for (const auto& f : formatos())
            if (!fileproc::booFicheroFormato(*f, strSeparador(), lineas))
                return;
        rt::Collection datos;
        for (const QString& l : lineas)
            datos.add(l);
        ok = booGenerarFichero(fichero, datos);
    });
    return ok;
}

namespace {
// Reports an empty name and answers true, so the callers' && skips the loading or saving that
// would follow.
bool nombreVacio(const QString& fichero)
{
    if (!fichero.isEmpty())
        return false;
    rt::showBox(QStringLiteral("No se pueden abrir el fichero '") + fichero + QStringLiteral(" ' nombre Vacío"),
                rt::BoxKind::Information, QStringLiteral("Guardar Cambios"));
    return true;
}
} // namespace

bool clsProcesadorFicheros::booTratarFicheroFor(const QString& fichero)
{
    bool ok = false;
    rt::ignoreErrors([&] { ok = !nombreVacio(fichero) && booFormatos_Cargar(fichero); });
    return ok;
}

bool clsProcesadorFicheros::booFicheroFor_Guardar(const QString& fichero)
{
    bool ok = false;
    rt::ignoreErrors([&] { ok = !nombreVacio(fichero) && booFormatos_Guardar(fichero); });
    return ok;
}

// Saves over the file the formats were loaded from, so one must have been loaded before; otherwise
// the user is told and nothing is written.
bool clsProcesadorFicheros::booFicheroFor_GuardarCambios()
{
    if (strFicheroCargado().isEmpty()) {
        rt::showBox(QStringLiteral("No se pueden guardar los cambios si no se ha cargado previamente el formato"),
                    rt::BoxKind::Information, QStringLiteral("Guardar Cambios"));
        return false;
    }
    return booFicheroFor_Guardar(strFicheroCargado());
}

bool clsProcesadorFicheros::booValidarCampo(rt::Collection& datos, rt::Collection& errores, const QString& campo)
{
    (void)campo;  // the rules depend on the description alone
    bool ok = false;
    // The format named in FOR_NOM is looked up only so that a missing one raises an error and ends
    // the block. In that case the result is false and errores is not touched, not even cleared.
    rt::ignoreErrors([&] {
        const QString formato = datos.item(QStringLiteral("FOR_NOM")).toText();
        (void)colFormatos().object<ClsFormato>(formato);
        ok = fileproc::booValidarCampo(datos, errores);
    });
    return ok;
}

// ---------------------------------------------------------------------------------------
// Editing the loaded formats.

namespace {
// Key under which an inserted empty field is kept, as it has no name of its own. Being a single
// key, it allows one such field in a format at a time.
const QString kVacio = QStringLiteral("CPO_KKK");

void formatoNoEncontrado(const QString& formato)
{
    rt::showBox(QStringLiteral("No se encuentra el formato '") + formato + QStringLiteral("'"), rt::BoxKind::None,
                QString());
}
} // namespace

// An empty name stands for the inserted empty field, provided one has been added. The format is
// marked as changed even if the field is not found.
bool ClsFormato::booBorrarCampo(const QString& campo)
{
    cambiado();
    const QString clave = (campo.isEmpty() && intCamposVacios > 0) ? kVacio : campo;
    // Positions count from 1 and 0 means not found. It must be ruled out before the erase below,
    // where it would point in front of the first element.
    const int pos = m_colCampos.indexOf(clave);
    if (pos == 0) {
        rt::showBox(QStringLiteral("No existe ' ") + clave + QStringLiteral("' en la Colección de Formato"),
                    rt::BoxKind::Information, QStringLiteral("Error del Campo"));
        return false;
    }
    // Both containers lose the same element: position 3 in the collection is index 2 in the
    // vector.
    m_colCampos.remove(pos);
    m_entradas.erase(m_entradas.begin() + (pos - 1));
    return true;
}

// Puts an empty field in front of the one named. An unknown name and an empty field that is
// already there both end in the same message.
void ClsFormato::AgregarCampoVacio(const QString& antesDe)
{
    cambiado();
    ++intCamposVacios;
    try {
        const int pos = m_colCampos.indexOf(antesDe);
        if (pos == 0)
            rt::throwError(rt::errInvalidCall);
        auto vacio = std::make_shared<ClsCampo>();
        // The collection comes first because it can refuse the key; the vector is then still
        // unchanged and the two stay in step.
        m_colCampos.addBefore(vacio, &kVacio, pos);
        m_entradas.insert(m_entradas.begin() + (pos - 1), vacio);
    } catch (...) {
        rt::showBox(QStringLiteral("No puede insertar dos Campos vacíos a la vez"), rt::BoxKind::Information,
                    QStringLiteral("Agregar Vacío"));
    }
}

// Compares the old and new names without regard to capitals and outer blanks: "importe " and
// "IMPORTE" are the same field, which is then changed in place and keeps its position.
bool ClsFormato::booModificarCampo(const QString& campo, const rt::Collection& descripcion)
{
    cambiado();
    bool ok = false;
    rt::trap(QStringLiteral("Modificar Campo"), [&] {
        const QString nuevo = rt::ucase(rt::trim(descripcion.item(QStringLiteral("CPO_NOM")).toText()));
        if (rt::ucase(rt::trim(campo)) == nuevo) {
            m_colCampos.object<ClsCampo>(campo)->AsignarPropiedades(descripcion, true);
            ok = true;
            return;
        }
        // A rename: the new field goes in front of the old one, which then goes.
        ok = booAgregarCampo(descripcion, true, &campo) && booBorrarCampo(campo);
    });
    return ok;
}

void clsProcesadorFicheros::InsertarCampoVacio(const QString& formato, const QString& campo)
{
    std::shared_ptr<ClsFormato> f;
    if (!rt::trap(QStringLiteral("Insertar Campo Vacio"), [&] { f = m_colFormatos.object<ClsFormato>(formato); })) {
        formatoNoEncontrado(formato);
        return;
    }
    f->AgregarCampoVacio(campo);
}

// One entry point for three edits, chosen by the arguments: borrar deletes, otherwise a field name
// modifies that field and an empty name adds a new one from datos. Deletion is tested first, so an
// empty name together with borrar removes the inserted empty field.
bool clsProcesadorFicheros::booABM_Campo(const QString& formato, const QString& campo, rt::Collection& datos, bool borrar)
{
    bool ok = false;
    rt::ignoreErrors([&] {
        if (!m_colFormatos.contains(formato)) {
            formatoNoEncontrado(formato);
            return;
        }
        const auto f = m_colFormatos.object<ClsFormato>(formato);
        if (borrar)
            ok = f->booBorrarCampo(campo);
        else if (!campo.isEmpty())
            ok = f->booModificarCampo(campo, datos);
        else
            ok = f->booAgregarCampo(datos, true);
    });
    return ok;
}

// The position found in the collection serves for both containers, less 1 for the vector, so the
// two must list the formats in the same order. Position 0 is refused first, as it has no element
// to erase.
bool clsProcesadorFicheros::booBorrarFormato(const QString& formato)
{
    const int pos = m_colFormatos.indexOf(formato);
    if (pos == 0) {
        rt::showBox(QStringLiteral("No existe ") + formato + QStringLiteral("' en la Colección de Formatos"),
                    rt::BoxKind::Information, QStringLiteral("Error del Formato"));
        return false;
    }
    m_colFormatos.remove(pos);
    m_formatos.erase(m_formatos.begin() + (pos - 1));
    return true;
}

// Changes a format's code without moving it. The new code is trimmed and put in capitals, and the
// result is false if it is already taken, which includes renaming a format to the code it has.
bool clsProcesadorFicheros::booModificarFormato(const QString& viejo, const QString& nuevo)
{
    // A blank code is refused as an empty one is when a format is added: saved, the format's
    // line would have no code, and the format and its fields would not load again.
    if (rt::trim(nuevo).isEmpty())
        return false;
    bool ok = rt::trap(QStringLiteral("Modificar Formato"), [&] {
        const int pos = m_colFormatos.indexOf(viejo);
        if (pos == 0)
            rt::throwError(rt::errInvalidCall);
        const QString codigo = rt::ucase(rt::trim(nuevo));
        if (m_colFormatos.contains(codigo))
            rt::throwError(rt::errDuplicateKey);
        const auto f = m_colFormatos.object<ClsFormato>(pos);
        // The collection is given the new key by adding the same format again and dropping the old
        // entry: for position 3 the new one takes 3 and the old one moves to 4, hence pos + 1. The
        // place is unchanged, so m_formatos needs no update.
        m_colFormatos.addBefore(f, &codigo, pos);
        m_colFormatos.remove(pos + 1);
        // The name is set last, so that a refused key leaves the format with its old code.
        f->setStrNombre(codigo);
    });
    if (!ok)
        rt::showBox(QStringLiteral("El Formato ") + nuevo + QStringLiteral(" definido existe"), rt::BoxKind::Information,
                    QStringLiteral("Error del Formato"));
    return ok;
}
