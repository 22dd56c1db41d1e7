/*
 * Drives a presentation from the selected rows to the stamp in the database, with callbacks in
 * place of the windows and the message boxes recorded. The first fixture checks selection limits,
 * amount and date conversion, the record writer and the runs that stop early. The second records
 * two complete declarants and lets a stub program act as the print module, steered through STUB_
 * environment variables that must be set before the run and cleared after it. Results are read
 * back from three places: the KDVDAT, KDVERR and KDVPAR copies in the data folder, the stamp
 * columns of DECLARANTE, and the recorded boxes.
 */
#include "ClsPresentacion.h"
#include "Datos.h"
#include "Entorno.h"
#include "F_IMPRESORA.h"
#include "clsGrupoErrores.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsPresentador.h"
#include "clsRetenedor.h"

#include "CupsPrivado.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <iostream>
#include "clsDeclaracion.h"
#include "ProcesadorFicheros.h"
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace regtest;

namespace {

// A file that cannot be opened gives the marker "<ausente>", not an empty array. That keeps
// "exists and is empty" apart from "is not there", so comparing with QByteArray() fails when a
// copy was never made.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Base fixture with a running program, recorded boxes and helpers that store a presenter and
// declarants through the program's own classes. The declarants made here lack address and summary
// confirmation, which suits the runs that must stop before the module.
class Presentacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(rt::folders::temp());
        // Boxes shown while the program started are dropped, so a test counts just those of its
        // own run.
        cajas->clear();
    }
    TESVA_MAIN& ctx() { return programa.ctx(); }
    QString msg(const char* t, int n) { return ctx().ObtenerMensaje(QString::fromLatin1(t), n, QStringLiteral("C")); }
    // Builds the selection as the run takes it: one inner collection per row, keyed by NIF and
    // EJERCICIO. The year is fixed at 2003, which is what makes an accrual year of 2003 "the
    // fiscal year itself" in the later tests.
    rt::CollectionRef filas(std::initializer_list<const char*> nifs)
    {
        auto c = rt::newCollection();
        for (const char* n : nifs) {
            auto f = rt::newCollection();
            f->add(rt::Variant(QString::fromLatin1(n)), QStringLiteral("NIF"));
            f->add(rt::Variant(QStringLiteral("2003")), QStringLiteral("EJERCICIO"));
            c->add(f);
        }
        return c;
    }
    void presentador()
    {
        auto p = objeto(ctx(), "PRESENTADOR", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("ASESORIA ORBE")}});
        rt::Collection datos;
        datos.add(p, QStringLiteral("PRESENTADOR"));
        ASSERT_TRUE(clsPresentador(ctx()).booMEM_BAS(datos, true, "C"));
    }
    // Stores the declarant first and then its perceptors, passing the same declarant object with
    // each one so that the perceptor is saved under it. The function returns void because the
    // ASSERT macros leave it with a plain return.
    void declarante(const char* nif, const char* nombre, std::initializer_list<std::pair<const char*, const char*>> perceptores)
    {
        auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QString::fromLatin1(nif)}, {"NOMBRE", QString::fromLatin1(nombre)}});
        rt::Collection datos;
        datos.add(d, QStringLiteral("DECLARANTE"));
        ASSERT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
        for (const auto& [pnif, pnombre] : perceptores) {
            auto per = objeto(ctx(), "PERCEPTOR", {{"NIF", QString::fromLatin1(pnif)}, {"COD_REP", QStringLiteral("0")},
                                                   {"NOMBRE", QString::fromLatin1(pnombre)}});
            rt::Collection dp;
            dp.add(per, QStringLiteral("PERCEPTOR"));
            dp.add(d, QStringLiteral("DECLARANTE"));
            ASSERT_TRUE(clsPerceptor(ctx()).booMEM_BAS(dp, true, "C"));
        }
    }
    QString copia(const char* nombre) { return rt::folders::join(rt::folders::data(), QString::fromLatin1(nombre)); }
    // The folder is looked up at the moment of the call, so after correr() has redirected the
    // temporary folder this checks the redirected one. It must run while that override still
    // holds.
    void sinTemporales()
    {
        const QStringList quedan = QDir(rt::folders::temp()).entryList({QStringLiteral("KDV*")}, QDir::Files);
        EXPECT_TRUE(quedan.isEmpty()) << quedan.join(u' ').toStdString();
    }

    // Declared first, so it is built before the boxes and the presentation manager and destroyed
    // after them; both may then count on a live program for their whole life.
    Programa programa;
    rt::ScopedRecordingBoxes cajas;
    clsGesPresentacion gestor;
};

TEST_F(Presentacion, SelectionLimits)
{
    ClsPresentacion p(ctx());
    struct Caso {
        int filas;
        const char* tipo;
        bool ok;
        QString error;
    };
    // The two sides of the limit for type "I": 20 rows pass and 21 are refused. The same 21 pass
    // for "P", so the limit belongs to the type, and an empty selection is refused with a message
    // of its own.
    const Caso casos[] = {{0, "P", false, msg("VAL", 7)}, {20, "I", true, {}}, {21, "I", false, msg("VAL", 8)},
                          {21, "P", true, {}}};
    for (const Caso& c : casos) {
        rt::Collection datos, errores;
        // The rows are empty collections: the check under test depends on how many there are, not
        // on what they hold.
        for (int i = 0; i < c.filas; ++i)
            datos.add(rt::newCollection());
        EXPECT_EQ(p.booValidarSeleccion(datos, QString::fromLatin1(c.tipo), errores), c.ok) << c.filas << c.tipo;
        EXPECT_EQ(errores.count(), c.ok ? 0 : 1);
        // Collections count from 1, so item(1) is the first and, by the count above, the sole
        // error.
        if (!c.ok) {
            EXPECT_EQ(errores.item(1).toText(), c.error);
        }
    }
}

TEST_F(Presentacion, AmountsDatesAndTheWriter)
{
    ClsPresentacion p(ctx());
    const std::pair<const char*, std::pair<const char*, const char*>> importes[] = {
        {"-1234.56", {"N", "1234.56"}}, {"0", {" ", "0"}}, {"0.01", {" ", "0.01"}}};
    // The amount is changed in place to its magnitude and the sign comes out apart: -1234.56 gives
    // "N" and 1234.56. Zero and positive amounts give a blank, not an empty string, since the sign
    // fills a position of the record.
    for (const auto& [entrada, salida] : importes) {
        rt::Amount a = importe(entrada);
        QString signo;
        EXPECT_TRUE(p.booFormatearImporte(a, signo));
        EXPECT_EQ(signo, QString::fromLatin1(salida.first)) << entrada;
        EXPECT_EQ(a, importe(salida.second)) << entrada;
    }
    EXPECT_EQ(ClsPresentacion::datFecha(QStringLiteral("1-3-04")), QDate(2004, 3, 1));
    // Two-digit years fall in either century: 04 is read as 2004 but 30 as 1930, so the turning
    // point lies between them. Day comes before month, and an impossible day such as 31/02 gives
    // an invalid date instead of rolling into March.
    EXPECT_EQ(ClsPresentacion::datFecha(QStringLiteral("31/12/30")), QDate(1930, 12, 31));
    EXPECT_EQ(ClsPresentacion::datFecha(QStringLiteral("15/06/2003")), QDate(2003, 6, 15));
    EXPECT_FALSE(ClsPresentacion::datFecha(QStringLiteral("31/02/2003")).isValid());
    EXPECT_FALSE(ClsPresentacion::datFecha(QStringLiteral("mañana")).isValid());

    const QString f = programa.carpetas.file(QStringLiteral("d.txt"));
    rt::Collection l;
    for (const char* s : {"0AAA", "6BBB", "1ñññ"})
        l.add(rt::Variant(QString::fromUtf8(s)));
    ASSERT_TRUE(ClsPresentacion::booGuardarRegistros(l, f, false));
    // The writer empties the list it was given, which lets the same collection be filled again for
    // the second call.
    EXPECT_EQ(l.count(), 0);
    for (const char* s : {"0XXX", "6YYY"})
        l.add(rt::Variant(QString::fromLatin1(s)));
    // With true, the new records go over the start of the file and the rest stays. Each record
    // takes 4 characters plus CR LF, 6 bytes, so the two new ones cover bytes 0 to 11 and the
    // third record, at byte 12, survives. This works because the replacements are exactly as long
    // as what they replace.
    ASSERT_TRUE(ClsPresentacion::booGuardarRegistros(l, f, true));
    // The ñ must be the single Latin-1 byte F1. In UTF-8 it would take two bytes and the record's
    // length in bytes would no longer match its length in characters.
    EXPECT_EQ(leer(f), QByteArray("0XXX\r\n6YYY\r\n1\xf1\xf1\xf1\r\n"));
}

TEST_F(Presentacion, NoPresenterOpensItsWindowAndCreatesNothing)
{
    ClsPresentacion p(ctx());
    auto datos = filas({"A48000012"});
    // Starts as true so that the check below proves the run itself sets it to false; the other
    // failing runs do the same.
    bool refresco = true;
    EXPECT_FALSE(p.booRealizarPresentacion(*datos, QStringLiteral("P"), refresco, gestor));
    EXPECT_FALSE(refresco);
    // At least one box, because others may follow the first; the first has to be the one about the
    // missing presenter.
    ASSERT_GE(cajas->count(), 1u);
    EXPECT_EQ(cajas->shown().front().text, msg("PAN", 23));
    EXPECT_EQ(cajas->shown().front().title, QStringLiteral("Orbeldia"));
    EXPECT_FALSE(QFile::exists(copia("KDVDAT.TXT")));
    sinTemporales();
}

TEST_F(Presentacion, CancelledOptionsLeaveThreeEmptyCopies)
{
    presentador();
    ClsPresentacion p(ctx());
    p.mostrarOpciones = [](clsGesPresentacion& g) { g.frmImpresora().booAceptarPulsado = false; };
    auto datos = filas({"A48000012", "A48000013"});
    bool refresco = true;
    EXPECT_FALSE(p.booRealizarPresentacion(*datos, QStringLiteral("P"), refresco, gestor));
    EXPECT_FALSE(refresco);
    // leer() would give its marker for a missing file, so these comparisons ask for three files
    // that exist and hold nothing.
    for (const char* c : {"KDVDAT.TXT", "KDVERR.TXT", "KDVPAR.TXT"})
        EXPECT_EQ(leer(copia(c)), QByteArray()) << c;
    sinTemporales();
}

TEST_F(Presentacion, ValidationErrorsShowThePrunedTreeAndProduceNothing)
{
    presentador();
    // Declarants without address or summary confirmation: every one fails validation.
    declarante("A48000012", "UNO SA", {{"11111111H", "ALFA"}, {"22222222J", "BETA"}});
    declarante("A48000013", "DOS SA", {{"33333333P", "GAMMA"}, {"44444444A", "DELTA"}});
    ClsPresentacion p(ctx());
    // A path where no program exists. Validation has to end the run before it is used.
    p.strProgramaModulo = programa.carpetas.file(QStringLiteral("no debe arrancar"));
    p.mostrarOpciones = [](clsGesPresentacion& g) {
        F_IMPRESORA& o = g.frmImpresora();
        o.setStrValorParametro(QStringLiteral("FEC"), QStringLiteral("1-3-04"));
        o.setStrValorParametro(QStringLiteral("LOC"), QStringLiteral("Bilbao"));
        o.setStrValorParametro(QStringLiteral("INT"), QStringLiteral("1"));
        o.setStrValorParametro(QStringLiteral("ADM"), QStringLiteral("1"));
        o.booAceptarPulsado = true;
    };
    QStringList claves;
    bool mostrado = false;
    // The keys are copied out while the callback runs, when the tree is at hand through the
    // manager it receives.
    p.mostrarArbol = [&](clsGesPresentacion& g) {
        mostrado = true;
        for (const rt::Variant& v : *g.objArbolErrores().colErrores)
            claves << v.as<clsGrupoErrores>()->strClave;
    };
    auto datos = filas({"A48000012", "A48000013"});
    bool refresco = true;
    EXPECT_FALSE(p.booRealizarPresentacion(*datos, QStringLiteral("P"), refresco, gestor));
    EXPECT_FALSE(refresco);
    EXPECT_TRUE(mostrado);
    // One group for the presenter, then four per declarant: its own, the one of its perceptors and
    // one for each of the two perceptors. That makes 1 + 2 x 4 = 9, numbered without gaps across
    // both declarants.
    EXPECT_EQ(claves, (QStringList{"K_1", "K_2", "K_3", "K_4", "K_5", "K_6", "K_7", "K_8", "K_9"}));
    // The module was not started, nothing stamped, no parameter written.
    EXPECT_EQ(ctx().objBDEscritura->Dtb()->openRecordset(
                  QStringLiteral("SELECT * FROM DECLARANTE WHERE DESTINO = 'P'"))->recordCount(), 0);
    EXPECT_EQ(leer(copia("KDVPAR.TXT")), QByteArray());
    sinTemporales();
}

} // namespace

namespace {

// A collective run of two declarants with two perceptors each, filed through a stub module.
class Completa : public Presentacion {
protected:
    // The accrual year of every perceptor the fixture records.
    std::int32_t ejDevengo = 2002;
    void SetUp() override
    {
        // The base set-up comes first because it makes the temporary folder. The error layout is
        // copied in as well, since a run without it cannot pass, as the "error layout missing"
        // case shows.
        Presentacion::SetUp();
        prueba::copiarFormatoErrores(programa.programa());
        ASSERT_TRUE(prueba::grabarPresentador(ctx()));
        // The bases cover the cases the totals must tell apart: positive, negative and zero. The
        // apostrophe in the second name takes a quote character through storing and presenting.
        alta("A48000012", "UNO SA", {{"11111111H", "ALFA ALFA JON", "100"}, {"22222222J", "BETA BETA MIREN", "-40"}});
        alta("A48000020", "DOS O'HARA SA", {{"33333333P", "GAMMA GAMMA IKER", "0"}, {"44444444A", "DELTA DELTA ANE", "-10"}});
        cajas->clear();
    }
    // Stores a declarant that passes validation: address complete, perceptors with consistent
    // withholdings, and a summary opened with ACCESO "S". The order matters, since the perceptors
    // need the stored declarant and the summary needs the total of their withholdings.
    void alta(const char* nif, const char* nombre, std::initializer_list<std::tuple<const char*, const char*, const char*>> pers)
    {
        auto d = objeto(ctx(), "DECLARANTE",
                        {{"NIF", QString::fromLatin1(nif)}, {"NOMBRE", QString::fromLatin1(nombre)},
                         {"SIGLAS", QStringLiteral("CL")}, {"VIA", QStringLiteral("NUEVA")}, {"NUMERO", std::int32_t(2)},
                         {"MUNICIPIO", QStringLiteral("GETXO")}, {"PROVINCIA_COD", std::int32_t(48)},
                         {"PROVINCIA", QStringLiteral("VANTORA")}, {"CP", QStringLiteral("48990")},
                         {"TIPO_CONTACTO", QStringLiteral("P")}});
        rt::Collection datos;
        datos.add(d, QStringLiteral("DECLARANTE"));
        ASSERT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
        rt::Amount total;
        for (const auto& [pnif, pnombre, base] : pers) {
            const rt::Amount b = importe(base);
            // Withholding is 15 per cent of a positive base and nothing otherwise, in step with
            // the RET value stored below. For the first declarant, 100 gives 15 and -40 gives 0,
            // so its summary total is 15; the second declarant's total is 0.
            const rt::Amount ret = b > rt::Amount() ? rt::Amount::fromDouble(b.toDouble() * 0.15) : rt::Amount();
            total += ret;
            auto per = objeto(ctx(), "PERCEPTOR",
                              {{"NIF", QString::fromLatin1(pnif)}, {"COD_REP", QStringLiteral("0")},
                               {"NOMBRE", QString::fromLatin1(pnombre)}, {"PROVINCIA_COD", std::int32_t(48)},
                               {"MODALIDAD", std::int32_t(1)}, {"RDTOS_CAP_MOB", b}, {"BASE_RET_IC", b},
                               {"RET", b > rt::Amount() ? importe("15") : rt::Amount()}, {"RET_IC", ret}, {"EJ_DEVENGO", ejDevengo},
                               {"SIGNO_RDTOS", b < rt::Amount() ? QStringLiteral("N") : QString()},
                               {"SIGNO_BASE", b < rt::Amount() ? QStringLiteral("N") : QString()}});
            rt::Collection dper;
            dper.add(per, QStringLiteral("PERCEPTOR"));
            dper.add(d, QStringLiteral("DECLARANTE"));
            ASSERT_TRUE(clsPerceptor(ctx()).booMEM_BAS(dper, true, "C"));
        }
        // The summary repeats the sum of the perceptors' withholdings in December and in the
        // year's total. If a test changes a perceptor's figures, these have to follow or the
        // summary no longer agrees with them.
        auto resumen = objeto(ctx(), "DEC_188", {{"ACCESO", QStringLiteral("S")}, {"DICIEMBRE", total}, {"TOTAL", total}});
        rt::Collection ds;
        ds.add(resumen, QStringLiteral("DEC_188"));
        ds.add(d, QStringLiteral("DECLARANTE"));
        ASSERT_TRUE(clsDeclaracion(ctx()).booMEM_BAS(ds, false, "C"));
    }
    // The run with the options of printed forms and the stub standing in for the module in a
    // folder with blanks (or the module given); the exchange files in a temporary folder with
    // blanks too.
    bool correr(const QString& tipo, bool& refresco, const QString& programaModulo = {})
    {
        // The blank in the folder name is deliberate: starting the module and passing it a path
        // must both survive blanks.
        const QString modulo = programa.carpetas.file(QStringLiteral("Mod Imp"));
        QDir().mkpath(modulo);
        QString stub = modulo + QStringLiteral("/XWMODIMP");
        // Tests that call this in a loop find the stub already there, and QFile::copy does not
        // overwrite. The permissions are carried over so that the copy can be executed.
        if (!QFile::exists(stub)) {
            QFile::copy(QStringLiteral(MODULO_STUB), stub);
            QFile::setPermissions(stub, QFile::permissions(QStringLiteral(MODULO_STUB)));
        }
        if (!programaModulo.isEmpty())
            stub = programaModulo;
        // Redirected before the presentation object is made, so the exchange files of this run
        // land here. The override stays after the call, which sinTemporales() relies on.
        rt::folders::setOverride(rt::folders::Kind::Temp, programa.carpetas.file(QStringLiteral("tmp con blancos")));
        QDir().mkpath(rt::folders::temp());
        ClsPresentacion p(ctx());
        p.strProgramaModulo = stub;
        // The callback reads the printer and Internet members when the options are asked for, so a
        // test has to set them before calling correr().
        p.mostrarOpciones = [tipo, this](clsGesPresentacion& g) {
            opcionesMostradas = true;
            F_IMPRESORA& o = g.frmImpresora();
            o.setStrValorParametro(QStringLiteral("FEC"), QStringLiteral("1-3-04"));
            o.setStrValorParametro(QStringLiteral("LOC"), QStringLiteral("Bilbao"));
            o.setStrValorParametro(QStringLiteral("INT"), QStringLiteral("2"));
            o.setStrValorParametro(QStringLiteral("ADM"), QStringLiteral("1"));
            o.setStrValorParametro(QStringLiteral("IMP"), impresora);
            o.setStrValorParametro(QStringLiteral("FIN"), internet);
            o.booAceptarPulsado = true;
        };
        p.mostrarArbol = [&](clsGesPresentacion&) { arbolMostrado = true; };
        // The content is kept, not the path: the temporary files are gone once the run returns, so
        // the file has to be read while it is being shown.
        p.mostrarFichero = [&](clsGesPresentacion&, const QString& f) { ficheroMostrado = leer(f); };
        registro = programa.carpetas.file(QStringLiteral("args.txt"));
        // The module runs as a separate process and inherits this variable; the stub records the
        // arguments it got in that file. A missing file afterwards means the module was not
        // started.
        qputenv("STUB_REGISTRO", registro.toLocal8Bit());
        auto datos = filas({"A48000012", "A48000020"});
        return p.booRealizarPresentacion(*datos, tipo, refresco, gestor);
    }
    // Sets what the stub will leave as its error file in the next run. The file is truncated each
    // time, so nothing from an earlier case remains, and it is closed on return, before a run can
    // read it.
    void errores(const QByteArray& contenido)
    {
        const QString f = programa.carpetas.file(QStringLiteral("errores.txt"));
        QFile e(f);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly | QIODevice::Truncate));
        e.write(contenido);
        qputenv("STUB_ERRORES", f.toLocal8Bit());
    }
    // Counts the declarants stamped for one destination, "P" or "I". Date and time must be filled
    // in too, so a row with just the destination written does not count.
    int sellados(const char* destino)
    {
        return ctx().objBDEscritura->Dtb()->openRecordset(
            QStringLiteral("SELECT * FROM DECLARANTE WHERE DESTINO = '") + QLatin1String(destino) +
            QStringLiteral("' AND FECHA <> '' AND HORA <> ''"))->recordCount();
    }
    // Environment variables belong to the whole test process; left in place, they would steer the
    // stub in the tests that follow.
    void TearDown() override
    {
        for (const char* v : {"STUB_REGISTRO", "STUB_ERRORES", "STUB_SALIDA", "STUB_SENAL"})
            qunsetenv(v);
    }
    // Takes a field out of a record by its name, as raw text with its padding: a count of 2 comes
    // back as "000000002" unless the caller converts it.
    QString campo(const QString& linea, const char* nombre)
    {
        return ctx().objProcesadorFicheros->strFTO_ExtraerCampo(linea, QString::fromLatin1(nombre), {}, 0);
    }
    // Builds one error record of fixed width: number, reference (13), code (3), type (5) and text
    // (100), with blanks between, 130 characters and CR LF. The numbered markers put the code
    // before the type although the type is the first parameter. leftJustified pads but does not
    // cut, so a text over 100 characters has to be split by the caller.
    static QByteArray linea(const char* tipo, const char* codigo = "001", const QString& texto = QStringLiteral("Texto"))
    {
        return QStringLiteral("00001 %1 %4 %2 %3\r\n")
            .arg(QStringLiteral("REF").leftJustified(13), QString::fromLatin1(tipo).leftJustified(5),
                 texto.leftJustified(100), QString::fromLatin1(codigo))
            .toLatin1();
    }

    // The texts of the boxes the run showed under the program's title.
    QStringList cajasDelPrograma()
    {
        // Titles and texts run in parallel, one of each per box. Boxes with another title are left
        // out here, though cajas->count() still includes them.
        QStringList r;
        for (qsizetype i = 0; i < cajas->texts().size(); ++i)
            if (cajas->titles()[i] == u"Orbeldia")
                r << cajas->texts()[i];
        return r;
    }

    QString registro;
    // The printer of the options (IMP) and the Internet file (FIN).
    QString impresora = QStringLiteral("Laser");
    QString internet = QStringLiteral("/i/2003A00cE000001.188");
    bool arbolMostrado = false;
    bool opcionesMostradas = false;
    QByteArray ficheroMostrado;

};

// Income accrued in the fiscal year itself: the year leaves as 0 and no check takes 0 for a
// missing value, so the presentation goes through.
class CompletaDelEjercicio : public Completa {
protected:
    // Set in the constructor because SetUp() already stores the perceptors with this year; a
    // change in the test body would come too late.
    CompletaDelEjercicio() { ejDevengo = 2003; }
};

TEST_F(CompletaDelEjercicio, PerceptorsOfTheFiscalYearArePresented)
{
    errores(linea("MEN"));
    bool refresco = false;
    ASSERT_TRUE(correr(QStringLiteral("P"), refresco)) << cajas->texts().join(u'\n').toStdString();
    EXPECT_TRUE(refresco);
    EXPECT_FALSE(arbolMostrado);
    const QStringList lineas = QString::fromLatin1(leer(copia("KDVDAT.TXT"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 10);
    // Records 0 to 3 are the two of the presenter and the two of the first declarant, so index 4
    // is its first perceptor. The stored year 2003 equals the year presented and leaves as 0.
    EXPECT_EQ(campo(lineas[4], "EJ_DEVENGO").toInt(), 0);
}

TEST_F(Completa, CollectiveRunWritesTheFilesRunsTheModuleAndStamps)
{
    // A warning and a plain message together: neither type may stop the stamp.
    errores(linea("AVI") + linea("MEN"));
    bool refresco = false;
    ASSERT_TRUE(correr(QStringLiteral("P"), refresco)) << cajas->texts().join(u'\n').toStdString();
    EXPECT_TRUE(refresco);
    EXPECT_FALSE(arbolMostrado);

    // The data file, byte for byte (checked by hand: order, presenter totals, signs).
    const QByteArray dat = leer(copia("KDVDAT.TXT"));
    const QByteArray esperado = leer(QStringLiteral(TESVA_TEST_DATA_DIR "/tests/datos/KDVDAT_colectiva.txt"));
    EXPECT_EQ(dat, esperado);
    // On a difference the bytes obtained are left in the working directory, to be compared with
    // the expected file.
    if (dat != esperado) {
        QFile real(QStringLiteral("KDVDAT_obtenido.txt"));
        if (real.open(QIODevice::WriteOnly))
            real.write(dat);
    }
    QStringList lineas = QString::fromLatin1(dat).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 10);
    QString tipos;
    for (const QString& l : lineas)
        tipos += l.left(1);
    // First characters of the ten records: 0 and 6 for the presenter, then 1, 8, 2, 2 for each
    // declarant, the 2s being its perceptors.
    EXPECT_EQ(tipos, QStringLiteral("0618221822"));
    EXPECT_EQ(campo(lineas[0], "TOT_RETENEDORES"), QStringLiteral("000000002"));
    EXPECT_EQ(campo(lineas[0], "TOT_PERCEPTORES"), QStringLiteral("000000004"));
    // Declarant 1: bases 100 and -40; declarant 2: 0 (non-negative) and -10.
    const char* totales[2][4] = {{"000000000010000", "000000001", "000000000004000", "000000001"},
                                 {"000000000000000", "000000001", "000000000001000", "000000001"}};
    for (int d = 0; d < 2; ++d) {
        // Each declarant takes four records after the presenter's two, so its type 1 record is at
        // index 2 and then at index 6.
        const QString& l = lineas[2 + 4 * d];
        EXPECT_EQ(campo(l, "BASE_RET_IC_POS"), QString::fromLatin1(totales[d][0])) << d;
        EXPECT_EQ(campo(l, "TOT_PER_POS"), QString::fromLatin1(totales[d][1])) << d;
        EXPECT_EQ(campo(l, "BASE_RET_IC_NEG"), QString::fromLatin1(totales[d][2])) << d;
        EXPECT_EQ(campo(l, "TOT_PER_NEG"), QString::fromLatin1(totales[d][3])) << d;
    }
    // A negative perceptor: sign "N" and the magnitude.
    EXPECT_EQ(campo(lineas[5], "SIGNO_BASE"), QStringLiteral("N"));
    // Amounts are written in cents without a decimal point: -40 becomes 4000, padded to 15 digits,
    // and its sign goes in the other field.
    EXPECT_EQ(campo(lineas[5], "BASE_RET_IC"), QStringLiteral("000000000004000"));

    // The parameter file and the one argument the module got.
    const QString par = QString::fromLatin1(leer(copia("KDVPAR.TXT")));
    EXPECT_TRUE(par.startsWith(QStringLiteral("[Parametros]\r\nFICHERODATOS="))) << par.toStdString();
    EXPECT_TRUE(par.contains(QStringLiteral("tmp con blancos/KDV")));
    EXPECT_TRUE(par.endsWith(QStringLiteral("\r\nFICHEROINTERNET=\r\nCOPIASINTERESADO=2\r\nCOPIASADMINISTRACION=1\r\n"
                                            "IMPRESORA=Laser\r\nKDV=S\r\nIDIOMA=C\r\n")))
        << par.toStdString();
    const QByteArray args = leer(registro);
    // One line recorded means one argument: the blanks in the path did not split it.
    EXPECT_EQ(args.count('\n'), 1);
    EXPECT_TRUE(args.contains("/tmp con blancos/KDV")) << args.toStdString();
    EXPECT_EQ(leer(copia("KDVERR.TXT")), linea("AVI") + linea("MEN"));
    EXPECT_EQ(sellados("P"), 2);
    sinTemporales();
}

TEST_F(Completa, InternetRunWritesTheFileNameAndNoCopies)
{
    errores(QByteArray());
    bool refresco = false;
    ASSERT_TRUE(correr(QStringLiteral("I"), refresco));
    const QString par = QString::fromLatin1(leer(copia("KDVPAR.TXT")));
    // The options asked for 2 and 1 copies, yet an Internet run writes 0 for both and fills in the
    // file name. The printed run above does the opposite: it keeps the copies and leaves the name
    // empty.
    EXPECT_TRUE(par.endsWith(QStringLiteral("\r\nFICHEROINTERNET=/i/2003A00cE000001.188\r\nCOPIASINTERESADO=0\r\n"
                                            "COPIASADMINISTRACION=0\r\nIMPRESORA=Laser\r\nKDV=S\r\nIDIOMA=C\r\n")))
        << par.toStdString();
    EXPECT_EQ(sellados("I"), 2);
}

TEST_F(Completa, WhatTheModuleLeavesBehindCanStopTheStamp)
{
    struct Caso {
        const char* nombre;
        QByteArray errores;
        const char* salida;
        bool senal;
        bool sinFormato;
        bool muestraFichero;
        int cajas;  // -1: at least one
    };
    // A module that ends with its exit code and an error file that can be read: the file alone
    // says why; without a file the exit code's box says it.
    const Caso casos[] = {
        {"grave record", linea("AVI") + linea("GRV"), "", false, false, true, 0},
        {"forms the printer did not take",
         linea("MEN", "780") +
             linea("GRV", "825", "No se han podido imprimir los impresos: 'OFICINA' (la impresora no admite trabajos)") +
             linea("MEN", "800"),
         "1", false, false, true, 0},
        {"non-zero exit", linea("GRV") + linea("MEN"), "1", false, false, true, 0},
        {"non-zero exit without an error file", QByteArray(), "1", false, false, false, 1},
        {"killed", QByteArray(), "", true, false, false, -1},
        {"error layout missing", linea("AVI"), "", false, true, false, -1},
    };
    // The cases share one database, and the check for no stamped declarant holds in each turn just
    // because the earlier turns stamped none either. The variables and the layout are therefore
    // set again or restored per case.
    for (const Caso& c : casos) {
        cajas->clear();
        ficheroMostrado.clear();
        errores(c.errores);
        qputenv("STUB_SALIDA", c.salida);
        if (c.senal)
            qputenv("STUB_SENAL", "1");
        else
            qunsetenv("STUB_SENAL");
        const QString formato = programa.programa() + QStringLiteral("/ModImp/_PRN/F_LOG.TXT");
        // With the layout moved away the error file cannot be interpreted, and the run must not
        // take that for success. It is moved back at the end of the turn so that a later case
        // would find it.
        if (c.sinFormato)
            QFile::rename(formato, formato + QStringLiteral(".no"));
        bool refresco = true;
        EXPECT_FALSE(correr(QStringLiteral("P"), refresco)) << c.nombre;
        EXPECT_FALSE(refresco) << c.nombre;
        EXPECT_EQ(sellados("P"), 0) << c.nombre;
        EXPECT_EQ(ficheroMostrado, c.muestraFichero ? c.errores : QByteArray()) << c.nombre;
        // For a count of 0 the expected list is empty, and for 1 it holds the exit code's text
        // once, so one comparison covers both. The -1 cases check just that some box appeared.
        if (c.cajas < 0)
            EXPECT_GE(cajas->count(), 1u) << c.nombre;
        else
            EXPECT_EQ(cajasDelPrograma(), QStringList(c.cajas, QStringLiteral("El módulo de impresión terminó con el código de salida 1.")))
                << c.nombre;
        if (c.sinFormato)
            QFile::rename(formato + QStringLiteral(".no"), formato);
        sinTemporales();
    }
}

// What a run that went out must tell goes in one box at its end: the Internet sheet the printer
// did not take (the module's warning, whole though it runs over two records), and the PDF files
// the documents went to, once, with their folder; a run to a printer that took everything says
// nothing.
TEST_F(Completa, TheRunsEndNamesItsPdfFilesAndARefusedSheetInOneBox)
{
    const QString hoja = QStringLiteral("No se ha podido imprimir la hoja informativa: 'IMPRESORA DEL DESPACHO DE LA "
                                        "SEGUNDA PLANTA' (la impresora no admite trabajos)");
    // The last blank that leaves at most 100 characters before it. Here it is at index 95, after
    // "(la": the first record takes 95 characters and the second starts at "impresora". The blank
    // itself is dropped, so the program has to put it back when it joins the two.
    const qsizetype corte = hoja.lastIndexOf(u' ', 100);
    // A record of type "-----" with code "000" continues the text of the record before it.
    const QByteArray aviso = linea("AVI", "835", hoja.left(corte)) + linea("-----", "000", hoja.mid(corte + 1));
    const QByteArray pdf = linea("MEN", "795", "Impreso guardado en el fichero: Modelo188.pdf") +
                           linea("MEN", "795", "Impreso guardado en el fichero: Modelo188-2.pdf") +
                           linea("MEN", "795", "Impreso guardado en el fichero: Modelo188-3.pdf");
    const QString ficheros = "Los impresos se han guardado en estos ficheros de la carpeta " +
                             programa.carpetas.file("impresos") + ":\n\nModelo188.pdf\nModelo188-2.pdf\nModelo188-3.pdf";
    // A name longer than the field, with no blank to break at: cut where the field is full.
    const QString largo = QString(120, u'x') + QStringLiteral(".pdf");
    // The name has 124 characters, 100 in one record and 24 in the next. Those two pieces must be
    // joined without a blank, since the first fills its field, while the introductory words in the
    // record before are shorter and stand apart from the name.
    const QByteArray pdfLargo = linea("MEN", "795", "Impreso guardado en el fichero:") +
                                linea("-----", "000", largo.left(100)) + linea("-----", "000", largo.mid(100));
    const struct {
        const char* caso;
        bool aPdf;
        QByteArray registros;
        QStringList cajas;
    } casos[] = {
        {"PDF files", true, pdf, {ficheros}},
        {"a PDF file of a long name", true, pdfLargo,
         {"Los impresos se han guardado en estos ficheros de la carpeta " + programa.carpetas.file("impresos") +
          ":\n\n" + largo}},
        {"a printer", false, pdf, {}},
        {"the sheet refused", false, aviso, {hoja}},
        {"PDF files and the sheet refused", true, pdf + aviso, {hoja + "\n\n" + ficheros}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        cajas->clear();
        // A path ending in .pdf sends the documents to files, and its folder is the one the box
        // names. The "a printer" case gets the very same records with "Laser" and must stay
        // silent, so the records alone do not bring up the box.
        impresora = c.aPdf ? programa.carpetas.file("impresos/Modelo188.pdf") : QStringLiteral("Laser");
        errores(linea("MEN", "780", "Inicio del proceso") + c.registros +
                linea("MEN", "790", "El proceso ha terminado correctamente"));
        bool refresco = false;
        EXPECT_TRUE(correr(QStringLiteral("I"), refresco));
        // Still 2 in later turns, because the same two declarants are stamped again.
        EXPECT_EQ(sellados("I"), 2);
        EXPECT_EQ(cajasDelPrograma(), c.cajas);
    }
}

// The print module as the program starts it, on a print system whose queue refuses the Internet
// sheet: the Internet file stands, the declarants are stamped, and the run's end says so in one
// box, in the module's words. Skipped where cupsd is not installed.
TEST_F(Completa, AnInternetSheetTheQueueRefusesIsToldAtTheRunsEnd)
{
    cupstest::CupsPrivado cups;
    if (!cups.available())
        GTEST_SKIP() << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("OFICINA")));
    // The queue exists but takes no new jobs, so the refusal comes from the print system and not
    // from an unknown printer name.
    ASSERT_TRUE(cups.run(QStringLiteral("cupsreject"), {QStringLiteral("OFICINA")}));
    // The module's folders are this test's.
    const std::pair<const char*, QString> carpetas[] = {{"TESVA_DATA_DIR", rt::folders::data()},
                                                        {"TESVA_CONFIG_DIR", rt::folders::config()},
                                                        {"TMPDIR", programa.carpetas.file(QStringLiteral("tmp modulo"))}};
    // The real module is another process and cannot see the folder overrides made in this one, so
    // it gets its folders through the environment.
    for (const auto& [variable, carpeta] : carpetas) {
        QDir().mkpath(carpeta);
        qputenv(variable, QFile::encodeName(carpeta));
    }
    internet = programa.carpetas.file(QStringLiteral("Internet/2003A00cE000001.188"));
    QDir().mkpath(QFileInfo(internet).path());
    impresora = QStringLiteral("OFICINA");
    bool refresco = false;
    // The result is kept so that the variables are cleared before anything is checked; a failed
    // check cannot leave them set for other tests.
    const bool ok = correr(QStringLiteral("I"), refresco, QStringLiteral(TESVA_PROGRAM_DIR_PATH "/ModImp/XWMODIMP"));
    for (const auto& [variable, carpeta] : carpetas)
        qunsetenv(variable);
    EXPECT_TRUE(ok) << leer(copia("KDVERR.TXT")).constData();
    EXPECT_EQ(sellados("I"), 2);
    // size() is 0 for a file that does not exist, so this asks for a file that is there and has
    // content.
    EXPECT_TRUE(QFileInfo(internet).size() > 0);
    EXPECT_EQ(cajasDelPrograma(),
              QStringList{"No se ha podido imprimir la hoja informativa: 'OFICINA' (la impresora no admite trabajos)"});
}

// The data folder's Internet a link to a folder outside it: either run stops with the one box
// that names the link, before the options window; the module is not started, nothing is
// stamped, no file is made there or through the link, and the copies of the last run stay.
TEST_F(Completa, AnInternetFolderLinkedOutsideStopsTheRunWithItsBox)
{
    const QString fuera = programa.carpetas.file(QStringLiteral("fuera"));
    ASSERT_TRUE(QDir().mkpath(fuera));
    const QString enlace = rt::folders::join(rt::folders::data(), QStringLiteral("Internet"));
    ASSERT_TRUE(QFile::link(fuera, enlace));
    // Known content from a supposed earlier run, which lets the test tell "left alone" from
    // "emptied" or "written again".
    for (const char* c : {"KDVDAT.TXT", "KDVERR.TXT", "KDVPAR.TXT"}) {
        QFile f(copia(c));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("de la presentación anterior\r\n");
    }
    errores(linea("MEN"));
    for (const char* tipo : {"I", "P"}) {
        SCOPED_TRACE(tipo);
        cajas->clear();
        // Reset for each type, since both turns share the fixture and a value left from the first
        // could hide or fake a result in the second.
        opcionesMostradas = false;
        QFile::remove(registro);
        bool refresco = true;
        EXPECT_FALSE(correr(QString::fromLatin1(tipo), refresco));
        EXPECT_FALSE(refresco);
        EXPECT_FALSE(opcionesMostradas);
        ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join(u'\n').toStdString();
        EXPECT_EQ(cajas->titles().front(), QStringLiteral("Nombre de Fichero Internet"));
        EXPECT_TRUE(cajas->texts().front().contains(enlace)) << cajas->texts().front().toStdString();
        EXPECT_FALSE(QFile::exists(registro));
        EXPECT_EQ(sellados(tipo), 0);
        EXPECT_TRUE(QDir(fuera).isEmpty());
        EXPECT_TRUE(QFileInfo(enlace).isSymLink());
        for (const char* c : {"KDVDAT.TXT", "KDVERR.TXT", "KDVPAR.TXT"})
            EXPECT_EQ(leer(copia(c)), QByteArray("de la presentación anterior\r\n")) << c;
        sinTemporales();
    }
}

// The declarations produced, the stamp's commit refused: the run is a success all the same,
// nothing is half stamped and the user is told the declarations were not marked.
TEST_F(Completa, AStampThatCannotBeCommittedIsToldAndTheRunStands)
{
    db::DatabaseRef bd = ctx().objBDEscritura->Dtb();
    // Each stamp leaves a row that breaks a deferred reference: the commit is refused.
    bd->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    // This table stays empty, so no reference to it can be satisfied. The reference is checked at
    // the commit and not at the insert: the stamp's update and its trigger succeed and the failure
    // comes at the last step.
    bd->execute(QStringLiteral("CREATE TABLE NADA (ID INTEGER PRIMARY KEY)"));
    bd->execute(QStringLiteral(
        "CREATE TABLE HUERFANO (ID INTEGER REFERENCES NADA(ID) DEFERRABLE INITIALLY DEFERRED)"));
    bd->execute(QStringLiteral(
        "CREATE TRIGGER SELLO_ROTO AFTER UPDATE ON DECLARANTE BEGIN INSERT INTO HUERFANO VALUES (1); END"));
    errores(linea("AVI") + linea("MEN"));
    bool refresco = true;
    EXPECT_TRUE(correr(QStringLiteral("P"), refresco)) << cajas->texts().join(u'\n').toStdString();
    EXPECT_FALSE(refresco);
    EXPECT_EQ(sellados("P"), 0);
    // The trigger's rows are gone along with the stamp, which shows that the whole transaction was
    // undone.
    EXPECT_EQ(bd->openRecordset(QStringLiteral("SELECT * FROM HUERFANO"))->recordCount(), 0);
    EXPECT_EQ(cajasDelPrograma(), QStringList{msg("PAN", 65)});
    // Guards the comparison above: were the message missing from the database, two empty texts
    // would match and prove nothing.
    EXPECT_FALSE(msg("PAN", 65).isEmpty());
    EXPECT_EQ(leer(copia("KDVERR.TXT")), linea("AVI") + linea("MEN"));
    sinTemporales();
}

// Another copy of the program holds the data database's write lock while the declarations are
// stamped: the stamp is not written, the user is told so, and the run stands.
TEST_F(Completa, AStampUnderAnotherCopysWriteLockIsToldAndTheRunStands)
{
    auto otraCopia = db::Database::open(programa.bde(), false, false);
    // Takes the write lock at once instead of at the first write. The other connection can still
    // read, so the run gets as far as the stamp before it meets the lock.
    otraCopia->execute(QStringLiteral("BEGIN IMMEDIATE"));
    errores(linea("AVI") + linea("MEN"));
    bool refresco = true;
    const bool hecho = correr(QStringLiteral("P"), refresco);
    // The lock is released before the checks, whatever the run returned, so the queries below do
    // not have to work around it.
    otraCopia->execute(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(hecho) << cajas->texts().join(u'\n').toStdString();
    EXPECT_FALSE(refresco);
    EXPECT_EQ(sellados("P"), 0);
    EXPECT_EQ(cajasDelPrograma(), QStringList{msg("PAN", 65)});
    EXPECT_EQ(leer(copia("KDVERR.TXT")), linea("AVI") + linea("MEN"));
    EXPECT_FALSE(leer(copia("KDVDAT.TXT")).isEmpty());
    sinTemporales();
}

} // namespace
