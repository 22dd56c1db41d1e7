#pragma once
// A seeded generator of import files in the published record layout: one declarant (record
// of type 1) and as many perceptors (records of type 2) as asked, each with a valid NIF of a
// natural person, a name of three or more words with accented letters and amounts of either
// sign that pass the rules of the return. The same seed gives the same file byte for byte.
#include <QString>
#include <cstdint>
#include <functional>
#include <random>

namespace escala {

// Length of every record of the layout, without its line end.
inline constexpr int kLongitudRegistro = 250;

struct Perceptor {
    QString nif;
    QString nombre;
    int modalidad = 1;
    std::int64_t rendimientos = 0;  // cents, below zero for a negative return
    std::int64_t base = 0;          // base of withholdings, cents (same sign)
    int retencion = 0;              // percentage in hundredths: 1500 is 15.00 %
    std::int64_t retenciones = 0;   // withholdings, cents
};

struct Declarante {
    QString nif = QStringLiteral("A48000012");
    QString nombre = QStringLiteral("CONSTRUCCIONES ÁLAVA Y NÚÑEZ SA");
    QString telefono = QStringLiteral("944000000");
    QString contacto = QStringLiteral("ARANA ETXEBERRÍA ANE");
    std::int64_t positivos = 0, negativos = 0;            // number of perceptors by sign of the base
    std::int64_t basePositiva = 0, baseNegativa = 0;      // cents; the negative one as a magnitude
    std::int64_t retenciones = 0;                         // cents
    void sumar(const Perceptor& p);
};

class Generador {
public:
    explicit Generador(std::uint32_t semilla);
    // The perceptor of the next position (0, 1, 2, ...): every NIF differs from the others of
    // the first 90,000,000 positions.
    Perceptor siguiente();

private:
    std::uint32_t azar(std::uint32_t limite);
    std::mt19937 m_azar;
    std::uint32_t m_desplazamiento;
    std::int64_t m_posicion = 0;
};

// The check letter of a natural person's NIF of eight digits.
QChar letraNIF(std::uint32_t numero);

// The records as they stand in the file (kLongitudRegistro characters each).
QString lineaDeclarante(const Declarante& d);
QString lineaPerceptor(const QString& nifDeclarante, const Perceptor& p);

// Writes the file (Windows-1252, CR LF): the declarant first, with the totals of its
// perceptors, then the perceptors in the order of the generator. `avance` is told the number
// of perceptors written now and then. False, with the reason in `error`, when the file cannot
// be written; nothing is left of a file that failed.
bool escribirFichero(const QString& ruta, std::int64_t perceptores, std::uint32_t semilla, QString* error = nullptr,
                     const std::function<void(std::int64_t)>& avance = {});

} // namespace escala
