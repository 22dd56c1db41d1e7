// Arbitrary bytes as the parameter definitions (PAR_ENTRADA.TXT) and, after a line "@@@",
// the parameter file given on the command line: both loaded, validated and every parameter
// read, the printers being a fixed list.
#include "GesMI_Parametros.h"

#include "FuzzComun.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool impresoras = [] {
        GesMI::Impresoras::fijar([] { return QStringList{QStringLiteral("FUZZ"), QStringLiteral("HP LaserJet")}; },
                                 [] { return QStringLiteral("FUZZ"); });
        return true;
    }();
    (void)impresoras;
    const QList<QByteArray> p = fuzz::partes(data, size, 2);
    const QString definiciones = fuzz::escribir(QStringLiteral("PAR_ENTRADA.TXT"), p[0]);
    const QString parametros = fuzz::escribir(QStringLiteral("PARAMETROS.INI"), p[1]);
    if (definiciones.isEmpty() || parametros.isEmpty())
        return 0;
    GesMI::clsGestorParametros g;
    // A missing window stands for a user who cancels.
    g.mostrarVentana = [](GesMI::frmCargarParametros&) {};
    if (!g.booCargar_FicConfiguracion(definiciones))
        return 0;
    bool aceptado = false;
    if (!g.booCargar_FicParametros(parametros, aceptado))
        return 0;
    QString error;
    (void)g.booValidarParametros(error);
    (void)g.BooKdv();
    for (std::int16_t i = 1; i <= g.colDefiniciones().count() + 1; ++i) {
        const QString nombre = g.strParametroCont(i);
        (void)g.strParametro(nombre);
        try {
            (void)g.lngParametro(nombre);
        } catch (...) {
        }
    }
    for (const char* n : {"F_DATOS", "F_ERRORES", "COP_INT", "IDIOMA", "IMPRESORA", "NO_EXISTE"})
        (void)g.strParametro(QString::fromLatin1(n));
    return 0;
}
