/*
 * Asks whether to open a login page in the browser and holds the caller until there is an answer.
 * booConectarKorventa reads the settings, shows the window and lets events run until booActivo
 * goes false, then returns booSiPulsado. The two buttons and Escape end in cmd_Click, which also
 * saves whether to ask again; the close box goes through closeEvent and reject and saves nothing.
 * Closing only hides the window, so the object stays with its owner.
 */
#include "F_KORVENTA.h"

#include "BFG_FIC.h"
#include "B_Utilidades_Comun.h"
#include "forms/Events.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QUrl>

namespace {
int px(int twips) { return ui::twips::toPixels(twips); }
const QString kSeccion = QStringLiteral("Korventa");
QString leer(const QString& fichero, const char* clave, const QString& defecto)
{
    return rt::ini::readString(fichero, kSeccion, QString::fromLatin1(clave), defecto, 256);
}
} // namespace

QString F_KORVENTA::strDireccionCastellano() { return QStringLiteral("https://korventa.orbeldia.eus/acceso?idioma=es"); }
QString F_KORVENTA::strDireccionEuskera() { return QStringLiteral("https://korventa.orbeldia.eus/acceso?idioma=eu"); }

F_KORVENTA::F_KORVENTA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_KORVENTA"));
    setWindowTitle(QStringLiteral("Korventa"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // The design font (8 points at 96 dpi), so that the texts fit the controls as placed.
    QFont fuente = font();
    fuente.setPixelSize(11);
    setFont(fuente);
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel and the window is 460 by 179
    // pixels.
    setFixedSize(px(6900), px(2685));
    m_strFichero = strComponerRuta(rt::folders::config(), QStringLiteral("KORVENTA.INI"));
    m_strPregunta = QStringLiteral(u"¿Desea Acceder a la página de Korventa para realizar la transmisión de la declaración?");
    m_strCheck = QStringLiteral("No volver a preguntar.");
    m_strAviso = QStringLiteral("Para transmitir por Internet, debe estar dado de alta en el sistema Korventa");
    m_strWWWCas = strDireccionCastellano();
    m_strWWWEus = strDireccionEuskera();
    // fromUserInput also accepts an address without a scheme, which can happen because WWWCas and
    // WWWEus may come from the configuration file.
    abrirDireccion = [](const QString& direccion) {
        return QDesktopServices::openUrl(QUrl::fromUserInput(direccion));
    };

    m_img = new QLabel(this);
    m_img->setGeometry(px(240), px(540), px(480), px(480));
    m_img->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(px(480), px(480)));
    m_lblPregunta = new QLabel(this);
    m_lblPregunta->setObjectName(QStringLiteral("lblPregunta"));
    m_lblPregunta->setGeometry(px(810), px(510), px(5625), px(495));
    m_lblPregunta->setAlignment(Qt::AlignCenter);
    m_lblPregunta->setWordWrap(true);
    QFont negrita = m_lblPregunta->font();
    negrita.setBold(true);
    m_lblPregunta->setFont(negrita);
    m_lblAviso = new QLabel(this);
    m_lblAviso->setObjectName(QStringLiteral("lblAviso"));
    m_lblAviso->setGeometry(px(810), px(1200), px(5625), px(400));
    m_lblAviso->setAlignment(Qt::AlignCenter);
    m_lblAviso->setWordWrap(true);
    const int left[2] = {2220, 3870};
    for (int i = 0; i < 2; ++i) {
        m_cmd[i] = new QPushButton(this);
        m_cmd[i]->setGeometry(px(left[i]), px(1650), px(1125), px(465));
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    m_cmd[0]->setDefault(true);
    m_chk = new QCheckBox(this);
    m_chk->setObjectName(QStringLiteral("chk"));
    // The box carries no text; its caption is the separate label m_lblCheck. With the four extra
    // pixels it runs, at 96 dpi, from 12 to 29, just short of the label at 30.
    m_chk->setGeometry(px(180), px(2250), px(195) + 4, px(225));
    m_lblCheck = new QLabel(this);
    m_lblCheck->setObjectName(QStringLiteral("lblCheck"));
    m_lblCheck->setGeometry(px(450), px(2280), px(3045), px(195));
    // A QLabel has no click signal, so eventFilter watches its mouse events instead.
    m_lblCheck->installEventFilter(this);
}

F_KORVENTA::~F_KORVENTA() = default;

QString F_KORVENTA::strDireccionActual() const { return m_strIdioma == u"E" ? m_strWWWEus : m_strWWWCas; }

// Everything runs inside ignoreErrors, so an error before the last step gives false. Empty
// arguments keep the texts and the file set in the constructor. The file must be settled first,
// because the settings are read from it.
bool F_KORVENTA::booConectarKorventa(const QString& p_strIdioma, const QString& p_strMensajePregunta,
                                     const QString& p_strMensajeCheck, const QString& p_strMensajeAviso,
                                     const QString& p_strFicheroConfiguracion)
{
    bool resultado = false;
    rt::ignoreErrors([&] {
        if (!p_strFicheroConfiguracion.isEmpty())
            m_strFichero = p_strFicheroConfiguracion;
        // Only E, in either case and with or without spaces around it, selects Basque; any other
        // value, empty included, becomes C.
        m_strIdioma = rt::ucase(rt::trim(p_strIdioma)) == u"E" ? QStringLiteral("E") : QStringLiteral("C");
        if (!p_strMensajePregunta.isEmpty())
            m_strPregunta = p_strMensajePregunta;
        if (!p_strMensajeCheck.isEmpty())
            m_strCheck = p_strMensajeCheck;
        if (!p_strMensajeAviso.isEmpty())
            m_strAviso = p_strMensajeAviso;
        m_booMostrarCheck = rt::ucase(rt::trim(leer(m_strFichero, "MostrarCheck", QStringLiteral("S")))) == u"S";
        // Any value but S, such as the N that cmd_Click writes, ends the lambda before the window
        // is loaded, with resultado still false.
        const QString mostrar = rt::ucase(rt::trim(leer(m_strFichero, "Mostrar", QStringLiteral("S"))));
        // The address held so far is passed as the default, so a file without the key keeps the
        // built-in page.
        m_strWWWCas = rt::trim(leer(m_strFichero, "WWWCas", m_strWWWCas));
        m_strWWWEus = rt::trim(leer(m_strFichero, "WWWEus", m_strWWWEus));
        booSiPulsado = false;
        if (mostrar != u"S")
            return;
        Form_Load();
        show();
        raise();
        // Runs before the wait: a callback that answers here clears booActivo, and the loop below
        // is then not entered.
        if (alMostrar)
            alMostrar(*this);
        // show() returns at once, so this loop is what holds the caller. Events must run inside
        // it, or no click could ever clear booActivo.
        while (booActivo)
            ui::waitLettingEventsRun(50);
        resultado = booSiPulsado;
    });
    return resultado;
}

void F_KORVENTA::Form_Load()
{
    // Each step has its own try: a failure shows its description in a box and the later steps
    // still run.
    auto paso = [](auto&& cuerpo) {
        try {
            cuerpo();
        } catch (...) {
            rt::showBox(rt::currentError().description, rt::BoxKind::None, QString());
        }
    };
    paso([&] {
        m_lblPregunta->setText(m_strPregunta);
        m_lblCheck->setText(m_strCheck);
    });
    paso([&] {
        const bool cas = m_strIdioma == u"C";
        m_cmd[0]->setText(cas ? QStringLiteral(u"&Sí") : QStringLiteral("&Bai"));
        m_cmd[1]->setText(cas ? QStringLiteral("&No") : QStringLiteral("&Ez"));
    });
    paso([&] {
        m_chk->setVisible(m_booMostrarCheck);
        m_lblCheck->setVisible(m_booMostrarCheck);
    });
    paso([&] { m_lblAviso->setText(m_strAviso); });
}

void F_KORVENTA::cmd_Click(int p_intIndex)
{
    // A click that arrives once the window has closed must not open the page or write the setting
    // again.
    if (!booActivo)
        return;
    if (p_intIndex == 0) {
        // The window stays on top of others, so it is hidden first to keep it from covering the
        // browser or the box below.
        hide();
        rt::trap(QStringLiteral("Abrir con programa asociado"), [&] {
            const QString direccion = strDireccionActual();
            if (abrirDireccion && !abrirDireccion(direccion))
                rt::showBox((m_strIdioma == u"E"
                                 ? QStringLiteral("Ez da web nabigatzailerik aurkitu. Ireki helbide hau nabigatzaile "
                                                  "batean:\n")
                                 : QStringLiteral(u"No se ha encontrado ningún navegador de Internet. Abra esta "
                                                  u"dirección en un navegador:\n"))
                                + direccion,
                            rt::BoxKind::Exclamation, windowTitle());
        });
        QThread::msleep(100);
        // Set even when the opener failed and the address was shown in a box: it records the
        // choice, not that a page opened.
        booSiPulsado = true;
    }
    rt::ignoreErrors([&] {
        // The tick is saved with either answer. Ticked, it writes Mostrar=N and the next call
        // returns without asking; a write error is ignored so that the window still closes.
        rt::ini::writeString(m_strFichero, kSeccion, QStringLiteral("Mostrar"),
                             m_chk->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
    });
    Descargar();
}

void F_KORVENTA::Descargar()
{
    booActivo = false;
    hide();
}

void F_KORVENTA::closeEvent(QCloseEvent* e)
{
    // On a visible dialog the base class calls reject(), which ends in Descargar and hides the
    // window.
    booActivo = false;
    QDialog::closeEvent(e);
}

void F_KORVENTA::reject()
{
    // The close box unloads without an answer.
    Descargar();
}

void F_KORVENTA::keyPressEvent(QKeyEvent* e)
{
    // Escape is the No button.
    if (e->key() == Qt::Key_Escape) {
        // QDialog would answer Escape with reject(), which closes without saving the tick.
        cmd_Click(1);
        return;
    }
    QDialog::keyPressEvent(e);
}

bool F_KORVENTA::eventFilter(QObject* o, QEvent* e)
{
    // Toggles the box as if the label were its own caption; the event then goes on to the base
    // class.
    if (o == m_lblCheck && e->type() == QEvent::MouseButtonRelease)
        m_chk->setChecked(!m_chk->isChecked());
    return QDialog::eventFilter(o, e);
}
