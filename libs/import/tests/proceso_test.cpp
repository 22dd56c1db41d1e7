// Reading a data file: line ends, the host character set, recognition, keys, counters, the
// rejected-records log and the import of the accepted groups.
#include "Banco.h"
#include "LecturaDatos.h"

#include "ModeloAvance.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <unistd.h>

using banco::declarante;
using banco::lineas;
using banco::perceptor;

namespace {

QList<QByteArray> leer(const QByteArray& b)
{
    QByteArray copia = b;
    QBuffer buf(&copia);
    buf.open(QIODevice::ReadOnly);
    importacion::LectorLineas l(buf);
    QList<QByteArray> r;
    QByteArray linea;
    std::int64_t consumidos = 0, total = 0;
    bool cortada = false;
    while (l.siguiente(linea, consumidos, cortada)) {
        r << linea;
        total += consumidos;
    }
    EXPECT_EQ(total, b.size());
    return r;
}

TEST(LectorLineas, EveryKindOfLineEnd)
{
    struct Caso {
        QByteArray datos;
        QList<QByteArray> lineas;
    } casos[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {}},
        {QByteArray("x\0y\r\n", 5), {QByteArray("x\0y", 3)}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(leer(c.datos), c.lineas) << c.datos.toStdString();
}

TEST(LectorLineas, AHugeLineIsCutAndTheNextLineStillRead)
{
    QByteArray b(50 * 1024 * 1024, 'A');
    b += "\r\nB";
    QBuffer buf(&b);
    buf.open(QIODevice::ReadOnly);
    importacion::LectorLineas l(buf);
    QByteArray linea;
    std::int64_t consumidos = 0;
    bool cortada = false;
    ASSERT_TRUE(l.siguiente(linea, consumidos, cortada));
    EXPECT_TRUE(cortada);
    EXPECT_EQ(linea.size(), importacion::LectorLineas::kMaxLinea);
    EXPECT_EQ(consumidos, 50 * 1024 * 1024 + 2);
    ASSERT_TRUE(l.siguiente(linea, consumidos, cortada));
    EXPECT_EQ(linea, "B");
    EXPECT_FALSE(cortada);
}

// The line of each accepted group, across list rows (line 0), gaps left by refused or blank lines
// and a long run of lines that follow one another, which takes one entry whatever its length.
TEST(LineasGrupos, EachGroupKeepsItsLine)
{
    importacion::LineasGrupos l;
    std::vector<std::int64_t> lineas{0, 0, 1, 2, 3, 5, 6, 9, 0, 10, 11};
    for (std::int64_t n = 12; n < 100012; ++n)
        lineas.push_back(n);
    for (const std::int64_t n : lineas)
        l.agregar(n);
    for (std::size_t i = 0; i < lineas.size(); ++i)
        ASSERT_EQ(l.linea(i), lineas[i]) << i;
    EXPECT_EQ(l.linea(lineas.size()), 0);
    EXPECT_LE(l.tramos(), 7u);
    l.clear();
    EXPECT_EQ(l.linea(0), 0);
}

TEST(CadenaHost, FoldsEveryAnsiCode)
{
    QString todo;
    for (int c = 0; c < 256; ++c)
        todo += rt::fromAnsi(QByteArray(1, char(c)));
    importacion::booConvertir_Cadena_HOST(todo);
    ASSERT_EQ(todo.size(), 256);
    const QString esperado = QStringLiteral(
        "                                 ! #$%& ()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ \\  _ "
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ     E                                 CL Ñ   C    R                 "
        "AAAAAAACEEEEIIIIÑÑOOOOOX0UUUUYPBAAAAAAACEEEEIIIIOÑOOOOO/0UUUUYPY");
    EXPECT_EQ(todo, esperado);
}

TEST(Proceso, CountsAndKeysOfAWellFormedFile)
{
    banco::Entorno e;
    e.procesar(lineas({declarante("A1234567B"), perceptor("A1234567B", "12345678Z"), perceptor("A1234567B", "87654321X"),
                       perceptor("A1234567B", ""), banco::registro("3")}));
    auto& p = *e.proceso;
    ASSERT_EQ(p.filas.size(), 3u);
    EXPECT_EQ(e.fila(0).procesados, 1);
    EXPECT_EQ(e.fila(0).correctos, 1);
    EXPECT_EQ(e.fila(1).procesados, 3);
    EXPECT_EQ(e.fila(1).correctos, 2);
    EXPECT_EQ(e.fila(1).erroneos, 1);
    EXPECT_EQ(e.fila(2).procesados, 1);
    EXPECT_EQ(p.lngRechazadosOtros, 0);
    for (auto& f : p.filas)
        EXPECT_EQ(f.procesados, f.correctos + f.erroneos + f.rechazados);
    ASSERT_EQ(p.colDatos.count(), 5);
    auto g2 = p.colDatos.object<clsDatoImp>(2);
    EXPECT_EQ(g2->strClave, "K_2");
    EXPECT_EQ(g2->strClavePadre, "K_1");
    EXPECT_EQ(g2->colMac()->item("K_205").toText().trimmed(), "12345678Z");
    EXPECT_TRUE(p.booHayImportables);
    EXPECT_TRUE(p.booHayErrores);
    EXPECT_FALSE(p.booRetenedorExistente);
    // The perceptors were checked with their declarant's record.
    const auto& l = e.importador->llamadas[1];
    EXPECT_EQ(l.datos, QStringList({"PERCEPTOR", "DECLARANTE"}));
    EXPECT_EQ(l.padre, "K_1");
    // Grids: the blank row left by the set-up went with the first record, even a blank one.
    EXPECT_EQ(e.fila(1).rejilla.filas.size(), 3u);
    EXPECT_FALSE(e.fila(1).rejilla.conHueco);
    EXPECT_TRUE(e.fila(0).rejilla.cabeceras.contains("NIF del declarante"));
}

TEST(Proceso, AChosenDeclarantParentsEveryPerceptor)
{
    banco::Entorno e;
    e.proceso->cboDatos[0] = 1;  // the second held declarant
    e.procesar(lineas({perceptor("22222222J", "12345678Z"), perceptor("22222222J", "87654321X")}), {0, 1, 0});
    auto& p = *e.proceso;
    ASSERT_EQ(p.colDatos.count(), 3);
    auto elegido = p.colDatos.object<clsDatoImp>("K_1");
    EXPECT_EQ(elegido->strEntidad, "DECLARANTE");
    EXPECT_EQ(elegido->strClavePadre, "");
    EXPECT_EQ(elegido->colMac()->item("NIF").toText(), "22222222J");
    EXPECT_EQ(p.colDatos.object<clsDatoImp>(2)->strClavePadre, "K_1");
    EXPECT_EQ(p.colDatos.object<clsDatoImp>(3)->strClavePadre, "K_1");
    EXPECT_TRUE(p.booRetenedorExistente);
    EXPECT_EQ(e.importador->llamadas[0].miembro, "AgregarNoImportable");
    EXPECT_EQ(e.importador->llamadas[0].datos, QStringList({"DECLARANTE 22222222J"}));
}

TEST(Proceso, RejectionsWithTheirReasons)
{
    banco::Entorno e;
    const QString asociar = e.gestor->objGestorMensajes->strMensaje("M_ERROR_ASOCIAR");
    const QString noTratable = e.gestor->objGestorMensajes->strMensaje("M_FORMATO_NO_TRATABLE");
    // Perceptor before any declarant; expenses of an unticked entity; then a good pair.
    e.procesar(lineas({perceptor("A1234567B", "12345678Z"), banco::registro("3"), declarante("A1234567B"),
                       perceptor("A1234567B", "12345678Z")}),
               {1, 1, 0});
    auto& p = *e.proceso;
    EXPECT_EQ(e.fila(1).procesados, 2);
    EXPECT_EQ(e.fila(1).rechazados, 1);
    EXPECT_EQ(e.fila(1).correctos, 1);
    EXPECT_EQ(p.filas.size(), 2u);  // no row for the unticked expenses
    EXPECT_EQ(p.lngRechazadosOtros, 2);
    EXPECT_EQ(e.razones(), QStringList({asociar, noTratable}));
}

TEST(Proceso, ARejectedDeclarantRejectsTheRestOfTheFile)
{
    banco::Entorno e;
    e.procesar(lineas({declarante(""), perceptor("A1234567B", "12345678Z"), declarante("A1234567B")}));
    auto& p = *e.proceso;
    EXPECT_EQ(e.fila(0).rechazados, 1);
    EXPECT_EQ(e.fila(0).procesados, 1);
    EXPECT_EQ(e.fila(1).procesados, 0);
    EXPECT_EQ(p.lngRechazadosOtros, 3);
    EXPECT_EQ(p.colDatos.count(), 0);
    EXPECT_FALSE(p.booHayImportables);
    const QString todo = "No se tratan más registros debido un error graves en el fichero.";
    EXPECT_EQ(e.razones(),
              QStringList({e.gestor->entidad(1)->strMensajeRechazo, todo, todo}));
}

TEST(Proceso, TheLogIsByteExactAndStopsAt500)
{
    banco::Entorno e;
    QStringList l;
    for (int i = 0; i < 502; ++i)
        l << "XYZ";
    e.procesar(lineas(l));
    EXPECT_EQ(e.proceso->lngRechazadosOtros, 502);
    const QByteArray entrada =
        "      1  XYZ\r\n \r\n          * El registro no pertenece a ninguno de los formatos posibles.\r\n \r\n";
    const QByteArray log = e.log();
    EXPECT_TRUE(log.startsWith(entrada));
    EXPECT_EQ(log.count("* El registro"), 500);
    EXPECT_TRUE(log.contains("    500  XYZ\r\n"));
    EXPECT_FALSE(log.contains("    501  XYZ"));
    // The last page keeps as many, and counts them all.
    EXPECT_EQ(e.proceso->noImportados.size(), 500u);
    EXPECT_EQ(e.proceso->lngRegistrosNoImportados, 502);
}

TEST(Proceso, CharacterSetsReachRecognitionAsTheHostLetter)
{
    for (bool ascii : {true, false}) {
        banco::Entorno e;
        e.proceso->booAscii = ascii;
        QByteArray nombre = ascii ? QByteArray("PEQUE\xA4O") : QByteArray("peque\xF1o");
        QByteArray d = rt::toAnsi(declarante("A1234567B", "XXXXXXX"));
        d.replace(QByteArray("XXXXXXX"), nombre);
        e.procesar(d + "\r\n");
        ASSERT_EQ(e.proceso->colDatos.count(), 1) << ascii;
        EXPECT_EQ(e.proceso->colDatos.object<clsDatoImp>(1)->colMac()->item("K_104").toText().trimmed(),
                  QStringLiteral("PEQUEÑO"));
    }
}

// Outside files of every shape: each bad line rejected with a reason, the good ones kept.
TEST(Proceso, BadInputTable)
{
    const QString d = declarante("A1234567B");
    const QString p = perceptor("A1234567B", "12345678Z");
    // A record written in UTF-8 to its last column: read as ANSI it runs past its layout.
    QByteArray utf8 = banco::registro("2", {{"NIF_DECLARANTE", "A1234567B"}, {"NIF_PERCEPTOR", "12345678Z"},
                                            {"NOMBRE_PERCEPTOR", "MUÑOZ"}, {"BLANCOS", QString(85, 'Z')}})
                          .toUtf8();
    QByteArray binario;
    for (int i = 0; i < 4096; ++i)
        binario += char((i * 37) & 0xFF);
    struct Caso {
        const char* nombre;
        QByteArray datos;
        int guardados;
        int rechazados;
        const char* razon;  // part of the first reason, "" for none
    } casos[] = {
        {"crlf", lineas({d, p}), 2, 0, ""},
        {"cr", lineas({d, p}, "\r"), 2, 0, ""},
        {"lf", lineas({d, p}, "\n"), 2, 0, ""},
        {"mixed", rt::toAnsi(d) + "\n" + rt::toAnsi(p) + "\r" + rt::toAnsi(p) + "\r\n", 3, 0, ""},
        {"no end", rt::toAnsi(d) + "\r\n" + rt::toAnsi(p), 2, 0, ""},
        // Blank lines and a DOS end-of-file mark at the end hold no record: passed over.
        {"blank", lineas({d, "", p}), 2, 0, ""},
        {"blank lines", lineas({"", d, "   ", p, "\t"}), 2, 0, ""},
        {"end mark", lineas({d, p}) + "\x1A", 2, 0, ""},
        {"end mark on the last line", rt::toAnsi(d) + "\r\n" + rt::toAnsi(p) + "\x1A", 2, 0, ""},
        {"end mark and line end", lineas({d, p, "\x1A"}), 2, 0, ""},
        {"end mark before data", lineas({d, "\x1A", p}), 2, 1, ""},
        {"short", lineas({d, p.left(40)}), 1, 1, "40 caracteres y su formato 250"},  // claimed, then measured
        {"over-long", lineas({d, p + "SOBRA"}), 1, 1, "255 caracteres y su formato 250"},
        {"blank tail", lineas({d, p + "     "}), 2, 0, ""},
        // UTF-8 in a file that is not UTF-8 throughout (an ANSI "ñ" on another line).
        {"utf-8 as ansi", rt::toAnsi(declarante("A1234567B", "PEQUE\u00d1A SA")) + "\r\n" + utf8 + "\r\n", 1, 1,
         "251 caracteres"},
        // A UTF-8 file whose line does not fit its layout once decoded.
        {"utf-8 over-long", rt::toAnsi(d) + "\r\n" + utf8 + "ZZ\r\n", 1, 1, "252 caracteres y su formato 250"},
        {"nul", rt::toAnsi(d) + "\r\n" + QByteArray("2\0\0\0", 4) + "\r\n", 1, 1, ""},
        {"binary", binario, 0, -1, ""},
        {"huge line", QByteArray(3 * 1024 * 1024, '2') + "\r\n" + rt::toAnsi(d) + "\r\n", 1, 1, "más de 1048576"},
    };
    for (const Caso& c : casos) {
        banco::Entorno e;
        e.importador->identificarTodo = true;  // the host claims every line, as the program's does
        e.procesar(c.datos);
        auto& pr = *e.proceso;
        EXPECT_EQ(pr.colDatos.count(), c.guardados) << c.nombre;
        if (c.rechazados >= 0)
            EXPECT_EQ(pr.lngRechazadosOtros, c.rechazados) << c.nombre;
        else
            EXPECT_GT(pr.lngRechazadosOtros, 0) << c.nombre;
        const QStringList r = e.razones();
        EXPECT_EQ(r.size() >= pr.lngRechazadosOtros, true) << c.nombre;
        if (*c.razon) {
            EXPECT_TRUE(!r.isEmpty() && r.first().contains(QString::fromUtf8(c.razon)))
                << c.nombre << " " << r.join('|').toStdString();
        }
        for (auto& f : pr.filas)
            EXPECT_EQ(f.procesados, f.correctos + f.erroneos + f.rechazados) << c.nombre;
    }
}

// Lines of a known layout whose fields are malformed or cut, under a host that claims every
// line: a numeric field is its digits or blanks, and a line may lack only trailing text.
TEST(Proceso, FieldsOfImportLinesTable)
{
    const QString d = declarante("A1234567B");
    auto conCampos = [](QMap<QString, QString> campos) {
        campos.insert("NIF_DECLARANTE", "A1234567B");
        campos.insert("NIF_PERCEPTOR", "12345678Z");
        campos.insert("NOMBRE_PERCEPTOR", "PERCEPTOR UNO");
        return banco::registro("2", campos);
    };
    const QString p = perceptor("A1234567B", "12345678Z");
    struct Caso {
        const char* nombre;
        QString linea;
        bool guardada;
        const char* razon;  // part of the reason of a refused line
        const char* campo;  // K_ key of a field of the stored record, and its value
        const char* valor;
    } casos[] = {
        {"malformed amount", conCampos({{"RDTOS_CAP_MOB", "0000000005X0A00"}}), false,
         "El campo Rendimientos del capital mobiliario (RDTOS_CAP_MOB) es numérico y contiene '0000000005X0A00'.", "",
         ""},
        {"malformed percentage", conCampos({{"RET", "15,00"}}), false,
         "Porcentaje de retención (RET) es numérico y contiene '15,00'", "", ""},
        {"blank in the digits", conCampos({{"BASE_RET_IC", "0000000001 000"}}), false, "BASE_RET_IC", "", ""},
        {"blanks after the digits", conCampos({{"RET_IC", "1500"}}), false,
         "(RET_IC) es numérico y contiene '1500 ", "", ""},
        {"blank amount", conCampos({{"RDTOS_CAP_MOB", ""}}), true, "", "K_211", "               "},
        {"blanks before the digits", conCampos({{"RDTOS_CAP_MOB", "          12345"}}), true, "", "K_211",
         "          12345"},
        {"sign fields", conCampos({{"SIGNO_RDTOS", "N"}, {"SIGNO_BASE", " "}}), true, "", "K_210", "N"},
        {"trailing blanks stripped", p.left(165), true, "", "K_219", "0000"},
        {"part of the filler stripped", p.left(200), true, "", "K_219", "0000"},
        // Trailing blanks stripped through optional numbers left blank: read as blanks (zero).
        {"blank accrual year stripped", conCampos({{"EJ_DEVENGO", ""}}).left(161), true, "", "K_219", "    "},
        {"blank amounts stripped", conCampos({{"RET", ""}, {"RET_IC", ""}, {"EJ_DEVENGO", ""}}).left(141), true, "",
         "K_218", "               "},
        {"cut in a blank amount", conCampos({{"RET", ""}, {"RET_IC", ""}, {"EJ_DEVENGO", ""}}).left(150), true, "",
         "K_218", "               "},
        // Cut through a number, or where a required field begins.
        {"numeric field cut", p.left(163), false, "El registro mide 163 caracteres y su formato 250.", "", ""},
        {"amount cut in its digits", conCampos({{"RET_IC", "000000000001500"}, {"EJ_DEVENGO", ""}}).left(155), false,
         "El registro mide 155 caracteres y su formato 250.", "", ""},
        {"blank required number cut", conCampos({{"PROVINCIA_COD", ""}, {"MODALIDAD", ""}}).left(75), false,
         "El registro mide 75 caracteres y su formato 250.", "", ""},
        {"amount cut", p.left(120), false, "El registro mide 120 caracteres y su formato 250.", "", ""},
        {"required text cut", p.left(60), false, "El registro mide 60 caracteres y su formato 250.", "", ""},
    };
    for (const Caso& c : casos) {
        banco::Entorno e;
        e.importador->identificarTodo = true;
        e.procesar(lineas({d, c.linea}));
        auto& pr = *e.proceso;
        const QStringList r = e.razones();
        if (pr.colDatos.count() != (c.guardada ? 2 : 1)) {
            ADD_FAILURE() << c.nombre << ": " << pr.colDatos.count() << " stored; " << r.join('|').toStdString();
            continue;
        }
        EXPECT_EQ(pr.lngRechazadosOtros, c.guardada ? 0 : 1) << c.nombre;
        if (c.guardada) {
            auto g = pr.colDatos.object<clsDatoImp>(2);
            EXPECT_EQ(g->colMac()->item(QString::fromLatin1(c.campo)).toText(), QString::fromUtf8(c.valor)) << c.nombre;
            EXPECT_EQ(e.fila(1).correctos + e.fila(1).erroneos, 1) << c.nombre;
            EXPECT_EQ(e.fila(1).rejilla.filas.size(), 1u) << c.nombre;
        } else {
            ASSERT_FALSE(r.isEmpty()) << c.nombre;
            EXPECT_TRUE(r.first().contains(QString::fromUtf8(c.razon))) << c.nombre << ": " << r.join('|').toStdString();
            // Nothing of the record reached the host's checks or the grid. A record of its
            // entity is counted on its row; a line of no record shape is not.
            EXPECT_EQ(e.importador->validaciones, 1) << c.nombre;
            EXPECT_TRUE(e.fila(1).rejilla.filas.empty()) << c.nombre;
            const int enFila = r.first().startsWith(QStringLiteral("El registro mide")) ? 0 : 1;
            EXPECT_EQ(e.fila(1).procesados, enFila) << c.nombre;
            EXPECT_EQ(e.fila(1).rechazados, enFila) << c.nombre;
        }
    }
    // A declarant refused for a malformed field leaves its perceptors without a parent: none
    // is stored under the declarant before it.
    banco::Entorno e;
    e.importador->identificarTodo = true;
    const QString otro = banco::registro("1", {{"NIF_DECLARANTE", "B7654321C"}, {"NOMBRE_DECLARANTE", "OTRA SA"},
                                               {"TEL_CONTACTO", "94-400000"}});
    e.procesar(lineas({d, p, otro, perceptor("B7654321C", "87654321X")}));
    EXPECT_EQ(e.proceso->colDatos.count(), 2);
    EXPECT_EQ(e.razones(), QStringList({"El campo Teléfono de la persona de contacto (TEL_CONTACTO) es numérico y "
                                        "contiene '94-400000'.",
                                        e.gestor->objGestorMensajes->strMensaje("M_ERROR_ASOCIAR")}));
    EXPECT_EQ(e.fila(0).rechazados, 1);
    EXPECT_EQ(e.fila(1).rechazados, 1);
}

// Every record of the file that is not stored is named by its line, its entity, its NIF and
// name and its reason, in the log and for the last page: rejected on reading or refused by the
// host on storing, whose box stays with the record instead of stopping the run.
TEST(Proceso, EveryRecordNotStoredIsNamed)
{
    banco::Entorno e;
    e.importador->identificarTodo = true;  // as the program's host does
    e.importador->perceptoresTenidos << "87654321X";
    // A perceptor named through its legal representative, with a malformed amount.
    const QString malo = banco::registro("2", {{"NIF_DECLARANTE", "A1234567B"}, {"NIF_REPRESENTANTE", "11111111H"},
                                               {"NOMBRE_PERCEPTOR", "CINCO"}, {"RDTOS_CAP_MOB", "0000000005X0A00"}});
    const QString tenido = perceptor("A1234567B", "87654321X", "PERCEPTOR DOS");
    e.procesar(lineas({declarante("A1234567B"), perceptor("A1234567B", "12345678Z"), tenido, "BASURA", malo}));
    QStringList textos;
    rt::ScopedRecordingBoxes cajas;
    e.proceso->RealizarImportacion(false, textos);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('|').toStdString();
    EXPECT_TRUE(textos.isEmpty()) << textos.join('|').toStdString();
    const QString noTratable = e.gestor->objGestorMensajes->strMensaje("M_FORMATO_NO_TRATABLE");
    const QString numerico =
        "El campo Rendimientos del capital mobiliario (RDTOS_CAP_MOB) es numérico y contiene '0000000005X0A00'.";
    QStringList nombrados;
    for (const importacion::NoImportado& r : e.proceso->noImportados)
        nombrados << e.proceso->strNoImportado(r);
    EXPECT_EQ(nombrados, QStringList({"Línea 4: " + noTratable, "Línea 5 · Perceptor · 11111111H · CINCO: " + numerico,
                                      "Línea 3 · Perceptor · 87654321X · PERCEPTOR DOS: Ya existe un perceptor con "
                                      "estos datos."}));
    EXPECT_EQ(e.proceso->lngRegistrosNoImportados, 3);
    EXPECT_EQ(e.proceso->lngNoImportados("PERCEPTOR"), 1);
    EXPECT_EQ(e.proceso->lngImportados("PERCEPTOR"), 1);
    // The log names them the same way, the refused one after the rejected ones.
    const QString log = rt::fromAnsi(e.log());
    EXPECT_TRUE(log.contains("      5  " + malo + "\r\n         Perceptor · 11111111H · CINCO\r\n \r\n          * " +
                             numerico + "\r\n"))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith("      3  " + tenido + "\r\n         Perceptor · 87654321X · PERCEPTOR DOS\r\n \r\n"
                             "          * Ya existe un perceptor con estos datos.\r\n \r\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("      4  BASURA\r\n \r\n")) << log.toStdString();
}

// The import stops at the first group after which the host's stores came to nothing, or at a
// group that cannot be read back from the temporary folder: no later group is handed over, the
// host is told to undo its stores instead of committing them, nothing counts as imported, and
// only the records the reading rejected stay named, in the log too.
TEST(Proceso, AnImportWhoseStoresFailStopsThereAndCountsNothing)
{
    const QString tenido = perceptor("A1234567B", "87654321X", "PERCEPTOR DOS");
    const struct {
        const char* nombre;
        int perdidoEn;     // the host's stores come to nothing after that group
        bool ilegible;     // the records kept in the temporary folder cannot be read back
        QStringList miembros;
        const char* motivo;
    } casos[] = {
        {"host", 3, false,
         {"AntesDeImportar ", "booImportar DECLARANTE", "booImportar PERCEPTOR", "booImportar PERCEPTOR",
          "AnularImportacion "},
         "El disco está lleno."},
        {"temporary folder", 0, true, {"AntesDeImportar ", "AnularImportacion "},
         "No se han podido leer de la carpeta temporal (%1) los registros que se guardaron en ella al leer el fichero."},
    };
    for (const auto& c : casos) {
        banco::Entorno e;
        e.importador->identificarTodo = true;
        e.importador->perceptoresTenidos << "87654321X";  // refused before the stores fail
        e.importador->almacenPerdidoEnGrupo = c.perdidoEn;
        // More groups than the few the kept records hold built in memory.
        QStringList l{declarante("A1234567B"), tenido, perceptor("A1234567B", "12345678Z"), "BASURA"};
        for (int i = 1; i <= 8; ++i)
            l << perceptor("A1234567B", QStringLiteral("1000000%1").arg(i));
        e.procesar(lineas(l));
        ASSERT_EQ(e.proceso->colDatos.count(), 11) << c.nombre;
        const QByteArray log = e.log();
        // The spools have no name in the folder: they are cut through the descriptors the
        // process holds on them.
        int cortados = 0;
        if (c.ilegible)
            for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
                if (fd.symLinkTarget().startsWith(rt::folders::temp()))
                    cortados += ::ftruncate(fd.fileName().toInt(), 0) == 0 ? 1 : 0;
        ASSERT_EQ(cortados > 0, c.ilegible) << c.nombre;
        e.importador->llamadas.clear();
        QStringList textos;
        rt::ScopedRecordingBoxes cajas;
        e.proceso->RealizarImportacion(false, textos);
        EXPECT_EQ(e.importador->miembros(), c.miembros) << c.nombre;
        EXPECT_TRUE(e.proceso->booImportacionFallida) << c.nombre;
        QString carpeta = rt::folders::temp();
        carpeta.chop(carpeta.endsWith('/') ? 1 : 0);
        EXPECT_EQ(e.proceso->strFalloImportacion, QString::fromUtf8(c.motivo).replace("%1", carpeta)) << c.nombre;
        for (const char* entidad : {"DECLARANTE", "PERCEPTOR"})
            EXPECT_EQ(e.proceso->lngImportados(entidad), 0) << c.nombre << entidad;
        EXPECT_TRUE(textos.isEmpty()) << c.nombre;
        ASSERT_EQ(e.proceso->noImportados.size(), 1u) << c.nombre;
        EXPECT_EQ(e.proceso->noImportados[0].linea, 4) << c.nombre;
        EXPECT_EQ(e.proceso->lngRegistrosNoImportados, 1) << c.nombre;
        EXPECT_EQ(e.proceso->lngNoImportadosDe("PERCEPTOR"), 0) << c.nombre;
        EXPECT_EQ(e.proceso->lngNoImportadosDe(""), 1) << c.nombre;
        EXPECT_EQ(e.log(), log) << c.nombre;
        EXPECT_EQ(cajas->count(), 0u) << c.nombre << cajas->texts().join('|').toStdString();
    }
}

// The reasons of the wizard in the manager's language, a field named as the layout grid names
// it with its own name after it.
TEST(Proceso, ReasonsInTheUsersLanguage)
{
    const QString d = declarante("A1234567B");
    const QString p = perceptor("A1234567B", "12345678Z");
    const QString malo = banco::registro("2", {{"NIF_DECLARANTE", "A1234567B"}, {"NIF_PERCEPTOR", "11111111H"},
                                               {"NOMBRE_PERCEPTOR", "CINCO"}, {"RDTOS_CAP_MOB", "0000000005X0A00"}});
    struct Caso {
        const char* idioma;
        QStringList lineas;
        const char* razon;
    } casos[] = {
        {"E", {d, malo},
         "Higigarrien kapitalaren etekinak (RDTOS_CAP_MOB) eremua zenbakizkoa da eta '0000000005X0A00' dauka."},
        {"E", {d, p.left(120)}, "Erregistroak 120 karaktere ditu eta haren formatuak 250."},
        {"E", {declarante(""), p}, "Ez da erregistro gehiago tratatzen, fitxategian akats larri bat dagoelako."},
        {"C", {declarante(""), p}, "No se tratan más registros debido un error graves en el fichero."},
    };
    for (const Caso& c : casos) {
        banco::Entorno e(QString::fromLatin1(c.idioma));
        e.importador->identificarTodo = true;
        e.procesar(lineas(c.lineas));
        ASSERT_FALSE(e.razones().isEmpty()) << c.razon;
        EXPECT_EQ(e.razones().last(), QString::fromUtf8(c.razon)) << c.idioma;
    }
}

TEST(Proceso, CancelAfterKLinesKeepsExactlyThem)
{
    banco::Entorno e;
    ModeloAvance* avance = nullptr;
    e.proceso->fabricaAvance = [&] {
        auto a = std::make_unique<ModeloAvance>();
        avance = a.get();
        return a;
    };
    int lineasLeidas = 0;
    e.proceso->progreso = [&](std::int64_t, std::int64_t) {
        if (++lineasLeidas == 3)
            avance->booCancelarPulsado = true;
    };
    e.procesar(lineas({declarante("A1234567B"), perceptor("A1234567B", "12345678Z"), perceptor("A1234567B", "1"),
                       perceptor("A1234567B", "2"), perceptor("A1234567B", "3")}));
    EXPECT_EQ(e.proceso->colDatos.count(), 3);
    EXPECT_EQ(e.fila(1).procesados, 2);
}

TEST(Proceso, AnEmptyFileReadsNothing)
{
    banco::Entorno e;
    e.procesar({});
    EXPECT_EQ(e.proceso->colDatos.count(), 0);
    EXPECT_EQ(e.proceso->lngRechazadosOtros, 0);
    EXPECT_FALSE(e.proceso->booHayImportables);
}

// The import step with a recording importer.
TEST(Importar, CallOrderNextGroupAndFlags)
{
    banco::Entorno e;
    e.importador->existentes << "A1234567B";
    e.procesar(lineas({declarante("A1234567B"), perceptor("A1234567B", "12345678Z"), declarante("B7654321C"),
                       perceptor("B7654321C", "87654321X")}));
    ASSERT_TRUE(e.proceso->booRetenedorExistente);
    e.importador->llamadas.clear();
    QStringList textos;
    e.proceso->RealizarImportacion(true, textos);
    EXPECT_EQ(e.importador->miembros(),
              QStringList({"AntesDeImportar ", "booImportar DECLARANTE", "booImportar PERCEPTOR",
                           "booImportar DECLARANTE", "booImportar PERCEPTOR", "DespuesDeImportar "}));
    const auto& l = e.importador->llamadas;
    EXPECT_EQ(l[1].siguiente, "PERCEPTOR:PERCEPTOR,DECLARANTE");
    EXPECT_EQ(l[2].datos, QStringList({"PERCEPTOR", "DECLARANTE"}));
    EXPECT_EQ(l[4].siguiente, ":");
    EXPECT_TRUE(l[1].reemplazar);
    EXPECT_TRUE(l[1].importable);
    EXPECT_EQ(textos, QStringList({"El declarante ya existe (A1234567B)"}));
    EXPECT_EQ(e.importador->perceptoresBorrados, QStringList({"A1234567B"}));
    EXPECT_EQ(e.importador->almacenados,
              QStringList({"PERCEPTOR:12345678Z", "DECLARANTE:B7654321C", "PERCEPTOR:87654321X"}));
}

TEST(Importar, SkipFlagUntickedEntityAndTextLimit)
{
    banco::Entorno e;
    e.proceso->cboDatos[0] = 0;
    e.procesar(lineas({perceptor("11111111H", "1"), perceptor("11111111H", "2"), perceptor("11111111H", "3")}),
               {0, 1, 0});
    e.importador->llamadas.clear();
    e.importador->siguienteTratadoEn = true;
    e.importador->textosPorGrupo = 300;
    QStringList textos;
    e.proceso->RealizarImportacion(false, textos);
    // Groups: chosen declarant, P1, P2, P3. Each call marks the next as dealt with.
    QStringList llamados;
    for (const auto& l : e.importador->llamadas)
        if (l.miembro == "booImportar")
            llamados << l.objeto + (l.importable ? "+" : "-");
    EXPECT_EQ(llamados, QStringList({"DECLARANTE-", "PERCEPTOR+"}));
    EXPECT_EQ(textos.size(), 500);
    EXPECT_EQ(textos.last(), "texto 2.200");
}

TEST(Importar, TextsKeepBeingListedAfterAnError)
{
    banco::Entorno e;
    e.procesar(lineas({declarante("A1234567B"), perceptor("A1234567B", "1"), perceptor("A1234567B", "2")}));
    e.importador->fallarEnGrupo = 2;
    e.importador->textosPorGrupo = 1;
    rt::ScopedRecordingBoxes cajas;
    QStringList textos;
    e.proceso->RealizarImportacion(false, textos);
    // The group that failed was not stored: its text goes with it.
    EXPECT_EQ(textos, QStringList({"texto 1.1", "texto 3.1"}));
    ASSERT_EQ(e.proceso->noImportados.size(), 1u);
    EXPECT_EQ(e.proceso->noImportados[0].linea, 2);
    EXPECT_EQ(e.proceso->noImportados[0].razones, QStringList({"texto 2.1"}));
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Realizar Importación");
    EXPECT_EQ(e.importador->miembros().last(), "DespuesDeImportar ");
}

TEST(Importar, NoGroupsStillClosesTheStep)
{
    banco::Entorno e;
    e.procesar({});
    e.importador->llamadas.clear();
    QStringList textos;
    e.proceso->RealizarImportacion(true, textos);
    EXPECT_EQ(e.importador->miembros(), QStringList({"AntesDeImportar ", "DespuesDeImportar "}));
}

} // namespace

// A data file in UTF-8 is read as UTF-8: a perceptor line that ends in blank filler keeps its
// fields in place, and its "Ñ" reaches the host fold like an ANSI one.
TEST(Proceso, AUtf8FileIsReadAsUtf8)
{
    const QString nombre = QStringLiteral("MUÑOZ GARCIA ANE");
    const QByteArray datos = (banco::declarante("A1234567B", QStringLiteral("IBAÑEZ SA")) + "\r\n" +
                              banco::registro("2", {{"NIF_DECLARANTE", "A1234567B"}, {"NIF_PERCEPTOR", "12345678Z"},
                                                    {"NOMBRE_PERCEPTOR", nombre}, {"PROVINCIA_COD", "48"},
                                                    {"MODALIDAD", "1"}, {"RDTOS_CAP_MOB", "000000000123456"}}) +
                              "\r\n")
                                 .toUtf8();
    for (bool bom : {false, true}) {
        banco::Entorno e;
        e.procesar(bom ? "\xEF\xBB\xBF" + datos : datos);
        ASSERT_EQ(e.proceso->colDatos.count(), 2) << bom << " " << e.razones().join('|').toStdString();
        EXPECT_EQ(e.proceso->lngRechazadosOtros, 0) << bom;
        auto dec = e.proceso->colDatos.object<clsDatoImp>(1)->colMac();
        EXPECT_EQ(dec->item("K_104").toText().trimmed(), QStringLiteral("IBAÑEZ SA")) << bom;
        auto per = e.proceso->colDatos.object<clsDatoImp>(2)->colMac();
        EXPECT_EQ(per->item("K_207").toText().trimmed(), nombre) << bom;
        EXPECT_EQ(per->item("K_208").toText(), QStringLiteral("48")) << bom;
        EXPECT_EQ(per->item("K_209").toText(), QStringLiteral("1")) << bom;
        EXPECT_EQ(per->item("K_211").toText(), QStringLiteral("000000000123456")) << bom;
    }
}

// The rejected-records log names each line by its number in the file and gives its text as
// read, cut to the length of a record with a mark.
TEST(Proceso, TheLogGivesLineNumbersAndTheTextAsReadCut)
{
    banco::Entorno e;
    e.importador->identificarTodo = true;  // as the program's host does
    const QString d = declarante("A1234567B");
    const QString p = perceptor("A1234567B", "12345678Z");
    // A shifted perceptor in lower case, a line of no layout, a short perceptor.
    const QString largo = perceptor("A1234567B", "12345678Z", QStringLiteral("muñoz ane")) + QString(2000, u'x');
    const QString basura = QString(3000, u'y');
    e.procesar(lineas({d, p, p, largo, basura, p.left(120), p}));
    EXPECT_EQ(e.proceso->lngRechazadosOtros, 3);
    EXPECT_EQ(e.proceso->colDatos.count(), 4);
    const QString log = rt::fromAnsi(e.log());
    const QStringList numeradas =
        log.split(QStringLiteral("\r\n")).filter(QRegularExpression(QStringLiteral("^ {6}\\d  ")));
    ASSERT_EQ(numeradas.size(), 3) << log.toStdString();
    EXPECT_EQ(numeradas[0], QStringLiteral("      4  ") + largo.left(250) + QStringLiteral("[...]"));
    // A line of no layout is cut at the longest record of the format.
    EXPECT_TRUE(numeradas[1].startsWith(QStringLiteral("      5  yyy"))) << numeradas[1].left(20).toStdString();
    EXPECT_TRUE(numeradas[1].endsWith(QStringLiteral("y[...]")));
    EXPECT_LT(numeradas[1].size(), 1000);
    EXPECT_EQ(numeradas[2], QStringLiteral("      6  ") + p.left(120));
    EXPECT_TRUE(log.contains(QStringLiteral("El registro mide 120 caracteres y su formato 250."))) << log.toStdString();
}
