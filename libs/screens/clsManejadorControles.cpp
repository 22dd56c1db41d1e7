/*
 * Keeps lists of a window's controls and acts on them later: resizing them with the window,
 * loading and saving their values in an INI file, and saving and restoring their Enabled state.
 * Entries of the first two lists are value sets described in objGesObj as OBJ1 and OBJ2. They hold
 * the control's name and index, not a pointer, so the control is looked up again on the form at
 * each use. The reference size must be recorded by one of the two InicializarFormulario methods
 * before any control is registered, because nuevaEntrada refuses to make an entry without it.
 * Enabled states need no such step.
 */
#include "clsManejadorControles.h"

#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {

// These names select the entry kind in objGesObj: OBJ1 for controls that follow the window's size,
// OBJ2 for controls whose value is kept in the INI file.
const QString OBJ1 = QStringLiteral("OBJ1");
const QString OBJ2 = QStringLiteral("OBJ2");

// The property that holds a control's value.
QString propiedadValor(ui::Control& c)
{
    const QString clase = c.className();
    if (clase == u"LABEL")
        return QStringLiteral("Caption");
    if (clase == u"CHECKBOX" || clase == u"OPTIONBUTTON")
        return QStringLiteral("Value");
    return QStringLiteral("Text");
}

std::int32_t redondear(double v) { return rt::clng(v); }

} // namespace

clsManejadorControles::clsManejadorControles()
{
    // An error here is swallowed and ends the set-up at that point, so later definitions would be
    // absent. The path comes first and does not depend on them.
    rt::ignoreErrors([&] {
        strFicheroConfiguracion = rt::folders::join(rt::folders::data(), QStringLiteral("XW03_GesPan.INI"));
        objGesObj.booAgregarObjeto(OBJ1, QStringLiteral("Control que cuando cambia de tamaño el fomulario se adapta al nuevo tamaño."), {});
        struct P { const char* nombre; const char* tipo; bool obligatorio; const char* defecto; const char* descripcion; };
        // Takes the array by reference, so its length is known to the loop and the two tables may
        // differ in size. Descriptions are read as UTF-8 because they hold accented letters;
        // names, types and defaults are plain ASCII.
        auto agregar = [&](const QString& objeto, const auto& propiedades) {
            for (const P& p : propiedades) {
                QString campo, separador;
                objGesObj.booAgregarPropiedad(objeto, QString::fromLatin1(p.nombre), QString::fromUtf8(p.descripcion),
                                              QString::fromLatin1(p.tipo), p.obligatorio, QString::fromLatin1(p.defecto),
                                              campo, separador);
            }
        };
        // Property names here must match the literals used in AsignarControlAdaptable and
        // ResizeControl, which reach the values by name.
        const P obj1[] = {
            {"strNombre", "STR", true, "", "Propiedad Name del control"},
            {"lngIndex", "LNG", false, "-1", "Propiedad Index del control"},
            {"lngLeft", "LNG", true, "0", "Propiedad Left del control"},
            {"lngTop", "LNG", true, "0", "Propiedad Top del control"},
            {"lngWidth", "LNG", true, "0", "Propiedad Width del control"},
            {"lngHeight", "LNG", true, "0", "Propiedad Height del control"},
            {"booControlAncho", "BOO", false, "False", "Indica si vamos a controlar la anchura del control"},
            {"booControlAlto", "BOO", false, "False", "Indica si vamos a controlar la altura del control"},
            {"booControlHorizontal", "BOO", false, "False", "Indica si vamos a controlar la posición horizontal del control"},
            {"booControlVertical", "BOO", false, "False", "Indica si vamos a controlar la posición vertical del control"},
            {"lngProporcionAncho", "LNG", false, "1", "Indica la proporción del control de anchura."},
            {"lngProporcionAlto", "LNG", false, "1", "Indica la proporción del control de altura."},
        };
        agregar(OBJ1, obj1);
        objGesObj.booAgregarObjeto(OBJ2, QStringLiteral("Control cuyo valor se guarda/recupera automáticamente"), {});
        // The default index differs from that of OBJ1, but nuevaEntrada writes the control's real
        // index into each entry of either kind.
        const P obj2[] = {
            {"strNombre", "STR", true, "", "Propiedad Name del Control"},
            {"lngIndex", "LNG", true, "0", "Propiedad Index del Control"},
            {"strSECCION", "STR", true, "", "Nombre de la sección donde se guarda."},
            {"strVARIABLE", "STR", true, "", "Nombre de la variable donde se guarda."},
            {"strVDEFECTO", "STR", true, "", "Valor por defecto para el control."},
        };
        agregar(OBJ2, obj2);
    });
}

bool clsManejadorControles::booFormularioInicializado()
{
    // Both sizes start at -1, so zero or more in both means that a reference size was recorded. If
    // reading the height fails after the width was stored, the form still counts as not
    // initialised.
    if (lngAltoInicial >= 0 && lngAnchoInicial >= 0)
        return true;
    rt::showBox(QStringLiteral("No ha inicializado todavía el control"), rt::BoxKind::Information, QStringLiteral("Desarrollo"));
    return false;
}

// Records the window's present size as the reference for Resize. An MDI child is turned away with
// a message and the stored sizes stay as they were.
void clsManejadorControles::InicializarFormularioNormal(ui::Form& p_Form)
{
    rt::ignoreErrors([&] {
        if (p_Form.isMdiChild()) {
            rt::showBox(QStringLiteral("Lo formularios MDIChild deben inicilizarse con la función InicializarFormularioMDIChild"),
                        rt::BoxKind::None, QString());
            return;
        }
        lngAnchoInicial = ui::toInt(p_Form.get(QStringLiteral("Width")));
        lngAltoInicial = ui::toInt(p_Form.get(QStringLiteral("Height")));
    });
}

// Here the caller gives the reference size instead of the window. Resize later compares it with
// the form's Width and Height, so it must be in the same unit as those properties.
void clsManejadorControles::InicializarFormularioMdiChild(ui::Form& p_Form, std::int32_t p_lngWidth, std::int32_t p_lngHeight)
{
    rt::ignoreErrors([&] {
        if (!p_Form.isMdiChild()) {
            rt::showBox(QStringLiteral("Lo formularios Normales (no MDIchild) deben inicilizarse con la función InicializarFormularioNormal"),
                        rt::BoxKind::None, QString());
            return;
        }
        lngAnchoInicial = p_lngWidth;
        lngAltoInicial = p_lngHeight;
    });
}

void clsManejadorControles::ObtenerNombreIndice(ui::Control& p_Control, QString& p_strNombre, std::int32_t& p_lngIndice)
{
    p_strNombre = p_Control.name();
    p_lngIndice = p_Control.index();
}

// Common start of both registrations. The index is negative for a control that is reached by name
// alone, which is how buscar later tells the two cases apart.
rt::CollectionRef clsManejadorControles::nuevaEntrada(const QString& p_strObjeto, ui::Control& p_Control)
{
    if (!booFormularioInicializado())
        return nullptr;
    auto v = rt::newCollection();
    if (!objGesObj.booCrearObjeto(p_strObjeto, *v))
        return nullptr;
    QString nombre;
    std::int32_t indice;
    ObtenerNombreIndice(p_Control, nombre, indice);
    objGesObj.strValor(*v, p_strObjeto, QStringLiteral("strNombre"), nombre);
    objGesObj.lngValor(*v, p_strObjeto, QStringLiteral("lngIndex"), indice);
    return v;
}

// Stores the control's position and size as they are now. Call it while the window has its
// reference size, since Resize applies the whole change from that size to these stored figures.
void clsManejadorControles::AsignarControlAdaptable(ui::Control& p_Control, bool p_booControlarAncho, bool p_booControlarAlto,
                                                    bool p_booDesplazarHorizontal, bool p_booDesplazarVertical,
                                                    std::int32_t p_lngProporcionAncho, std::int32_t p_lngProporcionAlto)
{
    rt::ignoreErrors([&] {
        const auto v = nuevaEntrada(OBJ1, p_Control);
        if (!v)
            return;
        objGesObj.lngValor(*v, OBJ1, QStringLiteral("lngHeight"), ui::toInt(p_Control.get(QStringLiteral("Height"))));
        objGesObj.lngValor(*v, OBJ1, QStringLiteral("lngWidth"), ui::toInt(p_Control.get(QStringLiteral("Width"))));
        objGesObj.lngValor(*v, OBJ1, QStringLiteral("lngLeft"), ui::toInt(p_Control.get(QStringLiteral("Left"))));
        objGesObj.lngValor(*v, OBJ1, QStringLiteral("lngTop"), ui::toInt(p_Control.get(QStringLiteral("Top"))));
        objGesObj.booValor(*v, OBJ1, QStringLiteral("booControlAncho"), p_booControlarAncho);
        objGesObj.booValor(*v, OBJ1, QStringLiteral("booControlAlto"), p_booControlarAlto);
        objGesObj.booValor(*v, OBJ1, QStringLiteral("booControlHorizontal"), p_booDesplazarHorizontal);
        objGesObj.booValor(*v, OBJ1, QStringLiteral("booControlVertical"), p_booDesplazarVertical);
        objGesObj.lngValor(*v, OBJ1, QStringLiteral("lngProporcionAncho"), p_lngProporcionAncho);
        objGesObj.lngValor(*v, OBJ1, QStringLiteral("lngProporcionAlto"), p_lngProporcionAlto);
        // Added last, so an error while filling the entry leaves no half-filled one in the list.
        // There is no key, so registering a control twice makes two entries, and the later one has
        // the last word on the properties both adjust.
        colControlesAdaptables.add(v);
    });
}

void clsManejadorControles::AsignarControlConMemoria(ui::Control& p_Control, const QString& p_strSeccion,
                                                     const QString& p_strVariable, const QString& p_strVDefecto)
{
    rt::ignoreErrors([&] {
        // Section and key are trimmed so that stray blanks do not lead to another INI place. The
        // default is stored as given.
        const QString seccion = rt::trim(p_strSeccion), clave = rt::trim(p_strVariable);
        const auto v = nuevaEntrada(OBJ2, p_Control);
        if (!v)
            return;
        objGesObj.strValor(*v, OBJ2, QStringLiteral("strSECCION"), seccion);
        objGesObj.strValor(*v, OBJ2, QStringLiteral("strVARIABLE"), clave);
        objGesObj.strValor(*v, OBJ2, QStringLiteral("strVDEFECTO"), p_strVDefecto);
        colControlesConMemoria.add(v);
    });
}

ui::ControlPtr clsManejadorControles::buscar(ui::Form& p_Form, const QString& p_strNombre, std::int32_t p_lngIndice)
{
    return p_lngIndice < 0 ? p_Form.control(p_strNombre) : p_Form.control(p_strNombre, p_lngIndice);
}

void clsManejadorControles::Resize(ui::Form& p_Form)
{
    // Tested before the reference size, so a window with no adaptable controls gets no message on
    // resizing.
    if (colControlesAdaptables.count() == 0)
        return;
    if (!booFormularioInicializado())
        return;
    double dW = 0, dH = 0;
    if (!rt::ignoreErrors([&] {
            // The differences are reference minus current: a window that grows from 8000 to 10000
            // gives dW = -2000. They are measured from the reference each time, so repeated
            // resizing does not add up rounding errors.
            dW = redondear(double(lngAnchoInicial) - ui::toInt(p_Form.get(QStringLiteral("Width"))));
            dH = redondear(double(lngAltoInicial) - ui::toInt(p_Form.get(QStringLiteral("Height"))));
        }))
        return;
    for (const rt::Variant& v : colControlesAdaptables)
        rt::ignoreErrors([&] { ResizeControl(p_Form, *v.as<rt::Collection>(), dW, dH); });
}

// Applies the size change to one control. Height and top use the vertical change and proportion,
// width and left the horizontal ones; each adjustment happens only if its flag was set at
// registration.
void clsManejadorControles::ResizeControl(ui::Form& p_Form, rt::Collection& p_Valores, double p_dW, double p_dH)
{
    const QString titulo = QStringLiteral("Resize Control");
    const QString nombre = objGesObj.strValor(p_Valores, OBJ1, QStringLiteral("strNombre"));
    const std::int32_t indice = objGesObj.lngValor(p_Valores, OBJ1, QStringLiteral("lngIndex"));
    ui::ControlPtr c;
    if (!rt::trap(titulo, [&] { c = buscar(p_Form, nombre, indice); })) {
        rt::showBox(QStringLiteral("No se pudo recuperar el control '") + nombre + QStringLiteral("'")
                        + (indice >= 0 ? QStringLiteral(" de índice '") + QString::number(indice) + QStringLiteral("'") : QString())
                        + QStringLiteral("."),
                    rt::BoxKind::Information, QString());
        return;
    }
    const std::int32_t propAncho = objGesObj.lngValor(p_Valores, OBJ1, QStringLiteral("lngProporcionAncho"));
    const std::int32_t propAlto = objGesObj.lngValor(p_Valores, OBJ1, QStringLiteral("lngProporcionAlto"));
    // Computes one property from its stored value. With a stored width of 3000, a change of -2000
    // and a proportion of 2, the new width is 3000 + 1000 = 4000; a proportion of 1 would follow
    // the window in full, giving 5000.
    auto ajustar = [&](const char* indicador, const char* guardado, const char* propiedad, double cambio, std::int32_t prop) {
        if (!objGesObj.booValor(p_Valores, OBJ1, QString::fromLatin1(indicador)))
            return;
        rt::trap(titulo, [&] {
            // The division is in floating point, where a zero divisor would give infinity or NaN
            // instead of an error. Raising the error explicitly sends it to the trap, and only
            // this property is left unadjusted.
            if (prop == 0)
                rt::throwError(rt::errDivisionByZero);
            const std::int32_t nuevo =
                redondear(objGesObj.lngValor(p_Valores, OBJ1, QString::fromLatin1(guardado)) - cambio / prop);
            // Zero and negative results are not applied: a stored 3000 with a change of 3500 and
            // proportion 1 gives -500, and the control keeps its last value.
            if (nuevo > 0)
                c->set(QString::fromLatin1(propiedad), nuevo);
        });
    };
    ajustar("booControlAlto", "lngHeight", "Height", p_dH, propAlto);
    ajustar("booControlVertical", "lngTop", "Top", p_dH, propAlto);
    ajustar("booControlAncho", "lngWidth", "Width", p_dW, propAncho);
    ajustar("booControlHorizontal", "lngLeft", "Left", p_dW, propAncho);
}

// Returns the trimmed value, or an empty text when nothing was read or an error occurred; the
// caller cannot tell these cases apart.
QString clsManejadorControles::strLeerClaveINI(const QString& p_strSeccion, const QString& p_strClave, const QString& p_strDefecto)
{
    QString valor;
    rt::ignoreErrors([&] {
        QString salida;
        const int n = rt::ini::getString(p_strSeccion, p_strClave, p_strDefecto, salida, 256, strFicheroConfiguracion);
        valor = n <= 0 ? QString() : rt::trim(salida);
    });
    return valor;
}

// A failed write is not reported to the caller.
void clsManejadorControles::EscribirClaveINI(const QString& p_strSeccion, const QString& p_strClave, const QString& p_strValor)
{
    rt::ignoreErrors([&] { rt::ini::writeString(strFicheroConfiguracion, p_strSeccion, p_strClave, p_strValor); });
}

// Shared by loading and saving. The control is looked up last, so if it is not on the window the
// section, key and value are already filled while the result is false.
bool clsManejadorControles::booLeerControlConMemoria(rt::Collection& valores, ui::Form& p_Form,
                                                    const QString& titulo, ControlConMemoria& m)
{
    return rt::trap(titulo, [&] {
        const QString nombre = objGesObj.strValor(valores, OBJ2, QStringLiteral("strNombre"));
        const std::int32_t indice = objGesObj.lngValor(valores, OBJ2, QStringLiteral("lngIndex"));
        m.seccion = objGesObj.strValor(valores, OBJ2, QStringLiteral("strSECCION"));
        m.clave = objGesObj.strValor(valores, OBJ2, QStringLiteral("strVARIABLE"));
        const QString defecto = objGesObj.strValor(valores, OBJ2, QStringLiteral("strVDEFECTO"));
        m.valor = strLeerClaveINI(m.seccion, m.clave, defecto);
        m.control = buscar(p_Form, nombre, indice);
    });
}

void clsManejadorControles::CargarControlesConMemoria(ui::Form& p_Form)
{
    const QString titulo = QStringLiteral("Cargar Controles con Memoria");
    // Set once and never cleared within the pass: after the first failure the remaining entries
    // are still read, but their values are not put on the controls.
    bool fallo = false;
    for (const rt::Variant& v : colControlesConMemoria) {
        ControlConMemoria m;
        if (!booLeerControlConMemoria(*v.as<rt::Collection>(), p_Form, titulo, m))
            fallo = true;
        const ui::ControlPtr& c = m.control;
        QString& valor = m.valor;
        if (!fallo && c)
            if (!rt::trap(titulo, [&] { c->set(propiedadValor(*c), valor); }))
                fallo = true;
    }
}

// Call it while the window's controls still exist, since the values are taken from them. As in
// loading, the first failure stops the writing for the entries that follow.
void clsManejadorControles::GuardarControlesConMemoria(ui::Form& p_Form)
{
    const QString titulo = QStringLiteral("Guardar Controles con Memoria");
    bool fallo = false;
    for (const rt::Variant& v : colControlesConMemoria) {
        ControlConMemoria m;
        if (!booLeerControlConMemoria(*v.as<rt::Collection>(), p_Form, titulo, m))
            fallo = true;
        const ui::ControlPtr& c = m.control;
        QString& valor = m.valor;
        if (fallo || !c)
            continue;
        // Until this read succeeds, valor holds what the INI file or the default gave. If the read
        // fails, that earlier value is what gets written back below.
        if (!rt::trap(titulo, [&] { valor = c->get(propiedadValor(*c)).toText(); }))
            fallo = true;
        EscribirClaveINI(m.seccion, m.clave, valor);
    }
}

// Takes a new snapshot of the Enabled states and drops the previous one. It must run before
// DeshabilitarControles, otherwise the snapshot would record the controls as disabled.
void clsManejadorControles::GuardarEstadoControles(ui::Form& p_frmForm)
{
    rt::trap(QStringLiteral("Guardar Estado Controles"), [&] {
        // Positions start at 1, so removing the first element until none is left empties the
        // collection.
        while (colEstadoControles.count() > 0)
            colEstadoControles.remove(1);
        for (const ui::ControlPtr& c : p_frmForm.controls()) {
            rt::ignoreErrors([&] {
                auto r = rt::newCollection();
                // The index is kept as text, empty for a control without one, so that
                // RecuperarEstadoControles can choose between the two lookups.
                r->add(c->index() >= 0 ? QString::number(c->index()) : QString(), QStringLiteral("INDEX"));
                r->add(c->name(), QStringLiteral("NAME"));
                r->add(ui::toBool(c->get(QStringLiteral("Enabled"))), QStringLiteral("ENABLED"));
                // Reached only if Enabled could be read; a control without that property is left
                // out of the snapshot and is not touched on restoring.
                colEstadoControles.add(r);
            });
        }
    });
}

// Puts back the saved states by name and index. The snapshot is not cleared, so it can be applied
// again; controls missing from it keep their present state.
void clsManejadorControles::RecuperarEstadoControles(ui::Form& p_frmForm)
{
    rt::trap(QStringLiteral("Recuperar estado controles"), [&] {
        for (const rt::Variant& v : colEstadoControles) {
            // The inner trap keeps the loop going, so one control that cannot be restored does not
            // leave the rest disabled.
            rt::trap(QStringLiteral("Restaurar Control"), [&] {
                const auto r = v.as<rt::Collection>();
                const QString indice = r->item(QStringLiteral("INDEX")).toText();
                const QString nombre = r->item(QStringLiteral("NAME")).toText();
                ui::ControlPtr c = indice.isEmpty() ? p_frmForm.control(nombre) : p_frmForm.control(nombre, indice.toInt());
                c->set(QStringLiteral("Enabled"), r->item(QStringLiteral("ENABLED")));
            });
        }
    });
}

// Does not remember which controls were already disabled; only an earlier GuardarEstadoControles
// makes it possible to return to that state.
void clsManejadorControles::DeshabilitarControles(ui::Form& p_frmForm)
{
    rt::ignoreErrors([&] {
        for (const ui::ControlPtr& c : p_frmForm.controls())
            rt::ignoreErrors([&] { c->set(QStringLiteral("Enabled"), false); });
    });
}
