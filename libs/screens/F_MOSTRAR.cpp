#include "F_MOSTRAR.h"

#include "forms/Twips.h"
#include "printer/Job.h"
#include "printer/Printer.h"
#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/Text.h"
#include "ui/Hourglass.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
int px(int twips) { return ui::twips::toPixels(twips); }
const QString kFormLoad = QStringLiteral("Form Load");
} // namespace

F_MOSTRAR::F_MOSTRAR(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MOSTRAR"));
    // A dialog's frame: window managers give a utility (tool) window no close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(px(6045), px(4710));
    // Opens maximised: a long log's lines are seen whole as far as the screen allows.
    setWindowState(windowState() | Qt::WindowMaximized);
    m_fra = new QGroupBox(this);
    m_cbo = new QComboBox(m_fra);
    m_cbo->setObjectName(QStringLiteral("cboImpresoras"));
    m_cmd = new QToolButton(m_fra);
    m_cmd->setObjectName(QStringLiteral("cmd"));
    m_cmd->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(8.25);
    courier.setStyleHint(QFont::TypeWriter);
    m_txt = new QPlainTextEdit(m_fra);
    m_txt->setObjectName(QStringLiteral("txtMensajes"));
    m_txt->setReadOnly(true);
    m_txt->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both scroll bars always there: every line can be scrolled to its end.
    m_txt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txt->setFont(courier);
    m_txt->hide();
    m_lst = new QListWidget(m_fra);
    m_lst->setObjectName(QStringLiteral("lstMensajes"));
    m_lst->setFont(courier);
    m_lst->hide();
    auto* fila = new QHBoxLayout;
    fila->addWidget(m_cbo, 1);
    fila->addWidget(m_cmd);
    auto* caja = new QVBoxLayout(m_fra);
    caja->addLayout(fila);
    caja->addWidget(m_txt, 1);
    caja->addWidget(m_lst, 1);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(2, 0, 2, 2);
    todo->addWidget(m_fra);
    connect(m_cmd, &QToolButton::clicked, this, &F_MOSTRAR::cmd_Click);
}

F_MOSTRAR::~F_MOSTRAR() = default;

void F_MOSTRAR::showEvent(QShowEvent* e)
{
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void F_MOSTRAR::Form_Load()
{
    rt::trap(kFormLoad, [&] {
        if (m_estilo == 2) {
            m_lst->show();
            m_lst->clear();
        } else {
            m_txt->setPlainText(QString());
            m_txt->show();
        }
    });
    rt::trap(kFormLoad, [&] { setWindowTitle(strTitulo); });
    rt::trap(kFormLoad, [&] {
        const QString actual = prn::currentPrinterName();
        for (const QString& nombre : prn::installedPrinterNames()) {
            m_cbo->addItem(nombre);
            if (nombre == actual)
                m_cbo->setCurrentIndex(m_cbo->count() - 1);
        }
    });
    // The PDF file last: there is always somewhere to print.
    m_cbo->addItem(prn::pdfEntry());
    rt::trap(kFormLoad, [&] { CargarFichero(); });
    rt::trap(kFormLoad, [&] {
        if (m_estilo == 2) {
            m_lst->addItems(colMensajes);
        } else {
            QString texto;
            for (const QString& linea : colMensajes)
                texto += linea + QStringLiteral("\r\n");
            m_txt->setPlainText(texto);
        }
    });
}

void F_MOSTRAR::CargarFichero()
{
    if (strFichero.isEmpty())
        return;
    QFile fichero(strFichero);
    if (!fichero.open(QIODevice::ReadOnly))
        return;
    rt::LineReader lector(fichero);
    QString linea;
    rt::ignoreErrors([&] {
        while (lector.next(linea))
            AddMensaje(linea);
    });
}

void F_MOSTRAR::cmd_Click()
{
    if (colMensajes.isEmpty())
        return;
    // One print-out named after the window, on the printer chosen (or the PDF file); a document
    // the print system did not take is told in one box.
    prn::Job trabajo(strTitulo, m_cbo->currentIndex() >= 0 ? m_cbo->currentText() : QString(),
                     QStringLiteral("Mensajes.pdf"), strTitulo);
    if (!trabajo)
        return;
    ui::HourglassScope reloj;
    rt::ignoreErrors([&] {
        prn::Printer& p = prn::printer();
        prn::Font f;
        f.name = QStringLiteral("Courier New");
        f.size = 8.25;
        p.setFont(f);
        for (const QString& linea : colMensajes)
            p.printLine(linea);
    });
    trabajo.finish();
}
