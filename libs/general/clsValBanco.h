#pragma once
// The two check digits of a Spanish customer account code: bank (4 digits), branch (4),
// check digits (2) and account number (10).
#include <QString>
#include <array>
#include <cstdint>

class clsValBanco {
public:
    // Each part is stored with leading zeros up to its width when it is a whole number.
    void strEntidad(QString p_strValor);
    void strSucursal(QString p_strValor);
    void strDC(QString p_strValor);
    void strCuenta(QString p_strValor);
    QString strEntidad() const { return m_strEntidad; }
    QString strSucursal() const { return m_strSucursal; }
    QString strDC() const { return m_strDC; }
    QString strCuenta() const { return m_strCuenta; }

    // True when the stored check digits are those of bank, branch and account.
    bool booValidar() const;

private:
    bool booCalcularDC(QString& p_strDC) const;

    QString m_strEntidad = QStringLiteral("0000");
    QString m_strSucursal = QStringLiteral("0000");
    QString m_strDC = QStringLiteral("00");
    QString m_strCuenta = QStringLiteral("0000000000");
    static constexpr std::array<std::uint8_t, 10> kPesos{1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
};

// The length (and for some countries the all-digits) rule of an intra-community VAT number
// given without its country prefix.
class ClsValNifIntra {
public:
    bool booValidarNifIntracomunitario() const;
    void strCodPais(const QString& p_strCodPais) { m_strCodPais = p_strCodPais; }
    QString strCodPais() const { return m_strCodPais; }
    void strNifIntraComunitario(const QString& p_strNif) { m_strNifIntraComunitario = p_strNif; }
    QString strNifIntraComunitario() const { return m_strNifIntraComunitario; }

private:
    static bool ComprobarNumeroNif(const QString& p_strNif, int p_intLongitud);

    QString m_strCodPais = QStringLiteral("DK");
    QString m_strNifIntraComunitario;
};
