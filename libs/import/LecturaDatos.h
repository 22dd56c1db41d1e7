#pragma once
// Reading a data file for import: lines that end at CR LF, a lone CR or a lone LF (files
// written on any system), each held up to a fixed size whatever the file holds, and the
// folding of a line to the character set of the filing host.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>

namespace importacion {

class LectorLineas {
public:
    // Bytes of a line that are kept; the rest of a longer line is read past and dropped.
    static constexpr qsizetype kMaxLinea = 1 << 20;

    explicit LectorLineas(QIODevice& dispositivo) : m_dev(dispositivo) {}
    // The next line without its end; false at the end of the file. `consumidos` is the
    // number of bytes of the file the line took, its end included; `cortada` tells that the
    // line was longer than kMaxLinea.
    bool siguiente(QByteArray& linea, std::int64_t& consumidos, bool& cortada);

private:
    bool llenar();
    QIODevice& m_dev;
    QByteArray m_buf;
    qsizetype m_pos = 0;
};

// True when the whole file is valid UTF-8 and holds at least one multi-byte sequence: such a
// file is read as UTF-8, any other one in its chosen 8-bit character set.
bool booFicheroUTF8(const QString& p_strFichero);

// Folds every character, by its ANSI code, to the host character set, keeping the length.
bool booConvertir_Cadena_HOST(QString& p_strCadena);

} // namespace importacion
