// The print module's shipped files as the build writes them: each loads through the manager
// that reads it, recording no box, and the files agree with one another; broken copies fail.
#include "ModImpChecker.h"

#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The build's files, or those of another ModImp folder named by TESVA_MODIMP_DIR.
const QString kModImp = qEnvironmentVariable("TESVA_MODIMP_DIR", QStringLiteral(TESVA_MODIMP_DIR));
const QString kFuentes = QStringLiteral(TESVA_MODIMP_SOURCE_DIR);

QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void copiarCarpeta(const QString& origen, const QString& destino)
{
    QDirIterator it(origen, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString d = destino + f.mid(origen.size());
        QDir().mkpath(QFileInfo(d).path());
        QFile::copy(f, d);
    }
}

int generar(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral(TESVA_MODIMP_GEN), argumentos);
    if (!p.waitForFinished(120000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(ModImpData, EveryFileLoadsThroughItsManagerWithoutABoxAndTheFilesAgree)
{
    modimp::Comprobador c(kModImp);
    EXPECT_EQ(c.objetos(), QStringList());
    EXPECT_EQ(c.mensajes(), QStringList());
    EXPECT_EQ(c.parametros(), QStringList());
    EXPECT_EQ(c.listas(), QStringList());
    EXPECT_EQ(c.formatos(), QStringList());
    EXPECT_EQ(c.xml(), QStringList());
    EXPECT_EQ(c.paginas(), QStringList());
    EXPECT_EQ(c.cajas(), QStringList());
}

TEST(ModImpData, TextFilesAreWindows1252WithCrLfAndSayWhatTheirSourcesSay)
{
    QDir fuentes(kFuentes + QStringLiteral("/_PRN"));
    const QStringList nombres = fuentes.entryList(QDir::Files);
    ASSERT_TRUE(nombres.contains(QStringLiteral("MENSAJES.TXT")));
    for (const QString& n : nombres) {
        const QString texto = QString::fromUtf8(contenido(fuentes.filePath(n)));
        QStringList lineas = texto.split(u'\n');
        if (lineas.last().isEmpty())
            lineas.removeLast();
        QByteArray esperado;
        for (QString l : lineas) {
            if (l.endsWith(u'\r'))
                l.chop(1);
            esperado += rt::toAnsi(l) + "\r\n";
        }
        const QByteArray escrito = contenido(kModImp + QStringLiteral("/_PRN/") + n);
        EXPECT_EQ(escrito, esperado) << n.toStdString();
        EXPECT_EQ(escrito.count('\n'), escrito.count("\r\n")) << n.toStdString();
    }
    // Letters outside ASCII reach the file as their Windows-1252 bytes.
    EXPECT_TRUE(contenido(kModImp + QStringLiteral("/_PRN/MENSAJES.TXT")).contains("Declaraci\xf3n"));
}

TEST(ModImpData, TheBuilderRefusesWhatTheCodePageLacksAndRendersTheSameBytesAgain)
{
    QTemporaryDir dir;
    const QString fuente = dir.filePath(QStringLiteral("MAL.TXT"));
    ASSERT_TRUE(escribir(fuente, QStringLiteral("001|MEN|Bien|Ongi\n002|MEN|Ωmega|Omega\n").toUtf8()));
    EXPECT_NE(generar({QStringLiteral("text"), fuente, dir.filePath(QStringLiteral("SALIDA.TXT"))}), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("SALIDA.TXT"))));

    for (const QString& dibujo : {QStringLiteral("XWBORRAD"), QStringLiteral("F18805")}) {
        const QString bmp = dir.filePath(dibujo + QStringLiteral(".BMP"));
        ASSERT_EQ(generar({QStringLiteral("bitmap"), kFuentes + QStringLiteral("/_WMF/") + dibujo + QStringLiteral(".svg"),
                           bmp, QStringLiteral("150")}),
                  0);
        EXPECT_EQ(contenido(bmp), contenido(kModImp + QStringLiteral("/_WMF/") + dibujo + QStringLiteral(".BMP")))
            << dibujo.toStdString();
    }
}

struct Rotura {
    const char* nombre;
    const char* fichero;
    std::function<QByteArray(QByteArray)> cambio;
    std::function<QStringList(modimp::Comprobador&)> comprobar;
    const char* titulo;  // the box the loader shows, or nullptr when the checker alone finds it
};

QByteArray cambiarLinea(QByteArray b, const QByteArray& empieza, const std::function<QByteArray(QByteArray)>& f)
{
    QList<QByteArray> lineas = b.split('\n');
    for (QByteArray& l : lineas)
        if (l.startsWith(empieza)) {
            l = f(l.chopped(1)) + '\r';
            break;
        }
    return lineas.join('\n');
}

QByteArray columna(const QByteArray& linea, int n, const QByteArray& valor)
{
    QList<QByteArray> c = linea.split('|');
    c[n - 1] = valor;
    return c.join('|');
}

TEST(ModImpData, BrokenCopiesFail)
{
    const std::vector<Rotura> casos = {
        {"an empty line in MENSAJES.TXT", "MENSAJES.TXT",
         [](QByteArray b) { return b.insert(b.indexOf("\r\n") + 2, "\r\n"); },
         [](modimp::Comprobador& c) { return c.mensajes(); }, "Cargar Tabla"},
        {"a duplicate box number in OBJ_PRO.TXT", "OBJ_PRO.TXT",
         [](QByteArray b) {
             return cambiarLinea(b, "PERCEPTOR|", [](QByteArray l) { return columna(l, 12, "2"); });
         },
         [](modimp::Comprobador& c) { return c.objetos(); }, "Agregar Indice"},
        {"an empty NUM in OBJ_PRO.TXT", "OBJ_PRO.TXT",
         [](QByteArray b) {
             return cambiarLinea(b, "RETENEDOR|", [](QByteArray l) { return columna(l, 9, ""); });
         },
         [](modimp::Comprobador& c) { return c.objetos(); }, "Longitud del campo"},
        {"two kinds sharing a counter on one page", "OBJ_PRO.TXT",
         [](QByteArray b) {
             return cambiarLinea(b, "PDF188|", [](QByteArray l) { return columna(l, 11, "103"); });
         },
         [](modimp::Comprobador& c) { return c.objetos(); }, "Obtener MAC"},
        {"a gap in PROVINCIAS.TXT", "PROVINCIAS.TXT",
         [](QByteArray b) {
             const int at = b.indexOf("17|");
             return b.remove(at, b.indexOf('\n', at) + 1 - at);
         },
         [](modimp::Comprobador& c) { return c.listas(); }, nullptr},
        {"a defining field in F_LOG.TXT", "F_LOG.TXT",
         [](QByteArray b) {
             return cambiarLinea(b, "ERROR|0|TIPO_ERROR", [](QByteArray l) { return columna(columna(l, 6, "GRV"), 7, "S"); });
         },
         [](modimp::Comprobador& c) { return c.formatos(); }, nullptr},
        {"a barcode field fed by no property", "F_PDF.TXT",
         [](QByteArray b) {
             return cambiarLinea(b, "2|218|", [](QByteArray l) { return columna(l, 2, "299"); });
         },
         [](modimp::Comprobador& c) { return c.formatos(); }, nullptr},
        {"an element of the Internet file that a block lacks", "F_XML.TXT",
         [](QByteArray b) { return b + "RP|TOT_PER_POS|150||DEC_188|TOT_PER_POS|S|S|NUM|9\r\n"; },
         [](modimp::Comprobador& c) { return c.xml(); }, nullptr},
        {"a page without its background", "DEF_IMP.TXT",
         [](QByteArray b) { return b.replace("F18803.BMP", "NOHAY.BMP"); },
         [](modimp::Comprobador& c) { return c.paginas(); }, nullptr},
    };
    for (const Rotura& r : casos) {
        SCOPED_TRACE(r.nombre);
        QTemporaryDir dir;
        copiarCarpeta(kModImp, dir.path());
        const QString f = dir.path() + QStringLiteral("/_PRN/") + r.fichero;
        const QByteArray antes = contenido(f);
        const QByteArray despues = r.cambio(antes);
        ASSERT_NE(antes, despues);
        ASSERT_TRUE(escribir(f, despues));
        modimp::Comprobador c(dir.path());
        EXPECT_FALSE(r.comprobar(c).isEmpty());
        if (r.titulo) {
            const QString titulo = QString::fromLatin1(r.titulo) + QStringLiteral(": ");
            EXPECT_TRUE(std::any_of(c.cajas().begin(), c.cajas().end(),
                                    [&](const QString& caja) { return caja.startsWith(titulo); }))
                << c.cajas().join(" / ").toStdString();
        }
    }
}

} // namespace

namespace {

TEST(ModImpData, TheHelpPagesAreThereInBothLanguages)
{
    // The main program opens <program folder>/_html/Normativa_<language>.HTML, the language as given.
    for (const char* idioma : {"C", "E"}) {
        const QString ruta = QStringLiteral(TESVA_PROGRAM_DIR "/_html/Normativa_%1.HTML").arg(QLatin1String(idioma));
        const QByteArray pagina = contenido(ruta);
        EXPECT_TRUE(pagina.startsWith("<!DOCTYPE html>")) << ruta.toStdString();
        EXPECT_TRUE(pagina.contains(idioma[0] == 'C' ? "lang=\"es\"" : "lang=\"eu\"")) << ruta.toStdString();
        EXPECT_TRUE(pagina.trimmed().endsWith("</html>")) << ruta.toStdString();
    }
}

} // namespace
