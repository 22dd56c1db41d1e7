/*
 * Asks for a replacement NIF and hands the change to objModNifPublica once the checks on it have
 * passed. The caller fills the inputs before the first show, because that show runs Form_Load,
 * which moves strNif into m_strNifActual and empties it. While the user types, the event filter
 * turns small letters into capitals, and the text is normalised when the box loses the focus.
 * Cmd_Click then reads the box; strNif and booModificado carry the result out, filled when the
 * change is made and otherwise empty and false.
 */
#include "F_NIF.h"

#include "TESVA_MAIN.h"
#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsValNIF.h"
#include "forms/QtForm.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

F_NIF::F_NIF(TESVA_MAIN& contexto, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_ctx(contexto)
{
    setObjectName(QStringLiteral("F_NIF"));
    setWindowTitle(QStringLiteral("Modificar Nif_"));
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_lbl[1] = new QLabel(QStringLiteral("Introduzca el nuevo Nif_"), m_frame);
    m_lbl[0] = new QLabel(QStringLiteral("Nif _"), m_frame);
    m_txt = new QLineEdit(m_frame);
    m_txt->setMaxLength(9);
    m_txt->setAlignment(Qt::AlignCenter);
    m_txt->setFrame(false);
    m_txt->setMinimumWidth(m_txt->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWWWWW")));
    m_cmd[0] = new QPushButton(QStringLiteral("&Aceptar_"), this);
    m_cmd[1] = new QPushButton(QStringLiteral("&Cancelar_"), this);
    for (int i = 0; i < 2; ++i) {
        ui::setArrayElement(m_lbl[i], QStringLiteral("Lbl"), i);
        ui::setArrayElement(m_cmd[i], QStringLiteral("Cmd"), i);
        // In a QDialog push buttons are auto-default, so Enter could press one; here the event
        // filter makes Enter move the focus instead.
        m_cmd[i]->setAutoDefault(false);
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
    ui::setArrayElement(m_txt, QStringLiteral("txt"), 0);

    auto* marco = new QVBoxLayout(m_frame);
    marco->addWidget(m_lbl[1]);
    auto* fila = new QHBoxLayout;
    fila->addWidget(m_lbl[0]);
    fila->addWidget(m_txt, 1);
    marco->addLayout(fila);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(m_cmd[0]);
    botones->addWidget(m_cmd[1]);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(m_frame);
    todo->addLayout(botones);
    // A dialog of fixed size, with no minimise or maximise button; its close box acts as Cancel.
    todo->setSizeConstraint(QLayout::SetFixedSize);
    // Enter follows this order too, since the event filter moves on with focusNextChild.
    setTabOrder(m_txt, m_cmd[0]);
    setTabOrder(m_cmd[0], m_cmd[1]);

    // The dialog sees every key before its controls.
    for (QWidget* w : {static_cast<QWidget*>(m_txt), static_cast<QWidget*>(m_cmd[0]), static_cast<QWidget*>(m_cmd[1])})
        w->installEventFilter(this);
    installEventFilter(this);
}

F_NIF::~F_NIF() = default;

bool F_NIF::booAgregarNif(const QString& p_strCampoNif)
{
    return rt::trap(QStringLiteral("Agregar Nif"), [&] { colNifProhibido << p_strCampoNif; });
}

void F_NIF::showEvent(QShowEvent* e)
{
    // Loading runs at the first show only. A second run would take the already emptied strNif as
    // the current NIF and the "not modified" check would compare with nothing.
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    QDialog::showEvent(e);
    m_txt->setFocus();
}

void F_NIF::Form_Load()
{
    m_cargado = true;
    rt::trap(QStringLiteral("Form load"), [&] {
        booModificado = false;
        // Taken before the screen definitions are applied, so a failure there still leaves the
        // current NIF known and the result empty.
        m_strNifActual = strNif;
        strNif.clear();
        ui::QtForm form(this);
        m_ctx.objGestorPantallas->Definiciones.object<clsDefinicionPantalla>(strNombre)->booInicializarPantalla(
            form, strIdioma, false);
    });
    m_txt->clear();
}

bool F_NIF::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // Enter moves on as Tab does.
            if (objeto == m_txt)
                txt_LostFocus();
            focusNextChild();
            return true;
        }
        // Typed small letters go in as capitals through insert, which replaces the selection and
        // respects the limit of nine characters. Returning true stops the box from adding the
        // small letter as well. Pasted text does not come this way and waits for the normalising
        // in txt_LostFocus.
        if (objeto == m_txt) {
            const QString t = tecla->text();
            if (t.size() == 1 && t.at(0).isLetter() && t.at(0).isLower()) {
                m_txt->insert(t.toUpper());
                return true;
            }
        }
    } else if (objeto == m_txt && evento->type() == QEvent::FocusIn) {
        // Delayed until the event loop runs again: when a mouse click gives the focus, the press
        // that follows would place the cursor and undo a selection made now.
        QTimer::singleShot(0, m_txt, [this] { m_txt->selectAll(); });
    } else if (objeto == m_txt && evento->type() == QEvent::FocusOut) {
        txt_LostFocus();
    }
    return QDialog::eventFilter(objeto, evento);
}

void F_NIF::txt_LostFocus()
{
    rt::ignoreErrors([&] {
        clsValNIF validador;
        validador.booAutoFormato(true);
        validador.strValor(m_txt->text());
        // Unchanged text is left alone, as setText would move the cursor and drop the selection.
        // If the validator fails, the text stays as typed.
        if (m_txt->text() != validador.strValor())
            m_txt->setText(validador.strValor());
    });
}

// Both results are reset before anything else, so a cancel or a refused NIF leaves them empty and
// false. On accept the checks run from the cheapest to the database; the first that refuses leaves
// its reason in mensaje and the dialog stays open.
void F_NIF::Cmd_Click(int p_intIndice)
{
    QApplication::processEvents();
    booModificado = false;
    strNif.clear();
    if (p_intIndice != 0) {
        reject();
        return;
    }
    QString mensaje;
    bool hecho = false;
    rt::trap(QStringLiteral("Cmd Click"), [&] {
        const QString nuevo = m_txt->text();
        if (nuevo == m_strNifActual) {
            mensaje = strMSG_NoSeModificoNif;
            return;
        }
        bool valido = true;
        // Two ways to stop here: a run-time failure makes trap answer false, while a refusal
        // returns normally with valido false and its reason in mensaje.
        if (!rt::trap(QStringLiteral("Validar Nif"), [&] {
                if (colNifProhibido.contains(nuevo)) {
                    mensaje = strMensajeProhibido;
                    valido = false;
                    return;
                }
                if (!booAdmitirNifIncorrecto) {
                    clsValNIF validador;
                    validador.strValor(nuevo);
                    if (!validador.booVal_Correcto()) {
                        mensaje = strMSG_NifIncorrecto;
                        valido = false;
                    }
                }
            }) ||
            !valido)
            return;
        // Without an owner set, this check is skipped.
        if (objModNifPrivada && !objModNifPrivada->booValidarNif(strTabla, nuevo, mensaje))
            return;
        // Opened only after the checks above, so a refused NIF does not get as far as opening the
        // database here.
        db::DatabaseRef bd;
        if (!rt::trap(QStringLiteral("Cmd Click"), [&] { bd = db::Database::open(strBaseDatos, false, false); }))
            return;
        bool existente = false;
        hecho = objModNifPublica.booModificacionNif(strTabla, strCampo, strMensajeDup, m_strNifActual, nuevo, bd,
                                                    mensaje, strcampoOpcional, varValorOpcional, existente);
        booNifNuevoExistente = existente;
        bd->close();
        if (hecho) {
            strNif = nuevo;
            booModificado = true;
        }
    });
    if (hecho) {
        accept();
        return;
    }
    // Empty after a trapped failure, which has no reason of its own to show here.
    if (!mensaje.isEmpty())
        rt::showBox(mensaje, rt::BoxKind::Information, windowTitle());
    // Still open after a refusal: the rejected text is selected so that typing replaces it.
    m_txt->setFocus();
    m_txt->selectAll();
}
