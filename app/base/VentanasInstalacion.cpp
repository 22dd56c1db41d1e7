/*
 * Asks the installation questions in modal windows and hands the answers back as plain values.
 * DialogosInstalacionQt creates a window on the stack, runs exec() and then reads the window's
 * public fields, so a window has to fill them before accept(). F_RUTA_BD takes a folder typed by
 * hand or picked in F_SELECDIRECT, and closes with it only after booCrearRuta() succeeds. The
 * handlers that touch folders do their work inside rt::trap.
 */
#include "VentanasInstalacion.h"

#include "BFG_FIC.h"
#include "forms/QtForm.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The dark blue strip with white bold text across the top of the installation windows.
QWidget* franjaTitulo(QWidget* padre)
{
    auto* franja = new QLabel(QStringLiteral("   Instalación en Red"), padre);
    franja->setObjectName(QStringLiteral("lblTitulo"));
    franja->setAutoFillBackground(true);
    QPalette p = franja->palette();
    p.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    p.setColor(QPalette::WindowText, Qt::white);
    franja->setPalette(p);
    QFont f = franja->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    franja->setFont(f);
    franja->setMinimumHeight(36);
    return franja;
}

QPushButton* boton(const QString& nombre, const QString& texto, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    return b;
}

} // namespace

F_RED::F_RED(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_RED"));
    // These flags only ask for a frame without buttons. A window manager may show them all the
    // same, so reject(), closeEvent() and changeEvent() hold the window as well.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Instalación en Red"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(franjaTitulo(this));
    auto* pregunta = new QLabel(QStringLiteral("Seleccione el tipo de Instalación"), this);
    QFont f = pregunta->font();
    f.setBold(true);
    pregunta->setFont(f);
    v->addWidget(pregunta);
    auto* marco = new QGroupBox(this);
    auto* vm = new QVBoxLayout(marco);
    // The position carries the meaning: cmdContinuar_Click() reads index 1 as the network choice,
    // so the texts cannot change places alone.
    const char* textos[2] = {"Instalación NO de Red", "Instalación en Red"};
    for (int i = 0; i < 2; ++i) {
        m_opt[i] = new QRadioButton(QString::fromUtf8(textos[i]), marco);
        ui::setArrayElement(m_opt[i], QStringLiteral("optRed"), i);
        vm->addWidget(m_opt[i]);
    }
    m_opt[0]->setChecked(true);
    v->addWidget(marco);
    auto* continuar = boton(QStringLiteral("cmdContinuar"), QStringLiteral("Continuar"), this);
    continuar->setDefault(true);
    connect(continuar, &QPushButton::clicked, this, [this] { cmdContinuar_Click(); });
    v->addWidget(continuar, 0, Qt::AlignRight);
    // Neither maximised nor resized.
    setFixedSize(sizeHint().expandedTo(QSize(420, 220)));
}

// booRed is stored before accept() ends exec(); accept() does not pass through reject(), which
// does nothing here.
void F_RED::cmdContinuar_Click()
{
    booRed = m_opt[1]->isChecked();
    accept();
}

// QDialog turns Escape into reject(), so an empty body keeps the key from closing the window.
void F_RED::reject() {}

void F_RED::closeEvent(QCloseEvent* e)
{
    e->ignore();
}

// The restore waits for the next turn of the event loop, when the state change has been handled.
// With this as its context, the timer does nothing if the window is destroyed first.
void F_RED::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // A window manager that offers a minimise all the same: the window comes straight back.
    if (e->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            showNormal();
            raise();
            activateWindow();
        });
}

F_RUTA_BD::F_RUTA_BD(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_RUTA_BD"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Instalación en Red"));
    mostrarModal = [](QDialog& d) { d.exec(); };
    auto* v = new QVBoxLayout(this);
    v->addWidget(franjaTitulo(this));
    auto* marco = new QGroupBox(QStringLiteral("Indique la Carpeta de Red donde el programa ubicará los datos compartidos"),
                                this);
    auto* h = new QHBoxLayout(marco);
    m_txt = new QLineEdit(marco);
    m_txt->setObjectName(QStringLiteral("txtRuta"));
    h->addWidget(m_txt);
    auto* examinar = boton(QStringLiteral("cmdExaminar"), QStringLiteral("Examinar"), marco);
    h->addWidget(examinar);
    v->addWidget(marco);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* aceptar = boton(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"), this);
    auto* cancelar = boton(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"), this);
    aceptar->setDefault(true);
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    v->addLayout(botones);
    connect(examinar, &QPushButton::clicked, this, [this] { cmdExaminar_Click(); });
    connect(aceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    resize(560, 200);
}

// Choosing a folder only fills the text box: booAceptado stays false until cmdAceptar_Click() has
// checked the path. A cancelled chooser leaves the text as it was.
void F_RUTA_BD::cmdExaminar_Click()
{
    booAceptado = false;
    rt::trap(QStringLiteral("Buscar Base de Datos"), [&] {
        F_SELECDIRECT selector(this);
        mostrarModal(selector);
        if (selector.booAceptado)
            m_txt->setText(rt::trim(selector.strPath));
    });
}

// Each refusal returns before accept() with booAceptado still false, so the window stays open and
// the text can be corrected.
void F_RUTA_BD::cmdAceptar_Click()
{
    booAceptado = false;
    rt::trap(QStringLiteral("Buscar Base de Datos"), [&] {
        QString ruta = rt::trim(m_txt->text());
        if (ruta.isEmpty()) {
            rt::showBox(QStringLiteral("Debe especificar la ruta."), rt::BoxKind::Information, QString());
            m_txt->setFocus();
            return;
        }
        // One trailing slash goes, so "/mnt/datos/" becomes "/mnt/datos"; the size test keeps the
        // root "/" from turning into an empty path.
        if (ruta.endsWith(u'/') && ruta.size() > 1)
            ruta.chop(1);
        if (!booCrearRuta(ruta)) {
            rt::showBox(QStringLiteral("No se ha podido crear la carpeta ") + ruta, rt::BoxKind::Information,
                        QStringLiteral("Buscar Base de Datos"));
            return;
        }
        booAceptado = true;
        strRuta = ruta;
        accept();
    });
}

void F_RUTA_BD::cmdCancelar_Click()
{
    booAceptado = false;
    reject();
}

F_SELECDIRECT::F_SELECDIRECT(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SELECDIRECT"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* h = new QHBoxLayout(this);
    auto* marco = new QGroupBox(this);
    auto* v = new QVBoxLayout(marco);
    m_lblDestino = new QLabel(marco);
    m_lblCarpeta = new QLabel(marco);
    m_lblCarpeta->setObjectName(QStringLiteral("lblCarpeta"));
    QFont pequeña = m_lblCarpeta->font();
    pequeña.setPointSizeF(pequeña.pointSizeF() * 0.85);
    m_lblCarpeta->setFont(pequeña);
    m_dirs = new QListWidget(marco);
    m_dirs->setObjectName(QStringLiteral("dirCarpetas"));
    m_lblUnidades = new QLabel(marco);
    m_drive = new QComboBox(marco);
    m_drive->setObjectName(QStringLiteral("drvUnidad"));
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady())
            m_drive->addItem(s.rootPath());
    // The root is offered even if the volume query leaves it out, so itemText(0), which
    // Form_Load() falls back on, exists.
    if (m_drive->findText(QStringLiteral("/")) < 0)
        m_drive->insertItem(0, QStringLiteral("/"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblDestino, m_lblCarpeta, m_dirs, m_lblUnidades, m_drive})
        v->addWidget(w);
    h->addWidget(marco, 1);
    auto* botones = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_cmd[i] = new QPushButton(this);
        ui::setArrayElement(m_cmd[i], QStringLiteral("cmd"), i);
        botones->addWidget(m_cmd[i]);
    }
    botones->addStretch();
    h->addLayout(botones);
    connect(m_cmd[0], &QPushButton::clicked, this, [this] { Seleccionar_Click(); });
    connect(m_cmd[1], &QPushButton::clicked, this, [this] { rt::trap(QStringLiteral("Click Boton"), [&] { reject(); }); });
    // One click opens the folder.
    connect(m_dirs, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The path is copied out of the item before the call, since Abrir() clears the list and so
        // deletes the item that was clicked.
        rt::trap(QStringLiteral("Dir List Box"), [&] { Abrir(item->data(Qt::UserRole).toString()); });
    });
    // Connected after the drives are filled in: the first item added becomes current and emits
    // this signal, which would open a folder before Form_Load() has chosen one.
    connect(m_drive, &QComboBox::currentTextChanged, this, [this](const QString& unidad) {
        rt::trap(QStringLiteral("Drive Change "), [&] { Abrir(unidad); });
    });
    resize(480, 360);
}

// showEvent() calls this only if it has not run yet, so strIdioma and strArchivoDefecto must be
// set before the first show.
void F_SELECDIRECT::Form_Load()
{
    m_cargada = true;
    rt::trap(QStringLiteral("Form Load"), [&] {
        // "C" in either case gives the Spanish texts; another value, even an empty one, gives the
        // Basque ones.
        const bool cas = strIdioma.toUpper() == u"C";
        m_lblDestino->setText(cas ? QStringLiteral("Unidad o carpeta destino:")
                                  : QStringLiteral("Destinoko unitatea edo karpeta:"));
        m_lblUnidades->setText(cas ? QStringLiteral("Unidades") : QStringLiteral("Unitateak"));
        setWindowTitle(cas ? QStringLiteral("Seleccionar directorio") : QStringLiteral("Aukeratu Direktorioa"));
        m_cmd[0]->setText(cas ? QStringLiteral("Seleccionar") : QStringLiteral("Aukeratu"));
        m_cmd[1]->setText(cas ? QStringLiteral("Cancelar") : QStringLiteral("Utzi"));
        if (!strArchivoDefecto.isEmpty()) {
            rt::ignoreErrors([&] {
                const QStorageInfo volumen(strArchivoDefecto);
                // Blocked so that moving the drive box does not make Abrir() list the root of the
                // volume; the default folder itself is opened just below.
                const QSignalBlocker bloqueo(m_drive);
                m_drive->setCurrentText(volumen.rootPath());
            });
            rt::ignoreErrors([&] { Abrir(strArchivoDefecto); });
        } else {
            rt::ignoreErrors([&] { Abrir(m_drive->itemText(0)); });
        }
    });
}

QString F_SELECDIRECT::strCarpetaActual() const
{
    return m_lblCarpeta->text();
}

// A path that is not an existing folder returns before anything is cleared, so the previous folder
// stays on show. Opening "/srv/datos" puts that path in the label, then a ".." row that carries
// "/srv", then the subfolders, each with its own path in UserRole. The root gets no ".." row.
void F_SELECDIRECT::Abrir(const QString& carpeta)
{
    QDir dir(carpeta);
    if (!dir.exists())
        return;
    const QString ruta = dir.absolutePath();
    m_lblCarpeta->setText(ruta);
    m_dirs->clear();
    if (!dir.isRoot()) {
        auto* arriba = new QListWidgetItem(QStringLiteral(".."), m_dirs);
        QDir padre = dir;
        padre.cdUp();
        arriba->setData(Qt::UserRole, padre.absolutePath());
    }
    for (const QString& nombre : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(nombre, m_dirs);
        item->setData(Qt::UserRole, dir.filePath(nombre));
    }
}

// The answer is the folder that is open, not a highlighted row: one click on a row has already
// opened it.
void F_SELECDIRECT::Seleccionar_Click()
{
    rt::trap(QStringLiteral("Click Boton"), [&] {
        booAceptado = true;
        strPath = m_lblCarpeta->text();
        accept();
    });
}

void F_SELECDIRECT::showEvent(QShowEvent* e)
{
    if (!m_cargada)
        Form_Load();
    QDialog::showEvent(e);
}

bool DialogosInstalacionQt::booPreguntarRed()
{
    F_RED ventana;
    ventana.exec();
    return ventana.booRed;
}

// An empty optional tells a cancel apart from a path. A path that is returned is not empty, since
// cmdAceptar_Click() refuses an empty text.
std::optional<QString> DialogosInstalacionQt::strPreguntarCarpeta()
{
    F_RUTA_BD ventana;
    ventana.exec();
    if (!ventana.booAceptado)
        return std::nullopt;
    return ventana.strRuta;
}
