// Saves and the start-up where the data folder's disk is full or read-only, and the start-up's
// writes that meet a link in the data folder: the user is told the true reason with the folder
// or the link it concerns, what was typed stays in the window, and nothing outside the data
// folder is written.
#include "Entorno.h"

#include "B_Utilidades_Comun.h"
#include "F_RETENEDOR.h"
#include "RegistrosComun.h"
#include "VentanaEntrada.h"
#include "clsDeclaracion.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsPresentador.h"
#include "clsRetenedor.h"
#include "ctlTextBox.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"
#include "testing/ReadOnlyFolder.h"
#include "testing/SmallDisk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace regtest;

namespace {

constexpr qint64 kDisco = 4 * 1024 * 1024;
constexpr qint64 kHolgura = 3 * 1024 * 1024;

const QString kFinal =
    "No se pudo iniciar correctamente la carga de la aplicación 'Retenciones e ingresos a cuenta-2003'.";

QString lleno(const QString& carpeta)
{
    return "No queda espacio en el disco de la carpeta de los datos:\r\n" + carpeta;
}

QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ninguno>");
}

void escribirFichero(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(bytes);
}

void sinRed()
{
    EscribirINIFichero(rt::folders::join(rt::folders::config(), "TESVA_2003.INI"), "Configuracion Red", "Habilitado",
                       "NO");
}

// The declarant window with a new declarant typed in, as the user types it.
struct VentanaRetenedor {
    explicit VentanaRetenedor(TESVA_MAIN& ctx) : marco(ctx)
    {
        vista = marco.crearVista();
        vista->Cargar();
        vista->show();
        QApplication::processEvents();
        for (auto [i, t] : std::initializer_list<std::pair<int, const char*>>{{0, "B12345674"},
                                                                               {1, "TALLERES ORBE SA"},
                                                                               {2, "CL"},
                                                                               {3, "KALEA"},
                                                                               {4, "1"},
                                                                               {9, "VANTORA"},
                                                                               {10, "BILBO"},
                                                                               {11, "48001"}})
            escribir(i, QString::fromLatin1(t));
        pulsar("opt1", 2);
        escribir(13, "ARANA LASA JON");
        escribir(14, "944000000");
    }
    ctlTextBox* caja(int i) const { return qobject_cast<ctlTextBox*>(vista->widget("txt", i)); }
    void escribir(int i, const QString& t)
    {
        caja(i)->setText(t);
        marco.txt_LostFocus(i);
    }
    void pulsar(const char* nombre, int i) { qobject_cast<QAbstractButton*>(vista->widget(nombre, i))->click(); }
    F_RETENEDOR marco;
    std::unique_ptr<VentanaEntrada> vista;
};

} // namespace

// Aceptar on a full disk: the save's commit is refused; the box says so and names the data
// folder, the window stays open with what was typed, nothing is stored; once there is room
// again the same Aceptar saves it.
TEST(DiscoLleno, LaGrabacionQueElDiscoRechazaLoDiceYLaVentanaGuardaLoEscrito)
{
    rt::testing::SmallDisk disco(kDisco, kHolgura);
    Programa programa(disco.path());
    rt::ScopedRecordingBoxes cajas;
    VentanaRetenedor w(programa.ctx());

    disco.leaveFree(0);
    disco.arm();
    w.pulsar("cmd", 0);
    disco.disarm();
    ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join('\n').toStdString();
    EXPECT_EQ(cajas->last().text, "No se han podido grabar los datos.\r\n\r\n" + lleno(disco.path()));
    EXPECT_EQ(cajas->last().title, "Orbeldia");
    EXPECT_TRUE(w.marco.booActivo);
    EXPECT_FALSE(w.marco.booAceptar);
    EXPECT_FALSE(w.marco.DatosGrabados);
    EXPECT_EQ(w.caja(0)->Text(), "B12345674");
    EXPECT_EQ(w.caja(1)->Text(), "TALLERES ORBE SA");
    EXPECT_EQ(valor(programa.ctx(), "SELECT COUNT(*) FROM PERSONAS WHERE NIF = 'B12345674'"), "0");

    cajas->clear();
    disco.leaveFree(kHolgura);
    w.pulsar("cmd", 0);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
    EXPECT_TRUE(w.marco.booAceptar);
    EXPECT_EQ(valor(programa.ctx(), "SELECT NOMBRE FROM PERSONAS WHERE NIF = 'B12345674'"), "TALLERES ORBE SA");
}

// Every record's store and delete tells a commit the full disk refused, in the user's language,
// and leaves the rows as they were.
TEST(DiscoLleno, CadaRegistroDiceQueNoSeGraboEnElIdiomaDelUsuario)
{
    rt::testing::SmallDisk disco(kDisco, kHolgura);
    Programa programa(disco.path());
    auto d = objeto(programa.ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B12345674")}, {"NOMBRE", QStringLiteral("ORBE SA")}});
    {
        rt::Collection datos;
        datos.add(d, "DECLARANTE");
        ASSERT_TRUE(clsRetenedor(programa.ctx()).booMEM_BAS(datos, true, "C"));
    }
    struct Caso {
        const char* nombre;
        std::function<bool(TESVA_MAIN&)> grabar;
    };
    const Caso casos[] = {
        {"declarante cambiado",
         [&](TESVA_MAIN& ctx) {
             d->itemRef("NOMBRE") = QStringLiteral("OTRO NOMBRE SA");
             rt::Collection datos;
             datos.add(d, "DECLARANTE");
             return clsRetenedor(ctx).booMEM_BAS(datos, false, "E");
         }},
        {"declarante borrado", [&](TESVA_MAIN& ctx) { return clsRetenedor(ctx).booELIMINAR(*d, "E"); }},
        {"resumen",
         [&](TESVA_MAIN& ctx) {
             clsDeclaracion dec(ctx);
             rt::Collection resumen;
             if (!dec.booBAS_MEM(resumen, *d))
                 return true;
             resumen.itemRef(clsDeclaracion::kMeses[0]) = importe("12.5");
             rt::Collection datos;
             datos.add(registros::sinPropiedad(resumen), "DEC_188");
             datos.add(d, "DECLARANTE");
             return dec.booMEM_BAS(datos, false, "E");
         }},
        {"perceptor nuevo",
         [&](TESVA_MAIN& ctx) {
             rt::Collection datos;
             datos.add(objeto(ctx, "PERCEPTOR", {{"NIF", QStringLiteral("12345678Z")}, {"NOMBRE", QStringLiteral("ZUBIRI")}}),
                       "PERCEPTOR");
             datos.add(d, "DECLARANTE");
             return clsPerceptor(ctx).booMEM_BAS(datos, true, "E");
         }},
        {"presentador",
         [&](TESVA_MAIN& ctx) {
             clsPresentador pre(ctx);
             rt::Collection p;
             pre.booBAS_MEM(p);
             p.itemRef("NIF") = QStringLiteral("A48000013");
             p.itemRef("NOMBRE") = QStringLiteral("ASESORIA ORBE");
             rt::Collection datos;
             datos.add(registros::sinPropiedad(p), "PRESENTADOR");
             return pre.booMEM_BAS(datos, true, "E");
         }},
    };
    const QString filas = "SELECT (SELECT GROUP_CONCAT(NIF || NOMBRE) FROM PERSONAS) || '/' || "
                          "(SELECT GROUP_CONCAT(NIF || COALESCE(ENERO, '')) FROM DECLARANTE) || '/' || "
                          "(SELECT COUNT(*) FROM PERCEPTOR) || '/' || (SELECT COALESCE(NIF, '') FROM PRESENTADOR)";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh start: the database's log has no room of its own left from earlier writes.
        ASSERT_TRUE(programa.iniciar());
        const QString antes = valor(programa.ctx(), filas);
        rt::ScopedRecordingBoxes cajas;
        disco.leaveFree(0);
        disco.arm();
        const bool grabado = c.grabar(programa.ctx());
        disco.disarm();
        disco.leaveFree(kHolgura);
        EXPECT_FALSE(grabado);
        ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join('\n').toStdString();
        EXPECT_EQ(cajas->last().text, "Ezin izan dira datuak grabatu.\r\n\r\nEz dago lekurik datuen karpetaren diskoan:\r\n" +
                                          disco.path());
        EXPECT_EQ(valor(programa.ctx(), filas), antes);
    }
}

// The start-up on a full data disk says so, naming the data folder, whether the network
// database or (without network management) the data database is the first to need room; it
// is not taken for a lock of another copy.
TEST(DiscoLleno, ElArranqueDiceQueElDiscoEstaLlenoYNombraLaCarpeta)
{
    for (const bool red : {true, false}) {
        SCOPED_TRACE(red ? "con red" : "sin red");
        rt::testing::SmallDisk disco(kDisco, kHolgura);
        Programa programa(disco.path());
        programa.terminar();
        if (!red)
            sinRed();
        rt::ScopedRecordingBoxes cajas;
        disco.leaveFree(0);
        disco.arm();
        EXPECT_FALSE(programa.iniciar());
        disco.disarm();
        const QStringList textos = cajas->texts();
        ASSERT_EQ(textos.size(), red ? 2 : 3) << textos.join('\n').toStdString();
        if (red) {
            EXPECT_EQ(textos[0], lleno(disco.path()));
        } else {
            EXPECT_EQ(textos[1], "No hay suficiente espacio en el disco. ('" + disco.file("TESVA_BDE.MDB") + "')");
        }
        EXPECT_EQ(textos.last(), kFinal);
        EXPECT_TRUE(QDir(disco.file("_Usuarios")).isEmpty());
    }
}

// A read-only data folder: the start-up says that the data folder cannot be written, naming
// it, at the first write it meets (not after trying every user slot).
TEST(CarpetaDeSoloLectura, ElArranqueDiceQueNoSePuedeEscribirYNombraLaCarpeta)
{
    for (const bool red : {true, false}) {
        SCOPED_TRACE(red ? "con red" : "sin red");
        Programa programa;
        programa.terminar();
        if (!red)
            sinRed();
        const QString datos = rt::folders::data();
        rt::testing::ReadOnlyFolder soloLectura(datos);
        if (!soloLectura.mounted()) {
            GTEST_SKIP() << "a read-only bind mount needs CAP_SYS_ADMIN, which this run lacks";
        }
        rt::ScopedRecordingBoxes cajas;
        EXPECT_FALSE(programa.iniciar());
        const QStringList textos = cajas->texts();
        ASSERT_EQ(textos.size(), red ? 2 : 3) << textos.join('\n').toStdString();
        if (red) {
            EXPECT_EQ(textos[0], "No se puede escribir en la carpeta de los datos:\r\n" + datos);
        } else {
            EXPECT_EQ(textos[1], "No se puede actualizar. La base de datos o el objeto es de sólo lectura. ('" + datos +
                                     "/TESVA_BDE.MDB')");
        }
        EXPECT_EQ(textos.last(), kFinal);
    }
}

// A link in the data folder that leads outside it: the start-up writes nothing through it. A
// file the start-up makes whole takes the link's place; a folder it works in, or a database
// it changes in place, is refused with a box naming the link. What the link led to stays as
// it was, byte for byte, and nothing new appears beside it.
TEST(EnlacesEnLaCarpetaDeDatos, ElArranqueNoEscribeAFueraAtravesDeEllos)
{
    enum Fin { Reemplazado, Rechazado };
    struct Caso {
        const char* enlace;
        const char* fuera;  // what it leads to; "-" a file that is not there, "/" an empty folder
        Fin fin;
    };
    const Caso casos[] = {
        {"BDV.mdb", "plantilla", Reemplazado},  // the template refresh copies the shipped database
        {"_Usuarios/Usuario_0001.TXT", "texto", Reemplazado},  // the user slot, emptied when claimed
        {"TESVA_BDE.MDB.lck", "-", Reemplazado},
        {"XW03RED.MDB-wal", "texto", Reemplazado},
        {"_Usuarios", "/", Rechazado},
        {"TESVA_BDE.MDB", "base", Rechazado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.enlace);
        Programa programa;
        programa.terminar();
        const QString datos = rt::folders::data();
        QTemporaryDir afuera;
        const QString destino = afuera.filePath("destino");
        const QString fuera = QString::fromLatin1(c.fuera);
        if (fuera == u"/") {
            ASSERT_TRUE(QDir().mkpath(destino));
        } else if (fuera == u"texto") {
            escribirFichero(destino, "lo que el usuario guarda fuera\r\n");
        } else if (fuera == u"plantilla") {
            // A database, but not the template of this version: the start-up renews the template.
            auto otra = db::Database::create(destino);
            otra->execute("CREATE TABLE OTRA (A TEXT)");
            otra->query("PRAGMA journal_mode = DELETE").next();  // read without files beside it
            otra.reset();
            QFile::remove(destino + ".lck");
        } else if (fuera == u"base") {
            ASSERT_TRUE(QFile::copy(programa.bde(), destino));
        }
        const QString enlace = datos + "/" + QLatin1String(c.enlace);
        if (QFileInfo(enlace).isDir())
            QDir(enlace).removeRecursively();
        else
            QFile::remove(enlace);
        ASSERT_TRUE(QFile::link(destino, enlace));
        const QByteArray antes = contenido(destino);

        rt::ScopedRecordingBoxes cajas;
        const bool iniciado = programa.iniciar();
        EXPECT_EQ(contenido(destino), antes);
        EXPECT_EQ(QDir(afuera.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  fuera == u"-" ? QStringList() : QStringList{"destino"});
        if (fuera == u"/") {
            EXPECT_TRUE(QDir(destino).isEmpty());
        }
        if (c.fin == Reemplazado) {
            EXPECT_TRUE(iniciado);
            EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
            EXPECT_FALSE(QFileInfo(enlace).isSymLink());
        } else {
            EXPECT_FALSE(iniciado);
            ASSERT_EQ(cajas->count(), 2u) << cajas->texts().join('\n').toStdString();
            EXPECT_TRUE(cajas->shown()[0].text.contains("'" + enlace + "'")) << cajas->shown()[0].text.toStdString();
            EXPECT_TRUE(cajas->shown()[0].text.contains("es un enlace")) << cajas->shown()[0].text.toStdString();
            EXPECT_EQ(cajas->last().text, kFinal);
            EXPECT_TRUE(QFileInfo(enlace).isSymLink());
        }
        if (QLatin1String(c.enlace) == QLatin1String("BDV.mdb")) {
            EXPECT_EQ(contenido(enlace), contenido(programa.programa() + "/TESVA_BDE.MDB"));
        }
    }
}
