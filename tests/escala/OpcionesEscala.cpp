/*
 * Takes the two shared options out of the command line, closing the gaps in place so that the
 * other arguments keep their order.
 */
#include "OpcionesEscala.h"

#include <QByteArray>
#include <cstdio>
#include <cstring>

namespace escala {

bool leerOpciones(int& argc, char** argv, Opciones& o, std::int64_t maximo)
{
    int resto = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--n=", 4) == 0) {
            bool ok = false;
            // An empty value or trailing text, as in --n=12x, leaves ok false.
            o.n = QByteArray(argv[i] + 4).toLongLong(&ok);
            if (!ok || o.n < 1 || o.n > maximo) {
                if (maximo == INT64_MAX)
                    std::fprintf(stderr, "escala: --n= debe ser un número de perceptores de al menos 1\n");
                else
                    std::fprintf(stderr, "escala: --n= debe ser un número de perceptores de 1 a %lld\n",
                                 static_cast<long long>(maximo));
                return false;
            }
        } else if (std::strncmp(argv[i], "--dir=", 6) == 0) {
            o.dir = QString::fromLocal8Bit(argv[i] + 6);
        } else {
            // resto never passes i, so no unread argument is overwritten.
            argv[resto++] = argv[i];
        }
    }
    argc = resto;
    argv[argc] = nullptr;
    return true;
}

} // namespace escala
