/*
 * Builds a file of fixed-width records, one declarant followed by the requested number of
 * perceptors, from a seeded random engine. escribirFichero drives it: Generador makes a perceptor,
 * Declarante adds it to the totals, and the line functions lay both out as text of
 * kLongitudRegistro characters. Perceptors are streamed rather than kept, so the totals are known
 * only at the end and the first record is filled in last. Amounts are whole cents.
 */
#include "GeneradorEscala.h"

#include "runtime/Text.h"

#include <QFile>
#include <QSaveFile>
#include <array>

namespace escala {

namespace {

// Parts of names with and without accented letters; three to four words a name.
const std::array<const char*, 16> kApellidos = {
    "GARCÍA", "IBÁÑEZ", "MUÑOZ", "ETXEBERRÍA", "LÓPEZ", "PEÑA", "NÚÑEZ", "ARANA",
    "URIARTE", "MARTÍNEZ", "GOIKOETXEA", "SÁNCHEZ", "ZUBIZARRETA", "ÁLVAREZ", "ORTIZ", "BEITIA"};
const std::array<const char*, 12> kNombres = {"JOSÉ", "MARÍA", "IÑAKI", "ANE", "JESÚS", "ÁNGELES",
                                              "JON", "AINHOA", "ANDRÉS", "MIREN", "JOSÉ LUIS", "INÉS"};

// Expects a non-negative value, since a minus sign would end up behind the padding zeros. A value
// wider than the field loses its last digits, because the justification truncates on the right.
QString numero(std::int64_t valor, int ancho)
{
    return QString::number(valor).rightJustified(ancho, QLatin1Char('0'), true);
}
QString texto(const QString& valor, int ancho)
{
    return valor.leftJustified(ancho, QLatin1Char(' '), true);
}
QString signo(std::int64_t valor)
{
    return valor < 0 ? QStringLiteral("N") : QStringLiteral(" ");
}
std::int64_t magnitud(std::int64_t valor)
{
    return valor < 0 ? -valor : valor;
}
// Cents of a percentage (in hundredths) of an amount in cents, half away from zero.
std::int64_t porcentaje(std::int64_t centimos, int centesimas)
{
    // 12345 cents at 1500 give 18,517,500, and adding 5000 before the division yields 1852. The
    // product needs 64 bits: the largest generated amount at 1500 passes 15,000,000,000.
    const std::int64_t p = magnitud(centimos) * centesimas;
    const std::int64_t r = (p + 5000) / 10000;
    return centimos < 0 ? -r : r;
}

} // namespace

void Declarante::sumar(const Perceptor& p)
{
    // A zero base counts as positive. Negative bases are summed as magnitudes: 12345 and -5000
    // leave basePositiva 12345 and baseNegativa 5000.
    if (p.base < 0) {
        ++negativos;
        baseNegativa += -p.base;
    } else {
        ++positivos;
        basePositiva += p.base;
    }
    retenciones += p.retenciones;
}

QChar letraNIF(std::uint32_t numero)
{
    // The remainder by 23 indexes this table, so its order matters: 12345678 leaves 14, which is
    // Z.
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QLatin1Char(letras[numero % 23]);
}

Generador::Generador(std::uint32_t semilla) : m_azar(semilla)
{
    // This takes the engine's first draw; the offset then shifts the whole number sequence for
    // this seed.
    m_desplazamiento = azar(90000000);
}

std::uint32_t Generador::azar(std::uint32_t limite)
{
    // The raw output of the engine, whose sequence the standard fixes (the distributions vary
    // between libraries).
    return std::uint32_t(m_azar() % limite);
}

// Each call advances both the position and the engine, so adding or removing a draw changes every
// later perceptor of the same seed. Numbers keep eight digits and repeat only after 90,000,000
// calls.
Perceptor Generador::siguiente()
{
    Perceptor p;
    // 7919 is prime to 90,000,000: position to number is one to one.
    const auto n = std::uint32_t(10000000 + (std::uint64_t(m_posicion) * 7919 + m_desplazamiento) % 90000000);
    ++m_posicion;
    p.nif = QString::number(n) + letraNIF(n);
    p.nombre = QString::fromUtf8(kApellidos[azar(kApellidos.size())]) + QLatin1Char(' ') +
               QString::fromUtf8(kApellidos[azar(kApellidos.size())]) + QLatin1Char(' ') +
               QString::fromUtf8(kNombres[azar(kNombres.size())]);
    p.modalidad = 1 + int(azar(2));
    const std::int64_t importe = 100 + azar(10000000);  // 1.00 to 100,000.99
    const bool negativo = azar(5) == 0;
    p.rendimientos = negativo ? -importe : importe;
    p.base = p.rendimientos;
    // A natural person with a positive base is withheld 15 %; a negative base, nothing.
    p.retencion = negativo ? 0 : 1500;
    p.retenciones = porcentaje(p.base, p.retencion);
    return p;
}

QString lineaDeclarante(const Declarante& d)
{
    QString l = QStringLiteral("11882003") + texto(d.nif, 9) + texto(d.nombre, 40) + QStringLiteral("D") +
                texto(d.telefono, 9) + texto(d.contacto, 40) + QStringLiteral("  ") + numero(0, 13) +
                numero(d.positivos, 9) + numero(d.basePositiva, 15) + numero(d.negativos, 9) +
                numero(d.baseNegativa, 15) + numero(d.retenciones, 15);
    return texto(l, kLongitudRegistro);
}

// Fields are placed purely by the widths before them, so changing one width moves all that follow.
// Signs occupy their own column ahead of the magnitude.
QString lineaPerceptor(const QString& nifDeclarante, const Perceptor& p)
{
    QString l = QStringLiteral("21882003") + texto(nifDeclarante, 9) + texto(p.nif, 9) + QString(9, QLatin1Char(' ')) +
                texto(p.nombre, 40) + QStringLiteral("48") + QString::number(p.modalidad) + signo(p.rendimientos) +
                numero(magnitud(p.rendimientos), 15) + QLatin1Char(' ') + numero(0, 15) + numero(0, 15) +
                signo(p.base) + numero(magnitud(p.base), 15) + numero(p.retencion, 5) +
                numero(magnitud(p.retenciones), 15) + numero(0, 4);
    return texto(l, kLongitudRegistro);
}

bool escribirFichero(const QString& ruta, std::int64_t perceptores, std::uint32_t semilla, QString* error,
                     const std::function<void(std::int64_t)>& avance)
{
    auto fallo = [&](const QString& motivo) {
        if (error)
            *error = motivo;
        return false;
    };
    if (perceptores < 0)
        return fallo(QStringLiteral("El número de perceptores no puede ser negativo."));
    // QSaveFile writes to a temporary file, so an existing file at ruta survives until commit
    // succeeds.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return fallo(QStringLiteral("No se pudo crear el fichero '%1': %2").arg(ruta, f.errorString()));
    Declarante d;
    const QByteArray fin("\r\n");
    // The declarant's record is written again over its place once the totals are known.
    const QByteArray hueco(kLongitudRegistro, ' ');
    bool ok = f.write(hueco + fin) == hueco.size() + fin.size();
    Generador g(semilla);
    QByteArray bloque;
    for (std::int64_t i = 0; ok && i < perceptores; ++i) {
        const Perceptor p = g.siguiente();
        d.sumar(p);
        bloque += rt::toAnsi(lineaPerceptor(d.nif, p));
        bloque += fin;
        // Writes go out in blocks of about 1 MiB; the second condition flushes the shorter last
        // one.
        if (bloque.size() >= (1 << 20) || i + 1 == perceptores) {
            ok = f.write(bloque) == bloque.size();
            bloque.clear();
            if (avance)
                avance(i + 1);
        }
    }
    const QByteArray cabecera = rt::toAnsi(lineaDeclarante(d));
    // The size check ensures the record exactly covers the placeholder, leaving the line end and
    // first perceptor intact.
    ok = ok && cabecera.size() == kLongitudRegistro && f.seek(0) && f.write(cabecera) == cabecera.size();
    if (!ok) {
        f.cancelWriting();
        return fallo(QStringLiteral("No se pudo escribir el fichero '%1': %2").arg(ruta, f.errorString()));
    }
    if (!f.commit())
        return fallo(QStringLiteral("No se pudo escribir el fichero '%1': %2").arg(ruta, f.errorString()));
    return true;
}

} // namespace escala
