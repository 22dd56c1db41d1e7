#pragma once
// The lines of a text file written on any system: a line ends at CR LF, at a lone CR or at a
// lone LF, and the end is not part of it. Each line is held up to a fixed size whatever the
// file holds (a file from outside may hold no line end at all); the rest of a longer line is
// read past and dropped. Reads in blocks.
#include <QByteArray>
#include <QIODevice>
#include <cstdint>

class LectorLineas {
public:
    // Bytes of a line that are kept.
    static constexpr qsizetype kMaxLinea = 1 << 20;

    // Reads from the device's current position on.
    explicit LectorLineas(QIODevice& dispositivo)
        : m_dev(dispositivo), m_inicio(dispositivo.pos()), m_siguiente(m_inicio)
    {
    }
    // The next line without its end; false at the end of the file. `consumidos` is the
    // number of bytes of the file the line took, its end included; `cortada` tells that the
    // line was longer than kMaxLinea.
    bool siguiente(QByteArray& linea, std::int64_t& consumidos, bool& cortada);
    // Where the line last read begins in the device, counted from 0.
    std::int64_t inicio() const { return m_inicio; }

private:
    bool llenar();
    void leer(QByteArray& linea, std::int64_t& consumidos, bool& cortada);
    QIODevice& m_dev;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    std::int64_t m_inicio = 0;
    std::int64_t m_siguiente = 0;  // where the next line begins
};
