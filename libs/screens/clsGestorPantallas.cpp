/*
 * Loads formats, screen interfaces and screen captions from three tables into keyed collections,
 * then uses them to serve windows. Formats are loaded first because each interface row is checked
 * against them. Rows must arrive sorted by screen, since the row loaders start a new screen
 * whenever the name changes and otherwise append to the last one. Afterwards, callers name an
 * object and a property, the interface finds the bound control in the form, and the value, focus
 * or state is applied to it with errors ignored.
 */
#include "clsGestorPantallas.h"

#include "F_INICIO.h"
#include "F_LISTA.h"

#include "clsgestorObjetos.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {

// The order of the names is kept and becomes the column position by which the row loaders read.
void llenar(rt::Collection& c, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        c.add(QString::fromLatin1(n));
}

} // namespace

clsGestorPantallas::clsGestorPantallas()
{
    // Showing a dialog goes through this replaceable function; if it is emptied, the list dialog
    // falls back to a plain exec.
    mostrarModal = [](QDialog& d) { d.exec(); };
    // FilaInterfaz reads these by number: 1 is the screen, 2 and 3 the object and property, 4 and
    // 5 the control and its index, 7 the format. Inserting a name in the middle would shift them
    // all.
    llenar(Interfaces_Campos, {"PANTALLA", "OBJETO", "PROPIEDAD", "CONTROL", "INDICE", "TIPOCONTROL", "FORMATO", "ALINEACION"});
    // PANTALLA has to stay first in the sort, or the rows of one screen would not arrive together.
    llenar(Interfaces_CamposOrdenacion, {"PANTALLA", "CONTROL", "INDICE"});
    llenar(Interfaces_Tablas, {"INTERFACES_PAN"});
    llenar(Definiciones_Campos, {"PANTALLA", "CONTROL", "INDICE", "DES_CAS", "DES_EUS", "TIPOCONTROL"});
    llenar(Definiciones_CamposOrdenacion, {"PANTALLA", "CONTROL", "INDICE"});
    llenar(Definiciones_Tablas, {"DEFINICIONES_PAN"});
    // FilaFormato pairs these names with the row's values, so their order is free, but the names
    // must be those clsFormato asks for.
    llenar(Formatos_Campos, {"FORMATO", "FORMATO_GENERICO", "SEPARADORES_MILES", "SIGNO", "LONGITUD", "DECIMALES",
                             "CEROS_IZQUIERDA", "CEROS_DERECHA", "MAYUSCULAS", "MOSTRAR_CERO", "PUNTO_COMA",
                             "CUALQUIER_CARACTER", "ALFABETICOS", "DIGITOS", "ESPACIOS", "OTROS_CARACTERES", "PROHIBIDOS"});
    llenar(Formatos_CamposOrdenacion, {"FORMATO"});
    llenar(Formatos_Tablas, {"INTERFACES_PAN_FORMATOS"});
}

bool clsGestorPantallas::booCargarGestorPantallas(InterfazAlmacenamiento* p_InterfazAlmacenamiento)
{
    bool ok = false;
    rt::trap(QStringLiteral("Cargar Gestor Pantallas"), [&] {
        // The chain stops at the first table that fails; the collections after it are not touched
        // and keep what an earlier load left in them.
        ok = CargarTabla(QStringLiteral("Cargar Formatos"), Formatos, Formatos_Campos, Formatos_Tablas,
                         Formatos_CamposOrdenacion, p_InterfazAlmacenamiento, &clsGestorPantallas::FilaFormato)
            && CargarTabla(QStringLiteral("Cargar Interfaces"), Interfaces, Interfaces_Campos, Interfaces_Tablas,
                           Interfaces_CamposOrdenacion, p_InterfazAlmacenamiento, &clsGestorPantallas::FilaInterfaz)
            && CargarTabla(QStringLiteral("Cargar Definiciones"), Definiciones, Definiciones_Campos, Definiciones_Tablas,
                           Definiciones_CamposOrdenacion, p_InterfazAlmacenamiento, &clsGestorPantallas::FilaDefinicion);
    });
    return ok;
}

bool clsGestorPantallas::CargarTabla(const QString& p_strTitulo, rt::Collection& p_Destino, rt::Collection& p_Campos,
                                     rt::Collection& p_Tablas, rt::Collection& p_Orden, InterfazAlmacenamiento* p_Almacen,
                                     Cargador p_Fila)
{
    // Emptied before reading, so a reload replaces the content and a failed read leaves the
    // collection empty instead of stale.
    while (p_Destino.count() > 0)
        p_Destino.remove(1);
    rt::Collection filas;
    bool leido = false;
    if (!rt::trap(p_strTitulo, [&] {
            // A null store is raised as an error here so that it is reported under the title of
            // this table.
            if (!p_Almacen)
                rt::throwError(rt::errObjectNotSet);
            leido = p_Almacen->booRecuperarDatos(p_Campos, p_Tablas, colOpciones, p_Orden, filas);
        }))
        return false;
    if (!leido)
        return false;  // the store has shown its own box
    bool fallo = false;
    // Rows are consumed from the front: after each removal the next one is again at position 1.
    // The first row that fails ends the load, but elements already added stay in the destination.
    while (!fallo && filas.count() > 0) {
        bool filaOk = true;
        // The trap tells whether the loader raised an error, filaOk whether it refused the row by
        // returning false; either one stops the loop.
        if (!rt::trap(p_strTitulo, [&] { filaOk = (this->*p_Fila)(*filas.object<rt::Collection>(1)); }))
            fallo = true;
        else if (!filaOk)
            fallo = true;
        filas.remove(1);
    }
    return !fallo;
}

bool clsGestorPantallas::FilaFormato(rt::Collection& p_Fila)
{
    rt::Collection porNombre;
    // Turns the positional row into one keyed by column name: position 1 becomes "FORMATO",
    // position 2 "FORMATO_GENERICO", and so on.
    for (int i = 1; i <= Formatos_Campos.count(); ++i)
        porNombre.add(p_Fila.item(i), Formatos_Campos.item(i).toText());
    auto fto = std::make_shared<clsFormato>();
    fto->booCargar(porNombre);
    // The key is the trimmed, upper case name that booCargar stored. If the add raises an error,
    // it reaches the trap in CargarTabla and ends the load.
    Formatos.add(fto, fto->strFormato);
    return true;
}

bool clsGestorPantallas::FilaInterfaz(rt::Collection& p_Fila)
{
    const QString pantalla = p_Fila.item(1).toText();
    // Only the last screen is compared. Rows for screens A, A, B create A, append to A, then
    // create B.
    if (Interfaces.count() == 0 || Interfaces.object<clsInterfazPantalla>(Interfaces.count())->strPantalla != pantalla) {
        auto nueva = std::make_shared<clsInterfazPantalla>();
        // The screen holds a pointer back to this manager, so it must not be used once the manager
        // is gone.
        nueva->GestorPantallas = this;
        nueva->strPantalla = pantalla;
        if (!booAgregarElemento(Interfaces, nueva))
            return false;
    }
    const QString formato = p_Fila.item(7).toText();
    // An undefined format is only reported; the row is still added below and the load continues. A
    // blank format passes without a message.
    if (!booExisteFormato(formato))
        rt::showBox(QStringLiteral("Error en el control '") + p_Fila.item(4).toText() + QStringLiteral("(")
                        + p_Fila.item(5).toText() + QStringLiteral(") de la pantalla '") + pantalla
                        + QStringLiteral(": Su formato '") + formato
                        + QStringLiteral("' no está definido en la tabla INTERFACES_PAN_FORMATOS."),
                    rt::BoxKind::Information, QStringLiteral("Cargar Interfaces"));
    // The row is copied because CargarTabla drops the original from its list as soon as this
    // returns.
    auto fila = std::make_shared<rt::Collection>(p_Fila);
    Interfaces.object<clsInterfazPantalla>(Interfaces.count())
        ->Controles.add(fila, strClaveCampoInterfaz(p_Fila.item(2).toText(), p_Fila.item(3).toText()));
    return true;
}

bool clsGestorPantallas::FilaDefinicion(rt::Collection& p_Fila)
{
    const QString pantalla = p_Fila.item(1).toText();
    // Same grouping as in FilaInterfaz, with the same need for rows sorted by screen.
    if (Definiciones.count() == 0 || Definiciones.object<clsDefinicionPantalla>(Definiciones.count())->strPantalla != pantalla) {
        auto nueva = std::make_shared<clsDefinicionPantalla>();
        nueva->strPantalla = pantalla;
        if (!booAgregarElemento(Definiciones, nueva))
            return false;
    }
    // Added without a key, since captions are walked in order and not looked up.
    Definiciones.object<clsDefinicionPantalla>(Definiciones.count())->Controles.add(std::make_shared<rt::Collection>(p_Fila));
    return true;
}

template <class T>
bool clsGestorPantallas::booAgregarElemento(rt::Collection& p_Coleccion, const std::shared_ptr<T>& p_Elemento)
{
    // An element with an empty key is added by position only and cannot be found by name later. A
    // failed add gives false, which the row loaders pass on to stop the load.
    return rt::trap(QStringLiteral("Agregar elemento"), [&] {
        const QString clave = p_Elemento->strKey();
        if (clave.isEmpty())
            p_Coleccion.add(p_Elemento);
        else
            p_Coleccion.add(p_Elemento, clave);
    });
}

void clsGestorPantallas::ObtenerPantallaInicio(std::unique_ptr<F_INICIO>& p_Form)
{
    // The new window is built before the pointer is assigned, so if its construction fails the
    // caller's pointer keeps what it held.
    rt::ignoreErrors([&] { p_Form = std::make_unique<F_INICIO>(); });
}

bool clsGestorPantallas::booDesplegarListaDescripciones(rt::Collection& p_Lista, const QString& p_strIdioma,
                                                        QString& p_strCodigo, QString& p_strDescripcion,
                                                        const QString& p_strTitulo, std::int32_t p_lngAncho,
                                                        std::int32_t p_lngAlto, bool p_booOrdenable,
                                                        const QString& p_strCaptionOption1,
                                                        const QString& p_strCaptionOption2)
{
    const QString titulo = QStringLiteral("Desplegar Lista Descripciones");
    bool aceptado = false;
    // Declared outside the steps because filling, showing and reading the dialog are trapped
    // separately but share it.
    std::unique_ptr<F_LISTA> lista;
    rt::trap(titulo, [&] {
        lista = std::make_unique<F_LISTA>();
        lista->strIdioma = p_strIdioma;
        lista->strTitulo = p_strTitulo.isEmpty() ? QStringLiteral("Orbeldia") : p_strTitulo;
        lista->lngAlto = p_lngAlto;
        lista->lngAncho = p_lngAncho;
        lista->strDescripcionOption1 = p_strCaptionOption1;
        lista->strDescripcionOption2 = p_strCaptionOption2;
        lista->booOrdenable = p_booOrdenable;
        // The dialog gets the address of the caller's list, not a copy. It is destroyed before
        // this method returns, so the list outlives it.
        lista->Lista = &p_Lista;
    });
    rt::trap(titulo, [&] {
        // Reached without a dialog when creating it failed; the last step then still runs and
        // clears the outputs.
        if (!lista)
            rt::throwError(rt::errObjectNotSet);
        if (mostrarModal)
            mostrarModal(*lista);
        else
            lista->exec();
    });
    rt::trap(titulo, [&] {
        // The choice is read from the dialog's fields after it closes. When it was cancelled or
        // never created, both outputs are emptied, so the caller's earlier code and description do
        // not survive.
        if (lista && lista->booAceptar) {
            p_strDescripcion = lista->strDescripcion;
            p_strCodigo = lista->strCodigo;
            aceptado = true;
        } else {
            p_strDescripcion.clear();
            p_strCodigo.clear();
        }
    });
    lista.reset();
    return aceptado;
}

ui::ControlPtr clsGestorPantallas::controlLigado(const QString& p_strObjeto, const QString& p_strPropiedad,
                                                 ui::Form& p_Form, const QString& p_strInterfaz)
{
    ui::ControlPtr c;
    // Folds the flag and the output parameter into one pointer, null when the interface or the
    // control is not found, so callers need a single test.
    if (!booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_strPropiedad, c))
        return nullptr;
    return c;
}

void clsGestorPantallas::Enfocar(const QString& p_strObjeto, const QString& p_strPropiedad, ui::Form& p_Form,
                                 const QString& p_strInterfaz)
{
    // A control that refuses the focus is left as it is, without a message.
    if (auto c = controlLigado(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz))
        rt::ignoreErrors([&] { c->setFocus(); });
}

void clsGestorPantallas::Habilitar(const QString& p_strObjeto, const QString& p_strPropiedad, ui::Form& p_Form,
                                   const QString& p_strInterfaz)
{
    if (auto c = controlLigado(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz)) {
        // Each property is set under its own guard, so a control that rejects one still receives
        // the other.
        rt::ignoreErrors([&] { c->set(QStringLiteral("Enabled"), true); });
        rt::ignoreErrors([&] { c->set(QStringLiteral("TabStop"), true); });
    }
}

void clsGestorPantallas::DesHabilitar(const QString& p_strObjeto, const QString& p_strPropiedad, ui::Form& p_Form,
                                      const QString& p_strInterfaz)
{
    if (auto c = controlLigado(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz)) {
        // The formatted text box whitens itself when Enabled is set, so its colour goes after.
        rt::ignoreErrors([&] { c->set(QStringLiteral("Enabled"), false); });
        // A control that does not accept this property keeps its colour, and its tab stop is still
        // removed.
        rt::ignoreErrors([&] { c->set(QStringLiteral("lngBackColor"), std::int32_t(0xC0FFFF)); });
        rt::ignoreErrors([&] { c->set(QStringLiteral("TabStop"), false); });
    }
}

namespace {
// Chooses the property that shows the value from the control's class, compared in upper case:
// labels take Caption, and everything else, unknown classes included, takes Text.
void escribir(ui::Control& c, const rt::Variant& valor)
{
    const QString clase = c.className().toUpper();
    if (clase == u"CTLTEXTBOX" || clase == u"TEXTBOX")
        c.set(QStringLiteral("Text"), valor);
    else if (clase == u"LABEL")
        c.set(QStringLiteral("Caption"), valor);
    else
        c.set(QStringLiteral("Text"), valor);
}
} // namespace

void clsGestorPantallas::Vaciar(const QString& p_strObjeto, const QString& p_strPropiedad, ui::Form& p_Form,
                                const QString& p_strInterfaz)
{
    if (auto c = controlLigado(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz))
        rt::ignoreErrors([&] { escribir(*c, QString()); });
}

void clsGestorPantallas::EnviarValor(const QString& p_strObjeto, const QString& p_strPropiedad,
                                     const rt::Variant& p_strValor, ui::Form& p_Form, const QString& p_strInterfaz)
{
    if (auto c = controlLigado(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz))
        rt::ignoreErrors([&] { escribir(*c, p_strValor); });
}

bool clsGestorPantallas::booObtenerReferenciaControl(ui::Form& p_Form, const QString& p_strInterfaz,
                                                     const QString& p_strObjeto, const QString& p_strPropiedad,
                                                     ui::ControlPtr& p_Control)
{
    // Cleared first, so a failed search gives null and not the control of an earlier call.
    p_Control.reset();
    clsInterfazPantallaRef pantalla;
    // An interface name that is not loaded raises an error here, which is reported and turned into
    // false.
    if (!rt::trap(QStringLiteral("Obtener Referencia de Control"),
                  [&] { pantalla = Interfaces.object<clsInterfazPantalla>(p_strInterfaz); }))
        return false;
    return pantalla->booObtenerControl(p_Form, p_strObjeto, p_strPropiedad, p_Control);
}

void clsGestorPantallas::AsignarIdiomaControles(ui::Form& p_Form, const QString& p_strIdioma)
{
    rt::ignoreErrors([&] {
        // The inner guard skips a control that does not take the property and goes on with the
        // next; the outer one covers a failure in walking the list itself.
        for (const ui::ControlPtr& c : p_Form.controls())
            rt::ignoreErrors([&] { c->set(QStringLiteral("strIdioma"), p_strIdioma); });
    });
}

void clsGestorPantallas::InicializarInterfaz(ui::Form& p_Form, clsgestorObjetos& p_GestorObjetos,
                                             const QString& p_strInterfaz, const QString& p_strIdioma)
{
    rt::trap(QStringLiteral("Inicializar Interfaz"), [&] {
        // The controls get their language before the interface is looked up, so they keep it even
        // when the name is not found and the initialisation is abandoned.
        AsignarIdiomaControles(p_Form, p_strIdioma);
        Interfaces.object<clsInterfazPantalla>(p_strInterfaz)->booPAN_INI(p_Form, p_GestorObjetos, p_strIdioma);
    });
}

QString clsGestorPantallas::strClaveCampoInterfaz(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    QString clave;
    // Builds the key under which FilaInterfaz files each control: " Cliente " and "nombre" give
    // "CLIENTE_NOMBRE". Changing how it is formed affects the loaded keys and any lookup made with
    // it.
    rt::ignoreErrors([&] { clave = rt::ucase(rt::trim(p_strObjeto)) + u'_' + rt::ucase(rt::trim(p_strPropiedad)); });
    return clave;
}

bool clsGestorPantallas::booExisteFormato(const QString& p_strFormato) const
{
    const QString nombre = rt::trim(p_strFormato);
    // A blank name means no format was asked for and counts as existing, so FilaInterfaz does not
    // report controls without one.
    return nombre.isEmpty() || Formatos.contains(nombre);
}

void clsGestorPantallas::CopiarFormato(const QString& p_strFto, clsFormato& p_Fto) const
{
    clsFormatoRef f;
    // When the name is not found, the caller's format is left exactly as it was.
    if (!rt::trap(QString(), [&] { f = Formatos.object<clsFormato>(p_strFto); }))
        return;
    // Values are copied into the caller's own object, so it can change them without altering the
    // loaded format that other controls use.
    p_Fto.strFormato = f->strFormato;
    p_Fto.strFormatoGenerico = f->strFormatoGenerico;
    p_Fto.booSigno = f->booSigno;
    p_Fto.booSeparadoresMiles = f->booSeparadoresMiles;
    p_Fto.lngLongitud = f->lngLongitud;
    p_Fto.booPuntoComa = f->booPuntoComa;
    p_Fto.booCerosIZQ = f->booCerosIZQ;
    p_Fto.booCerosDER = f->booCerosDER;
    p_Fto.booMostrarCero = f->booMostrarCero;
    p_Fto.lngDecimales = f->lngDecimales;
    p_Fto.booMayusculas = f->booMayusculas;
    p_Fto.booCualquierCaracter = f->booCualquierCaracter;
    p_Fto.booAlfabeticos = f->booAlfabeticos;
    p_Fto.booDigitos = f->booDigitos;
    p_Fto.booEspacios = f->booEspacios;
    p_Fto.strOtrosCaracteres = f->strOtrosCaracteres;
    p_Fto.strProhibidos = f->strProhibidos;
}
