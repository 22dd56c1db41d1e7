// The report list: the background it is given shows under the style its options give the view,
// and a column sort orders names as the program's lists do.
#include "forms/ListView.h"

#include <QApplication>
#include <QImage>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(ListView, ElFondoSeVeConLasLineasDeRejilla)
{
    for (bool rejilla : {false, true}) {
        SCOPED_TRACE(rejilla);
        QTreeWidget vista;
        vista.resize(300, 200);
        ui::ListView lista;
        lista.bind(&vista);
        ui::ListView::Options o;
        o.reportView = true;
        o.gridLines = rejilla;
        lista.setOptions(o);
        lista.addColumn({QStringLiteral("Nombre"), 2000});
        lista.addItem({QStringLiteral("AGIRRE PENA")});
        vista.show();
        const QColor amarillo(255, 255, 192);
        lista.setBackground(amarillo);
        QApplication::processEvents();
        // Below the rows, where only the background shows.
        const QImage imagen = vista.viewport()->grab().toImage();
        EXPECT_EQ(imagen.pixelColor(imagen.width() / 2, imagen.height() - 5), amarillo);
        // Options set again keep it.
        lista.setOptions(o);
        QApplication::processEvents();
        EXPECT_EQ(vista.viewport()->grab().toImage().pixelColor(10, imagen.height() - 5), amarillo);
    }
}

TEST(ListView, OrdenaLosNombresComoLasListasDelPrograma)
{
    ui::ListView lista;
    const QStringList nombres = {"AGIRRE PEO", "ñandu ane", "agirre peña", "ÁLVAREZ JON", "AGIRRE PENA", "ZUBIRI"};
    std::vector<QString> claves;
    for (const QString& n : nombres) {
        lista.addItem({n});
        claves.push_back(n);
    }
    lista.sortBy(0, ui::ListView::SortOrder::Ascending, claves);
    QStringList orden;
    for (int i = 0; i < lista.count(); ++i)
        orden << lista.cell(i, 0);
    EXPECT_EQ(orden, QStringList({"AGIRRE PENA", "agirre peña", "AGIRRE PEO", "ÁLVAREZ JON", "ñandu ane", "ZUBIRI"}));
}

} // namespace
