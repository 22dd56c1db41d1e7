#include "GestAyuda_Ayuda.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GestAyuda;

TEST(Ayuda, OpensThePageWithItsBookmarkAsOneAddress)
{
    QTemporaryDir d;
    QFile(d.filePath("Normativa_C.HTML")).open(QIODevice::WriteOnly);
    QList<QUrl> opened;
    clsGestorAyuda::fijarNavegador([&](const QUrl& u) { opened << u; return true; });
    rt::ScopedRecordingBoxes boxes;
    clsGestorAyuda a;
    a.strRuta = d.path();
    a.MostrarAyuda("Normativa", "C");
    a.MostrarAyuda("Normativa", "C", "Art1");
    a.MostrarAyuda("Normativa", "C", "   ");
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].toLocalFile(), d.path() + "/Normativa_C.HTML");
    EXPECT_FALSE(opened[0].hasFragment());
    EXPECT_EQ(opened[1].toLocalFile(), d.path() + "/Normativa_C.HTML");
    EXPECT_EQ(opened[1].fragment(), "Art1");
    EXPECT_FALSE(opened[2].hasFragment());
    EXPECT_EQ(boxes->count(), 0u);

    a.MostrarAyuda("Normativa", "c");  // the language is used as it stands: no such page
    EXPECT_EQ(opened.size(), 3);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "File not found");
    EXPECT_EQ(boxes->last().title, "");

    clsGestorAyuda::fijarNavegador([](const QUrl&) { return false; });
    a.MostrarAyuda("Normativa", "C", "Art1");
    EXPECT_EQ(boxes->last().text, "No association for file extension");
    clsGestorAyuda::fijarNavegador(nullptr);
}

TEST(Ayuda, ResultTexts)
{
    EXPECT_EQ(clsGestorAyuda::textoResultado(27), "Incomplete or invalid file association");
    EXPECT_EQ(clsGestorAyuda::textoResultado(0), "Unknown error");
    EXPECT_EQ(clsGestorAyuda::textoResultado(4), "Unknown error");
}
