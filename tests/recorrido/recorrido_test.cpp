// A new user's journey through the main program, in one run: the real start-up over the
// program folder the program finds beside itself (the build's, or an installation's when the
// journey runs from its bin/), with an empty home (first run, local installation answered on
// the real installation window), the main window in both languages, the presenter, a
// declarant with its summary and three perceptors typed into their windows key by key and
// accepted with a click, both lists in Basque, the printed forms (to PDF, the options window's
// PDF entry) with the diskette file (the default folder of drive A:) and the Internet file,
// each made from the selection window with the print module the program finds in its program
// folder, in its own process on the X display (its drive window and diskette box answered
// with the keyboard), a backup, a change and a restore,
// the query window, the viewer on both filing files and the import wizard. The diskette file
// is compared with one written by hand, the Internet file is listed, parsed and its mark
// recomputed, and every printed barcode is decoded. Every window is grabbed at its step, every
// printed page rendered, and the exchange and filing files and the data tables after each step
// written under build/journey/, with an index page over them.
#include "Entorno.h"
#include "Arranque.h"
#include "VentanasFijas.h"
#include "F_GUARDAR.h"
#include "BibliotecasPrograma.h"
#include "ClsConfInstalacion.h"
#include "ClsPresentacion.h"
#include "F_IMPORTAR.h"
#include "F_IMPRESORA.h"
#include "F_KORVENTA.h"
#include "F_CONSULTAS.h"
#include "F_DatoFormat.h"
#include "F_PANTALLA_VISOR.h"
#include "F_SELECCION.h"
#include "Dcl.h"
#include "ReadBarcode.h"
#include "FabricaRegistros.h"
#include "Programa.h"
#include "MarcoEntrada.h"
#include "Mdi.h"
#include "ModeloAvance.h"
#include "TESVA_MAIN.h"
#include "VentanaEntrada.h"
#include "VentanaLista.h"
#include "ctrlListaWidget.h"
#include "clsGestorPantallas.h"
#include "forms/FlexGrid.h"
#include "forms/Twips.h"
#include "VentanasInstalacion.h"
#include "clsInterfazAlmacDAO36.h"
#include "ctlTextBox.h"
#include "CupsPrivado.h"
#include "PdfTexto.h"
#include "printer/Job.h"
#include "printer/Printer.h"

#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/Keyboard.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "testing/TitleBar.h"
#include "ui/QtBoxes.h"
#include "testing/Cortados.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QFileDialog>
#include <QDir>
#include <QDirIterator>
#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextStream>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>
#include <map>
#include <utility>
#include <gtest/gtest.h>

namespace {

// Where the journey leaves its record: RECORRIDO_SALIDA of the environment, else the build's.
const QString kSalida = qEnvironmentVariableIsEmpty("RECORRIDO_SALIDA") ? QStringLiteral(RECORRIDO_SALIDA)
                                                                       : qEnvironmentVariable("RECORRIDO_SALIDA");

// The user of the journey: an empty home of their own, the data, configuration and temporary
// folders the defaults under it, as a new user's. The programs find these folders by
// themselves, the print module's process too.
class CasaNueva {
public:
    CasaNueva()
    {
        rt::folders::clearOverrides();
        for (const char* v : {"HOME", "TMPDIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "TESVA_PROGRAM_DIR", "TESVA_DATA_DIR",
                              "TESVA_CONFIG_DIR", "TESVA_WINDOWS_DIR", "TESVA_SYSTEM_DIR"})
            if (qEnvironmentVariableIsSet(v))
                m_antes.emplace_back(v, qgetenv(v));
        for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "TESVA_PROGRAM_DIR", "TESVA_DATA_DIR", "TESVA_CONFIG_DIR",
                              "TESVA_WINDOWS_DIR", "TESVA_SYSTEM_DIR"})
            qunsetenv(v);
        QDir().mkpath(file("home"));
        QDir().mkpath(file("tmp"));
        qputenv("HOME", QFile::encodeName(file("home")));
        qputenv("TMPDIR", QFile::encodeName(file("tmp")));
    }
    ~CasaNueva()
    {
        for (const char* v : {"HOME", "TMPDIR"})
            qunsetenv(v);
        for (const auto& [v, valor] : m_antes)
            qputenv(v, valor);
    }
    QString file(const QString& name) const { return m_dir.path() + "/" + name; }

private:
    QTemporaryDir m_dir;
    std::vector<std::pair<const char*, QByteArray>> m_antes;
};

// The window manager of the X display, when the journey runs under one (the journey_wm entry,
// openbox): what it is told of a window (its X properties), the order it stacks the windows
// in, and a click of the user's where the manager sees it.
class GestorVentanas {
public:
    // The program on the X display, with a window manager managing it.
    static bool activo()
    {
        static const bool si = rt::testing::windowManaged();
        return si;
    }
    // The window a window is transient for, as its WM_TRANSIENT_FOR says (0 when none).
    static WId transitoriaDe(const QWidget& w) { return transitoriaDe(w.winId()); }
    static WId transitoriaDe(WId w)
    {
        const QString t = salida(QStringLiteral("xprop"), {"-id", QString::number(w), "WM_TRANSIENT_FOR"});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("# (0x[0-9a-f]+)")).match(t);
        return m.hasMatch() ? WId(m.captured(1).toULongLong(nullptr, 16)) : 0;
    }
    // The managed windows from the bottom of the stack to its top.
    static QList<WId> pila()
    {
        QList<WId> ids;
        const QString t = salida(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
        for (const QString& parte : t.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
            ids << WId(parte.trimmed().toULongLong(nullptr, 16));
        return ids;
    }
    // From the program's thread the program's events run meanwhile; from another thread (the
    // program waits on the print module) they need not.
    static void clic(const QPoint& global, bool eventos = true)
    {
        salida(QStringLiteral("xdotool"), {"mousemove", QString::number(global.x()), QString::number(global.y())});
        if (eventos)
            QTest::qWait(100);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        salida(QStringLiteral("xdotool"), {"click", "1"});
    }
    // Where a window is, its frame included, as the user sees it on the screen.
    static QRect marco(WId w)
    {
        const QString t = salida(QStringLiteral("xwininfo"), {"-id", QString::number(w)});
        const auto numero = [&](const char* rotulo) {
            const QRegularExpressionMatch m =
                QRegularExpression(QString::fromLatin1(rotulo) + QStringLiteral(":\\s+(-?\\d+)")).match(t);
            return m.hasMatch() ? m.captured(1).toInt() : 0;
        };
        QRect r(numero("Absolute upper-left X"), numero("Absolute upper-left Y"), numero("Width"), numero("Height"));
        // The frame's sides: left, right, top, bottom.
        const QList<int> lados = bordes(w);
        if (lados.size() == 4)
            r.adjust(-lados[0], -lados[2], lados[1], lados[3]);
        return r;
    }
    // A part of the screen as the user sees it.
    static QImage recorte(const QRect& r, const QString& fichero)
    {
        QFile::remove(fichero);
        QProcess::execute(QStringLiteral("import"),
                          {"-window", "root", "-crop",
                           QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()), "+repage",
                           fichero});
        return QImage(fichero).convertToFormat(QImage::Format_RGB32);
    }
    // The name the manager shows in a window's title bar.
    static QString titulo(WId w) { return salida(QStringLiteral("xdotool"), {"getwindowname", QString::number(w)}).chopped(1); }
    // The sides of the frame the manager puts round a window: left, right, top and bottom.
    static QList<int> bordes(WId w) { return rt::testing::titlebar::frameSides(w); }
    // The window raised as the user raises it from the task list.
    static void elevar(WId w) { salida(QStringLiteral("xdotool"), {"windowraise", QString::number(w)}); }
    // Keys pressed in a window, given the keyboard first ("Escape", "alt+F4").
    static void teclas(WId w, const QString& teclas)
    {
        salida(QStringLiteral("xdotool"), {"windowfocus", "--sync", QString::number(w)});
        salida(QStringLiteral("xdotool"), {"key", "--clearmodifiers", teclas});
    }
    // The window minimised as the manager's minimise does it.
    static void minimizar(WId w) { salida(QStringLiteral("xdotool"), {"windowminimize", QString::number(w)}); }
    // What the manager lets the user do with a window (_NET_WM_ALLOWED_ACTIONS).
    static QString acciones(WId w)
    {
        return salida(QStringLiteral("xprop"), {"-id", QString::number(w), "_NET_WM_ALLOWED_ACTIONS"});
    }
    // The whole screen as the user sees it.
    static bool pantalla(const QString& fichero)
    {
        return QProcess::execute(QStringLiteral("import"), {"-window", "root", fichero}) == 0;
    }

    static QString salida(const QString& programa, const QStringList& args)
    {
        QProcess p;
        p.start(programa, args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// The print module's windows that wait on the user, answered from another thread (the program
// waits on the module): each is grabbed from the X display into the journey's folder, given the
// keyboard and answered with Enter, its default button. Under a window manager, once told the
// program's windows the run was started from, each is first checked where the user meets it:
// every window of the module then shown is transient for a window of the program, in a chain
// that ends at the main window; after a click on the main window's title bar, and on the
// selection window's, the module's windows are still above both; the main window repaints
// where the module's window was moved away from.
class RespuestasModulo {
public:
    struct Vista {
        QString fichero;
        QString titulo;
        bool respondida = true;  // a window answered; else the screen during its checks
    };
    // The program's windows over which the module's stand: their ids and their frames.
    struct Programa {
        WId principal = 0;
        QRect marcoPrincipal;
        int tituloPrincipal = 0;  // the height of the main window's title bar
        WId seleccion = 0;
        QRect marcoSeleccion;
    };
    RespuestasModulo()
    {
        m_hilo = std::thread([this] {
            int n = 0;
            while (!m_fin) {
                for (const char* titulo : {"^Unidad de salida$", "^Irteera-unitatea$", "^Aten"}) {
                    const QString id = salida({"search", "--onlyvisible", "--name", titulo}).section('\n', 0, 0).trimmed();
                    if (id.isEmpty())
                        continue;
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    const QString nombre = salida({"getwindowname", id}).trimmed();
                    if (m_vigilar)
                        comprobar(WId(id.toULongLong()), nombre, n);
                    const QString fichero = QStringLiteral("%1/modulo_%2.png").arg(kSalida).arg(++n);
                    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), id, fichero});
                    anotar(fichero, nombre);
                    if (const QString lados = ladosTocados(QImage(fichero)); !lados.isEmpty())
                        fallo(nombre + ": a control cut at the window's " + lados + " edge");
                    salida({"windowfocus", "--sync", id});
                    salida({"key", "--clearmodifiers", "Return"});
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    ~RespuestasModulo() { terminar(); }
    void terminar()
    {
        m_fin = true;
        if (m_hilo.joinable())
            m_hilo.join();
    }
    // The program's windows, once the run is about to start (the module's windows are checked
    // from then on).
    void vigilar(const Programa& p)
    {
        {
            std::lock_guard<std::mutex> l(m_cerrojo);
            m_programa = p;
        }
        m_vigilar = true;
    }
    std::vector<Vista> vistas()
    {
        std::lock_guard<std::mutex> l(m_cerrojo);
        return m_vistas;
    }
    // What was found wrong, and how many of the module's windows were checked.
    QStringList fallos()
    {
        std::lock_guard<std::mutex> l(m_cerrojo);
        return m_fallos;
    }
    int comprobadas() const { return m_comprobadas; }
    // The chains of owners found, for the journey's record.
    QStringList notas()
    {
        std::lock_guard<std::mutex> l(m_cerrojo);
        return m_notas;
    }

private:
    void anotar(const QString& fichero, const QString& titulo, bool respondida = true)
    {
        std::lock_guard<std::mutex> l(m_cerrojo);
        m_vistas.push_back({fichero, titulo, respondida});
    }
    void fallo(const QString& texto)
    {
        std::lock_guard<std::mutex> l(m_cerrojo);
        m_fallos << texto;
    }
    void comprobar(WId ventana, const QString& nombre, int& n)
    {
        Programa p;
        {
            std::lock_guard<std::mutex> l(m_cerrojo);
            p = m_programa;
        }
        ++m_comprobadas;
        // Every window of the module shown now: the one found and the others of its process.
        QList<WId> modulo;
        const QString pid = salida({"getwindowpid", QString::number(ventana)}).trimmed();
        for (const QString& id : salida({"search", "--onlyvisible", "--pid", pid}).split(u'\n', Qt::SkipEmptyParts))
            modulo << WId(id.trimmed().toULongLong());
        if (!modulo.contains(ventana))
            modulo << ventana;
        QStringList cadenas;
        for (WId w : modulo) {
            QList<WId> cadena;
            for (WId d = GestorVentanas::transitoriaDe(w); d && cadena.size() < 10; d = GestorVentanas::transitoriaDe(d))
                cadena << d;
            QStringList nombres;
            for (WId d : cadena)
                nombres << salida({"getwindowname", QString::number(d)}).trimmed();
            cadenas << salida({"getwindowname", QString::number(w)}).trimmed() + " -> " + nombres.join(" -> ");
            if (!cadena.contains(p.principal))
                fallo(nombre + ": the module's window '" + salida({"getwindowname", QString::number(w)}).trimmed() +
                      "' is not transient for the main window (WM_TRANSIENT_FOR: " + nombres.join(" -> ") + ")");
        }
        anotarTexto(nombre + ": " + cadenas.join(" | "));
        QList<QRect> marcos;
        for (WId w : modulo)
            marcos << GestorVentanas::marco(w).adjusted(-30, -30, 30, 30);
        const auto libre = [&](const QPoint& q) {
            return std::none_of(marcos.begin(), marcos.end(), [&](const QRect& r) { return r.contains(q); });
        };

        // A click on the main window's title bar, then on the selection window's: the module's
        // windows stay above both.
        const struct {
            WId debajo;
            QRect marco;
            const char* que;
        } clics[] = {{p.principal, p.marcoPrincipal, "the main window"}, {p.seleccion, p.marcoSeleccion, "the selection window"}};
        for (const auto& c : clics) {
            if (!c.debajo)
                continue;
            const int y = c.marco.top() + std::max(3, p.tituloPrincipal / 2);
            QPoint punto(c.marco.left() + 60, y);
            if (!libre(punto))
                punto = QPoint(c.marco.right() - 200, y);
            if (!libre(punto)) {
                fallo(nombre + ": no free spot on the title bar of " + QString::fromLatin1(c.que));
                continue;
            }
            GestorVentanas::clic(punto, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            const QList<WId> pila = GestorVentanas::pila();
            for (WId w : modulo)
                if (pila.indexOf(w) <= pila.indexOf(c.debajo))
                    fallo(nombre + ": the module's window '" + salida({"getwindowname", QString::number(w)}).trimmed() +
                          "' went below " + QString::fromLatin1(c.que) + " after a click on it");
        }
        const QString pantalla = QStringLiteral("%1/modulo_%2.png").arg(kSalida).arg(++n);
        if (GestorVentanas::pantalla(pantalla))
            anotar(pantalla, nombre + QStringLiteral(" sobre la ventana principal, tras un clic en esta y en la de selección"),
                   false);

        // The window moved over a part of the main window and back: that part shows the main
        // window again, repainted while the program waits.
        const QRect principal = p.marcoPrincipal.adjusted(20, p.tituloPrincipal + 60, -20, -20);
        QRect zona;
        for (const QPoint& esquina : {principal.bottomLeft() + QPoint(0, -90), principal.bottomRight() + QPoint(-160, -90),
                                      principal.topLeft(), principal.topRight() + QPoint(-160, 0)}) {
            const QRect r(esquina, QSize(160, 90));
            if (!r.intersects(p.marcoSeleccion.adjusted(-20, -20, 20, 20)) &&
                std::none_of(marcos.begin(), marcos.end(), [&](const QRect& m) { return m.intersects(r); })) {
                zona = r;
                break;
            }
        }
        if (zona.isNull()) {
            fallo(nombre + ": no part of the main window free of the program's other windows");
        } else {
            const QString fichero = QStringLiteral("%1/modulo_zona.png").arg(kSalida);
            const QImage antes = GestorVentanas::recorte(zona, fichero);
            const QRect donde = GestorVentanas::marco(ventana);
            salida({"windowmove", QString::number(ventana), QString::number(zona.x()), QString::number(zona.y())});
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            const QRect movida = GestorVentanas::marco(ventana);
            const QImage encima = GestorVentanas::recorte(zona, fichero);
            // Back where it was (the manager places the frame where the window was asked to be).
            salida({"windowmove", QString::number(ventana), QString::number(donde.x() - (movida.x() - zona.x())),
                    QString::number(donde.y() - (movida.y() - zona.y()))});
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            const QImage despues = GestorVentanas::recorte(zona, fichero);
            QFile::remove(fichero);
            if (antes.isNull() || encima == antes)
                fallo(nombre + ": the module's window could not be moved over the main window");
            else if (despues != antes)
                fallo(nombre + ": the main window did not repaint where the module's window had been");
        }

        // The window is given back to the user where it was first found.
        salida({"windowactivate", "--sync", QString::number(ventana)});
    }
    // The edges of a window's picture that a control reaches, and is cut at: its outermost two
    // lines of pixels on that side are not all of one colour, the window's background.
    static QString ladosTocados(const QImage& foto)
    {
        const QImage i = foto.convertToFormat(QImage::Format_RGB32);
        if (i.width() < 8 || i.height() < 8)
            return QStringLiteral("(no picture)");
        const auto liso = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (i.pixel(x, y) != i.pixel(x0, y0))
                        return false;
            return true;
        };
        const int w = i.width() - 1, h = i.height() - 1;
        QStringList lados;
        if (!liso(0, 0, w, 1))
            lados << QStringLiteral("top");
        if (!liso(0, h - 1, w, h))
            lados << QStringLiteral("bottom");
        if (!liso(0, 0, 1, h))
            lados << QStringLiteral("left");
        if (!liso(w - 1, 0, w, h))
            lados << QStringLiteral("right");
        return lados.join(QStringLiteral(", "));
    }
    void anotarTexto(const QString& texto)
    {
        std::lock_guard<std::mutex> l(m_cerrojo);
        m_notas << texto;
    }
    static QString salida(const QStringList& a) { return GestorVentanas::salida(QStringLiteral("xdotool"), a); }
    std::atomic<bool> m_fin{false};
    std::atomic<bool> m_vigilar{false};
    std::atomic<int> m_comprobadas{0};
    std::mutex m_cerrojo;
    Programa m_programa;
    std::vector<Vista> m_vistas;
    QStringList m_fallos;
    QStringList m_notas;
    std::thread m_hilo;
};

// What the journey leaves behind: numbered screenshots and table dumps, and the index page.
class Cuaderno {
public:
    Cuaderno()
    {
        QDir(kSalida).removeRecursively();
        QDir().mkpath(kSalida);
    }
    void captura(QWidget& w, const QString& nombre, const QString& nota)
    {
        QCoreApplication::processEvents();
        const QString fichero = QStringLiteral("%1_%2.png").arg(++m_n, 2, 10, QChar('0')).arg(nombre);
        EXPECT_TRUE(w.grab().save(kSalida + "/" + fichero)) << fichero.toStdString();
        // What the user sees is the language's own text: no designer caption (ending "_").
        QStringList disenio;
        if (w.windowTitle().endsWith(u'_'))
            disenio << w.windowTitle();
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (!c->isVisibleTo(&w))
                continue;
            QString texto;
            if (auto* l = qobject_cast<QLabel*>(c))
                texto = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(c))
                texto = b->text();
            else if (auto* g = qobject_cast<QGroupBox*>(c))
                texto = g->title();
            if (texto.endsWith(u'_'))
                disenio << c->objectName() + ": " + texto;
        }
        for (QAction* a : w.findChildren<QAction*>())
            if (a->isVisible() && a->text().endsWith(u'_'))
                disenio << a->objectName() + ": " + a->text();
        EXPECT_TRUE(disenio.isEmpty()) << fichero.toStdString() << ": " << disenio.join(" | ").toStdString();
        // Every control whole, none drawn over another, in each window as the user meets it.
        const QStringList cortados = rt::testing::controlesCortados(w);
        EXPECT_TRUE(cortados.isEmpty()) << fichero.toStdString() << ": " << cortados.join(" / ").toStdString();
        m_filas << QStringLiteral("<li><p>%1</p><img src=\"%2\"></li>").arg(nota.toHtmlEscaped(), fichero);
    }
    void tablas(const QString& nombre, const QStringList& filas)
    {
        const QString fichero = QStringLiteral("%1_%2.txt").arg(++m_n, 2, 10, QChar('0')).arg(nombre);
        QFile f(kSalida + "/" + fichero);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write((filas.join('\n') + '\n').toUtf8());
        m_filas << QStringLiteral("<li><p>Tablas de datos: <a href=\"%1\">%1</a></p></li>").arg(fichero);
    }
    void nota(const QString& texto) { m_filas << QStringLiteral("<li><p>%1</p></li>").arg(texto.toHtmlEscaped()); }
    // A picture taken outside the program (a window of another process), moved in under the
    // step's number.
    void imagen(const QString& origen, const QString& nombre, const QString& nota)
    {
        const QString destino = QStringLiteral("%1_%2.png").arg(++m_n, 2, 10, QChar('0')).arg(nombre);
        QFile::remove(kSalida + "/" + destino);
        EXPECT_TRUE(QFile::rename(origen, kSalida + "/" + destino)) << origen.toStdString();
        m_filas << QStringLiteral("<li><p>%1</p><img src=\"%2\"></li>").arg(nota.toHtmlEscaped(), destino);
    }
    // A file the program wrote, copied in under the step's number; its name in the folder.
    QString fichero(const QString& origen, const QString& nombre, const QString& nota)
    {
        const QString destino = QStringLiteral("%1_%2").arg(++m_n, 2, 10, QChar('0')).arg(nombre);
        QFile::remove(kSalida + "/" + destino);
        EXPECT_TRUE(QFile::copy(origen, kSalida + "/" + destino)) << origen.toStdString();
        m_filas << QStringLiteral("<li><p>%1: <a href=\"%2\">%2</a></p></li>").arg(nota.toHtmlEscaped(), destino);
        return kSalida + "/" + destino;
    }
    // Each page of a PDF file as a PNG picture; the number of pages.
    int paginas(const QString& pdf, const QString& nombre, const QString& nota)
    {
        const QString prefijo = QStringLiteral("%1_%2").arg(++m_n, 2, 10, QChar('0')).arg(nombre);
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf,
                                             kSalida + "/" + prefijo});
        EXPECT_TRUE(p.waitForFinished(120000)) << pdf.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QStringList hojas = QDir(kSalida).entryList({prefijo + "*.png"}, QDir::Files, QDir::Name);
        for (const QString& h : hojas)
            m_filas << QStringLiteral("<li><p>%1 (%2)</p><img src=\"%2\"></li>").arg(nota.toHtmlEscaped(), h);
        return int(hojas.size());
    }
    ~Cuaderno()
    {
        QFile f(kSalida + "/index.html");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
            return;
        f.write(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Recorrido</title></head>"
                               "<body><h1>Recorrido de un usuario nuevo</h1><ol>\n%1\n</ol></body></html>\n")
                    .arg(m_filas.join('\n'))
                    .toUtf8());
    }

private:
    int m_n = 0;
    QStringList m_filas;
};


// The user at the keyboard of an entry window: a box is filled key by key and left with
// Enter, which moves on as Tab does; buttons and options are clicked.
struct Teclado {
    VentanaEntrada& v;
    ctlTextBox* caja(int i) const { return qobject_cast<ctlTextBox*>(v.widget(QStringLiteral("txt"), i)); }
    QString texto(int i) const { return caja(i) ? caja(i)->Text() : QString(); }
    void escribir(int i, const QString& texto)
    {
        ctlTextBox* c = caja(i);
        ASSERT_TRUE(c) << "txt(" << i << ")";
        ASSERT_TRUE(c->isEnabledBox()) << "txt(" << i << ")";
        QWidget* dentro = c->inner();
        // Under a window manager the window is active once the manager has made it so.
        v.activateWindow();
        for (int ms = 0; !v.isActiveWindow() && ms < 3000; ms += 20)
            QTest::qWait(20);
        dentro->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // What the box held is selected, as entering it selects it, and the keys type over it.
        c->inner()->selectAll();
        for (const QChar ch : texto) {
            const int tecla = ch.unicode() < 128 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
            QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(dentro, &pulsada);
            QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(dentro, &soltada);
        }
        QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(dentro, &intro);
        QCoreApplication::processEvents();
        // Where the focus could not move on (no active window), the box is left as Tab leaves it.
        QWidget* foco = QApplication::focusWidget();
        if (foco && (foco == c || c->isAncestorOf(foco)))
            v.marco().txt_LostFocus(i);
    }
    // Texts typed one after the other where the focus is, from the window's first field, each
    // followed by Enter and nothing else: where Enter takes the focus decides where each goes.
    void seguido(const QStringList& textos)
    {
        v.activateWindow();
        for (int ms = 0; !v.isActiveWindow() && ms < 3000; ms += 20)
            QTest::qWait(20);
        for (const QString& texto : textos) {
            QWidget* dentro = v.focusWidget();
            ASSERT_TRUE(dentro) << "no field has the focus";
            auto* c = qobject_cast<ctlTextBox*>(dentro->parentWidget());
            for (const QChar ch : texto) {
                QKeyEvent pulsada(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
                QCoreApplication::sendEvent(dentro, &pulsada);
            }
            QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(dentro, &intro);
            QCoreApplication::processEvents();
            // Without an active window the focus moves with no focus events: the box is left as
            // Tab leaves it.
            if (c && !v.isActiveWindow())
                v.marco().txt_LostFocus(c->property("index").toInt());
        }
    }
    void pulsar(const char* nombre, int i)
    {
        auto* b = qobject_cast<QAbstractButton*>(v.widget(QString::fromLatin1(nombre), i));
        ASSERT_TRUE(b) << nombre << "(" << i << ")";
        b->click();
        QCoreApplication::processEvents();
    }
};

// The installation question, answered on the real window: shown, grabbed, the local option
// chosen and Continue pressed.
class InstalacionLocal : public IDialogosInstalacion {
public:
    explicit InstalacionLocal(Cuaderno& c) : m_c(c) {}
    int preguntas = 0;
    bool booPreguntarRed() override
    {
        ++preguntas;
        F_RED ventana;
        ventana.show();
        m_c.captura(ventana, "primera_vez_F_RED", "Primera ejecución: tipo de instalación");
        if (GestorVentanas::activo())
            sinSalida(ventana);
        auto* local = ventana.findChild<QRadioButton*>(QStringLiteral("optRed_0"));
        if (!local)
            local = ventana.optRed(0);
        local->click();
        auto* continuar = ventana.findChild<QPushButton*>(QStringLiteral("cmdContinuar"));
        EXPECT_TRUE(continuar);
        if (continuar)
            continuar->click();
        EXPECT_EQ(ventana.result(), QDialog::Accepted);
        return ventana.booRed;
    }
    std::optional<QString> strPreguntarCarpeta() override
    {
        ADD_FAILURE() << "a local installation asks for no network folder";
        return std::nullopt;
    }

private:
    // Under the window manager, with the network installation chosen: Escape, Alt+F4, a click
    // on the frame's close box and the manager's minimise leave the window open as it was; the
    // frame offers no maximise. The screen is kept in the journey's record.
    void sinSalida(F_RED& v)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&v, 5000));
        QTest::qWait(300);
        const QString acciones = GestorVentanas::acciones(v.winId());
        EXPECT_TRUE(acciones.contains("_NET_WM_ACTION_CLOSE")) << acciones.toStdString();  // managed
        EXPECT_FALSE(acciones.contains("MAXIMIZE")) << acciones.toStdString();
        v.optRed(1)->click();
        auto abierta = [&](const char* tras) {
            QTest::qWait(700);
            EXPECT_TRUE(v.isVisible() && !v.isMinimized()) << "F_RED went after " << tras;
            EXPECT_EQ(v.result(), 0) << tras;
            EXPECT_TRUE(v.optRed(1)->isChecked()) << tras;
        };
        GestorVentanas::teclas(v.winId(), QStringLiteral("Escape"));
        abierta("Escape");
        GestorVentanas::teclas(v.winId(), QStringLiteral("alt+F4"));
        abierta("Alt+F4");
        // The close box: the last button at the right end of the frame's title bar.
        const QRect marco = v.frameGeometry();
        GestorVentanas::clic(QPoint(marco.right() - 8, marco.top() + std::max(4, (v.geometry().top() - marco.top()) / 2)));
        abierta("a click on the close box");
        GestorVentanas::minimizar(v.winId());
        abierta("a minimise");
        const QString fichero = QDir(kSalida).filePath(QStringLiteral("pantalla_F_RED.png"));
        if (GestorVentanas::pantalla(fichero))
            m_c.imagen(fichero, QStringLiteral("primera_vez_F_RED_pantalla"),
                       QStringLiteral("El tipo de instalación sigue abierto tras Escape, Alt+F4, el botón de cierre y "
                                      "minimizar"));
    }
    Cuaderno& m_c;
};


// The backup's windows answered with the journey's path; the save window is first shown as
// the program shows it (its folder tree at its start folder), grabbed and cancelled.
class VentanasCopiaRecorrido : public VentanasFijas {
public:
    std::function<void(QWidget&)> alVer;
    Respuesta guardar(const QString& idioma, const QString& carpeta, const QString& archivo) override
    {
        bool visto = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QDialog*>(w);
                if (visto || !d || !d->isVisible() || d->objectName() != u"F_GUARDAR")
                    continue;
                visto = true;
                if (alVer)
                    alVer(*d);
                d->reject();
                break;
            }
        });
        vigia.start(50);
        ventanasCopiaQt()->guardar(idioma, carpeta, archivo);
        vigia.stop();
        EXPECT_TRUE(visto) << "the backup's save window did not show";
        return VentanasFijas::guardar(idioma, carpeta, archivo);
    }
    // The restore's progress window, the program's own, looked at as it opens.
    std::function<void(QWidget&)> alVerAvance;
    std::unique_ptr<ModeloAvance> avance(const QString& titulo, const QString& cancelar, std::int32_t pasos) override
    {
        auto a = ventanasCopiaQt()->avance(titulo, cancelar, pasos);
        if (auto* w = dynamic_cast<QWidget*>(a.get()); w && alVerAvance)
            alVerAvance(*w);
        return a;
    }
};

// The program's libraries, with the presentation's waits answered by the journey.
class BibliotecasRecorrido : public FabricaBibliotecasPrograma {
public:
    using FabricaBibliotecasPrograma::FabricaBibliotecasPrograma;
    std::function<void(ClsPresentacion&)> prepararPresentacion;
    std::shared_ptr<IObjetoAplicacion> crearClsPresentacion() override
    {
        auto p = FabricaBibliotecasPrograma::crearClsPresentacion();
        if (auto c = std::dynamic_pointer_cast<ClsPresentacion>(p); c && prepararPresentacion)
            prepararPresentacion(*c);
        return p;
    }
};

// The real start-up; the main window it shows grabs each modal window instead of waiting on it.
class ArranqueRecorrido : public Arranque {
public:
    ArranqueRecorrido(TESVA_MAIN& c, IDialogosInstalacion& d, Cuaderno& cuaderno) : Arranque(c, d), m_c(cuaderno) {}
    std::unique_ptr<Mdi> mdi;
    QStringList modales;

protected:
    void MostrarVentanaPrincipal() override
    {
        mdi = std::make_unique<Mdi>(m_ctx, fabricaBibliotecas);
        mdi->setStrIdioma(strIdioma());
        mdi->mostrarModal = [this](QDialog& d) {
            modales << d.objectName();
            d.show();
            // The opening notice has no caption: under a window manager, no title bar (where the
            // program's name would show) above it, only its frame.
            if (GestorVentanas::activo() && d.objectName() == u"F_ESCUDO") {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, 5000));
                QTest::qWait(300);
                const QList<int> bordes = GestorVentanas::bordes(d.winId());
                EXPECT_EQ(bordes.size(), 4);
                EXPECT_LE(bordes.value(2), bordes.value(3)) << "a title bar above the notice: "
                                                            << GestorVentanas::titulo(d.winId()).toStdString();
                // In the middle of the screen, not of the main window's size before it was
                // maximised.
                const QRect marco = GestorVentanas::marco(d.winId());
                const QPoint medio = d.screen()->availableGeometry().center();
                EXPECT_LE((marco.center() - medio).manhattanLength(), 4)
                    << "the notice's frame at " << marco.x() << "," << marco.y() << " " << marco.width() << "x"
                    << marco.height() << ", the screen's middle at " << medio.x() << "," << medio.y();
                const QString fichero = QDir::temp().filePath(QStringLiteral("escudo_pantalla.png"));
                if (GestorVentanas::pantalla(fichero))
                    m_c.imagen(fichero, QStringLiteral("F_ESCUDO_pantalla"), QStringLiteral("El aviso de entrada en la pantalla"));
            }
            m_c.captura(d, d.objectName(), QStringLiteral("Ventana %1").arg(d.objectName()));
            d.close();
        };
        mdi->resize(1024, 720);
        mdi->show();
    }

private:
    Cuaderno& m_c;
};

class Recorrido : public ::testing::Test {
protected:
    void sql(const QString& s) { ASSERT_TRUE(ctx.objBDEscritura->booEjecutarSQL(s, true, true)) << s.toStdString(); }
    // Runs a menu command that opens a window of kind W and waits on it: the step acts on the
    // window once it shows, and closes it, which ends the wait. False when none showed.
    template <class W>
    bool conVentana(const std::function<void()>& orden, const std::function<void(W&)>& paso)
    {
        bool vista = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* v = qobject_cast<W*>(w);
                if (vista || !v || !v->isVisible())
                    continue;
                vista = true;
                vigia.stop();
                paso(*v);
                break;  // the step's close may delete windows of the list
            }
        });
        vigia.start(50);
        orden();
        vigia.stop();
        return vista;
    }
    // Closes the viewer once it may be: it refuses while it reads a file (on its first activation,
    // the last one viewed). That read may be under way beneath the step that closes it (its
    // events ran the step), so the close is tried again from the event loop, never waited for.
    static void cerrarVisor(F_PANTALLA_VISOR& v)
    {
        auto* cerrar = new QTimer(&v);
        QObject::connect(cerrar, &QTimer::timeout, &v, [&v, cerrar, intentos = 0]() mutable {
            if (v.close())
                cerrar->stop();
            else if (++intentos == 400)
                ADD_FAILURE() << "the viewer still refuses to close after 20 s";
        });
        cerrar->start(50);
    }
    // A window the program shows over the main window, under a window manager: it is transient
    // for a window of the program, its frame shows its title whole and, after the user clicks
    // the main window's title bar, it is still above it. The screen is kept in the journey's
    // record. Nothing without a manager.
    void sobreLaPrincipal(QWidget& v, const QString& nombre)
    {
        if (!GestorVentanas::activo() || !mdiVisto || comprobadasSobreLaPrincipal.contains(nombre))
            return;
        comprobadasSobreLaPrincipal << nombre;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&v, 5000)) << nombre.toStdString();
        QTest::qWait(300);
        const WId dueno = GestorVentanas::transitoriaDe(v);
        EXPECT_NE(dueno, WId(0)) << nombre.toStdString() << " has no WM_TRANSIENT_FOR";
        // Its title whole on the manager's frame.
        const QString titulo = rt::testing::titleNotWhole(v);
        EXPECT_EQ(titulo, QString()) << nombre.toStdString() << ": " << titulo.toStdString();
        // The middle of the main window's title bar, at its left or its right end, where the
        // window does not cover it.
        const QRect marco = mdiVisto->frameGeometry();
        const int y = marco.top() + std::max(3, (mdiVisto->geometry().top() - marco.top()) / 2);
        QPoint punto(marco.left() + 60, y);
        if (v.frameGeometry().contains(punto))
            punto = QPoint(marco.right() - 200, y);
        // A window that covers the whole main window (maximised over it): the main window is
        // raised as from the task list instead.
        if (v.frameGeometry().contains(punto))
            GestorVentanas::elevar(mdiVisto->winId());
        else
            GestorVentanas::clic(punto);
        QTest::qWait(500);
        const QList<WId> pila = GestorVentanas::pila();
        const qsizetype arriba = pila.indexOf(v.winId()), principal = pila.indexOf(mdiVisto->winId());
        EXPECT_GE(principal, 0) << nombre.toStdString();
        EXPECT_GT(arriba, principal) << nombre.toStdString() << " went below the main window";
        const QString fichero = carpetas.file(QStringLiteral("pantalla.png"));
        if (GestorVentanas::pantalla(fichero))
            cuaderno.imagen(fichero, QStringLiteral("sobre_principal_") + nombre,
                            nombre + QStringLiteral(" sobre la ventana principal, tras un clic en el título de esta"));
        // The user goes back to the window.
        v.activateWindow();
        for (int ms = 0; !v.isActiveWindow() && ms < 2000; ms += 20)
            QTest::qWait(20);
    }
    // The save window's tree while other programs make and remove folders beside the data
    // folder: its top row, its scroll and the chosen folder stay; a click on the folder that
    // holds the chosen one chooses that one, its whole path shown.
    void arbolQuieto(F_GUARDAR& g)
    {
        QTreeView* arbol = g.Carpeta;
        const QString elegida = g.carpetaActual();
        EXPECT_EQ(elegida, rt::folders::data());
        const QModelIndex arriba = arbol->indexAt(QPoint(4, 4));
        const int desplazamiento = arbol->verticalScrollBar()->value();
        const QRect fila = arbol->visualRect(arbol->currentIndex().parent());
        const QPoint puntero(std::clamp(fila.left() + 20, 2, arbol->viewport()->width() - 2), fila.center().y());
        EXPECT_TRUE(arbol->viewport()->rect().contains(puntero));
        const QString junto = QFileInfo(elegida).path();
        for (int i = 0; i < 8; ++i)
            QDir().mkpath(junto + QStringLiteral("/.tmp_otro_%1").arg(i));
        QTest::qWait(700);
        for (int i = 0; i < 8; i += 2)
            QDir(junto + QStringLiteral("/.tmp_otro_%1").arg(i)).removeRecursively();
        QTest::qWait(1500);
        EXPECT_EQ(arbol->indexAt(QPoint(4, 4)), arriba);
        EXPECT_EQ(arbol->verticalScrollBar()->value(), desplazamiento);
        EXPECT_EQ(g.carpetaActual(), elegida);
        if (GestorVentanas::activo())
            GestorVentanas::clic(arbol->viewport()->mapToGlobal(puntero));
        else
            QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, puntero);
        QTest::qWait(300);
        EXPECT_EQ(g.carpetaActual(), junto);
        EXPECT_EQ(g.lblCarpeta->text().remove(u'\n'), junto);
        cuaderno.captura(g, "F_GUARDAR_carpeta_elegida",
                         "La copia de seguridad: carpetas creadas y borradas junto a la de datos no mueven el árbol; "
                         "un clic elige la carpeta que la contiene, con su ruta entera");
        for (int i = 1; i < 8; i += 2)
            QDir(junto + QStringLiteral("/.tmp_otro_%1").arg(i)).removeRecursively();
    }
    QPointer<QWidget> mdiVisto;  // the main window, once it shows
    QStringList comprobadasSobreLaPrincipal;
    // The print module's windows checked over the program's, under a window manager: the run is
    // started from the selection window.
    void vigilarModulo(RespuestasModulo& r, QWidget& seleccion)
    {
        if (!GestorVentanas::activo() || !mdiVisto)
            return;
        r.vigilar({mdiVisto->winId(), mdiVisto->frameGeometry(), mdiVisto->geometry().top() - mdiVisto->frameGeometry().top(),
                   seleccion.winId(), seleccion.frameGeometry()});
    }
    // The module's windows answered in a printed run, each kept in the record: the drive window
    // (its title `unidad`) and the diskette box, each once.
    void vistasModulo(RespuestasModulo& r, const QString& unidad)
    {
        QStringList titulos;
        for (const auto& v : r.vistas()) {
            if (v.respondida)
                titulos << v.titulo;
            cuaderno.imagen(v.fichero, QStringLiteral("modulo"), QStringLiteral("El módulo de impresión: ") + v.titulo);
        }
        for (const QString& n : r.notas())
            cuaderno.nota(QStringLiteral("Dueños de las ventanas del módulo: ") + n);
        for (const QString& f : r.fallos())
            ADD_FAILURE() << f.toStdString();
        if (GestorVentanas::activo()) {
            EXPECT_EQ(r.comprobadas(), titulos.size()) << titulos.join(" / ").toStdString();
        }
        EXPECT_EQ(titulos.size(), 2) << titulos.join(" / ").toStdString();
        EXPECT_EQ(titulos.value(0), unidad);
        EXPECT_TRUE(titulos.value(1).startsWith(QStringLiteral("Aten"))) << titulos.value(1).toStdString();
    }

    // The first field of the first row of a query on the data database.
    QString valor(const QString& consulta)
    {
        rt::Collection filas;
        if (!ctx.objBDEscritura->booRecuperarDatosSQL(consulta, filas, false) || filas.count() == 0)
            return QString();
        return filas.object<rt::Collection>(1)->item(1).toText().trimmed();
    }
    // The mode's pick list of a perceptor's window, opened from its button and closed: its
    // title is the list's own text in the language, in the window and in the manager's title
    // bar; its options and buttons show whole.
    void listaDeModalidades(Teclado& t, const QString& idioma)
    {
        const QString titulo = ctx.ObtenerMensaje(QStringLiteral("PAN"), 30, idioma);
        int vistas = 0;
        const auto antes = ctx.objGestorPantallas->mostrarModal;
        ctx.objGestorPantallas->mostrarModal = [&](QDialog& d) {
            ++vistas;
            d.show();
            EXPECT_EQ(d.windowTitle(), titulo);
            if (GestorVentanas::activo()) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, 5000));
                QTest::qWait(300);
                EXPECT_EQ(GestorVentanas::titulo(d.winId()), titulo);
                const QString fichero = carpetas.file(QStringLiteral("pantalla.png"));
                if (GestorVentanas::pantalla(fichero))
                    cuaderno.imagen(fichero, QStringLiteral("F_LISTA_pantalla_") + idioma,
                                    QStringLiteral("La lista de las modalidades en la pantalla, con su título"));
            }
            const QStringList cortados = rt::testing::controlesCortados(d);
            EXPECT_TRUE(cortados.isEmpty()) << idioma.toStdString() << ": " << cortados.join(" / ").toStdString();
            cuaderno.captura(d, QStringLiteral("F_LISTA_") + idioma, QStringLiteral("La lista de las modalidades"));
            d.close();
        };
        t.pulsar("cmdL", 1);
        ctx.objGestorPantallas->mostrarModal = antes;
        EXPECT_EQ(vistas, 1);
    }
    // An entry window as it opens: the step that opened it types into it and accepts it; one
    // left open is cancelled, so that its caller's wait ends.
    void atender(VentanaEntrada& v)
    {
        v.show();
        QCoreApplication::processEvents();
        sobreLaPrincipal(v, v.objectName());
        Teclado t{v};
        auto paso = std::exchange(alAbrirEntrada, {});
        EXPECT_TRUE(paso) << "a window no step expected: " << v.objectName().toStdString();
        if (paso)
            paso(t);
        clsMarcoEntrada& m = v.marco();
        if (m.booActivo) {
            ADD_FAILURE() << v.objectName().toStdString() << " is still open: "
                          << cajas->texts().join(" / ").toStdString();
            t.pulsar("cmd", 1);
            m.booActivo = false;
            v.close();
        }
    }
    // A presentation's outputs: the PDF file chosen through the options window's PDF entry (the
    // printed forms' run "forms.pdf", the Internet run's sheet "hoja.pdf"), and drive A:, whose
    // folder is the default one under the home (not there yet: the program makes it).
    QString impresora(bool impresos = true) const
    {
        return carpetas.file(impresos ? QStringLiteral("impresos/forms.pdf") : QStringLiteral("impresos/hoja.pdf"));
    }
    QString unidad() const { return carpetas.file(QStringLiteral("home/Disquetes/A")); }
    void prepararPresentacion(ClsPresentacion& p)
    {
        p.mostrarOpciones = [this](clsGesPresentacion& g) { opciones(g); };
        p.mostrarArbol = [this](clsGesPresentacion&) { ++arboles; };
        p.mostrarFichero = [this](clsGesPresentacion&, const QString& f) { ficherosMostrados << f; };
    }
    // The options of a run, filled in and accepted on the real window.
    void opciones(clsGesPresentacion& g)
    {
        F_IMPRESORA& o = g.frmImpresora();
        // The save dialog of the PDF entry, offered at every run from the file chosen last, and
        // answered with the run's file.
        o.elegirFicheroPdf = [this, &o](const QString& propuesta) {
            propuestasPdf << propuesta;
            ++dialogosPdf;
            return impresora(o.booImpresion);
        };
        QTimer::singleShot(0, &o, [this, &o] {
            if (o.booImpresion) {
                o.Txt(0)->setText(QStringLiteral("BILBO"));
                o.Txt(1)->setText(QStringLiteral("1"));
                o.Txt(2)->setText(QStringLiteral("1"));
                o.Txt(3)->setText(QStringLiteral("15/01/2004"));
            }
            // The PDF entry: the one selected on a machine without printers (its file asked for
            // on Aceptar), else chosen as a user chooses it.
            QComboBox* lista = o.cboImpresoras();
            if (lista->currentIndex() != o.indicePdf()) {
                lista->setCurrentIndex(o.indicePdf());
                emit lista->activated(o.indicePdf());
            }
            // The entry reads its name whole, in the window's language; a file chosen before (that
            // of the printed forms or of the Internet sheet) shows on its own line below, its name
            // whole, the whole path as its tip.
            EXPECT_EQ(lista->currentText(), prn::pdfEntry());
            if (!o.lblFicheroPdf()->isHidden()) {
                const QString tip = o.lblFicheroPdf()->toolTip();
                EXPECT_TRUE(tip == impresora(true) || tip == impresora(false)) << tip.toStdString();
                EXPECT_TRUE(o.lblFicheroPdf()->text().endsWith("/impresos/" + QFileInfo(tip).fileName()))
                    << o.lblFicheroPdf()->text().toStdString();
            }
            sobreLaPrincipal(o, o.booImpresion ? QStringLiteral("F_IMPRESORA_impresos") : QStringLiteral("F_IMPRESORA_internet"));
            cuaderno.captura(o, o.booImpresion ? QStringLiteral("F_IMPRESORA_impresos") : QStringLiteral("F_IMPRESORA_internet"),
                             QStringLiteral("Opciones de la presentación"));
            o.Cmd(0)->click();
            if (o.isVisible()) {
                ADD_FAILURE() << "the options were refused: " << cajas->texts().join(" / ").toStdString();
                o.Cancelar();
            }
        });
        o.Mostrar();
    }
    // The exchange files of the last run, kept under the run's name.
    void guardarIntercambio(const QString& corrida)
    {
        for (const char* f : {"KDVDAT.TXT", "KDVPAR.TXT", "KDVERR.TXT"})
            cuaderno.fichero(rt::folders::data() + "/" + f, corrida + "_" + f,
                             QStringLiteral("Fichero de intercambio (%1)").arg(corrida));
        // The records the run's barcodes carry, and the documents it printed.
        QFile pdf(rt::folders::data() + "/ModImp/KDVPDF.txt");
        registroPDF[corrida] = pdf.open(QIODevice::ReadOnly) ? pdf.readAll() : QByteArray();
        for (const QString& f : QDir(carpetas.file("impresos")).entryList({"*.pdf"}, QDir::Files))
            if (!corridaDe.contains(f))
                corridaDe[f] = corrida;
    }
    // Every PDF417 symbol of every page of a document: the symbols of a page joined in
    // segment order and exploded; one entry per page that has any.
    QList<QByteArray> codigosDeBarras(const QString& pdf)
    {
        QList<QByteArray> leidos;
        const QString base = carpetas.file("pagina");
        for (int n = 1; n <= 20; ++n) {
            QFile::remove(base + ".png");
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {"-r", "300", "-f", QString::number(n), "-l", QString::number(n), "-png", "-singlefile", pdf, base});
            const QImage imagen(base + ".png");
            if (imagen.isNull())
                break;
            const QImage gris = imagen.convertToFormat(QImage::Format_Grayscale8);
            ZXing::DecodeHints hints;
            hints.setFormats(ZXing::BarcodeFormat::PDF417);
            const ZXing::Results simbolos = ZXing::ReadBarcodes(
                {gris.constBits(), gris.width(), gris.height(), ZXing::ImageFormat::Lum, int(gris.bytesPerLine())}, hints);
            if (simbolos.empty())
                continue;
            QByteArray explotado;
            EXPECT_EQ(dcl::explode(eouttest::bytesOf(ZXing::MergeStructuredAppendSequence(simbolos)), explotado), 0)
                << pdf.toStdString() << " page " << n;
            leidos << explotado;
        }
        return leidos;
    }
    std::map<QString, QByteArray> registroPDF;
    std::map<QString, QString> corridaDe;
    int dialogosPdf = 0;
    QStringList propuestasPdf;
    QString disquete;
    QString ficheroInternet;
    int arboles = 0;
    QStringList ficherosMostrados;

    std::function<void(Teclado&)> alAbrirEntrada;
    QList<QPointer<VentanaLista>> listas;

    QStringList tablas()
    {
        return shelltest::tablasDeDatos(*ctx.objBDEscritura, {"PRESENTADOR", "PERSONAS", "DECLARANTE", "PERCEPTOR"});
    }

    Cuaderno cuaderno;
    CasaNueva carpetas;
    rt::ScopedRecordingBoxes cajas;
    TESVA_MAIN ctx;
};

TEST_F(Recorrido, UnUsuarioNuevoDeLaPrimeraEjecucionALaRestauracion)
{
    // Run under a window manager (journey_wm), the journey checks what the manager does.
    if (!qEnvironmentVariableIsEmpty("RECORRIDO_GESTOR")) {
        ASSERT_TRUE(GestorVentanas::activo()) << "no window manager on the X display";
    }
    // The program folder is the one the program finds beside itself; the user's folders are
    // the defaults under the new home.
    cuaderno.nota("Carpeta del programa: " + rt::folders::program() + "; datos: " + rt::folders::data());
    EXPECT_EQ(rt::folders::data(), carpetas.file("home/.local/share/tesva2003"));
    ASSERT_TRUE(QDir(rt::folders::data()).isEmpty() || !QDir(rt::folders::data()).exists());
    ASSERT_FALSE(QFileInfo::exists(unidad()));

    // First run: the installation question, then the main window.
    auto ventanas = std::make_shared<VentanasCopiaRecorrido>();
    ventanas->alVer = [this](QWidget& w) {
        // Some time for the tree to scroll its start folder into view.
        QTest::qWait(300);
        sobreLaPrincipal(w, QStringLiteral("F_GUARDAR"));
        cuaderno.captura(w, "F_GUARDAR", "La copia de seguridad: el árbol de carpetas en su carpeta de partida");
        arbolQuieto(*qobject_cast<F_GUARDAR*>(&w));
    };
    ventanas->alVerAvance = [this](QWidget& w) {
        sobreLaPrincipal(w, QStringLiteral("F_AVANCE_copia"));
        cuaderno.captura(w, "F_AVANCE_copia", "La recuperación de la copia de seguridad: su avance, que se puede cancelar");
    };
    QDir().mkpath(carpetas.file("copias"));
    ventanas->ruta = carpetas.file("copias/Copia.KDV");
    rt::setTabKeySender([] { rt::focusNextControl(); });
    InstalacionLocal dialogos(cuaderno);
    ArranqueRecorrido arranque(ctx, dialogos, cuaderno);
    auto bibliotecas = std::make_shared<BibliotecasRecorrido>(ctx, ventanas);
    bibliotecas->prepararPresentacion = [this](ClsPresentacion& p) { prepararPresentacion(p); };
    // The program's own wiring, then the journey's hooks on the record windows.
    auto registros = conectarPrograma(ctx, arranque, bibliotecas);
    registros->mostrarModal = [this](QDialog& d) {
        auto* v = qobject_cast<VentanaEntrada*>(&d);
        ASSERT_TRUE(v) << d.objectName().toStdString();
        atender(*v);
    };
    registros->alCrearLista = [this](VentanaLista& l) {
        listas << QPointer<VentanaLista>(&l);
        l.mostrarEntrada = [this](clsMarcoEntrada&, VentanaEntrada& v) { atender(v); };
    };
    ASSERT_TRUE(arranque.Main()) << cajas->texts().join("\n").toStdString();
    EXPECT_EQ(dialogos.preguntas, 1);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join("\n").toStdString();
    ASSERT_TRUE(arranque.mdi);
    Mdi& mdi = *arranque.mdi;
    mdiVisto = &mdi;
    EXPECT_TRUE(QFile::exists(ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura)));

    // The notice shown on the first activation, then the main window in Castilian.
    mdi.Form_Activate();
    EXPECT_TRUE(arranque.modales.contains("F_ESCUDO")) << arranque.modales.join(",").toStdString();
    cuaderno.captura(mdi, "ventana_principal_C", "Ventana principal en castellano");
    const QString tituloC = mdi.windowTitle();

    // Basque, then back.
    mdi.mnuIdEus_Click();
    EXPECT_EQ(mdi.strIdioma(), "E");
    cuaderno.captura(mdi, "ventana_principal_E", "Ventana principal en euskera");
    mdi.mnuIdCas_Click();
    EXPECT_EQ(mdi.strIdioma(), "C");
    EXPECT_EQ(mdi.windowTitle(), tituloC);
    cuaderno.tablas("tablas_primera_vez", tablas());

    // The presenter, typed into its window (opened from the menu, modal).
    cajas->clear();
    alAbrirEntrada = [&](Teclado& t) {
        EXPECT_EQ(t.v.objectName(), "F_PRESENTADOR");
        t.escribir(0, "12345678z");
        EXPECT_EQ(t.texto(0), "12345678Z");
        t.escribir(1, "arana etxeberria, jon");
        t.escribir(2, "CL");
        t.escribir(3, "KALEA NAGUSIA");
        t.escribir(4, "1");
        t.escribir(10, "BILBO");
        t.escribir(11, "48001");
        t.escribir(9, "VANT");
        EXPECT_EQ(t.texto(9), "VANTORA");
        t.pulsar("opt", 0);
        EXPECT_EQ(t.texto(13), "ARANA ETXEBERRIA JON");
        t.escribir(14, "944000000");
        cuaderno.captura(t.v, "F_PRESENTADOR", "El presentador, escrito en su ventana");
        t.pulsar("cmd", 0);
    };
    mdi.MnuPresentador_Click();
    EXPECT_FALSE(alAbrirEntrada) << "the presenter's window did not open";
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
    EXPECT_TRUE(ctx.booExistePresentador());
    cuaderno.tablas("tablas_presentador", tablas());

    // A declarant from the declarant list: New, typed, accepted.
    mdi.MnuRet_Click(1);
    ASSERT_FALSE(listas.isEmpty());
    QPointer<VentanaLista> declarantes = listas.last();
    ASSERT_TRUE(declarantes);
    EXPECT_EQ(declarantes->objectName(), "F_RETENEDOR_LISTA");
    alAbrirEntrada = [&](Teclado& t) {
        EXPECT_EQ(t.v.objectName(), "F_RETENEDOR");
        t.escribir(0, "b12345674");
        EXPECT_EQ(t.texto(0), "B12345674");
        // Enter from the NIF goes to the name below it.
        EXPECT_TRUE(t.caja(1)->isAncestorOf(t.v.focusWidget())) << "the NIF box left for another box than the name";
        t.escribir(1, "talleres orbe, s.a.");
        t.escribir(2, "CL");
        t.escribir(3, "INDUSTRIALDEA");
        t.escribir(4, "7");
        t.escribir(10, "BILBO");
        t.escribir(9, "vantora");
        t.escribir(11, "48002");
        t.pulsar("opt1", 0);
        EXPECT_EQ(t.texto(13), "ARANA ETXEBERRIA JON");
        t.pulsar("opt2", 0);
        cuaderno.captura(t.v, "F_RETENEDOR", "Un declarante nuevo, escrito en su ventana");
        t.pulsar("cmd", 0);
    };
    declarantes->boton(0)->click();
    EXPECT_FALSE(alAbrirEntrada) << "the declarant's window did not open";
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
    EXPECT_EQ(ctx.booHayRetenedores(), 1);
    cuaderno.captura(mdi, "F_RETENEDOR_LISTA", "La lista de declarantes con el nuevo");

    // Its summary: the twelve months typed in order from January, each left with Enter; each
    // lands in its month and the total is their sum.
    alAbrirEntrada = [&](Teclado& t) {
        EXPECT_EQ(t.v.objectName(), "F_DECLARACION188");
        const QStringList meses{"10", "20", "30", "40", "50", "60", "45", "40", "50", "60", "50", "40"};
        t.seguido(meses);
        for (int m = 0; m < 12; ++m)
            EXPECT_EQ(rt::val(t.texto(m + 2).remove(u'.').replace(u',', u'.')), meses[m].toDouble())
                << "month " << m + 1 << ": " << t.texto(m + 2).toStdString();
        EXPECT_NE(t.texto(14).indexOf("495"), -1) << t.texto(14).toStdString();
        cuaderno.captura(t.v, "F_DECLARACION188", "El resumen de retenciones del declarante");
        t.pulsar("cmd", 0);
    };
    declarantes->boton(3)->click();
    EXPECT_FALSE(alAbrirEntrada) << "the summary's window did not open";
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
    cuaderno.tablas("tablas_declarante", tablas());

    // Its perceptors, from the perceptor list: a negative base, a minor with the
    // representative's NIF, and one paid in kind.
    declarantes->boton(6)->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(listas.isEmpty());
    QPointer<VentanaLista> perceptores = listas.last();
    ASSERT_TRUE(perceptores);
    EXPECT_EQ(perceptores->objectName(), "F_PERCEPTOR_LISTA");
    struct Perceptor {
        const char* nif;
        const char* nombre;
        bool menor;
        const char* modalidad;
        const char* rendimientos;
        const char* porcentaje;
        const char* retencion;  // what the window works out
        const char* nota;
    };
    const Perceptor lista[] = {
        {"87654321x", "ibañez uria, jon", false, "1", "-1234,56", "0", "0", "Un perceptor con base negativa"},
        {"11111111h", "goñi echeverria, miren", true, "1", "2500", "15", "375", "Un menor, con el NIF de su representante"},
        {"99999999r", "perez perez, ana", false, "2", "800", "15", "120", "Un perceptor en especie"},
    };
    for (const Perceptor& p : lista) {
        SCOPED_TRACE(p.nif);
        alAbrirEntrada = [&](Teclado& t) {
            EXPECT_EQ(t.v.objectName(), "F_PERCEPTOR");
            if (p.menor)
                t.pulsar("chk", 0);
            t.escribir(0, QString::fromUtf8(p.nif));
            EXPECT_EQ(t.texto(0), QString::fromUtf8(p.nif).toUpper());
            t.escribir(p.menor ? 2 : 1, QString::fromUtf8(p.nombre));
            if (&p == &lista[0])
                listaDeModalidades(t, QStringLiteral("C"));
            t.escribir(3, QString::fromLatin1(p.modalidad));
            t.escribir(5, QStringLiteral("2003"));
            t.escribir(6, QString::fromLatin1(p.rendimientos));
            t.escribir(14, QString::fromLatin1(p.porcentaje));
            EXPECT_NE(t.texto(15).indexOf(QString::fromLatin1(p.retencion)), -1) << t.texto(15).toStdString();
            cuaderno.captura(t.v, QStringLiteral("F_PERCEPTOR"), QString::fromUtf8(p.nota));
            t.pulsar("cmd", 0);
        };
        perceptores->boton(0)->click();
        EXPECT_FALSE(alAbrirEntrada) << "the perceptor's window did not open";
        EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
        cajas->clear();
    }
    cuaderno.captura(mdi, "F_PERCEPTOR_LISTA", "La lista de perceptores del declarante");
    {
        // Home in the list, as the user presses it: the first record in the first row.
        ui::FlexGrid* rejilla = perceptores->listaWidget()->grdLista();
        perceptores->activateWindow();
        rejilla->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(rejilla, Qt::Key_End);
        QTest::keyClick(rejilla, Qt::Key_Home);
        QCoreApplication::processEvents();
        cuaderno.captura(mdi, "F_PERCEPTOR_LISTA_inicio", "La lista de perceptores tras pulsar Inicio");
    }
    EXPECT_EQ(valor("SELECT COUNT(*) || '|' || SUM(COD_REP) || '|' || GROUP_CONCAT(MODALIDAD, '') FROM PERCEPTOR"),
              "3|1|112");
    // The perceptor list printed on a machine without a printer (a print system of its own, with
    // no printer, where cupsd is installed): one box says why and offers the PDF file, and the file
    // the user chooses gets the list.
    {
        cupstest::CupsPrivado sinImpresoras;
        if (!sinImpresoras.available() && !prn::installedPrinterNames().isEmpty()) {
            cuaderno.nota("Lista impresa sin impresora: no se prueba (hay impresoras y no hay cupsd)");
        } else {
            prn::ScopedDialogs dialogos;
            const QString pdf = carpetas.file("home/Perceptores.pdf");
            dialogos->answers = {pdf};
            cajas->clear();
            cajas->push(rt::BoxAnswer::Yes);
            perceptores->listaWidget()->cmdImprimirLista()->click();
            QCoreApplication::processEvents();
            ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join(" / ").toStdString();
            EXPECT_TRUE(cajas->last().text.startsWith("No se puede imprimir: ")) << cajas->last().text.toStdString();
            EXPECT_TRUE(cajas->last().text.endsWith(" ¿Desea guardar el listado en un fichero PDF?"));
            cuaderno.nota("Lista de perceptores sin impresora: " + cajas->last().text);
            ASSERT_EQ(dialogos->asked.size(), 1u);
            EXPECT_EQ(dialogos->asked[0].proposal, carpetas.file("home/Listado.pdf"));
            const auto paginasLista = cupstest::leerPdf(pdf);
            ASSERT_EQ(paginasLista.size(), 1u);
            const QString leido = paginasLista[0].textos().join(u' ');
            for (const char* nombre : {"IBAÑEZ", "GOÑI", "PEREZ", "87654321X"})
                EXPECT_TRUE(leido.contains(QString::fromUtf8(nombre))) << nombre << ": " << leido.toStdString();
            EXPECT_EQ(cuaderno.paginas(cuaderno.fichero(pdf, "Perceptores.pdf", "La lista de perceptores en PDF"),
                                       "Perceptores", "La lista de perceptores impresa en PDF"),
                      1);
            cajas->clear();
        }
    }
    perceptores->boton(4)->click();
    QCoreApplication::processEvents();

    // The two lists in Basque.
    mdi.mnuIdEus_Click();
    mdi.MnuRet_Click(1);
    ASSERT_TRUE(listas.last());
    EXPECT_EQ(listas.last()->objectName(), "F_RETENEDOR_LISTA");
    cuaderno.captura(mdi, "F_RETENEDOR_LISTA_E", "La lista de declarantes en euskera");
    listas.last()->boton(6)->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(listas.last());
    EXPECT_EQ(listas.last()->objectName(), "F_PERCEPTOR_LISTA");
    cuaderno.captura(mdi, "F_PERCEPTOR_LISTA_E", "La lista de perceptores en euskera");
    alAbrirEntrada = [&](Teclado& t) {
        listaDeModalidades(t, QStringLiteral("E"));
        t.pulsar("cmd", 1);
    };
    listas.last()->boton(1)->click();
    EXPECT_FALSE(alAbrirEntrada) << "the perceptor's window did not open";
    listas.last()->boton(4)->click();
    QCoreApplication::processEvents();
    // Back in Castilian with the declarant list still open: the main window's title names it in
    // Castilian, as the list's own title does.
    mdi.mnuIdCas_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(listas.last());
    EXPECT_EQ(listas.last()->windowTitle(), "Declarantes");
    EXPECT_TRUE(mdi.windowTitle().endsWith(" - [Declarantes]")) << mdi.windowTitle().toStdString();
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();

    // The presentations, from the selection window as a user makes them: the printed forms
    // with the diskette file, then the Internet file. Each run validates the declaration first.
    QDir().mkpath(carpetas.file(QStringLiteral("impresos")));
    // The print module's windows show on the X display, as on a user's desktop.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the journey runs on an X display (scripts/xvfb.sh)";
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("QT_QPA_PLATFORM");
    RespuestasModulo respuestasModulo;
    // The key of the filing file's mark, agreed for this run.
    const QString clave = QStringLiteral("CLAVE DEL RECORRIDO");
    ASSERT_TRUE(rt::ini::writeString(TESVA_MAIN::strFicheroINI(), "Marca", "Clave", clave));
    cajas->clear();
    bool seleccionVista = false;
    QTimer guion;
    QObject::connect(&guion, &QTimer::timeout, [&] {
        if (seleccionVista)
            return;
        F_SELECCION* s = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == u"F_SELECCION")
                s = qobject_cast<F_SELECCION*>(w);
        if (!s)
            return;
        seleccionVista = true;
        guion.stop();
        sobreLaPrincipal(*s, QStringLiteral("F_SELECCION"));
        cuaderno.captura(*s, "F_SELECCION", "La ventana de selección de la presentación");
        s->cmdSelAll()->click();
        vigilarModulo(respuestasModulo, *s);
        s->cmd(1)->click();
        cuaderno.nota("Impresos y disquete: " + cajas->texts().join(" / "));
        // The run's PDF files named once, in its one box.
        EXPECT_EQ(cajas->texts(), QStringList{"Los impresos se han guardado en estos ficheros de la carpeta " +
                                              carpetas.file("impresos") + ":\n\nforms.pdf\nforms-2.pdf\nforms-3.pdf"});
        guardarIntercambio("impresos");
        disquete = cuaderno.fichero(unidad() + "/SE2003", "disquete_SE2003", "El fichero del disquete (~/Disquetes/A)");
        cuaderno.captura(*s, "F_SELECCION_tras_impresos", "Tras presentar los impresos y el disquete");
        cajas->clear();
        s->cmdSelAll()->click();
        s->cmd(2)->click();
        cuaderno.nota("Internet: " + cajas->texts().join(" / "));
        EXPECT_EQ(cajas->texts(), QStringList{"Los impresos se han guardado en estos ficheros de la carpeta " +
                                              carpetas.file("impresos") + ":\n\nhoja.pdf"});
        guardarIntercambio("internet");
        const QStringList internet = QDir(rt::folders::data() + "/Internet").entryList({"*.188"}, QDir::Files);
        EXPECT_EQ(internet.size(), 1) << internet.join(", ").toStdString();
        if (!internet.isEmpty())
            ficheroInternet = cuaderno.fichero(rt::folders::data() + "/Internet/" + internet.first(), internet.first(),
                                               "El fichero de Internet");
        cuaderno.captura(*s, "F_SELECCION_tras_internet", "Tras presentar por Internet");
        s->cmd(4)->click();
    });
    // After the Internet file the online filing prompt asks; it is grabbed and declined.
    bool korventaVista = false;
    QTimer korventa;
    QObject::connect(&korventa, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* k = qobject_cast<F_KORVENTA*>(w); k && k->isVisible() && k->booActivo) {
                korventaVista = true;
                sobreLaPrincipal(*k, QStringLiteral("F_KORVENTA"));
                cuaderno.captura(*k, "F_KORVENTA", "El aviso de la presentación por Internet");
                k->cmd(1)->click();
                break;  // the click may close windows of the list
            }
    });
    guion.start(50);
    korventa.start(50);
    mdi.mnuImpresion_Click();
    guion.stop();
    korventa.stop();
    respuestasModulo.terminar();
    qputenv("QT_QPA_PLATFORM", plataforma);
    // The print module's drive window and its diskette box, each answered once (and checked over
    // the main window under a window manager).
    vistasModulo(respuestasModulo, QStringLiteral("Unidad de salida"));
    // The save dialog at each run, from the file chosen last.
    EXPECT_EQ(dialogosPdf, 2);
    EXPECT_EQ(propuestasPdf, (QStringList{carpetas.file("home/Modelo188.pdf"), impresora()}));
    EXPECT_TRUE(korventaVista);
    EXPECT_TRUE(seleccionVista) << cajas->texts().join(" / ").toStdString();
    EXPECT_EQ(arboles, 0);
    EXPECT_TRUE(ficherosMostrados.isEmpty()) << ficherosMostrados.join(", ").toStdString();
    {
        QStringList hallados;
        QDirIterator it(carpetas.file(QString()), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            hallados << it.next();
        cuaderno.nota("Ficheros tras las presentaciones: " + hallados.join(", "));
    }
    cuaderno.tablas("tablas_presentadas", tablas());
    // The printed documents, page by page: the administration's exemplar, the labels, the
    // taxpayer's copy and the Internet run's information sheet.
    const QStringList impresos = QDir(carpetas.file("impresos")).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    EXPECT_EQ(impresos.size(), 4) << impresos.join(", ").toStdString();
    // Every barcode printed decodes to the records it carries: the run's own barcode records.
    int paginasConCodigos = 0;
    for (const QString& pdf : impresos) {
        const QByteArray& esperado = registroPDF[corridaDe[pdf]];
        for (const QByteArray& leido : codigosDeBarras(carpetas.file("impresos/" + pdf))) {
            ++paginasConCodigos;
            EXPECT_FALSE(esperado.isEmpty()) << pdf.toStdString();
            EXPECT_EQ(leido, esperado) << pdf.toStdString();
        }
    }
    EXPECT_GE(paginasConCodigos, 1);
    cuaderno.nota(QStringLiteral("Páginas con códigos de barras leídos: %1").arg(paginasConCodigos));
    for (const QString& pdf : impresos)
        EXPECT_GE(cuaderno.paginas(cuaderno.fichero(carpetas.file("impresos/" + pdf), pdf, "Impreso " + pdf),
                                   QFileInfo(pdf).baseName(), "Página de " + pdf),
                  1);

    // The diskette file equals the one written by hand from the data typed above and the
    // layouts of its records, but for the run's seal (13 characters from position 187 of the
    // declarant's record), which only has its form checked.
    {
        QFile hecho(disquete), referencia(QStringLiteral(RECORRIDO_DATOS "/SE2003"));
        ASSERT_TRUE(hecho.open(QIODevice::ReadOnly));
        ASSERT_TRUE(referencia.open(QIODevice::ReadOnly));
        QByteArray bytes = hecho.readAll();
        ASSERT_GE(bytes.size(), 199);
        const QByteArray sello = bytes.mid(186, 13);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z0-9 ]{13}$")).match(QString::fromLatin1(sello)).hasMatch())
            << sello.toStdString();
        bytes.replace(186, 13, QByteArray(13, '#'));
        EXPECT_EQ(bytes, referencia.readAll());
    }

    // The Internet file: a zip archive that unzip lists, holding one text that xmllint
    // parses as Windows-1252, whose HASH is the keyed MD5 of its content.
    ASSERT_FALSE(ficheroInternet.isEmpty());
    {
        const auto correr = [](const QString& programa, const QStringList& args, const QByteArray& entrada = {}) {
            QProcess p;
            p.start(programa, args);
            if (!entrada.isEmpty())
                p.write(entrada);
            p.closeWriteChannel();
            EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
            EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << ": " << p.readAllStandardError().toStdString();
            return p.readAllStandardOutput();
        };
        const QByteArray lista = correr(QStringLiteral("unzip"), {QStringLiteral("-l"), ficheroInternet});
        EXPECT_NE(lista.indexOf(" 1 file"), -1) << lista.toStdString();
        const QByteArray texto = correr(QStringLiteral("unzip"), {QStringLiteral("-p"), ficheroInternet});
        ASSERT_TRUE(texto.startsWith("<ENVIO>")) << texto.left(80).toStdString();
        QFile xml(kSalida + "/internet.xml");
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write(texto);
        xml.close();
        // The text has no declaration line: xmllint is told its encoding by one put before it.
        correr(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")},
               "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" + texto);
        const qsizetype desde = texto.indexOf("<R0>");
        const qsizetype hasta = texto.indexOf("</DATOS>");
        ASSERT_TRUE(desde > 0 && hasta > desde);
        const QByteArray contenido = texto.mid(desde, hasta + 8 - desde);
        const QByteArray bloque = clave.toLatin1().leftJustified(64, ' ', true);
        const QByteArray esperado = QCryptographicHash::hash(bloque + contenido, QCryptographicHash::Md5).toHex().toUpper();
        const qsizetype h = texto.indexOf("<HASH>");
        ASSERT_NE(h, -1);
        EXPECT_EQ(texto.mid(h + 6, 32), esperado);
    }
    const QStringList guardadas = tablas();
    cuaderno.tablas("tablas_con_declaracion", guardadas);

    // A backup, a change, a restore: the saved tables come back.
    cajas->clear();
    mdi.MnuHacerCopia_Click();
    ASSERT_TRUE(QFile::exists(ventanas->ruta)) << cajas->texts().join(" / ").toStdString();
    QFile::copy(ventanas->ruta, kSalida + "/Copia.KDV");
    cuaderno.captura(mdi, "tras_copia", "Tras hacer la copia de seguridad: " + cajas->texts().join(" / "));
    sql("UPDATE PERCEPTOR SET RDTOS_CAP_MOB = 99, RET_IC = 1");
    sql("UPDATE PERSONAS SET NOMBRE = 'OTRO NOMBRE' WHERE NIF = '11111111H'");
    ASSERT_NE(tablas(), guardadas);
    cuaderno.tablas("tablas_cambiadas", tablas());
    cajas->clear();
    mdi.MnuRecuperarCopia_Click();
    EXPECT_EQ(tablas(), guardadas) << cajas->texts().join(" / ").toStdString();
    EXPECT_TRUE(mdi.isEnabled());
    cuaderno.tablas("tablas_restauradas", tablas());
    cuaderno.captura(mdi, "tras_restaurar", "Tras recuperar la copia: " + cajas->texts().join(" / "));

    // The query window over the declarant.
    cajas->clear();
    {
        // Searched, then sorted by a click on the name's header, as the user does.
        QStringList ordenados;
        const bool vista = conVentana<F_CONSULTAS>([&] { mdi.mnuConsulta_Click(); }, [&](F_CONSULTAS& v) {
            sobreLaPrincipal(v, QStringLiteral("F_CONSULTAS"));
            QTest::mouseClick(v.Cmd[0], Qt::LeftButton);
            QCoreApplication::processEvents();
            cuaderno.captura(v, "consultas_busqueda", "La consulta de declarados: todos los perceptores");
            QHeaderView* h = v.Lis->header();
            const QPoint p(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, p);
            QCoreApplication::processEvents();
            for (int i = 0; i < v.Lis->topLevelItemCount(); ++i)
                ordenados << v.Lis->topLevelItem(i)->text(1);
            cuaderno.captura(v, "consultas_ordenada",
                             "La consulta ordenada con un clic en la cabecera del nombre: " + ordenados.join(", "));
            // Printed on a print system of its own whose default printer takes no jobs: the
            // other printer and the PDF file are offered, told why; the PDF dialog starts where
            // the last PDF went (the printed forms' folder).
            cupstest::CupsPrivado cups;
            if (!cups.available()) {
                cuaderno.nota("Consulta en una impresora que no admite trabajos: no se prueba (" + cups.why() + ")");
            } else {
                EXPECT_TRUE(cups.addQueue(QStringLiteral("OFICINA")) && cups.addQueue(QStringLiteral("SALA")) &&
                            cups.run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("OFICINA")}) &&
                            cups.run(QStringLiteral("cupsreject"), {QStringLiteral("OFICINA")}));
                prn::ScopedDialogs dialogos;
                const QString pdf = carpetas.file(QStringLiteral("impresos/consulta.pdf"));
                dialogos->answers = {QStringLiteral("PDF (archivo)"), pdf};
                QTest::mouseClick(v.Cmd[1], Qt::LeftButton);
                QCoreApplication::processEvents();
                ASSERT_EQ(dialogos->asked.size(), 2u);
                EXPECT_EQ(dialogos->asked[0].text, QStringLiteral("No se puede imprimir en la impresora 'OFICINA': la "
                                                                  "impresora no admite trabajos. Elija dónde imprimir:"));
                EXPECT_EQ(dialogos->asked[0].choices, (QStringList{QStringLiteral("SALA"), QStringLiteral("PDF (archivo)")}));
                EXPECT_EQ(dialogos->asked[1].proposal, carpetas.file(QStringLiteral("impresos/Consulta.pdf")));
                cuaderno.nota("Consulta impresa: " + dialogos->asked[0].text);
                const QString leido = cupstest::lineasPdf(pdf).join(u'\n');
                for (const QString& nombre : ordenados)
                    EXPECT_TRUE(leido.contains(nombre)) << nombre.toStdString() << ": " << leido.toStdString();
                EXPECT_EQ(cuaderno.paginas(pdf, "consulta_pdf", "La consulta impresa en PDF"), 1);
            }
            EXPECT_TRUE(h->isSortIndicatorShown());
            EXPECT_EQ(h->sortIndicatorSection(), 1);
            // Searched again: the rows in the search's order, and no arrow on the name's header.
            QTest::mouseClick(v.Cmd[0], Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_FALSE(h->isSortIndicatorShown());
            cuaderno.captura(v, "consultas_otra_busqueda", "La consulta buscada otra vez, en el orden de la búsqueda");
            v.close();
        });
        EXPECT_TRUE(vista) << cajas->texts().join(" / ").toStdString();
        QStringList esperados = ordenados;
        std::sort(esperados.begin(), esperados.end(), std::greater<>());
        EXPECT_EQ(ordenados.size(), 3);
        EXPECT_EQ(ordenados, esperados);
    }
    EXPECT_TRUE(mdi.isEnabled());
    cajas->clear();
    // The viewer on both filing files, each as the file the user picks (the open dialog is not
    // driven): the tree of records of each is grabbed.
    bool visorVisto = false;
    QTimer visor;
    QObject::connect(&visor, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* v = qobject_cast<F_PANTALLA_VISOR*>(w);
            if (!v || !v->isVisible() || visorVisto)
                continue;
            visorVisto = true;
            visor.stop();
            sobreLaPrincipal(*v, QStringLiteral("F_PANTALLA_VISOR"));
            for (const auto& [fichero, nombre] : {std::pair{disquete, QStringLiteral("visor_disquete")},
                                                  std::pair{ficheroInternet, QStringLiteral("visor_internet")}}) {
                // Buscar, its open dialog answered with the file.
                bool elegido = false;
                QTimer abrir;
                QObject::connect(&abrir, &QTimer::timeout, [&, fichero = fichero] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible() && !elegido) {
                            elegido = true;
                            // Typed whole into the name box, as a user may, and opened.
                            if (auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                                nombre->setText(fichero);
                            static_cast<QDialog*>(d)->accept();
                            if (d->isVisible())  // not taken: the label's check below fails
                                d->reject();
                            break;
                        }
                });
                abrir.start(50);
                v->controlador().cmd_Click(0);
                abrir.stop();
                QCoreApplication::processEvents();
                EXPECT_TRUE(elegido) << fichero.toStdString();
                EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblFichero"))->text(), fichero);
                EXPECT_GE(v->controlador().Arbol.count(), 4) << fichero.toStdString() << ": "
                                                             << cajas->texts().join(" / ").toStdString();
                cuaderno.captura(*v, nombre, "El visor sobre " + QFileInfo(fichero).fileName());
                if (nombre != u"visor_disquete")
                    continue;
                // A perceptor's record in its field window, over the viewer and inside the
                // screen, its name whole in sight.
                int nodo = -1;
                for (int i = 0; i < v->controlador().Arbol.count(); ++i)
                    if (v->controlador().Arbol.node(i).text.contains(QString::fromUtf8("GOÑI")))
                        nodo = i;
                ASSERT_GE(nodo, 0);
                v->Arbol()->setCurrentIndex(v->Arbol()->indexOf(nodo));
                bool registroVisto = false;
                QTimer registro;
                QObject::connect(&registro, &QTimer::timeout, [&] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* d = qobject_cast<F_DatoFormat*>(w); d && d->isVisible() && !registroVisto) {
                            registroVisto = true;
                            if (GestorVentanas::activo()) {
                                EXPECT_TRUE(QTest::qWaitForWindowExposed(d, 5000));
                                QTest::qWait(300);
                                EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry()));
                                EXPECT_NE(GestorVentanas::transitoriaDe(*d), WId(0));
                            }
                            ui::FlexGrid& g = *d->GridValorCampo();
                            bool nombreVisto = false;
                            for (int r = 1; r < g.rows(); ++r) {
                                const QString t = g.textMatrix(r, 2).trimmed();
                                if (!t.startsWith(QString::fromUtf8("GOÑI")))
                                    continue;
                                nombreVisto = g.textRect(r, 2).left() + g.fontMetrics().horizontalAdvance(t) <=
                                              g.viewport()->width();
                            }
                            EXPECT_TRUE(nombreVisto);
                            // Every row whole, the last one ("Blancos") too.
                            for (int r = 0; r < g.rows(); ++r) {
                                const QRect celda = g.cellRect(r, 0);
                                EXPECT_TRUE(!celda.isNull() && celda.bottom() < g.viewport()->height())
                                    << "row " << r << " '" << g.textMatrix(r, 0).toStdString() << "' cut";
                            }
                            cuaderno.captura(*d, QStringLiteral("F_DatoFormat"), QStringLiteral("Un registro de perceptor del disquete"));
                            const QString foto = carpetas.file(QStringLiteral("pantalla.png"));
                            if (GestorVentanas::activo() && GestorVentanas::pantalla(foto))
                                cuaderno.imagen(foto, QStringLiteral("F_DatoFormat_pantalla"),
                                                QStringLiteral("El registro sobre el visor, en la pantalla"));
                            d->close();
                            break;
                        }
                });
                registro.start(50);
                v->controlador().cmd_Click(1);
                registro.stop();
                EXPECT_TRUE(registroVisto) << cajas->texts().join(" / ").toStdString();
            }
            cerrarVisor(*v);
            break;  // the list was taken before the loads and the close ran events
        }
    });
    visor.start(50);
    mdi.MnuVisor_Click();
    visor.stop();
    EXPECT_TRUE(visorVisto) << cajas->texts().join(" / ").toStdString();
    EXPECT_TRUE(mdi.isEnabled());

    // The import wizard (or, where this build has none, the box that says so).
    cajas->clear();
    // The wizard is driven to its last page over the diskette file made above: the file and
    // the declarants and perceptors chosen, read, the stored records replaced; each page grabbed.
    const bool asistente = conVentana<F_IMPORTAR>([&] { mdi.MnuImportacion_Click(); }, [&](F_IMPORTAR& v) {
        sobreLaPrincipal(v, QStringLiteral("F_IMPORTAR"));
        cuaderno.captura(v, "importacion_paso0", "El asistente de importación: el fichero y los datos");
        v.txtFichero()->setText(disquete);
        v.chkDatos(0)->setChecked(true);
        v.chkDatos(1)->setChecked(true);
        v.Pulsar(1);
        QCoreApplication::processEvents();
        cuaderno.captura(v, "importacion_paso1", "El asistente: los registros leídos");
        if (v.lngPaso() == 1)
            v.Pulsar(1);
        QCoreApplication::processEvents();
        if (v.lngPaso() == 2) {
            v.opt(1)->click();
            cuaderno.captura(v, "importacion_paso2", "El asistente: cómo importar");
            v.Pulsar(1);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(v.lngPaso(), 3) << cajas->texts().join(" / ").toStdString();
        cuaderno.captura(v, "importacion_final", "El asistente en su última página: lo importado");
        v.close();
    });
    cuaderno.nota("Importar datos: " + cajas->texts().join(" / "));
    EXPECT_TRUE(asistente || cajas->count() == 1u) << cajas->texts().join(" / ").toStdString();
    for (const QString& t : cajas->texts())
        EXPECT_FALSE(t.contains("No se pudo encontrar el mensaje")) << t.toStdString();
    EXPECT_TRUE(mdi.isEnabled());
    // The same file again, in each language, adding its perceptors to those it just stored:
    // step 2 offers the choice (the declarant is held), and the last page names each perceptor
    // the program refuses as held already, with no box in the middle of the run.
    if (asistente) {
        const QList<std::pair<QString, QString>> idiomas{{"E", "Badago datu hauek dituen hartzaile bat."},
                                                         {"C", "Ya existe un perceptor con estos datos."}};
        for (const auto& [idioma, duplicado] : idiomas) {
            if (idioma == "E")
                mdi.mnuIdEus_Click();
            else
                mdi.mnuIdCas_Click();
            cajas->clear();
            QStringList nombrados;
            conVentana<F_IMPORTAR>([&] { mdi.MnuImportacion_Click(); }, [&](F_IMPORTAR& v) {
                v.txtFichero()->setText(disquete);
                v.chkDatos(0)->setChecked(true);
                v.chkDatos(1)->setChecked(true);
                v.Pulsar(1);
                QCoreApplication::processEvents();
                if (v.lngPaso() == 1)
                    v.Pulsar(1);
                QCoreApplication::processEvents();
                EXPECT_EQ(v.lngPaso(), 2) << idioma.toStdString();
                EXPECT_TRUE(v.opt(0)->isEnabled()) << idioma.toStdString();
                cuaderno.captura(v, "importacion_paso2_" + idioma,
                                 "El asistente (" + idioma + "): añadir o sustituir los perceptores del declarante");
                v.opt(0)->click();
                v.Pulsar(1);
                QCoreApplication::processEvents();
                EXPECT_EQ(v.lngPaso(), 3) << idioma.toStdString();
                for (const importacion::NoImportado& r : v.proceso().noImportados)
                    nombrados << v.proceso().strNoImportado(r);
                cuaderno.captura(v, "importacion_duplicados_" + idioma,
                                 "El asistente (" + idioma + ") en su última página: los perceptores rechazados");
                v.close();
            });
            cuaderno.nota("Importar de nuevo (" + idioma + "): " + nombrados.join(" / "));
            EXPECT_FALSE(nombrados.filter(duplicado).isEmpty()) << idioma.toStdString() << ": "
                                                                << nombrados.join(" / ").toStdString();
            EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
            EXPECT_TRUE(mdi.isEnabled());
        }
    }
    cuaderno.tablas("tablas_final", tablas());

    // ---- A long perceptor list, its query and the windows over the main window in Basque ----
    // (a block of its own: what it adds to the data it takes away again)
    {
        cajas->clear();
        const QStringList nombresOrden = {"AGIRRE PENA ANE", "AGIRRE PEÑA ANE", "AGIRRE PEO ANE", "ÁLVAREZ URIA JON",
                                          "ÑANDU URIA JON"};
        ctx.objBDEscritura->booEjecutarSQL(QStringLiteral("BEGIN"), true, true);
        for (int i = 1; i <= 300; ++i) {
            const int n = 30000000 + i;
            const QString nif = QString::number(n) + QLatin1Char("TRWAGMYFPDXBNJZSQVHLCKE"[n % 23]);
            const QString nombre = i <= nombresOrden.size() ? nombresOrden[i - 1] : QStringLiteral("PEREZ URIA ANE");
            sql(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('%1', '%2')").arg(nif, nombre));
            sql(QStringLiteral("INSERT INTO PERCEPTOR (NIF_DEC, COD_PER, NIF, COD_REP, NOMBRE_REP, PROVINCIA, "
                               "PROVINCIA_COD, MODALIDAD, EJ_DEVENGO, RDTOS_CAP_MOB, IMP_NOINT, REDUCCIONES, BASE_RET_IC, "
                               "RET, RET_IC) VALUES ('B12345674', %1, '%2', 0, '', 'VANTORA', 48, 1, 2003, 100, 0, 0, "
                               "100, 15, 15)").arg(100 + i).arg(nif));
        }
        ctx.objBDEscritura->booEjecutarSQL(QStringLiteral("COMMIT"), true, true);
        mdi.showMaximized();
        QTest::qWait(300);
        mdi.MnuRet_Click(1);
        ASSERT_TRUE(listas.last());
        listas.last()->boton(6)->click();
        QCoreApplication::processEvents();
        QPointer<VentanaLista> larga = listas.last();
        ASSERT_TRUE(larga);
        ASSERT_EQ(larga->objectName(), "F_PERCEPTOR_LISTA");
        ctrlListaWidget* control = larga->listaWidget();
        ui::FlexGrid* rejilla = control->grdLista();
        // The grid's top row is the page's first, and the page fills the grid: no blank spare
        // row above it nor below it.
        const auto comprobarPagina = [&](const QString& paso) {
            QTest::qWait(100);
            ctrlLista& c = control->lista();
            EXPECT_EQ(rejilla->topRow(), c.FirstRow()) << paso.toStdString();
            const int fila = ui::twips::toPixels(rejilla->rowHeight(0));
            const int filas = 1 + int(c.LastRow() - rejilla->topRow() + 1);
            const int libre = rejilla->viewport()->height() - filas * fila;
            EXPECT_GE(libre, 0) << paso.toStdString();
            EXPECT_LT(libre, fila) << paso.toStdString();
            EXPECT_FALSE(rejilla->textMatrix(rejilla->topRow(), 1).isEmpty()) << paso.toStdString();
        };
        comprobarPagina("al abrir");
        EXPECT_GT(control->lista().LastRow() - control->lista().FirstRow() + 1, 20);
        cuaderno.captura(mdi, "lista_larga", QStringLiteral("La lista de 303 perceptores: una página que llena su sitio"));
        larga->activateWindow();
        rejilla->setFocus(Qt::OtherFocusReason);
        for (const auto& [tecla, paso] : {std::pair{Qt::Key_PageDown, "AvPag"}, std::pair{Qt::Key_End, "Fin"},
                                          std::pair{Qt::Key_Home, "Inicio"}}) {
            QTest::keyClick(rejilla, tecla);
            comprobarPagina(QString::fromLatin1(paso));
            cuaderno.captura(mdi, QStringLiteral("lista_larga_") + QString::fromLatin1(paso),
                             QStringLiteral("La lista larga tras pulsar ") + QString::fromUtf8(paso));
        }
        // Two changes accepted as they are: the list keeps its size and its first row.
        const QSize tam = control->size();
        for (int vez = 1; vez <= 2; ++vez) {
            alAbrirEntrada = [&](Teclado& t) { t.pulsar("cmd", 0); };
            larga->boton(1)->click();
            EXPECT_FALSE(alAbrirEntrada) << "the perceptor's window did not open";
            QTest::qWait(200);
            EXPECT_EQ(control->size(), tam) << vez;
            comprobarPagina(QStringLiteral("tras modificar %1 veces").arg(vez));
        }
        cuaderno.captura(mdi, "lista_larga_modificada", QStringLiteral("La lista larga tras dos modificaciones"));
        EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();

        // The query over them: sorted by name as the lists sort (Ñ after N, accents and case
        // folded), then marked stale in light yellow once a criterion changes.
        cajas->clear();
        const bool vista = conVentana<F_CONSULTAS>([&] { mdi.mnuConsulta_Click(); }, [&](F_CONSULTAS& v) {
            QTest::mouseClick(v.Cmd[0], Qt::LeftButton);
            QCoreApplication::processEvents();
            QHeaderView* h = v.Lis->header();
            const QPoint p(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2);
            for (int vez = 0; vez < 2; ++vez) {  // descending, then ascending
                QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, p);
                QCoreApplication::processEvents();
            }
            QStringList vistos;
            for (int i = 0; i < v.Lis->topLevelItemCount(); ++i)
                if (nombresOrden.contains(v.Lis->topLevelItem(i)->text(1)))
                    vistos << v.Lis->topLevelItem(i)->text(1);
            EXPECT_EQ(vistos, nombresOrden);
            v.Lis->scrollToTop();
            cuaderno.captura(v, "consultas_orden_n", "La consulta ordenada por el nombre: " + vistos.join(", "));
            QLineEdit* caja = v.Txt[2]->inner();
            caja->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(caja, Qt::Key_A);
            QCoreApplication::processEvents();
            const QImage imagen = v.Lis->viewport()->grab().toImage();
            EXPECT_EQ(imagen.pixelColor(imagen.width() / 2, imagen.height() - 4), QColor(255, 255, 192));
            cuaderno.captura(v, "consultas_antigua", "La consulta tras escribir en un criterio: la lista en amarillo claro");
            v.close();
        });
        EXPECT_TRUE(vista) << cajas->texts().join(" / ").toStdString();
        larga->boton(4)->click();
        QCoreApplication::processEvents();
        sql(QStringLiteral("DELETE FROM PERCEPTOR WHERE COD_PER > 100"));
        sql(QStringLiteral("DELETE FROM PERSONAS WHERE NIF LIKE '3000%'"));
        for (auto& l : listas)
            if (l)
                l->close();
        QCoreApplication::processEvents();

        // The libraries' windows in Basque, each over the main window.
        mdi.mnuIdEus_Click();
        const auto enEuskera = [&](const QString& nombre, QWidget& v) {
            sobreLaPrincipal(v, nombre + QStringLiteral("_E"));
            cuaderno.captura(v, nombre + QStringLiteral("_E"), nombre + QStringLiteral(" en euskera"));
        };
        EXPECT_TRUE(conVentana<F_CONSULTAS>([&] { mdi.mnuConsulta_Click(); }, [&](F_CONSULTAS& v) {
            QTest::mouseClick(v.Cmd[0], Qt::LeftButton);
            enEuskera(QStringLiteral("F_CONSULTAS"), v);
            v.close();
        }));
        EXPECT_TRUE(conVentana<F_PANTALLA_VISOR>([&] { mdi.MnuVisor_Click(); }, [&](F_PANTALLA_VISOR& v) {
            enEuskera(QStringLiteral("F_PANTALLA_VISOR"), v);
            cerrarVisor(v);
        }));
        EXPECT_TRUE(conVentana<F_IMPORTAR>([&] { mdi.MnuImportacion_Click(); }, [&](F_IMPORTAR& v) {
            enEuskera(QStringLiteral("F_IMPORTAR"), v);
            v.close();
        }));
        {
            // The printed forms presented in Basque: the print module's windows in Basque, checked
            // over the main window under a window manager as in Castilian.
            qunsetenv("QT_QPA_PLATFORM");
            RespuestasModulo modulo;
            EXPECT_TRUE(conVentana<F_SELECCION>([&] { mdi.mnuImpresion_Click(); }, [&](F_SELECCION& v) {
                enEuskera(QStringLiteral("F_SELECCION"), v);
                v.cmdSelAll()->click();
                vigilarModulo(modulo, v);
                v.cmd(1)->click();
                cuaderno.captura(v, "F_SELECCION_tras_impresos_E", "Tras presentar los impresos en euskera");
                v.cmd(4)->click();
            }));
            modulo.terminar();
            qputenv("QT_QPA_PLATFORM", plataforma);
            vistasModulo(modulo, QStringLiteral("Irteera-unitatea"));
        }
        mdi.mnuIdCas_Click();
        EXPECT_TRUE(mdi.isEnabled());
        cuaderno.nota(QStringLiteral("Ventanas en euskera: ") + cajas->texts().join(" / "));
        if (GestorVentanas::activo()) {
            for (const char* v : {"F_PRESENTADOR", "F_RETENEDOR", "F_PERCEPTOR", "F_SELECCION", "F_IMPRESORA_impresos",
                                  "F_KORVENTA", "F_GUARDAR", "F_CONSULTAS", "F_PANTALLA_VISOR", "F_IMPORTAR",
                                  "F_CONSULTAS_E", "F_PANTALLA_VISOR_E", "F_IMPORTAR_E", "F_SELECCION_E"})
                EXPECT_TRUE(comprobadasSobreLaPrincipal.contains(QString::fromLatin1(v))) << v;
        }
    }

    mdi.close();
    QCoreApplication::processEvents();
}

} // namespace
