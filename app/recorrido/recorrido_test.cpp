// A new user's journey through the main program, in one run: the real start-up over the
// installed program folder with empty data and configuration folders (first run, local
// installation answered on the real installation window), the main window in both languages,
// the presenter, a declarant and three perceptors, a backup, a change and a restore, and the
// query window. Every window is grabbed at its step and the data tables are written after each
// step, under build/journey/, with an index page over them.
#include "../shell/tests/Entorno.h"
#include "Arranque.h"
#include "VentanasFijas.h"
#include "BibliotecasPrograma.h"
#include "ClsConfInstalacion.h"
#include "Mdi.h"
#include "TESVA_MAIN.h"
#include "VentanasInstalacion.h"
#include "clsInterfazAlmacDAO36.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kSalida = QStringLiteral(RECORRIDO_SALIDA);

// What the journey leaves behind: numbered screenshots and table dumps, and the index page.
class Cuaderno {
public:
    Cuaderno()
    {
        QDir(kSalida).removeRecursively();
        QDir().mkpath(kSalida);
    }
    void captura(QWidget& w, const QString& nombre, const QString& nota)
    {
        QCoreApplication::processEvents();
        const QString fichero = QStringLiteral("%1_%2.png").arg(++m_n, 2, 10, QChar('0')).arg(nombre);
        EXPECT_TRUE(w.grab().save(kSalida + "/" + fichero)) << fichero.toStdString();
        m_filas << QStringLiteral("<li><p>%1</p><img src=\"%2\"></li>").arg(nota.toHtmlEscaped(), fichero);
    }
    void tablas(const QString& nombre, const QStringList& filas)
    {
        const QString fichero = QStringLiteral("%1_%2.txt").arg(++m_n, 2, 10, QChar('0')).arg(nombre);
        QFile f(kSalida + "/" + fichero);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write((filas.join('\n') + '\n').toUtf8());
        m_filas << QStringLiteral("<li><p>Tablas de datos: <a href=\"%1\">%1</a></p></li>").arg(fichero);
    }
    void nota(const QString& texto) { m_filas << QStringLiteral("<li><p>%1</p></li>").arg(texto.toHtmlEscaped()); }
    ~Cuaderno()
    {
        QFile f(kSalida + "/index.html");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
            return;
        f.write(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Recorrido</title></head>"
                               "<body><h1>Recorrido de un usuario nuevo</h1><ol>\n%1\n</ol></body></html>\n")
                    .arg(m_filas.join('\n'))
                    .toUtf8());
    }

private:
    int m_n = 0;
    QStringList m_filas;
};

// The installation question, answered on the real window: shown, grabbed, the local option
// chosen and Continue pressed.
class InstalacionLocal : public IDialogosInstalacion {
public:
    explicit InstalacionLocal(Cuaderno& c) : m_c(c) {}
    int preguntas = 0;
    bool booPreguntarRed() override
    {
        ++preguntas;
        F_RED ventana;
        ventana.show();
        m_c.captura(ventana, "primera_vez_F_RED", "Primera ejecución: tipo de instalación");
        auto* local = ventana.findChild<QRadioButton*>(QStringLiteral("optRed_0"));
        if (!local)
            local = ventana.optRed(0);
        local->click();
        auto* continuar = ventana.findChild<QPushButton*>(QStringLiteral("cmdContinuar"));
        EXPECT_TRUE(continuar);
        if (continuar)
            continuar->click();
        EXPECT_EQ(ventana.result(), QDialog::Accepted);
        return ventana.booRed;
    }
    std::optional<QString> strPreguntarCarpeta() override
    {
        ADD_FAILURE() << "a local installation asks for no network folder";
        return std::nullopt;
    }

private:
    Cuaderno& m_c;
};

// The real start-up; the main window it shows grabs each modal window instead of waiting on it.
class ArranqueRecorrido : public Arranque {
public:
    ArranqueRecorrido(TESVA_MAIN& c, IDialogosInstalacion& d, Cuaderno& cuaderno) : Arranque(c, d), m_c(cuaderno) {}
    std::unique_ptr<Mdi> mdi;
    QStringList modales;

protected:
    void MostrarVentanaPrincipal() override
    {
        mdi = std::make_unique<Mdi>(m_ctx, fabricaBibliotecas);
        mdi->setStrIdioma(strIdioma());
        mdi->mostrarModal = [this](QDialog& d) {
            modales << d.objectName();
            d.show();
            m_c.captura(d, d.objectName(), QStringLiteral("Ventana %1").arg(d.objectName()));
            d.close();
        };
        mdi->resize(1024, 720);
        mdi->show();
    }

private:
    Cuaderno& m_c;
};

class Recorrido : public ::testing::Test {
protected:
    void sql(const QString& s) { ASSERT_TRUE(ctx.objBDEscritura->booEjecutarSQL(s, true, true)) << s.toStdString(); }
    // Runs a menu command that opens a window of its own and waits on it: the window is
    // grabbed once it shows and then closed, which ends the wait.
    bool ventanaAparte(Mdi& mdi, const QString& nombre, const std::function<void()>& orden)
    {
        bool vista = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w == &mdi || !w->isVisible() || vista || w->inherits("QMenu"))
                    continue;
                vista = true;
                cuaderno.captura(*w, nombre + "_" + w->objectName(),
                                 QStringLiteral("%1 (%2)").arg(w->windowTitle(), w->objectName()));
                w->close();
            }
        });
        vigia.start(0);
        orden();
        vigia.stop();
        return vista;
    }
    QStringList tablas()
    {
        return shelltest::tablasDeDatos(*ctx.objBDEscritura, {"PRESENTADOR", "PERSONAS", "DECLARANTE", "PERCEPTOR"});
    }

    Cuaderno cuaderno;
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    TESVA_MAIN ctx;
};

TEST_F(Recorrido, UnUsuarioNuevoDeLaPrimeraEjecucionALaRestauracion)
{
    rt::folders::setOverride(rt::folders::Kind::Program, QStringLiteral(TESVA_PROGRAM_FOLDER));
    ASSERT_TRUE(QDir(rt::folders::data()).isEmpty() || !QDir(rt::folders::data()).exists());

    // First run: the installation question, then the main window.
    auto ventanas = std::make_shared<VentanasFijas>();
    QDir().mkpath(carpetas.file("copias"));
    ventanas->ruta = carpetas.file("copias/Copia.KDV");
    InstalacionLocal dialogos(cuaderno);
    ArranqueRecorrido arranque(ctx, dialogos, cuaderno);
    arranque.fabricaBibliotecas = std::make_shared<FabricaBibliotecasPrograma>(ctx, ventanas);
    ASSERT_TRUE(arranque.Main()) << cajas->texts().join("\n").toStdString();
    EXPECT_EQ(dialogos.preguntas, 1);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join("\n").toStdString();
    ASSERT_TRUE(arranque.mdi);
    Mdi& mdi = *arranque.mdi;
    EXPECT_TRUE(QFile::exists(ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura)));

    // The notice shown on the first activation, then the main window in Castilian.
    mdi.Form_Activate();
    EXPECT_TRUE(arranque.modales.contains("F_ESCUDO")) << arranque.modales.join(",").toStdString();
    cuaderno.captura(mdi, "ventana_principal_C", "Ventana principal en castellano");
    const QString tituloC = mdi.windowTitle();

    // Basque, then back.
    mdi.mnuIdEus_Click();
    EXPECT_EQ(mdi.strIdioma(), "E");
    cuaderno.captura(mdi, "ventana_principal_E", "Ventana principal en euskera");
    mdi.mnuIdCas_Click();
    EXPECT_EQ(mdi.strIdioma(), "C");
    EXPECT_EQ(mdi.windowTitle(), tituloC);
    cuaderno.tablas("tablas_primera_vez", tablas());

    // The presenter, a declarant and three perceptors (a negative base, one with a
    // representative, one in kind), written straight into the data tables.
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B12345674', 'EMPRESA UNO SA')");
    sql("UPDATE PRESENTADOR SET NIF = 'B12345674', PROVINCIA_COD = 48, TIPO_CONTACTO = 'T', "
        "NOM_CONTACTO = 'ZUBIZARRETA ANE', TEL_CONTACTO = '944000000'");
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'PÉREZ PÉREZ ANA')");
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('87654321X', 'IBAÑEZ URIA JON')");
    sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('11111111H', 'GOÑI ECHEVERRIA MIREN')");
    sql("INSERT INTO DECLARANTE (NIF, EJERCICIO) VALUES ('B12345674', 2003)");
    sql("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, RDTOS_CAP_MOB, RET_IC) "
        "VALUES (1, 'B12345674', '12345678Z', 0, -1234.56, 0)");
    sql("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, RDTOS_CAP_MOB, RET_IC) "
        "VALUES (2, 'B12345674', '87654321X', 1, 2500.00, 375.00)");
    sql("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, RDTOS_CAP_MOB, RET_IC) "
        "VALUES (3, 'B12345674', '11111111H', 0, 800.00, 120.00)");
    EXPECT_TRUE(ctx.booExistePresentador());
    EXPECT_EQ(ctx.booHayRetenedores(), 1);
    const QStringList guardadas = tablas();
    cuaderno.tablas("tablas_con_declaracion", guardadas);

    // A backup, a change, a restore: the saved tables come back.
    cajas->clear();
    mdi.MnuHacerCopia_Click();
    ASSERT_TRUE(QFile::exists(ventanas->ruta)) << cajas->texts().join(" / ").toStdString();
    QFile::copy(ventanas->ruta, kSalida + "/Copia.KDV");
    cuaderno.captura(mdi, "tras_copia", "Tras hacer la copia de seguridad: " + cajas->texts().join(" / "));
    sql("UPDATE PERCEPTOR SET RDTOS_CAP_MOB = 99, RET_IC = 1");
    sql("UPDATE PERSONAS SET NOMBRE = 'OTRO NOMBRE' WHERE NIF = '11111111H'");
    ASSERT_NE(tablas(), guardadas);
    cuaderno.tablas("tablas_cambiadas", tablas());
    cajas->clear();
    mdi.MnuRecuperarCopia_Click();
    EXPECT_EQ(tablas(), guardadas) << cajas->texts().join(" / ").toStdString();
    EXPECT_TRUE(mdi.isEnabled());
    cuaderno.tablas("tablas_restauradas", tablas());
    cuaderno.captura(mdi, "tras_restaurar", "Tras recuperar la copia: " + cajas->texts().join(" / "));

    // The query window over the declarant, then the viewer (with no filing file yet).
    cajas->clear();
    EXPECT_TRUE(ventanaAparte(mdi, "consultas", [&] { mdi.mnuConsulta_Click(); }))
        << cajas->texts().join(" / ").toStdString();
    EXPECT_TRUE(mdi.isEnabled());
    cajas->clear();
    EXPECT_TRUE(ventanaAparte(mdi, "visor", [&] { mdi.MnuVisor_Click(); })) << cajas->texts().join(" / ").toStdString();
    EXPECT_TRUE(mdi.isEnabled());

    // The import wizard (or, where this build has none, the box that says so).
    cajas->clear();
    const bool asistente = ventanaAparte(mdi, "importacion", [&] { mdi.MnuImportacion_Click(); });
    cuaderno.nota("Importar datos: " + cajas->texts().join(" / "));
    EXPECT_TRUE(asistente || cajas->count() == 1u) << cajas->texts().join(" / ").toStdString();
    for (const QString& t : cajas->texts())
        EXPECT_FALSE(t.contains("No se pudo encontrar el mensaje")) << t.toStdString();
    EXPECT_TRUE(mdi.isEnabled());
    cuaderno.tablas("tablas_final", tablas());

    mdi.close();
    QCoreApplication::processEvents();
}

} // namespace
