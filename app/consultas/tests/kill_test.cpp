// Kill safety of the saved order of a query window: Ordenar por… accepted writes the count and
// its entries; a kill leaves the settings file as it was before or after, and the next start
// leaves no work file of the save.
#include "Fixture.h"

#include "DialogosLista.h"
#include "KillSweep.h"
#include "runtime/Ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace consultas_test;
namespace ks = rt::testing::killsafety;

namespace {

class DialogoQueAcepta : public IDialogoOrdenar {
public:
    void MostrarModal() override
    {
        Orden->clear();
        for (const char* campo : {"NOMBRE", "NIF", "RET", "BASE_RET_IC"}) {
            auto entrada = rt::newCollection();
            entrada->add(QString::fromLatin1(campo), QStringLiteral("CAMPO"));
            entrada->add(QStringLiteral("DESC"), QStringLiteral("TIPO_ORDEN"));
            Orden->add(rt::Variant(entrada));
        }
        booAceptar = true;
    }
};

void childOrden(const QString& folder)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno datos;
    datos.declarante(QStringLiteral("12345678Z"), QStringLiteral("DECLARANTE S.A."));
    datos.perceptores(QStringLiteral("12345678Z"),
                      {{QStringLiteral("11111111H"), QStringLiteral("ZAPATA"), "100", "15"},
                       {QStringLiteral("22222222J"), QStringLiteral("ALONSO"), "200", "30"}});
    EntornoConsultas e = datos.entorno();
    e.strCarpetaINI = folder;
    e.crearDialogoOrdenar = [] { return std::make_unique<DialogoQueAcepta>(); };
    clsConsultas m(e);
    m.strConsultaDatos = QStringLiteral("LST04_CAS");
    m.StrFicheroINI = QStringLiteral("TESVA_2003.INI");
    m.DtbEscritura = db::Database::open(datos.bde, false, true);
    m.DtbLectura = db::Database::open(datos.bdl, false, true);
    auto form = ventanaConsultas();
    ui::ListView lista;
    ASSERT_TRUE(m.booInicializar(*form, lista));
    escribir(*form, 0, QStringLiteral("12345678Z"));
    ks::arm();
    m.OrdenarPor(*form, lista, -1);
    ks::disarm();
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}
KILL_CHILD(Orden)

void childSiguiente(const QString& folder) { rt::ini::sections(folder + "/TESVA_2003.INI"); }
KILL_CHILD(Siguiente)

} // namespace

TEST(KillSweep, TheSavedOrderIsWrittenWhole)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("w");
    ks::Options o;
    o.gtestFilter = "KillChild.Orden";
    o.nextChild = "KillChild.Siguiente";
    o.folder = folder;
    o.prepare = [&] {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile f(folder + "/TESVA_2003.INI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Opciones]\r\nIdioma=C\r\n[Consultas_F_CONSULTAS]\r\nNumeroCampos=2\r\nCampo_1=NIF\r\nOrden_1=ASC\r\n"
                "Campo_2=NOMBRE\r\nOrden_2=ASC\r\n");
    };
    ks::expectSound(ks::sweep(o), true);
}
