// The import of the generated file (wizard steps 0 to 3 through the import manager and the
// program's importer, over fresh copies of the program folder's databases) beside a bulk
// insert of the same PERSONAS and PERCEPTOR rows (prepared statements, one transaction); and
// the presentation of its declarant (validation and the print module's data file, the module
// stubbed) beside a plain scan of its rows into a file, with the floor of its rules between.
// Targets: the import within 25 times the baseline's time and 10 times its peak memory; the
// presentation within 10 times and 3 times. The whole road (import, presentation, and the built
// print module writing the diskette file from the presentation's data file) beside the sum of
// the three baselines.
//
// Options besides Google Benchmark's: --n=<perceptors> (1,000,000 unless given) and
// --dir=<folder>, where the run's working folder is made (the temporary folder unless given)
// and removed at the end.
#include "MedidaEscala.h"

#include "BibliotecasPrograma.h"
#include "ClsPresentacion.h"
#include "Mdi.h"
#include "Datos.h"
#include "Entorno.h"
#include "F_IMPRESORA.h"
#include "ImportadorPrograma.h"
#include "ModeloAvance.h"
#include "ProcesoImportacion.h"
#include "SueloEntrega.h"
#include "clsDeclaracion.h"
#include "clsGesImportacion.h"
#include "clsGesPresentacion.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsRetenedor.h"
#include "clsgestorObjetos.h"
#include "escala_impresion_datos.h"

#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "BFG_FIC.h"
#include "sqlite/JetSql.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

using escala::Cronometro;
using escala::Encargo;

const QString kDeclarante = QStringLiteral("A48000012");

QString programaEnvasado(const char* fichero)
{
    return QStringLiteral(TESVA_PROGRAM_DIR_PATH "/") + QLatin1String(fichero);
}

bool copiar(const QString& origen, const QString& destino)
{
    QFile::remove(destino);
    return QFile::copy(origen, destino) &&
           QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
}

// Steps 0 to 3 of the wizard as the main window's import command sets them up.
bool importar(TESVA_MAIN& ctx, const Encargo& e, Cronometro* c, QString& motivo)
{
    if (c)
        c->empezar();
    auto importador = std::make_shared<ImportadorPrograma>(ctx);
    clsGesImportacion gestor;
    gestor.objAppImportacion = importador;
    gestor.StrFicheroINI = TESVA_MAIN::strFicheroINI();
    if (!gestor.booInicializar(TESVA_MAIN::strFicheroPrograma(TESVA_MAIN::kBDLectura))) {
        motivo = QStringLiteral("el gestor de importación no se inicializó");
        return false;
    }
    gestor.booAgregarListaSQL(QStringLiteral("SELECT * FROM LST01"), ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura),
                              QStringLiteral("LST_RETENEDORES"));
    gestor.booAgregarFormato(QStringLiteral("GAZ2002"),
                             rt::folders::join(TESVA_MAIN::strCarpetaPrograma(), QStringLiteral("ModImp/_PRN/F_ENT.TXT")),
                             QStringLiteral("Formato"), false, QString());
    std::int32_t perceptores = 0;
    QStringList textos;
    {
        importacion::ProcesoImportacion p(gestor);
        p.fabricaAvance = [] { return std::make_unique<ModeloAvance>(); };
        p.eventos = [] {};
        p.intFormato = 0;
        p.strFichero = e.fichero;
        for (int i = 1; i <= gestor.colEntidades->count(); ++i)
            p.chkDatos[std::size_t(i - 1)] = 1;
        p.CargarEntidadesProceso();
        p.ProcesarFichero(false);
        for (const importacion::FilaProceso& f : p.filas)
            if (f.entidad->strNombre == u"PERCEPTOR")
                perceptores = f.correctos;
        p.RealizarImportacion(false, textos);
    }
    if (c)
        c->terminar();
    if (perceptores != e.perceptores) {
        motivo = QStringLiteral("%1 perceptores aceptados de %2").arg(perceptores).arg(e.perceptores);
        return false;
    }
    const QString guardados =
        regtest::valor(ctx, QStringLiteral("SELECT COUNT(*) FROM PERCEPTOR WHERE NIF_DEC = '%1'").arg(kDeclarante));
    if (guardados.toLongLong() != e.perceptores) {
        motivo = QStringLiteral("%1 perceptores guardados de %2").arg(guardados).arg(e.perceptores);
        return false;
    }
    return true;
}

const bool kImportar = escala::registrarTrabajo("importar", [](const Encargo& e, Cronometro& c, QString& motivo) {
    regtest::Programa programa;
    return importar(programa.ctx(), e, &c, motivo);
});

// The baseline of the import: the rows of the file's fixed fields, straight into a fresh copy
// of the data database.
const bool kInsertar = escala::registrarTrabajo("insertar", [](const Encargo& e, Cronometro& c, QString& motivo) {
    QTemporaryDir dir;
    const QString bd = dir.path() + QStringLiteral("/TESVA_BDE.MDB");
    if (!copiar(programaEnvasado("TESVA_BDE.MDB"), bd)) {
        motivo = QStringLiteral("no se pudo copiar la base de datos");
        return false;
    }
    QFile f(e.fichero);
    if (!f.open(QIODevice::ReadOnly)) {
        motivo = f.errorString();
        return false;
    }
    c.empezar();
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(bd).constData(), &db);
    db::jet::registerOn(db);  // the collation of the program's text columns
    sqlite3_stmt *persona = nullptr, *perceptor = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)", -1, &persona, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, PROVINCIA, PROVINCIA_COD, MODALIDAD, "
                       "EJ_DEVENGO, RDTOS_CAP_MOB, IMP_NOINT, REDUCCIONES, BASE_RET_IC, RET, RET_IC) "
                       "VALUES (?, ?, ?, 0, 'VANTORA', ?, ?, 0, ?, 0, 0, ?, ?, ?)",
                       -1, &perceptor, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::int64_t filas = 0, codigo = 0;
    auto texto = [](sqlite3_stmt* s, int i, const QByteArray& v) {
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    };
    // Cents with the record's sign.
    auto importe = [](const QByteArray& l, int signo, int desde, int largo) {
        const double v = l.mid(desde, largo).toLongLong() / 100.0;
        return l.at(signo) == 'N' ? -v : v;
    };
    bool paso = true;
    while (!f.atEnd()) {
        const QByteArray l = f.readLine();
        if (l.size() < 250)
            continue;
        if (l.at(0) == '1') {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO DECLARANTE (NIF) VALUES (?)", -1, &s, nullptr);
            texto(persona, 1, l.mid(8, 9).trimmed());
            texto(persona, 2, l.mid(17, 40).trimmed());
            paso = paso && sqlite3_step(persona) == SQLITE_DONE;
            sqlite3_reset(persona);
            texto(s, 1, l.mid(8, 9).trimmed());
            paso = paso && sqlite3_step(s) == SQLITE_DONE;
            sqlite3_finalize(s);
            continue;
        }
        // Fields of a perceptor: NIF_DEC 8, NIF 17, NOMBRE 35, PROVINCIA 75, MODALIDAD 77,
        // sign 78 and returns 79, base's sign 125 and base 126, percentage 141, withholdings 146.
        texto(persona, 1, l.mid(17, 9));
        texto(persona, 2, l.mid(35, 40).trimmed());
        paso = paso && sqlite3_step(persona) == SQLITE_DONE;
        sqlite3_reset(persona);
        sqlite3_bind_int64(perceptor, 1, ++codigo);
        texto(perceptor, 2, l.mid(8, 9));
        texto(perceptor, 3, l.mid(17, 9));
        sqlite3_bind_int(perceptor, 4, l.mid(75, 2).toInt());
        sqlite3_bind_int(perceptor, 5, l.mid(77, 1).toInt());
        sqlite3_bind_double(perceptor, 6, importe(l, 78, 79, 15));
        sqlite3_bind_double(perceptor, 7, importe(l, 125, 126, 15));
        sqlite3_bind_double(perceptor, 8, l.mid(141, 5).toInt() / 100.0);
        sqlite3_bind_double(perceptor, 9, l.mid(146, 15).toLongLong() / 100.0);
        paso = paso && sqlite3_step(perceptor) == SQLITE_DONE;
        sqlite3_reset(perceptor);
        ++filas;
    }
    paso = paso && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const QString errorBD = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(persona);
    sqlite3_finalize(perceptor);
    sqlite3_close(db);
    c.terminar();
    if (!paso || filas != e.perceptores) {
        motivo = QStringLiteral("%1 filas insertadas de %2: %3").arg(filas).arg(e.perceptores).arg(errorBD);
        return false;
    }
    return true;
});

// The import once more, untimed, and its declarant completed as the user does in its windows:
// address and contact, the summary open to presentation, a presenter. The data database is
// left in the parent's folder for the presentation's runs.
const bool kPreparar = escala::registrarTrabajo("preparar", [](const Encargo& e, Cronometro& c, QString& motivo) {
    QString bde;
    {
        regtest::Programa programa;
        TESVA_MAIN& ctx = programa.ctx();
        if (!importar(ctx, e, nullptr, motivo))
            return false;
        if (!prueba::grabarPresentador(ctx)) {
            motivo = QStringLiteral("el presentador no se guardó");
            return false;
        }
        auto dec = regtest::objeto(ctx, "DECLARANTE");
        if (!clsRetenedor(ctx).booBAS_MEM(*dec, kDeclarante)) {
            motivo = QStringLiteral("el declarante importado no se leyó");
            return false;
        }
        clsgestorObjetos& go = *ctx.objGestorObjetos;
        const std::pair<const char*, rt::Variant> valores[] = {
            {"SIGLAS", QStringLiteral("CL")},          {"VIA", QStringLiteral("NUEVA")},
            {"NUMERO", std::int32_t(2)},               {"MUNICIPIO", QStringLiteral("GETXO")},
            {"PROVINCIA_COD", std::int32_t(48)},       {"PROVINCIA", QStringLiteral("VANTORA")},
            {"CP", QStringLiteral("48990")},           {"TIPO_CONTACTO", QStringLiteral("O")}};
        for (const auto& [p, v] : valores)
            go.AsignarValor(QStringLiteral("DECLARANTE"), QLatin1String(p), v, *dec);
        rt::Collection dd;
        dd.add(dec, QStringLiteral("DECLARANTE"));
        auto resumen = regtest::objeto(ctx, "DEC_188", {{"ACCESO", QStringLiteral("S")}});
        rt::Collection ds;
        ds.add(resumen, QStringLiteral("DEC_188"));
        ds.add(dec, QStringLiteral("DECLARANTE"));
        if (!clsRetenedor(ctx).booMEM_BAS(dd, false, "C") || !clsDeclaracion(ctx).booMEM_BAS(ds, false, "C")) {
            motivo = QStringLiteral("el declarante no se completó");
            return false;
        }
        bde = programa.bde();
        programa.terminar();
        if (!copiar(bde, e.carpeta + QStringLiteral("/TESVA_BDE.MDB"))) {
            motivo = QStringLiteral("no se pudo guardar la base de datos preparada");
            return false;
        }
    }
    // Nothing of this run is measured.
    c.empezar();
    c.terminar();
    return true;
});

// The data files of the presentation and of its floor, kept in the parent's folder to be
// compared byte for byte.
QString ficheroCamino(const Encargo& e)
{
    return e.carpeta + QStringLiteral("/camino.txt");
}
QString ficheroSuelo(const Encargo& e)
{
    return e.carpeta + QStringLiteral("/suelo.txt");
}

// The presentation of the one declarant, its manager set up as the program sets it up:
// options accepted, validation, lines, the data file, the stub in place of the print module.
const bool kValidar = escala::registrarTrabajo("validar", [](const Encargo& e, Cronometro& c, QString& motivo) {
    regtest::Programa programa;
    programa.terminar();
    if (!copiar(e.carpeta + QStringLiteral("/TESVA_BDE.MDB"), programa.bde()) || !programa.iniciar()) {
        motivo = QStringLiteral("el programa no arrancó sobre la base de datos preparada");
        return false;
    }
    prueba::copiarFormatoErrores(programa.programa());
    const QString datos = rt::folders::join(rt::folders::data(), QStringLiteral("KDVDAT.TXT"));
    QFile::remove(datos);
    bool arbol = false, hecho = false;
    {
        GesPresentacionPrograma gestor;
        auto p = std::make_shared<ClsPresentacion>(programa.ctx());
        p->strProgramaModulo = QStringLiteral(MODULO_STUB);
        p->mostrarOpciones = [](clsGesPresentacion& g) {
            F_IMPRESORA& o = g.frmImpresora();
            o.setStrValorParametro(QStringLiteral("FEC"), QStringLiteral("1-3-04"));
            o.booAceptarPulsado = true;
        };
        p->mostrarArbol = [&](clsGesPresentacion&) { arbol = true; };
        p->mostrarFichero = [](clsGesPresentacion&, const QString&) {};
        if (!booPrepararPresentacion(programa.ctx(), QStringLiteral("C"), gestor, p)) {
            motivo = QStringLiteral("la configuración de la presentación no se cargó");
            return false;
        }
        rt::Collection filas;
        auto fila = rt::newCollection();
        fila->add(rt::Variant(kDeclarante), QStringLiteral("NIF"));
        fila->add(rt::Variant(QStringLiteral("2003")), QStringLiteral("EJERCICIO"));
        filas.add(fila);
        bool refresco = false;
        c.empezar();
        hecho = p->booRealizarPresentacion(filas, QStringLiteral("P"), refresco, gestor.gestor());
        c.terminar();
        gestor.Cerrar();
    }
    const qint64 lineas = QFile(datos).size() / 252;
    if (arbol || !hecho || lineas < e.perceptores + 1) {
        motivo = QStringLiteral("la presentación no escribió el fichero de datos (%1 líneas; árbol de errores %2)")
                     .arg(lineas)
                     .arg(arbol ? QStringLiteral("mostrado") : QStringLiteral("no"));
        return false;
    }
    QFile::remove(ficheroCamino(e));
    if (!QFile::rename(datos, ficheroCamino(e)) && !QFile::copy(datos, ficheroCamino(e))) {
        motivo = QStringLiteral("no se pudo guardar el fichero de datos");
        return false;
    }
    return true;
});

// The floor of the presentation: the same rules in the least code (shared with the
// hand-off's benchmark), over the same prepared database, into a data file of its own.
const bool kSuelo = escala::registrarTrabajo("suelo", [](const Encargo& e, Cronometro& c, QString& motivo) {
    regtest::Programa programa;
    programa.terminar();
    if (!copiar(e.carpeta + QStringLiteral("/TESVA_BDE.MDB"), programa.bde()) || !programa.iniciar()) {
        motivo = QStringLiteral("el programa no arrancó sobre la base de datos preparada");
        return false;
    }
    const QString datos = ficheroSuelo(e);
    QFile::remove(datos);
    c.empezar();
    const std::int64_t lineas = suelo::entregar(programa.ctx(), kDeclarante, datos);
    c.terminar();
    if (lineas < e.perceptores + 1) {
        motivo = QStringLiteral("el suelo escribió %1 líneas").arg(lineas);
        return false;
    }
    return true;
});

// The baseline of the presentation: one query over the declarant's perceptors with their
// names, in the order of the data file (by name), each row a 250-character line.
const bool kRecorrer = escala::registrarTrabajo("recorrer", [](const Encargo& e, Cronometro& c, QString& motivo) {
    QTemporaryDir dir;
    const QString bd = dir.path() + QStringLiteral("/TESVA_BDE.MDB");
    if (!copiar(e.carpeta + QStringLiteral("/TESVA_BDE.MDB"), bd)) {
        motivo = QStringLiteral("no se pudo copiar la base de datos preparada");
        return false;
    }
    c.empezar();
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(bd).constData(), &db);
    db::jet::registerOn(db);  // the collation of the program's text columns
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT NIF, COD_REP, NOMBRE, PROVINCIA, MODALIDAD, EJ_DEVENGO, RDTOS_CAP_MOB, BASE_RET_IC, "
                       "RET, RET_IC FROM LST02 WHERE NIF_DEC = ? ORDER BY NOMBRE",
                       -1, &s, nullptr);
    const QByteArray nif = kDeclarante.toLatin1();
    sqlite3_bind_text(s, 1, nif.constData(), int(nif.size()), SQLITE_STATIC);
    QFile out(dir.path() + QStringLiteral("/lineas.txt"));
    out.open(QIODevice::WriteOnly);
    std::int64_t filas = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        QString l = QStringLiteral("21882003") + QString::fromLatin1(nif);
        for (int i = 0; i < 10; ++i)
            l += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
        rt::writeLine(out, l.leftJustified(250, u' ', true));
        ++filas;
    }
    const QString errorBD = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    sqlite3_close(db);
    out.close();
    c.terminar();
    if (filas != e.perceptores || out.error() != QFileDevice::NoError) {
        motivo = QStringLiteral("%1 filas escritas de %2: %3").arg(filas).arg(e.perceptores).arg(errorBD);
        return false;
    }
    return true;
});

// The baseline of the print module on the road: the presentation's data file copied line by line.
const bool kCopiar = escala::registrarTrabajo("copiar", [](const Encargo& e, Cronometro& c, QString& motivo) {
    QFile in(ficheroCamino(e));
    QFile out(e.carpeta + QStringLiteral("/copia.txt"));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        motivo = QStringLiteral("no se pudo copiar el fichero de datos");
        return false;
    }
    c.empezar();
    qint64 lineas = 0;
    while (!in.atEnd()) {
        const QByteArray l = in.readLine();
        out.write(l);
        ++lineas;
    }
    out.close();
    c.terminar();
    QFile::remove(out.fileName());
    if (lineas < e.perceptores + 1 || out.error() != QFileDevice::NoError) {
        motivo = QStringLiteral("%1 líneas copiadas").arg(lineas);
        return false;
    }
    return true;
});

// Each iteration measures the baseline and the path, in turn first, in their own processes.
void medir(benchmark::State& state, const char* camino, const char* base)
{
    int vuelta = 0;
    for (auto _ : state) {
        escala::Medida m, b;
        if (vuelta++ % 2 == 0) {
            b = escala::ejecutar(QString::fromLatin1(base));
            m = escala::ejecutar(QString::fromLatin1(camino));
        } else {
            m = escala::ejecutar(QString::fromLatin1(camino));
            b = escala::ejecutar(QString::fromLatin1(base));
        }
        escala::informar(state, m, b);
    }
}

void BM_Importacion(benchmark::State& state)
{
    medir(state, "importar", "insertar");
}

void BM_PresentacionFicheroDatos(benchmark::State& state)
{
    if (escala::baseDatosPreparada().isEmpty()) {
        state.SkipWithError("no prepared database");
        for (auto _ : state) {
        }
        return;
    }
    // The path, its floor and the baseline, each iteration in another order; the path's data
    // file and the floor's are then the same bytes.
    static const char* const trabajos[] = {"validar", "suelo", "recorrer"};
    Encargo carpeta;
    carpeta.carpeta = escala::carpetaTrabajo();
    int vuelta = 0;
    for (auto _ : state) {
        escala::Medida m[3];
        for (int i = 0; i < 3; ++i) {
            const int k = (vuelta + i) % 3;
            m[k] = escala::ejecutar(QString::fromLatin1(trabajos[k]));
        }
        ++vuelta;
        escala::informar(state, m[0], m[2]);
        escala::informarSuelo(state, m[0], m[1], m[2]);
        if (m[0].correcto && m[1].correcto) {
            const bool igual = booCompararFicheros(ficheroCamino(carpeta), ficheroSuelo(carpeta));
            state.counters["path_floor_same_bytes"] = igual ? 1 : 0;
            if (!igual) {
                escala::anotarFallo(QStringLiteral("el fichero de datos de la presentación y el del suelo difieren"));
                state.SkipWithError("the presentation's data file and the floor's differ");
            }
        }
        QFile::remove(ficheroCamino(carpeta));
        QFile::remove(ficheroSuelo(carpeta));
    }
}

// The whole road of a bank's declarant: its import file imported, its declaration validated
// into the print module's data file, and the built print module writing the diskette file from
// it; beside the sum of the three baselines (the bulk insert, the scan of its rows, the copy of
// the data file), in one run.
void BM_Recorrido(benchmark::State& state)
{
    if (escala::baseDatosPreparada().isEmpty()) {
        state.SkipWithError("no prepared database");
        for (auto _ : state) {
        }
        return;
    }
    Encargo carpeta;
    carpeta.carpeta = escala::carpetaTrabajo();
    const QString modulo = carpeta.carpeta + QStringLiteral("/modulo");
    for (auto _ : state) {
        const escala::Medida importar = escala::ejecutar(QStringLiteral("importar"));
        const escala::Medida insertar = escala::ejecutar(QStringLiteral("insertar"));
        const escala::Medida validar = escala::ejecutar(QStringLiteral("validar"));
        const escala::Medida recorrer = escala::ejecutar(QStringLiteral("recorrer"));
        const escala::Medida copiar = escala::ejecutar(QStringLiteral("copiar"));
        escala::Ejecucion disquete;
        QDir(modulo).removeRecursively();
        if (validar.correcto) {
            const QString parametros = modulo + QStringLiteral("/PARAMETROS.INI");
            escala::booEscribirParametros(parametros, modulo, ficheroCamino(carpeta), 0, 0, QString());
            disquete = escala::ejecutarModulo(parametros, modulo, 7200);
        }
        const bool hecho = !QDir(modulo + QStringLiteral("/disco")).entryList(QDir::Files).isEmpty();
        QDir(modulo).removeRecursively();
        QFile::remove(ficheroCamino(carpeta));
        for (const escala::Medida* m : {&importar, &insertar, &validar, &recorrer, &copiar})
            if (!m->correcto) {
                escala::anotarFallo(m->mensaje);
                state.SkipWithError(m->mensaje.toStdString().c_str());
                return;
            }
        if (!disquete.cajas.isEmpty() || disquete.salida != 0 || !hecho) {
            const QString motivo = QStringLiteral("el módulo de impresión no escribió el fichero de disquete: ") +
                                   disquete.cajas.join(u'\n');
            escala::anotarFallo(motivo);
            state.SkipWithError(motivo.toStdString().c_str());
            return;
        }
        const double camino = importar.segundos + validar.segundos + disquete.segundos;
        const double base = insertar.segundos + recorrer.segundos + copiar.segundos;
        state.SetIterationTime(camino);
        state.counters["seconds"] = camino;
        state.counters["baseline_seconds"] = base;
        state.counters["time_ratio"] = base > 0 ? camino / base : 0;
        state.counters["import_s"] = importar.segundos;
        state.counters["validate_s"] = validar.segundos;
        state.counters["module_s"] = disquete.segundos;
        state.counters["module_ratio"] = copiar.segundos > 0 ? disquete.segundos / copiar.segundos : 0;
        state.counters["module_peak_MB"] = double(disquete.maxrssKb) * 1024.0 / 1e6;
        state.counters["perceptors"] = double(escala::perceptores());
    }
}

} // namespace

BENCHMARK(BM_Recorrido)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Importacion)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_PresentacionFicheroDatos)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
