// The windows shown while another waits belong to it (the window manager keeps them above);
// a window opened from a free main window stays free.
#include "ui/WindowOwner.h"

#include "testing/TitleBar.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Duenos : public ::testing::Test {
protected:
    Duenos()
    {
        ui::installWindowOwners();
        principal.setWindowTitle(QStringLiteral("principal"));
        principal.show();
        QApplication::processEvents();
    }
    static QWindow* duenoDe(QWidget& w) { return w.windowHandle() ? w.windowHandle()->transientParent() : nullptr; }
    static Qt::WindowType tipoDe(QWidget& w) { return w.windowHandle()->type(); }
    static Qt::WindowModality modalidadDe(QWidget& w) { return w.windowHandle()->modality(); }

    QMainWindow principal;
};

TEST_F(Duenos, LaVentanaQueEsperaALaPrincipalEsSuDialogoModal)
{
    // What a library shows while the main window waits for it: its window, then a dialog and
    // a progress window opened from that window.
    principal.setEnabled(false);
    QWidget seleccion;
    seleccion.show();
    QApplication::processEvents();
    EXPECT_EQ(duenoDe(seleccion), principal.windowHandle());
    EXPECT_EQ(tipoDe(seleccion), Qt::Dialog);
    EXPECT_EQ(modalidadDe(seleccion), Qt::WindowModal);
    EXPECT_TRUE(seleccion.isEnabled());

    QDialog opciones;  // made without a parent, as the libraries make theirs
    opciones.open();
    QApplication::processEvents();
    EXPECT_EQ(duenoDe(opciones), seleccion.windowHandle());
    opciones.close();
    QWidget avance;  // a plain window of the library, shown while its window waits
    avance.show();
    QApplication::processEvents();
    EXPECT_EQ(duenoDe(avance), seleccion.windowHandle());
    EXPECT_EQ(tipoDe(avance), Qt::Dialog);
    EXPECT_EQ(modalidadDe(avance), Qt::NonModal);  // its owner can be used meanwhile
    avance.close();

    // A box shown over the waiting window can be answered.
    bool habilitada = false;
    QTimer::singleShot(0, [&] {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            habilitada = m->isEnabled();
            EXPECT_EQ(duenoDe(*m), seleccion.windowHandle());
            m->accept();
        }
    });
    QMessageBox caja(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"));
    caja.exec();
    EXPECT_TRUE(habilitada);

    // Once hidden, the window gives its modality back; shown again over a free main window it
    // is free.
    seleccion.close();
    QApplication::processEvents();
    EXPECT_EQ(modalidadDe(seleccion), Qt::NonModal);
    principal.setEnabled(true);
    principal.activateWindow();
    QApplication::processEvents();
    seleccion.show();
    QApplication::processEvents();
    EXPECT_EQ(duenoDe(seleccion), nullptr);
}

TEST_F(Duenos, DesdeUnaVentanaLibreSoloLosDialogosTienenDueno)
{
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<QWidget>()> crear;
        bool suyo;
        Qt::WindowType tipo;
    };
    const Caso casos[] = {
        {"una ventana sin padre (la ayuda)", [] { return std::make_unique<QWidget>(); }, false, Qt::Window},
        {"un diálogo sin padre", [] { return std::make_unique<QDialog>(); }, true, Qt::Dialog},
        {"una ventana con padre", [this] { return std::make_unique<QWidget>(&principal, Qt::Window); }, true, Qt::Dialog},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        principal.activateWindow();
        QApplication::processEvents();
        auto w = k.crear();
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(duenoDe(*w), k.suyo ? principal.windowHandle() : nullptr);
        EXPECT_EQ(tipoDe(*w), k.tipo);
        EXPECT_EQ(modalidadDe(*w), Qt::NonModal);
        w->close();
    }
}

TEST_F(Duenos, UnaVentanaEstrechaSeEnsanchaHastaSuTitulo)
{
    const QString titulo = QStringLiteral("Indicar el nombre del fichero de la copia de seguridad");
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    const int texto = QFontMetrics(negrita).horizontalAdvance(titulo);
    QDialog d;
    d.setWindowTitle(titulo);
    d.resize(200, 150);
    d.show();
    QApplication::processEvents();
    EXPECT_GT(d.width(), texto);
    EXPECT_EQ(d.height(), 150);
    d.close();
    // One that may not grow keeps its size.
    QDialog fija;
    fija.setWindowTitle(titulo);
    fija.setFixedSize(200, 150);
    fija.show();
    QApplication::processEvents();
    EXPECT_EQ(fija.width(), 200);
}

// Under a window manager (the platform_ui_wm entry: openbox), a window as wide as titleWidth()
// says shows its title whole on its frame's bar, in the manager's own font beside its buttons;
// on one half as wide the check sees it cut.
TEST_F(Duenos, UnaVentanaTanAnchaComoSuTituloLoMuestraEnteroEnElMarco)
{
    if (!rt::testing::windowManaged())
        GTEST_SKIP() << "no window manager on this display";
    for (const char* titulo : {"Obtener fichero para presentar por Internet",
                               "Eskuratu Interneten bidez aurkezteko Fitxategia", "Opciones de Impresión"}) {
        const QString t = QString::fromUtf8(titulo);
        SCOPED_TRACE(titulo);
        for (const bool entera : {true, false}) {
            QDialog d;
            d.setWindowTitle(t);
            d.setFixedSize(entera ? ui::titleWidth(t) : ui::titleWidth(t) / 2, 80);
            d.show();
            const QString visto = rt::testing::titleNotWhole(d);
            if (entera)
                EXPECT_EQ(visto, QString()) << visto.toStdString();
            else
                EXPECT_NE(visto, QString());
            d.close();
        }
    }
}

} // namespace
