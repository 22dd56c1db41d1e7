// Arbitrary bytes as the page definitions (DEF_IMP.TXT): loaded, every page described and
// printed as a test page and as an empty page on a recording printer.
#include "ClsProcesadorImpresion.h"

#include "FuzzComun.h"

#include "printer/Printer.h"
#include "runtime/Collection.h"

#include <QDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString fichero = fuzz::escribir(QStringLiteral("DEF_IMP.TXT"), data, size);
    if (fichero.isEmpty())
        return 0;
    prn::setInstalledPrinterNames(QStringList{QStringLiteral("FUZZ")});
    prn::installPrinter(std::make_shared<prn::RecordingPrinter>(), QStringLiteral("FUZZ"));
    const QString wmf = fuzz::preparar().path() + "/_WMF";
    QDir().mkpath(wmf);
    {
        ClsProcesadorImpresion p;
        p.setStrRutaArchivo(wmf);
        if (p.booCargar(fichero)) {
            const rt::Collection vacio;
            for (std::int16_t i = 1; i <= p.lngNumPaginas() && i <= 50; ++i) {
                const QString codigo = p.strCodigoPagina(i);
                (void)p.strPaginaGrid(i);
                const std::int32_t campos = p.lngNumCampos(codigo);
                for (std::int32_t c = 1; c <= campos && c <= 200; ++c)
                    (void)p.strCamposGrid(codigo, c);
                p.ImprimirDePrueba(codigo);
                p.ImprimirPagina(vacio, codigo, QStringLiteral("Fuzz"), true);
            }
            p.FinalizarDocumento();
        }
    }
    prn::installPrinter(nullptr);
    return 0;
}
