// A tree of very many groups holds the ones with findings, not one per record: once it holds
// kGruposRetenidos groups, a further group waits outside it until it takes an entry.
#include "Mensajes.h"
#include "GruposEnEspera.h"
#include "clsArbolErrores.h"

#include "F_ARBOL_ERRORES.h"
#include "runtime/MessageBox.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QStringList claves(const rt::Collection& c)
{
    QStringList out;
    for (int i = 1; i <= c.count(); ++i)
        out << *c.keyAt(i);
    return out;
}

// A tree past its retained groups, then a declarant's group and its perceptors' group.
void declaranteTrasRelleno(clsArbolErrores& a)
{
    for (int i = 0; i < clsArbolErrores::kGruposRetenidos; ++i)
        a.AgregarGrupo("Relleno", QStringLiteral("R%1").arg(i), "", false, "GRUPO");
    a.AgregarGrupo("Declarante", "D", "", true, "INFORMATIVO");
    a.AgregarGrupo("Perceptores", "D_PER", "D", true, "GRUPO");
}

TEST(ArbolErroresGrande, HoldsTheGroupsWithEntriesAndPrunesToTheSameTree)
{
    rt::ScopedRecordingBoxes boxes;
    clsArbolErrores a;
    a.lngNumeroMaximoErrores = 100000;
    declaranteTrasRelleno(a);
    QStringList conErrores;
    constexpr int n = 50000;
    for (int i = 1; i <= n; ++i) {
        const QString k = QStringLiteral("K_%1").arg(i);
        a.AgregarGrupo(QStringLiteral("Perceptor %1").arg(i), k, "D_PER", true, "INFORMATIVO");
        if (i % 997 == 0) {
            EXPECT_TRUE(a.booAgregarError(k, "NIF", "NIF", k));
            conErrores << k;
        }
        // A group waiting takes a group below it.
        if (i == 20000) {
            a.AgregarGrupo("Detalle", "K_20000_DET", k, false, "ERROR");
            a.booAgregarError("K_20000_DET", "detalle", "", "");
        }
    }
    // A late entry reaches one of the last groups, which still waits.
    EXPECT_TRUE(a.booAgregarError(QStringLiteral("K_%1").arg(n - 3), "tarde", "", ""));
    // Only the filling, the two upper groups and the groups with findings are held.
    EXPECT_EQ(a.colErrores->count(), clsArbolErrores::kGruposRetenidos + 2 + int(conErrores.size()) + 3);
    EXPECT_EQ(boxes->count(), 0u);

    TablaMensajes t;
    t.cargar();
    a.EliminarNodosVacios(t.msg);
    QStringList esperadas{"D", "D_PER"};
    QStringList hijos;
    for (const QString& k : conErrores) {
        esperadas << k;
        hijos << k;
        if (k == u"K_19940") {
            esperadas << "K_20000" << "K_20000_DET";
            hijos << "K_20000";
        }
    }
    esperadas << QStringLiteral("K_%1").arg(n - 3);
    hijos << QStringLiteral("K_%1").arg(n - 3);
    EXPECT_EQ(claves(*a.colErrores), esperadas);
    EXPECT_EQ(claves(*a.colErrores->object<clsGrupoErrores>("D_PER")->colHijos), hijos);
    EXPECT_EQ(a.colErrores->object<clsGrupoErrores>("K_997")->strDescripcion, "Perceptor 997");
    EXPECT_EQ(a.lngNumErrores, int(conErrores.size()) + 2);
}

// The texts of a node's children as the window shows them.
QStringList hijosMostrados(const QTreeWidgetItem* nodo)
{
    QStringList out;
    for (int i = 0; i < nodo->childCount(); ++i)
        out << nodo->child(i)->text(0);
    return out;
}

// Groups that waited outside a large tree are shown in the order they were added, whatever the
// order in which they took their entries or children.
TEST(ArbolErroresGrande, GroupsAreShownInTheOrderAddedWhateverTheOrderTheyWereFilled)
{
    rt::ScopedRecordingBoxes boxes;
    TablaMensajes t;
    t.cargar();
    clsArbolErrores a;
    a.AgregarGrupo("Declarante", "D", "", true, "INFORMATIVO");
    a.AgregarGrupo("Perceptores", "P", "D", true, "GRUPO");
    for (int i = 2; i < clsArbolErrores::kGruposRetenidos; ++i)
        a.AgregarGrupo("Relleno", QStringLiteral("R%1").arg(i), "", false, "GRUPO");
    for (const char* k : {"H1", "H2", "H3", "H4"})
        a.AgregarGrupo(QStringLiteral("Perceptor ") + QLatin1String(k), QLatin1String(k), "P", true, "INFORMATIVO");
    a.AgregarGrupo("Otro declarante", "T1", "", true, "INFORMATIVO");
    a.AgregarGrupo("Tercer declarante", "T2", "", true, "INFORMATIVO");
    // Filled last first; H2 through a group added below it.
    a.booAgregarError("T2", "Sin domicilio", "", "");
    a.booAgregarError("H4", "Retención", "", "");
    a.AgregarGrupo("Detalle", "H2_DET", "H2", true, "ERROR");
    a.booAgregarError("H2_DET", "Importe", "", "");
    a.booAgregarError("H1", "NIF", "", "");
    a.booAgregarError("T1", "Sin domicilio", "", "");
    a.booAgregarError("H3", "Nombre", "", "");

    QStringList arriba, perceptores;
    QTimer cerrar;
    cerrar.setInterval(10);
    QObject::connect(&cerrar, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<F_ARBOL_ERRORES*>(QApplication::activeModalWidget())) {
            const QTreeWidget* arbol = w->Arbol();
            for (int i = 0; i < arbol->topLevelItemCount(); ++i)
                arriba << arbol->topLevelItem(i)->text(0);
            if (arbol->topLevelItemCount() > 0 && arbol->topLevelItem(0)->childCount() > 0)
                perceptores = hijosMostrados(arbol->topLevelItem(0)->child(0));
            w->close();
        }
    });
    cerrar.start();
    a.MostrarVentana(t.msg, true);
    EXPECT_EQ(arriba, (QStringList{"Declarante", "Otro declarante", "Tercer declarante"}));
    EXPECT_EQ(perceptores, (QStringList{"Perceptor H1", "Perceptor H2", "Perceptor H3", "Perceptor H4"}));
    EXPECT_EQ(claves(*a.colErrores), (QStringList{"D", "P", "H1", "H2", "H3", "H4", "T1", "T2", "H2_DET"}));
    EXPECT_EQ(claves(*a.colErrores->object<clsGrupoErrores>("P")->colHijos), (QStringList{"H1", "H2", "H3", "H4"}));
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(u'|').toStdString();
}

// Shown without pruning, the tree hands its window the waiting groups too, all in the order they
// came (the window itself shows the first F_ARBOL_ERRORES::kMaximoGrupos).
TEST(ArbolErroresGrande, AWindowWithoutPruningShowsTheWaitingGroups)
{
    rt::ScopedRecordingBoxes boxes;
    TablaMensajes t;
    t.cargar();
    clsArbolErrores a;
    a.AgregarGrupo("Padre", "PW", "", false, "GRUPO");
    for (int i = 1; i < clsArbolErrores::kGruposRetenidos; ++i)
        a.AgregarGrupo("Relleno", QStringLiteral("R%1").arg(i), "", false, "GRUPO");
    for (const char* k : {"W3", "W1", "W2"})
        a.AgregarGrupo(QStringLiteral("Espera ") + QLatin1String(k), QLatin1String(k), "PW", false, "INFORMATIVO");
    // The last one joined the tree first, with an entry.
    a.booAgregarError("W2", "Aviso", "", "");
    int nodos = -1;
    QTimer cerrar;
    cerrar.setInterval(10);
    QObject::connect(&cerrar, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<F_ARBOL_ERRORES*>(QApplication::activeModalWidget())) {
            nodos = w->Arbol()->topLevelItemCount();
            w->close();
        }
    });
    cerrar.start();
    a.MostrarVentana(t.msg, false);
    EXPECT_EQ(nodos, F_ARBOL_ERRORES::kMaximoGrupos);
    EXPECT_EQ(a.colErrores->count(), clsArbolErrores::kGruposRetenidos + 3);
    EXPECT_EQ(claves(*a.colErrores).mid(clsArbolErrores::kGruposRetenidos), (QStringList{"W3", "W1", "W2"}));
    EXPECT_EQ(claves(*a.colErrores->object<clsGrupoErrores>("PW")->colHijos), (QStringList{"W3", "W1", "W2"}));
    EXPECT_EQ(a.colErrores->object<clsGrupoErrores>("W1")->strDescripcion, "Espera W1");
    EXPECT_EQ(boxes->count(), 0u);
}

// The import gives the declarant's expenses group its children at the end, after every
// perceptor: however many groups came between, the group is still there to take them.
TEST(ArbolErroresGrande, AGroupWaitingKeepsItsPlaceForLateChildren)
{
    for (const int perceptores : {17, 5000}) {
        SCOPED_TRACE(perceptores);
        rt::ScopedRecordingBoxes boxes;
        clsArbolErrores a;
        declaranteTrasRelleno(a);
        a.AgregarGrupo("Gastos", "d_gas ", "D", true, "GRUPO");
        for (int i = 1; i <= perceptores; ++i)
            a.AgregarGrupo(QStringLiteral("Perceptor %1").arg(i), QStringLiteral("P%1").arg(i), "D_PER", true,
                           "INFORMATIVO");
        a.AgregarGrupo("Registro de gastos", "D_GAS_1", "D_GAS", true, "ERROR");
        EXPECT_TRUE(a.booAgregarError("d_gas_1", "Importe", "IMPORTE", "x"));
        EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(u'|').toStdString();

        TablaMensajes t;
        t.cargar();
        a.EliminarNodosVacios(t.msg);
        EXPECT_EQ(claves(*a.colErrores), (QStringList{"D", "D_GAS", "D_GAS_1"}));
        EXPECT_EQ(claves(*a.colErrores->object<clsGrupoErrores>("D")->colHijos), QStringList{"D_GAS"});
        EXPECT_EQ(claves(*a.colErrores->object<clsGrupoErrores>("D_GAS")->colHijos), QStringList{"D_GAS_1"});
        EXPECT_EQ(a.colErrores->object<clsGrupoErrores>("D_GAS")->strDescripcion, "Gastos");
        EXPECT_EQ(a.colErrores->object<clsGrupoErrores>("D_GAS")->lngNumeroErrores(*a.colErrores), 1);
        EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(u'|').toStdString();
    }
}

// A check that lets each record's group go once the record is checked keeps only the groups
// with findings, and prunes to the same tree; a group already in the tree stays.
TEST(ArbolErroresGrande, AGroupLetGoWhenCheckedWithoutFindingsIsNotHeld)
{
    rt::ScopedRecordingBoxes boxes;
    clsArbolErrores a;
    declaranteTrasRelleno(a);
    QStringList conErrores;
    for (int i = 1; i <= 20000; ++i) {
        const QString k = QStringLiteral("K_%1").arg(i);
        a.AgregarGrupo(QStringLiteral("Perceptor %1").arg(i), k, "D_PER", true, "INFORMATIVO");
        if (i % 1000 == 0) {
            EXPECT_TRUE(a.booAgregarError(k, "NIF", "NIF", k));
            conErrores << k;
        }
        a.SoltarGrupoVacio(k.toLower());
    }
    a.SoltarGrupoVacio("R0");
    EXPECT_TRUE(a.colErrores->contains("R0"));
    EXPECT_EQ(a.colErrores->count(), clsArbolErrores::kGruposRetenidos + 2 + int(conErrores.size()));
    // A group let go takes no entry: the tree says so.
    EXPECT_FALSE(a.booAgregarError("K_7", "tarde", "", ""));
    ASSERT_EQ(boxes->count(), 1u);
    TablaMensajes t;
    t.cargar();
    a.EliminarNodosVacios(t.msg);
    EXPECT_EQ(claves(*a.colErrores), QStringList({"D", "D_PER"}) + conErrores);
    EXPECT_EQ(claves(*a.colErrores->object<clsGrupoErrores>("D_PER")->colHijos), conErrores);
}

} // namespace

namespace {

// The waiting store finds, takes and hands back every group as it came, through the growth
// of its index and the removals from the middle of its runs of slots.
TEST(GruposEnEspera, TakesAndHandsBackEveryGroupAsItCame)
{
    GruposEnEspera e;
    constexpr int n = 30000;
    for (int i = 0; i < n; ++i)
        e.agregar({QStringLiteral("Perceptor %1: MUÑOZ € ÑANDÚ").arg(i), QStringLiteral("K%1").arg(i),
                   i % 3 == 0 ? QString() : QStringLiteral("D_PER"), i % 2 ? QStringLiteral("ERROR") : QString(),
                   i % 5 == 0});
    EXPECT_EQ(e.cuantos(), n);
    EXPECT_FALSE(e.tomar(QStringLiteral("k7")));  // exact keys: the tree upper-cases them
    EXPECT_FALSE(e.tomar(QStringLiteral("K30000")));
    // Every third taken, out of order.
    for (int i = n - 1; i >= 0; i -= 3) {
        const auto g = e.tomar(QStringLiteral("K%1").arg(i));
        ASSERT_TRUE(g) << i;
        EXPECT_EQ(g->clave, QStringLiteral("K%1").arg(i));
        EXPECT_EQ(g->texto, QStringLiteral("Perceptor %1: MUÑOZ € ÑANDÚ").arg(i));
        EXPECT_EQ(g->clavePadre, i % 3 == 0 ? QString() : QStringLiteral("D_PER"));
        EXPECT_EQ(g->tipo, i % 2 ? QStringLiteral("ERROR") : QString());
        EXPECT_EQ(g->desplegado, i % 5 == 0);
        EXPECT_FALSE(e.tomar(QStringLiteral("K%1").arg(i)));
    }
    EXPECT_EQ(e.cuantos(), n - n / 3);
    // The others are all still found; some taken and added again wait last.
    QStringList esperado, despues;
    for (int i = 0; i < n; ++i) {
        if ((n - 1 - i) % 3 == 0)
            continue;
        const QString k = QStringLiteral("K%1").arg(i);
        if (i % 997 != 0) {
            esperado << k;
            continue;
        }
        const auto g = e.tomar(k);
        ASSERT_TRUE(g) << i;
        e.agregar(*g);
        despues << k;
    }
    QStringList orden;
    e.tomarTodos([&](GruposEnEspera::Grupo&& g) { orden << g.clave; });
    EXPECT_EQ(orden, esperado + despues);
    EXPECT_TRUE(e.vacio());
    EXPECT_FALSE(e.tomar(QStringLiteral("K1")));
}

} // namespace
