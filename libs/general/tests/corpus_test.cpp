// The tax-number, bank-account and VAT validators against a corpus of numbers made and
// judged by the published rules (tests/data/make_corpus.py wrote it).
#include "clsValBanco.h"
#include "clsValNIF.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

QList<QStringList> leer(const QString& nombre)
{
    QList<QStringList> filas;
    QFile f(QStringLiteral(TESVA_TEST_DATA_DIR "/tests/data/") + nombre);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return filas;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        if (!linea.isEmpty() && !linea.startsWith(u'#'))
            filas.append(linea.split(u';'));
    }
    return filas;
}

TEST(Corpus, TaxNumbersAgreeWithThePublishedRules)
{
    const QList<QStringList> filas = leer(QStringLiteral("nif_corpus.txt"));
    ASSERT_GT(filas.size(), 1000);
    int y = 0, z = 0;
    for (const QStringList& f : filas) {
        const QString& valor = f[0];
        const QString& tipo = f[1];
        const bool valido = f[2] == u"1";
        SCOPED_TRACE(valor.toStdString() + " " + tipo.toStdString());
        clsValNIF v;
        if (tipo == u"NIE-Y" || tipo == u"NIE-Z") {
            // The kinds of this system are those of its fiscal year: a foreigner's number
            // begins with X; Y and Z are no kind letter.
            v.strValor(valor);
            EXPECT_FALSE(v.booFmt_Correcto());
            EXPECT_EQ(v.intError(), 4);
            (tipo == u"NIE-Y" ? y : z)++;
            continue;
        }
        if (!tipo.startsWith(u"CIF-")) {
            v.strValor(valor);
            EXPECT_TRUE(v.booPF());
            EXPECT_EQ(v.booVal_Correcto(), valido);
            EXPECT_EQ(v.intError(), 0);
            EXPECT_EQ(v.booPFExtranjeroConNie(), tipo == u"NIE-X");
            continue;
        }
        const QChar letra = tipo.back();
        v.strValorCIF(valor);
        if (QStringLiteral("JRUV").contains(letra)) {
            EXPECT_FALSE(v.booFmt_Correcto());
            EXPECT_EQ(v.intError(), 4);
            continue;
        }
        ASSERT_TRUE(v.booFmt_Correcto());
        const QString& forma = f[3];
        // The computed control character is the published one (an N has no control digit).
        if (forma == u"letter") {
            EXPECT_EQ(v.strLetra_Control(), valor.right(1));
        } else if (forma == u"digit") {
            EXPECT_EQ(v.strDigito_Control(), letra == u'N' ? QString() : valor.right(1));
        }
        // This system also takes the control letter for A, B, E and H and the control digit for W.
        const bool soloLetra = QStringLiteral("NPQS").contains(letra);
        const bool aceptado = forma == u"letter" || (forma == u"digit" && !soloLetra);
        EXPECT_EQ(v.booVal_Correcto(), aceptado);
        if (valido) {
            EXPECT_TRUE(v.booVal_Correcto());
        }
    }
    EXPECT_GT(y, 0);
    EXPECT_GT(z, 0);
}

TEST(Corpus, BankAccountsAgreeWithThePublishedRules)
{
    const QList<QStringList> filas = leer(QStringLiteral("ccc_corpus.txt"));
    ASSERT_GT(filas.size(), 500);
    for (const QStringList& f : filas) {
        SCOPED_TRACE(f.join(u' ').toStdString());
        clsValBanco b;
        b.strEntidad(f[0]);
        b.strSucursal(f[1]);
        b.strDC(f[2]);
        b.strCuenta(f[3]);
        EXPECT_EQ(b.booValidar(), f[4] == u"1");
    }
}

TEST(Corpus, VatNumbersOfThePublishedFormsAreAccepted)
{
    const QList<QStringList> filas = leer(QStringLiteral("vat_corpus.txt"));
    ASSERT_GT(filas.size(), 700);
    for (const QStringList& f : filas) {
        SCOPED_TRACE(f.join(u' ').toStdString());
        ClsValNifIntra v;
        v.strCodPais(f[0]);
        v.strNifIntraComunitario(f[1]);
        EXPECT_EQ(v.booValidarNifIntracomunitario(), f[2] == u"1");
    }
}

} // namespace
