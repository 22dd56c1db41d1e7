/*
 * Shows real boxes and a Qt file dialog, and compares their button texts with the language set for
 * the program. A box blocks its caller until it is answered, so botonesDe queues the reading and
 * the click before showing it, and they run inside the box's own event loop. Language, default
 * locale and translations belong to the whole process: the tests that change the language set it
 * back to "C" at their end, while the translations stay installed. Pictures of the boxes and the
 * dialog go to a "capturas" folder under the working directory.
 */
#include "ui/QtBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QLocale>
#include <string_view>
#include <gtest/gtest.h>

namespace {

// Shows the box on screen, reads its buttons' texts, keeps a picture of it and presses the
// button with the given text.
QStringList botonesDe(const rt::Box& box, const QString& pulsar, rt::BoxAnswer& respuesta, const QString& captura)
{
    QStringList textos;
    // Queued before the box exists and run once its event loop turns. Capturing by reference holds
    // because show returns only after the box is answered, while these locals are still alive.
    QTimer::singleShot(0, [&] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m)
            return;
        for (QAbstractButton* b : m->buttons())
            textos << b->text();
        QDir().mkpath(QStringLiteral("capturas"));
        m->grab().save(QStringLiteral("capturas/") + captura + QStringLiteral(".png"));
        // The texts and the picture are taken first, since the click closes the box. The text must
        // match exactly, its "&" included, or no button is pressed.
        for (QAbstractButton* b : m->buttons())
            if (b->text() == pulsar)
                b->click();
    });
    rt::QtBoxes cajas;
    respuesta = cajas.show(box);
    return textos;
}

} // namespace

TEST(CajasQt, LosBotonesHablanElIdiomaDelPrograma)
{
    struct Caso {
        const char* idioma;
        rt::BoxButtons botones;
        QStringList textos;
        const char* pulsar;
        rt::BoxAnswer respuesta;
    };
    const Caso casos[] = {
        {"C", rt::BoxButtons::RetryCancel, {"&Reintentar", "Cancelar"}, "&Reintentar", rt::BoxAnswer::Retry},
        {"C", rt::BoxButtons::YesNo, {"&Sí", "&No"}, "&No", rt::BoxAnswer::No},
        {"C", rt::BoxButtons::YesNoCancel, {"&Sí", "&No", "Cancelar"}, "&Sí", rt::BoxAnswer::Yes},
        {"C", rt::BoxButtons::OkCancel, {"Aceptar", "Cancelar"}, "Cancelar", rt::BoxAnswer::Cancel},
        {"C", rt::BoxButtons::AbortRetryIgnore, {"&Anular", "&Reintentar", "&Omitir"}, "&Omitir", rt::BoxAnswer::Ignore},
        {"E", rt::BoxButtons::RetryCancel, {"&Saiatu berriro", "Utzi"}, "Utzi", rt::BoxAnswer::Cancel},
        {"E", rt::BoxButtons::YesNo, {"&Bai", "&Ez"}, "&Bai", rt::BoxAnswer::Yes},
        {"E", rt::BoxButtons::Ok, {"Onartu"}, "Onartu", rt::BoxAnswer::Ok},
        {"E", rt::BoxButtons::AbortRetryIgnore, {"&Eten", "&Saiatu berriro", "Ez &ikusi"}, "&Eten", rt::BoxAnswer::Abort},
    };
    int n = 0;
    for (const Caso& c : casos) {
        rt::setApplicationLanguage(QString::fromLatin1(c.idioma));
        rt::Box box;
        box.text = QStringLiteral("No se puede leer el fichero. Pulse Reintentar para volver a intentarlo.");
        box.kind = rt::BoxKind::Question;
        box.buttons = c.botones;
        rt::BoxAnswer respuesta = rt::BoxAnswer::Ok;
        // The counter goes up within this call, so the pictures run from caja_C_1 to caja_E_9 and
        // the messages below carry the same number.
        QStringList textos = botonesDe(box, QString::fromUtf8(c.pulsar), respuesta,
                                       QStringLiteral("caja_%1_%2").arg(QLatin1String(c.idioma)).arg(++n));
        // Both lists are sorted because the box lays its buttons out in an order of its own; only
        // the set of texts is compared.
        textos.sort();
        QStringList esperados = c.textos;
        esperados.sort();
        EXPECT_EQ(textos, esperados) << c.idioma << n;
        EXPECT_EQ(respuesta, c.respuesta) << c.idioma << n;
    }
    rt::setApplicationLanguage(QStringLiteral("C"));
}

TEST(CajasQt, ElIdiomaDeLasCajasEsCastellanoSalvoEuskera)
{
    // Blanks around the letter and its case do not matter, but the whole value must be that
    // letter: "e " gives "E", while "EUS" gives "C".
    for (auto [v, r] : {std::pair{"e ", "E"}, std::pair{"E", "E"}, std::pair{"EUS", "C"}, std::pair{"", "C"}}) {
        rt::setApplicationLanguage(QString::fromLatin1(v));
        EXPECT_EQ(rt::applicationLanguage(), QLatin1String(r)) << v;
    }
    rt::setApplicationLanguage(QStringLiteral("C"));
}

// Once a program asks for it, its default locale follows its language: the numbers and dates it
// formats in the language of its texts.
TEST(CajasQt, ElLocalePorDefectoSigueAlIdioma)
{
    // A copy of the default locale as it stood, to be put back at the end.
    const QLocale antes;
    rt::setApplicationLanguage(QStringLiteral("C"));
    rt::setLocaleFollowsLanguage(true);
    struct Caso {
        const char* idioma;
        const char* nombre;
        const char* miles;
        // Castilian groups thousands only from five digits up, so its case formats 20017; Basque
        // groups four digits already, which 2017 shows.
        const char* decimal;
    } casos[] = {{"E", "eu_ES", "2.017", "509.040,50"}, {"C", "es_ES", "20.017", "509.040,50"}};
    for (const Caso& c : casos) {
        rt::setApplicationLanguage(QString::fromLatin1(c.idioma));
        // Made after the language is set, since a QLocale takes the default locale at the moment
        // it is built.
        const QLocale l;
        EXPECT_EQ(l.name(), QLatin1String(c.nombre)) << c.idioma;
        EXPECT_EQ(l.toString(c.idioma == std::string_view("E") ? 2017 : 20017), QLatin1String(c.miles)) << c.idioma;
        EXPECT_EQ(l.toString(509040.5, 'f', 2), QLatin1String(c.decimal)) << c.idioma;
        // The English abbreviation would mean that the month names do not follow the language.
        EXPECT_NE(l.monthName(12, QLocale::ShortFormat), QStringLiteral("Dec")) << c.idioma;
    }
    // Following is switched off before the language is reset, and the saved locale is set last so
    // that it is the one that stays.
    rt::setLocaleFollowsLanguage(false);
    rt::setApplicationLanguage(QStringLiteral("C"));
    QLocale::setDefault(antes);
}

TEST(CajasQt, LosDialogosDeQtEnCastellano)
{
    ASSERT_TRUE(rt::installQtTranslations());
    EXPECT_TRUE(rt::installQtTranslations());  // once only
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Abrir"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    QFileDialog d(nullptr, QStringLiteral("Buscar"), QDir::homePath());
    // A native dialog would have no Qt buttons to find among its children.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::ExistingFile);
    d.show();
    QApplication::processEvents();
    QStringList textos;
    // The search also returns the dialog's other buttons, such as those of its tool bar, so the
    // checks ask whether a text is present and not for an exact list.
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        textos << b->text();
    EXPECT_TRUE(textos.contains(QStringLiteral("&Abrir"))) << textos.join(u',').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Cancelar"))) << textos.join(u',').toStdString();
    QDir().mkpath(QStringLiteral("capturas"));
    d.grab().save(QStringLiteral("capturas/DialogoFicheros.png"));
}
