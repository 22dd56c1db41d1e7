#pragma once
// Reads a PDF417 symbol from an image with the independent reader the tests use.
#include <QByteArray>
#include <QImage>

#include <ZXing/ReadBarcode.h>

namespace eouttest {

inline ZXing::Result readPdf417(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    return ZXing::ReadBarcode({img.constBits(), img.width(), img.height(), ZXing::ImageFormat::Lum,
                               int(img.bytesPerLine())},
                              hints);
}

inline QByteArray bytesOf(const ZXing::Result& r)
{
    return QByteArray(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(r.bytes().size()));
}

} // namespace eouttest
