// Controls by type word: finding, captioning, reading, writing and formatting them.
#include "B_Controles.h"

#include "forms/FakeForm.h"

#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

using ui::FakeForm;

TEST(Controles, FindingControlsByNameIndexAndType)
{
    rt::ScopedRecordingBoxes boxes;
    FakeForm f("F_X");
    f.add("TEXTBOX", "txtUno");
    f.add("OPTIONBUTTON", "opt", 1);
    f.add("OPTIONBUTTON", "opt", 2);
    ui::ControlPtr c;
    EXPECT_TRUE(booAsignarControl(f, "cualquiera", 5, "FORM", c));
    EXPECT_EQ(c.get(), &f);
    EXPECT_TRUE(booAsignarControl(f, "txtUno", -1, "TEXTBOX", c));
    EXPECT_EQ(c->name(), "txtUno");
    EXPECT_TRUE(booAsignarControl(f, "opt", 2, "OPTION", c));
    EXPECT_EQ(c->index(), 2);
    EXPECT_EQ(boxes->count(), 0u);
    // "form" in small letters names a control; a missing one is an error with its box.
    c.reset();
    EXPECT_FALSE(booAsignarControl(f, "F_X", -1, "form", c));
    EXPECT_FALSE(booAsignarControl(f, "opt", 3, "OPTION", c));
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(boxes->titles(), (QStringList{"Asignar control", "Asignar control"}));
}

TEST(Controles, ValuesReadAndWrittenByType)
{
    rt::ScopedRecordingBoxes boxes;
    FakeForm f("F_X");
    auto cbo = f.add("COMBOBOX", "cbo");
    for (int d : {1, 5, 9})
        cbo->addItem(QString::number(d), d);
    EXPECT_EQ(strRecuperarValorControl(*cbo, "COMBO"), "");
    AsignarValorControl(*cbo, " combo ", "5");
    EXPECT_EQ(cbo->get("ListIndex").asLong(), 1);
    for (const char* v : {"7", "", "A"}) {
        AsignarValorControl(*cbo, "COMBO", v);
        EXPECT_EQ(cbo->get("ListIndex").asLong(), 1) << v;
    }
    EXPECT_EQ(strRecuperarValorControl(*cbo, "COMBO"), "5");
    EXPECT_EQ(boxes->count(), 0u);
    AsignarValorControl(*cbo, "COMBO", "70000");  // beyond the 16-bit codes
    EXPECT_EQ(boxes->titles(), QStringList{"Control: Asignar Valor"});
    boxes->clear();

    auto chk = f.add("CHECKBOX", "chk");
    for (const auto& [v, ticked] : std::initializer_list<std::pair<const char*, int>>{{" s ", 1}, {"N", 0}, {"X", 0}, {"", 0}}) {
        AsignarValorControl(*chk, "CHECK", v);
        EXPECT_EQ(chk->get("Value").asLong(), ticked) << v;
    }
    auto opt = f.add("OPTIONBUTTON", "opt");
    for (const auto& [v, on] : std::initializer_list<std::pair<const char*, bool>>{{"n", false}, {"S", true}, {"X", true}, {"", true}}) {
        AsignarValorControl(*opt, "OPTION", v);
        EXPECT_EQ(opt->get("Value").asBoolean(), on) << v;
        EXPECT_EQ(strRecuperarValorControl(*opt, "OPTION"), on ? "S" : "N");
    }
    auto lbl = f.add("LABEL", "lbl");
    lbl->set("Caption", QString("  texto  "));
    EXPECT_EQ(strRecuperarValorControl(*lbl, "LABEL"), "texto");
    EXPECT_EQ(boxes->count(), 0u);

    // A value that cannot be read from a check box counts as ticked.
    auto raro = f.add("TEXTBOX", "raro");
    EXPECT_EQ(strRecuperarValorControl(*raro, "CHECK"), "S");
    EXPECT_EQ(boxes->titles(), QStringList{"Control: Recuperar valor"});
    boxes->clear();
    EXPECT_EQ(strRecuperarValorControl(*raro, "BOTON"), "");
    AsignarValorControl(*raro, "MENU", "x");
    EXPECT_EQ(boxes->texts(), (QStringList{"Tipo de control no tratable: 'BOTON'", "Tipo de control no tratable: 'MENU'"}));
    EXPECT_EQ(boxes->titles(), (QStringList{"Recuperar Valor", "Asignar Valor"}));
}

TEST(Controles, CaptionsAndInitialisationByType)
{
    rt::ScopedRecordingBoxes boxes;
    FakeForm f("F_X");
    auto txt = f.add("TEXTBOX", "txt");
    AsignarDescripcion(*txt, "TEXTBOX", "rótulo");
    EXPECT_TRUE(txt->writes().isEmpty());
    AsignarDescripcion(f, "FORM", "Título");
    EXPECT_EQ(f.get("Caption").asString(), "Título");
    AsignarDescripcion(*txt, "RARO", "x");
    EXPECT_EQ(boxes->texts(), QStringList{"No se encuentra el tipo de control 'RARO' del control 'txt'"});
    EXPECT_EQ(boxes->last().title, "Asignar Descripcion");
    boxes->clear();

    InicializarControl(*txt, "TEXTBOX", "der", "TEXTO", true, false, 15, "Ayuda", 0, 0, true, false, false, false, "", "");
    EXPECT_EQ(txt->writes(), (QStringList{"MaxLength=15", "ToolTipText=Ayuda", "Alignment=1"}));
    auto sino = f.add("COMMANDBUTTON", "sino");
    sino->declare("strToolTipText", QString());
    InicializarControl(*sino, "CUSTOM_SINO", "CEN", "", true, false, 3, "Sí o no", 0, 0, true, false, false, false, "", "");
    EXPECT_EQ(sino->writes(), QStringList{"strToolTipText=Sí o no"});
    auto cbo = f.add("COMBOBOX", "cbo");
    InicializarControl(*cbo, "COMBO", "DER", "", true, false, 3, "Lista", 0, 0, true, false, false, false, "", "");
    EXPECT_EQ(cbo->writes(), QStringList{"ToolTipText=Lista"});
    EXPECT_EQ(boxes->count(), 0u);
    // A window has no tooltip: that step fails with its box.
    InicializarControl(f, "FORM", "", "", true, false, 0, "x", 0, 0, true, false, false, false, "", "");
    EXPECT_EQ(boxes->titles(), QStringList{"Inicializar Control"});
}
