#include "Simbolos.h"

#include "Dcl.h"
#include "ReadBarcode.h"

#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace pmsal {

QImage pagina(const QString& p_strPDF, int p_intPagina, const QString& p_strCarpeta)
{
    const QString base = p_strCarpeta + QStringLiteral("/pagina");
    const QString n = QString::number(p_intPagina);
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), n,
                                                   QStringLiteral("-l"), n, QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), p_strPDF, base});
    return QImage(base + QStringLiteral(".png"));
}

int leerSimbolos(const QString& p_strPDF, int p_intPagina, const QString& p_strCarpeta, QByteArray& p_Explotado)
{
    const QImage imagen = pagina(p_strPDF, p_intPagina, p_strCarpeta);
    EXPECT_FALSE(imagen.isNull());
    const QImage gris = imagen.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    ZXing::Results simbolos = ZXing::ReadBarcodes(
        {gris.constBits(), gris.width(), gris.height(), ZXing::ImageFormat::Lum, int(gris.bytesPerLine())}, hints);
    const int n = int(simbolos.size());
    std::vector<bool> vistos(std::size_t(n), false);
    for (const ZXing::Result& s : simbolos) {
        EXPECT_EQ(s.sequenceSize(), n);
        EXPECT_EQ(s.sequenceId(), simbolos.front().sequenceId());
        EXPECT_FALSE(s.sequenceId().empty());
        EXPECT_EQ(s.isLastInSequence(), s.sequenceIndex() == n - 1);
        if (s.sequenceIndex() >= 0 && s.sequenceIndex() < n)
            vistos[std::size_t(s.sequenceIndex())] = true;
    }
    EXPECT_EQ(std::count(vistos.begin(), vistos.end(), true), n);
    const ZXing::Result unido = ZXing::MergeStructuredAppendSequence(simbolos);
    p_Explotado.clear();
    EXPECT_EQ(dcl::explode(eouttest::bytesOf(unido), p_Explotado), 0);
    return n;
}

} // namespace pmsal
