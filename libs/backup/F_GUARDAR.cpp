/*
 * Asks the user for the path of a backup file, either to write or to restore, and hands the answer
 * to the backup manager. VentanasQt fills a model with language, start folder and suggestions,
 * builds a dialog on it and runs it; the buttons write the answer into the model, which is read
 * once the dialog has closed. A dialog holds its model by reference, so the model must outlive it.
 * Inside a dialog the drive box moves the folder tree, and the tree's current folder drives the
 * path label or the file list.
 */
#include "F_GUARDAR.h"

#include "F_AVANCE.h"
#include "forms/Twips.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "ui/Rotulos.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>

namespace {
// An empty folder stays empty: with a "/" added, a bare file name joined to it would become a path
// at the root.
QString conBarra(const QString& carpeta)
{
    return carpeta.isEmpty() || carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
}

void situar(QWidget* w, int x, int y, int ancho, int alto)
{
    using ui::twips::toPixels;
    w->setGeometry(toPixels(x), toPixels(y), toPixels(ancho), toPixels(alto));
}

// Code "E" picks the Basque text, other codes the Castilian one.
QString lenguaje(const QString& idioma, const char* eus, const char* cas)
{
    return QString::fromUtf8(idioma == QLatin1String("E") ? eus : cas);
}

// The folder list of both windows: read when opened, never moved by changes on disk.
ui::FolderTree* arbolCarpetas(QWidget* padre)
{
    auto* arbol = new ui::FolderTree(padre);
    arbol->setObjectName(QStringLiteral("Carpeta"));
    return arbol;
}

// The folder a tree opens at: the one given when it exists, else the user's home.
QString carpetaInicial(const QString& dada)
{
    return !dada.isEmpty() && QFileInfo(dada).isDir() ? QDir::cleanPath(dada) : QDir::homePath();
}

QComboBox* listaUnidades(QWidget* padre)
{
    auto* unidad = new QComboBox(padre);
    unidad->setObjectName(QStringLiteral("Unidad"));
    // Read once, when the window is built: a drive mounted later is not listed until the window is
    // opened again.
    unidad->addItems(unidadesDisponibles());
    return unidad;
}
} // namespace

// ---- F_GUARDAR rules -----------------------------------------------------------------

QString ModeloGuardar::caption() const
{
    return lenguaje(strIdioma, "Adierazi segurtasun kopia gordeko den fitxategiaren izena",
                    "Indicar el nombre del fichero donde crear la copia de seguridad");
}
QString ModeloGuardar::textoAceptar() const { return lenguaje(strIdioma, "&Onartu", "&Aceptar"); }
QString ModeloGuardar::textoCancelar() const { return lenguaje(strIdioma, "&Ezeztatu", "&Cancelar"); }

// Trims as aceptar does, so a name that enables the button is still not empty once stored.
bool ModeloGuardar::aceptarHabilitado(const QString& nombre) { return !rt::trim(nombre).isEmpty(); }

void ModeloGuardar::aceptar(const QString& carpeta, const QString& nombre)
{
    strNombreEscogido = rt::trim(nombre);
    strRutaEscogida = carpeta;
    booAceptar = true;
}

// Puts the answer back as in a fresh model, so strArchivoEscogido gives an empty string and not an
// earlier choice.
void ModeloGuardar::cancelar()
{
    strNombreEscogido.clear();
    strRutaEscogida.clear();
    booAceptar = false;
}

QString ModeloGuardar::strArchivoEscogido() const
{
    QString nombre = strNombreEscogido;
    if (!nombre.isEmpty()) {
        // The cut is at the first dot, not the last: "Copia 1.2.zip" becomes "Copia 1.KDV", and a
        // name without a dot gets ".KDV" added. An empty name is left alone, so that a cancelled
        // model gives an empty path.
        const int punto = nombre.indexOf(QLatin1Char('.'));
        nombre = (punto >= 0 ? nombre.left(punto) : nombre) + QStringLiteral(".KDV");
    }
    return conBarra(strRutaEscogida) + nombre;
}

// ---- F_ELEGIR rules ------------------------------------------------------------------

void ModeloElegir::AddExtension(const QString& p_strWildCard, const QString& p_strDes_Cas,
                                const QString& p_StrDes_Eus)
{
    colExtensiones.push_back({p_strWildCard, p_strDes_Cas, p_StrDes_Eus});
}

// Appends, so it has to run once per model; a second call would list "*.*" twice.
void ModeloElegir::cargar()
{
    AddExtension(QStringLiteral("*.*"), QStringLiteral("Todos los archivos"), QStringLiteral("Artxivo Guztiak"));
}

// One text per entry, in the order of colExtensiones, because patron takes the position chosen in
// the combo box as an index into that vector. "*.KDV" described as "Copia de seguridad" reads
// "Copia de seguridad (*.KDV)".
QStringList ModeloElegir::textosFiltros() const
{
    QStringList textos;
    for (const ExtensionCopia& e : colExtensiones)
        textos << (strIdioma == QLatin1String("E") ? e.eus : e.cas) + QStringLiteral(" (") + e.ext
                      + QLatin1Char(')');
    return textos;
}

// A combo box with nothing chosen reports -1; a position out of range gives an empty pattern,
// which ficherosDe takes as "*".
QString ModeloElegir::patron(int indice) const
{
    return indice >= 0 && indice < int(colExtensiones.size()) ? colExtensiones[indice].ext : QString();
}

QString ModeloElegir::caption() const
{
    return lenguaje(strIdioma, "Hautatu berreskuratu beharreko segurtasun kopia dagoen fitxategia",
                    "Seleccionar el fichero de copia de seguridad para restaurar");
}
QString ModeloElegir::textoAceptar() const { return lenguaje(strIdioma, "&Onartu", "&Aceptar"); }
QString ModeloElegir::textoCancelar() const { return lenguaje(strIdioma, "&Ezeztatu", "&Cancelar"); }

QString ModeloElegir::confirmacion() const
{
    if (strIdioma == QLatin1String("C"))
        return QStringLiteral("Al restaurar la copia de seguridad perderá todos los datos ")
               + QStringLiteral("que tiene en el programa en este momento , siendo sustituidos por los de la ")
               + QStringLiteral("copia de seguridad. ¿Desea continuar?");
    return QStringLiteral("Segurtasun kopia berreskuratzen baduzu programan dituzun datu guztiak ")
           + QStringLiteral("galduko dituzu eta haien ordez kopiakoak sartuko dituzu. Jarraitu nahi duzu?");
}

// A refused confirmation counts as a cancel: the folder and file passed in are dropped, and so is
// an earlier choice.
void ModeloElegir::aceptar(const QString& carpeta, const QString& fichero, bool confirmado)
{
    if (!confirmado) {
        cancelar();
        return;
    }
    strNombreEscogido = fichero;
    strRutaEscogida = carpeta;
    booAceptar = true;
}

void ModeloElegir::cancelar()
{
    strNombreEscogido.clear();
    strRutaEscogida.clear();
    booAceptar = false;
}

// The name keeps its own extension here, unlike in ModeloGuardar, since it is that of a file
// already on disk.
QString ModeloElegir::strArchivoEscogido() const
{
    return rt::trim(rt::trim(conBarra(strRutaEscogida)) + rt::trim(strNombreEscogido));
}

// ---- Drives, folders and files -------------------------------------------------------

bool esUnidadDeUsuario(const QString& raiz, const QByteArray& tipo)
{
    static const QSet<QByteArray> sistema{"proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup",
                                          "cgroup2", "securityfs", "pstore", "debugfs", "tracefs", "mqueue",
                                          "hugetlbfs", "configfs", "fusectl", "bpf", "autofs", "binfmt_misc",
                                          "efivarfs", "squashfs", "rpc_pipefs", "nsfs", "fuse.portal"};
    // Accepted before the type is looked at: a system can run from a root whose type is in the
    // set, such as squashfs or tmpfs.
    if (raiz == u"/")
        return true;
    // The type decides before the path, so a tmpfs is refused even below /run/media.
    if (sistema.contains(tipo))
        return false;
    for (const char* carpeta : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot", "/var/lib"}) {
        const QString c = QString::fromLatin1(carpeta);
        // The added "/" keeps "/devices" from counting as "/dev". Removable disks are the
        // exception under /run: "/run/media/user/disk" is accepted, while "/run/user/1000" and
        // "/boot/efi" are refused.
        if (raiz == c || raiz.startsWith(c + u'/'))
            return raiz.startsWith(QStringLiteral("/run/media/"));
    }
    return true;
}

QStringList unidadesDisponibles()
{
    QStringList raices;
    // Several mounts can share one root folder, so a root already listed is skipped.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && esUnidadDeUsuario(v.rootPath(), v.fileSystemType())
            && !raices.contains(v.rootPath()))
            raices << v.rootPath();
    // unidadDe falls back to "/", and the drive box can select it only when it is in the list.
    if (!raices.contains(QStringLiteral("/")))
        raices.prepend(QStringLiteral("/"));
    raices.sort();
    return raices;
}

QString unidadDe(const QString& carpeta)
{
    // With "/", "/mnt" and "/mnt/usb" mounted, "/mnt/usb/copias" gives "/mnt/usb". Comparing with
    // a trailing "/" keeps "/mnt/usb2" from matching "/mnt/usb"; the exact comparison lets a mount
    // point match itself.
    QString mejor = QStringLiteral("/");
    for (const QString& r : unidadesDisponibles())
        if ((carpeta == r || carpeta.startsWith(conBarra(r))) && r.size() > mejor.size())
            mejor = r;
    return mejor;
}

QStringList ficherosDe(const QString& carpeta, const QString& patron)
{
    const QString p = patron.isEmpty() ? QStringLiteral("*") : patron;
    // The expression is anchored at both ends: "*.KDV" takes "datos.kdv" but not "datos.kdv.old".
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList nombres;
    // As a wildcard, "*.*" would demand a dot and leave out a file named "copia", so it is tested
    // apart and takes them all.
    for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        if (p == QLatin1String("*.*") || re.match(n).hasMatch())
            nombres << n;
    return nombres;
}

// ---- Views ---------------------------------------------------------------------------

F_GUARDAR::F_GUARDAR(ModeloGuardar& modelo, QWidget* parent) : QDialog(parent), m_modelo(modelo)
{
    setObjectName(QStringLiteral("F_GUARDAR"));
    resize(ui::twips::toPixels(5565), ui::twips::toPixels(3720));
    Unidad = listaUnidades(this);
    situar(Unidad, 240, 150, 3645, 315);
    Carpeta = arbolCarpetas(this);
    situar(Carpeta, 210, 600, 3645, 2565);
    // Under the tree, the chosen folder's whole path: where the backup goes.
    lblCarpeta = new QLabel(this);
    lblCarpeta->setObjectName(QStringLiteral("lblCarpeta"));
    situar(lblCarpeta, 210, 3225, 3675, 285);
    txtArchivo = new QLineEdit(this);
    txtArchivo->setObjectName(QStringLiteral("txtArchivo"));
    // A provisional place that overlaps the label: mostrarRuta sets the final one from the label's
    // height.
    situar(txtArchivo, 210, 3300, 3675, 285);
    for (int i = 0; i < 2; ++i) {
        cmd[i] = new QPushButton(this);
        cmd[i]->setObjectName(QStringLiteral("cmd_%1").arg(i));
        situar(cmd[i], 4080, i == 0 ? 150 : 630, 1335, 435);
    }
    // From here on the text decides: the default name set further down enables the button through
    // textChanged.
    cmd[0]->setEnabled(false);
    connect(txtArchivo, &QLineEdit::textChanged, this,
            [this](const QString& t) { cmd[0]->setEnabled(ModeloGuardar::aceptarHabilitado(t)); });
    connect(Unidad, &QComboBox::currentTextChanged, this, [this](const QString& u) { irACarpeta(u); });
    connect(Carpeta->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { mostrarRuta(); });
    // The model is filled before accept(), because the caller reads the answer from it once exec()
    // returns.
    connect(cmd[0], &QPushButton::clicked, this, [this] {
        m_modelo.aceptar(carpetaActual(), txtArchivo->text());
        accept();
    });
    connect(cmd[1], &QPushButton::clicked, this, [this] {
        m_modelo.cancelar();
        reject();
    });

    const QString inicial = carpetaInicial(m_modelo.strPathDefecto);
    // The drive goes before the folder: a change in the box opens the tree at the drive's root,
    // and the next line moves it on to the wanted folder. The other way round, the window could
    // start at the root. A drive that was already current raises no signal, hence the direct calls
    // that follow.
    Unidad->setCurrentText(unidadDe(inicial));
    irACarpeta(inicial);
    mostrarRuta();
    if (!m_modelo.strArchivoDefecto.isEmpty())
        txtArchivo->setText(m_modelo.strArchivoDefecto);
    setWindowTitle(m_modelo.caption());
    cmd[0]->setText(m_modelo.textoAceptar());
    cmd[1]->setText(m_modelo.textoCancelar());
}

QString F_GUARDAR::carpetaActual() const
{
    return Carpeta->currentFolder();
}

void F_GUARDAR::irACarpeta(const QString& carpeta)
{
    Carpeta->open(carpeta);
}

void F_GUARDAR::mostrarRuta()
{
    // The path on as many lines as it needs (two kept at least, so that the window seldom
    // grows), the name box and the window's bottom edge below them.
    ui::ponerRutaEntera(*lblCarpeta, carpetaActual());
    const int alto = std::max(lblCarpeta->sizeHint().height(), 2 * lblCarpeta->fontMetrics().lineSpacing());
    lblCarpeta->resize(lblCarpeta->width(), alto);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a label at y 100 and 40
    // high has its bottom at 139, and the gap starts at 140.
    txtArchivo->move(txtArchivo->x(), lblCarpeta->geometry().bottom() + 1 + ui::twips::toPixels(60));
    // Computed anew from the label, so the window also shrinks back for a shorter path.
    resize(width(), txtArchivo->geometry().bottom() + 1 + ui::twips::toPixels(135));
}

F_ELEGIR::F_ELEGIR(ModeloElegir& modelo, QWidget* parent) : QDialog(parent), m_modelo(modelo)
{
    setObjectName(QStringLiteral("F_ELEGIR"));
    resize(ui::twips::toPixels(6705), ui::twips::toPixels(3795));
    Unidad = listaUnidades(this);
    situar(Unidad, 240, 150, 3000, 315);
    Carpeta = arbolCarpetas(this);
    situar(Carpeta, 210, 600, 3000, 2565);
    Archivo = new QListWidget(this);
    Archivo->setObjectName(QStringLiteral("Archivo"));
    situar(Archivo, 3480, 150, 3000, 3015);
    cboExtension = new QComboBox(this);
    cboExtension->setObjectName(QStringLiteral("cboExtension"));
    situar(cboExtension, 210, 3270, 3015, 315);
    for (int i = 0; i < 2; ++i) {
        cmd[i] = new QPushButton(this);
        cmd[i]->setObjectName(QStringLiteral("cmd_%1").arg(i));
        situar(cmd[i], i == 0 ? 3540 : 5130, 3270, 1335, 435);
    }

    m_modelo.cargar();
    // Filling the empty box makes its first entry current. The handler is connected afterwards, so
    // no files are read before the tree has its start folder.
    cboExtension->addItems(m_modelo.textosFiltros());
    connect(cboExtension, &QComboBox::currentIndexChanged, this, [this] { refrescarFicheros(); });
    connect(Unidad, &QComboBox::currentTextChanged, this, [this](const QString& u) { irACarpeta(u); });
    connect(Carpeta->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { refrescarFicheros(); });
    // Accept starts disabled, and a click on a file enables it.
    connect(Archivo, &QListWidget::itemClicked, this, [this] { cmd[0]->setEnabled(true); });
    connect(cmd[0], &QPushButton::clicked, this, [this] {
        const QString fichero = Archivo->currentItem() ? Archivo->currentItem()->text() : QString();
        // A "No" does not lead back to the list: aceptar turns it into a cancel and the window
        // closes as rejected.
        const bool si = rt::showBox(m_modelo.confirmacion(), rt::BoxKind::Information, windowTitle(),
                                    rt::BoxButtons::YesNo)
                        == rt::BoxAnswer::Yes;
        m_modelo.aceptar(carpetaActual(), fichero, si);
        if (m_modelo.booAceptar)
            accept();
        else
            reject();
    });
    connect(cmd[1], &QPushButton::clicked, this, [this] {
        m_modelo.cancelar();
        reject();
    });
    if (cboExtension->count() > 0)
        cboExtension->setCurrentIndex(0);
    const QString inicial = carpetaInicial(m_modelo.strPathDefecto);
    Unidad->setCurrentText(unidadDe(inicial));
    irACarpeta(inicial);
    // Called directly, so that the list is filled even if the steps above raised no signal.
    refrescarFicheros();
    cmd[0]->setEnabled(false);
    setWindowTitle(m_modelo.caption());
    cmd[0]->setText(m_modelo.textoAceptar());
    cmd[1]->setText(m_modelo.textoCancelar());
}

QString F_ELEGIR::carpetaActual() const
{
    return Carpeta->currentFolder();
}

void F_ELEGIR::irACarpeta(const QString& carpeta)
{
    Carpeta->open(carpeta);
}

void F_ELEGIR::refrescarFicheros()
{
    Archivo->clear();
    Archivo->addItems(ficherosDe(carpetaActual(), m_modelo.patron(cboExtension->currentIndex())));
}

// ---- The manager's windows -----------------------------------------------------------

namespace {
// Keeps no state: guardar and elegir build a fresh model and dialog, block in exec() until the
// window closes, and return the answer. The model is declared before the dialog and so destroyed
// after it, as the dialog's reference needs.
class VentanasQt : public VentanasCopiaSeguridad {
public:
    Respuesta guardar(const QString& idioma, const QString& pathDefecto, const QString& archivoDefecto) override
    {
        ModeloGuardar m;
        m.strIdioma = idioma;
        m.strPathDefecto = pathDefecto;
        m.strArchivoDefecto = archivoDefecto;
        F_GUARDAR f(m);
        f.exec();
        // The result of exec() is not needed: closing with Escape runs no button handler, and the
        // fresh model then still says not accepted, with an empty path.
        return {m.booAceptar, m.strArchivoEscogido()};
    }
    Respuesta elegir(const QString& idioma, const QString& pathDefecto,
                     const std::vector<ExtensionCopia>& extensiones) override
    {
        ModeloElegir m;
        m.strIdioma = idioma;
        m.strPathDefecto = pathDefecto;
        // Added before the dialog exists, since its constructor appends "*.*" and starts on the
        // first entry, which is thus the caller's first filter.
        for (const ExtensionCopia& e : extensiones)
            m.AddExtension(e.ext, e.cas, e.eus);
        F_ELEGIR f(m);
        f.exec();
        return {m.booAceptar, m.strArchivoEscogido()};
    }
    std::unique_ptr<ModeloAvance> avance(const QString& titulo, const QString& cancelar, std::int32_t pasos) override
    {
        auto f = std::make_unique<F_AVANCE>();
        prepararAvance(*f, titulo, cancelar, pasos);
        // While it shows, the other windows take no input (the events it lets run would reach
        // them): it is what the user answers.
        f->setWindowModality(Qt::ApplicationModal);
        // Comes after the modality, because Qt does not apply a change of modality to a window
        // already visible.
        f->Mostrar();
        // Ownership passes to the caller, and the window lives as long as the returned pointer.
        return f;
    }
};
} // namespace

std::shared_ptr<VentanasCopiaSeguridad> ventanasCopiaQt()
{
    return std::make_shared<VentanasQt>();
}
