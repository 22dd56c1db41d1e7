// The diskette filing file of a declaration of 100,000 perceptors assembled from the
// declaration's saved lines and copied to its drive (a folder), beside a plain copy that
// reads the same lines and writes them to a file. Each repetition runs both, one after the
// other, and reports their times and the ratio of the two.
#include "clsDeclaracion.h"
#include "clsPresentacion.h"
#include "clsSalidas.h"

#include "GesMI_Mensajes.h"
#include "GesSalDat_FicherosSalida.h"

#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kPerceptores = 100000;

struct Montaje {
    rt::testing::ScratchFolders carpetas;
    clsPresentacion presentacion;
    clsSalidas salidas{carpetas.file(QStringLiteral("datos"))};
    GesMI::clsGestorMensajes mensajes;
    QString declaracion;

    Montaje()
    {
        mensajes.setStrFicheroMensajes(QStringLiteral(TESVA_PROGRAM_FOLDER "/ModImp/_PRN/MENSAJES.TXT"));
        mensajes.booCargarTabla();
        presentacion.objGestorMensajes = &mensajes;
        auto d = std::make_unique<clsDeclaracion>();
        d->objPresentacion = &presentacion;
        QStringList lineas{QStringLiteral("11882003B12345674") + QString(233, u' ')};
        for (int i = 0; i < kPerceptores; ++i)
            lineas << QStringLiteral("21882003B12345674%1").arg(i, 9, 10, QLatin1Char('0')) + QStringLiteral("GARCIA LOPEZ JUAN") +
                          QString(207, u' ');
        rt::writeLines(d->strFicheroDisco, lineas);
        declaracion = d->strFicheroDisco;
        presentacion.colDeclaraciones.push_back(std::move(d));
        salidas.setPresentacion(presentacion);
        QDir().mkpath(carpetas.file(QStringLiteral("disco")));
    }
};

double segundos(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void DisqueteFrenteACopiaSimple(benchmark::State& state)
{
    static Montaje m;
    double disquete = 0, simple = 0;
    for (auto _ : state) {
        simple += segundos([&] {
            QStringList lineas;
            rt::readLines(m.declaracion, lineas);
            rt::writeLines(m.carpetas.file(QStringLiteral("copia.txt")), lineas);
        });
        disquete += segundos([&] {
            QFile(m.presentacion.strFicheroDisco).remove();
            if (!m.salidas.booObtenerFicheroDisquette())
                state.SkipWithError("the diskette file was not assembled");
            GesSalDat::clsFicherosSalida salida;
            salida.strFicheroDisco = m.presentacion.strFicheroDisco;
            salida.strFicheroSalida = QStringLiteral("SE2003");
            salida.strIdioma = QStringLiteral("C");
            salida.m_GestorMensajes = &m.mensajes;
            std::int16_t discos = 0;
            if (!salida.booMostrar(discos, m.carpetas.file(QStringLiteral("disco"))))
                state.SkipWithError("the diskette file was not copied");
        });
    }
    const double n = double(state.iterations());
    state.counters["disquete_s"] = disquete / n;
    state.counters["simple_s"] = simple / n;
    state.counters["razon"] = simple > 0 ? disquete / simple : 0;
}

} // namespace

BENCHMARK(DisqueteFrenteACopiaSimple)->Unit(benchmark::kMillisecond)->Iterations(5);
