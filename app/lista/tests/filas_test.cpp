// A list far longer than one read of its rows: the pages, the search, the order and the
// printed rows reach every record, and what the control holds stays near the page.
#include "Fixture.h"


namespace {

using ListaLarga = ListaFixture;

TEST_F(ListaLarga, PagesSearchAndOrderReachEveryRecord)
{
    constexpr int n = 1000;
    datos(n);
    auto c = lista();
    c->CargarDatos();
    ASSERT_EQ(c->lngNumRegistros(), n);
    const int ultima = c->LastRow();
    // End, Home and a bar in the middle, each page read where it lies.
    struct Paso {
        std::int16_t tecla;  // 0: the bar set to `valor`
        int valor;
        int fila;
        const char* clave;
    };
    const Paso pasos[] = {{35, 0, ultima, "1000"}, {36, 0, c->FirstRow(), "1"}, {0, 500, c->FirstRow(), "501"},
                          {35, 0, ultima, "1000"}};
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.clave);
        if (p.tecla)
            c->grdLista_KeyUp(p.tecla, 0);
        else
            c->scbLista().setValue(p.valor);
        EXPECT_EQ(c->TextMatrix(p.fila, 0), QString::fromLatin1(p.clave));
        EXPECT_EQ(c->TextMatrix(p.fila, 1), QStringLiteral("%1A").arg(QString::fromLatin1(p.clave).toInt(), 8, 10, QChar(u'0')));
    }
    // A search goes on from its last match through the rows still to be examined.
    QString texto = QStringLiteral("00000777A");
    c->Buscar(texto, QStringLiteral("NIF"), 1, false);
    EXPECT_EQ(c->intRegistroActual(), 777);
    EXPECT_EQ(c->grdLista().textMatrix(c->grdLista().rowSel(), 0), QStringLiteral("777"));
    QString nombre = QStringLiteral("o'neil");
    c->Buscar(nombre, QStringLiteral("NOMBRE"), 1, false);
    EXPECT_EQ(c->intRegistroActual(), 7);
    c->Buscar(nombre, QStringLiteral("NOMBRE"), 1, true);
    EXPECT_EQ(c->intRegistroActual(), 14);
    // Another order: the ordinals follow it and the count stands.
    auto orden = rt::newCollection();
    ASSERT_TRUE(c->booEstablecerOrden(QStringLiteral("NIF"), orden, QStringLiteral("DESC")));
    c->CargarDatos();
    EXPECT_EQ(c->lngNumRegistros(), n);
    EXPECT_EQ(c->TextMatrix(c->FirstRow(), 1), QStringLiteral("00001000A"));
    c->grdLista_KeyUp(35, 0);
    EXPECT_EQ(c->TextMatrix(ultima, 1), QStringLiteral("00000001A"));
    // The rows for printing: every record once, with its ordinal, in the current order.
    const auto filas = c->colDatos();
    ASSERT_EQ(filas->count(), n);
    EXPECT_EQ(filas->object<rt::Collection>(n)->item(QStringLiteral("NIF")).toText(), QStringLiteral("00000001A"));
    EXPECT_EQ(filas->object<rt::Collection>(n)->item(QStringLiteral("K_CLAVE")).toText(), QString::number(n));
    EXPECT_TRUE(cajas->shown().empty()) << cajas->texts().join(u'|').toStdString();
}

// The list given more room after it loaded: the grown page shows a record in each of its rows,
// read past what the first read held; given less, the page shrinks and still starts at the top.
TEST_F(ListaLarga, APageThatGrowsReadsTheRowsItAdds)
{
    datos(1000);
    auto c = lista();
    const int alto = c->Alto();
    c->setTamano(c->Ancho(), alto);
    c->CargarDatos();
    const int antes = c->LastRow() - c->FirstRow() + 1;
    for (int veces : {4, 1}) {
        SCOPED_TRACE(veces);
        c->setTamano(c->Ancho(), alto * veces);
        const int filas = c->LastRow() - c->FirstRow() + 1;
        EXPECT_EQ(filas > antes, veces > 1) << filas << " rows, " << antes << " before";
        for (int r = c->FirstRow(); r <= c->LastRow(); ++r)
            EXPECT_EQ(c->TextMatrix(r, 1), QStringLiteral("%1A").arg(r - c->FirstRow() + 1, 8, 10, QChar(u'0')))
                << "row " << r;
    }
}

} // namespace

