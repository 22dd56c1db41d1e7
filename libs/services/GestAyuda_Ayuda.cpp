#include "GestAyuda_Ayuda.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>

namespace GestAyuda {

namespace {
std::function<bool(const QUrl&)>& navegador()
{
    static std::function<bool(const QUrl&)> f;
    return f;
}

// Result codes of the original shell call that the texts below answer.
constexpr int kFicheroNoEncontrado = 2;
constexpr int kSinAsociacion = 31;
constexpr int kExito = 42;

// The help window: a page browser that Esc closes, as it closes the program's other windows.
class VentanaAyuda : public QTextBrowser {
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(e);
    }
};

// Shows the page in the program's own help window, one for the run, brought forward when
// it is already open.
bool mostrarEnVentana(const QUrl& url)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QTextBrowser* ventana = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == clsGestorAyuda::kVentana)
            ventana = qobject_cast<QTextBrowser*>(w);
    if (!ventana) {
        ventana = new VentanaAyuda;
        ventana->setObjectName(clsGestorAyuda::kVentana);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->setOpenExternalLinks(false);
        ventana->resize(800, 600);
        QObject::connect(ventana, &QTextBrowser::sourceChanged, ventana, [ventana] {
            const QString titulo = ventana->documentTitle();
            ventana->setWindowTitle(titulo.isEmpty() ? rt::applicationTitle() : titulo);
        });
    }
    ventana->setSource(url);
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
    return true;
}

int abrir(const QUrl& url)
{
    if (!QFileInfo::exists(url.toLocalFile()))
        return kFicheroNoEncontrado;
    // The address goes to the browser as one argument; no shell and no command line.
    const bool ok = navegador() ? navegador()(url) : QDesktopServices::openUrl(url);
    // Without a program for web pages on the desktop the page is shown by the program itself.
    return ok || mostrarEnVentana(url) ? kExito : kSinAsociacion;
}
} // namespace

void clsGestorAyuda::fijarNavegador(std::function<bool(const QUrl&)> p_Abrir)
{
    navegador() = std::move(p_Abrir);
}

QUrl clsGestorAyuda::urlPagina(const QString& p_strRuta, const QString& p_strNombre, const QString& p_strIdioma,
                               const QString& p_strMarcador)
{
    QUrl url = QUrl::fromLocalFile(p_strRuta + u'/' + p_strNombre + u'_' + p_strIdioma + QStringLiteral(".HTML"));
    if (!rt::trim(p_strMarcador).isEmpty())
        url.setFragment(p_strMarcador, QUrl::DecodedMode);
    return url;
}

QString clsGestorAyuda::textoResultado(int c)
{
    switch (c) {
    case 2: return QStringLiteral("File not found");
    case 3: return QStringLiteral("Path not found");
    case 5: return QStringLiteral("Access denied");
    case 8: return QStringLiteral("Out of memory");
    case 11: return QStringLiteral("Invalid EXE file or error in EXE image");
    case 26: return QStringLiteral("A sharing violation occurred");
    case 27: return QStringLiteral("Incomplete or invalid file association");
    case 28: return QStringLiteral("DDE Time out");
    case 29: return QStringLiteral("DDE transaction failed");
    case 30: return QStringLiteral("DDE busy");
    case 31: return QStringLiteral("No association for file extension");
    case 32: return QStringLiteral("DLL not found");
    default: return QStringLiteral("Unknown error");
    }
}

void clsGestorAyuda::Ayuda(const QString& p_strRuta, const QString& p_strNombre, const QString& p_strIdioma,
                           const QString& p_strMarcador)
{
    rt::trap(QStringLiteral("Gestor Ayuda"), [&] {
        const int codigo = abrir(urlPagina(p_strRuta, p_strNombre, p_strIdioma, p_strMarcador));
        if (codigo <= 32)
            rt::showBox(textoResultado(codigo), rt::BoxKind::None, QString());
    });
}

void clsGestorAyuda::MostrarAyuda(const QString& p_strNombre, const QString& p_strIdioma, const QString& p_strMarcador)
{
    try {
        Ayuda(strRuta, p_strNombre, p_strIdioma, p_strMarcador);
    } catch (...) {
    }
}

} // namespace GestAyuda
