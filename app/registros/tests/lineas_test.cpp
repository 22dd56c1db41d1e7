// The data-file lines of the presenter, the declarant with its summary, and a perceptor.
#include "Entorno.h"

#include "BFG_FOR.h"
#include "ProcesadorFicheros.h"
#include "clsPerceptor.h"
#include "clsPresentador.h"
#include "clsRetenedor.h"
#include "runtime/Amount.h"
#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

using namespace regtest;

namespace {

// A fixed-width field: numbers padded with zeros on the left, texts with blanks on the right.
QString num(qint64 v, int ancho) { return QString::number(v).rightJustified(ancho, u'0'); }
QString txt(const char* v, int ancho) { return QString::fromUtf8(v).leftJustified(ancho, u' '); }

TEST(Lineas, PerceptorConSusImportesConDecimalesImplicitos)
{
    Programa programa;
    auto& ctx = programa.ctx();
    rt::ScopedRecordingBoxes cajas;
    auto dec = objeto(ctx, "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("TALLERES ORBE SA")}});
    auto otros = objeto(ctx, "OTROS");
    auto per = objeto(ctx, "PERCEPTOR", {{"NIF", QStringLiteral("12345678Z")}, {"NOMBRE", QStringLiteral("ARANA ETXEBERRIA, JON")},
                                         {"PROVINCIA_COD", std::int32_t(48)}, {"MODALIDAD", std::int32_t(1)},
                                         {"RDTOS_CAP_MOB", importe("123.45")}, {"RET", importe("19")},
                                         {"BASE_RET_IC", importe("123.45")}, {"RET_IC", importe("23.46")},
                                         {"EJ_DEVENGO", std::int32_t(2003)}});
    clsPerceptor p(ctx);
    rt::Collection lineas;
    lineas.add(QStringLiteral("antes"));
    ASSERT_TRUE(p.booObtenerRegistros(*dec, *per, *otros, lineas));
    ASSERT_EQ(lineas.count(), 2);
    const QString linea = lineas.item(2).toText();
    EXPECT_EQ(per->item("EJ_DEVENGO").asLong(), 0);  // left at 0 in the object handed in
    const QString esperado = "2" + num(188, 3) + linea.mid(4, 4) + txt("B48000011", 9) + txt("12345678Z", 9) + txt("", 9) +
                             txt("ARANA ETXEBERRIA, JON", 40) + num(48, 2) + num(1, 1) + txt("", 1) + num(12345, 15) +
                             txt("", 1) + num(0, 15) + num(0, 15) + txt("", 1) + num(12345, 15) + num(1900, 5) +
                             num(2346, 15) + num(0, 4) + txt("", 85);
    EXPECT_EQ(linea, esperado);
    const QString rdtos = ctx.objProcesadorFicheros->strFTO_ExtraerCampo(linea, "RDTOS_CAP_MOB", {}, 0);
    EXPECT_DOUBLE_EQ(curFic_VAL(rdtos, QStringLiteral("E")), 123.45);

    // A represented perceptor: its NIF as the representative's, the representative's name.
    auto menor = objeto(ctx, "PERCEPTOR", {{"NIF", QStringLiteral("87654321X")}, {"COD_REP", QStringLiteral("2")},
                                           {"NOMBRE_REP", QStringLiteral("TUTOR")}, {"EJ_DEVENGO", std::int32_t(2002)}});
    ASSERT_TRUE(p.booObtenerRegistros(*dec, *menor, *otros, lineas));
    const QString l2 = lineas.item(3).toText();
    EXPECT_EQ(l2.mid(17, 58), txt("", 9) + txt("87654321X", 9) + txt("TUTOR", 40));
    EXPECT_EQ(ctx.objProcesadorFicheros->strFTO_ExtraerCampo(l2, "EJ_DEVENGO", {}, 0), "2002");
    EXPECT_EQ(menor->item("EJ_DEVENGO").asLong(), 2002);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

TEST(Lineas, PresentadorYDeclaranteDosLineasEnOrden)
{
    Programa programa;
    auto& ctx = programa.ctx();
    rt::ScopedRecordingBoxes cajas;
    auto pre = objeto(ctx, "PRESENTADOR", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("ASESORIA ORBE")}});
    auto dec = objeto(ctx, "DECLARANTE", {{"NIF", QStringLiteral("A48000013")}, {"NOMBRE", QStringLiteral("TALLERES SA")},
                                          {"NOM_CONTACTO", QStringLiteral("ANE")}});
    auto resumen = objeto(ctx, "DEC_188", {{"TOTAL", importe("123.45")}});
    auto otros = objeto(ctx, "OTROS");
    rt::Collection lineas;
    ASSERT_TRUE(clsPresentador(ctx).booObtenerRegistros(*pre, *otros, lineas));
    ASSERT_TRUE(clsRetenedor(ctx).booObtenerRegistros(*dec, *resumen, *otros, lineas));
    ASSERT_EQ(lineas.count(), 4);
    const char* tipos = "0618";
    for (int i = 1; i <= 4; ++i) {
        const QString l = lineas.item(i).toText();
        EXPECT_EQ(l.left(1), QString(QChar(tipos[i - 1]))) << i;
        if (i % 2) {  // "0" and "1" carry the model
            EXPECT_EQ(l.mid(1, 3), "188") << i;
        }
    }
    auto campo = [&](int i, const char* c) {
        return ctx.objProcesadorFicheros->strFTO_ExtraerCampo(lineas.item(i).toText(), QString::fromLatin1(c), {}, 0);
    };
    EXPECT_EQ(campo(1, "NIF_PRESENTADOR"), "B48000011");
    EXPECT_EQ(campo(1, "NOMBRE_PRESENTADOR"), txt("ASESORIA ORBE", 40));
    EXPECT_EQ(campo(3, "NIF_DECLARANTE"), "A48000013");
    EXPECT_EQ(campo(3, "NOM_CONTACTO"), txt("ANE", 40));
    EXPECT_EQ(campo(2, "NIF_PRESENTADOR"), "B48000011");
    EXPECT_EQ(campo(4, "NIF_DECLARANTE"), "A48000013");
    EXPECT_EQ(campo(4, "TOTAL"), QString::number(12345).rightJustified(15, u'0'));
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

TEST(Lineas, PresentadorLineasCeroYSeisComoSeConstruyenAMano)
{
    Programa programa;
    auto& ctx = programa.ctx();
    rt::ScopedRecordingBoxes cajas;
    auto pre = objeto(ctx, "PRESENTADOR",
                      {{"NIF", QStringLiteral("11111111H")}, {"NOMBRE", QStringLiteral("GOIKOETXEA ARANA MIREN")},
                       {"SIGLAS", QStringLiteral("CL")}, {"VIA", QStringLiteral("NAGUSIA")}, {"NUMERO", std::int32_t(3)},
                       {"MUNICIPIO", QStringLiteral("BILBO")}, {"PROVINCIA_COD", std::int32_t(48)},
                       {"PROVINCIA", QStringLiteral("VANTORA")}, {"CP", QStringLiteral("48002")},
                       {"NOM_CONTACTO", QStringLiteral("GOIKOETXEA ARANA MIREN")}, {"TEL_CONTACTO", QStringLiteral("944123456")}});
    auto otros = objeto(ctx, "OTROS", {{"TOT_RETENEDORES", std::int32_t(1)}, {"TOT_PERCEPTORES", std::int32_t(3)}});
    rt::Collection lineas;
    ASSERT_TRUE(clsPresentador(ctx).booObtenerRegistros(*pre, *otros, lineas));
    ASSERT_EQ(lineas.count(), 2);
    const QString cero = "0" + num(188, 3) + num(2003, 4) + txt("11111111H", 9) + txt("GOIKOETXEA ARANA MIREN", 40) + "D" +
                         num(944123456, 9) + txt("GOIKOETXEA ARANA MIREN", 40) + num(1, 9) + num(3, 9) + txt("", 1) +
                         txt("", 13) + txt("", 111);
    EXPECT_EQ(lineas.item(1).toText(), cero);
    const QString seis = "6" + txt("11111111H", 9) + txt("11111111H", 9) + num(2003, 4) + txt("CL", 2) + txt("NAGUSIA", 40) +
                         num(3, 5) + txt("", 3) + txt("", 2) + txt("", 2) + txt("", 2) + txt("BILBO", 30) + num(48, 2) +
                         txt("VANTORA", 20) + num(48002, 5);
    EXPECT_EQ(lineas.item(2).toText().left(seis.size()), seis);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

TEST(Lineas, DeclaranteLineaUnoComoSeConstruyeAMano)
{
    Programa programa;
    auto& ctx = programa.ctx();
    rt::ScopedRecordingBoxes cajas;
    auto dec = objeto(ctx, "DECLARANTE", {{"NIF", QStringLiteral("B12345674")}, {"NOMBRE", QStringLiteral("TALLERES ORBE SA")},
                                          {"NOM_CONTACTO", QStringLiteral("ARANA LASA JON")},
                                          {"TEL_CONTACTO", QStringLiteral("944000000")}});
    auto resumen = objeto(ctx, "DEC_188", {{"ENERO", importe("450")}, {"TOTAL", importe("450")}});
    auto otros = objeto(ctx, "OTROS", {{"TOT_PER_POS", std::int32_t(3)}, {"BASE_RET_IC_POS", importe("3000")},
                                       {"RET_IC", importe("450")}});
    rt::Collection lineas;
    ASSERT_TRUE(clsRetenedor(ctx).booObtenerRegistros(*dec, *resumen, *otros, lineas));
    ASSERT_EQ(lineas.count(), 2);
    const QString esperado = "1" + num(188, 3) + num(2003, 4) + txt("B12345674", 9) + txt("TALLERES ORBE SA", 40) + "D" +
                             num(944000000, 9) + txt("ARANA LASA JON", 40) + txt("", 1) + txt("", 1) + num(0, 13) +
                             num(3, 9) + num(300000, 15) + num(0, 9) + num(0, 15) + num(45000, 15) + txt("", 1) +
                             txt("", 13) + txt("", 51);
    EXPECT_EQ(lineas.item(1).toText(), esperado);
    const QString ocho = lineas.item(2).toText();
    EXPECT_EQ(ctx.objProcesadorFicheros->strFTO_ExtraerCampo(ocho, "ENERO", {}, 0), num(45000, 15));
    EXPECT_EQ(ctx.objProcesadorFicheros->strFTO_ExtraerCampo(ocho, "NIF_DECLARANTE", {}, 0), "B12345674");
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

} // namespace
