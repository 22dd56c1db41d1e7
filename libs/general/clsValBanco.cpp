/*
 * Checks two kinds of number by form alone: a bank account in four parts, whose two check digits
 * are worked out again and compared, and an intra-community tax number, tested against the length
 * its country code asks for. The account setters pad their part with zeros first, since
 * booCalcularDC picks digits by position.
 */
#include "clsValBanco.h"

#include "runtime/Text.h"

#include <QStringList>

namespace {

// Only ASCII digits count, because the sums below subtract u'0' from the character.
bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

bool soloDigitos(const QString& s)
{
    // An empty part stays empty instead of turning into zeros, and so fails later.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!esDigito(c))
            return false;
    return true;
}

// A whole number is written with at least `ancho` digits: its own digits, without the
// leading zeros the text may carry, behind as many zeros as the width asks for. Anything
// else is kept as given (a part with a sign, a separator or a letter then fails the check
// digits).
QString conCeros(const QString& v, int ancho)
{
    if (!soloDigitos(v))
        return v;
    qsizetype ceros = 0;
    // Stops before the last digit so that "0" survives. With width 4, "00012" becomes "12" and
    // then "0012".
    while (ceros < v.size() - 1 && v[ceros] == u'0')
        ++ceros;
    const QString numero = v.mid(ceros);
    if (numero.size() >= ancho)
        return numero;
    return QString(ancho - numero.size(), u'0') + numero;
}

} // namespace

void clsValBanco::strEntidad(QString p_strValor) { m_strEntidad = conCeros(p_strValor, 4); }
void clsValBanco::strSucursal(QString p_strValor) { m_strSucursal = conCeros(p_strValor, 4); }
void clsValBanco::strDC(QString p_strValor) { m_strDC = conCeros(p_strValor, 2); }
void clsValBanco::strCuenta(QString p_strValor) { m_strCuenta = conCeros(p_strValor, 10); }

bool clsValBanco::booCalcularDC(QString& p_strDC) const
{
    p_strDC.clear();
    const QString oficina = (m_strEntidad + m_strSucursal).left(8);
    if (oficina.size() < 8 || m_strCuenta.size() < 10)
        return false;
    int suma1 = 0;
    for (int k = 1; k <= 8; ++k) {
        const QChar c = oficina[k - 1];
        if (!esDigito(c))
            return false;
        // The eight office digits take weights 2 to 9 of the table, as if two zeros stood before
        // them; the account's ten digits take 0 to 9.
        suma1 += (c.unicode() - u'0') * kPesos[k + 1];
    }
    int suma2 = 0;
    for (int k = 1; k <= 10; ++k) {
        const QChar c = m_strCuenta[k - 1];
        if (!esDigito(c))
            return false;
        suma2 += (c.unicode() - u'0') * kPesos[k - 1];
    }
    const auto digito = [](int suma) {
        // A sum of 24 leaves 2 and gives 9; 12 leaves 1, and the 10 becomes 1; 22 leaves 0, and
        // the 11 becomes 0.
        int d = 11 - suma % 11;
        if (d == 10) d = 1;
        if (d == 11) d = 0;
        return d;
    };
    p_strDC = QString::number(digito(suma1)) + QString::number(digito(suma2));
    return true;
}

bool clsValBanco::booValidar() const
{
    // A part longer than its width would be checked on cut or shifted digits.
    if (m_strEntidad.size() > 4 || m_strSucursal.size() > 4 || m_strDC.size() > 2 || m_strCuenta.size() > 10)
        return false;
    // All zeros would add up to 0 and match the check digits "00", so they are refused here.
    if (rt::val(m_strEntidad) == 0 || rt::val(m_strCuenta) == 0)
        return false;
    QString calculado;
    if (!booCalcularDC(calculado))
        return false;
    return calculado == m_strDC;
}

bool ClsValNifIntra::ComprobarNumeroNif(const QString& p_strNif, int p_intLongitud)
{
    int digitos = 0;
    for (QChar c : p_strNif) {
        if (!esDigito(c))
            return false;
        ++digitos;
    }
    // An empty text counts 0 digits, so it fails for any positive length.
    return digitos == p_intLongitud;
}

bool ClsValNifIntra::booValidarNifIntracomunitario() const
{
    const QString nif = rt::trim(m_strNifIntraComunitario);
    const QString pais = rt::trim(m_strCodPais);
    struct Regla {
        const char16_t* paises;
        int longitud;
        bool digitos;
    };
    // With digitos true the number must be all digits; otherwise only its length is tested.
    static const Regla kReglas[] = {
        {u"DK FI LU", 8, true},   {u"IE", 8, false},          {u"AT", 9, false},
        {u"DE BE EL PT", 9, true}, {u"FR", 11, false},         {u"IT", 11, true},
        {u"NL", 12, false},       {u"SE", 12, true},
    };
    if (pais.size() != 2)
        return false;
    if (pais == u"GB")
        return nif.size() == 5 || nif.size() == 9 || nif.size() == 12;
    for (const Regla& r : kReglas) {
        // Whole codes are compared, with letter case: "de" finds no rule and ends in false.
        if (!QString::fromUtf16(r.paises).split(u' ').contains(pais))
            continue;
        return r.digitos ? ComprobarNumeroNif(nif, r.longitud) : nif.size() == r.longitud;
    }
    return false;
}
