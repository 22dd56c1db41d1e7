/*
 * Checks a Spanish tax number by computing its control character from the digits and comparing it
 * with the last character typed. Asignar_Valor normalises the text, Analizar tries the shapes that
 * the mode allows (0 either, 1 natural person, 2 legal person), and Validar makes the comparison.
 * The analysis leaves the expected control characters, a person flag and a mark for the first
 * letter; the kind queries read the flag and the mark together. With m_booDesconocido set, an
 * assigned value is accepted whatever its shape.
 */
#include "clsValNIF.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

namespace {

// The place of a character in its list is also the place of its mark in m_strMarcasTipo. The 0
// stands for any leading digit.
const QString kLetrasPF = QStringLiteral("0KLXTMW");
const QString kLetrasPJ = QStringLiteral("ABCDEFGHNPQSW");
const QString kControlPF = QStringLiteral("RWAGMYFPDXBNJZSQVHLCKET");
const QString kControlPJ = QStringLiteral("JABCDEFGHI");

bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// A reference is returned, so the unknown kind needs a static empty string that outlives the call.
// No letter is found in it, which callers see as position 0.
const QString& letrasDe(const QString& tipo)
{
    static const QString none;
    if (tipo == u"PF") return kLetrasPF;
    if (tipo == u"PJ") return kLetrasPJ;
    return none;
}

// Positions are 1-based with both ends included, and one past the end of the text counts as a
// failure.
bool todoDigitos(const QString& v, int desde, int hasta)
{
    for (int i = desde; i <= hasta; ++i)
        if (i > v.size() || !esDigito(v[i - 1]))
            return false;
    return true;
}

} // namespace

// The number of the caught error, cut to 16 bits, becomes the error code in place of the small
// codes of the analysis.
void clsValNIF::MostrarError(const QString& p_strProcedimiento)
{
    const rt::CaughtError e = rt::currentError();
    clsValidacion::MostrarError(QStringLiteral("[ValNif] ") + p_strProcedimiento);
    m_estado.intError(std::int16_t(e.number));
}

void clsValNIF::Asignar_Valor(const QString& p_strValor, std::int16_t p_intModo)
{
    try {
        QString v = rt::ucase(rt::trim(p_strValor));
        // Zeros go in front of the digits but after a leading letter: 1234Z becomes 00001234Z and
        // B1234 becomes B00001234. The lower bound protects front and back from an empty text, the
        // upper one keeps the count of zeros positive or zero.
        if (!m_booDesconocido && m_booAutoFormato && v.size() >= 1 && v.size() <= 8) {
            const bool primero = esDigito(v.front());
            const bool ultimo = esDigito(v.back());
            if (primero && ultimo)
                v = QString(8 - v.size(), u'0') + v;
            else if (primero)
                v = QString(9 - v.size(), u'0') + v;
            else
                v = v.left(1) + QString(9 - v.size(), u'0') + v.mid(1);
        }
        m_estado.strValor(v);
        if (m_estado.booValor_Cambiado() && m_estado.booValor_Iniciado()) {
            // The analysis only ever sets these flags to true, and one path leaves the control
            // digit unset, so results of the previous value must go first.
            m_booPJ = false;
            m_booPF = false;
            m_strLetra_Control.clear();
            m_strDigito_Control.clear();
            if (Analizar(p_intModo))
                Validar(p_intModo);
            m_estado.booValor_Cambiado(false);
        }
    } catch (...) {
        MostrarError(QStringLiteral("Asignar_Valor"));
    }
}

bool clsValNIF::Analizar(std::int16_t p_intModo)
{
    try {
        if (!m_estado.booValor_Iniciado())
            return false;
        const auto comoNif = [this] {
            if (AnalizarComoNif()) {
                m_estado.booFormato_Correcto(true);
                m_booPF = true;
                return true;
            }
            return false;
        };
        const auto comoCif = [this] {
            if (AnalizarComoCif()) {
                m_estado.booFormato_Correcto(true);
                m_booPJ = true;
                return true;
            }
            return false;
        };
        // W is in both letter lists. In mode 0 the natural person is tried first, so a well-formed
        // W value is taken as one, and only mode 2 reads it as a legal person.
        switch (p_intModo) {
        case 0:
            if (!comoNif())
                comoCif();
            break;
        case 1:
            comoNif();
            break;
        case 2:
            comoCif();
            break;
        default:
            break;
        }
        // Applies even when both shapes failed; then neither person flag is set and the kind
        // queries answer false.
        if (m_booDesconocido)
            m_estado.booFormato_Correcto(true);
        return m_estado.booFormato_Correcto();
    } catch (...) {
        MostrarError(QStringLiteral("Analizar"));
        return false;
    }
}

bool clsValNIF::AnalizarComoNif()
{
    try {
        const QString v = m_estado.strValor();
        if (v.size() > 9) { m_estado.intError(1); return false; }
        if (v.size() < 9) { m_estado.intError(2); return false; }
        QChar c = v.front();
        // Every leading digit is treated as 0, the one entry for digits in kLetrasPF. The original
        // text in v keeps the real digit for the sum.
        if (esDigito(c))
            c = u'0';
        if (intMarcarTipo(QStringLiteral("PF"), c) == 0) { m_estado.intError(4); return false; }
        // The number starts at the first character, or at the second after a kind letter. The
        // ninth character is not tested here, only compared in Validar.
        const int s = (c == u'0') ? 1 : 2;
        if (!todoDigitos(v, s, 8)) { m_estado.intError(5); return false; }
        // Every number, 0 and 1 included, has its letter: the remainder 0 selects the last one.
        const qint64 n = v.mid(s - 1, 8 - s + 1).toLongLong();
        // The table starts at remainder 1. 12345678 leaves 14 and gets Z; X1234567 drops its X,
        // leaves 19 and gets L.
        int r = int(n % 23);
        if (r == 0)
            r = 23;
        m_strLetra_Control = kControlPF.mid(r - 1, 1);
        return true;
    } catch (...) {
        MostrarError(QStringLiteral("AnalizarComoNif"));
        return false;
    }
}

bool clsValNIF::AnalizarComoCif()
{
    try {
        const QString v = m_estado.strValor();
        if (v.size() > 9) { m_estado.intError(1); return false; }
        if (v.size() < 9) { m_estado.intError(2); return false; }
        const QChar c = v.front();
        if (esDigito(c)) { m_estado.intError(3); return false; }
        if (intMarcarTipo(QStringLiteral("PJ"), c) == 0) { m_estado.intError(4); return false; }
        if (!todoDigitos(v, 2, 8)) { m_estado.intError(5); return false; }
        int suma = 0;
        // Here k is both the index in v and the 1-based place of the digit, as the letter fills
        // index 0. Digits in odd places are doubled and the digits of the result added. For
        // 1234567 that is 2+6+1+5 plus 2+4+6, or 26, so the control digit is 4 and the letter D.
        for (int k = 1; k <= 7; ++k) {
            const int d = v[k].unicode() - u'0';
            if (k % 2 == 0) {
                suma += d;
            } else {
                const int doble = d * 2;
                suma += doble / 10 + doble % 10;
            }
        }
        int digito = 10 - suma % 10;
        // A sum ending in 0 gives 10, which has to become 0 to stay a single digit and a valid
        // index, here for J.
        if (digito == 10)
            digito = 0;
        // With N the digit stays empty and cannot equal the last character, so only the letter is
        // accepted.
        if (c != u'N')
            m_strDigito_Control = QString::number(digito);
        m_strLetra_Control = kControlPJ.mid(digito, 1);
        return true;
    } catch (...) {
        MostrarError(QStringLiteral("AnalizarComoCif"));
        return false;
    }
}

bool clsValNIF::Validar(std::int16_t p_intModo)
{
    try {
        if (!m_estado.booValor_Iniciado() || !booFmt_Correcto())
            return false;
        const QString z = m_estado.strValor().right(1);
        if ((p_intModo == 0 || p_intModo == 1) && booPF() && m_strLetra_Control == z)
            m_estado.booValor_Correcto(true);
        if ((p_intModo == 0 || p_intModo == 2) && booPJ()) {
            // P, Q and S need the letter; the other kinds, N apart, may use either form. A12345674
            // and A1234567D are both correct, but of the same digits with P only P1234567D is. A
            // mismatch sets no error code.
            if (m_strDigito_Control == z && !booPJOrganismoEstatalLocal())
                m_estado.booValor_Correcto(true);
            else if (m_strLetra_Control == z)
                m_estado.booValor_Correcto(true);
        }
        if (m_booDesconocido)
            m_estado.booValor_Correcto(true);
        return m_estado.booValor_Correcto();
    } catch (...) {
        MostrarError(QStringLiteral("Validar"));
        return false;
    }
}

// Rebuilds the whole row, so at most one mark exists and a second attempt replaces that of the
// first. The 15 blanks are more than either list needs. Returns the 1-based place, or 0 for a
// letter that is not in the list.
std::int16_t clsValNIF::intMarcarTipo(const QString& p_strTipo, QChar p_chrPrimero)
{
    m_strMarcasTipo = QString(15, u' ');
    const int p = int(letrasDe(p_strTipo).indexOf(p_chrPrimero)) + 1;
    if (p > 0)
        m_strMarcasTipo[p - 1] = u'X';
    return std::int16_t(p);
}

// Both kinds share the same row: a mark in place 4 means X for a natural person and D for a legal
// one. The person flag at the end tells them apart.
bool clsValNIF::booEsTipo(const QString& p_strTipo, QChar p_chrPrimero) const
{
    const int p = int(letrasDe(p_strTipo).indexOf(p_chrPrimero)) + 1;
    // The row is empty until a first analysis, so its size is tested before it is indexed.
    if (p == 0 || p > m_strMarcasTipo.size() || m_strMarcasTipo[p - 1] != u'X')
        return false;
    return p_strTipo == u"PF" ? booPF() : booPJ();
}

// The setting affects both the padding and the verdict, so a stored value is analysed again at
// once, as either kind.
void clsValNIF::booDesconocido(bool p_booDesconocido)
{
    if (p_booDesconocido == m_booDesconocido)
        return;
    m_booDesconocido = p_booDesconocido;
    if (m_estado.booValor_Iniciado()) {
        m_estado.booValor_Cambiado(true);
        Asignar_Valor(m_estado.strValor(), 0);
    }
}

bool clsValNIF::booPFNormal() const { return booEsTipo(QStringLiteral("PF"), u'0'); }
bool clsValNIF::booPFMenorDeEdad() const { return booEsTipo(QStringLiteral("PF"), u'K'); }
bool clsValNIF::booPFResidenteEnExtranjero() const { return booEsTipo(QStringLiteral("PF"), u'L'); }
bool clsValNIF::booPFExtranjeroConNie() const { return booEsTipo(QStringLiteral("PF"), u'X'); }
bool clsValNIF::booPFExtranjeroConNieNoResidente() const { return booEsTipo(QStringLiteral("PF"), u'M'); }
bool clsValNIF::booPFExtranjeroSinNie() const { return booEsTipo(QStringLiteral("PF"), u'T'); }
bool clsValNIF::booPFProvisionalKdv() const { return booEsTipo(QStringLiteral("PF"), u'W'); }
bool clsValNIF::booPJSociedadAnonima() const { return booEsTipo(QStringLiteral("PJ"), u'A'); }
bool clsValNIF::booPJSociedadLimitada() const { return booEsTipo(QStringLiteral("PJ"), u'B'); }
bool clsValNIF::booPJSociedadColectiva() const { return booEsTipo(QStringLiteral("PJ"), u'C'); }
bool clsValNIF::booPJSociedadComanditaria() const { return booEsTipo(QStringLiteral("PJ"), u'D'); }
bool clsValNIF::booPJComunidadDeBienes() const { return booEsTipo(QStringLiteral("PJ"), u'E'); }
bool clsValNIF::booPJSociedadCooperativa() const { return booEsTipo(QStringLiteral("PJ"), u'F'); }
bool clsValNIF::booPJAsociacion() const { return booEsTipo(QStringLiteral("PJ"), u'G'); }
bool clsValNIF::booPJComunidadDePropietarios() const { return booEsTipo(QStringLiteral("PJ"), u'H'); }
bool clsValNIF::booPJEntidadNoResidente() const { return booEsTipo(QStringLiteral("PJ"), u'N'); }
bool clsValNIF::booPJCorporacionLocal() const { return booEsTipo(QStringLiteral("PJ"), u'P'); }
bool clsValNIF::booPJOrganismoAutonomo() const { return booEsTipo(QStringLiteral("PJ"), u'Q'); }
bool clsValNIF::booPJOrganoDeLaAdministracion() const { return booEsTipo(QStringLiteral("PJ"), u'S'); }
// The kinds for which Validar refuses a control digit.
bool clsValNIF::booPJOrganismoEstatalLocal() const
{
    return booPJCorporacionLocal() || booPJOrganismoAutonomo() || booPJOrganoDeLaAdministracion();
}
bool clsValNIF::booPJProvisionalKdv() const { return booEsTipo(QStringLiteral("PJ"), u'W'); }
