// Pictures of the six windows in both languages, for a person to look at: written as PNG
// files into capturas/ beside the test's working folder.
#include "Entorno.h"

#include "F_DECLARACION188.h"
#include "F_PERCEPTOR.h"
#include "F_PERCEPTOR_LISTA.h"
#include "F_PRESENTADOR.h"
#include "F_RETENEDOR.h"
#include "F_RETENEDOR_LISTA.h"
#include "clsDeclaracion.h"
#include "clsPerceptor.h"
#include "clsPresentador.h"
#include "clsRetenedor.h"
#include "runtime/Amount.h"
#include "runtime/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace regtest;

namespace {

void guardar(QWidget& w, const QString& nombre)
{
    w.resize(w.sizeHint().expandedTo(QSize(640, 360)));
    w.show();
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral("capturas"));
    const QString ruta = QStringLiteral("capturas/") + nombre + QStringLiteral(".png");
    EXPECT_TRUE(w.grab().save(ruta)) << ruta.toStdString();
}

TEST(Capturas, LasSeisVentanasEnLosDosIdiomas)
{
    Programa programa;
    auto& ctx = programa.ctx();
    rt::ScopedRecordingBoxes cajas;
    auto d = objeto(ctx, "DECLARANTE", {{"NIF", QStringLiteral("B12345674")}, {"NOMBRE", QStringLiteral("TALLERES ORBE SA")},
                                        {"VIA", QStringLiteral("KALEA")}, {"PROVINCIA", QStringLiteral("VANTORA")}});
    rt::Collection datos;
    datos.add(d, "DECLARANTE");
    ASSERT_TRUE(clsRetenedor(ctx).booMEM_BAS(datos, true, "C"));
    datos.add(objeto(ctx, "PERCEPTOR", {{"NIF", QStringLiteral("12345678Z")}, {"NOMBRE", QStringLiteral("ARANA ETXEBERRIA JON")},
                                        {"RDTOS_CAP_MOB", importe("1000")}, {"BASE_RET_IC", importe("1000")},
                                        {"RET", importe("15")}, {"RET_IC", importe("150")}}),
              "PERCEPTOR");
    ASSERT_TRUE(clsPerceptor(ctx).booMEM_BAS(datos, true, "C"));
    // Enough perceptors for the list to fill more than a few rows.
    const char* otros[] = {"00000001R", "00000002W", "00000003A", "00000004G", "00000005M", "00000006Y", "00000007F"};
    for (const char* nif : otros) {
        rt::Collection mas;
        mas.add(d, "DECLARANTE");
        mas.add(objeto(ctx, "PERCEPTOR", {{"NIF", QString::fromLatin1(nif)}, {"NOMBRE", QStringLiteral("PERCEPTOR ") + nif},
                                          {"RDTOS_CAP_MOB", importe("100")}, {"BASE_RET_IC", importe("100")},
                                          {"RET", importe("15")}, {"RET_IC", importe("15")}}),
                "PERCEPTOR");
        ASSERT_TRUE(clsPerceptor(ctx).booMEM_BAS(mas, true, "C")) << nif;
    }
    for (const char* idioma : {"C", "E"}) {
        const QString sufijo = QStringLiteral("_") + QLatin1String(idioma);
        {
            F_RETENEDOR m(ctx);
            m.strIdioma = idioma;
            m.Datos->add(d, "DECLARANTE");
            auto v = m.crearVista();
            v->Cargar();
            guardar(*v, "F_RETENEDOR" + sufijo);
        }
        {
            auto resumen = rt::newCollection();
            clsDeclaracion(ctx).booBAS_MEM(*resumen, *d);
            F_DECLARACION188 m(ctx);
            m.strIdioma = idioma;
            m.Datos->add(d, "DECLARANTE");
            m.Datos->add(resumen, "DEC_188");
            auto v = m.crearVista();
            v->Cargar();
            guardar(*v, "F_DECLARACION188" + sufijo);
        }
        {
            auto p = rt::newCollection();
            clsPerceptor(ctx).booBAS_MEM(*p, *d, "12345678Z", "0", 1);
            F_PERCEPTOR m(ctx);
            m.strIdioma = idioma;
            m.Datos->add(d, "DECLARANTE");
            m.Datos->add(p, "PERCEPTOR");
            auto v = m.crearVista();
            v->Cargar();
            guardar(*v, "F_PERCEPTOR" + sufijo);
        }
        {
            auto p = rt::newCollection();
            clsPresentador(ctx).booBAS_MEM(*p);
            F_PRESENTADOR m(ctx);
            m.strIdioma = idioma;
            m.Datos->add(p, "PRESENTADOR");
            auto v = m.crearVista();
            v->Cargar();
            guardar(*v, "F_PRESENTADOR" + sufijo);
        }
        {
            F_RETENEDOR_LISTA l(ctx, nullptr);
            l.strIdioma = idioma;
            l.Form_Load();
            guardar(l, "F_RETENEDOR_LISTA" + sufijo);
        }
        {
            F_PERCEPTOR_LISTA l(ctx, nullptr);
            l.strIdioma = idioma;
            l.Datos->add(d, "DECLARANTE");
            l.Form_Load();
            guardar(l, "F_PERCEPTOR_LISTA" + sufijo);
        }
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

} // namespace
