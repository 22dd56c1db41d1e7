// The windows shown while another waits belong to it (the window manager keeps them above);
// a window opened from a free main window stays free.
#include "ui/WindowOwner.h"

#include "testing/TitleBar.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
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

// A program started by another that waits for it: the window it is handed owns its windows that
// have no opener of their own. The window of the other program stands in as a plain window of
// the display, which no rule of this program sees as one of its own.
TEST(DuenoAjeno, LoQueNoNombraUnaVentanaDejaLibresLasVentanas)
{
    const QString plataforma = QGuiApplication::platformName();
    for (const QString& dado : {QString(), QStringLiteral("1234"), QStringLiteral(":1234"), QStringLiteral("otra:1234"),
                                plataforma + QStringLiteral(":"), plataforma + QStringLiteral(":0"),
                                plataforma + QStringLiteral(":x12")}) {
        SCOPED_TRACE(dado.toStdString());
        EXPECT_FALSE(ui::adoptOwnerWindow(dado));
        QDialog d;
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.windowHandle()->transientParent(), nullptr);
        EXPECT_EQ(d.windowHandle()->modality(), Qt::NonModal);
    }
}

TEST(DuenoAjeno, LasVentanasSinAbridorSonSuyasYModalesSobreElla)
{
    QWindow otra;  // the waiting program's window
    otra.resize(300, 200);
    otra.show();
    QApplication::processEvents();
    if (!ui::adoptOwnerWindow(QGuiApplication::platformName() + u':' + QString::number(otra.winId()))) {
        ASSERT_NE(QGuiApplication::platformName(), u"xcb") << "an X window's id names it across programs";
        GTEST_SKIP() << "this platform does not name windows across programs";
    }
    const WId id = otra.winId();
    const auto duenoDe = [](QWidget& w) { return w.windowHandle() ? w.windowHandle()->transientParent() : nullptr; };

    // The progress window, a plain window made without a parent: the other program's dialog,
    // modal over it; then a box from the progress window belongs to it.
    QWidget avance;
    avance.show();
    QApplication::processEvents();
    ASSERT_NE(duenoDe(avance), nullptr);
    EXPECT_EQ(duenoDe(avance)->winId(), id);
    EXPECT_EQ(avance.windowHandle()->type(), Qt::Dialog);
    EXPECT_EQ(avance.windowHandle()->modality(), Qt::WindowModal);
    bool dueno = false;
    QTimer::singleShot(0, [&] {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            dueno = duenoDe(*m) == avance.windowHandle();
            m->accept();
        }
    });
    QMessageBox caja(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"));
    caja.exec();
    EXPECT_TRUE(dueno);
    // Hidden, it gives the modality back; a box with no window of this program shown belongs
    // to the other program's window.
    avance.close();
    QApplication::processEvents();
    EXPECT_EQ(avance.windowHandle()->modality(), Qt::NonModal);
    QDialog sola;
    sola.show();
    QApplication::processEvents();
    ASSERT_NE(duenoDe(sola), nullptr);
    EXPECT_EQ(duenoDe(sola)->winId(), id);
    sola.close();

    // Given up, the windows are free again.
    EXPECT_FALSE(ui::adoptOwnerWindow(QString()));
    QDialog libre;
    libre.show();
    QApplication::processEvents();
    EXPECT_EQ(duenoDe(libre), nullptr);
}

TEST_F(Duenos, UnProgramaQueEsperaNombraLaVentanaDelante)
{
    // The window the user works in: the opener, or the window shown last over it (the main window
    // active again, as the window manager may leave it, with the selection window over it).
    const QString plataforma = QGuiApplication::platformName() + u':';
    principal.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(ui::ownerWindowForChild(), plataforma + QString::number(principal.winId()));
    QDialog seleccion;
    seleccion.show();
    QApplication::processEvents();
    ASSERT_EQ(seleccion.windowHandle()->transientParent(), principal.windowHandle());
    principal.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(ui::windowOpener(), &principal);
    EXPECT_EQ(ui::ownerWindowForChild(), plataforma + QString::number(seleccion.winId()));
    seleccion.close();
    principal.close();
    QApplication::processEvents();
    EXPECT_EQ(ui::ownerWindowForChild(), QString());
}

} // namespace
