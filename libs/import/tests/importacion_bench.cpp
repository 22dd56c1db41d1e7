// Importing 100,000 perceptors of one declarant through the processing and import steps,
// with an importer that stores each group into a fresh SQLite database inside one
// transaction, beside a plain SQLite bulk insert of the same rows (prepared statement, one
// transaction). Both run in every iteration, one after the other; the counters give the
// records per second, the ratio of the two times and the peak memory above the idle program.
#include "ModeloAvance.h"
#include "ProcesoImportacion.h"
#include "clsGesImportacion.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kPerceptores = 100000;

long kilobytesHWM()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}
long kilobytesRSS()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}
void reiniciarHWM()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The host's part: one transaction for the whole step, one prepared insert per group.
class ImportadorSQLite : public IImportador {
public:
    explicit ImportadorSQLite(const QString& ruta)
    {
        sqlite3_open(ruta.toUtf8().constData(), &m_db);
        sqlite3_exec(m_db, "CREATE TABLE PERCEPTOR (NIF_RET TEXT, NIF TEXT, NOMBRE TEXT, IMPORTE TEXT)", nullptr,
                     nullptr, nullptr);
        sqlite3_prepare_v2(m_db, "INSERT INTO PERCEPTOR VALUES (?,?,?,?)", -1, &m_ins, nullptr);
    }
    ~ImportadorSQLite() override
    {
        sqlite3_finalize(m_ins);
        sqlite3_close(m_db);
    }
    void AntesDeImportar() override { sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr); }
    void DespuesDeImportar() override { sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); }
    void AgregarNoImportable(const QString&, const QString&, const QString&, const QString&,
                             clsGesImportacion&) override {}
    bool booIdentificarRegistrosEspeciales(const QString&, QString&, bool, const QString&) override { return true; }
    bool booImportar(rt::Collection& datos, const QString& objeto, rt::Collection&, QString&, bool&, bool, bool,
                     rt::Collection&) override
    {
        if (objeto != QLatin1String("PERCEPTOR"))
            return true;
        auto p = datos.object<rt::Collection>(objeto);
        const QByteArray v[] = {p->item(QStringLiteral("K_203")).toText().trimmed().toUtf8(),
                                p->item(QStringLiteral("K_205")).toText().trimmed().toUtf8(),
                                p->item(QStringLiteral("K_207")).toText().trimmed().toUtf8(),
                                p->item(QStringLiteral("K_211")).toText().trimmed().toUtf8()};
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_text(m_ins, i + 1, v[i].constData(), int(v[i].size()), SQLITE_TRANSIENT);
        sqlite3_step(m_ins);
        sqlite3_reset(m_ins);
        return true;
    }
    bool booRechazarTodo() const override { return false; }
    void setBooRechazarTodo(bool) override {}
    bool booValidar(rt::Collection& datos, const QString& objeto, clsGesImportacion&, const QString&, const QString&,
                    bool&, bool&) override
    {
        return datos.contains(objeto);
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_ins = nullptr;
};

QString linea(char tipo, const QString& cuerpo) { return (QString(QLatin1Char(tipo)) + "1882003" + cuerpo).leftJustified(250); }

void BM_Importar100000Perceptores(benchmark::State& state)
{
    QTemporaryDir dir;
    rt::folders::setOverride(rt::folders::Kind::Data, dir.path());
    const QString fichero = dir.path() + "/datos.txt";
    QStringList nifs, nombres, importes;
    {
        QFile f(fichero);
        f.open(QIODevice::WriteOnly);
        f.write(rt::toAnsi(linea('1', "A1234567BEMPRESA") + "\r\n"));
        for (int i = 0; i < kPerceptores; ++i) {
            const QString nif = QStringLiteral("%1Z").arg(i, 8, 10, QLatin1Char('0'));
            nifs << nif;
            nombres << QStringLiteral("PERCEPTOR %1").arg(i);
            importes << QStringLiteral("%1").arg(i * 7, 15, 10, QLatin1Char('0'));
            // NIF_DECLARANTE, NIF_PERCEPTOR, NIF_REPRESENTANTE, NOMBRE (40), PROVINCIA 2, MODALIDAD 1,
            // SIGNO 1, RDTOS 15.
            f.write(rt::toAnsi(linea('2', "A1234567B" + nif + QString(9, ' ') + nombres.last().leftJustified(40) +
                                              "481 " + importes.last()) +
                               "\r\n"));
        }
    }
    const double tamanoFichero = double(QFileInfo(fichero).size());
    clsGesImportacion gestor;
    gestor.StrFicheroINI = dir.path() + "/g.ini";
    gestor.booInicializar(QStringLiteral(TESVA_PROGRAM_DIR "/TESVA_BDL.MDB"));
    gestor.booAgregarFormato("GAZ2002", QStringLiteral(TESVA_PROGRAM_DIR "/ModImp/_PRN/F_ENT.TXT"), "F", false);
    double segImportar = 0, segBase = 0, memoria = 0;
    int vuelta = 0;
    for (auto _ : state) {
        ++vuelta;
        // The plain bulk insert.
        QElapsedTimer t;
        t.start();
        {
            sqlite3* db = nullptr;
            sqlite3_open((dir.path() + QStringLiteral("/base%1.db").arg(vuelta)).toUtf8().constData(), &db);
            sqlite3_exec(db, "CREATE TABLE PERCEPTOR (NIF_RET TEXT, NIF TEXT, NOMBRE TEXT, IMPORTE TEXT)", nullptr,
                         nullptr, nullptr);
            sqlite3_stmt* ins = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO PERCEPTOR VALUES (?,?,?,?)", -1, &ins, nullptr);
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < kPerceptores; ++i) {
                const QByteArray v[] = {"A1234567B", nifs[i].toUtf8(), nombres[i].toUtf8(), importes[i].toUtf8()};
                for (int k = 0; k < 4; ++k)
                    sqlite3_bind_text(ins, k + 1, v[k].constData(), int(v[k].size()), SQLITE_TRANSIENT);
                sqlite3_step(ins);
                sqlite3_reset(ins);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_finalize(ins);
            sqlite3_close(db);
        }
        segBase += t.nsecsElapsed() / 1e9;

        // The import, steps 1 to 3, into a fresh database.
        auto imp = std::make_shared<ImportadorSQLite>(dir.path() + QStringLiteral("/imp%1.db").arg(vuelta));
        gestor.objAppImportacion = imp;
        const long reposo = kilobytesRSS();
        reiniciarHWM();
        t.restart();
        {
            importacion::ProcesoImportacion p(gestor);
            p.fabricaAvance = [] { return std::make_unique<ModeloAvance>(); };
            p.eventos = [] {};
            p.intFormato = 0;
            p.strFichero = fichero;
            p.chkDatos = {1, 1, 0};
            p.CargarEntidadesProceso();
            p.ProcesarFichero(false);
            if (p.colDatos.count() != kPerceptores + 1)
                state.SkipWithError("not every record was accepted");
            QStringList textos;
            p.RealizarImportacion(false, textos);
            memoria = std::max(memoria, double(kilobytesHWM() - reposo) * 1024.0);
        }
        segImportar += t.nsecsElapsed() / 1e9;
        gestor.objAppImportacion.reset();
    }
    const double n = double(state.iterations());
    state.counters["import_rec_per_s"] = kPerceptores / (segImportar / n);
    state.counters["baseline_rec_per_s"] = kPerceptores / (segBase / n);
    state.counters["time_ratio"] = segImportar / segBase;
    state.counters["peak_mem_over_file"] = memoria / tamanoFichero;
    state.counters["peak_mem_MB"] = memoria / 1e6;
}
BENCHMARK(BM_Importar100000Perceptores)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace
