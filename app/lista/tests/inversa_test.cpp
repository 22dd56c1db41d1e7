// The rows near the end of an ordered list come from the reverse order, and the rows next to
// those read last from the rows after or before them: whatever the list's size, the position
// and the order (descending, several columns, ties, nulls), they are the rows of the forward
// order, and reading them costs what the first page does. Once the list has read its anchor
// rows, so do the rows of a jump to any position.
#include "Fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <sqlite3.h>

#include <vector>

namespace {

class ListaInversa : public ListaFixture {
protected:
    // n perceptors with ties in every column but CODIGO: NIFs in threes, seven names,
    // five amounts and four dates.
    void datosConEmpates(int n)
    {
        datos(n, [](int i) { return Fila{i / 3, (i % 5) * 10.5, (i % 4) + 1, (i * 7919) % 100003}; });
        // And nulls among them, which sort first.
        escritura->execute(QStringLiteral("UPDATE PERCEPTOR SET NOMBRE = NULL WHERE CODIGO % 11 = 0"));
        escritura->execute(QStringLiteral("UPDATE PERCEPTOR SET FECHA = NULL WHERE CODIGO % 13 = 0"));
        escritura->execute(QStringLiteral("UPDATE PERCEPTOR SET IMPORTE = NULL WHERE CODIGO % 17 = 0"));
    }

    static QString texto(const std::vector<rt::Variant>& fila)
    {
        QStringList t;
        for (const rt::Variant& v : fila)
            t.append(v.toText());
        return t.join(u'|');
    }
};

using Orden = std::vector<std::pair<const char*, const char*>>;

const Orden kOrdenes[] = {
    {{"NIF", "ASC"}},
    {{"NOMBRE", "DESC"}},
    {{"NOMBRE", "ASC"}, {"IMPORTE", "DESC"}},
    {{"FECHA", "DESC"}, {"NIF", "ASC"}, {"NOMBRE", "DESC"}},
    {{"IMPORTE", "ASC"}, {"FECHA", "ASC"}},
    {{"NOMBRE", "DESC"}, {"IMPORTE", "DESC"}},
};

TEST_F(ListaInversa, RowsNearTheEndAreTheRowsOfTheForwardOrder)
{
    for (int n : {1, 9, 16, 17, 40, 203, 1000}) {
        escritura->execute(QStringLiteral("DELETE FROM PERCEPTOR"));
        datosConEmpates(n);
        for (const Orden& o : kOrdenes) {
            QString nombreOrden;
            auto c = lista();
            auto orden = rt::newCollection();
            for (const auto& [campo, tipo] : o) {
                ASSERT_TRUE(c->booEstablecerOrden(QString::fromLatin1(campo), orden, QString::fromLatin1(tipo)));
                nombreOrden += QStringLiteral("%1 %2,").arg(QString::fromLatin1(campo), QString::fromLatin1(tipo));
            }
            c->CargarDatos();
            SCOPED_TRACE(QStringLiteral("%1 rows, order %2").arg(n).arg(nombreOrden).toStdString());
            ASSERT_EQ(c->lngNumRegistros(), n);
            // The forward order, read in one pass.
            std::vector<QString> adelante;
            c->rsLista()->recorrer(0, [&](int, const std::vector<rt::Variant>& f) {
                adelante.push_back(texto(f));
                return true;
            });
            ASSERT_EQ(int(adelante.size()), n);
            // Each row by position, the last first, then from the middle on, as paging reads them.
            for (int i = n - 1; i >= 0; --i)
                ASSERT_EQ(texto(c->rsLista()->row(i)), adelante[std::size_t(i)]) << "row " << i;
            for (int i = n / 2; i < n; ++i)
                ASSERT_EQ(texto(c->rsLista()->row(i)), adelante[std::size_t(i)]) << "row " << i;
            // What the grid shows after End, the bar at its bottom and a page just before it.
            const auto gridMuestraAdelante = [&](const char* paso) {
                for (int r = c->FirstRow(); r <= c->LastRow(); ++r) {
                    const int k = c->TextMatrix(r, 0).toInt();
                    if (k < 1)
                        continue;
                    ASSERT_LE(k, n) << paso;
                    ASSERT_EQ(c->TextMatrix(r, 1), adelante[std::size_t(k - 1)].section(u'|', 0, 0))
                        << paso << ", grid row " << r;
                }
            };
            c->grdLista_KeyUp(35, 0);
            gridMuestraAdelante("End");
            if (c->booPaginado()) {
                EXPECT_EQ(c->TextMatrix(c->LastRow(), 0), QString::number(n));
                c->scbLista().setValue(c->scbLista().Max());
                gridMuestraAdelante("bar at the bottom");
                c->scbLista().setValue(std::max(0, n - 2 * c->Rows()));
                gridMuestraAdelante("near the end");
            }
            // Jumps to positions all over the list once its anchors are read, each far from the
            // row read before it.
            while (!c->rsLista()->anclar(std::chrono::hours(1))) {
            }
            for (int k = 0; k < std::min(n, 120); ++k) {
                const int i = int((std::int64_t(k) * 7919 + 13) % n);
                ASSERT_EQ(texto(c->rsLista()->row(i)), adelante[std::size_t(i)]) << "jump to row " << i;
            }
            if (c->booPaginado())
                for (int k = 1; k < 12; ++k) {
                    c->scbLista().setValue(std::min(c->scbLista().Max(), int(std::int64_t(n) * k / 12) + k));
                    gridMuestraAdelante("the bar jumped");
                }
        }
    }
    EXPECT_TRUE(cajas->shown().empty()) << cajas->texts().join(u'|').toStdString();
}

// Reading the last rows of an ordered list walks no more of its index than the first ones.
TEST_F(ListaInversa, TheLastPageCostsWhatTheFirstDoes)
{
    constexpr int n = 20000;
    escritura->execute(QStringLiteral("CREATE INDEX PERCEPTOR_NIF ON PERCEPTOR (NIF)"));
    datos(n);
    for (const char* tipo : {"ASC", "DESC"}) {
        SCOPED_TRACE(tipo);
        auto c = lista();
        auto orden = rt::newCollection();
        ASSERT_TRUE(c->booEstablecerOrden(QStringLiteral("NIF"), orden, QString::fromLatin1(tipo)));
        c->CargarDatos();
        ASSERT_EQ(c->lngNumRegistros(), n);
        std::int64_t pasos = 0;
        sqlite3_progress_handler(
            escritura->handle(), 100,
            [](void* p) {
                ++*static_cast<std::int64_t*>(p);
                return 0;
            },
            &pasos);
        const auto coste = [&](std::int16_t tecla) {
            pasos = 0;
            c->grdLista_KeyUp(tecla, 0);
            return pasos;
        };
        const std::int64_t fin = coste(35);
        const std::int64_t inicio = coste(36);
        // In the middle: the first read there walks half the list, the pages on from it do not.
        c->scbLista().setValue(n / 2);
        for (std::int16_t tecla : {34, 34, 33, 33, 33, 40, 38}) {
            const std::int64_t paso = coste(tecla);
            EXPECT_LE(paso, 3 * inicio + 20) << "key " << tecla << ": " << paso << " beside Home " << inicio;
        }
        // Jumps of the bar far from the rows read before, once the list has read its anchors
        // while idle, as the program does between the user's moves.
        QElapsedTimer espera;
        espera.start();
        while (!c->rsLista()->anclado() && espera.elapsed() < 20000)
            QCoreApplication::processEvents();
        ASSERT_TRUE(c->rsLista()->anclado());
        for (int posicion : {n / 2, n / 3 + 7, 2 * n / 3 - 5, n / 4, 3 * n / 5 + 11, n / 2 + 301}) {
            pasos = 0;
            c->scbLista().setValue(posicion);
            EXPECT_LE(pasos, 3 * inicio + 20) << "bar at " << posicion << ": " << pasos << " beside Home " << inicio;
            EXPECT_EQ(c->TextMatrix(c->FirstRow(), 0), QString::number(posicion + 1));
        }
        c->grdLista_KeyUp(36, 0);
        sqlite3_progress_handler(escritura->handle(), 0, nullptr, nullptr);
        EXPECT_LE(fin, 3 * inicio + 20) << "End " << fin << " beside Home " << inicio;
        EXPECT_EQ(c->TextMatrix(c->FirstRow(), 0), QStringLiteral("1"));
    }
    EXPECT_TRUE(cajas->shown().empty()) << cajas->texts().join(u'|').toStdString();
}

} // namespace
