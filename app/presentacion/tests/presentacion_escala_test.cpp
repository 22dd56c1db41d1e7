// The presentation of a bank-sized declarant through the program's own path: more perceptors
// than a 16-bit number counts, each with a group of the error tree of its own.
#include "ClsPresentacion.h"
#include "Datos.h"
#include "Entorno.h"
#include "F_IMPRESORA.h"
#include "ProcesadorFicheros.h"
#include "clsArbolErrores.h"
#include "clsDeclaracion.h"
#include "clsGrupoErrores.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsRetenedor.h"
#include "clsgestorObjetos.h"
#include "escala_impresion_datos.h"

#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace regtest;

namespace {

// Group keys past the largest 16-bit numbers, beside the first ones, in one tree.
TEST(ContadorGrupos, NumbersPastSixteenBits)
{
    rt::ScopedRecordingBoxes cajas;
    clsArbolErrores arbol;
    QStringList claves;
    for (const std::int32_t desde : {1, 32766, 65534}) {
        ClsPresentacion::ContadorGrupos c;
        c.lngGrupo = desde;
        for (int i = 0; i < 4; ++i, c.lngSiguiente()) {
            claves << c.strClave();
            arbol.AgregarGrupo(QStringLiteral("G"), c.strClave(), QString(), true, QStringLiteral("INFORMATIVO"));
        }
    }
    EXPECT_EQ(claves, (QStringList{"K_1", "K_2", "K_3", "K_4", "K_32766", "K_32767", "K_32768", "K_32769", "K_65534",
                                   "K_65535", "K_65536", "K_65537"}));
    EXPECT_EQ(arbol.colErrores->count(), 12);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
}

// One declarant with kPerceptores generated perceptors (bulk-inserted into the data database,
// then completed as the user completes an imported declarant) and a small one, presented
// together through the stub module.
class PresentacionGrande : public ::testing::Test {
protected:
    static constexpr int kPerceptores = 70000;

    void SetUp() override
    {
        programa.terminar();
        QString error;
        ASSERT_TRUE(escala::booLlenarBaseDatos(programa.bde(), kPerceptores, 11u, error)) << error.toStdString();
        ASSERT_TRUE(programa.iniciar());
        // The program's own rules give a negative base no percentage.
        ctx().objBDEscritura->Dtb()->execute(QStringLiteral("UPDATE PERCEPTOR SET RET = 0 WHERE BASE_RET_IC <= 0"));
        prueba::copiarFormatoErrores(programa.programa());
        ASSERT_TRUE(prueba::grabarPresentador(ctx()));
        ASSERT_TRUE(prueba::prepararGestor(ctx(), gestor));
        completar(escala::nifDeclarante(), false);
        completar(QStringLiteral("A48000012"), true);
        auto d = rt::newCollection();
        ASSERT_TRUE(clsRetenedor(ctx()).booBAS_MEM(*d, QStringLiteral("A48000012")));
        auto per = objeto(ctx(), "PERCEPTOR",
                          {{"NIF", QStringLiteral("11111111H")}, {"COD_REP", QStringLiteral("0")},
                           {"NOMBRE", QStringLiteral("ALFA ALFA JON")}, {"PROVINCIA_COD", std::int32_t(48)},
                           {"MODALIDAD", std::int32_t(1)}, {"RDTOS_CAP_MOB", importe("100")},
                           {"BASE_RET_IC", importe("100")}, {"RET", importe("15")}, {"RET_IC", importe("15")},
                           {"EJ_DEVENGO", std::int32_t(2003)}});
        rt::Collection dp;
        dp.add(per, QStringLiteral("PERCEPTOR"));
        dp.add(d, QStringLiteral("DECLARANTE"));
        ASSERT_TRUE(clsPerceptor(ctx()).booMEM_BAS(dp, true, "C"));
        QDir().mkpath(rt::folders::temp());
    }
    void TearDown() override { qunsetenv("STUB_ERRORES"); }

    TESVA_MAIN& ctx() { return programa.ctx(); }
    // The declarant's address, its summary open to presentation; a new declarant is added.
    void completar(const QString& nif, bool nuevo)
    {
        auto d = nuevo ? objeto(ctx(), "DECLARANTE", {{"NIF", nif}, {"NOMBRE", QStringLiteral("UNO SA")}})
                       : objeto(ctx(), "DECLARANTE");
        if (!nuevo) {
            ASSERT_TRUE(clsRetenedor(ctx()).booBAS_MEM(*d, nif));
        }
        clsgestorObjetos& go = *ctx().objGestorObjetos;
        const std::pair<const char*, rt::Variant> valores[] = {
            {"SIGLAS", QStringLiteral("CL")},    {"VIA", QStringLiteral("NUEVA")},
            {"NUMERO", std::int32_t(2)},         {"MUNICIPIO", QStringLiteral("GETXO")},
            {"PROVINCIA_COD", std::int32_t(48)}, {"PROVINCIA", QStringLiteral("VANTORA")},
            {"CP", QStringLiteral("48990")},     {"TIPO_CONTACTO", QStringLiteral("P")}};
        for (const auto& [p, v] : valores)
            go.AsignarValor(QStringLiteral("DECLARANTE"), QLatin1String(p), v, *d);
        rt::Collection dd;
        dd.add(d, QStringLiteral("DECLARANTE"));
        ASSERT_TRUE(clsRetenedor(ctx()).booMEM_BAS(dd, nuevo, "C"));
        auto resumen = objeto(ctx(), "DEC_188", {{"ACCESO", QStringLiteral("S")}});
        rt::Collection ds;
        ds.add(resumen, QStringLiteral("DEC_188"));
        ds.add(d, QStringLiteral("DECLARANTE"));
        ASSERT_TRUE(clsDeclaracion(ctx()).booMEM_BAS(ds, false, "C"));
    }
    // The printed-forms run of both declarants; the tree, when shown, is pruned as the
    // program prunes it and its groups kept.
    bool presentar()
    {
        cajas->clear();
        const QString vacio = programa.carpetas.file(QStringLiteral("errores.txt"));
        QFile(vacio).open(QIODevice::WriteOnly | QIODevice::Truncate);
        qputenv("STUB_ERRORES", vacio.toLocal8Bit());
        ClsPresentacion p(ctx());
        p.strProgramaModulo = QStringLiteral(MODULO_STUB);
        p.mostrarOpciones = [](clsGesPresentacion& g) {
            F_IMPRESORA& o = g.frmImpresora();
            o.setStrValorParametro(QStringLiteral("FEC"), QStringLiteral("1-3-04"));
            o.booAceptarPulsado = true;
        };
        arbolMostrado = false;
        p.mostrarArbol = [&](clsGesPresentacion& g) {
            arbolMostrado = true;
            clsArbolErrores& a = g.objArbolErrores();
            a.EliminarNodosVacios(g.objGestorMensajes());
            grupos = a.colErrores;
        };
        p.mostrarFichero = [](clsGesPresentacion&, const QString&) {};
        auto filas = rt::newCollection();
        for (const QString& nif : {escala::nifDeclarante(), QStringLiteral("A48000012")}) {
            auto f = rt::newCollection();
            f->add(rt::Variant(nif), QStringLiteral("NIF"));
            f->add(rt::Variant(QStringLiteral("2003")), QStringLiteral("EJERCICIO"));
            filas->add(f);
        }
        bool refresco = false;
        return p.booRealizarPresentacion(*filas, QStringLiteral("P"), refresco, gestor);
    }
    QString campo(const QString& linea, const char* nombre)
    {
        return ctx().objProcesadorFicheros->strFTO_ExtraerCampo(linea, QString::fromLatin1(nombre), {}, 0);
    }

    Programa programa;
    rt::ScopedRecordingBoxes cajas;
    clsGesPresentacion gestor;
    bool arbolMostrado = false;
    rt::CollectionRef grupos;
};

TEST_F(PresentacionGrande, CleanPerceptorsPastSixteenBitsArePresentedWithoutABox)
{
    ASSERT_TRUE(presentar()) << cajas->texts().join(u'\n').toStdString();
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().mid(0, 5).join(u'\n').toStdString();
    EXPECT_FALSE(arbolMostrado);
    QStringList lineas;
    ASSERT_TRUE(rt::readLines(rt::folders::join(rt::folders::data(), QStringLiteral("KDVDAT.TXT")), lineas));
    ASSERT_EQ(lineas.size(), 2 + 2 + kPerceptores + 2 + 1);
    int perceptores = 0;
    for (const QString& l : lineas)
        perceptores += l.startsWith(u'2');
    EXPECT_EQ(perceptores, kPerceptores + 1);
    EXPECT_EQ(campo(lineas[0], "TOT_RETENEDORES").toInt(), 2);
    EXPECT_EQ(campo(lineas[0], "TOT_PERCEPTORES").toInt(), kPerceptores + 1);
    EXPECT_EQ(campo(lineas[2], "TOT_PER_POS").toInt() + campo(lineas[2], "TOT_PER_NEG").toInt(), kPerceptores);
}

// A few perceptors with findings, the last of them after the 65,536th group: each perceptor's
// findings in its own group, under its own name, and no box.
TEST_F(PresentacionGrande, EachPerceptorsFindingsLandInItsOwnGroup)
{
    // The perceptors as the run reads them (by name); from a few places on, the first one with a
    // positive base gets withholdings that do not follow from it.
    db::DatabaseRef bd = ctx().objBDEscritura->Dtb();
    auto orden = bd->openRecordset(QStringLiteral("SELECT NIF, COD_REP, COD_PER, NOMBRE FROM LST02 WHERE NIF_DEC = '") +
                                   escala::nifDeclarante() + QStringLiteral("' ORDER BY NOMBRE"));
    std::vector<std::pair<int, QString>> filas;  // code and name, in the order read
    for (; !orden->eof(); orden->moveNext())
        filas.emplace_back(int(orden->value(2).toDouble()), orden->value(3).toText());
    ASSERT_EQ(filas.size(), std::size_t(kPerceptores));
    const QString grupoPerceptor = ctx().ObtenerMensaje(QStringLiteral("GRP"), 4, QStringLiteral("C")) + QStringLiteral(": ");
    QStringList esperado;
    for (const std::size_t desde : {std::size_t(0), std::size_t(32766), std::size_t(65534), filas.size() - 30}) {
        for (std::size_t i = desde; i < filas.size(); ++i) {
            const QString cod = QString::number(filas[i].first);
            if (valor(ctx(), QStringLiteral("SELECT BASE_RET_IC FROM PERCEPTOR WHERE COD_PER = ") + cod).toDouble() <= 0)
                continue;
            bd->execute(QStringLiteral("UPDATE PERCEPTOR SET RET_IC = RET_IC + 7 WHERE COD_PER = ") + cod);
            // Presenter, declarant and its perceptors' group come first.
            esperado << ClsPresentacion::ContadorGrupos::strClave(std::int32_t(3 + i + 1)) + u' ' + grupoPerceptor +
                            filas[i].second;
            break;
        }
    }
    ASSERT_EQ(esperado.size(), 4);

    presentar();
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().mid(0, 5).join(u'\n').toStdString();
    ASSERT_TRUE(arbolMostrado);
    ASSERT_TRUE(grupos);
    QStringList conEntradas;
    for (const rt::Variant& v : *grupos) {
        const auto g = v.as<clsGrupoErrores>();
        if (!g->colErrores->isEmpty())
            conEntradas << g->strClave + u' ' + g->strDescripcion;
    }
    EXPECT_EQ(conEntradas, esperado);
}

} // namespace
