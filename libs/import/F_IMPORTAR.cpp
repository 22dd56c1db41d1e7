// The import wizard window: its frames and button bar, the step machine, step 2 and the import
// of step 3, the closing. Step 0 is in F_IMPORTAR_Eleccion.cpp, step 1 in F_IMPORTAR_Proceso.cpp.
#include "F_IMPORTAR.h"

#include "clsGesImportacion.h"

#include "BFG_FIC.h"
#include "BFG_FINI.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <cmath>

namespace {
std::function<void(const QString&)>& mostrarFichero()
{
    static std::function<void(const QString&)> f;
    return f;
}
} // namespace

void F_IMPORTAR::setMostrarFichero(std::function<void(const QString&)> mostrar) { mostrarFichero() = std::move(mostrar); }

F_IMPORTAR::F_IMPORTAR(clsGesImportacion& gestor, QWidget* parent)
    : QWidget(parent), m_gestor(gestor), m_proceso(std::make_unique<importacion::ProcesoImportacion>(gestor))
{
    setObjectName(QStringLiteral("F_IMPORTAR"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(656, 509);  // 9840 x 7635 twips
    strIdioma = gestor.strIdioma;
    setWindowTitle(strObtenerMensaje(QStringLiteral("M_CAPTION")));

    auto* raiz = new QVBoxLayout(this);
    m_pila = new QStackedWidget(this);
    raiz->addWidget(m_pila, 1);
    auto* barra = new QHBoxLayout;
    raiz->addLayout(barra);
    const char* claves[] = {"M_ANTERIOR", "M_SIGUIENTE", "M_SALIR", "M_LST_RECHAZADOS", "M_LST_ERRORES"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(strObtenerMensaje(QString::fromLatin1(claves[i])), this);
        b->setObjectName(QStringLiteral("cmd_%1").arg(i));
        m_cmd.push_back(b);
        connect(b, &QPushButton::clicked, this, [this, i] { Pulsar(i); });
    }
    barra->addWidget(m_cmd[3]);
    barra->addWidget(m_cmd[4]);
    barra->addStretch(1);
    barra->addWidget(m_cmd[0]);
    barra->addWidget(m_cmd[1]);
    barra->addWidget(m_cmd[2]);

    construirPaso0();
    construirPaso1();
    construirPaso2();
    construirPaso3();
    // Each step's frame carries its caption at its top.
    for (int k = 0; k < 4; ++k) {
        m_lblPaso[k] = new QLabel(strObtenerMensaje(QStringLiteral("M_PASO")) + QStringLiteral(" - ") +
                                  QString::number(k + 1));
        m_lblPaso[k]->setObjectName(QStringLiteral("lblPaso_%1").arg(k));
        m_lblPaso[k]->setStyleSheet(QStringLiteral("font-weight: bold"));
        if (auto* v = qobject_cast<QBoxLayout*>(m_pila->widget(k)->layout()))
            v->insertWidget(0, m_lblPaso[k]);
    }
    LeerAnchosColumnas();
    MostrarPaso();

    // Choices of the last run.
    m_cargando = true;
    for (int n = 0; n < int(m_filas.size()); ++n) {
        const int v = m_gestor.strParametroIni(QStringLiteral("Entidad_%1").arg(n)).toInt();
        m_filas[std::size_t(n)].chk->setChecked(v == 1);
        chkDatos_Click(n);
    }
    m_cboJuego->addItems({QStringLiteral("ANSI"), QStringLiteral("ASCII")});
    bool ok = false;
    const int juego = m_gestor.strParametroIni(QStringLiteral("Juego Caracteres")).toInt(&ok);
    m_cboJuego->setCurrentIndex(ok && juego >= 0 && juego < 2 ? juego : 0);
    for (const rt::Variant& v : *m_gestor.colFormatosImportacion)
        m_cboFormato->addItem(v.as<clsFtoImportacion>()->strDescripcion);
    if (m_gestor.objFP)
        m_cboFormato->addItem(strObtenerMensaje(QStringLiteral("M_FORMATO_PERSONALIZADO")));
    const int fto = m_gestor.strParametroIni(QStringLiteral("Formato Importacion")).toInt(&ok);
    m_cboFormato->setCurrentIndex(ok && fto >= 0 && fto < m_cboFormato->count() ? fto : -1);
    m_txt->setText(m_gestor.strParametroIni(QStringLiteral("Fichero")));
    m_cargando = false;
    if (m_cboFormato->currentIndex() < 0 && m_cboFormato->count() > 0)
        m_cboFormato->setCurrentIndex(0);  // its handler remembers it
    CargarGridFormato();
}

F_IMPORTAR::~F_IMPORTAR() = default;

QString F_IMPORTAR::strObtenerMensaje(const QString& clave) const
{
    QString r;
    rt::ignoreErrors([&] { r = m_gestor.objGestorMensajes->strMensaje(clave); });
    return r;
}

QLabel* F_IMPORTAR::texto(const QString& t)
{
    auto* l = new QLabel(t);
    l->setWordWrap(true);
    return l;
}

void F_IMPORTAR::AjustarColumnas(QTableWidget* grid)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const int antes = grid->columnWidth(c);
        grid->resizeColumnToContents(c);  // its heading and its texts
        if (grid->columnWidth(c) < antes)
            grid->setColumnWidth(c, antes);
    }
}

void F_IMPORTAR::construirPaso2()
{
    auto* fra = new QFrame;
    fra->setObjectName(QStringLiteral("Fra_2"));
    auto* v = new QVBoxLayout(fra);
    auto* aviso = new QLabel(strObtenerMensaje(QStringLiteral("M_AVISO_IMPORTAR")));
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("color: #0000C0; font-size: 12pt; font-weight: bold"));
    v->addWidget(aviso);
    for (int k = 0; k < 4; ++k) {
        m_lblFrase[k] = new QLabel;
        m_lblFrase[k]->setWordWrap(true);
    }
    for (const rt::Variant& ve : *m_gestor.colEntidades) {
        auto e = ve.as<clsEntidad>();
        if (e->booComprobarExistencia())
            for (int k = 0; k < 4 && k < e->colFrases->count(); ++k)
                m_lblFrase[k]->setText(e->colFrases->item(k + 1).toText());
    }
    // The question about the held perceptors, offered only when a declarant is held.
    m_eleccion = new QWidget;
    m_eleccion->setObjectName(QStringLiteral("eleccion"));
    auto* ve = new QVBoxLayout(m_eleccion);
    ve->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_eleccion);
    ve->addWidget(m_lblFrase[0]);
    ve->addWidget(m_lblFrase[1]);
    auto* grupo = new QButtonGroup(fra);
    grupo->setExclusive(false);
    for (int k = 0; k < 2; ++k) {
        auto* h = new QHBoxLayout;
        auto* o = new QRadioButton;
        o->setObjectName(QStringLiteral("opt_%1").arg(k));
        m_opt.push_back(o);
        h->addSpacing(60);
        h->addWidget(o);
        h->addWidget(m_lblFrase[2 + k], 1);
        m_lblFrase[2 + k]->installEventFilter(this);
        ve->addLayout(h);
        connect(o, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                m_opt[std::size_t(1 - k)]->setChecked(false);
        });
    }
    v->addStretch(1);
    m_pila->addWidget(fra);
}

void F_IMPORTAR::construirPaso3()
{
    auto* fra = new QFrame;
    fra->setObjectName(QStringLiteral("Fra_3"));
    auto* v = new QVBoxLayout(fra);
    // The heading and the summary wrap: a reason naming a long folder is shown whole.
    m_lbl9 = texto(QString());
    m_lbl9->setObjectName(QStringLiteral("lbl_9"));
    m_lbl9->setStyleSheet(QStringLiteral("font-weight: bold"));
    v->addWidget(m_lbl9);
    m_lblResumen = texto(QString());
    m_lblResumen->setObjectName(QStringLiteral("lblResumen"));
    v->addWidget(m_lblResumen);
    // A list under its heading, both shown once the list holds a line.
    auto lista = [&](QLabel*& titulo, QListWidget*& l, const char* clave, const char* nombre) {
        titulo = new QLabel(QStringLiteral("<b>%1</b>").arg(strObtenerMensaje(QString::fromLatin1(clave))));
        titulo->setVisible(false);
        v->addWidget(titulo);
        l = new QListWidget;
        l->setObjectName(QString::fromLatin1(nombre));
        l->setVisible(false);
        v->addWidget(l, 10);
    };
    lista(m_lblAvisos, m_lstErrores, "M_AVISOS_IMPORTACION", "lstErrores");
    lista(m_lblNoImportados, m_lstNoImportados, "M_LISTA_NO_IMPORTADOS", "lstNoImportados");
    v->addStretch(1);
    m_pila->addWidget(fra);
}

std::int32_t F_IMPORTAR::lngMsgBox(const QString& p_strCaption, std::int32_t p_lngParametros, const QString& p_strTitulo)
{
    std::int32_t r = 0;
    rt::ignoreErrors([&] { r = rt::msgBox(p_strCaption, p_lngParametros, p_strTitulo); });
    return r;
}

std::int32_t F_IMPORTAR::MensajeSiNo(const QString& p_strMensaje) { return lngMsgBox(p_strMensaje, 36, windowTitle()); }

void F_IMPORTAR::MostrarPaso()
{
    m_pila->setCurrentIndex(m_paso);
    m_cmd[0]->setEnabled(m_paso == 2);
    m_cmd[1]->setEnabled(m_paso != 3);
    m_cmd[1]->setText(strObtenerMensaje(m_paso == 2 ? QStringLiteral("M_IMPORTAR") : QStringLiteral("M_SIGUIENTE")));
    m_cmd[4]->setVisible(m_paso == 1);
    m_cmd[3]->setVisible(m_paso <= 1);
    if (m_paso == 0) {
        m_cmd[3]->setText(strObtenerMensaje(QStringLiteral("M_MODIFICAR_CAMPO")));
    } else if (m_paso == 1) {
        m_cmd[3]->setText(strObtenerMensaje(QStringLiteral("M_REGISTROS_RECHAZADOS")));
    }
    m_lblFichero->setText(m_txt->text());
    m_lblTama->clear();
    QFileInfo fi(m_txt->text());
    if (fi.isFile())
        m_lblTama->setText(importacion::strAgrupado(fi.size()) + QLatin1Char(' ') +
                           strObtenerMensaje(QStringLiteral("M_BYTES")));
    const bool eleccion = m_proceso->booRetenedorExistente;
    for (int k = 0; k < 4; ++k)
        m_lblFrase[k]->setEnabled(eleccion);
    for (QRadioButton* o : m_opt)
        o->setEnabled(eleccion);
}

void F_IMPORTAR::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_centrada)
        return;
    m_centrada = true;
    if (QScreen* pantalla = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(pantalla->availableGeometry().center());
        move(r.topLeft());
    }
}

void F_IMPORTAR::Pulsar(int indice)
{
    rt::trap(QStringLiteral("cmd Click"), [&] {
        switch (indice) {
        case 0:
            --m_paso;
            EntrarPaso(false);
            break;
        case 1:
            if (booValidarPaso()) {
                ++m_paso;
                EntrarPaso(true);
            }
            break;
        case 2:
            close();
            break;
        case 3:
            if (m_paso != 0)
                MostrarRechazados();
            else
                ModificarCampo();
            break;
        case 4:
            m_gestor.objArbolErrores->MostrarVentana(*m_gestor.objMensajesErrores, true);
            break;
        default:
            break;
        }
    });
}

void F_IMPORTAR::EntrarPaso(bool adelante)
{
    m_paso = std::clamp(m_paso, 0, 3);
    MostrarPaso();
    m_ocupado = true;
    // Whatever a step meets, the window can be closed afterwards.
    const auto libre = qScopeGuard([this] { m_ocupado = false; });
    if (m_paso == 1 && adelante) {
        CargarEntidadesProceso();
        ProcesarFichero();
    } else if (m_paso == 2) {
        for (QRadioButton* o : m_opt)
            o->setChecked(false);
    } else if (m_paso == 3) {
        Importar();
    }
}

void F_IMPORTAR::Importar()
{
    std::vector<std::pair<QPointer<QWidget>, bool>> estados;
    for (QWidget* w : findChildren<QWidget*>())
        estados.emplace_back(w, !w->testAttribute(Qt::WA_ForceDisabled));
    for (auto& [w, en] : estados)
        w->setEnabled(false);
    m_lbl9->setText(strObtenerMensaje(QStringLiteral("M_IMPORTANDO")));
    QStringList textos;
    {
        const auto restaurar = qScopeGuard([&estados] {
            for (auto& [w, en] : estados)
                if (w)
                    w->setEnabled(en);
        });
        m_proceso->RealizarImportacion(m_opt[1]->isChecked(), textos);
    }
    m_lstErrores->addItems(textos);
    if (m_lstErrores->count() > 0)
        m_lstErrores->setCurrentRow(m_lstErrores->count() - 1);
    m_lstErrores->setVisible(m_lstErrores->count() > 0);
    m_lblAvisos->setVisible(m_lstErrores->count() > 0);
    m_cmd[0]->setEnabled(false);
    m_cmd[1]->setEnabled(false);
    QStringList resumen;
    if (m_proceso->booImportacionFallida) {
        // Nothing of the file was stored: the page says so and why, and counts nothing.
        m_lbl9->setText(strObtenerMensaje(QStringLiteral("M_IMPORTACION_FALLIDA")));
        resumen << m_proceso->strFalloImportacion;
    } else {
        m_lbl9->setText(strObtenerMensaje(QStringLiteral("M_FINAL_IMPORTACION")));
        // What was stored, entity by entity.
        resumen << strObtenerMensaje(QStringLiteral("M_IMPORTADOS"));
        for (const importacion::FilaProceso& f : m_proceso->filas) {
            const std::int32_t n = m_proceso->lngImportados(f.entidad->strNombre);
            resumen << QStringLiteral("    %1: %2").arg(f.entidad->strDescripcionPlural, importacion::strAgrupado(n));
        }
    }
    // Every record of the file that was not stored, counted by entity as the list below names
    // it: rejected when the file was read, or refused by the program when it was stored.
    QStringList noImportados;
    for (const rt::Variant& v : *m_gestor.colEntidades) {
        auto e = v.as<clsEntidad>();
        if (const std::int64_t n = m_proceso->lngNoImportadosDe(e->strNombre); n > 0)
            noImportados << QStringLiteral("    %1: %2").arg(e->strDescripcionPlural, importacion::strAgrupado(n));
    }
    if (const std::int64_t n = m_proceso->lngNoImportadosDe(QString()); n > 0)
        noImportados << QStringLiteral("    %1: %2").arg(strObtenerMensaje(QStringLiteral("M_OTROS")),
                                                       importacion::strAgrupado(n));
    if (!noImportados.isEmpty())
        resumen << strObtenerMensaje(QStringLiteral("M_NO_IMPORTADOS")) << noImportados;
    m_lblResumen->setText(resumen.join(u'\n'));
    for (const importacion::NoImportado& r : m_proceso->noImportados)
        m_lstNoImportados->addItem(m_proceso->strNoImportado(r));
    if (const std::int64_t mas = m_proceso->lngRegistrosNoImportados - std::int64_t(m_proceso->noImportados.size());
        mas > 0)
        m_lstNoImportados->addItem(
            strObtenerMensaje(QStringLiteral("M_MAS_NO_IMPORTADOS")).arg(importacion::strAgrupado(mas)));
    m_lstNoImportados->setVisible(m_lstNoImportados->count() > 0);
    m_lblNoImportados->setVisible(m_lstNoImportados->count() > 0);
}

bool F_IMPORTAR::booValidarPaso()
{
    auto aviso = [&](const QString& texto, QWidget* foco) {
        lngMsgBox(texto, 64, windowTitle());
        if (foco)
            foco->setFocus();
        return false;
    };
    if (m_paso == 0) {
        if (m_txt->text().trimmed().isEmpty())
            return aviso(strObtenerMensaje(QStringLiteral("M_ERROR_FALTA_FICHERO")), m_txt);
        if (!booExisteFichero(m_txt->text()))
            return aviso(strObtenerMensaje(QStringLiteral("M_ERROR_FICHERO_NO_ENCONTRADO")), m_txt);
        m_gestor.setStrParametroIni(QStringLiteral("Fichero"), m_txt->text());
        if (lngEntidadesSeleccionadas() == 0)
            return aviso(strObtenerMensaje(QStringLiteral("M_SELECCIONAR_ENTIDAD")), nullptr);
        for (const FilaEntidad& f : m_filas)
            if (!f.cbo->isHidden() && f.cbo->isEnabled() && f.cbo->currentIndex() < 0)
                return aviso(f.lbl->text(), f.cbo);
        if (m_cboFormato->currentIndex() < 0)
            return aviso(strObtenerMensaje(QStringLiteral("M_SELECCIONAR_FORMATO")), m_cboFormato);
        return true;
    }
    if (m_paso == 2) {
        for (QRadioButton* o : m_opt)
            if (!o->isEnabled() || o->isChecked())
                return true;
        return aviso(strObtenerMensaje(QStringLiteral("M_ERROR_SELECCION")), nullptr);
    }
    return true;
}

void F_IMPORTAR::MostrarRechazados()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (mostrarFichero())
        rt::ignoreErrors([&] { mostrarFichero()(m_proceso->strFicheroLog); });
    QApplication::restoreOverrideCursor();
}

bool F_IMPORTAR::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease)
        for (int k = 0; k < 2; ++k)
            if (o == m_lblFrase[2 + k] && m_opt[std::size_t(k)]->isEnabled())
                m_opt[std::size_t(k)]->setChecked(true);
    return QWidget::eventFilter(o, e);
}

void F_IMPORTAR::closeEvent(QCloseEvent* e)
{
    if (m_ocupado) {
        e->ignore();
        return;
    }
    if (m_paso == 1 || m_paso == 2) {
        if (lngMsgBox(strObtenerMensaje(QStringLiteral("M_CONFIRMAR_SALIR")), 36, windowTitle()) != 6) {
            e->ignore();
            return;
        }
    }
    GuardarAnchosColumnas();
    booActivo = false;
    e->accept();
}

void F_IMPORTAR::LeerAnchosColumnas()
{
    for (int i = 1; i <= m_grdFormatos->columnCount(); ++i)
        rt::ignoreErrors([&] {
            const QString v = strLeerValorINI(m_gestor.StrFicheroINI, QStringLiteral("Formatos"),
                                              QStringLiteral("COLWIDTH %1").arg(i),
                                              QString::number(int(m_grdFormatos->columnWidth(i - 1) * kTwipsPorPixel)));
            bool ok = false;
            const double t = v.toDouble(&ok);
            if (ok)
                m_grdFormatos->setColumnWidth(i - 1, int(std::nearbyint(t / kTwipsPorPixel)));
        });
}

void F_IMPORTAR::GuardarAnchosColumnas()
{
    for (int i = 1; i <= m_grdFormatos->columnCount(); ++i)
        rt::ignoreErrors([&] {
            EscribirValorINI(m_gestor.StrFicheroINI, QStringLiteral("Formatos"), QStringLiteral("COLWIDTH %1").arg(i),
                             QString::number(int(m_grdFormatos->columnWidth(i - 1) * kTwipsPorPixel)));
        });
}

namespace importacion {
void registrarVentanaImportacion()
{
    clsGesImportacion::registrarAsistente([](clsGesImportacion& gestor) {
        F_IMPORTAR ventana(gestor);
        gestor.preguntar = [&ventana](const QString& m) { return ventana.MensajeSiNo(m); };
        ventana.show();
        while (ventana.booActivo) {
            QThread::msleep(100);
            QCoreApplication::processEvents();
        }
        gestor.preguntar = nullptr;
    });
}

void setMostrarFichero(std::function<void(const QString& fichero)> mostrar)
{
    F_IMPORTAR::setMostrarFichero(std::move(mostrar));
}
} // namespace importacion
