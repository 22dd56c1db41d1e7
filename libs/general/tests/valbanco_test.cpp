// Bank-account check digits and the intra-community VAT number rules.
#include "clsValBanco.h"

#include <gtest/gtest.h>

namespace {

TEST(ValBanco, CheckDigitsPaddingAndZeroParts)
{
    struct Caso {
        const char* entidad;
        const char* sucursal;
        const char* dc;
        const char* cuenta;
        bool valido;
    };
    const Caso casos[] = {
        {"1234", "5678", "06", "1234567890", true},
        {"1234", "5678", "6", "1234567890", true},  // stored as 06
        {"1234", "5678", "60", "1234567890", false},
        {"0001", "0000", "11", "1000000000", true},
        {"1", "0", "11", "1000000000", true},
        {"0000", "5678", "06", "1234567890", false},
        {"1234", "5678", "00", "0000000000", false},
        {"12A4", "5678", "06", "1234567890", false},
        {"12A4", "5678", "", "1234567890", false},
        {"1234", "5678", "06", "123456789O", false},
        // a part is read as its number: leading zeros beyond the width are not digits of it
        {"01234", "5678", "06", "1234567890", true},
        {"1234", "5678", "006", "1234567890", true},
        {"1234", "5678", "06", "01234567890", true},
        // a part longer than its width is never checked on cut or shifted digits
        {"1234", "56780", "06", "1234567890", false},
        {"1234", "5678", "060", "1234567890", false},
        {"1234", "5678", "06", "12345678901", false},
        {"1234", "5678", "06", "-1234567890", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.entidad) + "-" + c.sucursal + "-" + c.dc + "-" + c.cuenta);
        clsValBanco b;
        b.strEntidad(QString::fromUtf8(c.entidad));
        b.strSucursal(QString::fromUtf8(c.sucursal));
        b.strDC(QString::fromUtf8(c.dc));
        b.strCuenta(QString::fromUtf8(c.cuenta));
        EXPECT_EQ(b.booValidar(), c.valido);
    }
}

TEST(ValBanco, StoredFormsOfTheParts)
{
    clsValBanco b;
    EXPECT_EQ(b.strEntidad(), QStringLiteral("0000"));
    EXPECT_EQ(b.strSucursal(), QStringLiteral("0000"));
    EXPECT_EQ(b.strDC(), QStringLiteral("00"));
    EXPECT_EQ(b.strCuenta(), QStringLiteral("0000000000"));
    EXPECT_FALSE(b.booValidar());
    b.strEntidad(QStringLiteral("12"));
    EXPECT_EQ(b.strEntidad(), QStringLiteral("0012"));
    b.strEntidad(QStringLiteral("000012"));
    EXPECT_EQ(b.strEntidad(), QStringLiteral("0012"));
    b.strCuenta(QStringLiteral("0"));
    EXPECT_EQ(b.strCuenta(), QStringLiteral("0000000000"));
    b.strEntidad(QStringLiteral("12A4"));
    EXPECT_EQ(b.strEntidad(), QStringLiteral("12A4"));
    b.strCuenta(QStringLiteral("123456789012"));
    EXPECT_EQ(b.strCuenta(), QStringLiteral("123456789012"));
    b.strDC(QString());
    EXPECT_EQ(b.strDC(), QString());
}

TEST(ValNifIntra, CountryTable)
{
    struct Caso {
        const char* pais;
        const char* numero;
        bool valido;
    };
    const Caso casos[] = {
        {"DK", "12345678", true},    {"DK", "1234567A", false},   {"DK", "1234567", false},
        {"FI", "12345678", true},    {"LU", "123456789", false},  {"IE", "1234567A", true},
        {"IE", "1234567", false},    {"AT", "U1234567", false},   {"AT", "U12345678", true},
        {"DE", "123456789", true},   {"BE", "12345678A", false},  {"EL", "123456789", true},
        {"PT", "12345678", false},   {"FR", "AB123456789", true}, {"FR", "123456789", false},
        {"IT", "12345678901", true}, {"IT", "1234567890A", false}, {"NL", "123456789B01", true},
        {"SE", "123456789001", true}, {"SE", "12345678900A", false},
        {"GB", "GD123", true},       {"GB", "123456789", true},   {"GB", "123456789ABC", true},
        {"GB", "1234567890", false}, {"ES", "12345678Z", false},  {"dk", "12345678", false},
        {" DK ", " 12345678 ", true}, {"", "12345678", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.pais) + " " + c.numero);
        ClsValNifIntra v;
        v.strCodPais(QString::fromUtf8(c.pais));
        v.strNifIntraComunitario(QString::fromUtf8(c.numero));
        EXPECT_EQ(v.booValidarNifIntracomunitario(), c.valido);
    }
    ClsValNifIntra nuevo;
    EXPECT_EQ(nuevo.strCodPais(), QStringLiteral("DK"));
    EXPECT_EQ(nuevo.strNifIntraComunitario(), QString());
    EXPECT_FALSE(nuevo.booValidarNifIntracomunitario());
}

} // namespace
