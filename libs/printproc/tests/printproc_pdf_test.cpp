// Prints a page definition to PDF and checks, on the page rendered to pixels, that every
// field stands where its definition puts it.
#include "ClsProcesadorImpresion.h"
#include "PDF.h"
#include "printer/Printer.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <QScopeGuard>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
constexpr int kDpi = 100;
int px(int twips) { return twips * kDpi / 1440; }

// Bounding box of the dark pixels inside a window of the image.
QRect inkIn(const QImage& img, const QRect& window)
{
    QRect box;
    const QRect w = window.intersected(img.rect());
    for (int y = w.top(); y <= w.bottom(); ++y)
        for (int x = w.left(); x <= w.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage render(const QString& pdf, const QString& dir)
{
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(kDpi), "-png", "-f", "1", "-l", "1", pdf, dir + "/page"});
    p.waitForFinished(60000);
    for (const char* n : {"page-1.png", "page-01.png", "page-001.png"})
        if (QFile::exists(dir + "/" + QString::fromLatin1(n)))
            return QImage(dir + "/" + QString::fromLatin1(n));
    return {};
}
} // namespace

TEST(PaginasImpresionPdf, FieldsStandAtTheirPositionsOnTheRenderedPage)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    prn::setInstalledPrinterNames(QStringList{"PDF"});
    // Background: a frame 1 inch from the top-left corner, 1 x 0.5 inch, at 100 dpi.
    QImage fondo(827, 1169, QImage::Format_RGB32);
    fondo.setDotsPerMeterX(3937);
    fondo.setDotsPerMeterY(3937);
    fondo.fill(Qt::white);
    {
        QPainter pa(&fondo);
        pa.setPen(QPen(Qt::black, 2));
        pa.drawRect(100, 100, 100, 50);
    }
    ASSERT_TRUE(fondo.save(dir.filePath("FONDO.BMP"), "BMP"));
    QImage barras(60, 30, QImage::Format_RGB32);
    barras.fill(Qt::black);
    barras.setDotsPerMeterX(3937);
    barras.setDotsPerMeterY(3937);
    ASSERT_TRUE(barras.save(dir.filePath("barras.bmp"), "BMP"));
    {
        QFile f(dir.filePath("DEF_IMP.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("P@18801@Prueba@FONDO.BMP@S\r\n"
                "C@18801@4320@2880@@1@@@T@I@N@@@10@Texto@N\r\n"      // 3 inch down, 2 inch right
                "C@18801@7200@1440@@2@@@I@D@N@@@12@Importe@N\r\n"    // 5 inch down, 1 inch right
                "C@18801@10080@4320@@3@@@B@@N@@@0@Barras@N\r\n"     // 7 inch down, 3 inch right
                "C@18801@11520@1440@@4@@@T@@N@@@10@Fecha@N\r\n"      // 8 inch down, 1 inch right
                "C@18801@12960@2880@@5@@@B@@N@@@0@Codigo PDF417@N\r\n");  // 9 inch down, 2 inch right
    }
    const QString pdf = dir.filePath("hoja.pdf");
    prn::installPrinter(prn::pdfPrinter(pdf));
    rt::ScopedRecordingBoxes boxes;
    ClsProcesadorImpresion p;
    ASSERT_TRUE(p.booCargar(dir.filePath("DEF_IMP.TXT")));
    p.setStrRutaArchivo(dir.path());
    ASSERT_TRUE(p.booInicializarImpresora());
    rt::Collection d;
    d.add(QString("MMMMMMMMMM"), "K_1");
    d.add(QString("1.234,56"), "K_2");
    d.add(dir.filePath("barras.bmp"), "K_3");
    d.add(QString("31/12/2003"), "K_4");
    // A barcode image of the electronic output, as the print module hands it over.
    {
        QFile datos(dir.filePath("datos.txt"));
        ASSERT_TRUE(datos.open(QIODevice::WriteOnly));
        datos.write(QByteArray(600, 'A') + "\r\n" + QByteArray(600, 'B') + "\r\n");
    }
    clsPDF barcode;
    barcode.booBorrarBMPsCreados(false);
    barcode.strNF_Origen(dir.filePath("datos.txt"));
    ASSERT_TRUE(barcode.booGenerar()) << barcode.intError();
    ASSERT_TRUE(barcode.strNF_Bloque(1).has_value());
    d.add(*barcode.strNF_Bloque(1), "K_5");
    // The image is kept for the page, and goes with the test.
    const auto borrarImagen = qScopeGuard([imagen = *barcode.strNF_Bloque(1)] { QFile::remove(imagen); });
    p.ImprimirPagina(d, "18801", "Prueba");
    p.FinalizarDocumento();
    prn::installPrinter(nullptr);
    prn::setInstalledPrinterNames(std::nullopt);
    EXPECT_EQ(boxes->count(), 0u);
    ASSERT_TRUE(QFile::exists(pdf));

    const QImage page = render(pdf, dir.path());
    ASSERT_FALSE(page.isNull());
    page.save(QStringLiteral("printproc_pagina.png"));
    // The printable area starts at the page's margins: find the frame and measure from it.
    const QRect frame = inkIn(page, QRect(0, 0, 400, 400));
    ASSERT_TRUE(frame.isValid());
    const QPoint origin = frame.topLeft() - QPoint(100, 100);
    auto near = [](int a, int b, int tol) { return std::abs(a - b) <= tol; };
    // Text: its line's bottom lies about 171 twips below the field's Y.
    const QRect texto = inkIn(page, QRect(origin + QPoint(px(2880) - 10, px(4320) - 10), QSize(200, 40)));
    ASSERT_TRUE(texto.isValid());
    EXPECT_TRUE(near(texto.left(), origin.x() + px(2880), 3)) << texto.left();
    EXPECT_TRUE(near(texto.bottom(), origin.y() + px(4320 + 171), 4)) << texto.bottom();
    // Amount, right-aligned in 12 characters: its last digit ends where 12 characters end.
    const QRect importe = inkIn(page, QRect(origin + QPoint(px(1440) - 10, px(7200) - 10), QSize(250, 40)));
    ASSERT_TRUE(importe.isValid());
    EXPECT_GT(importe.left(), origin.x() + px(1440) + 20);  // four leading blanks
    // Bitmap field: 60 x 30 pixels at 100 dpi, placed at the text position of its field.
    const QRect bmp = inkIn(page, QRect(origin + QPoint(px(4320) - 10, px(10080) - 20), QSize(100, 80)));
    ASSERT_TRUE(bmp.isValid());
    EXPECT_TRUE(near(bmp.left(), origin.x() + px(4320), 2)) << bmp.left();
    EXPECT_TRUE(near(bmp.width(), 60, 2)) << bmp.width();
    EXPECT_TRUE(near(bmp.height(), 30, 2)) << bmp.height();
    const QRect fecha = inkIn(page, QRect(origin + QPoint(px(1440) - 10, px(11520) - 10), QSize(200, 40)));
    ASSERT_TRUE(fecha.isValid());
    EXPECT_TRUE(near(fecha.left(), origin.x() + px(1440), 3)) << fecha.left();
    const QRect codigo = inkIn(page, QRect(origin + QPoint(px(2880) - 10, px(12960) - 20), QSize(600, 300)));
    ASSERT_TRUE(codigo.isValid());
    EXPECT_TRUE(near(codigo.left(), origin.x() + px(2880), 3)) << codigo.left();
    EXPECT_GT(codigo.width(), 60);
}

TEST(PaginasImpresionPdf, DraftWatermarkOnlyWhenSet)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    prn::setInstalledPrinterNames(QStringList{"PDF"});
    QImage fondo(100, 100, QImage::Format_RGB32);
    fondo.setDotsPerMeterX(3937);
    fondo.setDotsPerMeterY(3937);
    fondo.fill(Qt::white);
    fondo.save(dir.filePath("F.BMP"), "BMP");
    QImage marca(200, 100, QImage::Format_RGB32);
    marca.setDotsPerMeterX(3937);
    marca.setDotsPerMeterY(3937);
    marca.fill(Qt::white);
    {
        QPainter pa(&marca);
        pa.fillRect(50, 25, 100, 50, Qt::gray);
    }
    marca.save(dir.filePath("XWBORRAD.BMP"), "BMP");
    {
        QFile f(dir.filePath("DEF_IMP.TXT"));
        f.open(QIODevice::WriteOnly);
        f.write("P@1@Prueba@F.BMP@S\r\n");
    }
    auto print = [&](bool watermark) {
        const QString pdf = dir.filePath(watermark ? "con.pdf" : "sin.pdf");
        prn::installPrinter(prn::pdfPrinter(pdf));
        ClsProcesadorImpresion p;
        p.booCargar(dir.filePath("DEF_IMP.TXT"));
        p.setStrRutaArchivo(dir.path());
        if (watermark)
            p.strBorradorWMF = dir.filePath("XWBORRAD.BMP");
        p.booInicializarImpresora();
        p.ImprimirPagina(rt::Collection(), "1", "t");
        p.FinalizarDocumento();
        prn::installPrinter(nullptr);
        QTemporaryDir out;
        return render(pdf, out.path());
    };
    const QImage sin = print(false);
    const QImage con = print(true);
    prn::setInstalledPrinterNames(std::nullopt);
    ASSERT_FALSE(sin.isNull());
    ASSERT_FALSE(con.isNull());
    con.save(QStringLiteral("printproc_borrador.png"));
    EXPECT_FALSE(inkIn(sin, sin.rect()).isValid());   // a blank form without the watermark
    // The grey block of the watermark at (4000, 7000) twips darkens the page there.
    auto grey = [&](const QImage& img, int tx, int ty) {
        int dark = 0;
        const QRect r(px(tx) + 50 + 30, px(ty) + 25 + 30, 20, 10);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) < 240)
                    ++dark;
        return dark;
    };
    EXPECT_GT(grey(con, 4000, 7000), 100);
    EXPECT_EQ(grey(sin, 4000, 7000), 0);
    EXPECT_TRUE(inkIn(con, QRect(0, 0, 600, 60)).isValid());  // "Ejemplar no válido ..." at the top
}
