// The wizard window, offscreen: buttons by step, the checks of steps 0 and 2, closing,
// remembered choices, and a picture of each step.
#include "Banco.h"
#include "F_IMPORTAR.h"

#include "runtime/MessageBox.h"
#include "BFG_FINI.h"
#include "ModeloAvance.h"
#include "testing/Cortados.h"

#include <QApplication>
#include <QTimer>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QMouseEvent>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <functional>
#include <gtest/gtest.h>

using banco::declarante;
using banco::lineas;
using banco::perceptor;

namespace {

struct Asistente : banco::Entorno {
    explicit Asistente(const QString& idioma = QStringLiteral("C")) : banco::Entorno(idioma) {}
    std::unique_ptr<F_IMPORTAR> ventana;
    QString msg(const char* k) { return gestor->objGestorMensajes->strMensaje(k); }
    void abrir()
    {
        ventana = std::make_unique<F_IMPORTAR>(*gestor);
        ventana->proceso().fabricaAvance = [] { return std::make_unique<ModeloAvance>(); };
        ventana->show();
    }
    void escribir(const QByteArray& b)
    {
        QFile f(fichero());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
    }
    // The wizard on step 0 with the data file chosen, declarants and perceptors ticked.
    void abrirConDeclarantesYPerceptores(const QByteArray& datos)
    {
        escribir(datos);
        abrir();
        ventana->txtFichero()->setText(fichero());
        ventana->chkDatos(0)->setChecked(true);
        ventana->chkDatos(1)->setChecked(true);
        ventana->chkDatos(2)->setChecked(false);
    }
    void foto(const QString& nombre)
    {
        QDir().mkpath(QStringLiteral("capturas"));
        QCoreApplication::sendPostedEvents();  // the layouts of texts set just now
        ventana->grab().save(QStringLiteral("capturas/%1.png").arg(nombre));
        EXPECT_EQ(rt::testing::controlesCortados(*ventana), QStringList()) << nombre.toStdString();
    }
    // Enabled and visible of the five buttons, as "ev" pairs ("-" for hidden).
    QString botones() const
    {
        QString r;
        for (int i = 0; i < 5; ++i)
            r += ventana->cmd(i)->isHidden() ? QStringLiteral("- ")
                                             : (ventana->cmd(i)->isEnabled() ? QStringLiteral("E ")
                                                                             : QStringLiteral("d "));
        return r.trimmed();
    }
};

TEST(VentanaImportar, StepsButtonsAndImport)
{
    Asistente a;
    a.importador->existentes << "A1234567B";
    a.escribir(lineas({declarante("A1234567B"), perceptor("A1234567B", "12345678Z"), "BASURA"}));
    a.abrir();
    auto& v = *a.ventana;
    EXPECT_EQ(v.lngPaso(), 0);
    EXPECT_EQ(a.botones(), "d E E d -");
    v.txtFichero()->setText(a.fichero());
    v.chkDatos(0)->setChecked(true);
    v.chkDatos(1)->setChecked(true);
    EXPECT_FALSE(v.cboDatos(0)->isEnabled());
    EXPECT_GT(v.grdFormatos()->rowCount(), 0);
    a.foto("paso0");
    v.Pulsar(1);
    ASSERT_EQ(v.lngPaso(), 1);
    EXPECT_EQ(a.botones(), "d E E E d");  // no stored record has errors
    EXPECT_EQ(v.lblContador(0, 0)->text(), "1");
    EXPECT_EQ(v.lblContador(1, 1)->text(), "1");
    EXPECT_EQ(v.lblRechazadosOtros()->text(), "1");
    EXPECT_EQ(v.GrdEntidad(1)->rowCount(), 1);
    a.foto("paso1");
    v.Pulsar(1);
    ASSERT_EQ(v.lngPaso(), 2);
    EXPECT_EQ(a.botones(), "E E E - -");
    EXPECT_EQ(v.cmd(1)->text(), a.msg("M_IMPORTAR"));
    EXPECT_TRUE(v.opt(0)->isEnabled());
    a.foto("paso2");
    {
        rt::ScopedRecordingBoxes cajas;
        v.Pulsar(1);  // no choice made yet
        EXPECT_EQ(v.lngPaso(), 2);
        ASSERT_EQ(cajas->count(), 1u);
        EXPECT_EQ(cajas->last().text, a.msg("M_ERROR_SELECCION"));
    }
    v.Pulsar(0);
    EXPECT_EQ(v.lngPaso(), 1);
    EXPECT_EQ(v.lblContador(1, 0)->text(), "1");  // the file is not read again
    v.Pulsar(1);
    EXPECT_FALSE(v.opt(0)->isChecked());
    {  // a click on the caption of "replace"
        QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(v.lblFrase(3), &suelta);
    }
    EXPECT_TRUE(v.opt(1)->isChecked());
    v.Pulsar(1);
    ASSERT_EQ(v.lngPaso(), 3);
    EXPECT_EQ(a.botones(), "d d E - -");
    EXPECT_EQ(v.lstErrores()->count(), 1);
    EXPECT_EQ(a.importador->perceptoresBorrados, QStringList({"A1234567B"}));
    a.foto("paso3");
    // Step 3 closes without asking.
    rt::ScopedRecordingBoxes cajas;
    EXPECT_TRUE(v.close());
    EXPECT_EQ(cajas->count(), 0u);
    EXPECT_FALSE(v.booActivo);
}

TEST(VentanaImportar, StepZeroChecksInOrder)
{
    Asistente a;
    a.abrir();
    auto& v = *a.ventana;
    rt::ScopedRecordingBoxes cajas;
    auto comprobar = [&](const QString& texto, QWidget* foco) {
        cajas->clear();
        v.Pulsar(1);
        EXPECT_EQ(v.lngPaso(), 0);
        ASSERT_EQ(cajas->count(), 1u);
        EXPECT_EQ(cajas->last().text, texto);
        EXPECT_EQ(cajas->last().title, v.windowTitle());
        if (foco) {
            EXPECT_EQ(v.focusWidget(), foco);
        }
    };
    comprobar(a.msg("M_ERROR_FALTA_FICHERO"), v.txtFichero());
    v.txtFichero()->setText(a.carpetas.file("no_esta.txt"));
    comprobar(a.msg("M_ERROR_FICHERO_NO_ENCONTRADO"), v.txtFichero());
    a.escribir(lineas({perceptor("11111111H", "1")}));
    v.txtFichero()->setText(a.fichero());
    comprobar(a.msg("M_SELECCIONAR_ENTIDAD"), nullptr);
    EXPECT_EQ(a.gestor->strParametroIni("Fichero"), a.fichero());
    v.chkDatos(1)->setChecked(true);
    comprobar(v.lblDatos(0)->text(), v.cboDatos(0));
    v.cboDatos(0)->setCurrentIndex(0);
    v.cboFormato()->setCurrentIndex(-1);
    comprobar(a.msg("M_SELECCIONAR_FORMATO"), v.cboFormato());
    v.cboFormato()->setCurrentIndex(0);
    cajas->clear();
    v.Pulsar(1);
    EXPECT_EQ(v.lngPaso(), 1);
    // The chosen declarant parents the perceptor, so the choice of step 2 is offered.
    EXPECT_TRUE(v.proceso().booRetenedorExistente);
}

TEST(VentanaImportar, ClosingAsksInStepsOneAndTwoAndChoicesComeBack)
{
    Asistente a;
    a.escribir(lineas({declarante("A1234567B")}));
    a.abrir();
    {
        auto& v = *a.ventana;
        v.txtFichero()->setText(a.fichero());
        v.chkDatos(0)->setChecked(true);
        v.cboJuego()->setCurrentIndex(1);
        v.Pulsar(1);
        ASSERT_EQ(v.lngPaso(), 1);
        rt::ScopedRecordingBoxes cajas;
        cajas->script({rt::BoxAnswer::No});
        EXPECT_FALSE(v.close());
        EXPECT_EQ(cajas->last().text, a.msg("M_CONFIRMAR_SALIR"));
        EXPECT_TRUE(cajas->last().text.endsWith(u'?')) << cajas->last().text.toStdString();
        EXPECT_EQ(v.lngPaso(), 1);
        EXPECT_TRUE(v.booActivo);
        cajas->script({rt::BoxAnswer::Yes});
        EXPECT_TRUE(v.close());
        EXPECT_FALSE(v.booActivo);
    }
    a.abrir();
    auto& v = *a.ventana;
    EXPECT_EQ(v.txtFichero()->text(), a.fichero());
    EXPECT_TRUE(v.chkDatos(0)->isChecked());
    EXPECT_FALSE(v.chkDatos(1)->isChecked());
    EXPECT_EQ(v.cboJuego()->currentText(), "ASCII");
    EXPECT_EQ(v.cboFormato()->currentIndex(), 0);
    EXPECT_EQ(v.cboDatos(0)->currentIndex(), -1);
    EXPECT_EQ(a.gestor->strParametroIni("Entidad_0"), "1");
    EXPECT_FALSE(strLeerValorINI(a.gestor->StrFicheroINI, "Formatos", "COLWIDTH 1", "").isEmpty());
}

TEST(VentanaImportar, ShownThroughTheManagerAndAskedThroughIt)
{
    Asistente a;
    importacion::registrarVentanaImportacion();
    bool visto = false;
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<F_IMPORTAR*>(w); f && f->isVisible()) {
                rt::ScopedRecordingBoxes cajas;
                cajas->script({rt::BoxAnswer::Yes});
                visto = a.gestor->PreguntaSiNo("¿Seguro?") == 6;
                f->close();
            }
    });
    a.gestor->MostrarVentana();
    EXPECT_TRUE(visto);
    EXPECT_EQ(a.gestor->PreguntaSiNo("¿Seguro?"), 0);
}

} // namespace

namespace {

TEST(VentanaImportar, NoCloseWhileTheFileIsRead)
{
    Asistente a;
    a.escribir(lineas({declarante("A1234567B"), perceptor("A1234567B", "12345678Z")}));
    a.abrir();
    auto& v = *a.ventana;
    v.txtFichero()->setText(a.fichero());
    v.chkDatos(0)->setChecked(true);
    v.chkDatos(1)->setChecked(true);
    rt::ScopedRecordingBoxes cajas;
    int intentos = 0, cerradas = 0;
    v.proceso().eventos = [&] {
        ++intentos;
        cerradas += v.close() ? 1 : 0;
    };
    v.Pulsar(1);
    EXPECT_GT(intentos, 0);
    EXPECT_EQ(cerradas, 0);
    EXPECT_EQ(cajas->count(), 0u);  // refused without a message
    EXPECT_TRUE(v.booActivo);
    EXPECT_EQ(v.lngPaso(), 1);
}

} // namespace

namespace {

// The captions of column `c` of a grid's rows, or of its headings (c < 0).
QStringList textos(const QTableWidget& g, int c)
{
    QStringList r;
    if (c < 0) {
        for (int i = 0; i < g.columnCount(); ++i)
            if (!g.isColumnHidden(i) && g.horizontalHeaderItem(i))
                r << g.horizontalHeaderItem(i)->text();
        return r;
    }
    for (int i = 0; i < g.rowCount(); ++i)
        if (g.item(i, c))
            r << g.item(i, c)->text();
    return r;
}

} // namespace

// In both languages: every page says what it asks, in the user's language down to the captions
// of the fields; the question about held perceptors shows only when it applies; the last page
// tells what was imported; the error list opens with its title and no box.
TEST(VentanaImportar, EachPageSaysWhatItAsksInTheUsersLanguage)
{
    for (const char* idioma : {"C", "E"}) {
        const bool eus = *idioma == 'E';
        Asistente a(QString::fromLatin1(idioma));
        a.abrirConDeclarantesYPerceptores(lineas({declarante("A1234567B"), perceptor("A1234567B", "12345678Z"),
                                                  perceptor("A1234567B", "87654321X")}));
        auto& v = *a.ventana;
        const QStringList campos = textos(*v.grdFormatos(), 1);
        EXPECT_TRUE(campos.contains(eus ? "Erregistro mota" : "Tipo de registro")) << idioma;
        EXPECT_TRUE(campos.contains(eus ? "Aitortzailearen IFZ" : "NIF del declarante")) << idioma;
        for (const QString& c : campos) {
            if (eus) {
                EXPECT_TRUE(c != "Tipo de registro" && c != "NIF del declarante" && c != "Ejercicio") << c.toStdString();
            }
        }
        a.foto(QStringLiteral("asistente_paso0_") + idioma);

        v.Pulsar(1);
        ASSERT_EQ(v.lngPaso(), 1) << idioma;
        const QStringList cabeceras = textos(*v.GrdEntidad(1), -1);
        EXPECT_TRUE(cabeceras.contains(eus ? "Hartzailearen IFZ" : "NIF del perceptor"))
            << idioma << " " << cabeceras.join('|').toStdString();
        a.foto(QStringLiteral("asistente_paso1_") + idioma);
        {
            // The error list: its title from the error tree's own table, and no box before it.
            a.gestor->objArbolErrores->AgregarGrupo("Declarante: EMPRESA SA", "K_1", "", true, "INFORMATIVO");
            a.gestor->objArbolErrores->booAgregarError("K_1", "Falta la direcci\u00f3n", "VIA", "");
            rt::ScopedRecordingBoxes cajas;
            QString titulo;
            bool vista = false;
            QTimer vigia;
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    vista = true;
                    titulo = w->windowTitle();
                    w->close();
                }
            });
            vigia.start(10);
            v.Pulsar(4);
            vigia.stop();
            EXPECT_TRUE(vista) << idioma;
            EXPECT_EQ(titulo, eus ? "Akatsen zerrenda" : "Relaci\u00f3n de errores");
            EXPECT_EQ(cajas->count(), 0u) << idioma << " " << cajas->texts().join('|').toStdString();
        }

        // A new declarant: nothing to ask about held perceptors; the question stands disabled.
        v.Pulsar(1);
        ASSERT_EQ(v.lngPaso(), 2) << idioma;
        EXPECT_FALSE(v.opt(0)->isEnabled()) << idioma;
        EXPECT_FALSE(v.lblFrase(0)->isEnabled()) << idioma;
        a.foto(QStringLiteral("asistente_paso2_") + idioma);
        {
            rt::ScopedRecordingBoxes cajas;
            cajas->script({rt::BoxAnswer::No});
            EXPECT_FALSE(v.close());
            ASSERT_EQ(cajas->count(), 1u);
            EXPECT_EQ(cajas->last().text, a.msg("M_CONFIRMAR_SALIR"));
        }

        v.Pulsar(1);
        ASSERT_EQ(v.lngPaso(), 3) << idioma;
        const QString resumen = v.lblResumen()->text();
        EXPECT_TRUE(resumen.contains(a.gestor->entidad(1)->strDescripcionPlural + ": 1")) << resumen.toStdString();
        EXPECT_TRUE(resumen.contains(a.gestor->entidad(2)->strDescripcionPlural + ": 2")) << resumen.toStdString();
        EXPECT_FALSE(v.lstErrores()->isVisible()) << idioma;  // no text to list
        a.foto(QStringLiteral("asistente_paso3_") + idioma);
    }
}

// Step 2 and the window's frame as the wizard gives them, in both languages: the message when
// neither add nor replace is chosen, the choice shown disabled when no declarant is held, each
// step's caption on its frame, the window centred on its screen.
TEST(VentanaImportar, StepTwoAndTheFramesTable)
{
    struct Hallazgo {
        const char* nombre;
        bool declaranteTenido;
        // What differs from the wizard's design; "" when nothing.
        std::function<QString(Asistente&, bool eus)> comprobar;
    } hallazgos[] = {
        {"neither add nor replace", true,
         [](Asistente& a, bool eus) -> QString {
             rt::ScopedRecordingBoxes cajas;
             a.ventana->Pulsar(1);
             const QString esperado =
                 eus ? QStringLiteral("Adierazi fitxategiko hartzaileak programan dituzunei gehitu nahi dizkiezun ala "
                                      "programakoak fitxategikoekin ordeztu nahi dituzun.")
                     : QStringLiteral("Indique si desea añadir los perceptores del fichero a los que tiene en el "
                                      "programa o sustituir éstos por los del fichero.");
             if (a.ventana->lngPaso() != 2 || cajas->count() != 1 || cajas->last().text != esperado)
                 return QStringLiteral("step %1, boxes: %2").arg(a.ventana->lngPaso()).arg(cajas->texts().join('|'));
             return {};
         }},
        {"no declarant held", false,
         [](Asistente& a, bool) -> QString {
             F_IMPORTAR& v = *a.ventana;
             for (QWidget* w : {static_cast<QWidget*>(v.opt(0)), static_cast<QWidget*>(v.opt(1)),
                                static_cast<QWidget*>(v.lblFrase(1)), static_cast<QWidget*>(v.lblFrase(3))})
                 if (!w->isVisible() || w->isEnabled())
                     return w->objectName() + QStringLiteral(" visible %1 enabled %2").arg(w->isVisible()).arg(w->isEnabled());
             rt::ScopedRecordingBoxes cajas;
             v.Pulsar(1);
             return v.lngPaso() == 3 && cajas->count() == 0 ? QString() : cajas->texts().join('|');
         }},
        {"step captions", true,
         [](Asistente& a, bool eus) -> QString {
             F_IMPORTAR& v = *a.ventana;
             const QString caption = QStringLiteral("%1 - 3").arg(eus ? "Urratsa" : "Paso");
             QLabel* l = v.lblPaso(2);
             if (!l || !l->isVisible() || l->text() != caption)
                 return l ? l->text() + QStringLiteral(" visible %1").arg(l->isVisible()) : QStringLiteral("none");
             v.Pulsar(0);
             return v.lblPaso(1)->isVisible() && !v.lblPaso(2)->isVisible() ? QString() : QStringLiteral("step 2's");
         }},
        {"centred", true,
         [](Asistente& a, bool) -> QString {
             const QPoint c = a.ventana->frameGeometry().center();
             const QPoint pantalla = a.ventana->screen()->availableGeometry().center();
             return (c - pantalla).manhattanLength() <= 2
                        ? QString()
                        : QStringLiteral("centre %1,%2 on a screen centred at %3,%4")
                              .arg(c.x()).arg(c.y()).arg(pantalla.x()).arg(pantalla.y());
         }},
    };
    for (const char* idioma : {"C", "E"})
        for (const Hallazgo& h : hallazgos) {
            Asistente a(QString::fromLatin1(idioma));
            if (h.declaranteTenido)
                a.importador->existentes << "A1234567B";
            a.abrirConDeclarantesYPerceptores(lineas({declarante("A1234567B"), perceptor("A1234567B", "12345678Z")}));
            a.ventana->Pulsar(1);
            a.ventana->Pulsar(1);
            ASSERT_EQ(a.ventana->lngPaso(), 2) << h.nombre;
            const QString r = h.comprobar(a, *idioma == 'E');
            EXPECT_TRUE(r.isEmpty()) << idioma << " " << h.nombre << ": " << r.toStdString();
        }
}

// Adding the perceptors of a file over perceptors the program holds already: the program
// refuses each, and the last page says that none was imported and how many were refused, in
// both languages, with the numbers in the program's locale.
TEST(VentanaImportar, TheLastPageCountsWhatWasStoredAndWhatWasRefused)
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    for (const char* idioma : {"C", "E"}) {
        Asistente a(QString::fromLatin1(idioma));
        a.importador->existentes << "A1234567B";
        QStringList l{declarante("A1234567B")};
        for (int i = 0; i < 40; ++i) {
            const QString nif = QStringLiteral("%1Z").arg(10000000 + i);
            l << perceptor("A1234567B", nif);
            if (i < 3)
                a.importador->perceptoresTenidos << nif;
        }
        a.abrirConDeclarantesYPerceptores(lineas(l));
        auto& v = *a.ventana;
        // The progress window's last text.
        struct Avance : ModeloAvance {
            QString* ultimo;
            explicit Avance(QString* u) : ultimo(u) {}
            void verMensaje(const QString& m) override { *ultimo = m; }
        };
        QString progreso;
        v.proceso().fabricaAvance = [&] { return std::make_unique<Avance>(&progreso); };
        v.Pulsar(1);
        ASSERT_EQ(v.lngPaso(), 1) << idioma;
        EXPECT_EQ(progreso, QStringLiteral("10.332 / 10.332 Bytes.")) << idioma;
        // 41 lines of 250 characters and CR LF.
        auto* tama = v.findChild<QLabel*>(QStringLiteral("lblTama"));
        ASSERT_TRUE(tama);
        EXPECT_EQ(tama->text(), QStringLiteral("10.332 ") + a.msg("M_BYTES")) << idioma;
        v.Pulsar(1);
        ASSERT_EQ(v.lngPaso(), 2) << idioma;
        v.opt(0)->setChecked(true);  // add the perceptors of the file
        {
            rt::ScopedRecordingBoxes cajas;  // the program's refusals stop the run with no box
            v.Pulsar(1);
            EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('|').toStdString();
        }
        ASSERT_EQ(v.lngPaso(), 3) << idioma;
        // Each refused perceptor named by its line, NIF and name, with the program's reason.
        QStringList nombrados;
        for (int i = 0; i < v.lstNoImportados()->count(); ++i)
            nombrados << v.lstNoImportados()->item(i)->text();
        QStringList refusados;
        for (int i = 0; i < 3; ++i)
            refusados << QStringLiteral("%1 %2 · %3 · %4Z · PERCEPTOR UNO: Ya existe un perceptor con estos datos.")
                             .arg(*idioma == 'E' ? "Lerroa" : "Línea")
                             .arg(i + 2)
                             .arg(a.gestor->entidad(2)->strDescricion)
                             .arg(10000000 + i);
        EXPECT_EQ(nombrados, refusados) << idioma;
        EXPECT_TRUE(v.lstNoImportados()->isVisible());
        const QString perceptores = a.gestor->entidad(2)->strDescripcionPlural;
        const QString resumen = v.lblResumen()->text();
        const QStringList lineasResumen = resumen.split(u'\n');
        const QStringList esperado{a.msg("M_IMPORTADOS"),
                                   QStringLiteral("    %1: 0").arg(a.gestor->entidad(1)->strDescripcionPlural),
                                   QStringLiteral("    %1: 37").arg(perceptores), a.msg("M_NO_IMPORTADOS"),
                                   QStringLiteral("    %1: 3").arg(perceptores)};
        EXPECT_EQ(lineasResumen, esperado) << idioma << "\n" << resumen.toStdString();
        EXPECT_FALSE(a.msg("M_NO_IMPORTADOS").isEmpty());
        a.foto(QStringLiteral("asistente_rechazados_") + idioma);
    }
    QLocale::setDefault(antes);
}

// An import whose stores came to nothing: the last page says so in the user's language with
// the program's reason under it, whole however long the folder it names, and counts nothing as
// imported; the lines rejected on reading stay named and counted; the window closes at once.
TEST(VentanaImportar, TheLastPageOfAnImportThatStoredNothing)
{
    const QString carpeta = QStringLiteral("/home/asesoria/Documentos/Clientes/Ejercicio 2003/tesva2003-datos");
    for (const char* idioma : {"C", "E"}) {
        // The reason as the program gives it in that language.
        const QString motivo = (*idioma == 'E' ? QStringLiteral("Ez dago lekurik datuen karpetaren diskoan (%1).")
                                               : QStringLiteral("No queda espacio en el disco de la carpeta de los datos (%1)."))
                                   .arg(carpeta);
        Asistente a(QString::fromLatin1(idioma));
        a.importador->almacenPerdidoEnGrupo = 2;
        a.importador->motivoAlmacenPerdido = motivo;
        a.abrirConDeclarantesYPerceptores(lineas({declarante("A1234567B"), perceptor("A1234567B", "12345678Z"),
                                                  "BASURA", perceptor("A1234567B", "87654321X")}));
        auto& v = *a.ventana;
        v.Pulsar(1);
        v.Pulsar(1);
        ASSERT_EQ(v.lngPaso(), 2) << idioma;
        {
            rt::ScopedRecordingBoxes cajas;
            v.Pulsar(1);
            EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('|').toStdString();
        }
        ASSERT_EQ(v.lngPaso(), 3) << idioma;
        auto* cabecera = v.findChild<QLabel*>(QStringLiteral("lbl_9"));
        ASSERT_TRUE(cabecera);
        EXPECT_EQ(cabecera->text(), a.msg("M_IMPORTACION_FALLIDA")) << idioma;
        EXPECT_FALSE(a.msg("M_IMPORTACION_FALLIDA").isEmpty()) << idioma;
        EXPECT_EQ(v.lblResumen()->text().split(u'\n'),
                  (QStringList{motivo, a.msg("M_NO_IMPORTADOS"), QStringLiteral("    %1: 1").arg(a.msg("M_OTROS"))}))
            << idioma << v.lblResumen()->text().toStdString();
        QCoreApplication::sendPostedEvents();
        for (QLabel* l : {cabecera, v.lblResumen()})
            EXPECT_TRUE(l->wordWrap() && l->height() >= l->heightForWidth(l->width()) && l->width() <= v.width())
                << idioma << " " << l->objectName().toStdString() << " is cut";
        ASSERT_EQ(v.lstNoImportados()->count(), 1) << idioma;
        EXPECT_TRUE(v.lstNoImportados()->item(0)->text().startsWith(a.msg("M_LINEA") + " 3: ")) << idioma;
        EXPECT_FALSE(v.cmd(0)->isEnabled());
        EXPECT_FALSE(v.cmd(1)->isEnabled());
        EXPECT_TRUE(v.cmd(2)->isEnabled());
        a.foto(QStringLiteral("asistente_fallida_") + idioma);
        rt::ScopedRecordingBoxes cajas;
        EXPECT_TRUE(v.close()) << idioma;
        EXPECT_EQ(cajas->count(), 0u) << idioma;
    }
}

// Byte counts group their thousands in both languages, four digits too, whatever the locale
// the program was started under.
TEST(VentanaImportar, ThousandsGroupedInBothLanguages)
{
    const QLocale antes;
    for (const QLocale& l :
         {QLocale(QLocale::Spanish, QLocale::Spain), QLocale(QLocale::Basque, QLocale::Spain), QLocale::c()}) {
        QLocale::setDefault(l);
        const std::pair<std::int64_t, const char*> casos[] = {
            {0, "0"}, {999, "999"}, {2017, "2.017"}, {20017, "20.017"}, {1234567, "1.234.567"}};
        for (const auto& [n, texto] : casos)
            EXPECT_EQ(importacion::strAgrupado(n), QString::fromLatin1(texto)) << l.name().toStdString() << " " << n;
        Asistente a(l.language() == QLocale::Basque ? QStringLiteral("E") : QStringLiteral("C"));
        a.abrirConDeclarantesYPerceptores(QByteArray(2017, ' '));
        a.ventana->Pulsar(1);
        ASSERT_EQ(a.ventana->lngPaso(), 1);
        EXPECT_EQ(a.ventana->findChild<QLabel*>(QStringLiteral("lblTama"))->text(),
                  QStringLiteral("2.017 ") + a.msg("M_BYTES"))
            << l.name().toStdString();
    }
    QLocale::setDefault(antes);
}

// The grids show their captions whole in both languages: the field names of step 0 and the
// headings of the record grids of step 1; the window takes any size the user gives it and its
// grids follow.
TEST(VentanaImportar, CaptionsWholeAndTheWindowResizable)
{
    for (const char* idioma : {"C", "E"}) {
        Asistente a(QString::fromLatin1(idioma));
        a.abrirConDeclarantesYPerceptores(lineas({declarante("A1234567B"), perceptor("A1234567B", "12345678Z")}));
        auto& v = *a.ventana;
        const QTableWidget& campos = *v.grdFormatos();
        const int margen = 2 * (campos.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        ASSERT_GT(campos.rowCount(), 10);
        for (int f = 0; f < campos.rowCount(); ++f) {
            const QString t = campos.item(f, 1)->text();
            EXPECT_LE(campos.fontMetrics().horizontalAdvance(t) + margen, campos.columnWidth(1))
                << idioma << " " << t.toStdString();
        }
        v.Pulsar(1);
        ASSERT_EQ(v.lngPaso(), 1);
        for (int r = 0; r < 2; ++r) {
            const QTableWidget& g = *v.GrdEntidad(r);
            const QHeaderView& h = *g.horizontalHeader();
            int vistas = 0;
            for (int c = 0; c < g.columnCount(); ++c) {
                if (g.isColumnHidden(c) || !g.horizontalHeaderItem(c))
                    continue;
                ++vistas;
                const QString t = g.horizontalHeaderItem(c)->text();
                EXPECT_LE(h.fontMetrics().horizontalAdvance(t), h.sectionSize(c)) << idioma << " " << t.toStdString();
                if (g.item(0, c)) {
                    EXPECT_LE(g.fontMetrics().horizontalAdvance(g.item(0, c)->text()), g.columnWidth(c))
                        << idioma << " " << g.item(0, c)->text().toStdString();
                }
            }
            EXPECT_GT(vistas, 5);
        }
        const QSize antes = v.size();
        const int rejilla = v.GrdEntidad(0)->width();
        EXPECT_LT(v.minimumSize().width(), antes.width());
        v.resize(antes + QSize(400, 250));
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        EXPECT_EQ(v.size(), antes + QSize(400, 250));
        EXPECT_GE(v.GrdEntidad(0)->width(), rejilla + 350);
        a.foto(QStringLiteral("asistente_ancho_") + idioma);
    }
}
