// The window layer: controls found by name and index, properties by name, and the same
// answers from the Qt windows and from the in-memory ones.
#include "forms/Events.h"
#include "forms/FakeForm.h"
#include "forms/QtForm.h"
#include "forms/Twips.h"

#include "runtime/Error.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ui;

namespace {

int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

struct QtWindow {
    QWidget window;
    QtWindow()
    {
        window.setObjectName("F_PRUEBA");
        auto* e = new QLineEdit(&window);
        e->setObjectName("txtNombre");
        auto* l = new QLabel("Nombre", &window);
        l->setObjectName("lblNombre");
        auto* c = new QCheckBox(&window);
        c->setObjectName("chkActivo");
        for (int i = 0; i < 2; ++i)
            setArrayElement(new QRadioButton(&window), "opt", i);
        auto* cb = new QComboBox(&window);
        cb->setObjectName("cboProvincia");
        cb->addItem("Araba", 1);
        cb->addItem("Bizkaia", 48);
    }
};

} // namespace

// Both layers must answer the screen manager alike: lookups, class names, property errors.
TEST(Forms, QtAndFakeWindowsAnswerAlike)
{
    QtWindow w;
    QtForm qt(&w.window);
    FakeForm fake("F_PRUEBA");
    fake.add("TEXTBOX", "txtNombre");
    fake.add("LABEL", "lblNombre");
    fake.add("CHECKBOX", "chkActivo");
    fake.add("OPTIONBUTTON", "opt", 0);
    fake.add("OPTIONBUTTON", "opt", 1);
    auto combo = fake.add("COMBOBOX", "cboProvincia");
    combo->addItem("Araba", 1);
    combo->addItem("Bizkaia", 48);

    for (Form* f : std::initializer_list<Form*>{&qt, &fake}) {
        SCOPED_TRACE(f == &qt ? "qt" : "fake");
        EXPECT_EQ(f->control("TXTNOMBRE")->className(), "TEXTBOX");
        EXPECT_EQ(f->control("lblNombre")->className(), "LABEL");
        EXPECT_EQ(f->control("opt", 1)->className(), "OPTIONBUTTON");
        EXPECT_EQ(f->control("opt", 1)->index(), 1);
        EXPECT_EQ(f->control("txtNombre")->index(), -1);
        EXPECT_EQ(errorOf([&] { f->control("txtFalta"); }), errNoSuchControl);
        EXPECT_EQ(errorOf([&] { f->control("opt"); }), errNotAnArray);
        EXPECT_EQ(errorOf([&] { f->control("opt", 2); }), errNoSuchElement);
        EXPECT_EQ(errorOf([&] { f->control("txtNombre")->get("Index"); }), errNotAnArray);

        auto txt = f->control("txtNombre");
        txt->set("text", QString("Ane"));
        EXPECT_EQ(txt->get("Text").asString(), "Ane");
        txt->set("MaxLength", std::int32_t(15));
        EXPECT_EQ(txt->get("MaxLength").asLong(), 15);
        EXPECT_EQ(errorOf([&] { txt->get("Caption"); }), errNoSuchProperty);
        EXPECT_EQ(errorOf([&] { txt->set("strIdioma", QString("C")); }), errNoSuchProperty);

        auto chk = f->control("chkActivo");
        chk->set("Value", std::int32_t(1));
        EXPECT_EQ(chk->get("Value").asLong(), 1);
        EXPECT_EQ(errorOf([&] { chk->set("Value", std::int32_t(5)); }), 380);

        auto opt = f->control("opt", 0);
        opt->set("Value", true);
        EXPECT_TRUE(opt->get("Value").asBoolean());
        opt->set("Value", false);
        EXPECT_FALSE(opt->get("Value").asBoolean());

        auto cbo = f->control("cboProvincia");
        EXPECT_EQ(cbo->get("ListCount").asLong(), 2);
        EXPECT_EQ(cbo->get("ItemData", 1).asLong(), 48);
        cbo->set("ListIndex", std::int32_t(1));
        EXPECT_EQ(cbo->get("Text").asString(), "Bizkaia");
        EXPECT_EQ(errorOf([&] { cbo->get("ItemData", 2); }), 381);

        EXPECT_EQ(errorOf([&] { f->get("ToolTipText"); }), errNoSuchProperty);
        f->set("Caption", QString("Prueba"));
        EXPECT_EQ(f->get("Caption").asString(), "Prueba");
    }
}

TEST(Forms, GeometryIsInTwips)
{
    QWidget window;
    auto* e = new QLineEdit(&window);
    e->setObjectName("txt");
    QtForm f(&window);
    f.control("txt")->set("Left", std::int32_t(1500));
    f.control("txt")->set("Width", std::int32_t(3000));
    EXPECT_EQ(e->x(), twips::toPixels(1500));
    EXPECT_EQ(e->width(), twips::toPixels(3000));
    EXPECT_EQ(f.control("txt")->get("Width").asLong(), 3000);
    EXPECT_EQ(twips::toPixels(twips::fromPixels(37)), 37);
}

TEST(Forms, WaitingLetsWindowEventsRun)
{
    bool ran = false;
    QTimer::singleShot(10, [&] { ran = true; });
    QElapsedTimer t;
    t.start();
    waitLettingEventsRun(100);
    EXPECT_TRUE(ran);
    EXPECT_GE(t.elapsed(), 90);
}

TEST(Forms, AMenuEntryCaptionedWithADashIsABareSeparator)
{
    QWidget window;
    auto* a = new QAction(QStringLiteral("&Abrir"), &window);
    setArrayElement(a, "MnuRet", 2);
    QtForm f(&window);
    auto entrada = f.control("MnuRet", 2);
    entrada->set("Caption", QString("-"));
    EXPECT_TRUE(a->isSeparator());
    EXPECT_TRUE(a->text().isEmpty());
    EXPECT_EQ(entrada->get("Caption").asString(), "-");
    entrada->set("Caption", QString("&Salir"));
    EXPECT_FALSE(a->isSeparator());
    EXPECT_EQ(a->text(), "&Salir");
}
