// The screen manager over the SQLite definition tables: loading and its failures, format
// resolution, value transfer in every mode, captions by language and the control operations.
#include "Entorno.h"

#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

namespace {

const QString kInsertarInterfaz = QStringLiteral("INSERT INTO INTERFACES_PAN VALUES ('%1', '%2', '%3', '%4', '%5', '%6', '%7', '');");

QStringList claves(const rt::Collection& c)
{
    QStringList out;
    for (int i = 1; i <= c.count(); ++i)
        out << (c.keyAt(i) ? *c.keyAt(i) : QString());
    return out;
}

} // namespace

TEST(GestorPantallas, LoadsFormatsThenBindingsThenCaptions)
{
    rt::ScopedRecordingBoxes boxes;
    Entorno e;
    ASSERT_TRUE(e.cargar());
    EXPECT_EQ(e.almacen.tablasPedidas, (QStringList{"INTERFACES_PAN_FORMATOS", "INTERFACES_PAN", "DEFINICIONES_PAN"}));
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_EQ(claves(e.pantallas.Interfaces), (QStringList{"F_PRUEBA", "LISTADO"}));
    EXPECT_EQ(claves(e.pantallas.Definiciones), (QStringList{"F_PRUEBA"}));
    EXPECT_EQ(e.pantallas.Formatos.count(), 8);
    // Bindings in table order (by control name), keyed OBJECT_PROPERTY.
    const auto p = e.pantalla("F_PRUEBA");
    EXPECT_EQ(p->Controles.count(), 12);
    EXPECT_EQ(*p->Controles.keyAt(1), "PRUEBA_PROVINCIA");  // cboProvincia comes first
    EXPECT_TRUE(e.pantallas.booExisteFormato(QStringLiteral(" importe ")));
    EXPECT_TRUE(e.pantallas.booExisteFormato(QStringLiteral("   ")));
    EXPECT_FALSE(e.pantallas.booExisteFormato(QStringLiteral("MONEDA")));
    EXPECT_EQ(e.pantallas.strClaveCampoInterfaz(QStringLiteral("Declarante "), QStringLiteral("nif")), "DECLARANTE_NIF");

    // Loading again replaces the first load: same keys, same counts.
    ASSERT_TRUE(e.cargar());
    EXPECT_EQ(claves(e.pantallas.Interfaces), (QStringList{"F_PRUEBA", "LISTADO"}));
    EXPECT_EQ(e.pantalla("F_PRUEBA")->Controles.count(), 12);
    EXPECT_EQ(e.pantallas.Definiciones.object<clsDefinicionPantalla>(1)->Controles.count(), 18);
    EXPECT_EQ(e.pantallas.Formatos.count(), 8);
}

TEST(GestorPantallas, LoadFailuresStopTheLoadWithTheirBox)
{
    struct Case {
        const char* nombre;
        QString sql;
        int fallarEnLlamada;
        QStringList tablas;
        QString titulo;
        bool resultado;
    } cases[] = {
        {"store fails on formats", {}, 1, {"INTERFACES_PAN_FORMATOS"}, {}, false},
        {"store fails on bindings", {}, 2, {"INTERFACES_PAN_FORMATOS", "INTERFACES_PAN"}, {}, false},
        {"formats collide by case",
         "INSERT INTO INTERFACES_PAN_FORMATOS (FORMATO, FORMATO_GENERICO) VALUES ('importe', 'IMPORTE');", 0,
         {"INTERFACES_PAN_FORMATOS"}, "Cargar Formatos", false},
        {"one property bound twice",
         kInsertarInterfaz.arg("F_PRUEBA", "prueba", " nif", "ctlOtro", "-1", "TEXTBOX", ""), 0,
         {"INTERFACES_PAN_FORMATOS", "INTERFACES_PAN"}, "Cargar Interfaces", false},
        {"screen names differ by case only",
         kInsertarInterfaz.arg("f_prueba", "PRUEBA", "NIF", "ctlNif", "-1", "TEXTBOX", ""), 0,
         {"INTERFACES_PAN_FORMATOS", "INTERFACES_PAN"}, "Agregar elemento", false},
        {"unknown format is only a warning",
         kInsertarInterfaz.arg("F_OTRA", "PRUEBA", "NIF", "txtNif", "2", "TEXTBOX", "MONEDA"), 0,
         {"INTERFACES_PAN_FORMATOS", "INTERFACES_PAN", "DEFINICIONES_PAN"}, "Cargar Interfaces", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        rt::ScopedRecordingBoxes boxes;
        Entorno e;
        if (!c.sql.isEmpty())
            e.almacen.ejecutar(c.sql);
        e.almacen.fallarEnLlamada = c.fallarEnLlamada;
        EXPECT_EQ(e.cargar(), c.resultado);
        EXPECT_EQ(e.almacen.tablasPedidas, c.tablas);
        if (c.titulo.isEmpty()) {
            EXPECT_EQ(boxes->count(), 0u);
        } else {
            ASSERT_EQ(boxes->count(), 1u);
            EXPECT_EQ(boxes->last().title, c.titulo);
        }
    }
    // The warning's text names the control, its index, the screen and the format.
    rt::ScopedRecordingBoxes boxes;
    Entorno e;
    e.almacen.ejecutar(kInsertarInterfaz.arg("F_OTRA", "PRUEBA", "NIF", "txtNif", "2", "TEXTBOX", "MONEDA"));
    e.cargar();
    EXPECT_EQ(boxes->last().text, "Error en el control 'txtNif(2) de la pantalla 'F_OTRA: Su formato 'MONEDA' no está "
                                  "definido en la tabla INTERFACES_PAN_FORMATOS.");
    EXPECT_TRUE(e.pantalla("F_OTRA")->Controles.contains("PRUEBA_NIF"));

    // Without a store the first loader reports and nothing else is read.
    rt::ScopedRecordingBoxes sinAlmacen;
    clsGestorPantallas g;
    EXPECT_FALSE(g.booCargarGestorPantallas(nullptr));
    ASSERT_EQ(sinAlmacen->count(), 1u);
    EXPECT_EQ(sinAlmacen->last().title, "Cargar Formatos");
}

TEST(GestorPantallas, FormatsAreCompletedFromThePropertyDefinition)
{
    rt::ScopedRecordingBoxes boxes;
    Entorno e;
    for (const auto& [propiedad, control, formato] :
         std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"CANTIDAD", "ctlCantidad", "NUMERO12"}, {"NOTAS", "ctlNotas", ""}, {"NOMBRE", "ctlNombre", "TEXTO"},
             {"IMPORTE", "ctlImporte", "IMPORTE"}, {"UNIDADES", "ctlUnidades", "ENTERO_MILES"}})
        e.almacen.ejecutar(kInsertarInterfaz.arg("F_FORMATOS", "PRUEBA", propiedad, control, "-1", "CUSTOM_TEXTBOX", formato));
    ASSERT_TRUE(e.cargar());
    auto prueba = ventanaPrueba();
    ui::FakeForm formatos(QStringLiteral("F_FORMATOS"));
    for (const char* n : {"ctlCantidad", "ctlNotas", "ctlNombre", "ctlImporte", "ctlUnidades"})
        cajaFormato(formatos, QString::fromLatin1(n));
    e.pantallas.InicializarInterfaz(*prueba, e.objetos, QStringLiteral("F_PRUEBA"), QStringLiteral("E"));
    e.pantallas.InicializarInterfaz(formatos, e.objetos, QStringLiteral("F_FORMATOS"), QStringLiteral("C"));
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();

    struct Case {
        ui::FakeForm* form;
        const char* control;
        int longitud, decimales, digitos;
        bool signo;
        const char* formato;
    } cases[] = {
        // NUMERO of length 0 on NUM 9 with 2 decimals: one more position for the comma.
        {prueba.get(), "ctlCantidad", 10, 2, 9, true, "NUMERO"},
        {&formatos, "ctlCantidad", 12, 2, 9, true, "NUMERO"},
        // An amount format's own length (21 for 0) stands; the digits come from NUM.
        {&formatos, "ctlImporte", 21, 2, 11, true, "IMPORTE"},
        {&formatos, "ctlUnidades", 9, 0, 9, false, "NUMERO"},
        // No format: the definition's length and decimals, no digit limit, sign allowed.
        {&formatos, "ctlNotas", 40, 0, 0, true, ""},
        {&formatos, "ctlNombre", 40, 0, 0, true, "TEXTO"},
        {prueba.get(), "ctlCodigo", 5, 0, 0, true, "CODIGO"},
        {prueba.get(), "ctlFecha", 10, 0, 0, true, "FECHA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        auto caja = c.form->fake(QString::fromLatin1(c.control));
        EXPECT_EQ(caja->get("lngMaxLength").asLong(), c.longitud);
        EXPECT_EQ(caja->get("lngDecimales").asLong(), c.decimales);
        EXPECT_EQ(caja->get("lngNumeroMaximoDigitos").asLong(), c.digitos);
        EXPECT_EQ(caja->get("booSigno").asBoolean(), c.signo);
        EXPECT_EQ(caja->get("strFormato").asString(), c.formato);
    }
    // Tooltips in the user's language, alignment codes, the language on every control that has it.
    EXPECT_EQ(prueba->fake("ctlImporte")->get("strToolTipText").asString(), "Zenbatekoa");
    EXPECT_EQ(prueba->fake("ctlImporte")->get("intAlineacion").asLong(), 1);
    EXPECT_EQ(prueba->fake("ctlFecha")->get("intAlineacion").asLong(), 2);
    EXPECT_EQ(prueba->fake("ctlNif")->get("strIdioma").asString(), "E");
    EXPECT_TRUE(prueba->fake("ctlNif")->get("booMayusculas").asBoolean());
    EXPECT_EQ(prueba->fake("txtNombre")->get("MaxLength").asLong(), 40);
    EXPECT_EQ(prueba->fake("chkActivo")->get("ToolTipText").asString(), "Aktibo");

    // A stored amount format whose length is 0 (only a caller replacing it can make one)
    // takes the definition's length as it is: the extra position is for NUMERO alone.
    e.pantallas.Formatos.object<clsFormato>("IMPORTE")->lngLongitud = 0;
    e.pantallas.InicializarInterfaz(formatos, e.objetos, QStringLiteral("F_FORMATOS"), QStringLiteral("C"));
    EXPECT_EQ(formatos.fake("ctlImporte")->get("lngMaxLength").asLong(), 11);
    EXPECT_EQ(formatos.fake("ctlImporte")->get("lngNumeroMaximoDigitos").asLong(), 11);

    // An unknown screen.
    boxes->clear();
    e.pantallas.InicializarInterfaz(formatos, e.objetos, QStringLiteral("F_NINGUNA"), QStringLiteral("C"));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Inicializar Interfaz");
}

TEST(GestorPantallas, ValuesTravelBetweenObjectsAndControls)
{
    rt::ScopedRecordingBoxes boxes;
    Entorno e;
    ASSERT_TRUE(e.cargar());
    auto ds = e.datos();
    auto& o = *ds->object<rt::Collection>("PRUEBA");
    e.objetos.AsignarValor("PRUEBA", "NIF", QString("12345678Z"), o);
    e.objetos.AsignarValor("PRUEBA", "IMPORTE", *rt::Amount::parse("-1234567.89"), o);
    e.objetos.AsignarValor("PRUEBA", "UNIDADES", std::int32_t(1234567), o);
    e.objetos.AsignarValor("PRUEBA", "ACTIVO", true, o);
    e.objetos.AsignarValor("PRUEBA", "PROVINCIA", std::int32_t(48), o);
    e.objetos.AsignarValor("PRUEBA", "CODIGO", QString("00007"), o);
    auto w = ventanaPrueba();
    auto p = e.pantalla("F_PRUEBA");
    EXPECT_TRUE(p->booMEM_PAN(*w, *ds, e.objetos, "C"));
    EXPECT_EQ(w->fake("ctlImporte")->get("Text").asString(), "-1.234.567,89");
    EXPECT_EQ(w->fake("ctlUnidades")->get("Text").asString(), "1.234.567");
    EXPECT_EQ(w->fake("cboProvincia")->get("ListIndex").asLong(), 2);
    EXPECT_EQ(w->fake("chkActivo")->get("Value").asLong(), 1);
    EXPECT_EQ(w->fake("ctlCantidad")->get("Text").asString(), "");  // zero, not shown

    // Back into a new object: every value as it was; a Boolean from "s ".
    w->fake("optResidente", 0)->set("Value", true);
    auto vuelta = e.datos();
    EXPECT_TRUE(p->booPAN_MEM(*w, *vuelta, e.objetos, "C"));
    auto& v = *vuelta->object<rt::Collection>("PRUEBA");
    for (const char* prop : {"NIF", "IMPORTE", "UNIDADES", "ACTIVO", "PROVINCIA", "CODIGO", "CANTIDAD"})
        EXPECT_EQ(v.item(prop), o.item(prop)) << prop;
    EXPECT_TRUE(v.item("RESIDENTE").asBoolean());
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();

    // One tab-separated cell per binding, in binding order, and one list entry per binding.
    const QString fila = p->strMEM_GRID(*ds, e.objetos, &e.pantallas, "C");
    EXPECT_EQ(fila.count('\t'), 11);
    EXPECT_TRUE(fila.startsWith("48\tS\t\t00007\t"));
    rt::Collection lista;
    p->MEM_LIST(*ds, e.objetos, &e.pantallas, "C", &lista);
    EXPECT_EQ(lista.count(), 12);
    EXPECT_EQ(lista.item(1).toText(), "48");
    p->MEM_LIST(*ds, e.objetos, &e.pantallas, "C", nullptr);
    EXPECT_EQ(boxes->count(), 0u);

    // A data set without the object: one box per binding; the grid row still has all cells.
    rt::Collection vacio;
    EXPECT_EQ(p->strMEM_GRID(vacio, e.objetos, &e.pantallas, "C"), QString(11, '\t'));
    EXPECT_EQ(boxes->count(), 12u);
    EXPECT_EQ(boxes->last().title, "Transferencia");

    // A negative whole number grouped by thousands shows its sign in front.
    e.objetos.AsignarValor("PRUEBA", "UNIDADES", std::int32_t(-1234), o);
    EXPECT_TRUE(p->booMEM_PAN(*w, *ds, e.objetos, "C"));
    EXPECT_EQ(w->fake("ctlUnidades")->get("Text").asString(), "-1.234");
}

TEST(GestorPantallas, AMissingControlIsSkippedAndTheRestTransferred)
{
    rt::ScopedRecordingBoxes boxes;
    Entorno e;
    ASSERT_TRUE(e.cargar());
    auto ds = e.datos();
    e.objetos.AsignarValor("PRUEBA", "NOMBRE", QString("Ane"), *ds->object<rt::Collection>("PRUEBA"));
    e.objetos.AsignarValor("PRUEBA", "NIF", QString("X1"), *ds->object<rt::Collection>("PRUEBA"));
    auto w = ventanaPrueba({"ctlImporte"});
    EXPECT_FALSE(e.pantalla("F_PRUEBA")->booMEM_PAN(*w, *ds, e.objetos, "C"));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Asignar control");
    EXPECT_EQ(w->fake("txtNombre")->get("Text").asString(), "Ane");
    EXPECT_EQ(w->fake("ctlNif")->get("Text").asString(), "X1");

    // A binding found by object and property in any case and with blanks around.
    ui::ControlPtr c;
    EXPECT_TRUE(e.pantallas.booObtenerReferenciaControl(*w, "F_PRUEBA", " prueba ", "Nombre ", c));
    EXPECT_EQ(c->name(), "txtNombre");
    boxes->clear();
    EXPECT_FALSE(e.pantallas.booObtenerReferenciaControl(*w, "F_PRUEBA", "PRUEBA", "NADA", c));
    EXPECT_EQ(boxes->titles(), QStringList{"Obtener Control"});
    EXPECT_FALSE(e.pantallas.booObtenerReferenciaControl(*w, "F_NINGUNA", "PRUEBA", "NIF", c));
    EXPECT_EQ(boxes->titles(), (QStringList{"Obtener Control", "Obtener Referencia de Control"}));
}

TEST(GestorPantallas, ControlOperationsOnABoundControl)
{
    rt::ScopedRecordingBoxes boxes;
    Entorno e;
    ASSERT_TRUE(e.cargar());
    auto w = ventanaPrueba();
    auto caja = w->fake("ctlNif");
    caja->declare("TabStop", true);
    e.pantallas.DesHabilitar("PRUEBA", "NIF", *w, "F_PRUEBA");
    e.pantallas.Habilitar("PRUEBA", "NIF", *w, "F_PRUEBA");
    EXPECT_EQ(caja->writes(), (QStringList{"Enabled=Falso", "lngBackColor=12648447", "TabStop=Falso", "Enabled=Verdadero",
                                           "TabStop=Verdadero"}));
    e.pantallas.EnviarValor("PRUEBA", "ETIQUETA", QString("hola"), *w, "F_PRUEBA");
    EXPECT_EQ(w->fake("lblEtiqueta")->get("Caption").asString(), "hola");
    e.pantallas.EnviarValor("PRUEBA", "NOMBRE", QString("Ane"), *w, "F_PRUEBA");
    e.pantallas.Vaciar("PRUEBA", "ETIQUETA", *w, "F_PRUEBA");
    EXPECT_EQ(w->fake("lblEtiqueta")->get("Caption").asString(), "");
    EXPECT_EQ(w->fake("txtNombre")->get("Text").asString(), "Ane");
    e.pantallas.Enfocar("PRUEBA", "NOMBRE", *w, "F_PRUEBA");
    EXPECT_EQ(w->focused(), w->fake("txtNombre").get());
    // A plain text box has no back colour: disabling it still disables it, silently.
    e.pantallas.DesHabilitar("PRUEBA", "NOMBRE", *w, "F_PRUEBA");
    EXPECT_FALSE(w->fake("txtNombre")->get("Enabled").asBoolean());
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(GestorPantallas, CaptionsByLanguage)
{
    rt::ScopedRecordingBoxes boxes;
    Entorno e;
    ASSERT_TRUE(e.cargar());
    auto def = e.pantallas.Definiciones.object<clsDefinicionPantalla>("F_PRUEBA");
    for (const auto& [idioma, esperado] : std::initializer_list<std::pair<const char*, const char*>>{
             {"E", "IFZ:"}, {"C", "NIF:"}, {"e", "NIF:"}, {"", "NIF:"}}) {
        auto w = ventanaPrueba();
        w->fake("txtNombre")->set("Text", QString("contenido"));
        w->set("Left", std::int32_t(123));
        def->booInicializarPantalla(*w, QString::fromLatin1(idioma), false);
        EXPECT_EQ(w->fake("lblNif")->get("Caption").asString(), esperado);
        EXPECT_EQ(w->fake("txtNombre")->get("Text").asString(), "contenido");
        EXPECT_EQ(w->get("Left").asLong(), 123);
    }
    auto w = ventanaPrueba({"lblNombre"});
    def->booInicializarPantalla(*w, "E", true);
    EXPECT_EQ(w->get("Caption").asString(), "Proba datuak");
    EXPECT_EQ(w->fake("optResidente", 1)->get("Caption").asString(), "Ez egoiliarra");
    EXPECT_EQ(w->fake("lblNotas")->get("Caption").asString(), "Oharrak:");  // rows after the missing one
    EXPECT_EQ(boxes->titles(), QStringList{"Asignar control"});
    EXPECT_NE(w->get("Left").asLong(), 0);
}

TEST(GestorPantallas, CopiarFormatoOfAnUnknownNameKeepsTheTarget)
{
    rt::ScopedRecordingBoxes boxes;
    Entorno e;
    ASSERT_TRUE(e.cargar());
    clsFormato f;
    f.lngLongitud = 7;
    e.pantallas.CopiarFormato("MONEDA", f);
    EXPECT_EQ(f.lngLongitud, 7);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "");
    e.pantallas.CopiarFormato("importe", f);
    EXPECT_EQ(f.strFormato, "IMPORTE");
    EXPECT_EQ(f.lngLongitud, 21);
    EXPECT_EQ(f.lngNumeroMaximoDigitos, 0);
}
