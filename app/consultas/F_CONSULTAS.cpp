#include "F_CONSULTAS.h"

#include "B_Utilidades_Comun.h"
#include "TESVA_MAIN.h"
#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsInterfazPantalla.h"
#include "ctlTextBox.h"

#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
QRect tw(int l, int t, int w, int h)
{
    return {ui::twips::toPixels(l), ui::twips::toPixels(t), ui::twips::toPixels(w), ui::twips::toPixels(h)};
}

const QString kPantalla = QStringLiteral("F_CONSULTAS");

// The declarant list as the engine fills it: entries added quietly, a selection that raises
// the list's click.
class ComboDeclarantes : public IComboConsultas {
public:
    ComboDeclarantes(QComboBox* c, std::function<void()> click) : m_c(c), m_click(std::move(click)) {}
    void AddItem(const QString& texto) override
    {
        QSignalBlocker b(m_c);
        m_c->addItem(texto);
    }
    int ListCount() const override { return m_c->count(); }
    void setListIndex(int i) override
    {
        {
            QSignalBlocker b(m_c);
            m_c->setCurrentIndex(i);
        }
        m_click();
    }

private:
    QComboBox* m_c;
    std::function<void()> m_click;
};
} // namespace

namespace {
// Widens a caption to hold its text on one line and moves its box right by as much.
void rotuloEnUnaLinea(QLabel& rotulo, QWidget& caja, bool mantenerDerecha)
{
    const int necesario = rotulo.fontMetrics().horizontalAdvance(rotulo.text()) + 4;
    const int hueco = caja.x() - rotulo.x();
    const int extra = necesario - (hueco - 4);
    if (extra <= 0)
        return;
    rotulo.resize(necesario, rotulo.height());
    caja.setGeometry(caja.x() + extra, caja.y(), mantenerDerecha ? caja.width() - extra : caja.width(), caja.height());
}
} // namespace

F_CONSULTAS::F_CONSULTAS(ContextoConsultas contexto, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_ctx(std::move(contexto)),
      m_control(m_ctx.entorno.ObtenerMensaje)
{
    setObjectName(kPantalla);
    setWindowTitle(QStringLiteral("Consulta Declarados_"));
    resize(ui::twips::toPixels(9495), ui::twips::toPixels(6420));

    lbl[0] = new QLabel(QStringLiteral("Declarantes_"), this);
    ui::setArrayElement(lbl[0], QStringLiteral("lbl"), 0);
    lbl[0]->setGeometry(tw(90, 180, 1200, 285));
    Cbo = new QComboBox(this);
    ui::setArrayElement(Cbo, QStringLiteral("Cbo"), 0);
    Cbo->setEditable(false);
    Cbo->setGeometry(tw(1350, 135, 6540, 315));
    connect(Cbo, &QComboBox::currentIndexChanged, this, [this] { Cbo_Click(); });
    auto caja = [&](int i, QWidget* padre, QRect g) {
        Txt[i] = new ctlTextBox(padre);
        ui::setArrayElement(Txt[i], QStringLiteral("Txt"), i);
        Txt[i]->setGeometry(g);
        connect(Txt[i], &ctlTextBox::Change, this, [this] { Txt_Change(); });
        connect(Txt[i], &ctlTextBox::LostFocus, this, [this] { Txt_LostFocus(); });
    };
    caja(0, this, tw(8145, 180, 870, 240));
    const char* botones[5] = {"Buscar Ahora_", "Imprimir_", "Salir_", "Vaciar Campos_", "Ordenar por..._"};
    const int alturas[5] = {540, 990, 3555, 1440, 1890};
    for (int i = 0; i < 5; ++i) {
        Cmd[i] = new QPushButton(QString::fromUtf8(botones[i]), this);
        ui::setArrayElement(Cmd[i], QStringLiteral("Cmd"), i);
        Cmd[i]->setGeometry(tw(8145, alturas[i], 1275, i == 2 ? 420 : 405));
        Cmd[i]->setAutoDefault(false);
        connect(Cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
    Cmd[1]->setEnabled(false);
    caja(9, this, tw(8145, 2475, 330, 240));
    caja(10, this, tw(8145, 2745, 330, 240));
    Txt[9]->setVisible(false);
    Txt[10]->setVisible(false);

    picf = new consultas::PictureBox(this);
    ui::setArrayElement(picf, QStringLiteral("picf"), 0);
    picf->setGeometry(tw(45, 540, 7980, 3435));
    fra[0] = new QGroupBox(QStringLiteral("Datos de la consulta_"), picf);
    ui::setArrayElement(fra[0], QStringLiteral("fra"), 0);
    fra[0]->setGeometry(tw(45, 45, 7845, 1185));
    lbl[1] = new QLabel(QStringLiteral("Datos de la consulta_"), fra[0]);
    ui::setArrayElement(lbl[1], QStringLiteral("lbl"), 1);
    lbl[1]->setGeometry(tw(120, 0, 3000, 240));
    QFont negrita = lbl[1]->font();
    negrita.setBold(true);
    lbl[1]->setFont(negrita);
    // The frame's own title is the heading: the label carries the same text. The title is
    // bold through the frame's font, which its controls do not take (a style sheet would
    // repaint their boxes without the colours of the focus, hiding what is typed).
    lbl[1]->setVisible(false);
    QFont normal = fra[0]->font();
    normal.setBold(false);  // set, so that the frame's bold does not reach its controls
    fra[0]->setFont(negrita);
    // The criteria's captions are lbl(2) to lbl(10), so that the screen definitions give them
    // their text in the user's language; a long one wraps onto a second line.
    auto etiqueta = [this](int i, const char* t, QWidget* padre, QRect g) {
        lbl[i] = new QLabel(QString::fromUtf8(t), padre);
        ui::setArrayElement(lbl[i], QStringLiteral("lbl"), i);
        lbl[i]->setWordWrap(true);
        lbl[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lbl[i]->setGeometry(g);
    };
    etiqueta(2, "Apellidos y Nombre o Razón Social_", fra[0], tw(120, 180, 3200, 480));
    caja(2, fra[0], tw(3400, 270, 4300, 285));
    etiqueta(3, "Ejercicio devengo_", fra[0], tw(120, 600, 1600, 480));
    caja(1, fra[0], tw(1750, 690, 600, 285));
    etiqueta(4, "Representante_", fra[0], tw(3900, 720, 1400, 240));
    const char* marcas[4] = {"Sí_", "No_", "Dinerario_", "En especie_"};
    fra[1] = new QGroupBox(QString(), picf);
    ui::setArrayElement(fra[1], QStringLiteral("fra"), 2);
    fra[1]->setGeometry(tw(45, 1260, 7845, 1995));
    for (int i = 0; i < 4; ++i) {
        Chk[i] = new QCheckBox(QString::fromUtf8(marcas[i]), i < 2 ? fra[0] : fra[1]);
        ui::setArrayElement(Chk[i], QStringLiteral("Chk"), i);
        connect(Chk[i], &QCheckBox::stateChanged, this, [this, i] { Chk_Click(i); });
    }
    Chk[0]->setGeometry(tw(5350, 700, 800, 285));
    Chk[1]->setGeometry(tw(6250, 700, 800, 285));
    etiqueta(5, "Desde_", fra[1], tw(3900, 150, 1500, 240));
    etiqueta(6, "Hasta_", fra[1], tw(5800, 150, 1500, 240));
    etiqueta(7, "Base Retenciones e Ingresos a cuenta_", fra[1], tw(120, 480, 3750, 240));
    caja(4, fra[1], tw(3900, 450, 1700, 285));
    caja(5, fra[1], tw(5800, 450, 1700, 285));
    etiqueta(8, "Retenciones e Ingresos a cuenta_", fra[1], tw(120, 840, 3750, 240));
    caja(6, fra[1], tw(3900, 810, 1700, 285));
    caja(7, fra[1], tw(5800, 810, 1700, 285));
    etiqueta(9, "% Retención_", fra[1], tw(120, 1200, 3750, 240));
    caja(3, fra[1], tw(3900, 1170, 900, 285));
    caja(8, fra[1], tw(5800, 1170, 900, 285));
    etiqueta(10, "Modalidad_", fra[1], tw(120, 1590, 1500, 240));
    Chk[2]->setGeometry(tw(3900, 1560, 1500, 285));
    Chk[3]->setGeometry(tw(5800, 1560, 1500, 285));
    for (QWidget* w : fra[0]->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != lbl[1])
            w->setFont(normal);

    Lis = new consultas::ListView(this);
    ui::setArrayElement(Lis, QStringLiteral("Lis"), 0);
    Lis->setGeometry(tw(45, 4050, 9375, 1995));
    connect(Lis->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (m_motor)
            m_motor->OrdenarList(*m_form, m_lista, std::int16_t(c + 1));
    });
    m_lista.bind(Lis);
    // The list keeps its rows in the engine's order; a click on a header asks the engine to sort.
    Lis->header()->setSectionsClickable(true);
    pic = new consultas::PictureBox(this);
    ui::setArrayElement(pic, QStringLiteral("pic"), 1);
    pic->setGeometry(tw(60, 6090, 9345, 315));
    pic->setFrameShape(QFrame::Panel);
    pic->setFrameShadow(QFrame::Sunken);
    lblEstado = new consultas::LineaEstado(pic);
    ui::setArrayElement(lblEstado, QStringLiteral("lblEstado"), 0);
    lblEstado->move(ui::twips::toPixels(90), ui::twips::toPixels(30));
    lblEstado->resize(pic->width() - 2 * ui::twips::toPixels(90), pic->height() - 2 * ui::twips::toPixels(30));
    lblEstado->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblEstado->setWordWrap(true);
    m_intAltoEstado = pic->height();

    m_form = std::make_unique<ui::QtForm>(this);
    m_motor = std::make_unique<clsConsultas>(m_ctx.entorno);
}

F_CONSULTAS::~F_CONSULTAS()
{
    // The controls outlive the engine while the window goes: they raise nothing more here.
    for (QObject* o : std::initializer_list<QObject*>{Cbo, Chk[0], Chk[1], Chk[2], Chk[3], Lis->header()})
        o->disconnect(this);
    for (ctlTextBox* t : Txt)
        t->disconnect(this);
    rt::ignoreErrors([&] { m_motor.reset(); });
}

QString F_CONSULTAS::mensaje(const QString& tabla, int codigo) const
{
    return m_ctx.entorno.ObtenerMensaje ? m_ctx.entorno.ObtenerMensaje(tabla, codigo, m_strIdioma) : QString();
}

void F_CONSULTAS::Show()
{
    if (!m_booCargado) {
        m_booCargado = true;
        Form_Load();
    }
    if (m_booActivo)
        showMaximized();
}

void F_CONSULTAS::Form_Load()
{
    m_booActivo = true;
    m_booResultadoMostrado = false;
    rt::ignoreErrors([&] {
        if (m_ctx.objGestorPantallas && m_ctx.objGestorPantallas->Definiciones.contains(kPantalla))
            m_ctx.objGestorPantallas->Definiciones.object<clsDefinicionPantalla>(kPantalla)->booInicializarPantalla(
                *m_form, m_strIdioma, false);
    });
    AjustarBotones();
    // The name's and the year's captions on one line beside their boxes: a box gives way to
    // the right, the name box keeping its right edge and the year box its width.
    rotuloEnUnaLinea(*lbl[2], *Txt[2], true);
    rotuloEnUnaLinea(*lbl[3], *Txt[1], false);
    rt::ignoreErrors([&] {
        if (m_ctx.objGestorPantallas && m_ctx.entorno.objGestorObjetos)
            m_ctx.objGestorPantallas->InicializarInterfaz(*m_form, *m_ctx.entorno.objGestorObjetos, kPantalla,
                                                         m_strIdioma);
    });
    CargarCombos();
    clsConsultas& m = *m_motor;
    m.strIdioma = m_strIdioma;
    m.booApaisado = true;
    m.strConsultaDatos = m_strIdioma == u"C" ? QStringLiteral("LST04_CAS") : QStringLiteral("LST04_EUS");
    m.StrFicheroINI = TESVA_MAIN::kFicheroINI;
    m.strTituloNumRegs = mensaje(QStringLiteral("LIS"), 2);
    m.strTituloModelo = mensaje(QStringLiteral("LIS"), 3);
    m.booDesarrollo = m_booDesarrollo;
    m_control.strIdioma = m_strIdioma;
    m.objControlConsultas = &m_control;
    // A database that cannot be opened leaves no query to make: the user is told and the
    // window closes, which ends the caller's wait.
    const bool abiertas = rt::trap(windowTitle(), [&] {
        m.DtbEscritura = db::Database::open(m_strBDEscritura, false, true);
        m.DtbLectura = db::Database::open(m_strBDLectura, false, true);
    });
    if (!abiertas) {
        m_booActivo = false;
        close();
        return;
    }
    if (!m.booInicializar(*m_form, m_lista))
        rt::showBox(QStringLiteral("Error en la inicialización de la pantalla de consultas"), rt::BoxKind::Critical,
                    windowTitle());
    // The engine lays the window out from its design size up: it is never made smaller.
    setMinimumSize(size());
}

// The buttons keep one width, wide enough for the longest caption of the user's language:
// what they gain widens the window, the list and the status bar on the right, before the
// engine takes the window's size as its starting point.
void F_CONSULTAS::AjustarBotones()
{
    int ancho = Cmd[0]->width();
    for (QPushButton* b : Cmd)
        ancho = std::max(ancho, b->sizeHint().width());
    const int extra = ancho - Cmd[0]->width();
    if (extra <= 0)
        return;
    for (QPushButton* b : Cmd)
        b->resize(ancho, b->height());
    for (QWidget* w : std::initializer_list<QWidget*>{Lis, pic})
        w->resize(w->width() + extra, w->height());
    resize(width() + extra, height());
}

void F_CONSULTAS::CargarCombos()
{
    rt::trap(QStringLiteral("Cargar Combos"), [&] {
        ComboDeclarantes combo(Cbo, [this] { Cbo_Click(); });
        m_motor->booCargarCombo(combo, QStringLiteral("SELECT C020_NOMBRE, C010_NIF FROM LST01"),
                                &m_colNifDeclarantes);
    });
}

void F_CONSULTAS::Cbo_Click()
{
    rt::ignoreErrors([&] {
        const int i = Cbo->currentIndex();
        if (i < 0 || i >= m_colNifDeclarantes.count())
            return;
        const QString nif = m_colNifDeclarantes.item(i + 1).toText();
        if (nif == Txt[0]->Text())
            return;
        Txt[0]->setText(nif);
        Cmd[1]->setEnabled(false);
    });
}

void F_CONSULTAS::Chk_Click(int i)
{
    rt::ignoreErrors([&] {
        const int otro = i ^ 1;
        ctlTextBox* destino = i < 2 ? Txt[9] : Txt[10];
        static const char* valores[4] = {"S", "N", "1", "2"};
        if (!Chk[i]->isChecked()) {
            destino->setText(QString());
            return;
        }
        if (Chk[otro]->isChecked())
            Chk[otro]->setChecked(false);
        destino->setText(QString::fromLatin1(valores[i]));
    });
}

void F_CONSULTAS::Cmd_Click(int i)
{
    switch (i) {
    case 0:
        m_booResultadoMostrado = true;
        m_motor->booCargarListView(*m_form, m_lista, -1);
        m_lista.setBackground(QColor(255, 255, 255));
        AjustarColumnas();
        break;
    case 1:
        m_motor->strTituloImpreso =
            mensaje(QStringLiteral("LIS"), 1) + u' ' + Txt[0]->Text() + u' ' + Cbo->currentText();
        m_motor->booImprimirListView(*m_form, m_lista);
        break;
    case 2: close(); break;
    case 3:
        m_motor->VaciarCampos(*m_form, m_lista);
        Cmd[1]->setEnabled(false);
        m_lista.setBackground(QColor(255, 255, 192));
        break;
    case 4:
        m_motor->OrdenarPor(*m_form, m_lista, -1);
        AjustarColumnas();
        break;
    default: break;
    }
    AjustarEstado();
}

// Every column at least as wide as its header and its widest cell (never narrower than its
// definition); what does not fit the window scrolls sideways.
void F_CONSULTAS::AjustarColumnas()
{
    QHeaderView* cabecera = Lis->header();
    for (int c = 0; c < Lis->columnCount(); ++c) {
        if (cabecera->isSectionHidden(c) || Lis->columnWidth(c) == 0)
            continue;
        const int definido = Lis->columnWidth(c);
        Lis->resizeColumnToContents(c);  // the header's and the cells' width
        if (Lis->columnWidth(c) < definido)
            Lis->setColumnWidth(c, definido);
    }
}

void consultas::LineaEstado::ponerTexto(const QString& texto)
{
    QString t = texto;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] == u' ' && (i == 0 || t[i - 1] != u' ') && (i + 1 == t.size() || t[i + 1] != u' '))
            t[i] = QChar(0x00A0);
    setText(t);
}

// The status line shows every total whole: the label keeps the engine's text as it stands and
// wraps it onto as many lines as the strip's width needs, and the strip grows upwards over the
// list for them (and gives the room back when they are fewer).
void F_CONSULTAS::AjustarEstado()
{
    if (!pic || !lblEstado)
        return;
    const int margenX = lblEstado->x();
    const int ancho = std::max(1, pic->width() - 2 * margenX);
    const int altoTexto = lblEstado->text().isEmpty() ? 0 : lblEstado->heightForWidth(ancho);
    const int alto = std::max(m_intAltoEstado, altoTexto + 2 * lblEstado->y());
    const int crece = alto - pic->height();
    if (crece != 0) {
        pic->setGeometry(pic->x(), pic->y() - crece, pic->width(), alto);
        Lis->resize(Lis->width(), std::max(0, Lis->height() - crece));
    }
    lblEstado->resize(ancho, alto - 2 * lblEstado->y());
}

void F_CONSULTAS::Txt_Change()
{
    if (m_booNormalizando)
        return;
    if (!m_booCargandoPantalla)
        m_booCriteriosModificados = true;
    if (m_booResultadoMostrado) {
        m_lista.setBackground(QColor(255, 255, 192));
        m_booResultadoMostrado = false;
    }
    lblEstado->clear();
    AjustarEstado();
    Cmd[1]->setEnabled(false);
}

void F_CONSULTAS::Txt_LostFocus()
{
    if (!m_booCriteriosModificados)
        return;
    // An empty box is no criterion: the round trip would write it back in the screen form of
    // its format ("0,00" for an amount), which would then restrict the query.
    // The boxes are rewritten quietly: only a box whose text ends different is a change of
    // the criteria (and then one change, as the program's own writing).
    std::vector<QString> antes;
    for (ctlTextBox* t : Txt)
        antes.push_back(t->Text());
    m_booNormalizando = true;
    rt::Collection datos;
    PantallaAMemoria(datos);
    MemoriaAPantalla(datos);
    for (std::size_t i = 0; i < antes.size(); ++i)
        if (antes[i].isEmpty() && !Txt[i]->Text().isEmpty())
            Txt[i]->setText(QString());
    m_booNormalizando = false;
    bool cambiado = false;
    for (std::size_t i = 0; i < antes.size(); ++i)
        cambiado = cambiado || Txt[i]->Text() != antes[i];
    if (cambiado) {
        m_booCargandoPantalla = true;
        Txt_Change();
        m_booCargandoPantalla = false;
    }
}

void F_CONSULTAS::PantallaAMemoria(rt::Collection& p_Datos)
{
    const QString titulo = QStringLiteral("PAN->MEM");
    auto objeto = rt::newCollection();
    rt::trap(titulo, [&] { m_motor->booNUEVO(QStringLiteral("CONSULTAS"), *objeto); });
    rt::trap(titulo, [&] { p_Datos.add(rt::Variant(objeto), QStringLiteral("CONSULTAS")); });
    rt::trap(titulo, [&] {
        m_ctx.objGestorPantallas->Interfaces.object<clsInterfazPantalla>(kPantalla)->booPAN_MEM(
            *m_form, p_Datos, *m_ctx.entorno.objGestorObjetos, m_strIdioma);
    });
}

void F_CONSULTAS::MemoriaAPantalla(rt::Collection& p_Datos)
{
    m_booCargandoPantalla = true;
    rt::trap(QStringLiteral("MEM->PAN"), [&] {
        m_ctx.objGestorPantallas->Interfaces.object<clsInterfazPantalla>(kPantalla)->booMEM_PAN(
            *m_form, p_Datos, *m_ctx.entorno.objGestorObjetos, m_strIdioma);
    });
    m_booCargandoPantalla = false;
}

void F_CONSULTAS::closeEvent(QCloseEvent* e)
{
    m_booActivo = false;
    QWidget::closeEvent(e);
}

void F_CONSULTAS::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The engine measures the window with its border, which the system adds when the window
    // is first shown: that growth is no resize of its inside.
    const QSize borde = frameGeometry().size() - size();
    if (m_motor && m_booActivo && borde != m_borde)
        m_motor->BordeCambiado(ui::twips::fromPixels(borde.width() - m_borde.width()),
                               ui::twips::fromPixels(borde.height() - m_borde.height()));
    m_borde = borde;
    if (m_motor && m_booActivo)
        rt::ignoreErrors([&] { m_motor->Resize(*m_form); });
    AjustarEstado();
}

void F_CONSULTAS::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        rt::ignoreErrors([&] {
            std::int16_t codigo = 13;
            EnviarTecla_Tab(codigo);
        });
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
