#include "F_IMPRESORA.h"

#include "BFG_FIC.h"
#include "B_Utilidades_Comun.h"
#include "clsValFecha.h"
#include "forms/Twips.h"
#include "printer/Job.h"
#include "printer/Printer.h"
#include "printer/PrintSystem.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "ui/WindowOwner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace {
int px(int twips) { return ui::twips::toPixels(twips); }
const QString kFichero = QStringLiteral("KDV.INI");
const QString kSeccion = QStringLiteral("OPCIONES IMPRESION");
const char* const kClaves[] = {"LOC", "FEC", "IMP", "INT", "ADM", "FIN", "APL", "DEU", "SUS", "COM"};
const char* const kIniciales[] = {"", "", "", "1", "1", "", "N", "N", " ", " "};
QString numeroComoTexto(const QString& texto) { return QString::number(qint64(rt::val(texto))); }

// The printer box shows a name longer than itself shortened in the middle ("HP_Laser…Planta_2"),
// so that its end still tells printers apart; its list shows every name whole.
class CajaRecortada : public QProxyStyle {
public:
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (const auto* caja = qstyleoption_cast<const QStyleOptionComboBox*>(o); caja && e == CE_ComboBoxLabel) {
            QStyleOptionComboBox corta(*caja);
            const QRect campo = subControlRect(CC_ComboBox, caja, SC_ComboBoxEditField, w);
            corta.currentText = caja->fontMetrics.elidedText(caja->currentText, Qt::ElideMiddle, campo.width() - 4);
            QProxyStyle::drawControl(e, &corta, p, w);
            return;
        }
        QProxyStyle::drawControl(e, o, p, w);
    }
};
} // namespace

F_IMPRESORA::F_IMPRESORA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_IMPRESORA"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // "Small Fonts" 6.75 points: about 9 pixels at 96 dpi, whatever face stands in for it.
    QFont pequena(QStringLiteral("Small Fonts"));
    pequena.setPixelSize(10);
    setFont(pequena);
    for (int i = 0; i < 10; ++i)
        m_colOpciones.add(QString::fromLatin1(kIniciales[i]), QString::fromLatin1(kClaves[i]));
    impresoras = [this] {
        const prn::PrinterList lista = prn::printSystem().printers();
        m_strFalloSistema = lista.error;
        return lista.names;
    };
    impresoraPredeterminada = [] { return prn::currentPrinterName(); };
    elegirFicheroPdf = [this](const QString& propuesta) { return prn::dialogs().pdfFile(windowTitle(), propuesta); };

    for (int i = 0; i < 4; ++i) {
        m_fra[i] = new QGroupBox(this);
        m_fra[i]->setObjectName(QStringLiteral("Fra%1").arg(i));
    }
    m_fra[0]->setGeometry(px(60), px(60), px(4545), px(1485));
    m_fra[1]->setGeometry(px(60), px(60), px(4545), px(1485));
    for (int i = 0; i < 6; ++i)
        m_lbl[i] = new QLabel(i == 5 ? m_fra[1] : m_fra[0]);
    struct Caja { int x, y, w, h, max; };
    const Caja cajas[4] = {{1260, 450, 2745, 240, 20}, {2550, 810, 630, 240, 2}, {2550, 1095, 645, 240, 2},
                           {270, 450, 930, 240, 10}};
    for (int i = 0; i < 4; ++i) {
        m_txt[i] = new QLineEdit(m_fra[0]);
        m_txt[i]->setObjectName(QStringLiteral("Txt%1").arg(i));
        m_txt[i]->setGeometry(px(cajas[i].x), px(cajas[i].y), px(cajas[i].w), px(cajas[i].h) + 4);
        m_txt[i]->setMaxLength(cajas[i].max);
        m_txt[i]->installEventFilter(this);
    }
    m_txt[1]->setAlignment(Qt::AlignCenter);
    m_txt[2]->setAlignment(Qt::AlignCenter);
    m_lbl[0]->setGeometry(px(1260), px(240), px(2745), px(195));
    m_lbl[3]->setGeometry(px(270), px(240), px(930), px(195));
    m_lbl[1]->setGeometry(px(270), px(840), px(2200), px(195));
    m_lbl[2]->setGeometry(px(270), px(1125), px(2200), px(195));
    m_lbl[4]->hide();
    m_txtFichero = new QLineEdit(m_fra[1]);
    m_txtFichero->setObjectName(QStringLiteral("txtFichero"));
    m_txtFichero->setReadOnly(true);
    m_txtFichero->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));
    m_txtFichero->setGeometry(px(150), px(495), px(3960), px(285));
    m_txtFichero->installEventFilter(this);
    m_lbl[5]->setGeometry(px(150), px(270), px(3960), px(195));
    m_lblInternet = new QLabel(m_fra[1]);
    m_lblInternet->setWordWrap(true);
    AjustarLblInternet();
    m_cboImpresoras = new QComboBox(this);
    m_cboImpresoras->setObjectName(QStringLiteral("cboImpresoras"));
    m_cboImpresoras->setGeometry(px(120), px(1695), px(2175), px(285));
    auto* recorte = new CajaRecortada;
    recorte->setParent(m_cboImpresoras);
    m_cboImpresoras->setStyle(recorte);
    connect(m_cboImpresoras, &QComboBox::currentIndexChanged, this, &F_IMPRESORA::MostrarFicheroPdf);
    m_lblFicheroPdf = new QLabel(this);
    m_lblFicheroPdf->setObjectName(QStringLiteral("lblFicheroPdf"));
    m_lblFicheroPdf->setGeometry(px(120), px(2010), px(4485), px(225));
    m_lblFicheroPdf->hide();
    for (int i = 0; i < 2; ++i) {
        m_cmd[i] = new QPushButton(this);
        m_cmd[i]->setGeometry(px(2385 + 1125 * i), px(1635), px(1095), px(375));
    }
    m_cmd[0]->setDefault(true);
    m_cmd[0]->setAutoDefault(true);
    m_cmd[1]->setAutoDefault(false);
    connect(m_cmd[0], &QPushButton::clicked, this, &F_IMPRESORA::Aceptar);
    connect(m_cmd[1], &QPushButton::clicked, this, &F_IMPRESORA::Cancelar);
    m_fra[2]->setGeometry(px(60), px(2070), px(4545), px(390));
    m_fra[3]->setGeometry(px(60), px(2070), px(4545), px(390));
    const int marco[4] = {2, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        m_chk[i] = new QCheckBox(m_fra[marco[i]]);
        m_chk[i]->setGeometry(px(i % 2 == 0 ? 120 : 2300), px(90), px(2100), px(240));
        connect(m_chk[i], &QCheckBox::toggled, this, [this, i](bool marcado) {
            if (marcado)
                for (int j = 0; j < 4; ++j)
                    if (j != i)
                        m_chk[j]->setChecked(false);
        });
    }
    setFixedSize(px(4650), px(2025));
}

F_IMPRESORA::~F_IMPRESORA() = default;

// The Internet note wraps onto as many lines as the font needs; it grows downwards from its place
// and, when the frame ends first, rises so that its last line stays inside the frame.
void F_IMPRESORA::AjustarLblInternet()
{
    const QRect r(px(135), px(1080), px(4335) + m_fra[1]->width() - px(4545), px(255));
    const int alto = std::max(r.height(), m_lblInternet->heightForWidth(r.width()));
    const int fondo = m_fra[1]->height() - 4;
    const int y = std::max(m_txtFichero->geometry().bottom() + 2, std::min(r.y(), fondo - alto));
    m_lblInternet->setGeometry(r.x(), y, r.width(), alto);
}

QString F_IMPRESORA::t(const char* castellano, const char* euskera) const
{
    return QString::fromUtf8(strIdioma == u"C" ? castellano : euskera);
}

QString F_IMPRESORA::strValorParametro(const QString& p_strParametro) const
{
    if (const rt::Variant* v = m_colOpciones.find(p_strParametro))
        return v->toText();
    rt::showBox(QStringLiteral("No existe la clave: ") + p_strParametro, rt::BoxKind::Information,
                QStringLiteral("Get Parametros"));
    return QString();
}

void F_IMPRESORA::setStrValorParametro(const QString& p_strParametro, const QString& p_strValor)
{
    if (!m_colOpciones.contains(p_strParametro)) {
        rt::showBox(QStringLiteral("Intentaba insertar una Clave ") + p_strParametro + QStringLiteral(" incorrecta"),
                    rt::BoxKind::Information, QStringLiteral("Let Parametro"));
        return;
    }
    m_colOpciones.itemRef(p_strParametro) = p_strValor;
}

void F_IMPRESORA::Mostrar()
{
    m_cargado = false;
    exec();
}

void F_IMPRESORA::showEvent(QShowEvent* e)
{
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void F_IMPRESORA::Form_Load()
{
    const QString titulo = QStringLiteral("Form_Load");
    m_booImpresoraAvisada = false;
    auto paso = [&](auto&& cuerpo) { rt::trap(titulo, cuerpo); };
    paso([&] {
        m_cmd[0]->setText(t("&Aceptar", "&Onartu"));
        m_cmd[1]->setText(t("&Cancelar", "&Utzi"));
        m_lbl[0]->setText(t("Localidad", "Herria"));
        m_lbl[1]->setText(booAdministracion ? t("Copias Interesado", "Interesatuaren Kopiak")
                                            : t("Número de copias", "Aldakien Kopurua"));
        m_lbl[2]->setText(t("Copias Administración", "Administrazioaren Kopiak"));
        m_lbl[3]->setText(t("Fecha", "Data"));
        m_lbl[5]->setText(t("Fichero Internet", "Interneteko Fitxategia"));
        m_lblInternet->setText(t("Impresión de la Hoja Informativa de las presentaciones telemáticas",
                                 "Aurkezpen telematikoen informazio orriaren inprimaketa"));
        AjustarLblInternet();
        m_chk[0]->setText(t("Solicitud de Aplazamiento", "Gerorapen eskabidea"));
        m_chk[1]->setText(t("Reconocimiento de Deuda", "Zorraren aintzatespena"));
        m_chk[2]->setText(t("Sustitutiva", "Ordezkoa"));
        m_chk[3]->setText(t("Complementaria", "Osagarria"));
        m_lbl[2]->setVisible(booAdministracion);
        m_txt[2]->setVisible(booAdministracion);
    });
    paso([&] {
        colMensajes.clear();
        colMensajes << t("Fecha incorrecta", "Data oker dago")
                    << t("El Fichero ya existe ¿Desea sobreescribirlo?",
                         "Izen bereko fitxategia dago. Haren gainean idatzi nahi duzu?")
                    << t("El número de copias no puede ser 0", "0 aldaki inprimatzeko eskatu duzu");
    });
    paso([&] { m_fra[1]->move(m_fra[0]->pos()); });
    paso([&] {
        m_chk[0]->setChecked(false);
        m_chk[1]->setChecked(false);
    });
    paso([&] {
        if (booImpresion) {
            m_fra[0]->show();
            m_fra[1]->hide();
            m_fra[2]->setVisible(booHabilDeudaAplaza);
            m_fra[3]->setVisible(booHabilCompleSustit);
            setWindowTitle(t("Opciones de Impresión", "Inprimatzeko aukerak"));
        } else {
            m_fra[0]->hide();
            m_fra[2]->hide();
            m_fra[3]->hide();
            m_fra[1]->show();
            setWindowTitle(t("Obtener fichero para presentar por Internet",
                             "Eskuratu Interneten bidez aurkezteko Fitxategia"));
        }
        Disponer();
    });
    paso([&] {
        m_cboImpresoras->clear();
        m_strFalloSistema.clear();
        const QString predeterminada = impresoraPredeterminada ? impresoraPredeterminada() : QString();
        int elegida = -1;
        for (const QString& nombre : impresoras ? impresoras() : QStringList()) {
            m_cboImpresoras->addItem(nombre);
            if (nombre == predeterminada)
                elegida = m_cboImpresoras->count() - 1;
        }
        m_cboImpresoras->addItem(textoPdf());
        // Only the default printer is chosen for the user; without one, the PDF entry is.
        m_cboImpresoras->setCurrentIndex(elegida >= 0 ? elegida : indicePdf());
        m_cmd[0]->setEnabled(m_cboImpresoras->count() > 0);
        m_cboImpresoras->view()->setMinimumWidth(m_cboImpresoras->view()->sizeHintForColumn(0) + 8);
    });
    paso([&] { m_colOpciones.itemRef(QStringLiteral("FEC")) = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); });
    paso([&] { CargarOpciones(); });
    paso([&] { MostrarOpciones(); });
    paso([&] { MostrarFicheroPdf(); });
}

// Every text of the window whole, in the places of its layout: a label or tick wider than its
// place grows, what stands at its right moves over, and the frames, the strips and the window
// widen to hold them and the window's title (the buttons at their right end, the printer list
// up to the buttons). The strips of ticks go below the buttons (print mode), after the PDF
// file's line when it shows; the window as tall as what shows.
void F_IMPRESORA::Disponer()
{
    const auto derecha = [](const QWidget* w) { return w->x() + w->width(); };
    for (int i : {1, 2})
        m_lbl[i]->resize(std::max(px(2200), m_lbl[i]->sizeHint().width()), m_lbl[i]->height());
    const int copias = std::max(px(2550), std::max(derecha(m_lbl[1]), derecha(m_lbl[2])) + px(80));
    // The copies' boxes, a little taller than their design for their frames, one under the other
    // with a line between them; the administration's caption goes down beside its box.
    const int bajada = std::max(0, m_txt[1]->y() + m_txt[1]->height() + 1 - px(1095));
    m_txt[1]->move(copias, m_txt[1]->y());
    m_txt[2]->move(copias, px(1095) + bajada);
    m_lbl[2]->move(m_lbl[2]->x(), px(1125) + bajada);
    for (QCheckBox* c : m_chk) {
        const QSize necesario = c->sizeHint();
        c->resize(std::max(px(2100), necesario.width()), std::max(px(240), necesario.height()));
        const int alto = m_fra[2]->height();
        c->move(c->x(), px(90) + c->height() <= alto - 2 ? px(90) : (alto - c->height()) / 2);
    }
    m_chk[1]->move(std::max(px(2300), derecha(m_chk[0]) + px(80)), m_chk[1]->y());
    m_chk[3]->move(std::max(px(2300), derecha(m_chk[2]) + px(80)), m_chk[3]->y());

    int ancho = px(4545);
    for (const QWidget* w : std::initializer_list<const QWidget*>{m_txt[0], m_txt[1], m_txt[2], m_chk[1], m_chk[3]})
        if (!w->parentWidget()->isHidden())
            ancho = std::max(ancho, derecha(w) + px(120));
    ancho = std::max(ancho, ui::titleWidth(windowTitle()) - (px(4650) - px(4545)));
    const int crecido = ancho - px(4545);
    for (QGroupBox* f : m_fra)
        f->resize(ancho, f->height());
    m_txtFichero->resize(px(3960) + crecido, m_txtFichero->height());
    m_lbl[5]->resize(px(3960) + crecido, m_lbl[5]->height());
    AjustarLblInternet();
    m_cmd[1]->move(px(60) + ancho - m_cmd[1]->width(), m_cmd[1]->y());
    m_cmd[0]->move(m_cmd[1]->x() - px(1125), m_cmd[0]->y());
    m_cboImpresoras->resize(px(2175) + crecido, m_cboImpresoras->height());
    m_lblFicheroPdf->resize(px(4485) + crecido, m_lblFicheroPdf->height());

    int y = px(2025);
    if (!m_lblFicheroPdf->isHidden())
        y += px(250);
    for (int i : {3, 2}) {
        if (!booImpresion || m_fra[i]->isHidden())
            continue;
        m_fra[i]->move(m_fra[i]->x(), y + px(45));
        y += m_fra[i]->height() + px(50);
    }
    setFixedSize(px(4650) + crecido, y);
}

void F_IMPRESORA::CargarOpciones()
{
    const QString carpeta = utilidades_comun::kWINDIR;
    auto leer = [&](const char* clave, const char* defecto) {
        return LeerINI(carpeta, kFichero, kSeccion, QString::fromLatin1(clave), QString::fromLatin1(defecto));
    };
    m_colOpciones.itemRef(QStringLiteral("LOC")) = leer("Localidad", "");
    m_colOpciones.itemRef(QStringLiteral("INT")) = leer("Interesado", "1");
    m_colOpciones.itemRef(QStringLiteral("ADM")) = leer("Administracion", "1");
    m_colOpciones.itemRef(QStringLiteral("IMP")) = leer("Impresora", "");
}

void F_IMPRESORA::GuardarOpciones()
{
    // The four options in one replacement of the file: all of them or none.
    EscribirINI(utilidades_comun::kWINDIR, kFichero,
                {{kSeccion, QStringLiteral("Localidad"), strValorParametro(QStringLiteral("LOC"))},
                 {kSeccion, QStringLiteral("Interesado"), strValorParametro(QStringLiteral("INT"))},
                 {kSeccion, QStringLiteral("Administracion"), strValorParametro(QStringLiteral("ADM"))},
                 {kSeccion, QStringLiteral("Impresora"), strValorParametro(QStringLiteral("IMP"))}});
}

void F_IMPRESORA::RecogerOpciones()
{
    auto poner = [&](const char* clave, const QString& valor) {
        m_colOpciones.itemRef(QString::fromLatin1(clave)) = valor;
    };
    poner("LOC", rt::ucase(rt::trim(m_txt[0]->text())));
    poner("INT", numeroComoTexto(m_txt[1]->text()));
    poner("ADM", numeroComoTexto(m_txt[2]->text()));
    poner("FEC", rt::trim(m_txt[3]->text()));
    poner("FIN", rt::trim(m_txtFichero->text()));
    poner("IMP", m_cboImpresoras->currentIndex() == indicePdf()
                     ? m_cboImpresoras->itemData(indicePdf()).toString()
                     : m_cboImpresoras->currentText());
    poner("APL", m_chk[0]->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    poner("DEU", m_chk[1]->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    poner("COM", m_chk[3]->isChecked() ? QStringLiteral("C") : QStringLiteral(" "));
    poner("SUS", m_chk[2]->isChecked() ? QStringLiteral("S") : QStringLiteral(" "));
}

void F_IMPRESORA::MostrarOpciones()
{
    m_txt[0]->setText(strValorParametro(QStringLiteral("LOC")));
    m_txt[1]->setText(strValorParametro(QStringLiteral("INT")));
    m_txt[2]->setText(strValorParametro(QStringLiteral("ADM")));
    m_txt[3]->setText(strValorParametro(QStringLiteral("FEC")));
    m_txtFichero->setText(strValorParametro(QStringLiteral("FIN")));
    const QString impresora = strValorParametro(QStringLiteral("IMP"));
    if (!impresora.isEmpty()) {
        int i = m_cboImpresoras->findText(impresora, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i == indicePdf())
            i = -1;
        if (i < 0 && impresora.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            PonerFicheroPdf(impresora);
            i = indicePdf();
            // Where the printed forms went last, for the program's other PDF dialogs too.
            if (prn::lastPdfFile().isEmpty())
                prn::rememberPdfFile(impresora);
        }
        if (i >= 0) {
            m_cboImpresoras->setCurrentIndex(i);
        } else if (!m_booImpresoraAvisada) {
            // The printer remembered is not on this machine now: said once, before the printer
            // of the moment (or the PDF file) takes its place.
            m_booImpresoraAvisada = true;
            const QString texto = m_strFalloSistema.isEmpty()
                                      ? t("No se encuentra la impresora '%1'.", "Ez da '%1' inprimagailua aurkitu.").arg(impresora)
                                      : t("No se puede usar la impresora '%1': %2.", "Ezin da '%1' inprimagailua erabili: %2.")
                                            .arg(impresora, m_strFalloSistema);
            rt::showBox(texto, rt::BoxKind::Exclamation, windowTitle());
        }
    }
}

int F_IMPRESORA::indicePdf() const
{
    return m_cboImpresoras->count() - 1;
}

QString F_IMPRESORA::textoPdf() const { return t("PDF (archivo)", "PDF (fitxategia)"); }

// The PDF entry keeps its file (its tip the whole path); the entry reads its own name.
void F_IMPRESORA::PonerFicheroPdf(const QString& p_strFichero)
{
    const int i = indicePdf();
    m_cboImpresoras->setItemData(i, p_strFichero);
    m_cboImpresoras->setItemData(i, p_strFichero, Qt::ToolTipRole);
    MostrarFicheroPdf();
}

// The PDF entry selected with a file: the file's path on its line below the list, its end kept
// (the file's name) where the line is too short for it, the whole path as the tip of the line
// and of the list. Any entry: the list's tip names it whole.
void F_IMPRESORA::MostrarFicheroPdf()
{
    const int i = m_cboImpresoras->currentIndex();
    const QString fichero = i >= 0 && i == indicePdf() ? m_cboImpresoras->itemData(i).toString() : QString();
    m_cboImpresoras->setToolTip(fichero.isEmpty() ? m_cboImpresoras->currentText() : fichero);
    const QString ruta = QDir::toNativeSeparators(fichero);
    m_lblFicheroPdf->setText(m_lblFicheroPdf->fontMetrics().elidedText(ruta, Qt::ElideLeft, m_lblFicheroPdf->width()));
    m_lblFicheroPdf->setToolTip(ruta);
    if (m_lblFicheroPdf->isHidden() == fichero.isEmpty())
        return;
    m_lblFicheroPdf->setVisible(!fichero.isEmpty());
    Disponer();
}

// Asks for the PDF file, starting from the one chosen before (else where the program's last PDF
// file went, else in the home folder); a name without ".pdf" gets it. False when the dialog was
// cancelled.
bool F_IMPRESORA::booElegirFicheroPdf()
{
    const QString nombre = QStringLiteral("Modelo188.pdf");
    QString propuesta = m_cboImpresoras->itemData(indicePdf()).toString();
    if (propuesta.isEmpty())
        propuesta = prn::pdfProposal(nombre);
    QString fichero = elegirFicheroPdf ? elegirFicheroPdf(propuesta) : QString();
    if (fichero.isEmpty())
        return false;
    if (!fichero.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fichero += QStringLiteral(".pdf");
    PonerFicheroPdf(fichero);
    prn::rememberPdfFile(fichero, nombre);
    return true;
}

bool F_IMPRESORA::booDatoObligatorio(const QString& p_strClave, QWidget* p_Control)
{
    if (!strValorParametro(p_strClave).isEmpty())
        return true;
    rt::showBox(t("Falta dato obligatorio", "Nahitezko datuak falta dira"), rt::BoxKind::Information, windowTitle());
    p_Control->setFocus();
    return false;
}

bool F_IMPRESORA::booValidarOpciones()
{
    if (booImpresion) {
        if (!booDatoObligatorio(QStringLiteral("LOC"), m_txt[0]) || !booDatoObligatorio(QStringLiteral("FEC"), m_txt[3]))
            return false;
        clsValFecha fecha;
        const QString texto = rt::trim(strValorParametro(QStringLiteral("FEC")));
        fecha.strValor(texto);
        if (!(fecha.booFmt_Correcto() && fecha.booVal_Correcto())) {
            rt::showBox(colMensajes.value(0), rt::BoxKind::Information, windowTitle());
            m_txt[3]->setFocus();
            return false;
        }
        setStrValorParametro(QStringLiteral("FEC"), texto);
        if (rt::val(strValorParametro(QStringLiteral("ADM"))) + rt::val(strValorParametro(QStringLiteral("INT"))) == 0) {
            rt::showBox(colMensajes.value(2), rt::BoxKind::Information, windowTitle());
            m_txt[1]->setFocus();
            return false;
        }
        return true;
    }
    if (!booDatoObligatorio(QStringLiteral("FIN"), m_txtFichero))
        return false;
    if (booExisteFichero(strValorParametro(QStringLiteral("FIN"))))
        return rt::showBox(colMensajes.value(1), rt::BoxKind::Information, windowTitle(), rt::BoxButtons::YesNo) ==
               rt::BoxAnswer::Yes;
    return true;
}

void F_IMPRESORA::Aceptar()
{
    booAceptarPulsado = false;
    RecogerOpciones();
    if (!booValidarOpciones())
        return;
    // The PDF entry: once the window's own values are right, its file is asked for at each
    // Aceptar, starting at the one chosen last, as a print-to-file dialog does.
    if (m_cboImpresoras->currentIndex() == indicePdf()) {
        if (!booElegirFicheroPdf())
            return;
        setStrValorParametro(QStringLiteral("IMP"), m_cboImpresoras->itemData(indicePdf()).toString());
    }
    GuardarOpciones();
    booAceptarPulsado = true;
    accept();
}

void F_IMPRESORA::Cancelar()
{
    booAceptarPulsado = false;
    QDialog::reject();
}

void F_IMPRESORA::reject() { Cancelar(); }

void F_IMPRESORA::keyPressEvent(QKeyEvent* e)
{
    // An Enter that the default button does not take moves on as Tab does.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !m_cmd[0]->isEnabled()) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool F_IMPRESORA::eventFilter(QObject* o, QEvent* e)
{
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (!caja)
        return QDialog::eventFilter(o, e);
    const bool deTexto = caja != m_txtFichero;
    if (e->type() == QEvent::FocusIn) {
        caja->selectAll();
    } else if (e->type() == QEvent::FocusOut && deTexto && isVisible()) {
        RecogerOpciones();
        MostrarOpciones();
    } else if (e->type() == QEvent::KeyPress && deTexto) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString texto = k->text();
        if (texto.size() == 1 && texto.at(0).isLower()) {
            caja->insert(texto.toUpper());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
