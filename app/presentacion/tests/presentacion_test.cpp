#include "ClsPresentacion.h"
#include "Entorno.h"
#include "F_IMPRESORA.h"
#include "clsGrupoErrores.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsPresentador.h"
#include "clsRetenedor.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace regtest;

namespace {

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

class Presentacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(rt::folders::temp());
        cajas->clear();
    }
    TESVA_MAIN& ctx() { return programa.ctx(); }
    QString msg(const char* t, int n) { return ctx().ObtenerMensaje(QString::fromLatin1(t), n, QStringLiteral("C")); }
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
    void sinTemporales()
    {
        const QStringList quedan = QDir(rt::folders::temp()).entryList({QStringLiteral("KDV*")}, QDir::Files);
        EXPECT_TRUE(quedan.isEmpty()) << quedan.join(u' ').toStdString();
    }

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
    const Caso casos[] = {{0, "P", false, msg("VAL", 7)}, {20, "I", true, {}}, {21, "I", false, msg("VAL", 8)},
                          {21, "P", true, {}}};
    for (const Caso& c : casos) {
        rt::Collection datos, errores;
        for (int i = 0; i < c.filas; ++i)
            datos.add(rt::newCollection());
        EXPECT_EQ(p.booValidarSeleccion(datos, QString::fromLatin1(c.tipo), errores), c.ok) << c.filas << c.tipo;
        EXPECT_EQ(errores.count(), c.ok ? 0 : 1);
        if (!c.ok)
            EXPECT_EQ(errores.item(1).toText(), c.error);
    }
}

TEST_F(Presentacion, AmountsDatesAndTheWriter)
{
    ClsPresentacion p(ctx());
    const std::pair<const char*, std::pair<const char*, const char*>> importes[] = {
        {"-1234.56", {"N", "1234.56"}}, {"0", {" ", "0"}}, {"0.01", {" ", "0.01"}}};
    for (const auto& [entrada, salida] : importes) {
        rt::Amount a = importe(entrada);
        QString signo;
        EXPECT_TRUE(p.booFormatearImporte(a, signo));
        EXPECT_EQ(signo, QString::fromLatin1(salida.first)) << entrada;
        EXPECT_EQ(a, importe(salida.second)) << entrada;
    }
    EXPECT_EQ(ClsPresentacion::datFecha(QStringLiteral("1-3-04")), QDate(2004, 3, 1));
    EXPECT_EQ(ClsPresentacion::datFecha(QStringLiteral("31/12/30")), QDate(1930, 12, 31));
    EXPECT_EQ(ClsPresentacion::datFecha(QStringLiteral("15/06/2003")), QDate(2003, 6, 15));
    EXPECT_FALSE(ClsPresentacion::datFecha(QStringLiteral("31/02/2003")).isValid());
    EXPECT_FALSE(ClsPresentacion::datFecha(QStringLiteral("mañana")).isValid());

    const QString f = programa.carpetas.file(QStringLiteral("d.txt"));
    rt::Collection l;
    for (const char* s : {"0AAA", "6BBB", "1ñññ"})
        l.add(rt::Variant(QString::fromUtf8(s)));
    ASSERT_TRUE(ClsPresentacion::booGuardarRegistros(l, f, false));
    EXPECT_EQ(l.count(), 0);
    for (const char* s : {"0XXX", "6YYY"})
        l.add(rt::Variant(QString::fromLatin1(s)));
    ASSERT_TRUE(ClsPresentacion::booGuardarRegistros(l, f, true));
    EXPECT_EQ(leer(f), QByteArray("0XXX\r\n6YYY\r\n1\xf1\xf1\xf1\r\n"));
}

TEST_F(Presentacion, NoPresenterOpensItsWindowAndCreatesNothing)
{
    ClsPresentacion p(ctx());
    auto datos = filas({"A48000012"});
    bool refresco = true;
    EXPECT_FALSE(p.booRealizarPresentacion(*datos, QStringLiteral("P"), refresco, gestor));
    EXPECT_FALSE(refresco);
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
    EXPECT_EQ(claves, (QStringList{"K_1", "K_2", "K_3", "K_4", "K_5", "K_6", "K_7", "K_8", "K_9"}));
    // The module was not started, nothing stamped, no parameter written.
    EXPECT_EQ(ctx().objBDEscritura->Dtb()->openRecordset(
                  QStringLiteral("SELECT * FROM DECLARANTE WHERE DESTINO = 'P'"))->recordCount(), 0);
    EXPECT_EQ(leer(copia("KDVPAR.TXT")), QByteArray());
    sinTemporales();
}

} // namespace
