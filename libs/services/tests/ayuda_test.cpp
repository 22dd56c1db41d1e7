#include "GestAyuda_Ayuda.h"
#include "runtime/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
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

    clsGestorAyuda::fijarNavegador(nullptr);
}

TEST(Ayuda, WithoutABrowserThePageIsShownInAWindowOfTheProgram)
{
    QTemporaryDir d;
    QFile f(d.filePath("Normativa_E.HTML"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><head><title>Araudia</title></head><body><p>Testua</p><a name=\"Art1\">1</a></body></html>");
    f.close();
    clsGestorAyuda::fijarNavegador([](const QUrl&) { return false; });
    rt::ScopedRecordingBoxes boxes;
    clsGestorAyuda a;
    a.strRuta = d.path();
    a.MostrarAyuda("Normativa", "E");
    a.MostrarAyuda("Normativa", "E", "Art1");  // the same window again
    clsGestorAyuda::fijarNavegador(nullptr);
    EXPECT_EQ(boxes->count(), 0u);
    QList<QTextBrowser*> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == clsGestorAyuda::kVentana)
            ventanas << qobject_cast<QTextBrowser*>(w);
    ASSERT_EQ(ventanas.size(), 1);
    ASSERT_TRUE(ventanas[0]);
    EXPECT_TRUE(ventanas[0]->isVisible());
    EXPECT_EQ(ventanas[0]->source().toLocalFile(), d.path() + "/Normativa_E.HTML");
    EXPECT_EQ(ventanas[0]->source().fragment(), "Art1");
    EXPECT_EQ(ventanas[0]->windowTitle(), "Araudia");
    EXPECT_TRUE(ventanas[0]->toPlainText().contains("Testua"));
    QDir().mkpath("capturas");
    ventanas[0]->grab().save("capturas/VentanaAyuda.png");
    // It closes from its title bar and with Esc, as the program's other windows do.
    EXPECT_TRUE(ventanas[0]->windowFlags() & Qt::WindowCloseButtonHint);
    QPointer<QTextBrowser> ventana = ventanas[0];
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(ventana->viewport(), &esc);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!ventana || !ventana->isVisible());
    delete ventana.data();
}

TEST(Ayuda, ResultTexts)
{
    EXPECT_EQ(clsGestorAyuda::textoResultado(27), "Incomplete or invalid file association");
    EXPECT_EQ(clsGestorAyuda::textoResultado(0), "Unknown error");
    EXPECT_EQ(clsGestorAyuda::textoResultado(4), "Unknown error");
}
