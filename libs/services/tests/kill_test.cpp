// Kill safety of the diskette volume writer: a kill never leaves a set of volumes that looks
// whole but mixes two runs, and the next run leaves exactly its own volumes, no work file.
#include "GesMI_Mensajes.h"
#include "GesPro_Progreso.h"
#include "GesSalDat_FicherosSalida.h"
#include "KillSweep.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GesSalDat;
namespace ks = rt::testing::killsafety;

namespace {

// A filing file of `registros` records of the letter `letra`.
void fichero(const QString& ruta, int registros, char letra)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray linea = QByteArray(clsFicherosSalida::kLongitudRegistro, letra) + "\r\n";
    for (int i = 0; i < registros; ++i)
        f.write(linea);
}

bool generar(const QString& filing, const QString& disco)
{
    GesMI::clsGestorMensajes mensajes;
    mensajes.setStrFicheroMensajes(QStringLiteral(TESVA_TEST_DATA_DIR "/tests/data/MENSAJES_SALIDA.TXT"));
    GesPro::clsGestorProgreso progreso;
    if (!mensajes.booCargarTabla())
        return false;
    clsFicherosSalida s;
    s.m_GestorMensajes = &mensajes;
    s.m_GestorProgreso = &progreso;
    s.strFicheroDisco = filing;
    s.strFicheroSalida = "SE2003";
    s.strIdioma = "C";
    std::int16_t discos = 0;
    return s.booMostrar(discos, disco);
}

void childVolumenes(const QString& folder)
{
    ks::arm();
    EXPECT_TRUE(generar(folder + "/filing.tmp", folder + "/disco"));
    ks::disarm();
}
KILL_CHILD(Volumenes)

// The files of the drive's folder: name -> the letter of the run that wrote it.
QMap<QString, char> disco(const QString& folder)
{
    QMap<QString, char> r;
    const QDir d(folder + "/disco");
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(d.filePath(n));
        const QByteArray primero = f.open(QIODevice::ReadOnly) ? f.read(1) : QByteArray();
        r[n] = primero.isEmpty() ? '?' : primero[0];
    }
    return r;
}

QString texto(const QMap<QString, char>& m)
{
    QStringList r;
    for (auto it = m.begin(); it != m.end(); ++it)
        r << it.key() + "=" + QChar(it.value());
    return r.join(' ');
}

} // namespace

TEST(KillSweep, DisketteVolumesNeverMixTwoRuns)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("w");
    // Before: a one-volume run ("a") and a four-volume run ("b") in the drive; the new run
    // ("n") has three volumes.
    const QMap<QString, char> antes = {{"SE2003", 'a'}, {"SE2003.001", 'b'}, {"SE2003.002", 'b'},
                                       {"SE2003.003", 'b'}, {"SE2003.004", 'b'}};
    const QMap<QString, char> despues = {{"SE2003.001", 'n'}, {"SE2003.002", 'n'}, {"SE2003.003", 'n'}};
    ks::Options o;
    o.gtestFilter = "KillChild.Volumenes";
    o.folder = folder;
    o.litter = {"disco/.*"};  // judged below
    o.tail = 8;               // the volumes taking the earlier ones' place
    o.prepare = [&] {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + "/disco");
        for (auto it = antes.begin(); it != antes.end(); ++it) {
            QFile f(folder + "/disco/" + it.key());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(clsFicherosSalida::kLongitudRegistro, it.value()) + "\r\n");
        }
        fichero(folder + "/filing.tmp", 12000, 'n');
    };
    int incompletos = 0, conRestos = 0;
    o.afterKill = [&]() -> QString {
        QMap<QString, char> ahora = disco(folder);
        QMap<QString, char> volumenes;
        for (auto it = ahora.begin(); it != ahora.end(); ++it)
            if (it.key() == "SE2003" || QRegularExpression("^SE2003\\.\\d{3}$").match(it.key()).hasMatch())
                volumenes[it.key()] = it.value();
        if (volumenes.size() != ahora.size())
            ++conRestos;
        const bool pareceEntero = volumenes.contains("SE2003") || volumenes.contains("SE2003.001");
        QSet<char> vueltas;
        for (char c : volumenes)
            vueltas.insert(c);
        if (volumenes != antes && volumenes != despues) {
            if (!pareceEntero)
                ++incompletos;
            else if (vueltas.size() > 1 || vueltas.contains('n'))
                return "a set that looks whole mixes runs: " + texto(ahora);
        }
        // The next run: exactly its own volumes, no work file of the stopped one.
        fichero(folder + "/siguiente.tmp", 8000, 'z');
        if (!generar(folder + "/siguiente.tmp", folder + "/disco"))
            return "the next run failed";
        const QMap<QString, char> siguiente = {{"SE2003.001", 'z'}, {"SE2003.002", 'z'}};
        if (disco(folder) != siguiente)
            return "after the next run the drive holds " + texto(disco(folder));
        return {};
    };
    rt::ScopedRecordingBoxes cajas;
    ks::expectSound(ks::sweep(o));
    std::printf("%d kills left an incomplete set, %d left work files (gone after the next run)\n", incompletos,
                conRestos);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}
