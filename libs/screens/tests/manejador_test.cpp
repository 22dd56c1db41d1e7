// The small object manager and the control handler: typed value sets, their messages, and the
// resize, memory and state services over a window.
#include "clsManejadorControles.h"
#include "clsMiniGesObj.h"

#include "forms/FakeForm.h"
#include "testing/TestFolders.h"

#include "runtime/Ini.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <gtest/gtest.h>

using ui::FakeForm;

namespace {

// Adds an optional property with a fixed description and drops the two output texts. Without ok
// the result is dropped too, and a failure is seen only through the recorded boxes.
void propiedad(clsMiniGesObj& m, const char* o, const char* p, const char* tipo, const char* defecto, bool* ok = nullptr)
{
    QString campo, separador;
    const bool r = m.booAgregarPropiedad(o, p, "desc", tipo, false, defecto, campo, separador);
    if (ok)
        *ok = r;
}

} // namespace

TEST(MiniGesObj, DefinitionsValueSetsAndTypes)
{
    rt::ScopedRecordingBoxes boxes;
    clsMiniGesObj m;
    // Defining a kind trims its name and ignores case, so " obj1 " is found later as "OBJ1" or
    // "obj1". Looking it up does not trim, as the last failure case shows.
    ASSERT_TRUE(m.booAgregarObjeto(" obj1 ", "Primero", "TABLA1"));
    // The name is trimmed but the default of a text is not: its blanks come back intact below.
    propiedad(m, "Obj1", " nombre ", "str", "  por defecto ");
    propiedad(m, "OBJ1", "total", "CUR", "");
    propiedad(m, "OBJ1", "veces", "LNG", " ");
    propiedad(m, "OBJ1", "activo", "BOO", "");
    QString campo, separador;
    // Called directly, not through the helper, to see the two output texts and to define a
    // mandatory property.
    ASSERT_TRUE(m.booAgregarPropiedad("obj1", "otra", "x", "LNG", true, "2.5", campo, separador));
    EXPECT_EQ(campo, "OTRA");
    EXPECT_EQ(separador, "'");
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_EQ(m.strObjetoTabla("obj1"), "TABLA1");
    EXPECT_EQ(m.colPropiedades("OBJ1")->count(), 5);
    // Each call returns a different collection, so do not compare them by address or expect one to
    // be shared.
    EXPECT_NE(m.colPropiedades("OBJ1"), m.colPropiedades("OBJ1"));
    EXPECT_EQ(m.strPropiedadTipo("obj1", "TOTAL"), "CUR");
    // The answer is a text, "True", not a boolean.
    EXPECT_EQ(m.booPropiedadObligatorio("OBJ1", "otra"), "True");
    // A property can also be asked for by its position, counted from 1.
    EXPECT_EQ(m.strPropiedadDescripcion("OBJ1", std::int32_t(1)), "desc");

    rt::Collection v;
    // A leftover that booCrearObjeto must throw away: the count below is 5, one for each property,
    // and not 6.
    v.add(QString("resto"), "X");
    ASSERT_TRUE(m.booCrearObjeto("obj1", v));
    EXPECT_EQ(v.count(), 5);
    EXPECT_EQ(m.strValor(v, "OBJ1", "NOMBRE"), "  por defecto ");
    // Empty or blank defaults are accepted for types other than text and become zero or false.
    EXPECT_EQ(m.curValor(v, "OBJ1", "total"), rt::Amount());
    EXPECT_EQ(m.lngValor(v, "OBJ1", "veces"), 0);
    EXPECT_FALSE(m.booValor(v, "OBJ1", "activo"));
    EXPECT_EQ(m.lngValor(v, "OBJ1", "otra"), 2);  // halves to even
    // With a fourth argument the same name writes the value instead of reading it.
    m.lngValor(v, "obj1", "VECES", 7);
    EXPECT_EQ(*v.keyAt(v.count()), "VECES");  // a value set moves to the end
    EXPECT_EQ(m.lngValor(v, "OBJ1", "veces"), 7);
    EXPECT_EQ(boxes->count(), 0u);

    // The failures and their texts.
    struct Case {
        const char* nombre;
        std::function<void()> accion;
        // Expected texts, one for each box in order. An empty one stands for a box that must
        // appear but whose text is not compared.
        QStringList textos;
    } cases[] = {
        {"wrong type", [&] { m.lngValor(v, "OBJ1", "ACTIVO", 1); },
         {"El tipo de la propiedad 'ACTIVO' del objeto 'OBJ1' es 'BOO' pretende utilizarla como 'LNG'"}},
        {"undefined kind", [&] { m.strValor(v, "NADA", "X"); }, {"", "El objeto 'NADA' no se encuentra definido."}},
        {"undefined property", [&] { m.strValor(v, "OBJ1", "NADA"); },
         {"", "La propiedad 'NADA' del objeto 'OBJ1' no se encuentra definida."}},
        {"property missing from the set",
         [&] {
             // This set never went through booCrearObjeto, so it lacks the property. The write
             // must fail without adding it.
             rt::Collection otro;
             m.strValor(otro, "OBJ1", "NOMBRE", "x");
             EXPECT_EQ(otro.count(), 0);
         },
         {"", "No se encuentra la propiedad 'NOMBRE' del objeto 'OBJ1'."}},
        {"bad default", [&] { bool ok = true; propiedad(m, "OBJ1", "mal", "LNG", "abc", &ok); EXPECT_FALSE(ok); }, {""}},
        {"unknown type", [&] { propiedad(m, "OBJ1", "raro", "DBL", ""); },
         {"La propiedad 'RARO' tiene un tipo desconocido: 'DBL'."}},
        {"property before its kind", [&] { propiedad(m, "OBJ9", "p", "STR", ""); },
         {"", "Antes de agregar la propiedad 'P', debe crear el objeto 'OBJ9'."}},
        {"set of an undefined kind",
         [&] {
             // Filled beforehand to show that the set is emptied even when the creation fails.
             rt::Collection lleno;
             lleno.add(1);
             EXPECT_FALSE(m.booCrearObjeto("OBJ9", lleno));
             EXPECT_EQ(lleno.count(), 0);
         },
         {"", "No se encuentra la definición del objeto 'OBJ9'"}},
        {"table of a kind with blanks", [&] { EXPECT_EQ(m.strObjetoTabla(" obj1 "), ""); }, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        boxes->clear();
        c.accion();
        QStringList textos = boxes->texts();
        // Blanks only the texts both lists have, so a box too many or too few still makes the
        // comparison fail.
        for (int i = 0; i < textos.size() && i < c.textos.size(); ++i)
            if (c.textos[i].isEmpty())
                textos[i].clear();  // the first box of a pair holds the runtime's own description
        EXPECT_EQ(textos, c.textos);
    }
}

TEST(ManejadorControles, ControlsFollowTheWindowSize)
{
    rt::ScopedRecordingBoxes boxes;
    clsManejadorControles h;
    // The size at registration is the base from which every later change is measured.
    FakeForm f("F_X", 6000, 4000);
    auto crece = f.add("TEXTBOX", "crece");
    auto mueve = f.add("COMMANDBUTTON", "mueve", 0);
    auto mitad = f.add("LABEL", "mitad");
    for (auto& c : {crece, mueve, mitad}) {
        c->set("Left", std::int32_t(100));
        c->set("Top", std::int32_t(200));
        c->set("Width", std::int32_t(1001));
        c->set("Height", std::int32_t(300));
    }
    h.Resize(f);  // nothing registered: nothing happens, not even the box
    // The four flags turn on, in order, a change of width, height, left and top; the last two
    // numbers divide the change in width and in height.
    h.AsignarControlAdaptable(*crece, true, true, false, false, 1, 1);
    EXPECT_EQ(boxes->texts(), QStringList{"No ha inicializado todavía el control"});
    EXPECT_EQ(boxes->last().title, "Desarrollo");
    boxes->clear();

    // Each set-up is called on the wrong sort of window, the normal one on an MDI child and the
    // child one on a window that is not, and each shows a box.
    f.setMdiChild(true);
    h.InicializarFormularioNormal(f);
    f.setMdiChild(false);
    h.InicializarFormularioMdiChild(f, 1, 1);
    EXPECT_EQ(boxes->count(), 2u);
    h.InicializarFormularioNormal(f);
    h.AsignarControlAdaptable(*crece, true, true, false, false, 1, 1);
    h.AsignarControlAdaptable(*mueve, false, false, true, true, 1, 1);
    h.AsignarControlAdaptable(*mitad, true, true, false, false, 2, 2);
    boxes->clear();

    struct Case {
        int ancho, alto;
        int creceW, creceH, mueveL, mueveT, mitadW, mitadH;
    } cases[] = {
        {7000, 4500, 2001, 800, 1100, 700, 1501, 550},
        {6001, 4000, 1002, 300, 101, 200, 1002, 300},  // half a twip rounds to the even number
        {6000, 4000, 1001, 300, 100, 200, 1001, 300},
        {4000, 3600, 1001, 300, 100, 200, 1, 100},     // a size of 0 or less is not applied
    };
    // The cases share one window and run in order. The third returns to the base size, which shows
    // that changes do not pile up and also restores the values that the last case then leaves
    // unapplied: 1001 - 2000 is below 0, so the width stays 1001.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ancho);
        f.set("Width", std::int32_t(c.ancho));
        f.set("Height", std::int32_t(c.alto));
        h.Resize(f);
        EXPECT_EQ(crece->get("Width").asLong(), c.creceW);
        EXPECT_EQ(crece->get("Height").asLong(), c.creceH);
        EXPECT_EQ(mueve->get("Left").asLong(), c.mueveL);
        EXPECT_EQ(mueve->get("Top").asLong(), c.mueveT);
        EXPECT_EQ(mitad->get("Width").asLong(), c.mitadW);
        EXPECT_EQ(mitad->get("Height").asLong(), c.mitadH);
    }
    EXPECT_EQ(boxes->count(), 0u);

    // A registered control that the window no longer has.
    FakeForm otra("F_Y", 6000, 4000);
    // Only one of the three registered controls is here. The message for "mueve" gives its index
    // and the one for "mitad" does not, as that control was added without one.
    otra.add("TEXTBOX", "crece");
    h.Resize(otra);
    EXPECT_TRUE(boxes->texts().contains("No se pudo recuperar el control 'mueve' de índice '0'."));
    EXPECT_TRUE(boxes->texts().contains("No se pudo recuperar el control 'mitad'."));
}

TEST(ManejadorControles, ControlsWithMemoryAndEnabledState)
{
    rt::ScopedRecordingBoxes boxes;
    rt::testing::ScratchFolders folders;
    clsManejadorControles h;
    EXPECT_TRUE(h.strFicheroConfiguracion.endsWith("/XW03_GesPan.INI"));
    FakeForm f("F_X");
    auto nombre = f.add("TEXTBOX", "txtNombre");
    auto marca = f.add("CHECKBOX", "chk", 3);
    auto boton = f.add("COMMANDBUTTON", "cmd");
    // Starts disabled, so that a restore which simply enabled everything would be caught at the
    // end.
    boton->set("Enabled", false);

    // Nothing registered: saving writes no file.
    h.GuardarControlesConMemoria(f);
    EXPECT_FALSE(QFile::exists(h.strFicheroConfiguracion));

    h.InicializarFormularioNormal(f);
    // Section, key and default are given with blanks around them, yet the file is read below
    // without them and the default arrives as "Ane".
    h.AsignarControlConMemoria(*nombre, " Ventana ", " Nombre ", " Ane ");
    h.AsignarControlConMemoria(*marca, "Ventana", "Marca", "0");
    // The file does not exist yet, so this load can only give the defaults.
    h.CargarControlesConMemoria(f);
    EXPECT_EQ(nombre->get("Text").asString(), "Ane");
    EXPECT_EQ(marca->get("Value").asLong(), 0);
    nombre->set("Text", QString("Miren"));
    marca->set("Value", std::int32_t(1));
    h.GuardarControlesConMemoria(f);
    EXPECT_EQ(rt::ini::readString(h.strFicheroConfiguracion, "Ventana", "Nombre"), "Miren");
    EXPECT_EQ(rt::ini::readString(h.strFicheroConfiguracion, "Ventana", "Marca"), "1");
    // Emptied so that the text seen after the next load must have come from the file.
    nombre->set("Text", QString());
    h.CargarControlesConMemoria(f);
    EXPECT_EQ(nombre->get("Text").asString(), "Miren");
    EXPECT_EQ(boxes->count(), 0u);

    // Save, disable, restore (twice): every control gets its own state back.
    h.GuardarEstadoControles(f);
    h.DeshabilitarControles(f);
    EXPECT_FALSE(nombre->get("Enabled").asBoolean());
    h.RecuperarEstadoControles(f);
    // The second restore finds the same state as the first: restoring does not use up what was
    // saved.
    h.RecuperarEstadoControles(f);
    EXPECT_TRUE(nombre->get("Enabled").asBoolean());
    EXPECT_TRUE(marca->get("Enabled").asBoolean());
    EXPECT_FALSE(boton->get("Enabled").asBoolean());
    EXPECT_EQ(boxes->count(), 0u);
}
