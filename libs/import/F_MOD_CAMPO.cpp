/*
 * Lets the user change the start position and length of one custom-format field in a modal dialog.
 * The constructor finds the field by its format and field keys and loads its values; when a box
 * loses the focus, its text is rewritten as the number dblValor reads from it. Accepting rounds
 * both values, checks them against the field's limits and only then stores them in the field and
 * saves it. The caller reads booAceptar after exec(): it is true only if the save succeeded.
 */
#include "F_MOD_CAMPO.h"

#include "clsGesImportacion.h"

#include "FormatosPersonalizados.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

F_MOD_CAMPO::F_MOD_CAMPO(clsGesImportacion& gestor, const QString& strEntidad, const QString& strFormato,
                         const QString& strCampo, QWidget* parent)
    : QDialog(parent), m_gestor(gestor), m_strFormato(strFormato), m_strCampo(strCampo)
{
    setObjectName(QStringLiteral("F_MOD_CAMPO"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    resize(496, 205);  // 7440 x 3075 twips
    auto* raiz = new QVBoxLayout(this);
    auto* fra = new QFrame;
    fra->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(fra);
    auto etiqueta = [&](const char* clave) { return new QLabel(strObtenerMensaje(QString::fromLatin1(clave))); };
    for (int i = 0; i < 4; ++i) {
        m_lblDato[i] = new QLabel;
        QFont f = m_lblDato[i]->font();
        f.setBold(true);
        f.setUnderline(i >= 2);
        m_lblDato[i]->setFont(f);
    }
    // These four texts are provisional; the code further down replaces them with the data of the
    // field.
    m_lblDato[0]->setText(QStringLiteral("Descripción del registro"));
    m_lblDato[1]->setText(QStringLiteral("Descripción del campo"));
    m_lblDato[2]->setText(QStringLiteral("Obligatoriedad"));
    m_lblDato[3]->setText(QStringLiteral("Cantidad"));
    g->addWidget(etiqueta("M_REGISTRO"), 0, 0);
    g->addWidget(m_lblDato[0], 0, 1, 1, 3);
    g->addWidget(etiqueta("M_CAMPO"), 1, 0);
    g->addWidget(m_lblDato[1], 1, 1, 1, 3);
    g->addWidget(m_lblDato[2], 2, 0, 1, 4);
    for (int i = 0; i < 2; ++i) {
        m_txt[i] = new QLineEdit;
        m_txt[i]->setAlignment(Qt::AlignCenter);
        m_txt[i]->setObjectName(QStringLiteral("txt_%1").arg(i));
        // The filter is what selects the text on entry and tidies the number on exit.
        m_txt[i]->installEventFilter(this);
    }
    g->addWidget(etiqueta("M_POSICION_INICIAL"), 3, 0);
    g->addWidget(m_txt[0], 3, 1);
    auto* aviso = etiqueta("M_AVISO_POSICION");
    aviso->setWordWrap(true);
    g->addWidget(aviso, 3, 2, 1, 2);
    g->addWidget(etiqueta("M_LONGITUD"), 4, 0);
    g->addWidget(m_txt[1], 4, 1);
    m_lbl5 = etiqueta("M_LONGITUD_MAXIMA");
    g->addWidget(m_lbl5, 4, 2);
    g->addWidget(m_lblDato[3], 4, 3);
    m_lbl6 = etiqueta("M_AVISO_LONGITUD");
    QFont f6 = m_lbl6->font();
    f6.setUnderline(true);
    m_lbl6->setFont(f6);
    g->addWidget(m_lbl6, 5, 2, 1, 2);
    raiz->addWidget(fra);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    m_cmd[0] = new QPushButton(strObtenerMensaje(QStringLiteral("M_ACEPTAR")));
    m_cmd[1] = new QPushButton(strObtenerMensaje(QStringLiteral("M_CANCELAR")));
    botones->addWidget(m_cmd[0]);
    botones->addWidget(m_cmd[1]);
    raiz->addLayout(botones);
    connect(m_cmd[0], &QPushButton::clicked, this, &F_MOD_CAMPO::Aceptar);
    connect(m_cmd[1], &QPushButton::clicked, this, [this] {
        booAceptar = false;
        reject();
    });

    m_lblDato[0]->setText(strEntidad);
    rt::trap(QStringLiteral("Form Load"), [&] {
        auto c = campo();
        m_lblDato[1]->setText(m_gestor.strIdioma == QLatin1String("C") ? c->strDescripcionCAS : c->strDescripcionEUS);
        m_lblDato[2]->setText(strObtenerMensaje(c->booObligatorio ? QStringLiteral("M_OBLIGATORIO")
                                                                   : QStringLiteral("M_OPCIONAL")));
        m_txt[0]->setText(QString::number(c->lngPosicionInicial));
        m_txt[1]->setText(QString::number(c->lnglongitud));
        // A maximum of -1 means the field has none of its own, and its current length is the
        // limit: a length of 10 can then be reduced but not increased. booValidarGuardarCampo
        // applies the same rule.
        m_lblDato[3]->setText(QString::number(c->lngLongitudMaxima != -1 ? c->lngLongitudMaxima : c->lnglongitud));
        m_lbl6->setVisible(!c->booModificable);
        // For a field that cannot be modified only the length is locked and its maximum hidden;
        // the start position can still be edited.
        if (!c->booModificable) {
            m_lbl5->setVisible(false);
            m_lblDato[3]->setVisible(false);
            m_txt[1]->setEnabled(false);
        }
        setWindowTitle(strObtenerMensaje(QStringLiteral("M_CAMPO")) + QStringLiteral(": ") + m_lblDato[1]->text());
    });
    // As tall as its rows need at its width, so that the wrapped notes show all their lines.
    if (const int alto = layout()->totalHeightForWidth(width()); alto > height())
        resize(width(), alto);
}

// The text stays empty if the message cannot be obtained, so a missing caption does not stop the
// dialog.
QString F_MOD_CAMPO::strObtenerMensaje(const QString& clave) const
{
    QString r;
    rt::ignoreErrors([&] { r = m_gestor.objGestorMensajes->strMensaje(clave); });
    return r;
}

// Looks the field up afresh on each call. It raises an error when there are no custom formats, so
// it is called inside rt::trap.
std::shared_ptr<clsFPCampo> F_MOD_CAMPO::campo() const
{
    if (!m_gestor.objFP)
        rt::throwError(91, rt::errorDescription(91));
    auto formato = m_gestor.objFP->colFormatos->object<clsFPFormato>(m_strFormato);
    return formato->colCampos->object<clsFPCampo>(m_strCampo);
}

// Reads the number at the start of the text and ignores what follows: "12abc" gives 12, " -3.7"
// gives -3.7 and ".5" gives 0.5. Only a point is taken as decimal separator, so "3,5" gives 3. A
// text with no leading number, or an empty one, gives 0.
double F_MOD_CAMPO::dblValor(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = numero.match(texto);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

bool F_MOD_CAMPO::eventFilter(QObject* o, QEvent* e)
{
    for (QLineEdit* t : m_txt) {
        if (o != t)
            continue;
        // The selection waits until the current event is over, since the mouse press that gives
        // the focus would otherwise place the cursor and undo it. With t as context, the call is
        // dropped if the box is destroyed first.
        if (e->type() == QEvent::FocusIn)
            QTimer::singleShot(0, t, [t] { t->selectAll(); });
        else if (e->type() == QEvent::FocusOut)
            t->setText(QString::number(dblValor(t->text()), 'g', 15));
    }
    // The event is passed on, so the box still does its own focus handling.
    return QDialog::eventFilter(o, e);
}

// Closes the dialog only if the values were valid and saved; otherwise it stays open with
// booAceptar false.
void F_MOD_CAMPO::Aceptar()
{
    QCoreApplication::processEvents();
    booAceptar = false;
    std::int32_t valores[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        rt::trap(QStringLiteral("cmd Click"), [&] {
            // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. The range is checked
            // while the value is still a double, because converting one that does not fit in 32
            // bits is undefined. A value that fails stays 0 and is then judged like a typed 0.
            const double v = std::nearbyint(dblValor(m_txt[i]->text()));  // halves to even
            if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min())
                rt::throwError(6, rt::errorDescription(6));
            valores[i] = std::int32_t(v);
        });
    if (!booValidarGuardarCampo(valores[0], valores[1]))
        return;
    booAceptar = true;
    accept();
}

// Tests the values in order and reports the first failure, with the focus on the box concerned.
// With a maximum of 10, lengths 1 to 10 pass, while 0 and 11 are refused.
bool F_MOD_CAMPO::booValidarGuardarCampo(std::int32_t posicion, std::int32_t longitud)
{
    bool r = false;
    rt::trap(QStringLiteral("Validar/Guardar Campo"), [&] {
        auto c = campo();
        QString clave;
        QLineEdit* foco = nullptr;
        const std::int32_t maximo = c->lngLongitudMaxima != -1 ? c->lngLongitudMaxima : c->lnglongitud;
        // Only a mandatory field needs a position of 1 or more; an optional one may have 0.
        if (c->booObligatorio && posicion < 1) {
            clave = QStringLiteral("M_ERROR_POSICION_INICIAL");
            foco = m_txt[0];
        } else if (longitud > maximo) {
            clave = QStringLiteral("M_ERROR_LONGITUD_MAXIMA");
            foco = m_txt[1];
        } else if (longitud < 1) {
            clave = QStringLiteral("M_ERROR_LONGITUD_CERO");
            foco = m_txt[1];
        }
        // A box in foco means that a test failed. The return leaves only the lambda, so r is still
        // false and nothing has been changed in the field.
        if (foco) {
            rt::msgBox(strObtenerMensaje(clave), 64, windowTitle());
            foco->setFocus();
            foco->selectAll();
            return;
        }
        // The values go into the field before the save, which receives only the two keys.
        c->lngPosicionInicial = posicion;
        c->lnglongitud = longitud;
        r = m_gestor.objFP->booGuardarCampo(m_strFormato, m_strCampo);
    });
    return r;
}
