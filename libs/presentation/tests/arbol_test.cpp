#include "Mensajes.h"
#include "F_ARBOL_ERRORES.h"
#include "F_AVANCE.h"
#include "clsArbolErrores.h"

#include "runtime/MessageBox.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
clsGrupoErroresRef grupo(const clsArbolErrores& a, const QString& clave)
{
    return a.colErrores->object<clsGrupoErrores>(clave);
}

QStringList claves(const rt::Collection& c)
{
    QStringList out;
    for (int i = 1; i <= c.count(); ++i)
        out << *c.keyAt(i);
    return out;
}

rt::CollectionRef entrada(const QStringList& textos)
{
    auto e = rt::newCollection();
    for (const QString& t : textos)
        e->add(t);
    return e;
}

// Counts the passes of a pruning by the groups left after each one.
QStringList trasPoda(clsArbolErrores& a)
{
    TablaMensajes t;
    t.cargar();
    a.EliminarNodosVacios(t.msg);
    return claves(*a.colErrores);
}
} // namespace

TEST(ArbolErrores, KeysAreStoredUpperCasedAndTrimmed)
{
    rt::ScopedRecordingBoxes boxes;
    clsArbolErrores a;
    a.AgregarGrupo("Declarante", " decl1 ", "", true, "GRUPO");
    a.AgregarGrupo("Perceptor", "per 1", " Decl1", false, "error");
    const auto d = grupo(a, "DECL1");
    EXPECT_EQ(d->strClave, "DECL1");
    EXPECT_EQ(d->strDescripcion, "Declarante");
    EXPECT_TRUE(d->booDesplegado);
    EXPECT_EQ(claves(*d->colHijos), QStringList{"PER 1"});
    EXPECT_EQ(grupo(a, "PER 1")->strClavePadre, "DECL1");
    EXPECT_EQ(grupo(a, "PER 1")->strTipoGrupo, "error");

    EXPECT_TRUE(a.booAgregarError("per 1", "  mensaje ", " NIF", "1 "));
    const auto e = grupo(a, "PER 1")->colErrores->object<rt::Collection>(1);
    EXPECT_EQ(e->item(1).toText() + "|" + e->item(2).toText() + "|" + e->item(3).toText(), "mensaje|NIF|1");
    EXPECT_EQ(boxes->count(), 0u);

    // Looked up as given: letter case aside, the blanks count.
    EXPECT_FALSE(a.booAgregarError(" decl1 ", "m", "", ""));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "No existe el grupo de errores ' decl1 '");
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::None);
    EXPECT_EQ(boxes->last().title, "");
    EXPECT_EQ(a.lngNumErrores, 1);
}

TEST(ArbolErrores, DuplicateKeysAndMissingParentsGiveOneBoxEach)
{
    rt::ScopedRecordingBoxes boxes;
    clsArbolErrores a;
    a.AgregarGrupo("A", "A", "", false, "GRUPO");
    a.AgregarGrupo("B", "B", "A", false, "GRUPO");
    a.AgregarGrupo("otra B", "b", "A", false, "GRUPO");
    a.AgregarGrupo("huérfano", "H", "NADIE", false, "GRUPO");
    EXPECT_EQ(boxes->texts(), QStringList({"Ya existe un grupo de errores con la clave 'B'",
                                           "No existe el grupo padre 'NADIE'"}));
    EXPECT_EQ(grupo(a, "B")->strDescripcion, "B");
    EXPECT_EQ(claves(*grupo(a, "A")->colHijos), QStringList{"B"});
    EXPECT_EQ(claves(*a.colErrores), QStringList({"A", "B", "H"}));
}

TEST(ArbolErrores, TheKindPicksTheIcon)
{
    struct Caso {
        const char* tipo;
        int imagen;
    } casos[] = {{"INFORMATIVO", 3}, {"Informativo", 3}, {" grupo ", 2}, {"ERROR", 1}, {"", 0}, {"AVISO", 0}};
    for (const Caso& c : casos) {
        clsGrupoErrores g;
        g.strTipoGrupo = c.tipo;
        EXPECT_EQ(g.intImagen(), c.imagen) << c.tipo;
    }
}

TEST(ArbolErrores, EntriesBeyondTheLimitAreRefusedQuietly)
{
    rt::ScopedRecordingBoxes boxes;
    clsArbolErrores a;
    a.AgregarGrupo("G", "G", "", false, "ERROR");
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(a.booAgregarError("G", "m", "", ""));
    EXPECT_FALSE(a.booDemasiadosErrores);
    EXPECT_TRUE(a.booAgregarError("G", "501", "", ""));
    EXPECT_TRUE(a.booAgregarError("NO_EXISTE", "502", "", ""));  // refused before any lookup
    EXPECT_EQ(a.lngNumErrores, 500);
    EXPECT_TRUE(a.booDemasiadosErrores);
    EXPECT_EQ(grupo(a, "G")->colErrores->count(), 500);
    EXPECT_EQ(boxes->count(), 0u);

    a.Inicializar();
    EXPECT_EQ(a.lngNumeroMaximoErrores, 500);
    EXPECT_EQ(a.lngNumErrores, 0);
    EXPECT_FALSE(a.booDemasiadosErrores);
    EXPECT_TRUE(a.colErrores->isEmpty());
    a.AgregarGrupo("G", "G", "", false, "ERROR");
    EXPECT_TRUE(a.booAgregarError("G", "otra vez", "", ""));
    EXPECT_EQ(a.lngNumErrores, 1);
}

TEST(ArbolErrores, AgregarColeccionErroresPadsTheCallersEntriesInPlace)
{
    rt::ScopedRecordingBoxes boxes;
    clsArbolErrores a;
    a.AgregarGrupo("G", "G", "", false, "ERROR");
    rt::Collection lista;
    auto corta = entrada({"sólo mensaje"});
    lista.add(corta);
    lista.add(entrada({"m", "CAMPO", "v", "sobra"}));
    a.AgregarColeccionErrores("G", lista);
    EXPECT_EQ(corta->count(), 3);
    EXPECT_EQ(corta->item(2).toText() + corta->item(3).toText(), "");
    const auto g = grupo(a, "G");
    ASSERT_EQ(g->colErrores->count(), 2);
    EXPECT_EQ(g->colErrores->object<rt::Collection>(2)->item(2).toText(), "CAMPO");
    EXPECT_EQ(boxes->count(), 0u);

    // A group that does not exist: one box, nothing added, the walk ends.
    rt::Collection cinco;
    for (int i = 0; i < 5; ++i)
        cinco.add(entrada({QString::number(i)}));
    a.AgregarColeccionErrores("x", cinco);
    EXPECT_EQ(boxes->texts(), QStringList{"No existe el grupo de errores 'x'"});
    EXPECT_EQ(cinco.object<rt::Collection>(1)->count(), 3);
    EXPECT_EQ(cinco.object<rt::Collection>(2)->count(), 1);
    EXPECT_EQ(a.lngNumErrores, 2);

    // An entry that is not a list.
    boxes->clear();
    rt::Collection mala;
    mala.add(QString("texto"));
    mala.add(entrada({"nunca"}));
    a.AgregarColeccionErrores("G", mala);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "AgregarColeccionErrores");
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);
    EXPECT_EQ(a.lngNumErrores, 2);
}

TEST(ArbolErrores, CountsTheEntriesOfAGroupAndBelowIt)
{
    rt::ScopedRecordingBoxes boxes;
    clsArbolErrores a;
    a.AgregarGrupo("A", "A", "", false, "GRUPO");
    a.AgregarGrupo("B", "B", "A", false, "GRUPO");
    a.AgregarGrupo("C", "C", "B", false, "GRUPO");
    a.AgregarGrupo("D", "D", "A", false, "GRUPO");
    a.booAgregarError("A", "1", "", "");
    a.booAgregarError("C", "2", "", "");
    a.booAgregarError("C", "3", "", "");
    a.booAgregarError("D", "4", "", "");
    EXPECT_EQ(grupo(a, "A")->lngNumeroErrores(*a.colErrores), 4);
    EXPECT_EQ(grupo(a, "B")->lngNumeroErrores(*a.colErrores), 2);

    grupo(a, "B")->colHijos->add("FANTASMA", "FANTASMA");
    EXPECT_EQ(grupo(a, "B")->lngNumeroErrores(*a.colErrores), 0);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "lngNumeroErrores");

    boxes->clear();
    grupo(a, "D")->EliminarHijo(" nadie ");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Eliminar Hijo");
    grupo(a, "A")->EliminarHijo(" d ");
    EXPECT_EQ(claves(*grupo(a, "A")->colHijos), QStringList{"B"});
}

TEST(ArbolErrores, CountingGoesPastTheSixteenBitRange)
{
    clsArbolErrores a;
    a.lngNumeroMaximoErrores = 100000;
    a.AgregarGrupo("D", "D", "", false, "GRUPO");
    for (int i = 0; i < 40000; ++i) {
        a.AgregarGrupo("P", "P" + QString::number(i), "D", false, "GRUPO");
        if (i % 1000 == 0)
            a.booAgregarError("P" + QString::number(i), "m", "", "");
    }
    rt::ScopedRecordingBoxes boxes;
    EXPECT_EQ(grupo(a, "D")->lngNumeroErrores(*a.colErrores), 40);
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(ArbolErrores, PruningRemovesEmptyGroupsPassByPass)
{
    rt::ScopedRecordingBoxes boxes;
    clsArbolErrores a;
    a.AgregarGrupo("A", "A", "", false, "GRUPO");
    a.AgregarGrupo("B", "B", "A", false, "GRUPO");
    a.AgregarGrupo("C", "C", "B", false, "GRUPO");
    a.AgregarGrupo("Vacío", "V", "", false, "GRUPO");
    a.AgregarGrupo("X", "X", "", false, "GRUPO");
    a.AgregarGrupo("Y", "Y", "X", false, "ERROR");
    a.AgregarGrupo("Z", "Z", "X", false, "ERROR");
    a.AgregarGrupo("Sin clave", "", "", false, "GRUPO");
    a.booAgregarError("A", "en A", "", "");
    a.booAgregarError("Z", "en Z", "", "");
    EXPECT_EQ(trasPoda(a), QStringList({"A", "X", "Z"}));
    EXPECT_TRUE(grupo(a, "A")->colHijos->isEmpty());
    EXPECT_EQ(claves(*grupo(a, "X")->colHijos), QStringList{"Z"});
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_EQ(trasPoda(a), QStringList({"A", "X", "Z"}));  // nothing more to prune
}

TEST(ArbolErrores, PruningTakesOneGroupOfTheChainPerPass)
{
    clsArbolErrores a;
    a.AgregarGrupo("A", "A", "", false, "GRUPO");
    a.AgregarGrupo("B", "B", "A", false, "GRUPO");
    a.AgregarGrupo("C", "C", "B", false, "GRUPO");
    a.booAgregarError("A", "m", "", "");
    // Every step lets events run: a timer watches the tree and the progress bar meanwhile.
    QStringList estados;
    int pasos = 0;
    QTimer espia;
    espia.setInterval(0);
    QObject::connect(&espia, &QTimer::timeout, [&] {
        const QString e = claves(*a.colErrores).join(',');
        if (estados.isEmpty() || estados.last() != e)
            estados << e;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<F_AVANCE*>(w); f && f->isVisible())
                pasos = f->lngValor() - f->lngMinimoBarra();
    });
    espia.start();
    clsGesMSG vacia;
    rt::ScopedRecordingBoxes boxes;
    a.EliminarNodosVacios(vacia);
    espia.stop();
    EXPECT_EQ(estados, QStringList({"A,B,C", "A,B", "A"}));
    // Passes of 3 + 1 + 1, 2 + 1 + 1 and 1 steps: the third finds nothing and ends the loop.
    EXPECT_EQ(pasos, 10);
    EXPECT_TRUE(grupo(a, "A")->colHijos->isEmpty());
    // A table without the three codes: one box each, not one per step.
    EXPECT_EQ(boxes->count(), 3u);
}

TEST(ArbolErrores, MostrarVentanaOpensNothingForATreeWithoutGroups)
{
    TablaMensajes t;
    t.cargar();
    clsArbolErrores a;
    // Closes the modal window as soon as one shows, and counts its tree's nodes.
    int abiertas = 0, nodos = -1;
    QTimer cerrar;
    cerrar.setInterval(10);
    QObject::connect(&cerrar, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<F_ARBOL_ERRORES*>(QApplication::activeModalWidget())) {
            ++abiertas;
            nodos = w->Arbol()->topLevelItemCount();
            w->close();
        }
    });
    cerrar.start();
    a.MostrarVentana(t.msg);
    EXPECT_EQ(abiertas, 0);

    // Every group pruned: the window opens with an empty tree.
    a.AgregarGrupo("A", "A", "", false, "GRUPO");
    a.MostrarVentana(t.msg);
    EXPECT_EQ(abiertas, 1);
    EXPECT_EQ(nodos, 0);
    EXPECT_TRUE(a.colErrores->isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
