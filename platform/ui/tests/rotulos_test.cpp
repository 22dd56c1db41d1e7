// A path put whole on a label: every character on one of its lines, each line within the
// label's width, broken after a "/" where the line holds one.
#include "ui/Rotulos.h"

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

TEST(Rotulos, APathIsShownWholeOnAsManyLinesAsItNeeds)
{
    QLabel etiqueta;
    etiqueta.resize(140, 20);
    const int ancho = etiqueta.contentsRect().width();
    const QString casos[] = {
        "/home/ana",
        "/home/ana/.local/share/tesva2003/Copias de seguridad/2003",
        "/tmp/" + QString(60, u'x') + "/fin",
        "/home/" + QString::fromUtf8("\xF0\x9F\x93\x81").repeated(40),
        "/home/<b>negrita</b>",
    };
    for (const QString& ruta : casos) {
        SCOPED_TRACE(ruta.toStdString());
        ui::ponerRutaEntera(etiqueta, ruta);
        const QStringList lineas = etiqueta.text().split(u'\n');
        EXPECT_EQ(lineas.join(QString()), ruta);
        EXPECT_EQ(lineas.size() == 1, etiqueta.fontMetrics().horizontalAdvance(ruta) <= ancho);
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            EXPECT_LE(etiqueta.fontMetrics().horizontalAdvance(lineas[i]), ancho) << lineas[i].toStdString();
            EXPECT_FALSE(lineas[i].isEmpty());
            EXPECT_FALSE(lineas[i].front().isLowSurrogate());
            if (i + 1 < lineas.size() && lineas[i].lastIndexOf(u'/') > 0) {
                EXPECT_TRUE(lineas[i].endsWith(u'/')) << lineas[i].toStdString();
            }
        }
        EXPECT_GE(etiqueta.sizeHint().height(), int(lineas.size()) * etiqueta.fontMetrics().lineSpacing());
    }
    // Text, never markup.
    EXPECT_EQ(etiqueta.textFormat(), Qt::PlainText);
}
