/*
 * Checks how a message table is loaded from a pipe-separated file and how a text is then found by
 * code, type and language. A manager is pointed at a file, loaded, and only then queried, with
 * recorded boxes telling silent results from reported ones. Loading works line by line, so what
 * was read before a bad line stays in the table.
 */
#include "GesMI_Mensajes.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GesMI;

namespace {
QString fixture() { return QStringLiteral(TESVA_TEST_DATA_DIR "/tests/data/MENSAJES.TXT"); }

// Writes to the same M.TXT on each call, so a file has to be loaded before the next one is
// written.
QString write(QTemporaryDir& d, const QByteArray& bytes)
{
    const QString p = d.filePath("M.TXT");
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return p;
}
}

TEST(MensajesImpresion, LookupNormalisesCodeTypeAndLanguage)
{
    rt::ScopedRecordingBoxes boxes;
    clsGestorMensajes m;
    m.setStrFicheroMensajes(fixture());
    ASSERT_TRUE(m.booCargarTabla());
    EXPECT_EQ(m.strMensaje(" 080 ", "men", "C"), "Cargando gestor de mensajes ...");
    EXPECT_EQ(m.strMensaje("080", "MEN", " e "), "Mezu kudeatzailea kargatzen ...");
    // Only E, trimmed and in either case, selects Basque here; "EUS" does not count as E and gets
    // the Castilian text.
    for (const char* other : {"", "EUS", "C", "x"})
        EXPECT_EQ(m.strMensaje("080", "MEN", other), "Cargando gestor de mensajes ...") << other;
    EXPECT_EQ(m.strMensaje("300", "MEN", "C"), "Copiando disquete");  // loaded from " 300 |men"
    EXPECT_EQ(m.strMensaje("0300", "MEN", "C"), "con ceros");         // leading zero: another message
    // The message exists but has no Basque text, so the result is empty without a box, unlike the
    // unknown code 999 below.
    EXPECT_EQ(m.strMensaje("0300", "MEN", "E"), "");                  // no fall-back to Castilian
    EXPECT_EQ(m.strMensaje("850", "MEN", "C"), QString::fromUtf8("¿Está seguro?"));
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_EQ(m.strMensaje("999", "grv", "C"), "");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Mensaje");
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::Exclamation);
    EXPECT_EQ(boxes->last().text, QString::fromUtf8("No se encuentra el mensaje Tipo: 'GRV', Código: '999'"));
}

TEST(MensajesImpresion, LoadFailures)
{
    QTemporaryDir d;
    struct Case {
        QByteArray file;
        const char* title;  // "" when no box
        bool firstLoaded;
    };
    const Case cases[] = {
        {"001|MEN|a|b\r\n002|MEN|a|b|c\r\n", "", true},            // five fields: False, no box
        {"001|MEN|a|b\r\n\r\n002|MEN|a|b\r\n", "Cargar Tabla", true}, // empty line in the middle
        {"001|MEN|a|b\r\n 001 |men|c|d\r\n", "Agregar Mensaje", true},
    };
    for (const Case& c : cases) {
        rt::ScopedRecordingBoxes boxes;
        clsGestorMensajes m;
        m.setStrFicheroMensajes(write(d, c.file));
        EXPECT_FALSE(m.booCargarTabla()) << c.file.constData();
        if (*c.title) {
            ASSERT_GE(boxes->count(), 1u);
            // The first box is compared because a failure may be followed by more than one.
            EXPECT_EQ(boxes->shown().front().title, c.title);
        } else {
            EXPECT_EQ(boxes->count(), 0u);
        }
        EXPECT_EQ(m.strMensaje("001", "MEN", "C"), "a");
    }
    rt::ScopedRecordingBoxes boxes;
    clsGestorMensajes m;
    m.setStrFicheroMensajes(fixture());
    EXPECT_TRUE(m.booCargarTabla());
    // The first load filled the table, so line one already collides; the earlier entries survive
    // the failed load.
    EXPECT_FALSE(m.booCargarTabla());  // second load: duplicate at the first line
    EXPECT_EQ(boxes->last().title, "Agregar Mensaje");
    EXPECT_EQ(m.strMensaje("080", "MEN", "C"), "Cargando gestor de mensajes ...");
    clsGestorMensajes missing;
    missing.setStrFicheroMensajes(d.filePath("none.txt"));
    EXPECT_FALSE(missing.booCargarTabla());
    EXPECT_EQ(boxes->last().title, "Cargar Tabla");
}
