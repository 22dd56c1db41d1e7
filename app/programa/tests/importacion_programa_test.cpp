// The import command of the main window over the shipped program folder, with the program's
// own importer: the wizard is driven step by step on its window (offscreen) and the data
// tables are checked row by row. A data file written by a presentation comes back the same;
// a process killed while the import stores leaves the data as before or as after.
#include "../../base/tests/Entorno.h"
#include "BibliotecasPrograma.h"
#include "Banco.h"
#include "ClsPresentacion.h"
#include "Datos.h"
#include "F_IMPORTAR.h"
#include "F_IMPRESORA.h"
#include "ImportadorPrograma.h"
#include "KillSweep.h"
#include "Mdi.h"
#include "TESVA_MAIN.h"
#include "clsDeclaracion.h"
#include "clsGesPresentacion.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsRetenedor.h"

#include "BFG_FINI.h"
#include "B_Utilidades_Comun.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "testing/SmallDisk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace ks = rt::testing::killsafety;
using banco::declarante;
using banco::lineas;
using banco::perceptor;
using banco::registro;

namespace {

const QString kPrograma = QStringLiteral(TESVA_PROGRAM_FOLDER);

// Where an installation keeps its data and temporary files when they are not "datos" and
// "tmp" of its own folder (a small disk).
struct Carpetas {
    QString datos, temporal;
};

// The folders of one installation under `raiz`; the program folder is the shipped one.
void apuntar(const QString& raiz, const Carpetas& movidas = {})
{
    using namespace rt::folders;
    setOverride(Kind::Program, kPrograma);
    setOverride(Kind::Data, movidas.datos.isEmpty() ? raiz + "/datos" : movidas.datos);
    setOverride(Kind::Config, raiz + "/config");
    setOverride(Kind::Windows, raiz + "/windows");
    setOverride(Kind::System, raiz + "/system");
    setOverride(Kind::Temp, movidas.temporal.isEmpty() ? raiz + "/tmp" : movidas.temporal);
}

// A local installation past its first run, with the shipped empty data.
void instalar(const QString& raiz, const Carpetas& movidas = {})
{
    QDir(raiz).removeRecursively();
    for (const char* d : {"datos", "config", "windows", "system", "tmp"})
        QDir().mkpath(raiz + "/" + d);
    const QString datos = movidas.datos.isEmpty() ? raiz + "/datos" : movidas.datos;
    for (const char* f : {"TESVA_BDE.MDB", "XW03RED.MDB"}) {
        const QString destino = datos + "/" + f;
        ASSERT_TRUE(QFile::copy(kPrograma + "/" + f, destino)) << f;
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString ini = raiz + "/config/TESVA_2003.INI";
    EscribirINIFichero(ini, QStringLiteral("Configuracion Red"), QStringLiteral("Habilitado"), QStringLiteral("SI"));
    EscribirINIFichero(ini, QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"), QStringLiteral("N"));
    EscribirINIFichero(ini, QStringLiteral("Instalacion"), QStringLiteral("TipoInstalacion"), QStringLiteral("LOCAL"));
}

void copiarArbol(const QString& origen, const QString& destino)
{
    QDir(destino).removeRecursively();
    QDir().mkpath(destino);
    for (const QFileInfo& i : QDir(origen).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (i.isDir())
            copiarArbol(i.filePath(), destino + "/" + i.fileName());
        else
            QFile::copy(i.filePath(), destino + "/" + i.fileName());
    }
}

// The program started over an installation, with its main window loaded (not shown).
class Programa {
public:
    explicit Programa(const QString& raiz, const Carpetas& movidas = {})
    {
        apuntar(raiz, movidas);
        shelltest::ArranqueSinVentana a(ctx, dialogos);
        arrancado = a.Main();
        mdi = std::make_unique<Mdi>(ctx, std::make_shared<FabricaBibliotecasPrograma>(ctx));
        mdi->mostrarModal = [](QDialog&) {};
        mdi->Form_Load();
    }
    ~Programa()
    {
        mdi.reset();
        ctx.LiberarObjetosGlobales();
    }
    void sql(const QString& s) { ASSERT_TRUE(ctx.objBDEscritura->booEjecutarSQL(s, true, true)) << s.toStdString(); }
    QStringList tablas()
    {
        return shelltest::tablasDeDatos(*ctx.objBDEscritura, {"PERSONAS", "DECLARANTE", "PERCEPTOR"});
    }

    shelltest::SoloLocal dialogos;
    TESVA_MAIN ctx;
    bool arrancado = false;
    std::unique_ptr<Mdi> mdi;
};

// What the user chooses on the wizard.
struct Eleccion {
    explicit Eleccion(QString f) : fichero(std::move(f)) {}
    QString fichero;
    bool declarantes = true, perceptores = true, gastos = true;
    QString declaranteDeLista;   // the held declarant chosen when the declarants are not ticked
    int modo = -1;               // step 2: 0 add, 1 replace, -1 leave the choice alone
    std::function<void()> antesDelPaso1, despuesDelPaso1, antesDelPaso3, despuesDelPaso3;
};

// What the wizard showed.
struct Resultado {
    bool visto = false;
    int paso = -1;
    QStringList contadores;      // one "processed/correct/erroneous/rejected" per entity row of step 1
    QString otros;               // every rejected line of the file
    bool opcionOfrecida = false; // the add/replace choice of step 2 was enabled
    QStringList textos;          // the list of step 3
    QStringList noImportados;    // the records step 3 names as not stored
    QString final, resumen;      // the heading of step 3 and its counts
    bool siguiente = false;      // step 1 offered to go on
};

void conducir(F_IMPORTAR& v, const Eleccion& e, Resultado& r)
{
    v.txtFichero()->setText(e.fichero);
    v.chkDatos(0)->setChecked(e.declarantes);
    v.chkDatos(1)->setChecked(e.perceptores);
    v.chkDatos(2)->setChecked(e.gastos);
    if (!e.declaranteDeLista.isEmpty())
        v.cboDatos(0)->setCurrentIndex(v.cboDatos(0)->findText(e.declaranteDeLista));
    if (e.antesDelPaso1)
        e.antesDelPaso1();
    v.cmd(1)->click();
    if (e.despuesDelPaso1)
        e.despuesDelPaso1();
    r.paso = v.lngPaso();
    if (r.paso != 1)
        return;
    for (const importacion::FilaProceso& f : v.proceso().filas)
        r.contadores << QStringLiteral("%1 %2/%3/%4/%5")
                            .arg(f.entidad->strNombre)
                            .arg(f.procesados)
                            .arg(f.correctos)
                            .arg(f.erroneos)
                            .arg(f.rechazados);
    r.otros = v.lblRechazadosOtros()->text();
    r.siguiente = v.cmd(1)->isEnabled();
    v.cmd(1)->click();
    r.paso = v.lngPaso();
    if (r.paso != 2)
        return;
    r.opcionOfrecida = v.opt(0)->isEnabled();
    if (e.modo >= 0)
        v.opt(e.modo)->setChecked(true);
    if (e.antesDelPaso3)
        e.antesDelPaso3();
    v.cmd(1)->click();
    if (e.despuesDelPaso3)
        e.despuesDelPaso3();
    r.paso = v.lngPaso();
    for (int i = 0; i < v.lstErrores()->count(); ++i)
        r.textos << v.lstErrores()->item(i)->text();
    for (int i = 0; i < v.lstNoImportados()->count(); ++i)
        r.noImportados << v.lstNoImportados()->item(i)->text();
    if (auto* l = v.findChild<QLabel*>(QStringLiteral("lbl_9")))
        r.final = l->text();
    r.resumen = v.lblResumen()->text();
}

// The import command of the main window, its wizard driven as soon as it shows and closed.
Resultado importar(Mdi& mdi, const Eleccion& e)
{
    Resultado r;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (r.visto)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* v = qobject_cast<F_IMPORTAR*>(w);
            if (!v || !v->isVisible())
                continue;
            r.visto = true;
            conducir(*v, e, r);
            // Leaving before the import asks first: the user answers Yes.
            if (v->lngPaso() == 1 || v->lngPaso() == 2)
                static_cast<rt::RecordingBoxes&>(rt::boxes()).script({rt::BoxAnswer::Yes});
            v->close();
            if (v->booActivo) {
                ADD_FAILURE() << "the wizard did not close on step " << v->lngPaso();
                v->booActivo = false;
            }
            return;
        }
    });
    vigia.start(0);
    mdi.MnuImportacion_Click();
    vigia.stop();
    return r;
}

QString escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return ruta;
}

// One declarant with three perceptors, the last followed by its expenses record.
QByteArray ficheroDeclarante()
{
    return lineas({
        declarante("A48000012", "INDUSTRIAS UNO SA"),
        registro("2", {{"NIF_DECLARANTE", "A48000012"}, {"NIF_PERCEPTOR", "11111111H"},
                       {"NOMBRE_PERCEPTOR", "ALFA ALFA JON"}, {"PROVINCIA_COD", "48"}, {"MODALIDAD", "1"},
                       {"RDTOS_CAP_MOB", "000000000010000"}, {"BASE_RET_IC", "000000000010000"},
                       {"RET", "01500"}, {"RET_IC", "000000000001500"}, {"EJ_DEVENGO", "2002"}}),
        registro("2", {{"NIF_DECLARANTE", "A48000012"}, {"NIF_PERCEPTOR", "22222222J"},
                       {"NOMBRE_PERCEPTOR", "BETA BETA MIREN"}, {"PROVINCIA_COD", "20"}, {"MODALIDAD", "2"},
                       {"SIGNO_RDTOS", "N"}, {"RDTOS_CAP_MOB", "000000000004000"}, {"SIGNO_BASE", "N"},
                       {"BASE_RET_IC", "000000000004000"}, {"EJ_DEVENGO", "2002"}}),
        registro("2", {{"NIF_DECLARANTE", "A48000012"}, {"NIF_PERCEPTOR", "33333333P"},
                       {"NOMBRE_PERCEPTOR", "GAMMA GAMMA IKER"}, {"PROVINCIA_COD", "48"}, {"MODALIDAD", "1"},
                       {"RDTOS_CAP_MOB", "000000000123456"}, {"BASE_RET_IC", "000000000123456"},
                       {"RET", "01500"}, {"RET_IC", "000000000018518"}, {"EJ_DEVENGO", "2002"}}),
        registro("3", {{"NIF_DECLARANTE", "A48000012"}, {"NIF_PERCEPTOR", "33333333P"},
                       {"NOMBRE_PERCEPTOR", "GAMMA GAMMA IKER"}, {"GASTOS", "000000000002550"}}),
    });
}

class ImportacionPrograma : public ::testing::Test {
protected:
    void SetUp() override { empezar(raiz()); }
    // A new installation in `carpeta` with its presenter, and the program started on it.
    void empezar(const QString& carpeta, const Carpetas& movidas = {})
    {
        programa.reset();
        instalar(carpeta, movidas);
        programa = std::make_unique<Programa>(carpeta, movidas);
        ASSERT_TRUE(programa->arrancado);
        ASSERT_TRUE(prueba::grabarPresentador(programa->ctx));
        cajas->clear();
    }
    void TearDown() override
    {
        programa.reset();
        rt::folders::clearOverrides();
    }
    QString raiz() const { return dir.filePath("instalacion"); }
    QString fichero(const QByteArray& contenido) { return escribir(dir.filePath("datos.txt"), contenido); }
    // The rows of the data tables other than the presenter's person.
    QStringList tablas()
    {
        QStringList t = programa->tablas();
        t.removeIf([](const QString& f) { return f.startsWith("PERSONAS:B48000012|"); });
        return t;
    }
    // A declarant held with two perceptors, one of them also in the file.
    void declaranteConPerceptores()
    {
        programa->sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A48000012', 'INDUSTRIAS UNO SA')");
        programa->sql("INSERT INTO DECLARANTE (NIF, EJERCICIO) VALUES ('A48000012', 2003)");
        programa->sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('11111111H', 'ALFA ALFA JON')");
        programa->sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('44444444A', 'DELTA DELTA ANE')");
        programa->sql("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, RDTOS_CAP_MOB, RET_IC) "
                      "VALUES (1, 'A48000012', '11111111H', 0, 50, 7.5)");
        programa->sql("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, RDTOS_CAP_MOB, RET_IC) "
                      "VALUES (2, 'A48000012', '44444444A', 0, 70, 10.5)");
    }
    std::string texto(const QStringList& l) const { return l.join(" / ").toStdString(); }
    // A new installation named `nombre` with folders moved (onto a small disk), the program in
    // `idioma`, and the choice of a file of one declarant with `perceptores` perceptors.
    Eleccion enDisco(const QString& nombre, const char* idioma, const Carpetas& movidas, int perceptores);

    QTemporaryDir dir;
    rt::ScopedRecordingBoxes cajas;
    std::unique_ptr<Programa> programa;
};

} // namespace

TEST_F(ImportacionPrograma, ADeclarantThreePerceptorsAndTheirExpensesAreStored)
{
    // The same in both languages of the program.
    for (const char* idioma : {"C", "E"}) {
        empezar(dir.filePath(QString::fromLatin1(idioma)));
        programa->mdi->setStrIdioma(QString::fromLatin1(idioma));
        const Resultado r = importar(*programa->mdi, Eleccion(fichero(ficheroDeclarante())));
        ASSERT_TRUE(r.visto) << idioma;
        EXPECT_EQ(r.paso, 3) << idioma << texto(cajas->texts());
        // The declarant's record carries no address and the second perceptor lives outside the
        // province: both are counted erroneous and still stored.
        EXPECT_EQ(r.contadores, (QStringList{"DECLARANTE 1/0/1/0", "PERCEPTOR 3/2/1/0", "GASTOS 1/1/0/0"})) << idioma;
        EXPECT_EQ(r.otros, "0") << idioma;
        EXPECT_FALSE(r.opcionOfrecida) << idioma;
        EXPECT_TRUE(r.textos.isEmpty()) << idioma << texto(r.textos);
        EXPECT_EQ(cajas->count(), 0u) << idioma << texto(cajas->texts());
        // Amounts with two implied decimals, signs applied, the province named from its code,
        // the contact "another person", the summary opened for 2003 and the expenses on the
        // perceptor they follow.
        EXPECT_EQ(tablas(), (QStringList{
                                "PERSONAS:11111111H|ALFA ALFA JON||||||||||",
                                "PERSONAS:22222222J|BETA BETA MIREN||||||||||",
                                "PERSONAS:33333333P|GAMMA GAMMA IKER||||||||||",
                                "PERSONAS:A48000012|INDUSTRIAS UNO SA||||||||||",
                                "DECLARANTE:A48000012||N|O||000000000|2003|||||||||||||||||",
                                "PERCEPTOR:1|A48000012|11111111H|0||VANTORA|48|1|2002|100|||100|15|15||||||||||",
                                "PERCEPTOR:2|A48000012|22222222J|0||ULMEDA|20|2|2002|-40|||-40||||||||||||",
                                "PERCEPTOR:3|A48000012|33333333P|0||VANTORA|48|1|2002|1234.56|||1234.56|15|185.18|||||||||25.5|",
                            }))
            << idioma;
        EXPECT_TRUE(programa->mdi->isEnabled()) << idioma;
    }
}

TEST_F(ImportacionPrograma, ADeclarantWithoutNameRejectsTheWholeFileAndStoresNothing)
{
    QByteArray contenido = ficheroDeclarante();
    contenido.replace("INDUSTRIAS UNO SA", QByteArray(17, ' '));
    const Resultado r = importar(*programa->mdi, Eleccion(fichero(contenido)));
    // The lines after it are not even recognised: they count among the file's rejected lines
    // only, each with its reason in the log.
    EXPECT_EQ(r.contadores, (QStringList{"DECLARANTE 1/0/0/1", "PERCEPTOR 0/0/0/0", "GASTOS 0/0/0/0"}));
    EXPECT_EQ(r.otros, "5");
    QFile log(rt::folders::join(rt::folders::data(), QStringLiteral("Importacion.Log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("No se tratan m\xe1s registros"), 4);
    // Nothing is left to import: the wizard stays on the processing step, and leaving it
    // asks the one question.
    EXPECT_EQ(r.paso, 1);
    EXPECT_TRUE(tablas().isEmpty()) << texto(tablas());
    EXPECT_EQ(cajas->count(), 1u) << texto(cajas->texts());
}

TEST_F(ImportacionPrograma, ReplaceDropsTheHeldPerceptorsOfTheDeclarantAndAddKeepsThem)
{
    const QStringList delFichero = {"PERCEPTOR:11111111H", "PERCEPTOR:22222222J", "PERCEPTOR:33333333P"};
    const QStringList tenidos = {"PERCEPTOR:44444444A", "PERCEPTOR:55555555K"};
    // The declarant comes from the file (already held) or is chosen from the list of held
    // declarants while the file's declarant records are left out.
    const struct {
        const char* nombre;
        int modo;
        bool deLista;
        QStringList perceptores;
    } casos[] = {{"replace", 1, false, delFichero},
                 {"add", 0, false, tenidos + delFichero},
                 {"replace-list", 1, true, delFichero},
                 {"add-list", 0, true, tenidos + delFichero}};
    for (const auto& c : casos) {
        empezar(dir.filePath(QString::fromLatin1(c.nombre)));
        programa->sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A48000012', 'INDUSTRIAS UNO SA')");
        programa->sql("INSERT INTO DECLARANTE (NIF, EJERCICIO, TEL_CONTACTO) VALUES ('A48000012', 2003, '944111111')");
        // Another declarant's perceptors are never touched.
        programa->sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A48000020', 'OTRA SA')");
        programa->sql("INSERT INTO DECLARANTE (NIF, EJERCICIO) VALUES ('A48000020', 2003)");
        programa->sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('44444444A', 'DELTA DELTA ANE')");
        programa->sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('55555555K', 'EPSILON EPSILON ION')");
        programa->sql("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, RDTOS_CAP_MOB) "
                      "VALUES (1, 'A48000012', '44444444A', 0, 50), (2, 'A48000012', '55555555K', 0, 70), "
                      "(3, 'A48000020', '55555555K', 0, 90)");
        const QStringList declarantes = programa->tablas().filter(QRegularExpression("^DECLARANTE:"));

        Eleccion e(fichero(ficheroDeclarante()));
        e.modo = c.modo;
        if (c.deLista) {
            e.declarantes = false;
            e.declaranteDeLista = QStringLiteral("INDUSTRIAS UNO SA");
        }
        const Resultado r = importar(*programa->mdi, e);
        EXPECT_EQ(r.paso, 3) << c.nombre << texto(cajas->texts());
        EXPECT_TRUE(r.opcionOfrecida) << c.nombre;
        // A held declarant of the file is listed, not stored again; one chosen from the list
        // is not stored at all. Its own data stay.
        if (c.deLista) {
            EXPECT_TRUE(r.textos.isEmpty()) << c.nombre << texto(r.textos);
        } else {
            ASSERT_EQ(r.textos.size(), 1) << c.nombre << texto(r.textos);
            EXPECT_TRUE(r.textos[0].endsWith("(A48000012)")) << r.textos[0].toStdString();
        }
        EXPECT_EQ(programa->tablas().filter(QRegularExpression("^DECLARANTE:")), declarantes) << c.nombre;

        QStringList perceptores;
        rt::Collection filas;
        ASSERT_TRUE(programa->ctx.objBDEscritura->booRecuperarDatosSQL(
            "SELECT NIF, GASTOS FROM PERCEPTOR WHERE NIF_DEC = 'A48000012' ORDER BY COD_PER", filas, false));
        for (int i = 1; i <= filas.count(); ++i)
            perceptores << "PERCEPTOR:" + filas.object<rt::Collection>(i)->item(1).toText();
        EXPECT_EQ(perceptores, c.perceptores) << c.nombre;
        EXPECT_EQ(regtest::valor(programa->ctx, "SELECT COUNT(*) FROM PERCEPTOR WHERE NIF_DEC = 'A48000020'"), "1")
            << c.nombre;
        // The persons of dropped perceptors stay.
        EXPECT_EQ(regtest::valor(programa->ctx, "SELECT NOMBRE FROM PERSONAS WHERE NIF = '44444444A'"),
                  "DELTA DELTA ANE")
            << c.nombre;
        EXPECT_EQ(cajas->count(), 0u) << c.nombre << texto(cajas->texts());
    }
}

namespace {

// A perceptor as a presentation takes it: NIF, name, base of withholding, accrual year and
// whether the NIF is that of a representative.
struct Perceptor {
    const char* nif;
    const char* nombre;
    const char* base;
    std::int32_t devengo = 2002;
    bool representante = false;
};

// A declarant that passes the rules of a presentation, with its perceptors and its summary.
void alta(TESVA_MAIN& ctx, const char* nif, const char* nombre, std::initializer_list<Perceptor> perceptores)
{
    using regtest::importe;
    using regtest::objeto;
    auto d = objeto(ctx, "DECLARANTE",
                    {{"NIF", QString::fromLatin1(nif)}, {"NOMBRE", QString::fromLatin1(nombre)},
                     {"SIGLAS", QStringLiteral("CL")}, {"VIA", QStringLiteral("ERREKA")}, {"NUMERO", std::int32_t(7)},
                     {"MUNICIPIO", QStringLiteral("DURANGO")}, {"PROVINCIA_COD", std::int32_t(48)},
                     {"PROVINCIA", QStringLiteral("VANTORA")}, {"CP", QStringLiteral("48200")},
                     {"TIPO_CONTACTO", QStringLiteral("O")}, {"NOM_CONTACTO", QStringLiteral("URRUTIA ANE")},
                     {"TEL_CONTACTO", QStringLiteral("946000000")}});
    rt::Collection datos;
    datos.add(d, QStringLiteral("DECLARANTE"));
    ASSERT_TRUE(clsRetenedor(ctx).booMEM_BAS(datos, true, "C"));
    rt::Amount total;
    for (const Perceptor& p : perceptores) {
        const rt::Amount b = importe(p.base);
        const bool positiva = b > rt::Amount();
        // A positive base carries reductions on top; 15 % of it is withheld.
        const rt::Amount reducciones = positiva ? importe("1.25") : rt::Amount();
        const rt::Amount ret = positiva ? rt::Amount::fromDouble(b.toDouble() * 0.15) : rt::Amount();
        total += ret;
        auto per = objeto(ctx, "PERCEPTOR",
                          {{"NIF", QString::fromLatin1(p.nif)},
                           {"COD_REP", p.representante ? QStringLiteral("1") : QStringLiteral("0")},
                           {p.representante ? "NOMBRE_REP" : "NOMBRE", QString::fromLatin1(p.nombre)},
                           {"PROVINCIA_COD", std::int32_t(48)}, {"MODALIDAD", std::int32_t(positiva ? 1 : 2)},
                           {"RDTOS_CAP_MOB", b + reducciones}, {"REDUCCIONES", reducciones}, {"BASE_RET_IC", b},
                           {"RET", positiva ? importe("15") : rt::Amount()}, {"RET_IC", ret},
                           {"EJ_DEVENGO", p.devengo}, {"SIGNO_RDTOS", positiva ? QString() : QStringLiteral("N")},
                           {"SIGNO_BASE", positiva ? QString() : QStringLiteral("N")}});
        rt::Collection dp;
        dp.add(per, QStringLiteral("PERCEPTOR"));
        dp.add(d, QStringLiteral("DECLARANTE"));
        ASSERT_TRUE(clsPerceptor(ctx).booMEM_BAS(dp, true, "C"));
    }
    auto resumen = objeto(ctx, "DEC_188", {{"ACCESO", QStringLiteral("S")}, {"DICIEMBRE", total}, {"TOTAL", total}});
    rt::Collection ds;
    ds.add(resumen, QStringLiteral("DEC_188"));
    ds.add(d, QStringLiteral("DECLARANTE"));
    ASSERT_TRUE(clsDeclaracion(ctx).booMEM_BAS(ds, false, "C"));
}

// Rows of a query on the data database, one "a|b|..." line each.
QStringList consulta(TESVA_MAIN& ctx, const QString& sql)
{
    rt::Collection filas;
    EXPECT_TRUE(ctx.objBDEscritura->booRecuperarDatosSQL(sql, filas, false)) << sql.toStdString();
    QStringList r;
    for (int i = 1; i <= filas.count(); ++i) {
        QStringList v;
        const auto f = filas.object<rt::Collection>(i);
        for (int k = 1; k <= f->count(); ++k)
            v << f->item(k).toText();
        r << v.join('|');
    }
    return r;
}

// What a data file of the return carries of the declarants and perceptors: everything of
// the perceptors, the declarants' identification and contact (their address and summary
// travel in records that are not imported). Income accrued in the fiscal year itself travels
// with the accrual year 0 and is read back as no earlier year.
QStringList contenidoDelFichero(TESVA_MAIN& ctx)
{
    return consulta(ctx, "SELECT D.NIF, P.NOMBRE, D.TIPO_CONTACTO, D.NOM_CONTACTO, D.TEL_CONTACTO, D.EJERCICIO "
                         "FROM DECLARANTE D JOIN PERSONAS P ON P.NIF = D.NIF ORDER BY D.NIF") +
           consulta(ctx, "SELECT R.NIF_DEC, R.NIF, P.NOMBRE, R.COD_REP, R.NOMBRE_REP, R.PROVINCIA, R.PROVINCIA_COD, "
                         "R.MODALIDAD, NULLIF(R.EJ_DEVENGO, 2003), R.RDTOS_CAP_MOB, R.IMP_NOINT, R.REDUCCIONES, R.BASE_RET_IC, "
                         "R.RET, R.RET_IC, R.GASTOS FROM PERCEPTOR R JOIN PERSONAS P ON P.NIF = R.NIF "
                         "ORDER BY R.NIF_DEC, R.NIF, R.COD_REP");
}

} // namespace

// A file as other programs write it: a perceptor line stripped of its trailing blanks through its
// blank accrual year, a blank line, a perceptor twice and a DOS end mark. The stripped line is
// stored as its padded form is, the blank line and the end mark are passed over, and the second
// perceptor is named on the last page with the program's reason, in the user's language, with
// no box in the middle of the run.
TEST_F(ImportacionPrograma, AFileAsOtherProgramsWriteIt)
{
    const QString p1 = registro("2", {{"NIF_DECLARANTE", "A48000012"}, {"NIF_PERCEPTOR", "11111111H"},
                                      {"NOMBRE_PERCEPTOR", "ALFA ALFA JON"}, {"PROVINCIA_COD", "48"},
                                      {"MODALIDAD", "1"}, {"RDTOS_CAP_MOB", "000000000010000"},
                                      {"BASE_RET_IC", "000000000010000"}, {"RET", "01500"},
                                      {"RET_IC", "000000000001500"}, {"EJ_DEVENGO", ""}});
    const QString p2 = registro("2", {{"NIF_DECLARANTE", "A48000012"}, {"NIF_PERCEPTOR", "22222222J"},
                                      {"NOMBRE_PERCEPTOR", "BETA BETA MIREN"}, {"PROVINCIA_COD", "48"},
                                      {"MODALIDAD", "1"}, {"EJ_DEVENGO", "2002"}});
    const QString d = declarante("A48000012", "INDUSTRIAS UNO SA");
    const QString perceptores = "SELECT NIF, RDTOS_CAP_MOB, RET, RET_IC, EJ_DEVENGO FROM PERCEPTOR ORDER BY NIF";
    // The first perceptor as a full line: what the stripped one must give.
    const Resultado completo = importar(*programa->mdi, Eleccion(fichero(lineas({d, p1}))));
    ASSERT_EQ(completo.paso, 3) << texto(cajas->texts());
    const QStringList esperado = consulta(programa->ctx, perceptores);
    ASSERT_EQ(esperado.size(), 1);
    for (const char* idioma : {"C", "E"}) {
        empezar(dir.filePath(QString::fromLatin1(idioma)));
        programa->mdi->setStrIdioma(QString::fromLatin1(idioma));
        const QByteArray contenido = lineas({d, p1.left(161), "", p2, p2}) + "\x1A";
        const Resultado r = importar(*programa->mdi, Eleccion(fichero(contenido)));
        ASSERT_EQ(r.paso, 3) << idioma << texto(cajas->texts());
        EXPECT_EQ(cajas->count(), 0u) << idioma << texto(cajas->texts());
        EXPECT_EQ(r.otros, "0") << idioma;
        EXPECT_EQ(r.contadores[1], "PERCEPTOR 3/3/0/0") << idioma;
        const bool eus = *idioma == 'E';
        EXPECT_EQ(r.noImportados,
                  QStringList{eus ? "Lerroa 5 · Hartzailea · 22222222J · BETA BETA MIREN: Badago datu hauek dituen "
                                    "hartzaile bat."
                                  : "Línea 5 · Perceptor · 22222222J · BETA BETA MIREN: Ya existe un perceptor con "
                                    "estos datos."})
            << idioma << texto(r.noImportados);
        const QStringList guardados = consulta(programa->ctx, perceptores);
        ASSERT_EQ(guardados.size(), 2) << idioma << texto(guardados);
        EXPECT_EQ(guardados[0], esperado[0]) << idioma;
    }
}

// A declarant imported with the presenter's NIF shares the presenter's person row: its record
// carries no address, so the address stays as the presenter's window stored it.
TEST_F(ImportacionPrograma, ADeclarantWithThePresentersNifKeepsThePresentersAddress)
{
    const QString direccion =
        "SELECT NOMBRE, SIGLAS, VIA, NUMERO, MUN_DES, PRO_DES, COD_POS FROM PERSONAS WHERE NIF = 'B48000012'";
    const QStringList antes = consulta(programa->ctx, direccion);
    ASSERT_EQ(antes, QStringList{"ASESORIA ORBE SL|CL|MAYOR|1|BILBAO|VANTORA|48001"});
    const QByteArray contenido = lineas({
        declarante("B48000012", "ASESORIA ORBE SL"),
        registro("2", {{"NIF_DECLARANTE", "B48000012"}, {"NIF_PERCEPTOR", "11111111H"},
                       {"NOMBRE_PERCEPTOR", "ALFA ALFA JON"}, {"PROVINCIA_COD", "48"}, {"MODALIDAD", "1"},
                       {"RDTOS_CAP_MOB", "000000000010000"}, {"BASE_RET_IC", "000000000010000"},
                       {"EJ_DEVENGO", "2002"}}),
    });
    const Resultado r = importar(*programa->mdi, Eleccion(fichero(contenido)));
    EXPECT_EQ(r.paso, 3) << texto(cajas->texts());
    EXPECT_EQ(consulta(programa->ctx, direccion), antes);
    EXPECT_EQ(consulta(programa->ctx, "SELECT NIF FROM DECLARANTE"), QStringList{"B48000012"});
    EXPECT_EQ(consulta(programa->ctx, "SELECT NIF FROM PERCEPTOR WHERE NIF_DEC = 'B48000012'"),
              QStringList{"11111111H"});
}

// Each import of a file in replace mode drops the held perceptors of its declarants, also when
// the same importer served an earlier import.
TEST_F(ImportacionPrograma, EveryImportInReplaceModeDropsTheHeldPerceptorsOfItsDeclarants)
{
    declaranteConPerceptores();
    ImportadorPrograma imp(programa->ctx);
    auto valores = [](std::initializer_list<std::pair<int, const char*>> campos) {
        auto m = rt::newCollection();
        for (const auto& [k, v] : campos)
            m->add(rt::Variant(QString::fromLatin1(v)), QStringLiteral("K_") + QString::number(k));
        return m;
    };
    auto dec = valores({{911, "1"}, {103, "A48000012"}, {104, "INDUSTRIAS UNO SA"}, {108, ""}});
    rt::Collection siguientes;
    QString entidad;
    bool tratado = false;
    for (const char* nif : {"22222222J", "33333333P"}) {
        rt::Collection textos, gd, gp;
        gd.add(dec, QStringLiteral("DECLARANTE"));
        gp.add(dec, QStringLiteral("DECLARANTE"));
        gp.add(valores({{201, "2"}, {203, "A48000012"}, {205, nif}, {207, "ALFA ALFA JON"}, {208, "48"}}),
               QStringLiteral("PERCEPTOR"));
        imp.AntesDeImportar();
        imp.booImportar(gd, QStringLiteral("DECLARANTE"), siguientes, entidad, tratado, true, true, textos);
        imp.booImportar(gp, QStringLiteral("PERCEPTOR"), siguientes, entidad, tratado, true, true, textos);
        imp.DespuesDeImportar();
        EXPECT_EQ(consulta(programa->ctx, "SELECT NIF FROM PERCEPTOR WHERE NIF_DEC = 'A48000012'"), QStringList{nif});
    }
    EXPECT_EQ(cajas->count(), 0u) << texto(cajas->texts());
}

TEST_F(ImportacionPrograma, APresentedDataFileImportedIntoAnEmptyDatabaseGivesTheSameDeclarantsAndPerceptors)
{
    alta(programa->ctx, "A48000012", "INDUSTRIAS UNO SA",
         {{"11111111H", "ALFA ALFA JON", "100"}, {"22222222J", "BETA BETA MIREN", "-40.5"},
          {"44444444A", "DELTA DELTA ANE", "80", 2002, true}});
    alta(programa->ctx, "A48000020", "DOS O'HARA SA",
         {{"33333333P", "GAMMA GAMMA IKER", "1234"}, {"55555555K", "EPSILON EPSILON ION", "10", 2003}});
    // Reading a data file folds the apostrophe to a blank, as every character outside the
    // host set.
    QStringList presentado = contenidoDelFichero(programa->ctx);
    ASSERT_EQ(presentado.size(), 7);
    presentado.replaceInStrings("'", " ");

    ClsPresentacion p(programa->ctx);
    p.strProgramaModulo = QStringLiteral(MODULO_STUB);
    p.mostrarOpciones = [](clsGesPresentacion& g) {
        F_IMPRESORA& o = g.frmImpresora();
        o.setStrValorParametro(QStringLiteral("FEC"), QStringLiteral("1-3-04"));
        o.setStrValorParametro(QStringLiteral("LOC"), QStringLiteral("Durango"));
        o.setStrValorParametro(QStringLiteral("INT"), QStringLiteral("1"));
        o.setStrValorParametro(QStringLiteral("ADM"), QStringLiteral("1"));
        o.booAceptarPulsado = true;
    };
    bool arbol = false;
    p.mostrarArbol = [&](clsGesPresentacion&) { arbol = true; };
    p.mostrarFichero = [](clsGesPresentacion&, const QString&) {};
    rt::Collection seleccion;
    for (const char* nif : {"A48000012", "A48000020"}) {
        auto f = rt::newCollection();
        f->add(rt::Variant(QString::fromLatin1(nif)), QStringLiteral("NIF"));
        f->add(rt::Variant(QStringLiteral("2003")), QStringLiteral("EJERCICIO"));
        seleccion.add(f);
    }
    clsGesPresentacion gestor;
    bool refresco = false;
    ASSERT_TRUE(p.booRealizarPresentacion(seleccion, QStringLiteral("P"), refresco, gestor)) << texto(cajas->texts());
    EXPECT_FALSE(arbol);
    const QString dat = dir.filePath("KDVDAT.TXT");
    ASSERT_TRUE(QFile::copy(rt::folders::join(rt::folders::data(), QStringLiteral("KDVDAT.TXT")), dat));

    empezar(dir.filePath("vacia"));
    ASSERT_TRUE(contenidoDelFichero(programa->ctx).isEmpty());
    const Resultado r = importar(*programa->mdi, Eleccion(dat));
    EXPECT_EQ(r.paso, 3) << texto(cajas->texts());
    // The declarants' records carry no address: they are counted erroneous and still stored.
    EXPECT_EQ(r.contadores, (QStringList{"DECLARANTE 2/0/2/0", "PERCEPTOR 5/5/0/0", "GASTOS 0/0/0/0"}));
    EXPECT_FALSE(r.opcionOfrecida);
    EXPECT_TRUE(r.textos.isEmpty()) << texto(r.textos);
    EXPECT_EQ(contenidoDelFichero(programa->ctx), presentado);
    EXPECT_EQ(cajas->count(), 0u) << texto(cajas->texts());
}

namespace {

// The installation the kill sweep starts from: presenter, the declarant with two perceptors
// and the data file of that declarant.
void plantillaDelBarrido(const QString& raiz)
{
    instalar(raiz);
    {
        Programa p(raiz);
        ASSERT_TRUE(p.arrancado);
        ASSERT_TRUE(prueba::grabarPresentador(p.ctx));
        p.sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A48000012', 'INDUSTRIAS UNO SA')");
        p.sql("INSERT INTO DECLARANTE (NIF, EJERCICIO) VALUES ('A48000012', 2003)");
        p.sql("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('44444444A', 'DELTA DELTA ANE')");
        p.sql("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, RDTOS_CAP_MOB) VALUES (1, 'A48000012', "
              "'44444444A', 0, 50)");
    }
    rt::folders::clearOverrides();
    QDir().mkpath(raiz + "/entrada");
    escribir(raiz + "/entrada/datos.txt", ficheroDeclarante());
}

} // namespace

// Run by the sweep in a child: the import in replace mode, counted from the step that stores.
TEST(KillChild, PasoQueAlmacena)
{
    if (!ks::inChild())
        GTEST_SKIP() << "run by the sweep only";
    const QString raiz = ks::childFolder();
    rt::ScopedRecordingBoxes cajas;
    Resultado r;
    {
        Programa p(raiz);
        ASSERT_TRUE(p.arrancado);
        Eleccion e(raiz + "/entrada/datos.txt");
        e.modo = 1;
        e.antesDelPaso3 = [] { ks::arm(); };
        e.despuesDelPaso3 = [] { ks::disarm(); };
        r = importar(*p.mdi, e);
    }
    rt::folders::clearOverrides();
    EXPECT_EQ(r.paso, 3);
}

TEST(KillSweep, AnImportKilledWhileItStoresLeavesTheDataAsBeforeOrAsAfter)
{
    if (ks::inChild())
        GTEST_SKIP() << "not inside a sweep";
    QTemporaryDir dir;
    const QString plantilla = dir.filePath("plantilla");
    plantillaDelBarrido(plantilla);
    ks::Options o;
    o.gtestFilter = QStringLiteral("KillChild.PasoQueAlmacena");
    o.folder = dir.filePath("w");
    o.prepare = [&] { copiarArbol(plantilla, o.folder); };
    // The wizard's remembered choices and its rejected-records log are written before the
    // storing step on purpose, and a killed session leaves its user file behind (the next
    // start finds it dead); the databases are what the sweep is about.
    o.litter = {QStringLiteral("config/.*"), QStringLiteral("datos/Importacion\\.Log"),
                QStringLiteral("datos/_Usuarios/.*"), QStringLiteral("tmp/.*")};
    o.limit = 400;
    const ks::Result r = ks::sweep(o);
    EXPECT_GT(r.calls, 0);
    EXPECT_GT(r.killed, 0);
    EXPECT_GT(r.asBefore, 0);
    EXPECT_EQ(r.mixed, 0);
    EXPECT_TRUE(r.faults.isEmpty()) << ks::describe(r).toStdString();
    std::printf("%s\n", qPrintable(ks::describe(r)));
}

namespace {

// A valid NIF of a number.
QString nif(int n)
{
    static const char kLetras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QStringLiteral("%1%2").arg(n, 8, 10, QLatin1Char('0')).arg(QChar::fromLatin1(kLetras[n % 23]));
}

// The small disk keeps `libre` bytes free while the step between the two hooks runs.
void llenoDurante(rt::testing::SmallDisk& disco, qint64 libre, std::function<void()>& antes,
                  std::function<void()>& despues)
{
    antes = [&disco, libre] {
        disco.leaveFree(libre);
        disco.arm();
    };
    despues = [&disco] { disco.disarm(); };
}

// One declarant with `n` perceptors of their own NIFs.
QByteArray ficheroGrande(int n)
{
    QStringList l{declarante("A48000012", "INDUSTRIAS UNO SA")};
    for (int i = 1; i <= n; ++i)
        l << registro("2", {{"NIF_DECLARANTE", "A48000012"}, {"NIF_PERCEPTOR", nif(10000000 + i)},
                            {"NOMBRE_PERCEPTOR", QStringLiteral("PERCEPTOR NUMERO %1").arg(i)}, {"PROVINCIA_COD", "48"},
                            {"MODALIDAD", "1"}, {"RDTOS_CAP_MOB", "000000000010000"},
                            {"BASE_RET_IC", "000000000010000"}, {"RET", "01500"}, {"RET_IC", "000000000001500"},
                            {"EJ_DEVENGO", "2002"}});
    return lineas(l);
}

Eleccion ImportacionPrograma::enDisco(const QString& nombre, const char* idioma, const Carpetas& movidas,
                                      int perceptores)
{
    empezar(dir.filePath(nombre), movidas);
    programa->mdi->setStrIdioma(QString::fromLatin1(idioma));
    return Eleccion(fichero(ficheroGrande(perceptores)));
}

} // namespace

// The data folder on a small disk that fills while the import stores: whether the engine
// fails at the commit or undoes the transaction part-way, nothing of the file is stored and
// no later group is stored outside the transaction; the last page says the import failed and
// why, in the user's language, with no box in the middle and no record counted as imported.
// Once there is room again, the next import stores.
TEST_F(ImportacionPrograma, AnImportThatMeetsAFullDataDiskStoresNothingAndSaysWhy)
{
    const struct {
        const char* idioma;
        qint64 libre;
        int perceptores;
    } casos[] = {{"C", 256 * 1024, 2000}, {"E", 256 * 1024, 2000}, {"C", 1536 * 1024, 20000}};
    for (const auto& c : casos) {
        const std::string caso = std::string(c.idioma) + " " + std::to_string(c.perceptores);
        const bool eus = *c.idioma == 'E';
        rt::testing::SmallDisk disco(3 * 1024 * 1024, 3 * 1024 * 1024);
        Eleccion e = enDisco(QStringLiteral("lleno-%1-%2").arg(c.idioma).arg(c.perceptores), c.idioma,
                             Carpetas{disco.path(), {}}, c.perceptores);
        const QStringList antes = tablas();
        llenoDurante(disco, c.libre, e.antesDelPaso3, e.despuesDelPaso3);
        const Resultado r = importar(*programa->mdi, e);
        ASSERT_EQ(r.paso, 3) << caso;
        const QStringList despues = tablas();
        EXPECT_EQ(despues.size(), antes.size()) << caso;
        EXPECT_EQ(despues.mid(0, 5), antes.mid(0, 5)) << caso;
        EXPECT_EQ(r.final,
                  eus ? "Ezin izan da inportazioa osatu: ez da fitxategiko daturik gorde."
                      : "La importación no se ha podido completar: no se ha guardado ningún dato del fichero.")
            << caso;
        EXPECT_EQ(r.resumen, (eus ? QStringLiteral("Ez dago lekurik datuen karpetaren diskoan (%1).")
                                  : QStringLiteral("No queda espacio en el disco de la carpeta de los datos (%1)."))
                                 .arg(disco.path()))
            << caso;
        EXPECT_TRUE(r.noImportados.isEmpty()) << caso << texto(r.noImportados);
        EXPECT_EQ(cajas->count(), 0u) << caso << texto(cajas->texts());

        disco.leaveFree(2 * 1024 * 1024);
        const Resultado otra = importar(*programa->mdi, Eleccion(fichero(ficheroDeclarante())));
        EXPECT_EQ(otra.final, eus ? "Inportazioa amaitu da." : "La importación ha terminado.") << caso;
        EXPECT_EQ(regtest::valor(programa->ctx, "SELECT COUNT(*) FROM PERCEPTOR"), "3") << caso;
        cajas->clear();
    }
}

// The temporary folder fills while the file is read, part-way through it or with the last
// record read: one box says so, in the user's language, naming the folder; the reading stops,
// nothing is offered for the import, nothing is stored and the wizard closes.
TEST_F(ImportacionPrograma, ATemporaryFolderThatFillsWhileTheFileIsReadStopsTheReadingWithOneBox)
{
    const struct {
        const char* idioma;
        qint64 libre;
        int perceptores;
    } casos[] = {{"C", 64 * 1024, 2000}, {"E", 4 * 1024, 16}};
    for (const auto& c : casos) {
        const std::string caso = std::string(c.idioma) + " " + std::to_string(c.perceptores);
        rt::testing::SmallDisk disco(1024 * 1024, 1024 * 1024);
        Eleccion e = enDisco(QStringLiteral("temporal-%1").arg(c.idioma), c.idioma, Carpetas{{}, disco.path()},
                             c.perceptores);
        const QStringList antes = tablas();
        llenoDurante(disco, c.libre, e.antesDelPaso1, e.despuesDelPaso1);
        const Resultado r = importar(*programa->mdi, e);
        EXPECT_EQ(r.paso, 1) << caso;
        EXPECT_FALSE(r.siguiente) << caso;
        ASSERT_EQ(cajas->count(), 2u) << caso << texto(cajas->texts());  // the box, then leaving
        const QString caja = cajas->texts()[0];
        const bool eus = *c.idioma == 'E';
        EXPECT_TRUE(caja.startsWith(eus ? "Ezin izan da fitxategitik irakurritakoa aldi baterako karpetan ("
                                        : "No se ha podido guardar en la carpeta temporal (") &&
                    caja.contains(disco.path() + ")") && caja.contains(eus ? "ez dago lekurik" : "no queda espacio"))
            << caso << caja.toStdString();
        // The record that could not be kept counts as rejected: the row's counts still add up.
        ASSERT_EQ(r.contadores.size(), 3) << caso;
        const QStringList perceptores = r.contadores[1].mid(r.contadores[1].indexOf(' ') + 1).split('/');
        EXPECT_EQ(perceptores[0].toInt(), perceptores[1].toInt() + perceptores[2].toInt() + perceptores[3].toInt())
            << caso << r.contadores[1].toStdString();
        EXPECT_EQ(tablas(), antes) << caso;
        cajas->clear();
    }
}

// The last page names every record of the file that was not stored and counts them as it names
// them, entity by entity, those of no entity as others: the lines rejected on reading, each
// with what is wrong with it, and the records the program refused to store. In both languages.
TEST_F(ImportacionPrograma, TheLastPageCountsTheRecordsItNamesAndSaysWhatIsWrongWithEach)
{
    const auto p = [](const char* nifDeclarante, const char* nif, const char* nombre) {
        return registro("2", {{"NIF_DECLARANTE", nifDeclarante}, {"NIF_PERCEPTOR", nif}, {"NOMBRE_PERCEPTOR", nombre},
                              {"PROVINCIA_COD", "48"}, {"MODALIDAD", "1"}, {"EJ_DEVENGO", "2002"}});
    };
    const QByteArray contenido = lineas({
        declarante("A48000012", "INDUSTRIAS UNO SA"),
        p("A48000012", "11111111H", "ALFA ALFA JON"),
        p("B48000020", "22222222J", "BETA BETA MIREN"),  // another declarant's
        p("", "33333333P", "GAMMA GAMMA IKER"),          // of no declarant
        p("A48000012", "", "DELTA DELTA ANE"),           // no NIF
        p("A48000012", "55555555K", ""),                 // no name
        "BASURA",
        p("A48000012", "11111111H", "ALFA ALFA JON"),    // held already when it is stored
    });
    for (const char* idioma : {"C", "E"}) {
        const bool eus = *idioma == 'E';
        empezar(dir.filePath(QStringLiteral("nombrados-%1").arg(idioma)));
        programa->mdi->setStrIdioma(QString::fromLatin1(idioma));
        const Resultado r = importar(*programa->mdi, Eleccion(fichero(contenido)));
        ASSERT_EQ(r.paso, 3) << idioma << texto(cajas->texts());
        const QString linea = eus ? "Lerroa" : "Línea";
        const QString perceptor = eus ? "Hartzailea" : "Perceptor";
        const QStringList esperados{
            QStringLiteral("%1 3 · %2 · 22222222J · BETA BETA MIREN: ").arg(linea, perceptor) +
                (eus ? "Erregistroko aitortzailearen IFZa (B48000020) ez da aurreko aitortzailearena (A48000012)."
                     : "El NIF del declarante del registro (B48000020) no es el del declarante al que sigue "
                       "(A48000012)."),
            QStringLiteral("%1 4 · %2 · 33333333P · GAMMA GAMMA IKER: ").arg(linea, perceptor) +
                (eus ? "Erregistroak ez du aitortzailearen IFZrik." : "El registro no lleva el NIF del declarante."),
            QStringLiteral("%1 5 · %2 · DELTA DELTA ANE: ").arg(linea, perceptor) +
                (eus ? "Erregistroak ez du hartzailearen IFZrik, ezta haren legezko ordezkariarenik ere."
                     : "El registro no lleva el NIF del perceptor ni el de su representante legal."),
            QStringLiteral("%1 6 · %2 · 55555555K: ").arg(linea, perceptor) +
                (eus ? "Erregistroak ez ditu abizenak eta izena edo sozietatearen izena."
                     : "El registro no lleva los apellidos y nombre o la razón social."),
            QStringLiteral("%1 7: ").arg(linea) +
                (eus ? "Erregistroak ez du formatu ezagunik." : "El registro no tiene un formato conocido."),
            QStringLiteral("%1 8 · %2 · 11111111H · ALFA ALFA JON: ").arg(linea, perceptor) +
                (eus ? "Badago datu hauek dituen hartzaile bat." : "Ya existe un perceptor con estos datos."),
        };
        EXPECT_EQ(r.noImportados, esperados) << idioma << texto(r.noImportados);
        EXPECT_EQ(r.resumen.split('\n'),
                  eus ? QStringList({"Inportatutako datuak:", "    Aitortzaileak: 1", "    Hartzaileak: 1",
                                     "    Gastuak: 0", "Inportatu gabeko datuak:", "    Hartzaileak: 5",
                                     "    Besteak: 1"})
                      : QStringList({"Datos importados:", "    Declarantes: 1", "    Perceptores: 1", "    Gastos: 0",
                                     "Datos no importados:", "    Perceptores: 5", "    Otros: 1"}))
            << idioma << r.resumen.toStdString();
        EXPECT_EQ(cajas->count(), 0u) << idioma << texto(cajas->texts());
    }
}

// Another copy of the program holds the data database's write past the wait as the import
// begins: the import stores nothing, not even record by record outside its transaction, and the
// last page says why.
TEST_F(ImportacionPrograma, AnImportThatCannotBeginItsTransactionStoresNothingAndSaysWhy)
{
    const QStringList antes = tablas();
    auto otra = db::Database::open(rt::folders::join(rt::folders::data(), QStringLiteral("TESVA_BDE.MDB")), false, false);
    otra->beginTrans();
    const Resultado r = importar(*programa->mdi, Eleccion(fichero(ficheroDeclarante())));
    otra->rollback();
    ASSERT_EQ(r.paso, 3) << texto(cajas->texts());
    EXPECT_EQ(r.final, "La importación no se ha podido completar: no se ha guardado ningún dato del fichero.");
    EXPECT_TRUE(r.resumen.startsWith("No se pudo actualizar; bloqueado por otro usuario.")) << r.resumen.toStdString();
    EXPECT_EQ(tablas(), antes);
    EXPECT_EQ(cajas->count(), 0u) << texto(cajas->texts());
}
