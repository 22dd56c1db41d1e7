/*
 * Drives the dialog that changes a NIF, from the request it is given down to the rows left in the
 * database. The fixture stores two declarants and one perceptor through the record classes, then
 * empties the recorded message boxes, so a test counts only its own. Tests of a whole change go
 * through cambiar(), which replaces the modal loop with a function that types, accepts and finally
 * cancels. The others take the form from its owner and act on it directly with key events, a close
 * or a screenshot.
 */
#include "Entorno.h"
#include "clsModNifPrivada.h"
#include "clsPerceptor.h"
#include "clsRetenedor.h"

#include "runtime/MessageBox.h"
#include "testing/Cortados.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <gtest/gtest.h>

using namespace regtest;

namespace {

class CambioNif : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first declarant is kept in `dec` because the perceptor is saved together with it:
        // both go into the same collection below.
        dec = declarante("B48000011", "TALLERES ORBE SA");
        declarante("A48000012", "OTRA SA");
        auto per = objeto(ctx(), "PERCEPTOR", {{"NIF", QStringLiteral("11111111H")}, {"COD_REP", QStringLiteral("0")},
                                               {"NOMBRE", QStringLiteral("UNO")}});
        rt::Collection datos;
        datos.add(per, QStringLiteral("PERCEPTOR"));
        datos.add(dec, QStringLiteral("DECLARANTE"));
        ASSERT_TRUE(clsPerceptor(ctx()).booMEM_BAS(datos, true, "C"));
        // Drops whatever the seeding recorded, since the tests compare the full list of boxes.
        cajas->clear();
    }
    TESVA_MAIN& ctx() { return programa.ctx(); }
    rt::CollectionRef declarante(const char* nif, const char* nombre)
    {
        auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QString::fromLatin1(nif)}, {"NOMBRE", QString::fromLatin1(nombre)}});
        rt::Collection datos;
        datos.add(d, QStringLiteral("DECLARANTE"));
        EXPECT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
        return d;
    }
    // Expected texts come from the program's own message table, so the tests pin which message is
    // shown and not its wording.
    QString msg(const char* tabla, int n, const char* idioma = "C")
    {
        return ctx().ObtenerMensaje(QString::fromLatin1(tabla), n, QString::fromLatin1(idioma));
    }
    // A change of a declarant's NIF through the list windows' entry point; `tecleo` is typed
    // into the box and accepted, each in turn, then the dialog is cancelled.
    IModificarNif::Peticion peticionDeclarante(const char* idioma = "C")
    {
        IModificarNif::Peticion p;
        p.strNif = QStringLiteral("B48000011");
        p.strIdioma = QString::fromLatin1(idioma);
        p.strTabla = QStringLiteral("DECLARANTE");
        p.strCampo = QStringLiteral("NIF");
        p.strMensajeDup = msg("CLS", 1, idioma);
        p.strMensajeProhibido = msg("CLS", 7, idioma);
        // The forbidden NIF is the one of the seeded perceptor, so typing it must give
        // strMensajeProhibido and not the duplicate text.
        p.nifsProhibidos << QStringLiteral("11111111H");
        return p;
    }
    bool cambiar(const IModificarNif::Peticion& p, const QStringList& tecleo, QString& nuevo)
    {
        ModificadorNif modificador(ctx());
        // Stands in for the modal loop: it runs inside ModificarNif and returns when the typing is
        // over. The cast holds only while ModificadorNif passes an F_NIF here.
        modificador.mostrarModal = [&](QDialog& d) {
            auto& f = static_cast<F_NIF&>(d);
            f.show();
            // Title and captions are copied while the form is at hand, for the tests to compare
            // after cambiar() has returned.
            titulo = f.windowTitle();
            captions = QStringList{f.Lbl(0)->text(), f.Lbl(1)->text(), f.Cmd(0)->text(), f.Cmd(1)->text()};
            for (const QString& t : tecleo) {
                // An accepted NIF hides the form, so the remaining entries must not be typed into
                // it.
                if (!f.isVisible())
                    break;
                f.txt(0)->setText(t);
                f.Cmd_Click(0);
            }
            // Still visible means that no entry was accepted; button 1 is Cancel.
            if (f.isVisible())
                f.Cmd_Click(1);
        };
        return modificador.ModificarNif(p, nuevo);
    }
    QString valorBD(const QString& sql) { return valor(ctx(), sql); }

    Programa programa;
    rt::ScopedRecordingBoxes cajas;
    rt::CollectionRef dec;
    QString titulo;
    QStringList captions;
};

TEST_F(CambioNif, RefusedNifsShowTheirTextAndKeepTheDialogOpen)
{
    QString nuevo;
    // One entry for each refusal, in the order of the texts expected below: the unchanged NIF, an
    // empty box, the forbidden NIF, another declarant's NIF and a wrong letter (12345678 mod 23 is
    // 14, which calls for Z, not A).
    const QStringList tecleo{QStringLiteral("B48000011"), QString(), QStringLiteral("11111111H"),
                             QStringLiteral("A48000012"), QStringLiteral("12345678A")};
    EXPECT_FALSE(cambiar(peticionDeclarante(), tecleo, nuevo));
    EXPECT_EQ(cajas->texts(), (QStringList{msg("VAL", 5), msg("VAL", 1), msg("CLS", 7), msg("CLS", 1), msg("VAL", 1)}));
    EXPECT_EQ(cajas->titles(), QStringList(5, titulo));
    EXPECT_EQ(titulo, QStringLiteral("Modificar NIF"));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("NIF"), QStringLiteral("Introduzca el nuevo NIF"),
                                     QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")}));
    EXPECT_EQ(valorBD(QStringLiteral("SELECT COUNT(*) FROM DECLARANTE WHERE NIF = 'B48000011'")), QStringLiteral("1"));
}

TEST_F(CambioNif, BasqueTextsIncludingTheOwnersFour)
{
    QString nuevo;
    // 11111111H is a perceptor's person: the question is asked in Basque and refused.
    cajas->script({rt::BoxAnswer::No});
    auto p = peticionDeclarante("E");
    // With 11111111H still forbidden, the entry would end in the CLS 7 text and the question would
    // not be reached.
    p.nifsProhibidos.clear();
    EXPECT_FALSE(cambiar(p, {QStringLiteral("B48000011"), QStringLiteral("11111111H")}, nuevo));
    EXPECT_EQ(titulo, QStringLiteral("IFZ aldatu"));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("IFZ"), QStringLiteral("Sartu IFZ berria"),
                                     QStringLiteral("&Onartu"), QStringLiteral("&Utzi")}));
    ASSERT_EQ(cajas->count(), 2u);
    EXPECT_EQ(cajas->texts().at(0), msg("VAL", 5, "E"));
    // Only the two ends of the question are compared; the text between them is left open.
    EXPECT_TRUE(cajas->texts().at(1).startsWith(msg("NIF", 1, "E")));
    EXPECT_TRUE(cajas->texts().at(1).endsWith(msg("NIF", 2, "E")));
}

TEST_F(CambioNif, ADeclarantTakesANewNifWithItsPerceptors)
{
    QString nuevo;
    // A valid NIF that nobody holds (87654321 mod 23 is 10, letter X), so it is taken without a
    // box.
    EXPECT_TRUE(cambiar(peticionDeclarante(), {QStringLiteral("87654321X")}, nuevo));
    EXPECT_EQ(nuevo, QStringLiteral("87654321X"));
    EXPECT_EQ(cajas->count(), 0u);
    EXPECT_EQ(valorBD(QStringLiteral("SELECT COUNT(*) FROM DECLARANTE WHERE NIF = '87654321X'")), QStringLiteral("1"));
    // One row under the new NIF and none under the old: the declarant was renamed, not copied.
    EXPECT_EQ(valorBD(QStringLiteral("SELECT COUNT(*) FROM DECLARANTE WHERE NIF = 'B48000011'")), QStringLiteral("0"));
}

TEST_F(CambioNif, PerceptorTextsAndOtherKinds)
{
    IModificarNif::Peticion p;
    p.strNif = QStringLiteral("11111111H");
    p.strIdioma = QStringLiteral("C");
    p.strTabla = QStringLiteral("PERCEPTOR");
    p.strCampo = QStringLiteral("NIF");
    p.strMensajeDup = msg("CLS", 2);
    p.strMensajeProhibido = msg("CLS", 5);
    p.nifsProhibidos << QStringLiteral("B48000011");
    // PERCEPTOR can hold several rows with the same NIF, so the request adds a second field and
    // its value.
    p.strCampoOpcional = QStringLiteral("COD_PER");
    p.varValorOpcional = 1;
    QString nuevo;
    EXPECT_FALSE(cambiar(p, {QStringLiteral("B48000011")}, nuevo));
    EXPECT_EQ(cajas->texts(), QStringList{msg("CLS", 5)});
    cajas->clear();
    EXPECT_TRUE(cambiar(p, {QStringLiteral("22222222J")}, nuevo));
    EXPECT_EQ(valorBD(QStringLiteral("SELECT COUNT(*) FROM PERCEPTOR WHERE NIF = '22222222J'")), QStringLiteral("1"));
    // The name UNO must be found under the new NIF too, so the person's row has to follow the
    // perceptor's.
    EXPECT_EQ(valorBD(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE NIF = '22222222J' AND NOMBRE = 'UNO'")),
              QStringLiteral("1"));
    cajas->clear();
    // The list is emptied and 00000001R is valid (1 mod 23 is 1, letter R), which leaves the kind
    // of record as the only ground for refusal.
    p.strTabla = QStringLiteral("PRESENTADOR");
    p.nifsProhibidos.clear();
    EXPECT_FALSE(cambiar(p, {QStringLiteral("00000001R")}, nuevo));
    EXPECT_EQ(cajas->texts(), QStringList{QStringLiteral("No se puede modificar Nif del objeto 'PRESENTADOR'.")});
}

TEST_F(CambioNif, KeysOfTheBox)
{
    // `f` is a reference obtained from `dueño`, which therefore stays in scope as long as the form
    // is used.
    clsModNifPrivada dueño(ctx());
    F_NIF& f = dueño.frmNif();
    f.strNif = QStringLiteral("B48000011");
    f.show();
    // Qt reports a focus widget only for the active window, and the check after Enter depends on
    // it.
    QApplication::setActiveWindow(&f);
    f.txt(0)->setFocus();
    QApplication::processEvents();
    // The events carry the character and no key code, so the capitals can come only from the text
    // of the event.
    for (QChar c : QStringLiteral("b48")) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(f.txt(0), &k);
    }
    EXPECT_EQ(f.txt(0)->text(), QStringLiteral("B48"));
    // Leaving the box only formats: the digits are padded to eight and the letter raised. The
    // letter is not corrected, as 1234 mod 23 is 15, which would call for S.
    f.txt(0)->setText(QStringLiteral("1234z"));
    f.txt_LostFocus();
    EXPECT_EQ(f.txt(0)->text(), QStringLiteral("00001234Z"));
    f.txt(0)->setText(QStringLiteral("1"));
    // Enter formats the number and moves the focus to Accept, but does not press it, so the form
    // stays open.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.txt(0), &enter);
    QApplication::processEvents();
    EXPECT_EQ(f.txt(0)->text(), QStringLiteral("00000001"));
    EXPECT_EQ(QApplication::focusWidget(), f.Cmd(0));
    EXPECT_TRUE(f.isVisible());
    f.Cmd_Click(1);
    EXPECT_FALSE(f.booModificado);
    // Cancel empties strNif, which held B48000011 before, so a caller cannot take the old value
    // for a new one.
    EXPECT_EQ(f.strNif, QString());
}

// The dialog has no minimise or maximise button: it keeps the size its contents give it, and its
// frame holds its title and the close box, which acts as Cancel.
TEST_F(CambioNif, FrameWithoutMinimiseOrMaximise)
{
    clsModNifPrivada dueño(ctx());
    F_NIF& f = dueño.frmNif();
    f.strNif = QStringLiteral("B48000011");
    f.show();
    QApplication::processEvents();
    // The native window exists only once the form has been shown, and the flags are read from it.
    ASSERT_TRUE(f.windowHandle());
    const Qt::WindowFlags marco = f.windowHandle()->flags();
    struct Case {
        const char* name;
        Qt::WindowType hint;
        bool present;
    };
    for (const Case& c : {Case{"customised", Qt::CustomizeWindowHint, true}, Case{"title", Qt::WindowTitleHint, true},
                          Case{"close", Qt::WindowCloseButtonHint, true},
                          Case{"minimise", Qt::WindowMinimizeButtonHint, false},
                          Case{"maximise", Qt::WindowMaximizeButtonHint, false},
                          Case{"full screen", Qt::WindowFullscreenButtonHint, false}})
        EXPECT_EQ(marco.testFlag(c.hint), c.present) << c.name;
    // Equal minimum and maximum sizes mean that the user cannot resize the form.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    // A valid NIF is typed but not accepted, so closing must discard it without asking.
    f.txt(0)->setText(QStringLiteral("87654321X"));
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.booModificado);
    EXPECT_EQ(f.strNif, QString());
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

// Screenshots of the dialog in both languages, for a person to look at.
TEST_F(CambioNif, Screenshots)
{
    // The folder is relative to the working directory; mkpath also succeeds when it already
    // exists.
    QDir().mkpath(QStringLiteral("capturas"));
    for (const char* idioma : {"C", "E"}) {
        clsModNifPrivada dueño(ctx());
        F_NIF& f = dueño.frmNif();
        f.strIdioma = QString::fromLatin1(idioma);
        f.strNif = QStringLiteral("B48000011");
        f.show();
        f.txt(0)->setText(QStringLiteral("87654321X"));
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(QStringLiteral("capturas/F_NIF_%1.png").arg(QLatin1String(idioma))));
        // Checked for each language, because the captions differ in length and one may fit where
        // the other does not.
        EXPECT_EQ(rt::testing::controlesCortados(f), QStringList()) << idioma;
    }
}

} // namespace
