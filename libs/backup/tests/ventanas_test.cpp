// The two windows on screen: their controls, texts and the answers they give.
#include "F_GUARDAR.h"
#include "ModeloAvance.h"
#include "VentanasFijas.h"
#include "clsGestorCopiaSeguridad.h"
#include "runtime/MessageBox.h"
#include "testing/Cortados.h"
#include "testing/RawFiles.h"
#include "testing/TestFolders.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QThread>
#include <QTreeView>
#include <QWheelEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

TEST(VentanasCopiaQt, SaveWindowProposesTheNameAndEnablesAccept)
{
    rt::testing::ScratchFolders s;
    QDir().mkpath(s.file("datos"));
    for (const char* idioma : {"C", "E"}) {
        ModeloGuardar m;
        m.strIdioma = idioma;
        m.strPathDefecto = s.file("datos");
        m.strArchivoDefecto = "Copia Seguridad 188 2003";
        F_GUARDAR f(m);
        EXPECT_EQ(f.windowTitle(), m.caption());
        EXPECT_EQ(f.txtArchivo->text(), "Copia Seguridad 188 2003");
        EXPECT_TRUE(f.cmd[0]->isEnabled());
        f.txtArchivo->setText("   ");
        EXPECT_FALSE(f.cmd[0]->isEnabled());
        f.txtArchivo->setText("copia.old.txt");
        f.show();
        QDir().mkpath("shots");
        f.grab().save(QString("shots/F_GUARDAR_%1.png").arg(idioma));
        EXPECT_EQ(rt::testing::controlesCortados(f), QStringList()) << idioma;
        f.cmd[0]->click();
        EXPECT_TRUE(m.booAceptar);
        EXPECT_EQ(m.strArchivoEscogido(), s.file("datos") + "/copia.KDV");
    }
    ModeloGuardar m;
    F_GUARDAR f(m);
    f.cmd[1]->click();
    EXPECT_FALSE(m.booAceptar);
    ModeloGuardar cerrado;
    F_GUARDAR g(cerrado);
    g.show();
    g.close();
    EXPECT_FALSE(cerrado.booAceptar);
}

TEST(VentanasCopiaQt, RestoreWindowListsBackupsAndAsksFirst)
{
    rt::ScopedRecordingBoxes cajas;
    rt::testing::ScratchFolders s;
    QDir().mkpath(s.file("datos"));
    for (const char* n : {"copia 2003.KDV", "vieja.kdv", "notas.txt"})
        rt::testing::writeRaw(s.file(QString("datos/") + n), "x");
    for (auto [idioma, respuesta] : {std::pair{"C", rt::BoxAnswer::Yes}, std::pair{"E", rt::BoxAnswer::No}}) {
        ModeloElegir m;
        m.strIdioma = idioma;
        m.strPathDefecto = s.file("datos");
        m.AddExtension("*.KDV", "Copia de seguridad", "Segurtasun  kopia");
        F_ELEGIR f(m);
        EXPECT_EQ(f.cboExtension->count(), 2);
        EXPECT_EQ(f.cboExtension->itemText(0), QString(idioma) == "C" ? "Copia de seguridad (*.KDV)"
                                                                      : "Segurtasun  kopia (*.KDV)");
        ASSERT_EQ(f.Archivo->count(), 2);
        EXPECT_FALSE(f.cmd[0]->isEnabled());
        f.cboExtension->setCurrentIndex(1);
        EXPECT_EQ(f.Archivo->count(), 3);
        f.cboExtension->setCurrentIndex(0);
        f.show();
        QDir().mkpath("shots");
        f.grab().save(QString("shots/F_ELEGIR_%1.png").arg(idioma));
        EXPECT_EQ(rt::testing::controlesCortados(f), QStringList()) << idioma;
        f.Archivo->setCurrentRow(0);
        emit f.Archivo->itemClicked(f.Archivo->item(0));
        EXPECT_TRUE(f.cmd[0]->isEnabled());
        cajas->script({respuesta});
        f.cmd[0]->click();
        EXPECT_EQ(cajas->last().title, f.windowTitle());
        EXPECT_EQ(cajas->last().buttons, rt::BoxButtons::YesNo);
        EXPECT_EQ(m.booAceptar, respuesta == rt::BoxAnswer::Yes);
        EXPECT_EQ(m.strArchivoEscogido(),
                  respuesta == rt::BoxAnswer::Yes ? s.file("datos/copia 2003.KDV") : QString());
    }
}

// Both folder trees open at the folder they are given, also inside a hidden folder (the user's
// data folder lies under ~/.local), and at the home folder when given none or a missing one.
TEST(VentanasCopiaQt, TheFolderTreesStartAtTheDataFolderOrHome)
{
    rt::testing::ScratchFolders s;
    const QString datos = s.file(".local/share/tesva2003");
    QDir().mkpath(datos);
    const QString casos[][2] = {{datos, datos}, {"", QDir::homePath()}, {s.file("no/existe"), QDir::homePath()}};
    for (const auto& [dada, esperada] : casos) {
        ModeloGuardar g;
        g.strPathDefecto = dada;
        F_GUARDAR fg(g);
        EXPECT_EQ(fg.carpetaActual(), esperada) << dada.toStdString();
        EXPECT_EQ(fg.Unidad->currentText(), unidadDe(esperada));
        ModeloElegir e;
        e.strPathDefecto = dada;
        F_ELEGIR fe(e);
        EXPECT_EQ(fe.carpetaActual(), esperada) << dada.toStdString();
        if (dada == datos) {
            fg.show();
            fe.show();
            QDir().mkpath("shots");
            fg.grab().save("shots/F_GUARDAR_oculta.png");
            fe.grab().save("shots/F_ELEGIR_oculta.png");
        }
    }
}

// The drive list offers the file systems a user keeps files on, not the system's own mounts.
TEST(VentanasCopiaQt, TheDriveListLeavesOutTheSystemsMounts)
{
    struct Caso {
        const char* raiz;
        const char* tipo;
        bool ofrecida;
    };
    const Caso casos[] = {
        {"/", "ext4", true},           {"/home", "ext4", true},          {"/media/ana/USB", "vfat", true},
        {"/mnt/red", "nfs4", true},    {"/run/media/ana/DISCO", "exfat", true},
        {"/proc", "proc", false},      {"/sys", "sysfs", false},         {"/dev", "devtmpfs", false},
        {"/dev/shm", "tmpfs", false},  {"/run", "tmpfs", false},         {"/run/lock", "tmpfs", false},
        {"/sys/fs/cgroup", "cgroup2", false}, {"/snap/core/1", "squashfs", false}, {"/boot/efi", "vfat", false},
        {"/tmp", "tmpfs", false},      {"/run/user/1000/doc", "fuse.portal", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(esUnidadDeUsuario(QString::fromLatin1(c.raiz), c.tipo), c.ofrecida) << c.raiz;
    EXPECT_TRUE(unidadesDisponibles().contains("/"));
}

static void esperar(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// The tree's current folder lies in its view, its name whole (the icon and the whole text).
static bool aLaVista(QTreeView* arbol)
{
    const QRect r = arbol->visualRect(arbol->currentIndex());
    const QString nombre = arbol->model()->data(arbol->currentIndex()).toString();
    const int fin = r.left() + arbol->iconSize().width() + arbol->fontMetrics().horizontalAdvance(nombre);
    return !r.isEmpty() && r.top() >= 0 && r.bottom() < arbol->viewport()->height() && r.left() >= 0 &&
           fin <= arbol->viewport()->width() && fin <= r.right();
}

// The backup's and the restore's windows shown, both opening at folder p_strCarpeta (made).
struct ArbolesAbiertos {
    ModeloGuardar g;
    ModeloElegir e;
    F_GUARDAR fg;
    F_ELEGIR fe;
    explicit ArbolesAbiertos(const QString& p_strCarpeta)
        : g(conCarpeta<ModeloGuardar>(p_strCarpeta)), e(conCarpeta<ModeloElegir>(p_strCarpeta)), fg(g), fe(e)
    {
        fg.show();
        fe.show();
    }
    template <class M> static M conCarpeta(const QString& p_strCarpeta)
    {
        QDir().mkpath(p_strCarpeta);
        M m;
        m.strPathDefecto = p_strCarpeta;
        return m;
    }
    // Waits (up to p_iVeces short waits) until both trees show their current folder.
    void esperarALaVista(int p_iVeces)
    {
        for (int i = 0; i < p_iVeces && !(aLaVista(fg.Carpeta) && aLaVista(fe.Carpeta)); ++i)
            esperar(30);
    }
};

// Both folder trees show the folder they open at once the file system has been listed in the
// background (the folders above it fill and would push it out of sight), and leave the view
// alone once the user scrolls it.
TEST(VentanasCopiaQt, TheStartFolderIsInSightOnceTheTreeHasFilled)
{
    rt::testing::ScratchFolders s;
    ArbolesAbiertos a(s.file(".local/share/tesva2003"));
    esperar(1500);
    // Rows the background listing adds last may still be on their way.
    a.esperarALaVista(100);
    F_GUARDAR& fg = a.fg;
    F_ELEGIR& fe = a.fe;
    for (QTreeView* arbol : {fg.Carpeta, fe.Carpeta}) {
        const QString ventana = arbol->window()->objectName();
        EXPECT_EQ(arbol->model()->data(arbol->currentIndex()).toString(), "tesva2003") << ventana.toStdString();
        EXPECT_TRUE(aLaVista(arbol)) << ventana.toStdString() << ": row at " << arbol->visualRect(arbol->currentIndex()).y()
                                     << " in a view " << arbol->viewport()->height() << " high";
    }
    QDir().mkpath("shots");
    fg.grab().save("shots/F_GUARDAR_carpeta_inicial.png");
    fe.grab().save("shots/F_ELEGIR_carpeta_inicial.png");
    // The user scrolls up: the tree stays where the wheel left it.
    const int antes = fg.Carpeta->verticalScrollBar()->value();
    QWheelEvent rueda(QPointF(5, 5), fg.Carpeta->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(fg.Carpeta->viewport(), &rueda);
    const int subido = fg.Carpeta->verticalScrollBar()->value();
    EXPECT_LT(subido, antes);
    esperar(300);
    EXPECT_EQ(fg.Carpeta->verticalScrollBar()->value(), subido);
}

// A folder deep down: the trees scroll sideways to show its name whole.
TEST(VentanasCopiaQt, ADeepFolderShowsItsWholeName)
{
    rt::testing::ScratchFolders s;
    ArbolesAbiertos a(s.file(".local/share/tesva2003/Disquetes/Copias de seguridad"));
    a.esperarALaVista(150);
    F_GUARDAR& fg = a.fg;
    F_ELEGIR& fe = a.fe;
    for (QTreeView* arbol : {fg.Carpeta, fe.Carpeta})
        EXPECT_TRUE(aLaVista(arbol)) << arbol->window()->objectName().toStdString() << ": "
                                     << arbol->visualRect(arbol->currentIndex()).width() << " pixels wide from " << arbol->visualRect(arbol->currentIndex()).x() << " in a view "
                                     << arbol->viewport()->width() << " wide";
    QDir().mkpath("shots");
    fg.grab().save("shots/F_GUARDAR_carpeta_honda.png");
}

// The restore's progress window on screen: above the others, which take no input while it
// shows, with its title, the file it is at and a cancel button that stops the restore before
// anything is replaced.
TEST(VentanasCopiaQt, TheRestoresProgressWindowShowsItsStepAndCancels)
{
    rt::ScopedRecordingBoxes cajas;
    rt::testing::ScratchFolders s;
    QDir().mkpath(s.file("datos"));
    const QString bd = s.file("datos/TESVA_BDE.mdb");
    rt::testing::writeRaw(bd, QByteArray(300000, 'g'));
    // The Qt windows, the choice of the backup answered beforehand; the progress window is
    // looked at, and its button pressed, at the first events it lets run.
    class Ventanas : public VentanasCopiaSeguridad {
    public:
        QString ruta;
        std::function<void(QWidget&)> alVer;
        std::shared_ptr<VentanasCopiaSeguridad> qt = ventanasCopiaQt();
        Respuesta guardar(const QString&, const QString&, const QString&) override { return {true, ruta}; }
        Respuesta elegir(const QString&, const QString&, const std::vector<ExtensionCopia>&) override { return {true, ruta}; }
        std::unique_ptr<ModeloAvance> avance(const QString& t, const QString& c, std::int32_t p) override
        {
            auto a = qt->avance(t, c, p);
            QWidget* w = dynamic_cast<QWidget*>(a.get());
            EXPECT_TRUE(w && w->isVisible());
            if (w && alVer)
                QTimer::singleShot(0, w, [this, w] { alVer(*w); });
            return a;
        }
    };
    auto v = std::make_shared<Ventanas>();
    v->ruta = s.file("copia.KDV");
    ASSERT_TRUE(salvarDatos(s.file("datos"), v));
    rt::testing::writeRaw(bd, "actuales");
    for (const char* idioma : {"C", "E"}) {
        clsGestorCopiaSeguridad g(v);
        g.strClave = "COP_188_2003";
        g.strRuta = s.file("datos");
        g.strIdioma = idioma;
        bool vista = false;
        v->alVer = [&](QWidget& ventana) {
            vista = true;
            EXPECT_TRUE(ventana.windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_EQ(ventana.windowModality(), Qt::ApplicationModal);
            const auto texto = [&](const char* n) { return ventana.findChild<QLabel*>(n)->text(); };
            const bool cas = QString(idioma) == "C";
            EXPECT_EQ(texto("lblTitulo"), cas ? "Recuperando la copia de seguridad" : "Segurtasun kopia berreskuratzen");
            EXPECT_EQ(texto("lblMensaje"), "TESVA_BDE.mdb");
            auto* cancelar = ventana.findChild<QPushButton*>("cmdCancelar");
            EXPECT_TRUE(cancelar->isEnabled());
            EXPECT_EQ(cancelar->text(), cas ? "&Cancelar" : "&Ezeztatu");
            QDir().mkpath("shots");
            ventana.grab().save(QString("shots/F_AVANCE_copia_%1.png").arg(idioma));
            EXPECT_EQ(rt::testing::controlesCortados(ventana), QStringList()) << idioma;
            cancelar->click();
        };
        bool cancelado = false;
        EXPECT_TRUE(g.booRestaurar(cancelado)) << idioma;
        EXPECT_TRUE(vista) << idioma;
        EXPECT_TRUE(cancelado) << idioma;
        EXPECT_EQ(rt::testing::readRaw(bd), "actuales") << idioma;
        EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->objectName() == "F_AVANCE" && w->isVisible()) << idioma;
    }
    EXPECT_EQ(QDir(s.file("datos")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"TESVA_BDE.mdb"});
}

// The path of a row of a folder tree, from the names of the rows above it.
static QString rutaDe(const QModelIndex& p_Indice)
{
    QStringList partes;
    for (QModelIndex i = p_Indice; i.isValid(); i = i.parent())
        partes.prepend(i.data().toString());
    return QDir::cleanPath(partes.join(u'/'));
}

// Folders that appear and vanish on disk while the windows are open (other programs' temporary
// folders beside the one chosen, the chosen one among them) neither move the trees under the
// pointer nor change the folder chosen: the top row, the scroll and the chosen folder stay, and
// a click where the user saw a folder chooses that folder.
TEST(VentanasCopiaQt, ChangesOnDiskNeverMoveTheTreeNorTheChosenFolder)
{
    rt::testing::ScratchFolders s;
    const QString junto = s.file("trabajo");
    for (int i = 0; i < 30; ++i)
        QDir().mkpath(junto + QStringLiteral("/m%1").arg(i, 2, 10, QChar('0')));
    ArbolesAbiertos a(junto + "/m15");
    a.esperarALaVista(150);
    esperar(1500);
    struct Vista {
        QTreeView* arbol = nullptr;
        std::function<QString()> elegida;
        QString arriba, carpeta, apuntada;
        int desplazamiento = 0;
        QPoint puntero;
    };
    std::vector<Vista> vistas(2);
    vistas[0].arbol = a.fg.Carpeta;
    vistas[0].elegida = [&] { return a.fg.carpetaActual(); };
    vistas[1].arbol = a.fe.Carpeta;
    vistas[1].elegida = [&] { return a.fe.carpetaActual(); };
    for (Vista& v : vistas) {
        v.arriba = rutaDe(v.arbol->indexAt(QPoint(4, 4)));
        v.carpeta = v.elegida();
        v.desplazamiento = v.arbol->verticalScrollBar()->value();
        // The pointer rests on the name of the folder two rows above the chosen one.
        const QRect fila = v.arbol->visualRect(v.arbol->currentIndex());
        v.puntero = QPoint(std::clamp(fila.left() + 30, 2, v.arbol->viewport()->width() - 2),
                           fila.center().y() - 2 * fila.height());
        ASSERT_TRUE(v.arbol->viewport()->rect().contains(v.puntero));
        v.apuntada = rutaDe(v.arbol->indexAt(v.puntero));
        ASSERT_EQ(v.carpeta, junto + "/m15");
        ASSERT_EQ(v.apuntada, junto + "/m13");
        ASSERT_GT(v.desplazamiento, 0) << "the tree scrolled to its folder";
    }
    for (int i = 0; i < 12; ++i)
        QDir().mkpath(junto + QStringLiteral("/a%1").arg(i, 2, 10, QChar('0')));
    for (int i = 0; i < 8; ++i)
        QDir(junto + QStringLiteral("/m%1").arg(i, 2, 10, QChar('0'))).removeRecursively();
    QDir(junto + "/m15").removeRecursively();
    QDir().mkpath(junto + "/m16b");
    esperar(2000);
    for (Vista& v : vistas) {
        const std::string ventana = v.arbol->window()->objectName().toStdString();
        EXPECT_EQ(rutaDe(v.arbol->indexAt(QPoint(4, 4))), v.arriba) << ventana;
        EXPECT_EQ(v.arbol->verticalScrollBar()->value(), v.desplazamiento) << ventana;
        EXPECT_EQ(v.elegida(), v.carpeta) << ventana;
        EXPECT_EQ(rutaDe(v.arbol->indexAt(v.puntero)), v.apuntada) << ventana;
        QTest::mouseClick(v.arbol->viewport(), Qt::LeftButton, {}, v.puntero);
        EXPECT_EQ(v.elegida(), junto + "/m13") << ventana;
    }
}

// Before saving, the save window shows the chosen folder's whole path under the tree, on as many
// lines as it needs, above the name box and inside the window, and follows the user's choice.
TEST(VentanasCopiaQt, TheChosenFolderIsShownWholeBeforeSaving)
{
    rt::testing::ScratchFolders s;
    const QString honda = s.file(".local/share/tesva2003/Disquetes/Copias de seguridad del ejercicio 2003/enero");
    ArbolesAbiertos a(honda);
    a.esperarALaVista(150);
    F_GUARDAR& f = a.fg;
    auto* ruta = f.findChild<QLabel*>("lblCarpeta");
    ASSERT_TRUE(ruta) << "no label shows the chosen folder";
    for (const QString& elegida : {honda, QFileInfo(honda).path()}) {
        SCOPED_TRACE(elegida.toStdString());
        if (elegida != f.carpetaActual()) {
            const QModelIndex i = f.Carpeta->currentIndex().parent();
            QTest::mouseClick(f.Carpeta->viewport(), Qt::LeftButton, {}, f.Carpeta->visualRect(i).topLeft() + QPoint(20, 4));
        }
        ASSERT_EQ(f.carpetaActual(), elegida);
        const QStringList lineas = ruta->text().split(u'\n');
        EXPECT_EQ(lineas.join(QString()), elegida);
        for (const QString& l : lineas)
            EXPECT_LE(ruta->fontMetrics().horizontalAdvance(l), ruta->contentsRect().width()) << l.toStdString();
        EXPECT_GE(ruta->height(), int(lineas.size()) * ruta->fontMetrics().lineSpacing());
        EXPECT_GT(ruta->y(), f.Carpeta->geometry().bottom());
        EXPECT_LT(ruta->geometry().bottom(), f.txtArchivo->y());
        EXPECT_TRUE(f.rect().contains(f.txtArchivo->geometry()));
    }
    QDir().mkpath("shots");
    f.grab().save("shots/F_GUARDAR_ruta_entera.png");
}
