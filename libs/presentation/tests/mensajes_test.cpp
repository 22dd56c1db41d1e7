#include "Mensajes.h"

#include "forms/FakeForm.h"
#include "forms/QtForm.h"
#include "runtime/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
QString faltaMensaje(const QString& codigo, const QString& idioma)
{
    return "No se pudo encontrar el mensaje '" + codigo + "' en el idioma '" + idioma + "'.";
}

QStringList contenido(const clsGesMSG& m)
{
    QStringList out;
    for (int i = 1; i <= m.colMensajes->count(); ++i) {
        const auto e = m.colMensajes->object<rt::Collection>(i);
        out << *m.colMensajes->keyAt(i) + "=" + e->item("C").toText() + "|" + e->item("E").toText();
    }
    return out;
}
} // namespace

TEST(MensajesPorIdioma, LooksUpByCodeAndLanguageWithoutFallback)
{
    TablaMensajes t({"INSERT INTO PRESENTACION_MENSAJES VALUES ('M_SOLO_CAS', ' Sólo ', '', 'x')",
                     "INSERT INTO PRESENTACION_MENSAJES VALUES ('M_NULO', 'Nulo', NULL, NULL)"});
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(t.cargar());
    clsGesMSG& m = t.msg;
    EXPECT_EQ(m.strMensaje("m_salir"), "&Salir");
    EXPECT_EQ(m.strMensaje("M_SOLO_CAS"), " Sólo ");  // unchanged, blanks and all
    m.strIdioma = "e";
    EXPECT_EQ(m.strMensaje("M_SALIR"), "&Irten");
    EXPECT_EQ(m.strMensaje("M_SOLO_CAS"), "");
    EXPECT_EQ(m.strMensaje("M_NULO"), "");
    EXPECT_EQ(boxes->count(), 0u);

    struct Caso {
        const char* idioma;
        const char* codigo;
    } casos[] = {{"EUS", "M_SALIR"}, {" C", "M_SALIR"}, {"", "M_SALIR"}, {"C", "M_NO_HAY"}};
    for (const Caso& c : casos) {
        boxes->clear();
        m.strIdioma = c.idioma;
        EXPECT_EQ(m.strMensaje(c.codigo), "") << c.idioma;
        ASSERT_EQ(boxes->count(), 1u) << c.idioma;
        EXPECT_EQ(boxes->last().text, faltaMensaje(c.codigo, c.idioma));
        EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);
        EXPECT_EQ(boxes->last().title, "");
    }
}

TEST(MensajesPorIdioma, LoadingTwiceGivesTheSameTable)
{
    TablaMensajes t;
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(t.cargar());
    const QStringList una = contenido(t.msg);
    ASSERT_TRUE(t.cargar());
    EXPECT_EQ(contenido(t.msg), una);
    EXPECT_EQ(una.size(), 6);
    EXPECT_EQ(una.first(), "M_CANCELAR=&Cancelar|&Ezeztatu");
}

TEST(MensajesPorIdioma, ADuplicateCodeStopsTheLoadKeepingTheEarlierEntries)
{
    // "m_cancelar" is the code of the first row written otherwise: the table's keys ignore case.
    TablaMensajes t({"INSERT INTO PRESENTACION_MENSAJES VALUES ('m_cancelar', 'otra', 'beste', NULL)",
                     "INSERT INTO PRESENTACION_MENSAJES VALUES ('M_DESPUES', 'después', 'ondoren', NULL)"});
    rt::ScopedRecordingBoxes boxes;
    EXPECT_FALSE(t.cargar());
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "");
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);
    EXPECT_EQ(t.msg.colMensajes->count(), 6);
    EXPECT_FALSE(t.msg.colMensajes->contains("M_DESPUES"));
    EXPECT_EQ(t.msg.strMensaje("M_CANCELAR"), "&Cancelar");
}

TEST(MensajesPorIdioma, AMissingTableOrColumnLeavesTheTableEmpty)
{
    for (const char* cambio : {"tabla", "columna"}) {
        TablaMensajes t;
        rt::ScopedRecordingBoxes boxes;
        ASSERT_TRUE(t.cargar());
        if (QString(cambio) == "tabla")
            t.msg.strTabla = "NO_EXISTE";
        else
            t.msg.strCampoEus = "TXT_EUS";
        EXPECT_FALSE(t.cargar()) << cambio;
        EXPECT_TRUE(t.msg.colMensajes->isEmpty()) << cambio;
        ASSERT_EQ(boxes->count(), 1u) << cambio;
        EXPECT_EQ(boxes->last().title, "booBAS_CargarColeccion");
    }
}

TEST(MensajesPorIdioma, TheViewerReadsItsCodesFromAnotherColumn)
{
    TablaMensajes t({"CREATE TABLE VISOR_MENSAJES (TAG TEXT, DES_CAS TEXT, DES_EUS TEXT)",
                     "INSERT INTO VISOR_MENSAJES VALUES ('M_ABRIR', 'Abrir', 'Ireki')"});
    t.msg.strTabla = "VISOR_MENSAJES";
    t.msg.strCampoCodigo = "TAG";
    ASSERT_TRUE(t.cargar());
    t.msg.strIdioma = "E";
    EXPECT_EQ(t.msg.strMensaje("M_ABRIR"), "Ireki");
}

TEST(MensajesPorIdioma, FillsTheTitleAndTheTaggedCaptionsOfAWindow)
{
    TablaMensajes t({"INSERT INTO PRESENTACION_MENSAJES VALUES ('M_UNO', 'Uno', 'Bat', NULL)",
                     "INSERT INTO PRESENTACION_MENSAJES VALUES ('M_DOS', 'Dos', 'Bi', NULL)",
                     "INSERT INTO PRESENTACION_MENSAJES VALUES ('M_TRES', 'Tres', 'Hiru', NULL)"});
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(t.cargar());
    t.msg.strIdioma = "E";

    ui::FakeForm f("F_PRUEBA");
    f.set("Caption", "diseño");
    const char* codigos[] = {"M_UNO", "M_DOS", "M_TRES"};
    for (int i = 0; i < 3; ++i)
        f.add("LABEL", "lbl", i)->set("Tag", codigos[i]);
    auto sinTag = f.add("COMMANDBUTTON", "cmdOtro");
    sinTag->set("Caption", "como estaba");
    auto caja = f.add("TEXTBOX", "txt");  // no caption: skipped, but its tag is still looked up
    caja->set("Tag", "M_NO_HAY");
    auto boton = f.add("COMMANDBUTTON", "cmd", 4);
    boton->set("Tag", "M_NO_HAY_TAMPOCO");

    t.msg.CargarMensajes(f, "");
    EXPECT_EQ(f.get("Caption").toText(), "diseño");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.fake("lbl", i)->get("Caption").toText(), QStringList({"Bat", "Bi", "Hiru"})[i]);
    EXPECT_EQ(sinTag->get("Caption").toText(), "como estaba");
    EXPECT_EQ(boton->get("Caption").toText(), "");
    EXPECT_EQ(boxes->texts(), QStringList({faltaMensaje("M_NO_HAY", "E"), faltaMensaje("M_NO_HAY_TAMPOCO", "E")}));

    // A Qt window through the same seam.
    QWidget w;
    auto* l = new QLabel(&w);
    l->setObjectName("lblTitulo");
    l->setProperty("tag", "M_DOS");
    auto* e = new QLineEdit(&w);
    e->setObjectName("txtNombre");
    e->setText("tecleado");
    ui::QtForm qf(&w);
    t.msg.strIdioma = "C";
    t.msg.CargarMensajes(qf, "M_TRES");
    EXPECT_EQ(w.windowTitle(), "Tres");
    EXPECT_EQ(l->text(), "Dos");
    EXPECT_EQ(e->text(), "tecleado");
}
