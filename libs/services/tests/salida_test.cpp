#include "GesMI_Mensajes.h"
#include "GesPro_Progreso.h"
#include "GesSalDat_FicherosSalida.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "testing/Cortados.h"
#include "testing/FileModes.h"
#include "testing/RawFiles.h"
#include "testing/SmallDisk.h"
#include "testing/TestFolders.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <deque>
#include <memory>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

using namespace GesSalDat;

namespace {
class Fixture {
public:
    Fixture()
    {
        mensajes.setStrFicheroMensajes(QStringLiteral(TESVA_TEST_DATA_DIR "/tests/data/MENSAJES_SALIDA.TXT"));
        EXPECT_TRUE(mensajes.booCargarTabla());
        QDir().mkpath(drive());
        rt::ini::writeString(Unidades::ficheroAjustes(), "Unidades", "A", drive());
    }
    QString drive() const { return scratch.file("diskA"); }
    QString filing(int records, int width = 250)
    {
        const QString p = scratch.file("filing.tmp");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        const QByteArray line = QByteArray(width, 'x') + "\r\n";
        for (int i = 0; i < records; ++i)
            f.write(line);
        return p;
    }
    void prepare(clsFicherosSalida& s, const QString& file)
    {
        s.m_GestorMensajes = &mensajes;
        s.m_GestorProgreso = &progreso;
        s.strFicheroDisco = file;
        s.strFicheroSalida = "SE2003";
        s.strIdioma = "C";
    }
    static int lines(const QString& p)
    {
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return int(f.readAll().count("\r\n"));
    }
    rt::testing::ScratchFolders scratch;
    GesMI::clsGestorMensajes mensajes;
    GesPro::clsGestorProgreso progreso;
};

class CopiaVolumen : public clsFicherosSalida {
public:
    using clsFicherosSalida::copiarVolumen;
};

class FailingCopy : public clsFicherosSalida {
public:
    std::deque<int> errors;
    int calls = 0;

protected:
    int copiarVolumen(const QString& a, const QString& b) override
    {
        ++calls;
        if (!errors.empty()) {
            const int e = errors.front();
            errors.pop_front();
            return e;
        }
        return clsFicherosSalida::copiarVolumen(a, b);
    }
};
} // namespace

// One prompt per volume, in the user's language, naming the drive.
TEST(FicherosSalida, SplitsIntoDisketteVolumes)
{
    for (const auto& [idioma, aviso] : {std::pair{"C", "Inserte un disco en la unidad A:"}, std::pair{"E", "Sartu disko bat A: unitatean"}}) {
        SCOPED_TRACE(idioma);
        Fixture fx;
        rt::ScopedRecordingBoxes boxes;
        boxes->script({rt::BoxAnswer::Ok, rt::BoxAnswer::Ok});
        clsFicherosSalida s;
        const QString file = fx.filing(6000);
        fx.prepare(s, file);
        s.strIdioma = QString::fromLatin1(idioma);
        std::int16_t discos = 0;
        ASSERT_TRUE(s.booMostrar(discos, "a"));
        EXPECT_EQ(discos, 2);
        EXPECT_TRUE(s.BooAceptar);
        EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003.001"), 5600);
        EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003.002"), 400);
        EXPECT_FALSE(QFileInfo::exists(fx.drive() + "/SE2003"));
        EXPECT_EQ(boxes->texts(), QStringList(2, QString::fromUtf8(aviso)));
        EXPECT_EQ(boxes->last().title, QString::fromUtf8("Atención..."));
        EXPECT_EQ(fx.progreso.curProgreso(), rt::Amount::fromInt(100));
        EXPECT_FALSE(QFileInfo::exists(file));  // the filing file is consumed
    }
}

// Put at the end: the volumes wait beside the drive's earlier set, which stays whole until they
// are put in its place; dropped (or left when the object ends) they go, and the earlier set stays.
TEST(FicherosSalida, VolumesPutAtTheEndWaitBesideTheEarlierSet)
{
    Fixture fx;
    rt::ScopedRecordingBoxes boxes;
    auto carpeta = [&] {
        QMap<QString, int> m;
        for (const QString& n : QDir(fx.drive()).entryList(QDir::Files | QDir::Hidden))
            m[n] = Fixture::lines(fx.drive() + u'/' + n);
        return m;
    };
    const QMap<QString, int> anterior{{"SE2003", 7}};
    for (const char* fin : {"put", "dropped", "left"}) {
        SCOPED_TRACE(fin);
        QFile::remove(fx.drive() + "/SE2003.001");
        QFile::remove(fx.drive() + "/SE2003.002");
        QFile f(fx.drive() + "/SE2003");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int i = 0; i < 7; ++i)
            f.write(QByteArray(250, 'a') + "\r\n");
        f.close();
        auto s = std::make_unique<clsFicherosSalida>();
        fx.prepare(*s, fx.filing(6000));
        s->booPonerAlFinal = true;
        std::int16_t discos = 0;
        ASSERT_TRUE(s->booMostrar(discos, fx.drive()));
        EXPECT_EQ(discos, 2);
        QMap<QString, int> esperando = carpeta();
        EXPECT_EQ(esperando.take("SE2003"), 7);
        EXPECT_EQ(esperando.size(), 2);  // the two volumes' work files
        for (auto it = esperando.cbegin(); it != esperando.cend(); ++it)
            EXPECT_TRUE(it.key().startsWith("SE2003.00")) << it.key().toStdString();
        if (std::string(fin) == "put") {
            EXPECT_TRUE(s->booPonerVolumenes());
            EXPECT_EQ(carpeta(), (QMap<QString, int>{{"SE2003.001", 5600}, {"SE2003.002", 400}}));
        } else {
            if (std::string(fin) == "dropped")
                s->DescartarVolumenes();
            s.reset();
            EXPECT_EQ(carpeta(), anterior);
        }
    }
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(FicherosSalida, OneVolumeWithoutNumberAndNoPromptOnOtherDrives)
{
    Fixture fx;
    rt::ScopedRecordingBoxes boxes;
    clsFicherosSalida s;
    fx.prepare(s, fx.filing(1000));
    std::int16_t discos = 0;
    ASSERT_TRUE(s.booMostrar(discos, fx.drive()));  // a folder, not a diskette drive
    EXPECT_EQ(discos, 1);
    EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003"), 1000);
    EXPECT_EQ(boxes->count(), 0u);

    clsFicherosSalida t;
    fx.prepare(t, fx.filing(2, 100));  // a remainder under one record is not written
    ASSERT_TRUE(t.booMostrar(discos, fx.drive()));
    EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003"), 1000);
}

TEST(FicherosSalida, CancelAtPromptDeletesBothFiles)
{
    Fixture fx;
    rt::ScopedRecordingBoxes boxes;
    boxes->script({rt::BoxAnswer::Cancel});
    clsFicherosSalida s;
    const QString file = fx.filing(10);
    fx.prepare(s, file);
    std::int16_t discos = 0;
    EXPECT_FALSE(s.booMostrar(discos, "A"));
    EXPECT_FALSE(s.BooAceptar);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(fx.drive() + "/SE2003"));
    EXPECT_TRUE(QDir(rt::folders::temp()).entryList({"KDV*.TMP"}, QDir::Files).isEmpty());
}

// The folder of a drive letter is made when missing, before the diskette is asked for; one that
// cannot be made (under a file) gets the destination's Retry/Cancel box naming it, and Cancel
// keeps the filing file.
TEST(FicherosSalida, TheFolderOfADriveLetterIsMadeWhenMissing)
{
    Fixture fx;
    const QString nueva = fx.scratch.file("usuario/Disquetes/A");
    rt::ini::writeString(Unidades::ficheroAjustes(), "Unidades", "A", nueva);
    {
        rt::ScopedRecordingBoxes boxes;
        boxes->script({rt::BoxAnswer::Ok});
        clsFicherosSalida s;
        fx.prepare(s, fx.filing(3));
        std::int16_t discos = 0;
        ASSERT_TRUE(s.booMostrar(discos, "A:"));
        EXPECT_EQ(Fixture::lines(nueva + "/SE2003"), 3);
        EXPECT_EQ(boxes->texts(), QStringList{"Inserte un disco en la unidad A:"});
    }
    {
        QFile fichero(fx.scratch.file("un fichero"));
        ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
        fichero.close();
        const QString imposible = fichero.fileName() + "/A";
        rt::ini::writeString(Unidades::ficheroAjustes(), "Unidades", "B", imposible);
        rt::ScopedRecordingBoxes boxes;
        boxes->script({rt::BoxAnswer::Cancel});
        clsFicherosSalida s;
        const QString file = fx.filing(3);
        fx.prepare(s, file);
        std::int16_t discos = 0;
        EXPECT_FALSE(s.booMostrar(discos, "B:"));
        EXPECT_FALSE(s.BooAceptar);
        ASSERT_EQ(boxes->count(), 1u);
        EXPECT_TRUE(boxes->last().text.endsWith(": " + imposible)) << boxes->last().text.toStdString();
        EXPECT_EQ(boxes->last().buttons, rt::BoxButtons::RetryCancel);
        EXPECT_TRUE(QFileInfo::exists(file));
    }
}

TEST(FicherosSalida, RetryBoxesOnCopyErrors)
{
    Fixture fx;
    {
        rt::ScopedRecordingBoxes boxes;
        boxes->script({rt::BoxAnswer::Retry, rt::BoxAnswer::Retry});
        FailingCopy s;
        s.errors = {61, 71};
        fx.prepare(s, fx.filing(10));
        std::int16_t discos = 0;
        EXPECT_TRUE(s.booMostrar(discos, fx.drive()));
        ASSERT_EQ(boxes->count(), 2u);
        EXPECT_EQ(boxes->shown()[0].text, "Disco lleno: " + fx.drive());
        EXPECT_EQ(boxes->shown()[1].text, "Unidad no preparada: " + fx.drive());
        EXPECT_EQ(boxes->shown()[0].title, "Generar Ficheros");
        EXPECT_EQ(boxes->shown()[0].kind, rt::BoxKind::Critical);
        EXPECT_EQ(boxes->shown()[0].buttons, rt::BoxButtons::RetryCancel);
        EXPECT_EQ(s.calls, 3);
        EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003"), 10);
    }
    {
        rt::ScopedRecordingBoxes boxes;
        boxes->script({rt::BoxAnswer::Cancel});
        FailingCopy s;
        s.errors = {76};
        const QString file = fx.filing(10);
        fx.prepare(s, file);
        QFile::remove(fx.drive() + "/SE2003");
        std::int16_t discos = 0;
        EXPECT_FALSE(s.booMostrar(discos, fx.drive()));
        EXPECT_EQ(boxes->last().text, "Ruta no encontrada: " + fx.drive());
        EXPECT_FALSE(s.BooAceptar);
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_FALSE(QFileInfo::exists(fx.drive() + "/SE2003"));
    }
    {
        // A real failure: the destination folder does not exist.
        rt::ScopedRecordingBoxes boxes;
        clsFicherosSalida s;
        fx.prepare(s, fx.filing(10));
        std::int16_t discos = 0;
        EXPECT_FALSE(s.booMostrar(discos, fx.scratch.file("no/such/folder")));
        EXPECT_TRUE(boxes->last().text.startsWith("Ruta no encontrada: "));
    }
}

TEST(FicherosSalida, DriveWindowAndMissingFile)
{
    Fixture fx;
    rt::ScopedRecordingBoxes boxes;
    {
        clsFicherosSalida s;
        const QString file = fx.filing(2);
        fx.prepare(s, file);
        const QString lejos = fx.scratch.file("presentaciones del ejercicio 2003/modelo 188 retenciones/destino final");
        rt::ini::writeString(Unidades::ficheroAjustes(), "Unidades", "B", lejos);
        // While the print module works the pointer is the hourglass; the window asks with
        // the arrow and gives the hourglass back when it is answered.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        s.mostrarVentana = [&](frmSeleccionarUnidad& w) {
            EXPECT_EQ(w.windowTitle(), "Seleccionar unidad");
            EXPECT_EQ(w.cmdAceptar->text(), "Aceptar");
            EXPECT_EQ(w.lblTotalDiscos->text(), "1.44 MB Diskette 1/1");
            EXPECT_TRUE(w.cboUnidad->currentText().startsWith("A: ("));
            // Each drive whole in the list; the box shows the chosen drive's letter and the
            // end of a folder too long for it, where the file goes, and the whole entry as
            // its tip.
            const QString larga = "B: (" + lejos + ")";
            ASSERT_EQ(w.cboUnidad->findData(larga), 1);
            const QFontMetrics fm = w.cboUnidad->fontMetrics();
            for (int i = 0; i < w.cboUnidad->count(); ++i) {
                EXPECT_EQ(w.cboUnidad->itemText(i), w.cboUnidad->itemData(i).toString());
                EXPECT_EQ(w.cboUnidad->itemData(i, Qt::ToolTipRole).toString(), w.cboUnidad->itemData(i).toString());
            }
            w.cboUnidad->showPopup();
            EXPECT_GE(w.cboUnidad->view()->viewport()->width(), fm.horizontalAdvance(larga));
            w.cboUnidad->hidePopup();
            EXPECT_TRUE(w.unidadVista().endsWith("/diskA)")) << w.unidadVista().toStdString();
            EXPECT_EQ(w.cboUnidad->toolTip(), w.cboUnidad->itemData(0).toString());
            w.cboUnidad->setCurrentIndex(1);
            EXPECT_EQ(w.cboUnidad->toolTip(), larga);
            const QString visto = w.unidadVista();
            EXPECT_TRUE(visto.startsWith(QString::fromUtf8("B: (\u2026/"))) << visto.toStdString();
            EXPECT_TRUE(visto.endsWith("/destino final)")) << visto.toStdString();
            EXPECT_LE(fm.horizontalAdvance(visto), w.cboUnidad->width()) << visto.toStdString();
            w.show();
            w.grab().save("unidad_C.png");
            w.cboUnidad->showPopup();
            w.cboUnidad->view()->window()->grab().save("unidad_lista.png");
            w.cboUnidad->hidePopup();
            w.cboUnidad->setCurrentIndex(0);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
            w.cmdCancelar_Click();
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        };
        std::int16_t discos = 0;
        EXPECT_TRUE(s.booMostrar(discos));
        EXPECT_FALSE(s.BooAceptar);
        EXPECT_TRUE(QFileInfo::exists(file));  // nothing copied, the filing file stays
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::restoreOverrideCursor();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    {
        // In Basque (the pictures of both are left in the build folder).
        clsFicherosSalida s;
        fx.prepare(s, fx.filing(2));
        s.strIdioma = "E";
        s.mostrarVentana = [&](frmSeleccionarUnidad& w) {
            EXPECT_EQ(w.windowTitle(), "Unitatea hautatu");
            EXPECT_EQ(w.cmdAceptar->text(), "Onartu");
            w.cboUnidad->setCurrentIndex(1);
            w.show();
            w.grab().save("unidad_E.png");
            w.cmdCancelar_Click();
        };
        std::int16_t discos = 0;
        EXPECT_TRUE(s.booMostrar(discos));
        EXPECT_FALSE(s.BooAceptar);
    }
    {
        clsFicherosSalida s;
        fx.prepare(s, fx.scratch.file("gone.tmp"));
        std::int16_t discos = 0;
        EXPECT_FALSE(s.booMostrar(discos, fx.drive()));  // a missing filing file is a failed copy
        EXPECT_EQ(discos, 1);
        EXPECT_EQ(boxes->shown().front().title, QString::fromUtf8("Cargar Parámetros"));
    }
}

// Every control of the drive window shows whole in both languages, inside a frame that offers
// neither minimise nor maximise.
TEST(FicherosSalida, TheDriveWindowShowsEveryControlWhole)
{
    Fixture fx;
    rt::ScopedRecordingBoxes boxes;
    for (const char* idioma : {"C", "E"}) {
        clsFicherosSalida s;
        fx.prepare(s, fx.filing(2));
        s.strIdioma = idioma;
        bool vista = false;
        s.mostrarVentana = [&](frmSeleccionarUnidad& w) {
            vista = true;
            w.show();
            QApplication::processEvents();
            EXPECT_EQ(rt::testing::controlesCortados(w), QStringList()) << idioma;
            for (QWidget* c : {static_cast<QWidget*>(w.cmdAceptar), static_cast<QWidget*>(w.cmdCancelar)})
                EXPECT_LE(c->geometry().bottom(), w.height() - 8) << idioma << ": no room below the buttons";
            const Qt::WindowFlags f = w.windowFlags();
            EXPECT_TRUE(f & Qt::CustomizeWindowHint) << idioma;
            EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << idioma;
            EXPECT_TRUE(f & Qt::WindowCloseButtonHint) << idioma;
            w.cmdCancelar_Click();
        };
        std::int16_t discos = 0;
        EXPECT_TRUE(s.booMostrar(discos));
        EXPECT_TRUE(vista) << idioma;
    }
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();
}

// What the drive box shows of an entry in a given room: the entry when it fits; else its
// letter, an ellipsis and the longest end of its folder that fits, from one of its "/" when
// a whole name is left, from within the last name when that alone is too long; a text that
// names no folder stays as it is.
TEST(FicherosSalida, TheDriveBoxKeepsTheEndOfTheFolder)
{
    const QFontMetrics fm(QApplication::font());
    const QString e = QString::fromUtf8("\u2026");
    const struct {
        QString entrada, visto;
        int ancho;
    } casos[] = {
        {"A: (/media/usb)", "A: (/media/usb)", fm.horizontalAdvance("A: (/media/usb)")},
        {"A: (/home/ana/Disquetes/A)", "A: (" + e + "/Disquetes/A)", fm.horizontalAdvance("A: (" + e + "/Disquetes/A)") + 2},
        {"C: (/srv/carpeta_de_nombre_largo)", "C: (" + e + "_largo)", fm.horizontalAdvance("C: (" + e + "_largo)") + 2},
        {"carpeta suelta larga", "carpeta suelta larga", 10},
    };
    for (const auto& c : casos)
        EXPECT_EQ(frmSeleccionarUnidad::textoVisto(c.entrada, fm, c.ancho), c.visto);
}

namespace {
// Records the boxes, answers from the script and, at each box, runs the next of its actions:
// putting the fault right as a user would before pressing Retry, or making one.
class BoxesThatFix : public rt::BoxService {
public:
    std::shared_ptr<rt::RecordingBoxes> recorder = std::make_shared<rt::RecordingBoxes>();
    std::function<void()> fix;
    std::deque<std::function<void()>> actions;
    rt::BoxAnswer show(const rt::Box& box) override
    {
        const rt::BoxAnswer a = recorder->show(box);
        if (fix)
            std::exchange(fix, nullptr)();
        else if (!actions.empty()) {
            auto act = std::move(actions.front());
            actions.pop_front();
            act();
        }
        return a;
    }
};

struct ScopedBoxesThatFix {
    std::shared_ptr<BoxesThatFix> boxes = std::make_shared<BoxesThatFix>();
    std::shared_ptr<rt::BoxService> previous = rt::installedBoxes();
    ScopedBoxesThatFix() { rt::installBoxes(boxes); }
    ~ScopedBoxesThatFix() { rt::installBoxes(previous); }
};

} // namespace

// A temporary folder that cannot be written: the Retry/Cancel box names it, Cancel keeps the
// filing file, and a retry once the folder can be written copies the filing.
TEST(FicherosSalida, UnwritableTemporaryFolderGoesToTheRetryBox)
{
    Fixture fx;
    const QString blocker = fx.scratch.file("blocker");
    const QString temp = blocker + "/tmp";
    auto block = [&] {
        QDir(blocker).removeRecursively();
        QFile b(blocker);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));  // a file where the folder's parent should be
    };
    block();
    rt::folders::setOverride(rt::folders::Kind::Temp, temp);
    {
        rt::ScopedRecordingBoxes boxes;
        boxes->script({rt::BoxAnswer::Retry, rt::BoxAnswer::Cancel});
        clsFicherosSalida s;
        const QString file = fx.filing(10);
        fx.prepare(s, file);
        std::int16_t discos = 0;
        EXPECT_FALSE(s.booMostrar(discos, fx.drive()));
        EXPECT_FALSE(s.BooAceptar);
        ASSERT_EQ(boxes->count(), 2u);
        EXPECT_EQ(boxes->shown()[0].text, QString::fromUtf8("No se ha encontrado la ruta de acceso: ") + temp + "/");
        EXPECT_EQ(boxes->shown()[0].title, "Generar Ficheros");
        EXPECT_EQ(boxes->shown()[0].buttons, rt::BoxButtons::RetryCancel);
        EXPECT_EQ(boxes->shown()[0].kind, rt::BoxKind::Critical);
        EXPECT_EQ(Fixture::lines(file), 10);  // kept
        EXPECT_FALSE(QFileInfo::exists(fx.drive() + "/SE2003"));
    }
    {
        ScopedBoxesThatFix boxes;
        boxes.boxes->recorder->script({rt::BoxAnswer::Retry});
        boxes.boxes->fix = [&] { QFile::remove(blocker); };
        clsFicherosSalida s;
        const QString file = fx.filing(10);
        fx.prepare(s, file);
        std::int16_t discos = 0;
        EXPECT_TRUE(s.booMostrar(discos, fx.drive()));
        EXPECT_EQ(boxes.boxes->recorder->count(), 1u);
        EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003"), 10);
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_TRUE(QDir(temp).entryList({"KDV*.TMP"}, QDir::Files).isEmpty());
    }
}

// A filing file that cannot be read: the box names it, Cancel keeps it, and a retry once it
// can be read copies it. (Tests run with every right, so the open fails by injection.)
class UnreadableFiling : public clsFicherosSalida {
public:
    int failures = 0;

protected:
    int abrirFicheroDisco(QFile& f) override
    {
        if (failures > 0) {
            --failures;
            return rt::errPermissionDenied;
        }
        return clsFicherosSalida::abrirFicheroDisco(f);
    }
};

TEST(FicherosSalida, UnreadableFilingFileGoesToTheRetryBox)
{
    Fixture fx;
    {
        rt::ScopedRecordingBoxes boxes;
        boxes->script({rt::BoxAnswer::Retry, rt::BoxAnswer::Cancel});
        UnreadableFiling s;
        s.failures = 5;
        const QString file = fx.filing(10);
        fx.prepare(s, file);
        std::int16_t discos = 0;
        EXPECT_FALSE(s.booMostrar(discos, fx.drive()));
        EXPECT_FALSE(s.BooAceptar);
        EXPECT_EQ(boxes->texts(), QStringList(2, "Permiso denegado: " + file));
        EXPECT_EQ(boxes->last().buttons, rt::BoxButtons::RetryCancel);
        EXPECT_EQ(Fixture::lines(file), 10);  // kept
        EXPECT_FALSE(QFileInfo::exists(fx.drive() + "/SE2003"));
        EXPECT_TRUE(QDir(rt::folders::temp()).entryList({"KDV*.TMP"}, QDir::Files).isEmpty());
    }
    {
        rt::ScopedRecordingBoxes boxes;
        boxes->script({rt::BoxAnswer::Retry});
        UnreadableFiling s;
        s.failures = 1;
        const QString file = fx.filing(7);
        fx.prepare(s, file);
        std::int16_t discos = 0;
        EXPECT_TRUE(s.booMostrar(discos, fx.drive()));
        EXPECT_EQ(boxes->count(), 1u);
        EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003"), 7);
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

// A temporary volume file that cannot be written: the box names the temporary folder, not
// the destination drive, and a retry once it can be written copies the volume.
TEST(FicherosSalida, FailedTemporaryWriteNamesTheTemporaryFolder)
{
    Fixture fx;
    ScopedBoxesThatFix boxes;
    boxes.boxes->recorder->script({rt::BoxAnswer::Ok, rt::BoxAnswer::Retry});
    QString taken;
    // At the diskette prompt a folder takes the temporary file's place; at the retry box it goes.
    boxes.boxes->actions.push_back([&] {
        const QStringList t = QDir(rt::folders::temp()).entryList({"KDV*.TMP"}, QDir::Files);
        ASSERT_EQ(t.size(), 1);
        taken = rt::folders::temp() + t.front();
        QFile::remove(taken);
        QDir().mkpath(taken);
    });
    boxes.boxes->actions.push_back([&] { QDir(taken).removeRecursively(); });
    clsFicherosSalida s;
    const QString file = fx.filing(10);
    fx.prepare(s, file);
    std::int16_t discos = 0;
    EXPECT_TRUE(s.booMostrar(discos, "A"));
    const auto& shown = boxes.boxes->recorder->shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "Error de acceso a la ruta o el archivo: " + rt::folders::temp());
    EXPECT_EQ(shown[1].buttons, rt::BoxButtons::RetryCancel);
    EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003"), 10);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(taken));
}

// A volume written over an older one keeps that one's mode; a new volume takes the umask's.
TEST(FicherosSalida, VolumeKeepsTheReplacedModeANewOneTakesTheUmasks)
{
    Fixture fx;
    rt::testing::ScopedUmask mascara(002);
    const QString origen = fx.filing(3);
    const QString volumen = fx.drive() + "/SE2003";
    CopiaVolumen c;
    ASSERT_EQ(c.copiarVolumen(origen, volumen), 0);
    EXPECT_EQ(rt::testing::modeOf(volumen), 0664);
    rt::testing::setMode(volumen, 0640);
    ASSERT_EQ(c.copiarVolumen(origen, volumen), 0);
    EXPECT_EQ(rt::testing::modeOf(volumen), 0640);
    EXPECT_EQ(Fixture::lines(volumen), 3);
}

// After a run the drive's folder holds exactly the volumes of that run: the earlier run's larger
// set (the bare name and name.NNN) goes, and so do the work files a stopped run left; other
// files stay.
TEST(FicherosSalida, ARunLeavesExactlyItsOwnVolumes)
{
    Fixture fx;
    rt::ScopedRecordingBoxes boxes;
    const QDir disco(fx.drive());
    auto escribir = [&](const QString& nombre, const QByteArray& bytes) {
        QFile f(disco.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    for (const char* n : {"SE2003", "SE2003.001", "SE2003.002", "SE2003.003", "SE2003.004"})
        escribir(n, "volumen de la vez anterior\r\n");
    for (const char* n : {"SE2003.001.Ab12Cd", "SE2003.Xy12Zw", "SE2003.002.Ab12Cd.Qw12Er"})
        escribir(n, "resto de una vez parada");
    for (const char* n : {"SE2003.bak", "OTRO.001", "SE2003.0001"})
        escribir(n, "ajeno");
    clsFicherosSalida s;
    fx.prepare(s, fx.filing(12000));
    std::int16_t discos = 0;
    ASSERT_TRUE(s.booMostrar(discos, fx.drive()));
    EXPECT_EQ(discos, 3);
    EXPECT_EQ(disco.entryList(QDir::Files, QDir::Name),
              (QStringList{"OTRO.001", "SE2003.0001", "SE2003.001", "SE2003.002", "SE2003.003", "SE2003.bak"}));
    EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003.001"), 5600);
    EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003.002"), 5600);
    EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003.003"), 800);
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join('\n').toStdString();

    // A run of one volume after it: the bare name alone.
    clsFicherosSalida t;
    fx.prepare(t, fx.filing(10));
    ASSERT_TRUE(t.booMostrar(discos, fx.drive()));
    EXPECT_EQ(disco.entryList({"SE2003*"}, QDir::Files, QDir::Name), (QStringList{"SE2003", "SE2003.0001", "SE2003.bak"}));
    EXPECT_EQ(Fixture::lines(fx.drive() + "/SE2003"), 10);
}

// The drive's folder on a disk that fills part-way: with room for about half of the new file the
// write fails, the box says the disk is full (Retry tries again, Cancel ends the run), the earlier
// set (one volume, or numbered volumes) stays byte for byte with no work file beside it and the
// run does not count the diskette as done; with room for the whole file the new set replaces it.
TEST(FicherosSalida, ADriveOnAFullDiskKeepsTheEarlierSet)
{
    Fixture fx;
    rt::testing::SmallDisk disco(8 << 20, 8 << 20);
    const QString carpeta = disco.file("D");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    rt::ini::writeString(Unidades::ficheroAjustes(), "Unidades", "D", carpeta);
    const struct {
        const char* nombre;
        QMap<QString, QByteArray> anterior;
        int registros;
        QMap<QString, int> nuevos;
    } casos[] = {
        {"one volume", {{"SE2003", "de la vez anterior\r\n"}}, 2000, {{"SE2003", 2000}}},
        {"volumes",
         {{"SE2003.001", "1 de la vez anterior\r\n"}, {"SE2003.002", "2\r\n"}, {"SE2003.003", "3\r\n"}},
         6000,
         {{"SE2003.001", 5600}, {"SE2003.002", 400}}},
    };
    for (const auto& c : casos) {
        for (const bool cabe : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (cabe ? ", room for it" : ", room for half"));
            QDir(carpeta).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(carpeta));
            rt::testing::writeFiles(carpeta, c.anterior);
            const QString file = fx.filing(c.registros);
            const qint64 tamano = QFileInfo(file).size();
            rt::ScopedRecordingBoxes boxes;
            boxes->script({rt::BoxAnswer::Retry, rt::BoxAnswer::Cancel});
            clsFicherosSalida s;
            fx.prepare(s, file);
            std::int16_t discos = 0;
            disco.leaveFree(cabe ? tamano + (64 << 10) : tamano / 2);
            disco.arm();
            const bool hecho = s.booMostrar(discos, "D:");
            disco.disarm();
            EXPECT_EQ(discos, std::int16_t(c.nuevos.size()));
            if (cabe) {
                EXPECT_TRUE(hecho);
                EXPECT_TRUE(s.BooAceptar);
                EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join('|').toStdString();
                QMap<QString, int> lineas;
                for (const QString& n : rt::testing::filesOf(carpeta).keys())
                    lineas[n] = Fixture::lines(carpeta + u'/' + n);
                EXPECT_EQ(lineas, c.nuevos);
                EXPECT_FALSE(QFileInfo::exists(file));
                continue;
            }
            EXPECT_FALSE(hecho);
            EXPECT_FALSE(s.BooAceptar);
            EXPECT_EQ(rt::testing::filesOf(carpeta), c.anterior);  // nothing else beside it: no work file
            ASSERT_EQ(boxes->count(), 2u) << boxes->texts().join('|').toStdString();
            EXPECT_EQ(boxes->shown()[0].buttons, rt::BoxButtons::RetryCancel);
            EXPECT_EQ(boxes->shown()[0].kind, rt::BoxKind::Critical);
            // Without a mount the limit is on every file the test writes, the temporary volume
            // first, whose box names the temporary folder.
            if (disco.mounted()) {
                EXPECT_EQ(boxes->texts(), QStringList(2, "Disco lleno: D:"));
            }
            EXPECT_TRUE(QDir(rt::folders::temp()).entryList({"KDV*.TMP"}, QDir::Files).isEmpty());
        }
    }
}
