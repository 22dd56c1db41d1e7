// The formatted text box: its key filter by format, the rewrite of numbers on leaving, and
// pasted text going through the same filter as typed text.
#include "ctlTextBox.h"

#include "forms/QtForm.h"
#include "runtime/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

struct Box {
    ctlTextBox box;
    Box(const QString& kind, int maxLength = 50)
    {
        box.setStrFormato(kind);
        box.setLngMaxLength(maxLength);
    }
    // Types text key by key, as the user would.
    void type(const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box.inner(), &press);
        }
    }
    void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
        QApplication::sendEvent(box.inner(), &press);
    }
    QString raw() const { return box.inner()->text(); }
    void leave()
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box.inner(), &out);
    }
};

} // namespace

TEST(TextBox, TypedCharactersPassTheFilterOfTheFormat)
{
    struct Case {
        const char* kind;
        bool sign, upper;
        QString typed, shown;
    } cases[] = {
        {"NUMERO", false, false, "1 a-2,3.4", "12,3.4"},
        {"NUMERO", true, false, "-12", "-12"},
        {"IMPORTE", false, false, "1.234,5x", "1.234,5"},
        {"CODIGO", false, false, "0a7-", "07"},
        {"TEXTO", false, true, "añb z", "AÑB Z"},
        {"TEXTO", false, false, "a<b>[c]|'\"d", "abcd"},
        {"TEXTO", false, false, "cáfé", "cf"},
        {"FECHA", false, false, "31/12/2003", "31/12/2003"},
        {"otra", false, true, "ab", "AB"},  // an unknown kind is TEXTO
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Box b(c.kind);
        b.box.setBooSigno(c.sign);
        b.box.setBooMayusculas(c.upper);
        b.type(c.typed);
        EXPECT_EQ(b.raw(), c.shown);
    }
}

TEST(TextBox, CharacterClassesRefusedCharactersAndLength)
{
    Box b("TEXTO", 10);
    b.box.booCualquierCaracter = false;
    b.box.booAlfabeticos = true;
    b.box.strOtrosCaracteres = "-/";
    b.box.strProhibidos = "q";
    EXPECT_EQ(b.box.strCaracteresAceptados(), "ABCDEFGHIJKLMNÑOPQRSTUVWXYZabcdefghijklmnñopqrstuvwxyz-/");
    b.type("ab 1-q/cdefghijk");
    EXPECT_EQ(b.raw(), "ab-/cdefgh");  // refused: blank, digit, "q"; then the length is full
    // With a selection a character replaces it even when the box is full.
    b.box.inner()->selectAll();
    b.type("z");
    EXPECT_EQ(b.raw(), "z");

    // Editing keys are no characters: Delete (which the window system sends with the code
    // 127) removes text, even in a full box whose filter refuses that code.
    b.box.inner()->setText("abcdefghij");
    b.box.inner()->setCursorPosition(0);
    b.key(Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
    EXPECT_EQ(b.raw(), "bcdefghij");
    b.key(Qt::Key_Delete);
    EXPECT_EQ(b.raw(), "cdefghij");
    b.box.inner()->setCursorPosition(8);
    b.key(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    EXPECT_EQ(b.raw(), "cdefghi");

    // A box whose maximum length was never set takes nothing.
    Box unset("TEXTO", 0);
    unset.type("abc");
    EXPECT_EQ(unset.raw(), "");
}

TEST(TextBox, PastedTextGoesThroughTheFilterAndStaysOnOneLine)
{
    Box number("NUMERO", 8);
    QApplication::clipboard()->setText("12a\r\n3-4,5 67890");
    number.key(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    // A number box refuses the paste key itself, as it refuses any control code.
    EXPECT_EQ(number.raw(), "");

    Box text("TEXTO", 12);
    text.box.strProhibidos = "#";
    QApplication::clipboard()->setText("Calle <Mayor>\r\n#5\t|Bajo");
    text.key(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(text.raw(), "Calle Mayor5");
    EXPECT_FALSE(text.raw().contains('\n'));

    Box upper("TEXTO", 20);
    upper.box.setBooMayusculas(true);
    upper.box.insertFiltered("ñandú\nsur");
    EXPECT_EQ(upper.raw(), "ÑANDSUR");
}

TEST(TextBox, LeavingCutsNumbersToTheirDigits)
{
    struct Case {
        const char* kind;
        int digits, decimals;
        QString typed, after;
    } cases[] = {
        {"IMPORTE", 13, 2, "1.234.567,891", "1234567,89"},
        {"IMPORTE", 13, 2, "1.234.567,89", "1.234.567,89"},
        {"IMPORTE", 13, 2, ",12345", "0,12"},
        {"IMPORTE", 13, 2, "-,5", "-,5"},
        {"NUMERO", 4, 2, "12.5", "12.5"},
        {"NUMERO", 5, 0, "123,45", "123"},
        {"NUMERO", 3, 0, "12345", "345"},
        {"NUMERO", 0, 0, "123456", "123456"},
        {"TEXTO", 3, 0, "12345", "12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Box b(c.kind);
        b.box.setBooSigno(true);
        b.box.lngNumeroMaximoDigitos = c.digits;
        b.box.lngDecimales = c.decimals;
        b.box.inner()->setText(c.typed);
        int changes = 0;
        QObject::connect(&b.box, &ctlTextBox::Change, [&] { ++changes; });
        b.leave();
        EXPECT_EQ(b.raw(), c.after);
        EXPECT_EQ(changes, c.typed == c.after ? 0 : 1);
    }
}

TEST(TextBox, TextCodeColoursAndFocus)
{
    Box b("TEXTO");
    b.box.setText("  Ane  ");
    EXPECT_EQ(b.raw(), "Ane");
    b.box.inner()->setText(" x ");
    EXPECT_EQ(b.box.Text(), "x");

    b.box.setStrCodigo(" 07 ");
    EXPECT_EQ(b.box.strCodigo(), "07");
    EXPECT_EQ(b.box.lngCodigo(), 7);
    b.box.setStrCodigo("");
    EXPECT_EQ(b.box.lngCodigo(), 0);

    // Disabling by the screen manager shows light yellow; enabling brings white back.
    b.box.setEnabledBox(false);
    b.box.setLngBackColor(0xC0FFFF);
    EXPECT_EQ(b.box.lngBackColor(), 0xC0FFFF);
    b.box.setEnabledBox(true);
    EXPECT_EQ(b.box.lngBackColor(), 0xFFFFFF);

    b.box.inner()->setText("abc");
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(b.box.inner(), &in);
    EXPECT_EQ(b.box.strValorGotFocus, "abc");
    EXPECT_EQ(b.box.inner()->selectedText(), "abc");
    EXPECT_EQ(b.box.lngBackColor(), 0xFF0000);
    b.leave();
    EXPECT_EQ(b.box.lngBackColor(), 0xFFFFFF);
    EXPECT_FALSE(b.box.inner()->hasSelectedText());
}

// The window layer reaches the box by its own members, as it does the standard controls.
TEST(TextBox, WindowLayerReachesItByItsMembers)
{
    QWidget window;
    window.setObjectName("F_PRUEBA");
    (new ctlTextBox(&window))->setObjectName("ctlNif");
    ui::QtForm qt(&window);
    auto box = qt.control("ctlNif");
    EXPECT_EQ(box->className(), "CTLTEXTBOX");
    box->set("strFormato", QString(" importe "));
    EXPECT_EQ(box->get("strFormato").asString(), "IMPORTE");
    box->set("LNGMAXLENGTH", std::int32_t(9));
    EXPECT_EQ(box->get("lngMaxLength").asLong(), 9);
    box->set("Text", QString("  12  "));
    EXPECT_EQ(box->get("Text").asString(), "12");
    // The inner field of the composite control is not a control of the window.
    for (const auto& c : qt.controls())
        EXPECT_NE(c->name(), "txt");
    // Standard members still answer for it.
    box->set("Visible", false);
    EXPECT_FALSE(box->get("Visible").asBoolean());
}
