#pragma once
// The two options every scale benchmark takes besides Google Benchmark's, read the same way by
// each: --n=<perceptors> (how many perceptors it works with; at least 1) and --dir=<folder>
// (where it keeps its files).
#include <QString>
#include <cstdint>

namespace escala {

struct Opciones {
    std::int64_t n = 1000000;
    QString dir;               // the benchmark's own default when not given
};

// Takes --n= and --dir= out of argv (argc shrinks, argv[argc] is null) into o, leaving the rest
// for Google Benchmark. False, with a message on stderr, when --n= is not a whole number from 1
// to maximo.
bool leerOpciones(int& argc, char** argv, Opciones& o, std::int64_t maximo = INT64_MAX);

} // namespace escala
