/*
 * Checks that a reader turns pipe-separated text files into rows, and that the number of columns
 * asked for decides which file is read. One reader is called repeatedly with the same output
 * collections, so the row counts build up from call to call and the order of the calls matters.
 */
#include "GesMI_InterfazAlmac.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GesMI;

namespace {
QString write(QTemporaryDir& d, const char* name, const QByteArray& bytes)
{
    QFile f(d.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}
rt::Collection columns(int n)
{
    rt::Collection c;
    for (int i = 1; i <= n; ++i)
        c.add(QString("C%1").arg(i));
    return c;
}
}

TEST(InterfazAlmacTexto, ChoosesTheFileByColumnCountAndAppends)
{
    QTemporaryDir d;
    rt::ScopedRecordingBoxes boxes;
    clsInterfazAlmac s;
    s.setStrFicheroObjetos(write(d, "OBJ_OBJ.TXT", "PERCEPTOR\r\n\r\nDECLARANTE\r\n"));
    // The literal is split after \xED because a hex escape would swallow the f as another digit.
    // That byte is í in Windows-1252, and the blanks around the field are trimmed.
    s.setStrFicheroPropiedades(write(d, "OBJ_PRO.TXT", "PERCEPTOR|2|NIF| N\xED" "f |\r\nDECLARANTE|1|NOMBRE\r\n"));
    rt::Collection t, o, ord, rows;
    auto one = columns(1);
    ASSERT_TRUE(s.booRecuperarDatos(one, t, o, ord, rows));
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.object<rt::Collection>(1)->item(1).asString(), "PERCEPTOR");
    // The empty middle line still makes a row, holding one empty string.
    EXPECT_EQ(rows.object<rt::Collection>(2)->count(), 1);
    EXPECT_EQ(rows.object<rt::Collection>(2)->item(1).asString(), "");
    auto all = columns(22);
    ASSERT_TRUE(s.booRecuperarDatos(all, t, o, ord, rows));  // appended, not replaced
    ASSERT_EQ(rows.count(), 5);
    const auto p = rows.object<rt::Collection>(4);
    // The short line is padded to the 22 columns asked for.
    EXPECT_EQ(p->count(), 22);
    EXPECT_EQ(p->item(3).asString(), "NIF");
    EXPECT_EQ(p->item(4).asString(), QString::fromUtf8("Níf"));
    EXPECT_EQ(rows.object<rt::Collection>(5)->item(1).asString(), "DECLARANTE");  // file order kept
    EXPECT_EQ(boxes->count(), 0u);

    auto none = columns(0);
    EXPECT_FALSE(s.booRecuperarDatos(none, t, o, ord, rows));
    EXPECT_EQ(boxes->last().title, "Recuperar Datos");
    EXPECT_EQ(rows.count(), 5);
    clsInterfazAlmac missing;
    EXPECT_FALSE(missing.booRecuperarDatos(one, t, o, ord, rows));
}
