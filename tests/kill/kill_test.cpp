// Kill safety of the main program's writes: each write runs in a child of this executable,
// over a started program whose folders lie in the sweep's folder, and is killed at its
// counted system calls and at random moments.
#include "BaseNif.h"
#include "ClsPresentacion.h"
#include "Datos.h"
#include "Entorno.h"
#include "BibliotecasPrograma.h"
#include "F_IMPRESORA.h"
#include "KillSweep.h"
#include "Mdi.h"
#include "RegistrosComun.h"
#include "TESVA_MAIN.h"
#include "clsDeclaracion.h"
#include "clsGesPresentacion.h"
#include "clsGestorCopiaSeguridad.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsModNifPrivada.h"
#include "clsModNifPublica.h"
#include "clsPerceptor.h"
#include "clsPresentador.h"
#include "clsRetenedor.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace ks = rt::testing::killsafety;
using regtest::objeto;

namespace {

// ---------------------------------------------------------------------------------------
// The program's folders inside one folder, and a program started over them.

void carpetas(const QString& base)
{
    using namespace rt::folders;
    setOverride(Kind::Program, base + "/programa");
    setOverride(Kind::Data, base + "/datos");
    setOverride(Kind::Config, base + "/config");
    setOverride(Kind::Windows, base + "/windows");
    setOverride(Kind::System, base + "/system");
    setOverride(Kind::Temp, base + "/tmp");
    QDir().mkpath(base + "/tmp");
}

void copiar(const QString& origen, const QString& destino)
{
    QDir().mkpath(QFileInfo(destino).path());
    QFile::remove(destino);
    ASSERT_TRUE(QFile::copy(origen, destino)) << origen.toStdString();
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
}

void copiarArbol(const QString& origen, const QString& destino)
{
    QDirIterator it(origen, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        copiar(f, destino + "/" + QDir(origen).relativeFilePath(f));
    }
}

void vaciar(const QString& carpeta)
{
    QDir(carpeta).removeRecursively();
    QDir().mkpath(carpeta);
}

class Arrancado {
public:
    explicit Arrancado(const QString& base)
    {
        carpetas(base);
        m_ctx = std::make_unique<TESVA_MAIN>();
        regtest::ArranqueSinVentana a(*m_ctx, m_dialogos);
        ok = a.Main();
    }
    ~Arrancado() { m_ctx->LiberarObjetosGlobales(); }
    TESVA_MAIN& ctx() { return *m_ctx; }
    bool ok = false;

private:
    regtest::SoloLocal m_dialogos;
    std::unique_ptr<TESVA_MAIN> m_ctx;
};

// The stored data of every sweep: the presenter, two declarants with their summaries and two
// perceptors each, and the copies an earlier presentation left in the data folder.
void alta(TESVA_MAIN& ctx, const char* nif, const char* nombre,
          std::initializer_list<std::tuple<const char*, const char*, const char*>> perceptores)
{
    auto d = objeto(ctx, "DECLARANTE",
                    {{"NIF", QString::fromLatin1(nif)}, {"NOMBRE", QString::fromLatin1(nombre)},
                     {"SIGLAS", QStringLiteral("CL")}, {"VIA", QStringLiteral("NUEVA")}, {"NUMERO", std::int32_t(2)},
                     {"MUNICIPIO", QStringLiteral("GETXO")}, {"PROVINCIA_COD", std::int32_t(48)},
                     {"PROVINCIA", QStringLiteral("VANTORA")}, {"CP", QStringLiteral("48990")},
                     {"TIPO_CONTACTO", QStringLiteral("P")}});
    rt::Collection datos;
    datos.add(d, QStringLiteral("DECLARANTE"));
    ASSERT_TRUE(clsRetenedor(ctx).booMEM_BAS(datos, true, "C"));
    rt::Amount total;
    for (const auto& [pnif, pnombre, base] : perceptores) {
        const rt::Amount b = regtest::importe(base);
        const rt::Amount ret = b > rt::Amount() ? rt::Amount::fromDouble(b.toDouble() * 0.15) : rt::Amount();
        total += ret;
        auto per = objeto(ctx, "PERCEPTOR",
                          {{"NIF", QString::fromLatin1(pnif)}, {"COD_REP", QStringLiteral("0")},
                           {"NOMBRE", QString::fromLatin1(pnombre)}, {"PROVINCIA_COD", std::int32_t(48)},
                           {"MODALIDAD", std::int32_t(1)}, {"RDTOS_CAP_MOB", b}, {"BASE_RET_IC", b},
                           {"RET", b > rt::Amount() ? regtest::importe("15") : rt::Amount()}, {"RET_IC", ret},
                           {"EJ_DEVENGO", std::int32_t(2002)},
                           {"SIGNO_RDTOS", b < rt::Amount() ? QStringLiteral("N") : QString()},
                           {"SIGNO_BASE", b < rt::Amount() ? QStringLiteral("N") : QString()}});
        rt::Collection dper;
        dper.add(per, QStringLiteral("PERCEPTOR"));
        dper.add(d, QStringLiteral("DECLARANTE"));
        ASSERT_TRUE(clsPerceptor(ctx).booMEM_BAS(dper, true, "C"));
    }
    auto resumen = objeto(ctx, "DEC_188", {{"ACCESO", QStringLiteral("S")}, {"DICIEMBRE", total}, {"TOTAL", total}});
    rt::Collection ds;
    ds.add(resumen, QStringLiteral("DEC_188"));
    ds.add(d, QStringLiteral("DECLARANTE"));
    ASSERT_TRUE(clsDeclaracion(ctx).booMEM_BAS(ds, false, "C"));
}

void escribir(const QString& ruta, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void instalar(const QString& base)
{
    const QString shipped = QStringLiteral(TESVA_PROGRAM_DIR_PATH);
    for (const char* f : {"TESVA_BDL.MDB", "TESVA_BDE.MDB", "XW03RED.MDB", "BDV.mdb", "ModImp/_PRN/F_ENT.TXT",
                          "ModImp/_PRN/F_LOG.TXT"})
        copiar(shipped + "/" + f, base + "/programa/" + f);
    for (const char* f : {"TESVA_BDE.MDB", "XW03RED.MDB"})
        copiar(base + "/programa/" + f, base + "/datos/" + f);
    const QString ini = base + "/config/TESVA_2003.INI";
    escribir(ini, "[Configuracion Red]\r\nHabilitado=SI\r\n[Instalacion]\r\nPrimeraVez=N\r\nTipoInstalacion=LOCAL\r\n");
    {
        Arrancado a(base);
        ASSERT_TRUE(a.ok);
        ASSERT_TRUE(prueba::grabarPresentador(a.ctx()));
        alta(a.ctx(), "A48000012", "UNO SA", {{"11111111H", "ALFA ALFA JON", "100"}, {"22222222J", "BETA BETA MIREN", "-40"}});
        alta(a.ctx(), "A48000020", "DOS O'HARA SA",
             {{"33333333P", "GAMMA GAMMA IKER", "0"}, {"44444444A", "DELTA DELTA ANE", "-10"}});
    }
    // A second start: whatever a start writes is in the state before every write.
    {
        Arrancado a(base);
        ASSERT_TRUE(a.ok);
    }
    for (const char* f : {"KDVDAT.TXT", "KDVERR.TXT", "KDVPAR.TXT"})
        escribir(base + "/datos/" + f, QByteArray("copia de una presentación anterior ") + f + "\r\n");
    vaciar(base + "/tmp");
    rt::folders::clearOverrides();
}

// One folder for every sweep of this executable, and the before state built in it once and
// kept aside.
QString raiz()
{
    static QTemporaryDir dir;
    return dir.path();
}
QString carpetaSweep() { return raiz() + "/w"; }

// The print module in ModImp/ of the sweep's program folder, where the program looks for it: the
// one of the build's program folder, linked.
void enlazarModulo(const QString& folder)
{
    const QString modulo = folder + "/programa/ModImp/XWMODIMP";
    QDir().mkpath(QFileInfo(modulo).path());
    QFile::remove(modulo);
    ASSERT_TRUE(QFile::link(QStringLiteral(TESVA_PROGRAM_DIR_PATH "/ModImp/XWMODIMP"), modulo));
}

void antes(const QString& folder)
{
    const QString plantilla = raiz() + "/plantilla";
    static bool hecha = false;
    vaciar(folder);
    if (!hecha) {
        instalar(folder);
        vaciar(plantilla);
        copiarArbol(folder, plantilla);
        hecha = true;
    } else {
        copiarArbol(plantilla, folder);
    }
    enlazarModulo(folder);
}

// What differs from run to run without being a fault: the temporary names (of one to four
// digits, padded in the error file's fields) the copies of the parameter and error files
// hold, and the date and time of its start the print module's error file opens with.
const ks::Normalise kSinTemporales = [](const QString&, const QByteArray& b) {
    static const QRegularExpression nombre(QStringLiteral("KDV[0-9A-F]+\\.TMP *"));
    static const QRegularExpression inicio(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    return QString::fromLatin1(b).replace(nombre, QStringLiteral("KDV.TMP")).replace(inicio, QStringLiteral("-")).toLatin1();
};

// `ajustar`, when given, changes the options before the sweep.
ks::Result barrer(const char* child, const QString& caso, const QStringList& litter = {},
                  const std::function<void(ks::Options&)>& ajustar = {})
{
    qputenv("TESVA_KILL_CASO", caso.toLocal8Bit());
    ks::Options o;
    o.gtestFilter = QString("KillChild.") + child;
    o.folder = carpetaSweep();
    o.prepare = [&] { antes(o.folder); };
    // A started program keeps its user file while it runs: a killed one leaves it behind.
    o.litter = QStringList{"tmp/.*", "datos/_Usuarios/.*"} + litter;
    o.normalise = kSinTemporales;
    o.limit = 24;
    o.samples = 8;
    o.randomRuns = 4;
    if (ajustar)
        ajustar(o);
    const ks::Result r = ks::sweep(o);
    qunsetenv("TESVA_KILL_CASO");
    std::printf("%s: %s\n", qPrintable(caso), qPrintable(ks::describe(r)));
    return r;
}

void expectClean(const ks::Result& r, const QString& caso)
{
    EXPECT_GT(r.calls, 0) << caso.toStdString();
    EXPECT_GT(r.killed, 0) << caso.toStdString();
    EXPECT_GT(r.asBefore, 0) << caso.toStdString();
    EXPECT_TRUE(r.faults.isEmpty()) << caso.toStdString() << ": " << ks::describe(r).toStdString();
}

// ---------------------------------------------------------------------------------------
// Storing and deleting the records. Each case reads what it needs, then gives the write.

using Escritura = std::function<bool()>;

struct Datos {
    rt::Collection conjunto;
    rt::Collection a, b;
};

Escritura escrituraDe(TESVA_MAIN& ctx, const QString& caso, Datos& d)
{
    auto declarante = [&](const char* nif) {
        EXPECT_TRUE(clsRetenedor(ctx).booBAS_MEM(d.a, QString::fromLatin1(nif)));
        d.conjunto.add(registros::sinPropiedad(d.a), QStringLiteral("DECLARANTE"));
    };
    auto perceptor = [&](const char* dec, const char* nif) {
        declarante(dec);
        rt::Collection lista;
        EXPECT_TRUE(clsDeclaracion(ctx).booObtenerPerceptores(QString::fromLatin1(dec), lista));
        for (int i = 1; i <= lista.count(); ++i) {
            const auto fila = lista.object<rt::Collection>(i);
            if (fila->item(1).toText() == QLatin1String(nif)) {
                EXPECT_TRUE(clsPerceptor(ctx).booBAS_MEM(d.b, d.a, fila->item(1).toText(), fila->item(2).toText(),
                                                         std::int32_t(fila->item(3).toText().toInt())));
            }
        }
        EXPECT_EQ(d.b.item(QStringLiteral("NIF")).toText(), QLatin1String(nif));
        rt::Collection c;
        c.add(registros::sinPropiedad(d.b), QStringLiteral("PERCEPTOR"));
        c.add(registros::sinPropiedad(d.a), QStringLiteral("DECLARANTE"));
        d.conjunto = c;
    };
    if (caso == "RetenedorAlta") {
        auto nuevo = objeto(ctx, "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("TRES SL")}});
        d.conjunto.add(nuevo, QStringLiteral("DECLARANTE"));
        return [&] { return clsRetenedor(ctx).booMEM_BAS(d.conjunto, true, "C"); };
    }
    if (caso == "RetenedorCambio") {
        declarante("A48000012");
        d.a.itemRef(QStringLiteral("NOMBRE")) = QStringLiteral("UNO CAMBIADO SA");
        d.a.itemRef(QStringLiteral("MUNICIPIO")) = QStringLiteral("LEIOA");
        return [&] { return clsRetenedor(ctx).booMEM_BAS(d.conjunto, false, "C"); };
    }
    if (caso == "RetenedorBaja") {
        declarante("A48000020");
        return [&] { return clsRetenedor(ctx).booELIMINAR(d.a, "C"); };
    }
    if (caso == "PresentadorAlta") {
        // The NIF of a declarant: the person row is there already and takes the presenter's data.
        auto nuevo = objeto(ctx, "PRESENTADOR", {{"NIF", QStringLiteral("A48000020")}, {"NOMBRE", QStringLiteral("PRESENTA SA")}});
        d.conjunto.add(nuevo, QStringLiteral("PRESENTADOR"));
        return [&] { return clsPresentador(ctx).booMEM_BAS(d.conjunto, true, "C"); };
    }
    if (caso == "PresentadorCambio" || caso == "PresentadorBaja") {
        clsPresentador(ctx).booBAS_MEM(d.a);
        EXPECT_EQ(d.a.item(QStringLiteral("NIF")).toText(), QStringLiteral("B48000012"));
        d.a.itemRef(QStringLiteral("NOMBRE")) = QStringLiteral("ASESORIA CAMBIADA SL");
        d.conjunto.add(registros::sinPropiedad(d.a), QStringLiteral("PRESENTADOR"));
        if (caso == "PresentadorCambio")
            return [&] { return clsPresentador(ctx).booMEM_BAS(d.conjunto, false, "C"); };
        return [&] { return clsPresentador(ctx).booELIMINAR(d.a, "C"); };
    }
    if (caso == "ResumenCambio" || caso == "ResumenBaja") {
        declarante("A48000012");
        EXPECT_TRUE(clsDeclaracion(ctx).booBAS_MEM(d.b, d.a));
        d.b.itemRef(QStringLiteral("ENERO")) = regtest::importe("7.5");
        d.b.itemRef(QStringLiteral("TOTAL")) = regtest::importe("22.5");
        rt::Collection c;
        c.add(registros::sinPropiedad(d.b), QStringLiteral("DEC_188"));
        c.add(registros::sinPropiedad(d.a), QStringLiteral("DECLARANTE"));
        d.conjunto = c;
        if (caso == "ResumenCambio")
            return [&] { return clsDeclaracion(ctx).booMEM_BAS(d.conjunto, false, "C"); };
        return [&] { return clsDeclaracion(ctx).booELIMINAR(d.b, d.a, "C"); };
    }
    if (caso == "PerceptorAlta") {
        declarante("A48000012");
        auto nuevo = objeto(ctx, "PERCEPTOR", {{"NIF", QStringLiteral("55555555K")}, {"COD_REP", QStringLiteral("0")},
                                               {"NOMBRE", QStringLiteral("EPSILON EPSILON LUR")}});
        rt::Collection c;
        c.add(nuevo, QStringLiteral("PERCEPTOR"));
        c.add(registros::sinPropiedad(d.a), QStringLiteral("DECLARANTE"));
        d.conjunto = c;
        return [&] { return clsPerceptor(ctx).booMEM_BAS(d.conjunto, true, "C"); };
    }
    if (caso == "PerceptorCambio") {
        perceptor("A48000012", "11111111H");
        d.b.itemRef(QStringLiteral("NOMBRE")) = QStringLiteral("ALFA CAMBIADO JON");
        d.b.itemRef(QStringLiteral("RDTOS_CAP_MOB")) = regtest::importe("120");
        return [&] { return clsPerceptor(ctx).booMEM_BAS(d.conjunto, false, "C"); };
    }
    if (caso == "PerceptorBaja") {
        perceptor("A48000012", "22222222J");
        return [&] { return clsPerceptor(ctx).booELIMINAR(d.b, d.a, "C"); };
    }
    ADD_FAILURE() << "no such case: " << caso.toStdString();
    return [] { return false; };
}

void childRegistro(const QString& folder)
{
    Arrancado a(folder);
    ASSERT_TRUE(a.ok);
    Datos d;
    const Escritura escritura = escrituraDe(a.ctx(), qEnvironmentVariable("TESVA_KILL_CASO"), d);
    ks::arm();
    const bool ok = escritura();
    ks::disarm();
    EXPECT_TRUE(ok) << static_cast<rt::RecordingBoxes&>(rt::boxes()).texts().join("|").toStdString();
}
KILL_CHILD(Registro)

TEST(KillSweep, RecordsStoredAndDeleted)
{
    for (const char* caso : {"RetenedorAlta", "RetenedorCambio", "RetenedorBaja", "PresentadorAlta", "PresentadorCambio",
                             "PresentadorBaja", "ResumenCambio", "ResumenBaja", "PerceptorAlta", "PerceptorCambio",
                             "PerceptorBaja"})
        expectClean(barrer("Registro", caso), caso);
}

// ---------------------------------------------------------------------------------------
// The change of a NIF, in one transaction of the data database.

void childCambioNif(const QString& folder)
{
    auto bd = db::Database::open(folder + "/TESVA_BDE.MDB", false, false);
    clsModNifPublica mod;
    mod.strMSG_NifCoincidente = QStringLiteral("Ya es de");
    mod.strMSG_DeseaContinuar = QStringLiteral("¿Seguir?");
    mod.strTablaPersonas = QStringLiteral("PERSONAS");
    mod.strCampoNifPersonas = QStringLiteral("NIF");
    mod.strCampoNombrePersonas = QStringLiteral("NOMBRE");
    for (const char* t : {"PRESENTADOR", "DECLARANTE", "PERCEPTOR"})
        ASSERT_TRUE(mod.booAgregarTabla(QString::fromLatin1(t), QStringLiteral("NIF")));
    const QStringList caso = qEnvironmentVariable("TESVA_KILL_CASO").split('|');
    ASSERT_EQ(caso.size(), 3);
    QString mensaje;
    bool existente = false;
    ks::arm();
    const bool ok = mod.booModificacionNif(caso[0], QStringLiteral("NIF"), QStringLiteral("DUPLICADO"), caso[1], caso[2], bd,
                                           mensaje, QString(), rt::Variant(), existente);
    ks::disarm();
    EXPECT_TRUE(ok) << mensaje.toStdString();
}
KILL_CHILD(CambioNif)

TEST(KillSweep, ChangeOfNif)
{
    // A perceptor's NIF to a person nobody uses (that row goes, the old one is copied); a
    // declarant's NIF to a new one, its perceptors following it.
    for (const char* caso : {"PERCEPTOR|22222222J|44444444A", "DECLARANTE|B0000002|B0000009"}) {
        qputenv("TESVA_KILL_CASO", caso);
        QTemporaryDir dir;
        ks::Options o;
        o.gtestFilter = "KillChild.CambioNif";
        o.folder = dir.filePath("w");
        o.prepare = [&] {
            vaciar(o.folder);
            prueba::crearBaseNif(o.folder + "/TESVA_BDE.MDB");
        };
        const ks::Result r = ks::sweep(o);
        qunsetenv("TESVA_KILL_CASO");
        std::printf("%s: %s\n", caso, qPrintable(ks::describe(r)));
        expectClean(r, caso);
        EXPECT_EQ(r.mixed, 0) << caso;
    }
}

// The same through the list windows' entry point, on the program's own data database: a
// declarant's NIF (its perceptors follow it) and a perceptor's, typed into the dialog.
void childCambioNifPrograma(const QString& folder)
{
    Arrancado a(folder);
    ASSERT_TRUE(a.ok);
    TESVA_MAIN& ctx = a.ctx();
    const QStringList caso = qEnvironmentVariable("TESVA_KILL_CASO").split('|');
    ASSERT_EQ(caso.size(), 3);
    IModificarNif::Peticion p;
    p.strTabla = caso[0];
    p.strNif = caso[1];
    p.strIdioma = QStringLiteral("C");
    p.strCampo = QStringLiteral("NIF");
    const bool perceptor = caso[0] == u"PERCEPTOR";
    p.strMensajeDup = ctx.ObtenerMensaje(QStringLiteral("CLS"), perceptor ? 2 : 1, QStringLiteral("C"));
    p.strMensajeProhibido = ctx.ObtenerMensaje(QStringLiteral("CLS"), perceptor ? 5 : 7, QStringLiteral("C"));
    if (perceptor) {
        p.strCampoOpcional = QStringLiteral("COD_PER");
        p.varValorOpcional = std::int32_t(regtest::valor(ctx, "SELECT COD_PER FROM PERCEPTOR WHERE NIF = '" + caso[1] + "'").toInt());
    }
    ModificadorNif modificador(ctx);
    modificador.mostrarModal = [&](QDialog& d) {
        auto& f = static_cast<F_NIF&>(d);
        f.show();
        f.txt(0)->setText(caso[2]);
        f.Cmd_Click(0);
        if (f.isVisible())
            f.Cmd_Click(1);
    };
    QString nuevo;
    ks::arm();
    const bool ok = modificador.ModificarNif(p, nuevo);
    ks::disarm();
    EXPECT_TRUE(ok) << static_cast<rt::RecordingBoxes&>(rt::boxes()).texts().join("|").toStdString();
    EXPECT_EQ(nuevo, caso[2]);
}
KILL_CHILD(CambioNifPrograma)

TEST(KillSweep, ChangeOfNifInTheProgram)
{
    for (const char* caso : {"DECLARANTE|A48000012|87654321X", "PERCEPTOR|22222222J|55555555K"}) {
        const ks::Result r = barrer("CambioNifPrograma", caso);
        expectClean(r, caso);
        EXPECT_EQ(r.mixed, 0) << caso;
    }
}

// ---------------------------------------------------------------------------------------
// The main menu's restore of a backup that the program made of other data: its work files,
// the safety copy of the data it replaces, the conversion of a backup of an older design, the
// reopening of the data; after each kill the next start, which removes what the kill left.

class VentanasCopiaFijas : public VentanasCopiaSeguridad {
public:
    QString ruta;
    Respuesta guardar(const QString&, const QString&, const QString&) override { return {true, ruta}; }
    Respuesta elegir(const QString&, const QString&, const std::vector<ExtensionCopia>&) override { return {true, ruta}; }
};

std::unique_ptr<Mdi> ventanaPrincipal(TESVA_MAIN& ctx, const QString& copia)
{
    auto ventanas = std::make_shared<VentanasCopiaFijas>();
    ventanas->ruta = copia;
    auto mdi = std::make_unique<Mdi>(ctx, std::make_shared<FabricaBibliotecasPrograma>(ctx, ventanas));
    mdi->mostrarModal = [](QDialog&) {};
    mdi->Form_Load();
    return mdi;
}

// The backup the sweeps restore: made by the program's main menu over the data of the state
// before, less one declarant; `anterior`, of a data database of an older design.
QString copiaDeOtrosDatos(bool anterior)
{
    const QString copia = raiz() + (anterior ? "/anterior.KDV" : "/actual.KDV");
    if (QFile::exists(copia))
        return copia;
    const QString folder = raiz() + "/copia";
    antes(folder);
    {
        Arrancado a(folder);
        EXPECT_TRUE(a.ok);
        rt::Collection declarante;
        EXPECT_TRUE(clsRetenedor(a.ctx()).booBAS_MEM(declarante, QStringLiteral("A48000020")));
        EXPECT_TRUE(clsRetenedor(a.ctx()).booELIMINAR(declarante, "C"));
        if (anterior) {
            EXPECT_TRUE(a.ctx().objBDEscritura->booEjecutarSQL(QStringLiteral("DELETE FROM T_VERSION"), true, true));
        }
        auto mdi = ventanaPrincipal(a.ctx(), copia);
        mdi->MnuHacerCopia_Click();
    }
    rt::folders::clearOverrides();
    EXPECT_TRUE(QFile::exists(copia));
    return copia;
}

// A backup command of the main menu, armed, over a program started in `folder`, the backup
// `copia` chosen in its window; it ends with the box of the message `mensaje` alone, followed
// by `tras`.
void ordenArmada(const QString& folder, void (Mdi::*orden)(), const QString& copia, int mensaje, const QString& tras = {})
{
    Arrancado a(folder);
    ASSERT_TRUE(a.ok);
    auto mdi = ventanaPrincipal(a.ctx(), copia);
    auto& cajas = static_cast<rt::RecordingBoxes&>(rt::boxes());
    cajas.clear();
    ks::arm();
    (mdi.get()->*orden)();
    ks::disarm();
    EXPECT_EQ(cajas.texts(), QStringList{a.ctx().ObtenerMensaje(QStringLiteral("PAN"), mensaje, QStringLiteral("C")) + tras});
}

void childRecuperacion(const QString& folder)
{
    ordenArmada(folder, &Mdi::MnuRecuperarCopia_Click, qEnvironmentVariable("TESVA_KILL_CASO"), 16);
}
KILL_CHILD(Recuperacion)

// The next start over what a killed restore left.
void childArranque(const QString& folder)
{
    Arrancado a(folder);
    EXPECT_TRUE(a.ok) << static_cast<rt::RecordingBoxes&>(rt::boxes()).texts().join("|").toStdString();
}
KILL_CHILD(Arranque)

// A backup's header holds the date and time of its save.
const ks::Normalise kSinTemporalesNiFecha = [](const QString& ruta, const QByteArray& b) {
    if (!ruta.endsWith(".KDV"))
        return kSinTemporales(ruta, b);
    QByteArray c = b;
    if (c.size() >= 72)
        c.replace(50, 22, QByteArray(22, '-'));
    return c;
};

// A sweep of a command of the main menu (the child `child`, given `caso` in TESVA_KILL_CASO),
// each kill followed by the next start; after it no work file is left, in the data folder or
// the temporary one, and the data are those before or those after.
ks::Result barrerConArranque(const char* child, const QString& caso, const QString& nombre)
{
    const ks::Result r = barrer(child, caso, {}, [](ks::Options& o) {
        o.nextChild = "KillChild.Arranque";
        // The safety copy of the replaced data stays on purpose; the user slot of a copy that
        // runs is its own. Nothing else.
        o.litter = QStringList{"datos/_bak/TESVA_BDE[0-9]+\\.BAK", "datos/_Usuarios/.*"};
        o.normalise = kSinTemporalesNiFecha;
        o.samples = 16;
        o.tail = 8;
        o.randomRuns = 6;
    });
    expectClean(r, nombre);
    EXPECT_EQ(r.mixed, 0) << nombre.toStdString();
    EXPECT_EQ(r.temporaries, 0) << nombre.toStdString() << ": " << ks::describe(r).toStdString();
    return r;
}

TEST(KillSweep, TheMainMenusRestoreAndTheNextStart)
{
    for (const bool anterior : {false, true}) {
        const QString caso = anterior ? "restore of an older design" : "restore";
        const ks::Result r = barrerConArranque("Recuperacion", copiaDeOtrosDatos(anterior), caso);
        EXPECT_GT(r.asAfter, 0) << caso.toStdString();
    }
}

// The main menu's save of a backup into the data folder (where the save window opens), each
// kill followed by the next start: the work files of the save, in the temporary folder and
// beside the backup, are gone after it; the backup is there whole, or not at all.
void childSalvado(const QString& folder)
{
    const QString copia = folder + "/datos/Copia.KDV";
    ordenArmada(folder, &Mdi::MnuHacerCopia_Click, copia, 15, " " + copia);
}
KILL_CHILD(Salvado)

TEST(KillSweep, TheMainMenusSaveAndTheNextStart)
{
    const ks::Result r = barrerConArranque("Salvado", "save", "save");
    EXPECT_GT(r.asAfter, 0);
}

// ---------------------------------------------------------------------------------------
// A presentation: data, parameter and error files, the print module, the stamping of the
// declarants and the copies moved into the data folder.

const QDateTime kMomento(QDate(2004, 1, 20), QTime(10, 30, 0));

// Options of an Internet filing (the module writes the filing file) or of printed forms.
void opciones(ClsPresentacion& p, const QString& internet, const QString& impresora = QStringLiteral("Laser"))
{
    p.reloj = [] { return kMomento; };
    p.mostrarOpciones = [internet, impresora](clsGesPresentacion& g) {
        F_IMPRESORA& o = g.frmImpresora();
        o.setStrValorParametro(QStringLiteral("FEC"), QStringLiteral("1-3-04"));
        o.setStrValorParametro(QStringLiteral("LOC"), QStringLiteral("Bilbao"));
        o.setStrValorParametro(QStringLiteral("INT"), QStringLiteral("1"));
        o.setStrValorParametro(QStringLiteral("ADM"), QStringLiteral("1"));
        o.setStrValorParametro(QStringLiteral("IMP"), impresora);
        o.setStrValorParametro(QStringLiteral("FIN"), internet);
        o.booAceptarPulsado = true;
    };
    p.mostrarArbol = [](clsGesPresentacion&) {};
    p.mostrarFichero = [](clsGesPresentacion&, const QString&) {};
}

rt::CollectionRef seleccion()
{
    auto c = rt::newCollection();
    for (const char* n : {"A48000012", "A48000020"}) {
        auto f = rt::newCollection();
        f->add(rt::Variant(QString::fromLatin1(n)), QStringLiteral("NIF"));
        f->add(rt::Variant(QStringLiteral("2003")), QStringLiteral("EJERCICIO"));
        c->add(f);
    }
    return c;
}

int sellados(TESVA_MAIN& ctx)
{
    return ctx.objBDEscritura->Dtb()
        ->openRecordset(QStringLiteral("SELECT * FROM DECLARANTE WHERE COALESCE(FECHA, '') <> '' OR "
                                       "COALESCE(HORA, '') <> '' OR COALESCE(DESTINO, '') <> ''"))
        ->recordCount();
}

// The environment of the real print module run by a presentation in the sweep's folder.
class EntornoModulo {
public:
    explicit EntornoModulo(const QString& base)
    {
        const QMap<QString, QString> v{{"TESVA_PROGRAM_DIR", QStringLiteral(TESVA_PROGRAM_FOLDER)},
                                       {"TESVA_DATA_DIR", base + "/datos"},
                                       {"TESVA_CONFIG_DIR", base + "/config"},
                                       {"TMPDIR", base + "/tmp"},
                                       {"QT_QPA_PLATFORM", "offscreen"}};
        for (auto i = v.begin(); i != v.end(); ++i)
            qputenv(i.key().toLatin1(), i.value().toLocal8Bit());
    }
    ~EntornoModulo()
    {
        for (const char* n : {"TESVA_PROGRAM_DIR", "TESVA_DATA_DIR", "TESVA_CONFIG_DIR", "TMPDIR"})
            qunsetenv(n);
    }
};

// An Internet filing of both declarants through the real print module, its sheet printed
// into a PDF file.
bool presentarPorInternet(TESVA_MAIN& ctx, const QString& base, bool& refresco)
{
    ClsPresentacion p(ctx);
    opciones(p, base + "/datos/Internet/2003A00cE000001.188", base + "/hoja.pdf");
    clsGesPresentacion gestor;
    auto datos = seleccion();
    return p.booRealizarPresentacion(*datos, QStringLiteral("I"), refresco, gestor);
}

void childPresentacion(const QString& folder)
{
    Arrancado a(folder);
    ASSERT_TRUE(a.ok);
    bool refresco = false;
    ks::arm();
    const bool ok = presentarPorInternet(a.ctx(), folder, refresco);
    ks::disarm();
    EXPECT_TRUE(ok) << static_cast<rt::RecordingBoxes&>(rt::boxes()).texts().join("|").toStdString();
    EXPECT_EQ(sellados(a.ctx()), 2);
}
KILL_CHILD(Presentacion)

TEST(KillSweep, PresentationStampsEveryDeclarantOrNone)
{
    EntornoModulo entorno(carpetaSweep());
    // What the module itself writes is swept beside it; the files it gives the program
    // back carry the clock of its start.
    const ks::Result r = barrer("Presentacion", "Presentacion",
                                {"datos/Internet/.*", "hoja\\.pdf.*", "datos/ModImp/KDVNET\\.TXT.*"});
    expectClean(r, "Presentacion");
}

// The real print module killed at each of its counted writes: no presentation is recorded,
// and the user is told.
class ModuloMatado : public ::testing::Test {
protected:
    void SetUp() override
    {
        antes(carpetaSweep());
        rt::folders::clearOverrides();
        m_cuenta = raiz() + "/cuenta";
        const QMap<QString, QString> v{{"LD_PRELOAD", ks::countingLibrary()},
                                       {"TESVA_KILL_WHOLE_RUN", "1"},
                                       {"TESVA_KILL_COUNT_FILE", m_cuenta}};
        for (auto i = v.begin(); i != v.end(); ++i)
            qputenv(i.key().toLatin1(), i.value().toLocal8Bit());
        qunsetenv("TESVA_KILL_AT");
    }
    void TearDown() override
    {
        for (const char* n : {"LD_PRELOAD", "TESVA_KILL_WHOLE_RUN", "TESVA_KILL_COUNT_FILE", "TESVA_KILL_AT"})
            qunsetenv(n);
        rt::folders::clearOverrides();
    }
    // One presentation over a fresh copy of the before state; the module killed at its
    // call `matarEn` (never when 0). The stamped declarants and the boxes shown.
    std::pair<int, std::size_t> presentar(long matarEn, bool& ok)
    {
        antes(carpetaSweep());
        if (matarEn > 0)
            qputenv("TESVA_KILL_AT", QByteArray::number(static_cast<qlonglong>(matarEn)));
        else
            qunsetenv("TESVA_KILL_AT");
        QFile::remove(m_cuenta);
        rt::ScopedRecordingBoxes cajas;
        Arrancado a(carpetaSweep());
        EXPECT_TRUE(a.ok);
        bool refresco = false;
        ok = presentarPorInternet(a.ctx(), carpetaSweep(), refresco);
        if (!ok) {
            EXPECT_FALSE(refresco);
        }
        textos = cajas->texts();
        return {sellados(a.ctx()), cajas->count()};
    }
    long cuenta() const
    {
        QFile f(m_cuenta);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLong() : -1;
    }

    EntornoModulo m_entorno{carpetaSweep()};
    QString m_cuenta;
    QStringList textos;
};

TEST_F(ModuloMatado, LeavesNoPresentationAndTellsTheUser)
{
    bool ok = false;
    const auto [todos, avisos] = presentar(0, ok);
    ASSERT_TRUE(ok) << textos.join("|").toStdString();
    ASSERT_EQ(todos, 2);
    const long llamadas = cuenta();
    ASSERT_GT(llamadas, 0);
    std::printf("the print module's whole run: %ld counted calls\n", llamadas);
    QList<long> puntos;
    const long todas = 60;
    for (long n = 1; n <= std::min(llamadas, todas); ++n)
        puntos << n;
    for (int i = 1; i <= 10 && llamadas > todas; ++i)
        puntos << todas + (llamadas - todas) * i / 10;
    for (long n : puntos) {
        if (n < 1 || n > llamadas)
            continue;
        const auto [sellos, cajas] = presentar(n, ok);
        EXPECT_FALSE(ok) << "killed at " << n;
        EXPECT_EQ(sellos, 0) << "killed at " << n;
        EXPECT_GE(cajas, 1u) << "killed at " << n;
    }
    (void)avisos;
}

} // namespace
