#include "BFG_FINI.h"
#include "B_Utilidades_Comun.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Keyboard.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/Version.h"
#include "testing/RawFiles.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using rt::testing::readRaw;
using rt::testing::writeRaw;

namespace {

class Titulo : public ITituloVentana {
public:
    explicit Titulo(QString t) : m_t(std::move(t)) {}
    QString strTitulo() const override { return m_t; }
    void setTitulo(const QString& t) override { m_t = t; }
    QString m_t;
};
} // namespace

TEST(BFG_FINI, ReadsTrimmedValuesThroughA256Buffer)
{
    rt::ScopedRecordingBoxes boxes;
    rt::testing::ScratchFolders scratch;
    const QString ini = scratch.file("TESVA.INI");
    const QByteArray largo(300, 'v');
    writeRaw(ini, "[Instalacion]\r\nPrimeraVez=N\r\nCarpetaRed=\"  /red/datos  \"\r\nLargo=" + largo +
                      "\r\nVacia=\r\nNombre=" + rt::toAnsi("Ibáñez") + "\r\n");
    struct Caso {
        QString seccion, clave, defecto, esperado;
    };
    const Caso casos[] = {
        {"Instalacion", "PrimeraVez", "S", "N"},
        {"INSTALACION", "primeravez", "S", "N"},
        {"Instalacion", "TipoInstalacion", "S", "S"},
        {"Instalacion", "TipoInstalacion", " S ", "S"},
        {"Instalacion", "TipoInstalacion", "", ""},
        {"Instalacion", "CarpetaRed", "", "/red/datos"},  // quotes and blanks dropped
        {"Instalacion", "Largo", "", QString(255, u'v')},
        {"Instalacion", "Vacia", "S", ""},
        {"Instalacion", "Nombre", "", "Ibáñez"},
        {"Otra", "PrimeraVez", "S", "S"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(strLeerValorINI(ini, c.seccion, c.clave, c.defecto), c.esperado) << c.clave.toStdString();
    EXPECT_EQ(strLeerValorINI(scratch.file("NADA.INI"), "Instalacion", "PrimeraVez", "S"), "S");
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(B_Utilidades_Comun, ComposesPathsUnderTheFolderRule)
{
    rt::testing::ScratchFolders scratch;
    const QString win = rt::folders::windows();
    struct Caso {
        QString carpeta, fichero, esperado;
    };
    const Caso casos[] = {
        {" ($windir) ", "KDV.INI", win + "/KDV.INI"},
        {"($WINDIR)", " KDV.INI ", win + "/KDV.INI"},
        {"", "X.INI", rt::folders::current() + "/X.INI"},
        {"/prog/", " X.INI ", "/prog/X.INI"},
        {"/prog", "X.INI", "/prog/X.INI"},
        {" /Prog ", "x.ini", "/Prog/x.ini"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ComponerRutaFichero(c.carpeta, c.fichero), c.esperado) << c.carpeta.toStdString();
    EXPECT_EQ(strObtenerDirectorioWindows(), win);
}

TEST(B_Utilidades_Comun, strIzquierda)
{
    EXPECT_EQ(strIzquierda("ABC", 5), "ABC");
    EXPECT_EQ(strIzquierda("ABC", 2), "AB");
    EXPECT_EQ(strIzquierda("ABC", 0), "");
    EXPECT_EQ(strIzquierda("ABC", -1), "");
}

TEST(B_Utilidades_Comun, ReadsAndWritesIniFilesInAFolder)
{
    rt::ScopedRecordingBoxes boxes;
    rt::testing::ScratchFolders scratch;
    const QString carpeta = rt::folders::config();
    EXPECT_EQ(LeerINI(carpeta, "TESVA.INI", "Opciones", "Idioma", "C"), "C");

    EscribirINI(carpeta, "TESVA.INI", "Opciones", "Idioma", "E");
    EXPECT_EQ(LeerINI(carpeta + "/", " TESVA.INI", "opciones", "IDIOMA", "C"), "E");
    EXPECT_EQ(strLeerValorINI(carpeta + "/TESVA.INI", "Opciones", "Idioma", "C"), "E");

    // Windows-1252 on disk.
    EscribirINI(carpeta, "TESVA.INI", "Opciones", "Nombre", "Muñoz");
    EXPECT_TRUE(readRaw(carpeta + "/TESVA.INI").contains(rt::toAnsi("Nombre=Muñoz")));
    EXPECT_EQ(LeerINI(carpeta, "TESVA.INI", "Opciones", "Nombre", ""), "Muñoz");

    // The 1024 buffer cuts to 1023; quoted blanks are kept.
    writeRaw(carpeta + "/L.INI", "[s]\r\nlargo=" + QByteArray(2000, 'x') + "\r\nq=\"  a  \"\r\n");
    EXPECT_EQ(LeerINI(carpeta, "L.INI", "s", "largo", ""), QString(1023, u'x'));
    EXPECT_EQ(LeerINI(carpeta, "L.INI", "s", "q", ""), "  a  ");
    EXPECT_EQ(strLeerValorINI(carpeta + "/L.INI", "s", "q", ""), "a");

    // The Windows folder token.
    EscribirINI("($WINDIR)", "KDV.INI", "Datos", "Ruta", "/d");
    EXPECT_TRUE(QFile::exists(rt::folders::windows() + "/KDV.INI"));
    EXPECT_EQ(LeerINI("($windir)", "KDV.INI", "Datos", "Ruta", ""), "/d");

    // By full path.
    const QString param = scratch.file("PARAM.INI");
    EscribirINIFichero(param, "Parametros", "Idioma", "C");
    EscribirINIFichero(param, "Parametros", "Destino", "I");
    EXPECT_EQ(strLeerValorINI(param, "Parametros", "Destino", ""), "I");
    EXPECT_EQ(strLeerValorINI(param, "Parametros", "Idioma", ""), "C");
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(B_Utilidades_Comun, AWriteThatCannotReachTheFileShowsTheBox)
{
    rt::testing::ScratchFolders scratch;
    rt::ScopedRecordingBoxes boxes;
    EscribirINI(scratch.file("no/existe"), "X.INI", "s", "k", "v");
    EscribirINIFichero(scratch.file("no/existe/Y.INI"), "s", "k", "v");
    ASSERT_EQ(boxes->count(), 2u);
    for (const rt::Box& b : boxes->shown()) {
        EXPECT_EQ(b.title, "Leer INI");
        EXPECT_EQ(b.kind, rt::BoxKind::Information);
        EXPECT_EQ(b.text, rt::errorDescription(rt::errPathFileAccess));
    }
}

TEST(B_Utilidades_Comun, EnviarTeclaTabSendsTabAndSwallowsTheKey)
{
    rt::ScopedRecordingBoxes boxes;
    int enviadas = 0;
    rt::setTabKeySender([&] { ++enviadas; });
    std::int16_t tecla = 13;
    EnviarTecla_Tab(tecla);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(enviadas, 1);
    EXPECT_EQ(boxes->count(), 0u);

    rt::setTabKeySender([] { rt::throwError(rt::errInvalidCall); });
    tecla = 13;
    EnviarTecla_Tab(tecla);
    rt::setTabKeySender({});
    EXPECT_EQ(tecla, 0);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Error");
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);
    EXPECT_EQ(boxes->last().text, rt::errorDescription(rt::errInvalidCall) +
                                      "\r\nen B_Utilidades_Comun.EnviarTecla_Tab.\r\n");
}

TEST(B_Utilidades_Comun, VersionInTheCaption)
{
    using utilidades_comun::strTextoVersion;
    EXPECT_EQ("Modelo 188" + strTextoVersion(4, 12, 0), "Modelo 188 (v4.12)");
    EXPECT_EQ("Modelo 188" + strTextoVersion(4, 12, 7), "Modelo 188 (Test v4.12.7)");
    EXPECT_EQ(strTextoVersion(10, 0, 0), " (v10.0)");

    Titulo t("Modelo 188");
    MostrarVersionEnTitulo(t);
    const QString una = "Modelo 188" + strTextoVersion(TESVA_VERSION_MAJOR, TESVA_VERSION_MINOR,
                                                        TESVA_VERSION_REVISION);
    EXPECT_EQ(t.m_t, una);
    MostrarVersionEnTitulo(t);  // appended again
    EXPECT_EQ(t.m_t, una + strTextoVersion(TESVA_VERSION_MAJOR, TESVA_VERSION_MINOR, TESVA_VERSION_REVISION));
}
