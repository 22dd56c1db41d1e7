/*
 * Runs the uninstaller from settings to launch. Main reads the INI file, checks that the log and
 * the removal tool exist, then goes through the two callbacks of Entorno: one asks the user, the
 * other starts the tool. entornoQt supplies the callbacks, built on the F_DESINST dialog and a
 * detached QProcess. The dialog hands its answer back through booDesinstalar, which is read once
 * exec has returned.
 */
#include "B_DESINSTALADOR.h"

#include "BFG_FIC.h"
#include "BFG_FINI.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>

namespace {
const QString kTitulo = QStringLiteral("Desinstalador");

void mensaje(const QString& texto)
{
    rt::showBox(texto, rt::BoxKind::Information, kTitulo);
}

// Takes position and size in twips, the unit of the numbers in the dialog's layout, and converts
// each one to pixels separately.
void situar(QWidget* w, int x, int y, int ancho, int alto)
{
    using ui::twips::toPixels;
    w->setGeometry(toPixels(x), toPixels(y), toPixels(ancho), toPixels(alto));
}
} // namespace

namespace B_DESINSTALADOR {

QString strComponerComandoDesinstalacion(const QString& remover, const QString& log, std::int16_t numero)
{
    QString c = QLatin1Char('"') + remover + QLatin1Char('"') + QLatin1Char(' ') + QStringLiteral("-n ")
                + QLatin1Char('"') + log + QLatin1Char('"') + QLatin1Char(' ');
    // With tool T and log L, number 0 gives "T" -n "L" and a trailing blank; number 3 adds -e 3 -f
    // after that blank.
    if (numero != 0)
        c += QStringLiteral("-e ") + QString::number(numero) + QStringLiteral(" -f");
    return c;
}

bool Main(const Entorno& entorno)
{
    // Stays false on every early return below, so the caller can tell a finished launch from a
    // refusal or missing settings.
    bool lanzado = false;
    rt::trap(kTitulo, [&] {
        const QString ini = strComponerRuta(rt::folders::program(), QStringLiteral("Desinstalar.Ini"));
        // Started outside an installation (from a build, say): no settings at all.
        if (!booExisteFichero(ini)) {
            mensaje(QStringLiteral("Este programa desinstala una instalación hecha con «cmake --install». "
                                   "No se ha encontrado ninguna en '") +
                    rt::folders::program() + QStringLiteral("'."));
            return;
        }
        const QString seccion = QStringLiteral("Configuracion");
        const QString log = strLeerValorINI(ini, seccion, QStringLiteral("AppRemovalLog"), QString());
        const QString remover = strLeerValorINI(ini, seccion, QStringLiteral("AppRemovalExe"), QString());
        const QString aplicacion = strLeerValorINI(ini, seccion, QStringLiteral("Aplicacion"), QString());
        // Both paths are needed to go on. The application title is not checked, because it is only
        // shown in the confirmation window.
        if (log.isEmpty() || remover.isEmpty()) {
            mensaje(QStringLiteral("No se pueden recuperar los parámetros de desinstalación"));
            return;
        }
        if (!booExisteFichero(log)) {
            mensaje(QStringLiteral("No se encuentra '") + log + QStringLiteral("'."));
            return;
        }
        if (!booExisteFichero(remover)) {
            mensaje(QStringLiteral("No se encuentra '") + remover + QStringLiteral("'."));
            return;
        }
        if (!entorno.confirmar(aplicacion))
            return;
        // The command line as the tool documents it; started from its arguments, so that no
        // character of the paths can change what runs.
        const QString comando = strComponerComandoDesinstalacion(remover, log, 0);
        Q_UNUSED(comando);
        using rt::folders::Kind;
        using rt::folders::where;
        const QStringList carpetas{QStringLiteral("TESVA_DATA_DIR=") + where(Kind::Data),
                                   QStringLiteral("TESVA_CONFIG_DIR=") + where(Kind::Config),
                                   QStringLiteral("TESVA_WINDOWS_DIR=") + where(Kind::Windows),
                                   QStringLiteral("TESVA_SYSTEM_DIR=") + where(Kind::System)};
        // The throw leaves the lambda before lanzado is set, so a failed start is not reported as
        // a launch.
        if (!entorno.lanzar(remover, {QStringLiteral("-n"), log}, carpetas))
            rt::throwError(rt::errFileNotFound);
        lanzado = true;
    });
    return lanzado;
}

Entorno entornoQt()
{
    Entorno e;
    e.confirmar = [](const QString& titulo) {
        F_DESINST f;
        // Must be set before exec, because showEvent copies it into the title label.
        f.strTitulo = titulo;
        f.exec();
        // The flag carries the answer, not the result of exec: all three buttons end in close(),
        // which does not tell them apart.
        return f.booDesinstalar;
    };
    e.lanzar = [](const QString& programa, const QStringList& argumentos, const QStringList& variables) {
        QProcess p;
        p.setProgram(programa);
        p.setArguments(argumentos);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // Splits at the first equals sign only: "A=b=c" gives the name A and the value b=c. An
        // inherited variable of the same name is replaced.
        for (const QString& v : variables)
            entorno.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(entorno);
        // The detached process outlives both the local QProcess and this program.
        return p.startDetached();
    };
    return e;
}

} // namespace B_DESINSTALADOR

F_DESINST::F_DESINST(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DESINST"));
    setWindowTitle(QStringLiteral("Desinstalador de Aplicaciones"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::twips::toPixels(4215), ui::twips::toPixels(4755));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    // The order matters: each row's index becomes its index in lbl, and showEvent writes the title
    // into lbl[1]. Positions and sizes are in twips.
    const struct {
        const char* texto;
        double puntos;
        QColor color;
        int x, y, ancho, alto;
    } etiquetas[3] = {
        {"Se quitará el programa instalado. Sus datos y su configuración se conservan. ¿Desea continuar?", 12,
         QColor(0xC0, 0, 0), 210, 1920, 3855, 1335},
        {"Título de la aplicación", 13.5, QColor(0x40, 0x40, 0x40), 120, 780, 3975, 1005},
        {"Orbeldia", 13.5, QColor(0x40, 0x40, 0x40), 60, 90, 4125, 375},
    };
    for (int i = 0; i < 3; ++i) {
        lbl[i] = new QLabel(QString::fromUtf8(etiquetas[i].texto), this);
        lbl[i]->setObjectName(QStringLiteral("lbl_%1").arg(i));
        lbl[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lbl[i]->setWordWrap(true);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(etiquetas[i].puntos);
        f.setBold(true);
        lbl[i]->setFont(f);
        QPalette lp = lbl[i]->palette();
        lp.setColor(QPalette::WindowText, etiquetas[i].color);
        lbl[i]->setPalette(lp);
        situar(lbl[i], etiquetas[i].x, etiquetas[i].y, etiquetas[i].ancho, etiquetas[i].alto);
    }
    const char* botones[3] = {"&Sí", "&No", "&Cancelar"};
    for (int i = 0; i < 3; ++i) {
        cmd[i] = new QPushButton(QString::fromUtf8(botones[i]), this);
        cmd[i]->setObjectName(QStringLiteral("cmd_%1").arg(i));
        // The left edges fall at 120, 1500 and 2880 twips; the last button ends at 4125, inside
        // the window's width of 4215.
        situar(cmd[i], 120 + 1380 * i, 4050, 1245, 495);
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked. Only button 0 sets the flag, and it does so before close() ends exec.
        connect(cmd[i], &QPushButton::clicked, this, [this, i] {
            booDesinstalar = false;
            if (i == 0)
                booDesinstalar = true;
            close();
        });
    }
    // Esc presses "&No"; closing the window leaves booDesinstalar false.
}

void F_DESINST::showEvent(QShowEvent* e)
{
    // Replaces the placeholder text from the constructor, which runs before the caller can assign
    // strTitulo.
    lbl[1]->setText(strTitulo);
    QDialog::showEvent(e);
}
