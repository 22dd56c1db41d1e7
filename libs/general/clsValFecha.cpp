/*
 * Turns a typed date into day, month and year in one pass from left to right, then checks it
 * against the calendar and the allowed years. Assigning a value clears the old parts, runs
 * Analizar over the three parts in the order set by m_Formato and, if that succeeds,
 * Validar_Fecha. m_estado keeps two verdicts apart: the format flag opens the getters, the value
 * flag says that the date exists and is in range. So 31/02/2024 still gives out its parts, but
 * with code 14. Changing the separators, the order or a year limit analyses the stored text again.
 */
#include "clsValFecha.h"

#include "runtime/Error.h"

namespace {
// Only the ASCII digits count, where QChar::isDigit would also accept digits of other scripts.
bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }
}

clsValFecha::clsValFecha()
{
    Iniciar_Propiedades();
}

// A failure caught inside the class: the report, then code 100.
void clsValFecha::MostrarError(const QString& p_strTitulo)
{
    clsValidacion::MostrarError(p_strTitulo);
    m_estado.intError(100);
}

// The digit texts and counts must start empty, because the part readers append to them and stop at
// a maximum count. Leftovers would mix two dates.
void clsValFecha::Iniciar_Propiedades()
{
    m_booError = false;
    m_strDia.clear();
    m_strMes.clear();
    m_strAno.clear();
    m_intNum_Digitos_Dia = m_intNum_Digitos_Mes = m_intNum_Digitos_Ano = 0;
    m_intDia = m_intMes = m_intAno = 0;
    m_booHay_Separador = false;
    // What strSeparador gives for a date typed without one. The parser and separadorDe look at
    // m_booHay_Separador first and so do not use it as a separator.
    m_strSeparador = QStringLiteral("0");
    m_intAno_con_siglo = 0;
    m_strAno_con_Siglo.clear();
}

void clsValFecha::strValor(const QString& p_strValor)
{
    try {
        m_estado.strValor(p_strValor);
        // A value that m_estado reports as unset or unchanged is not parsed. A new run over the
        // same text goes through reanalizar, which sets the changed mark first.
        if (m_estado.booValor_Iniciado() && m_estado.booValor_Cambiado()) {
            Iniciar_Propiedades();
            if (Analizar())
                Validar_Fecha();
            m_estado.booValor_Cambiado(false);
        }
    } catch (...) {
        MostrarError(QStringLiteral("Let_strValor"));
    }
}

// Each reader takes a 1-based position and returns the one after what it consumed, or 0 once it
// has set its error code, so the chain stops at the first bad part. For 5/3/2024, day first, the
// positions are 3, 5 and 9.
bool clsValFecha::Analizar()
{
    try {
        if (!m_estado.booValor_Iniciado())
            return false;
        int pos = 0;
        switch (m_Formato) {
        case tipffDDMMAAAA:
            // The first part chooses the separator, the month may only repeat it, and the last
            // part accepts none.
            pos = Analizar_Dia(1, true);
            if (pos > 0) pos = Analizar_Mes(pos);
            if (pos > 0) pos = Analizar_Ano(pos, false);
            break;
        case tipffaaaammdd:
            // Read first, the year takes up to four digits, so a shorter one needs a separator
            // after it: 240503 is read as year 2405 and month 03, and the absent day gives code 1.
            pos = Analizar_Ano(1, true);
            if (pos > 0) pos = Analizar_Mes(pos);
            if (pos > 0) pos = Analizar_Dia(pos, false);
            break;
        default:
            return false;
        }
        if (pos == 0)
            return false;
        // A complete reading ends one past the last character. In 01/01/20245 the year stops after
        // four digits, the position stays at 11 on the extra digit, and the length of 11 gives
        // code 4.
        if (pos <= m_estado.strValor().size()) {
            m_estado.intError(4);
            return false;
        }
        m_estado.booFormato_Correcto(true);
        Asignar_Siglo_Ano();
        return true;
    } catch (...) {
        MostrarError(QStringLiteral("[ValFecha]Analizar"));
        return false;
    }
}

// The day or the year, from `inicio`; the first part of either order may end with a separator.
int clsValFecha::Analizar_Parte(Parte parte, int inicio, bool conSeparador)
{
    const bool dia = parte == Parte::Dia;
    try {
        const QString v = m_estado.strValor();
        const int maximo = dia ? 2 : 4;
        QString& digitos = dia ? m_strDia : m_strAno;
        std::int16_t& cuenta = dia ? m_intNum_Digitos_Dia : m_intNum_Digitos_Ano;
        bool fallo = false;
        int i = inicio;
        // The loop ends at the end of the text, at a digit beyond the maximum, which is left for
        // the next part, or at a non-digit, which is a separator to skip or a failure. That is how
        // 050324 splits by width and 5/3/24 by separator.
        while (i <= v.size()) {
            const QChar c = v[i - 1];
            if (esDigito(c)) {
                if (cuenta >= maximo)
                    break;
                digitos += c;
                ++cuenta;
                ++i;
                continue;
            }
            // An empty list of valid separators lets any non-digit through. The character is
            // remembered because Analizar_Mes compares the next separator with it.
            if (conSeparador && (m_strSeparadores_Validos.isEmpty() || m_strSeparadores_Validos.contains(c))) {
                m_booHay_Separador = true;
                m_strSeparador = QString(c);
                ++i;
            } else {
                fallo = true;
                m_booError = true;
            }
            break;
        }
        // A part without digits fails even when a separator was read, so /5/2024 gives code 1.
        if (cuenta == 0 || fallo) {
            m_estado.intError(dia ? 1 : 3);
            return 0;
        }
        (dia ? m_intDia : m_intAno) = std::int16_t(digitos.toInt());
        return i;
    } catch (...) {
        MostrarError(dia ? QStringLiteral("[ValFecha]Analizar_Dia") : QStringLiteral("[ValFecha]Analizar_Ano"));
        return 0;
    }
}

// The separator after the month is optional once it has two digits, so 05/0324 is accepted. It
// must be the one found after the first part: 05-03/24 fails with code 2, and so does 0503/24,
// where none was recorded.
int clsValFecha::Analizar_Mes(int inicio)
{
    try {
        const QString v = m_estado.strValor();
        bool fallo = false;
        int i = inicio;
        while (i <= v.size()) {
            const QChar c = v[i - 1];
            if (esDigito(c)) {
                if (m_intNum_Digitos_Mes >= 2)
                    break;
                m_strMes += c;
                ++m_intNum_Digitos_Mes;
                ++i;
                continue;
            }
            if (m_booHay_Separador && QString(c) == m_strSeparador) {
                ++i;
            } else {
                fallo = true;
                m_booError = true;
            }
            break;
        }
        if (m_intNum_Digitos_Mes == 0 || fallo) {
            m_estado.intError(2);
            return 0;
        }
        m_intMes = std::int16_t(m_strMes.toInt());
        return i;
    } catch (...) {
        MostrarError(QStringLiteral("[ValFecha]Analizar_Mes"));
        return 0;
    }
}

// The number of digits typed decides the century, not the value alone: 4 gives 2004, 04 gives 1904
// and 004 gives 2004. The number and the text are built side by side and must agree.
void clsValFecha::Asignar_Siglo_Ano()
{
    try {
        const int a = m_intAno;
        switch (m_intNum_Digitos_Ano) {
        case 1:
            m_intAno_con_siglo = std::int16_t(a + 2000);
            m_strAno_con_Siglo = QStringLiteral("200") + m_strAno;
            break;
        case 2:
            // 00 to 03 go to the 2000s and 04 to 99 to the 1900s, so 24 becomes 1924.
            if (a <= 3) {
                m_intAno_con_siglo = std::int16_t(a + 2000);
                m_strAno_con_Siglo = QStringLiteral("20") + m_strAno;
            } else {
                m_intAno_con_siglo = std::int16_t(a + 1900);
                m_strAno_con_Siglo = QStringLiteral("19") + m_strAno;
            }
            break;
        case 3:
            // Only the millennium is absent here: 499 becomes 2499 and 500 becomes 1500, which
            // keeps the results within the default year limits.
            if (a <= 499) {
                m_intAno_con_siglo = std::int16_t(a + 2000);
                m_strAno_con_Siglo = QStringLiteral("2") + m_strAno;
            } else {
                m_intAno_con_siglo = std::int16_t(a + 1000);
                m_strAno_con_Siglo = QStringLiteral("1") + m_strAno;
            }
            break;
        default:
            // Four digits stand as typed, so 0024 is the year 24 and later fails the lower limit
            // with code 13.
            m_intAno_con_siglo = std::int16_t(a);
            m_strAno_con_Siglo = m_strAno;
            break;
        }
    } catch (...) {
        MostrarError(QStringLiteral("Asignar_Siglo_Ano"));
    }
}

// The Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool clsValFecha::booAno_Bisiesto(int p_intAno)
{
    if (p_intAno == 0)
        return false;
    return (p_intAno % 4 == 0 && p_intAno % 100 != 0) || p_intAno % 400 == 0;
}

// The first check that fails sets the code and ends the run, so the order decides which code a
// date with several faults gets.
bool clsValFecha::Validar_Fecha()
{
    // One letter per month from January, S where the month has 31 days.
    static const QString kMeses31 = QStringLiteral("SNSNSNSSNSNS");
    try {
        if (m_intDia < 1 || m_intDia > 31) { m_estado.intError(10); return false; }
        if (m_intMes < 1 || m_intMes > 12) { m_estado.intError(11); return false; }
        if (m_intAno_con_siglo > m_intAno_Mayor_Valido) { m_estado.intError(12); return false; }
        if (m_intAno_con_siglo < m_intAno_Menor_Valido) { m_estado.intError(13); return false; }
        // The index is valid only because the month was checked above. 31 February stops here with
        // code 14, so the February test below only meets day 30.
        if (m_intDia == 31 && kMeses31[m_intMes - 1] != u'S') { m_estado.intError(14); return false; }
        if (m_intMes == 2) {
            if (m_intDia >= 30) { m_estado.intError(15); return false; }
            // Uses the completed year: 29/02/00 is tested as 2000 and passes, while 29/02/1900
            // gives code 16.
            if (m_intDia == 29 && !booAno_Bisiesto(m_intAno_con_siglo)) { m_estado.intError(16); return false; }
        }
        m_estado.booValor_Correcto(true);
        return true;
    } catch (...) {
        return false;
    }
}

// The text is the same as before, so the changed mark is set by hand to get it past the test in
// strValor. With no value assigned there is nothing to redo.
void clsValFecha::reanalizar()
{
    if (m_estado.booValor_Iniciado()) {
        m_estado.booValor_Cambiado(true);
        strValor(m_estado.strValor());
    }
}

void clsValFecha::strSeparadores_Validos(const QString& p_strSeparadores)
{
    if (p_strSeparadores == m_strSeparadores_Validos)
        return;
    m_strSeparadores_Validos = p_strSeparadores;
    reanalizar();
}

void clsValFecha::Formato(tipFormatoFecha p_Formato)
{
    if (p_Formato == m_Formato)
        return;
    m_Formato = p_Formato;
    reanalizar();
}

// A limit outside 1500 to 2500, or not above the lower limit, is ignored without an error code. To
// move the range from 1900-1950 to 2000-2050, raise the upper limit first, since 2000 would be
// refused as a lower limit.
void clsValFecha::intAno_Mayor_Valido(std::int16_t p_intAno)
{
    if (p_intAno < 1500 || p_intAno > 2500 || p_intAno == m_intAno_Mayor_Valido || p_intAno <= m_intAno_Menor_Valido)
        return;
    m_intAno_Mayor_Valido = p_intAno;
    reanalizar();
}

// Has to stay strictly below the upper limit, so the range never turns round or shrinks to one
// year.
void clsValFecha::intAno_Menor_Valido(std::int16_t p_intAno)
{
    if (p_intAno < 1500 || p_intAno > 2500 || p_intAno == m_intAno_Menor_Valido || p_intAno >= m_intAno_Mayor_Valido)
        return;
    m_intAno_Menor_Valido = p_intAno;
    reanalizar();
}

// Results, given out only while the format is correct.
std::int16_t clsValFecha::intDia() const { return booFmt_Correcto() ? m_intDia : 0; }
std::int16_t clsValFecha::intMes() const { return booFmt_Correcto() ? m_intMes : 0; }
std::int16_t clsValFecha::intAno() const { return booFmt_Correcto() ? m_intAno : 0; }
std::int16_t clsValFecha::intAno_con_siglo() const { return booFmt_Correcto() ? m_intAno_con_siglo : 0; }
std::int16_t clsValFecha::intNum_Digitos_Dia() const { return booFmt_Correcto() ? m_intNum_Digitos_Dia : 0; }
std::int16_t clsValFecha::intNum_Digitos_Mes() const { return booFmt_Correcto() ? m_intNum_Digitos_Mes : 0; }
std::int16_t clsValFecha::intNum_Digitos_Ano() const { return booFmt_Correcto() ? m_intNum_Digitos_Ano : 0; }
QString clsValFecha::strDia() const { return booFmt_Correcto() ? m_strDia : QString(); }
QString clsValFecha::strMes() const { return booFmt_Correcto() ? m_strMes : QString(); }
QString clsValFecha::strAno() const { return booFmt_Correcto() ? m_strAno : QString(); }
bool clsValFecha::booHay_Separador() const { return booFmt_Correcto() && m_booHay_Separador; }
QString clsValFecha::strSeparador() const { return booFmt_Correcto() ? m_strSeparador : QString(); }
QString clsValFecha::strAno_con_Siglo() const { return booFmt_Correcto() ? m_strAno_con_Siglo : QString(); }
QString clsValFecha::strAno_aaaa() const { return strAno_con_Siglo(); }
// Cut from the completed year and not from the typed digits, so a year typed as 4 gives 04.
QString clsValFecha::strAno_aa() const { return strAno_con_Siglo().right(2); }

QString clsValFecha::strDia_dd() const
{
    if (!booFmt_Correcto()) return {};
    return m_intNum_Digitos_Dia == 1 ? QStringLiteral("0") + m_strDia : m_strDia;
}

QString clsValFecha::strMes_mm() const
{
    if (!booFmt_Correcto()) return {};
    return m_intNum_Digitos_Mes == 1 ? QStringLiteral("0") + m_strMes : m_strMes;
}

// Reads the fields directly, so callers check the format first. With no argument, 5-3-2001 keeps
// its dash and 05032001 gets a slash.
QString clsValFecha::separadorDe(const QString& p_strSeparador) const
{
    if (!p_strSeparador.isEmpty() && p_strSeparador.front() != u' ')
        return p_strSeparador.left(1);
    return m_booHay_Separador ? m_strSeparador : QStringLiteral("/");
}

QString clsValFecha::strFecha_ddmmaa() const
{
    return booFmt_Correcto() ? strDia_dd() + strMes_mm() + strAno_aa() : QString();
}

QString clsValFecha::strFecha_ddmmaaaa() const
{
    return booFmt_Correcto() ? strDia_dd() + strMes_mm() + strAno_aaaa() : QString();
}

rt::Variant clsValFecha::strFecha_aammdd() const
{
    if (!booFmt_Correcto()) return {};
    return rt::Variant(strAno_aa() + strMes_mm() + strDia_dd());
}

QString clsValFecha::strFecha_aaaammdd() const
{
    return booFmt_Correcto() ? strAno_aaaa() + strMes_mm() + strDia_dd() : QString();
}

QString clsValFecha::strFechaS_ddmmaa(const QString& p_strSeparador) const
{
    if (!booFmt_Correcto()) return {};
    const QString s = separadorDe(p_strSeparador);
    return strDia_dd() + s + strMes_mm() + s + strAno_aa();
}

QString clsValFecha::strFechaS_ddmmaaaa(const QString& p_strSeparador) const
{
    if (!booFmt_Correcto()) return {};
    const QString s = separadorDe(p_strSeparador);
    return strDia_dd() + s + strMes_mm() + s + strAno_aaaa();
}

QString clsValFecha::strFechaS_aammdd(const QString& p_strSeparador) const
{
    if (!booFmt_Correcto()) return {};
    const QString s = separadorDe(p_strSeparador);
    return strAno_aa() + s + strMes_mm() + s + strDia_dd();
}

QString clsValFecha::strFechaS_aaaammdd(const QString& p_strSeparador) const
{
    if (!booFmt_Correcto()) return {};
    const QString s = separadorDe(p_strSeparador);
    return strAno_aaaa() + s + strMes_mm() + s + strDia_dd();
}

// Writes the date in the order it is read in: 5/3/24 gives 05031924 when the day comes first and
// 20050324 when the year does.
QString clsValFecha::strFecha() const
{
    switch (m_Formato) {
    case tipffDDMMAAAA: return strFecha_ddmmaaaa();
    case tipffaaaammdd: return strFecha_aaaammdd();
    default: return {};
    }
}

QString clsValFecha::strFechaS() const
{
    switch (m_Formato) {
    case tipffDDMMAAAA: return strFechaS_ddmmaaaa();
    case tipffaaaammdd: return strFechaS_aaaammdd();
    default: return {};
    }
}
