// Whole runs of the print module over fixture data files: the error file they leave, byte
// for byte, the outputs they ask for and whether the run counts as produced.
#include "Ejecucion.h"
#include "clsDeclaracion.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace pmrun;

namespace {

QStringList unaDeclaracion()
{
    return {declarante1(), declarante8(3, "300000", "45000"), perceptor(), perceptor(), perceptor()};
}

// A presenter and two declarations (three perceptors and one).
QStringList colectiva()
{
    QStringList l{presentador0(4), presentador6(2)};
    l << unaDeclaracion();
    l << declarante1(QStringLiteral("A58818501"))
      << declarante8(1, "100000", "15000", QStringLiteral("A58818501"), QStringLiteral("D000000000002"))
      << perceptor({{"NIF_DEC", "A58818501"}});
    return l;
}

struct Caso {
    const char* nombre;
    std::function<void(Entorno&)> preparar;
    const char* esperado;  // file of tests/ejecucion/esperados
    bool completada;
    const char* salidas;   // the outputs asked for, in order
};

const Caso kCasos[] = {
    {"vacio", [](Entorno&) {}, "vacio.TXT", false, ""},
    {"vacio_en_euskera", [](Entorno& e) { e.escribirParametros({{"IDIOMA", "E"}}); }, "vacio_euskera.TXT", false, ""},
    {"una_declaracion", [](Entorno& e) { e.escribirDatos(unaDeclaracion()); }, "una_declaracion.TXT", true,
     "unidad,salidas"},
    {"lineas_en_blanco",
     [](Entorno& e) {
         QStringList l = unaDeclaracion();
         l.insert(0, QString());
         l.insert(3, QStringLiteral("     "));
         l << QStringLiteral("\t");
         e.escribirDatos(l);
     },
     "una_declaracion.TXT", true, "unidad,salidas"},
    {"colectiva", [](Entorno& e) { e.escribirDatos(colectiva()); }, "colectiva.TXT", true,
     "unidad,salidas con presentador"},
    {"colectiva_con_otro_total",
     [](Entorno& e) {
         QStringList l = colectiva();
         l[0] = presentador0(5);
         e.escribirDatos(l);
     },
     "colectiva_otro_total.TXT", false, ""},
    {"presentador_fuera_de_orden", [](Entorno& e) { e.escribirDatos({presentador6(2), presentador0(4)}); },
     "presentador_fuera_de_orden.TXT", false, ""},
    {"adicional_antes_de_declarante", [](Entorno& e) { e.escribirDatos({declarante8(1, "100000", "15000")}); },
     "adicional_antes.TXT", false, ""},
    {"perceptor_tras_declarante", [](Entorno& e) { e.escribirDatos({declarante1(), perceptor()}); },
     "perceptor_tras_declarante.TXT", false, ""},
    {"segundo_adicional",
     [](Entorno& e) {
         e.escribirDatos({declarante1(), declarante8(1, "100000", "15000"), declarante8(1, "100000", "15000")});
     },
     "segundo_adicional.TXT", false, ""},
    {"sin_perceptores_al_siguiente",
     [](Entorno& e) { e.escribirDatos({declarante1(), declarante8(1, "100000", "15000"), declarante1()}); },
     "sin_perceptores_siguiente.TXT", false, ""},
    {"sin_perceptores_al_final",
     [](Entorno& e) { e.escribirDatos({declarante1(), declarante8(1, "100000", "15000")}); },
     "sin_perceptores_final.TXT", false, ""},
    {"tipo_desconocido", [](Entorno& e) { e.escribirDatos({linea(QStringLiteral("5"), {})}); }, "tipo_desconocido.TXT",
     false, ""},
    {"dos_declaraciones_sin_presentador",
     [](Entorno& e) {
         QStringList l = unaDeclaracion();
         l << declarante1(QStringLiteral("A58818501"))
           << declarante8(1, "100000", "15000", QStringLiteral("A58818501"), QStringLiteral("D000000000002"))
           << perceptor({{"NIF_DEC", "A58818501"}});
         e.escribirDatos(l);
     },
     "sin_presentador.TXT", false, ""},
    {"formato_desconocido", [](Entorno& e) { e.escribirDatos({QStringLiteral("ESTO NO ES UN REGISTRO")}); },
     "formato_desconocido.TXT", false, ""},
    {"internet_sin_188",
     [](Entorno& e) {
         e.escribirParametros({{"FICHEROINTERNET", "SALIDA.TXT"}});
         e.escribirDatos({QStringLiteral("ESTO NO ES UN REGISTRO")});
     },
     "internet_sin_188.TXT", false, ""},
    {"internet",
     [](Entorno& e) {
         e.escribirParametros({{"FICHEROINTERNET", "SALIDA.188"}});
         e.escribirDatos(unaDeclaracion());
     },
     "una_declaracion.TXT", true, "internet"},
    {"unidad_rechazada",
     [](Entorno& e) {
         e.salidas.booAceptar = false;
         e.escribirDatos(unaDeclaracion());
     },
     "unidad_rechazada.TXT", false, "unidad"},
    {"impresion_fallida",
     [](Entorno& e) {
         e.salidas.booSalidas = false;
         e.escribirDatos(unaDeclaracion());
     },
     "impresion_fallida.TXT", false, "unidad,salidas"},
    // A run that read no declaration, or a presenter without its second record, produces
    // nothing, on either output.
    {"solo_el_presentador", [](Entorno& e) { e.escribirDatos({presentador0(4), presentador6(2)}); },
     "sin_declaraciones.TXT", false, ""},
    {"solo_el_presentador_por_internet",
     [](Entorno& e) {
         e.escribirParametros({{"FICHEROINTERNET", "SALIDA.188"}});
         e.escribirDatos({presentador0(4), presentador6(2)});
     },
     "sin_declaraciones.TXT", false, ""},
    {"presentador_sin_su_segundo_registro", [](Entorno& e) { e.escribirDatos({presentador0(4)}); },
     "presentador_incompleto.TXT", false, ""},
    {"presentador_sin_su_segundo_registro_por_internet",
     [](Entorno& e) {
         e.escribirParametros({{"FICHEROINTERNET", "SALIDA.188"}});
         e.escribirDatos({presentador0(4)});
     },
     "presentador_incompleto.TXT", false, ""},
    {"presentador_sin_su_segundo_registro_tras_la_declaracion",
     [](Entorno& e) {
         QStringList l = unaDeclaracion();
         l << presentador0(3);
         e.escribirDatos(l);
     },
     "presentador_incompleto_al_final.TXT", false, ""},
    // Lines ended by a lone LF are one line of the file: no record.
    {"lineas_acabadas_en_lf",
     [](Entorno& e) {
         const QStringList l = colectiva();
         e.escribirDatosBytes(rt::toAnsi(l.join(u'\n') + u'\n'));
     },
     "lineas_lf.TXT", false, ""},
    {"cancelado",
     [](Entorno& e) {
         // Cancelled at the read before the third line.
         e.progreso.cancelarEnLectura = 3;
         e.escribirDatos(unaDeclaracion());
     },
     "cancelado.TXT", false, ""},
};

void PrintTo(const Caso& p_Caso, std::ostream* p_Salida)
{
    *p_Salida << p_Caso.nombre;
}

class Bucle : public ::testing::TestWithParam<Caso> {};

TEST_P(Bucle, LeavesItsErrorFile)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    GetParam().preparar(e);
    e.ejecutar();
    const QByteArray obtenido = e.leer(e.ficheroErrores());
    if (qEnvironmentVariableIsSet("TESVA_VER_ERRORES"))
        std::cout << obtenido.toStdString();
    EXPECT_EQ(obtenido, esperado(QString::fromLatin1(GetParam().esperado), e.ficheroDatos()));
    EXPECT_EQ(e.booCompletada, GetParam().completada);
    EXPECT_EQ(e.salidas.llamadas.join(u','), QString::fromLatin1(GetParam().salidas));
    // A run that was not produced always leaves a grave record; a produced one none.
    bool grave = false;
    for (const QString& l : e.lineasErrores())
        grave = grave || l.mid(24, 3) == u"GRV";
    EXPECT_NE(grave, e.booCompletada);
    EXPECT_TRUE(cajas->texts().isEmpty()) << cajas->texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, Bucle, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace

namespace {

TEST(Bucle, TheGraveRecordKeepsATextWhenItsMessageIsMissing)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    QStringList mensajes;
    QFile f(fuente(QStringLiteral("_PRN/MENSAJES.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
        if (!l.startsWith(u"815|"))
            mensajes << l;
    e.escribirDefinicion(QStringLiteral("MENSAJES.TXT"), mensajes);
    e.ejecutar();
    EXPECT_EQ(e.leer(e.ficheroErrores()), esperado(QStringLiteral("vacio.TXT"), e.ficheroDatos()));
}

} // namespace

namespace {

// A declarant whose name carries the OEM code of "ñ" (CP850 byte A4).
QByteArray conEnheOem()
{
    QByteArray datos;
    QString uno = declarante1();
    uno.replace(QStringLiteral("EMPRESA EJEMPLO SA"), QStringLiteral("PE#A SA           "));
    for (const QString& l : {uno, declarante8(1, "100000", "15000"), perceptor()}) {
        QByteArray b = rt::toAnsi(l);
        b.replace('#', '\xA4');
        datos += b + "\r\n";
    }
    return datos;
}

TEST(Bucle, AsciiLinesAreReadFromTheOemPage)
{
    const std::pair<const char*, const char*> casos[] = {{"ascii", "PEÑA SA"}, {"ASCII", "PEÑA SA"}, {"ANSI", "PE A SA"}};
    for (const auto& [tipo, nombre] : casos) {
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        e.escribirParametros({{"TIPO_CARACTERES", tipo}});
        e.escribirDatosBytes(conEnheOem());
        e.ejecutar();
        EXPECT_TRUE(e.booCompletada) << tipo;
        ASSERT_FALSE(e.salidas.registros.isEmpty());
        EXPECT_EQ(e.salidas.registros[0].mid(17, 7), QString::fromUtf8(nombre)) << tipo;
    }
}

TEST(Bucle, ProgressByRecordWeights)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    e.escribirDatos(unaDeclaracion());
    e.ejecutar();
    const double longitud = double(QFile(e.ficheroDatos()).size());
    auto pct = [&](double peso) { return rt::Amount::fromInt(std::int64_t(rt::roundHalfEven(peso * 100 / longitud))); };
    const std::vector<rt::Amount> esperados{rt::Amount(), pct(250), pct(250 + 371 + 3 * 250), rt::Amount(),
                                            rt::Amount::fromInt(50)};
    EXPECT_EQ(e.progreso.progresos, esperados);
    EXPECT_EQ(e.progreso.enCurso,
              (QStringList{"Validando la declaración 1", "Validando la declaración 1", "Grabando el fichero de errores ..."}));
    EXPECT_EQ(e.progreso.general, (QStringList{"Declaración D000000000001"}));
    EXPECT_EQ(e.progreso.mostrado, 1);
    EXPECT_EQ(e.progreso.strIdioma, QStringLiteral("C"));
    EXPECT_EQ(e.progreso.eventos, 0);

    // Window events run when a declarant closes the declaration before it.
    Entorno dos;
    QStringList l = unaDeclaracion();
    l << l;
    dos.escribirDatos(l);
    dos.ejecutar();
    EXPECT_EQ(dos.progreso.eventos, 1);
}

} // namespace

namespace {

TEST(Bucle, AMissingDataFileShowsItsBoxesAndCountsAsEmpty)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    QFile::remove(e.ficheroDatos());
    e.ejecutar();
    EXPECT_EQ(e.leer(e.ficheroErrores()), esperado(QStringLiteral("vacio.TXT"), e.ficheroDatos()));
    EXPECT_EQ(cajas->titles(), (QStringList{"Leer Fichero de Datos", "Leer Fichero de Datos"}));
    EXPECT_FALSE(e.booCompletada);
}

} // namespace

namespace {

// Every saved record has its barcode record when the administration copy prints; otherwise a
// declaration's checked perceptors after its first have none (the outputs read none).
TEST(Bucle, BarcodeRecordsOnlyForAnAdministrationCopy)
{
    struct Caso {
        const char* administracion;
        const char* internet;
        int registros;  // two declarant lines, and four perceptors in two declarations
    } casos[] = {{"1", "", 6}, {"2", "", 6}, {"0", "", 4}, {"1", "SALIDA.188", 4}};
    for (const Caso& c : casos) {
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        const QString internet = *c.internet ? e.carpetas.file(QString::fromLatin1(c.internet)) : QString();
        e.escribirParametros({{"COPIASADMINISTRACION", c.administracion}, {"FICHEROINTERNET", internet}});
        e.escribirDatos(colectiva());
        e.ejecutar();
        EXPECT_TRUE(e.booCompletada) << c.administracion << c.internet;
        EXPECT_EQ(e.salidas.registros.size(), c.registros) << c.administracion << c.internet;
    }
}

} // namespace

namespace {

// A temporary folder that cannot be written: the presentation's diskette file is not made;
// its box says so and the run fails before reading, with no output asked for. A declaration
// made there says so in the same box and cannot save its records.
TEST(Bucle, TemporaryFilesThatCannotBeMadeFailTheRun)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    e.escribirDatos(colectiva());
    // A folder that exists and where no one, not even the superuser, creates a file.
    rt::folders::setOverride(rt::folders::Kind::Temp, QStringLiteral("/proc"));
    const bool ok = e.ejecutar();
    const QStringList titulosEjecucion = cajas->titles();
    cajas->clear();
    clsDeclaracion declaracion;
    rt::folders::setOverride(rt::folders::Kind::Temp, QString());
    const QString titulo = QStringLiteral("Creacion de ficheros temporales DISCO y PDF");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(e.booCompletada);
    EXPECT_EQ(titulosEjecucion, QStringList{titulo});
    EXPECT_TRUE(e.salidas.llamadas.isEmpty()) << e.salidas.llamadas.join(u'|').toStdString();
    EXPECT_EQ(e.codigos(), (QStringList{"780", "815", "800"}));
    EXPECT_EQ(cajas->titles(), QStringList{titulo});
    EXPECT_TRUE(declaracion.strFicheroDisco.isEmpty());
    EXPECT_TRUE(declaracion.strFicheroPDF.isEmpty());
}

} // namespace
