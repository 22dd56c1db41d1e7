// Installation: the first-run questions and the installation file list.
#include "ClsConfInstalacion.h"
#include "Entorno.h"
#include "clsInstalacion.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <QFile>
#include <deque>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Answers the two questions from a script: true/false for the type, a folder or nothing.
class Guion : public IDialogosInstalacion {
public:
    // Each question takes one entry from the front, so a test loads at least as many answers as
    // will be asked; front() on an empty deque is undefined behaviour.
    std::deque<bool> tipos;
    std::deque<std::optional<QString>> carpetas;
    // Counts only the type question. Folder questions leave it alone, so it tells a return to the
    // first question from a repeat of the second.
    int preguntas = 0;
    bool booPreguntarRed() override
    {
        ++preguntas;
        const bool r = tipos.front();
        tipos.pop_front();
        return r;
    }
    std::optional<QString> strPreguntarCarpeta() override
    {
        // A std::nullopt entry plays the user closing the folder window without choosing.
        auto r = carpetas.front();
        carpetas.pop_front();
        return r;
    }
};

class Instalacion : public ::testing::Test {
protected:
    // Adds three names, the last one empty, and points the object at the same INI file the tests
    // write, so values put there with escribirINI are the ones it reads.
    ClsConfInstalacion conf()
    {
        ClsConfInstalacion c(guion);
        c.AgregarArchivosRed(entorno.programa() + "/TESVA_BDE.MDB");
        c.AgregarArchivosRed(entorno.programa() + "/XW03RED.MDB");
        c.AgregarArchivosRed("");
        c.StrFicheroINI = entorno.ini();
        return c;
    }
    Entorno entorno;
    Guion guion;
    rt::ScopedRecordingBoxes cajas;
};

TEST_F(Instalacion, SegundaEjecucionNoPreguntaNada)
{
    // The blanks and the lower case are deliberate: " n " must still count as a no, just as "red"
    // below must come back as "RED".
    entorno.escribirINI("Instalacion", "PrimeraVez", " n ");
    entorno.escribirINI("Instalacion", "TipoInstalacion", "red");
    entorno.escribirINI("Instalacion", "CarpetaRed", "/srv/Datos Compartidos");
    ClsConfInstalacion c = conf();
    EXPECT_TRUE(c.booCompletarInstalacion());
    EXPECT_EQ(guion.preguntas, 0);
    EXPECT_FALSE(c.booPrimeraVez());
    EXPECT_EQ(c.strTipoInstalacion(), "RED");
    EXPECT_EQ(c.strCarpetaTrabajo(), "/srv/Datos Compartidos");  // a path keeps its case
    // With the network type nothing is copied into the local data folder.
    EXPECT_FALSE(QFile::exists(entorno.datos() + "/TESVA_BDE.MDB"));
    // A local installation neither: a data database that went missing is not replaced by the
    // shipped empty one.
    entorno.escribirINI("Instalacion", "TipoInstalacion", "Local");
    // The same object answers from the rewritten INI, so the type is not kept from the earlier
    // call. CarpetaRed still holds the /srv path, but a local type ignores it.
    EXPECT_EQ(c.strCarpetaTrabajo(), entorno.datos());
    QFile red(entorno.datos() + "/XW03RED.MDB");
    red.open(QIODevice::WriteOnly);
    // Text that differs from the shipped file, so an overwrite would show in the comparison below.
    red.write("propio");
    red.close();
    EXPECT_TRUE(c.booCompletarInstalacion());
    EXPECT_EQ(guion.preguntas, 0);
    EXPECT_FALSE(QFile::exists(entorno.datos() + "/TESVA_BDE.MDB"));
    EXPECT_EQ(contenido(entorno.datos() + "/XW03RED.MDB"), "propio");
    EXPECT_EQ(cajas->count(), 0u);
}

TEST_F(Instalacion, LocalPoneLosFicherosEnLaCarpetaDeDatos)
{
    // One false means local. No folder is loaded, so this path must finish without asking for one.
    guion.tipos = {false};
    ClsConfInstalacion c = conf();
    // conf() added three names; the empty one is dropped, which leaves two.
    EXPECT_TRUE(c.archivosRed().size() == 2);
    EXPECT_TRUE(c.booCompletarInstalacion());
    EXPECT_EQ(entorno.leerINI("Instalacion", "TipoInstalacion"), "LOCAL");
    EXPECT_EQ(entorno.leerINI("Instalacion", "CarpetaRed"), "");
    EXPECT_TRUE(c.booPrimeraVez());  // only a successful start-up ends the first run
    // This copy put the files in place itself, so it counts as the first workstation.
    EXPECT_TRUE(c.booPrimerPuesto());
    EXPECT_EQ(c.strCarpetaTrabajo(), entorno.datos());
    EXPECT_EQ(contenido(entorno.datos() + "/TESVA_BDE.MDB"), contenido(entorno.programa() + "/TESVA_BDE.MDB"));
    EXPECT_TRUE(QFile::exists(entorno.datos() + "/XW03RED.MDB"));
}

TEST_F(Instalacion, RedRechazaUnaCarpetaConSoloUnoDeLosFicheros)
{
    const QString nueva = entorno.carpetas.file("red nueva");
    const QString media = entorno.carpetas.file("media");
    QDir().mkpath(nueva);
    QDir().mkpath(media);
    // Only one of the two listed files goes in, which makes the folder neither new nor complete.
    QFile::copy(entorno.programa() + "/TESVA_BDE.MDB", media + "/TESVA_BDE.MDB");
    // Network; a half-prepared folder is refused; the folder window cancelled goes back to the
    // type question; then a new folder.
    guion.tipos = {true, true};
    guion.carpetas = {media, std::nullopt, nueva};
    ClsConfInstalacion c = conf();
    EXPECT_TRUE(c.booCompletarInstalacion());
    // Two rather than three: after the refused folder only the folder is asked again, while the
    // cancelled window returns to the type question.
    EXPECT_EQ(guion.preguntas, 2);
    // An ASSERT, because last() below needs a recorded box. The refusal gives the only one;
    // cancelling is silent.
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().text, "La ruta indicada: " + media + " no es válida.");
    EXPECT_EQ(cajas->last().title, "KDV");
    EXPECT_EQ(entorno.leerINI("Instalacion", "TipoInstalacion"), "RED");
    EXPECT_EQ(entorno.leerINI("Instalacion", "CarpetaRed"), nueva);
    EXPECT_TRUE(QFile::exists(nueva + "/TESVA_BDE.MDB"));
    EXPECT_TRUE(QFile::exists(nueva + "/XW03RED.MDB"));
    EXPECT_TRUE(c.booPrimerPuesto());
    EXPECT_FALSE(QFile::exists(entorno.datos() + "/TESVA_BDE.MDB"));
}

TEST_F(Instalacion, RedPreparadaPorOtroPuestoNoSeToca)
{
    const QString red = entorno.carpetas.file("red");
    QDir().mkpath(red);
    // Both listed files are present, so the folder is accepted as already prepared. Their text
    // marks them, so that a copy over them would be noticed. Each QFile closes at the end of its
    // pass, which flushes it before the installation runs.
    for (const char* n : {"TESVA_BDE.MDB", "XW03RED.MDB"}) {
        QFile f(red + "/" + n);
        f.open(QIODevice::WriteOnly);
        f.write("datos de otro puesto");
    }
    guion.tipos = {true};
    guion.carpetas = {red};
    ClsConfInstalacion c = conf();
    bool llamado = false;
    // The callback receives the chosen folder, and llamado becomes true only if that is the
    // expected path. It captures local variables by reference, so they must outlive the call
    // below.
    c.objRecuperador = [&](const QString& carpeta) { llamado = carpeta == red; };
    EXPECT_TRUE(c.booCompletarInstalacion());
    // Finding the files already there is what makes this a later workstation, in contrast to the
    // two tests above.
    EXPECT_FALSE(c.booPrimerPuesto());
    EXPECT_TRUE(llamado);
    EXPECT_EQ(contenido(red + "/TESVA_BDE.MDB"), "datos de otro puesto");
}

TEST_F(Instalacion, ListaDeFicherosCopiaSoloLoQueFalta)
{
    // The destinations are checked in these folders, to which the ($WINPATH) and ($SysPath) marks
    // must lead.
    const QString win = rt::folders::windows();
    const QString sys = rt::folders::system();
    QFile origen(entorno.programa() + "/LEEME.TXT");
    origen.open(QIODevice::WriteOnly);
    origen.write("nuevo");
    origen.close();
    // This destination exists beforehand with other text, to show that a file already there is
    // kept.
    QFile viejo(win + "/YA.TXT");
    viejo.open(QIODevice::WriteOnly);
    viejo.write("viejo");
    viejo.close();
    // The count says how many numbered sections to go through: here ArchivosInstalacion1 and
    // ArchivosInstalacion2.
    entorno.escribirINI("Configuracion", "ArchivosInstalacion", "2");
    // Blanks around the value and a mark in lower case must still resolve; otherwise Copia.txt
    // would not receive "nuevo".
    entorno.escribirINI("ArchivosInstalacion1", "NombreOrigen", " ($apppath)/LEEME.TXT ");
    entorno.escribirINI("ArchivosInstalacion1", "NombreDestino1", "($WINPATH)\\YA.TXT");
    entorno.escribirINI("ArchivosInstalacion1", "NombreDestino1", "($WINPATH)/YA.TXT");
    entorno.escribirINI("ArchivosInstalacion1", "NombreDestino2", "($SysPath)/Copia.txt");
    // A blank destination ends the section's list. Numbers 1 and 2 are handled, while 4 and 100
    // are never reached, so CUATRO.TXT and CIEN.TXT must not appear.
    entorno.escribirINI("ArchivosInstalacion1", "NombreDestino3", " ");
    entorno.escribirINI("ArchivosInstalacion1", "NombreDestino4", "($WINPATH)/CUATRO.TXT");
    entorno.escribirINI("ArchivosInstalacion1", "NombreDestino100", "($WINPATH)/CIEN.TXT");
    entorno.escribirINI("ArchivosInstalacion2", "NombreOrigen", "($APPPATH)/LEEME.TXT");
    // This section has no NombreDestino1, so its list ends before it starts and DOS.TXT is not
    // created.
    entorno.escribirINI("ArchivosInstalacion2", "NombreDestino2", "($WINPATH)/DOS.TXT");
    clsInstalacion instalacion(entorno.config(), "TESVA_2003.INI");
    EXPECT_TRUE(instalacion.booCompletarInstalacion());
    EXPECT_EQ(contenido(win + "/YA.TXT"), "viejo");
    EXPECT_EQ(contenido(sys + "/Copia.txt"), "nuevo");
    for (const char* n : {"CUATRO.TXT", "CIEN.TXT", "DOS.TXT"})
        EXPECT_FALSE(QFile::exists(win + "/" + n)) << n;
    EXPECT_EQ(cajas->count(), 0u);

    // The argument is changed as well as resolved: the call returns the full path and leaves in
    // entrada the trimmed rest after the mark, "/ModImp/F_ENT.txt". A caller that needs the
    // original text must keep a copy.
    QString entrada = " ($APPPATH)/ModImp/F_ENT.txt ";
    EXPECT_EQ(instalacion.strResolverFichero(entrada), entorno.programa() + "/ModImp/F_ENT.txt");
    EXPECT_EQ(entrada, "/ModImp/F_ENT.txt");
    entrada = "($APPPATH)/Destino.txt";
    // With the second argument true, ($APPPATH) leads to the data folder instead of the program
    // folder.
    EXPECT_EQ(instalacion.strResolverFichero(entrada, true), entorno.datos() + "/Destino.txt");
    // A mark counts only at the start; in the middle of a path it stays as ordinary text.
    entrada = "relativo/($WINPATH)x";
    EXPECT_EQ(instalacion.strResolverFichero(entrada), "relativo/($WINPATH)x");

    // A count that is not a number makes the whole call fail with a box, unlike a short list,
    // which ends quietly.
    entorno.escribirINI("Configuracion", "ArchivosInstalacion", "dos");
    EXPECT_FALSE(instalacion.booCompletarInstalacion());
    EXPECT_EQ(cajas->last().title, "Completar Instalación");
}

} // namespace
