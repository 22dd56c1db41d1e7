#pragma once
// The seal of a presentation: a four-character prefix, six characters drawn from the
// current date and time and random characters up to the seal's length (13 unless set).
// The clock and the random source can be given, so that a test draws a known seal.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

class clsReferencia {
public:
    using Reloj = std::function<QDateTime()>;
    // Uniform values in [0, 1).
    using Aleatorio = std::function<double()>;

    // The system clock, and a generator seeded once from it.
    clsReferencia();
    clsReferencia(Reloj p_Reloj, Aleatorio p_Aleatorio);

    // A non-empty prefix, left-aligned in four characters (blanks added or the rest cut).
    void setStrPrefijo(const QString& p_strPrefijo);
    // Accepted above 10 only.
    void setIntLongitud(std::int16_t p_intLongitud);
    // A new seal at every read.
    QString strValor();

private:
    QString strCaracterNumero(std::int16_t n);
    QString strCaracterAleatorio();
    double rnd();

    QString m_strPrefijo;
    std::int16_t m_intLongitud = 13;
    Reloj m_Reloj;
    Aleatorio m_Aleatorio;
};
