// Every page of DEF_IMP.TXT printed to PDF through the print processor with sample values
// in every field, as the print module fills them, and rendered to PNG for a person to look at
// (build/data/ModImp/tests/pages/<page>.png).
#include "ClsProcesadorImpresion.h"
#include "GesMI_InterfazAlmac.h"
#include "PDF.h"
#include "clsgestorObjetos.h"

#include "printer/Printer.h"
#include "runtime/Amount.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString kModImp = QStringLiteral(TESVA_MODIMP_DIR);

// A value that fills the property's room on the form: the widest text its length allows.
rt::Variant muestra(const clsgestorObjetos& g, const QString& objeto, const QString& propiedad)
{
    const int n = std::max(1, int(g.lngNumero(objeto, propiedad)));
    const QString tipo = g.strTipoMemoria(objeto, propiedad);
    if (tipo == u"CUR")
        return g.strTipoDato(objeto, propiedad) == u"IMPORTE" ? *rt::Amount::parse(QStringLiteral("1234567890123.45"))
                                                              : rt::Amount::fromInt(15);
    if (tipo == u"LNG")
        return std::int32_t(n >= 9 ? 999999999 : std::pow(10, n) - 1);
    if (n == 1)
        return QStringLiteral("X");
    static const QString texto = QStringLiteral("ITURRIBIDE ETXEBERRIA, MIKEL ANDER - COMERCIAL ORBELDIA S.A.");
    return texto.left(std::min<int>(n, texto.size()));
}

struct Pagina {
    const char* codigo;
    std::vector<const char*> objetos;
};

TEST(ModImpPages, EveryPagePrintsWithItsValuesAndRendersForALook)
{
    GesMI::clsInterfazAlmac almacen;
    almacen.setStrFicheroObjetos(kModImp + QStringLiteral("/_PRN/OBJ_OBJ.TXT"));
    almacen.setStrFicheroPropiedades(kModImp + QStringLiteral("/_PRN/OBJ_PRO.TXT"));
    clsgestorObjetos g;
    ASSERT_TRUE(g.booCargarGestorObjetos(almacen));

    QTemporaryDir dir;
    // Barcode images as the electronic output draws them from a declaration's barcode lines.
    QStringList barras;
    {
        QFile datos(dir.filePath(QStringLiteral("registros.txt")));
        ASSERT_TRUE(datos.open(QIODevice::WriteOnly));
        // Perceptor lines whose names and amounts vary, so that the compressed data fills
        // several blocks.
        std::uint32_t semilla = 188;
        auto siguiente = [&] { return semilla = semilla * 1103515245u + 12345u; };
        for (int i = 0; i < 4; ++i) {
            QByteArray linea("2");
            while (linea.size() < 150)
                linea += char('A' + (siguiente() >> 16) % 26);
            while (linea.size() < 250)
                linea += char('0' + (siguiente() >> 16) % 10);
            datos.write(linea + "\r\n");
        }
    }
    clsPDF pdf417;
    pdf417.booBorrarBMPsCreados(false);
    pdf417.strNF_Origen(dir.filePath(QStringLiteral("registros.txt")));
    ASSERT_TRUE(pdf417.booGenerar()) << pdf417.intError();
    for (std::int16_t i = 1; i <= pdf417.intNum_Bloques(); ++i)
        barras << *pdf417.strNF_Bloque(i);
    // The images are kept for the pages, and go with the test.
    const auto borrarImagenes = qScopeGuard([&barras] {
        for (const QString& f : std::as_const(barras))
            QFile::remove(f);
    });

    const std::vector<Pagina> paginas = {
        {"18811", {"PRESENTADOR", "DEC_188"}},
        {"18801", {"RETENEDOR", "DEC_188", "PDF188", "PRESENTADOR"}},
        {"18802", {"RETENEDOR", "DEC_188", "PDF188", "PRESENTADOR"}},
        {"18803", {"PRESENTADOR", "OTROS"}},
        {"18804", {"RETENEDOR", "OTROS"}},
        {"18805", {"INTERNET"}},
        {"18801B", {"RETENEDOR", "DEC_188"}},
    };
    // One folder per locale run: the test runs twice at once (plain and under the second locale).
    const QString salida = QStringLiteral(TESVA_MODIMP_PNG_DIR) + u'/' + qEnvironmentVariable("LC_ALL", QStringLiteral("C"));
    QDir().mkpath(salida);
    const bool hayPdftoppm = !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
    for (Pagina pg : paginas) {
        SCOPED_TRACE(pg.codigo);
        // The declaration once more as a draft prints it, under the watermark.
        const bool borrador = qstrcmp(pg.codigo, "18801B") == 0;
        if (borrador)
            pg.codigo = "18801";
        const QString nombre = QString::fromLatin1(borrador ? "18801_borrador" : pg.codigo);
        rt::ScopedRecordingBoxes boxes;
        rt::Collection mac;
        for (const char* o : pg.objetos) {
            rt::Collection valores;
            ASSERT_TRUE(g.booCrearObjeto(o, valores));
            rt::Collection nombres;
            g.ObtenerListaPropiedades(o, nombres);
            int imagen = 0;
            for (const auto& v : nombres) {
                const QString p = v.toText();
                rt::Variant valor = qstrcmp(o, "PDF188") == 0
                                        ? rt::Variant(barras[imagen++ % barras.size()])
                                        : muestra(g, o, p);
                ASSERT_TRUE(g.AsignarValor(o, p, valor, valores)) << p.toStdString();
            }
            ASSERT_TRUE(g.booObtenerMAC_IMP(valores, o, mac));
        }
        const QString fichero = salida + u'/' + nombre + QStringLiteral(".pdf");
        QFile::remove(fichero);
        prn::installPrinter(prn::pdfPrinter(fichero));
        ClsProcesadorImpresion p;
        ASSERT_TRUE(p.booCargar(kModImp + QStringLiteral("/_PRN/DEF_IMP.TXT")));
        p.setStrRutaArchivo(kModImp + QStringLiteral("/_WMF"));
        if (borrador)
            p.strBorradorWMF = kModImp + QStringLiteral("/_WMF/XWBORRAD.BMP");
        p.ImprimirPagina(mac, pg.codigo, QStringLiteral("Modelo 188"));
        p.FinalizarDocumento();
        prn::installPrinter(nullptr);
        EXPECT_EQ(boxes->texts(), QStringList());
        ASSERT_TRUE(QFileInfo(fichero).size() > 0);
        if (hayPdftoppm) {
            const QString png = salida + u'/' + nombre;
            EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                         QStringLiteral("-singlefile"), fichero, png}),
                      0);
            EXPECT_FALSE(QImage(png + QStringLiteral(".png")).isNull());
        }
    }
}

} // namespace
