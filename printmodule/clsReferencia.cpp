#include "clsReferencia.h"

#include "ClsProcesadorImpresion.h"

#include "runtime/Error.h"

#include <memory>
#include <random>

clsReferencia::clsReferencia()
{
    auto generador = std::make_shared<std::mt19937_64>(
        std::uint64_t(QDateTime::currentDateTime().toMSecsSinceEpoch()));
    m_Reloj = [] { return QDateTime::currentDateTime(); };
    m_Aleatorio = [generador] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generador); };
    setStrPrefijo(QStringLiteral("KDV "));
}

clsReferencia::clsReferencia(Reloj p_Reloj, Aleatorio p_Aleatorio)
    : m_Reloj(std::move(p_Reloj)), m_Aleatorio(std::move(p_Aleatorio))
{
    setStrPrefijo(QStringLiteral("KDV "));
}

void clsReferencia::setStrPrefijo(const QString& p_strPrefijo)
{
    rt::ignoreErrors([&] {
        if (!p_strPrefijo.isEmpty())
            m_strPrefijo = B_Impresion::strAlinearIzquierda(p_strPrefijo, 4);
    });
}

void clsReferencia::setIntLongitud(std::int16_t p_intLongitud)
{
    if (p_intLongitud > 10)
        m_intLongitud = p_intLongitud;
}

double clsReferencia::rnd()
{
    const double r = m_Aleatorio();
    return r < 0.0 || r >= 1.0 ? 0.0 : r;
}

QString clsReferencia::strCaracterNumero(std::int16_t n)
{
    QString c = QStringLiteral("0");
    rt::ignoreErrors([&] {
        const int r = int(rnd() * 10);
        const int m = n < 0 ? -n : n;
        if (r % 2 == 1)
            c = QChar(char16_t(u'A' + m % 22));
        else
            c = QChar(char16_t(u'9' - m % 10));
    });
    return c;
}

QString clsReferencia::strCaracterAleatorio()
{
    QString c = QStringLiteral("0");
    rt::ignoreErrors([&] {
        const int n = int(rnd() * 1000);
        const int k = int(rnd() * 100) % 10;
        if (k <= 6)
            c = strCaracterNumero(std::int16_t(n));
        else
            c = QChar(char16_t(u'0' + n % 10));
    });
    return c;
}

QString clsReferencia::strValor()
{
    const QDateTime ahora = m_Reloj();
    const QDate f = ahora.date();
    const QTime h = ahora.time();
    const QString y = strCaracterNumero(std::int16_t(f.year()));
    const QString mo = strCaracterNumero(std::int16_t(f.month()));
    const QString d = strCaracterNumero(std::int16_t(f.day()));
    const QString ho = strCaracterNumero(std::int16_t(h.hour()));
    const QString mi = strCaracterNumero(std::int16_t(h.minute()));
    const QString s = strCaracterNumero(std::int16_t(h.second()));
    QString sello = m_strPrefijo + s + ho + d + mo + mi + y;
    for (int i = 11; i <= m_intLongitud; ++i)
        sello += strCaracterAleatorio();
    return sello;
}
