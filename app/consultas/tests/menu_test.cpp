// The main window's query entry with the real factory: no declarant gives the notice and no
// window; otherwise the query window opens and the entry waits until it is closed.
#include "Fixture.h"

#include "FabricaConsultas.h"
#include "GesMen_Mensajes.h"
#include "Mdi.h"
#include "TESVA_MAIN.h"
#include "clsGestorPantallas.h"
#include "clsgestorObjetos.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

using namespace consultas_test;

TEST(MenuConsulta, SinDeclaranteAvisaYConDeclaranteEsperaALaVentana)
{
    Entorno d;
    rt::ScopedRecordingBoxes cajas;
    TESVA_MAIN ctx;
    ctx.objBDLectura = d.lectura;
    ctx.objBDEscritura = d.escritura;
    ctx.strCarpetaTrabajo = QFileInfo(d.bde).path();
    ctx.objGestorMensajes = std::make_shared<GesMen::clsGestorMensajes>();
    ASSERT_TRUE(ctx.objGestorMensajes->booInicializar(d.bdl, QStringLiteral("CON"), QStringLiteral("CON")));
    ctx.objGestorPantallas = std::make_shared<clsGestorPantallas>();
    ASSERT_TRUE(ctx.objGestorPantallas->booCargarGestorPantallas(d.lectura.get()));
    ctx.objGestorObjetos = std::make_shared<clsgestorObjetos>();
    ASSERT_TRUE(ctx.objGestorObjetos->booCargarGestorObjetos(*d.lectura));
    Mdi mdi(ctx, std::make_shared<FabricaConsultas>(ctx));
    auto ventanas = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == u"F_CONSULTAS" ? 1 : 0;
        return n;
    };

    mdi.mnuConsulta_Click();
    EXPECT_EQ(cajas->texts(), QStringList{QStringLiteral("No hay ningún declarante en la base de datos.")});
    EXPECT_EQ(ventanas(), 0);

    cajas->clear();
    d.declarante(QStringLiteral("12345678Z"), QStringLiteral("ALFA S.A."));
    bool abierta = false;
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"F_CONSULTAS" && w->isVisible()) {
                abierta = dynamic_cast<F_CONSULTAS*>(w)->booActivo();
                w->close();
            }
    });
    mdi.mnuConsulta_Click();
    EXPECT_TRUE(abierta);
    EXPECT_EQ(ventanas(), 0);
    EXPECT_TRUE(mdi.isEnabled());
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'|').toStdString();
}
