// The viewer object's rules and the viewer window's behaviour over real filing files made
// from the shipped layouts: loading, the tree, Internet files, the remembered file, showing
// one record, the print-out.
#include "Entorno.h"

#include "BFG_FINI.h"
#include "DatoFormato.h"
#include "GestorXML.h"
#include "LectorLineas.h"
#include "PdfTexto.h"
#include "printer/Job.h"
#include "printer/PrintSystem.h"
#include "printer/Printer.h"
#include "runtime/Ini.h"
#include "testing/RawFiles.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <zip.h>

using namespace visor::pruebas;

namespace {

struct Nodo {
    QString clave, texto, padre;
    double tag;
    bool operator==(const Nodo&) const = default;
};
void PrintTo(const Nodo& n, std::ostream* os)
{
    *os << n.clave.toStdString() << " '" << n.texto.toStdString() << "' <" << n.padre.toStdString() << "> " << n.tag;
}

std::vector<Nodo> nodos(const ui::TreeModel& t)
{
    std::vector<Nodo> r;
    for (int i = 0; i < t.count(); ++i) {
        const auto& n = t.node(i);
        r.push_back({n.key, n.text, n.parent < 0 ? QString() : t.node(n.parent).key, n.tag.toDouble()});
    }
    return r;
}

// Tag of line i (from 0) of a file of 250-character records with CR LF.
double tag(int linea) { return 1 + 252.0 * linea; }

struct Ventana : Entorno {
    std::shared_ptr<ui::FakeForm> forma = ventanaVisor();
    ServiciosVisor servicios;
    std::vector<std::pair<QString, QString>> mostrados;
    std::unique_ptr<ControladorVisor> c;

    explicit Ventana(bool iniciado = true)
    {
        if (iniciado) {
            EXPECT_TRUE(iniciar()) << cajas->texts().join("|").toStdString();
        }
        servicios.mostrarRegistro = [this](const QString& n, const QString& r) { mostrados.emplace_back(n, r); };
        abrir();
    }
    void abrir()
    {
        c = std::make_unique<ControladorVisor>(*forma, servicios);
        c->objVisor = &visor;
        c->Form_Load();
    }
    void cargar(const QString& ruta)
    {
        c->lblFichero = ruta;
        c->CargarArbol(ruta);
    }
};

} // namespace

TEST(Visor, InitialisationChecksInOrderAndOnce)
{
    struct Caso {
        bool formatos, mascaras, base;
        const char* texto;
    };
    const Caso casos[] = {
        {false, false, false, "Falta (o no existe) el Fichero de Formatos de Entrada.'"},
        {true, false, false, "Debe consignar al menos una de las máscaras."},
        {true, true, false, "Falta (o no existe) la base de datos de lectura.'"},
    };
    for (const Caso& k : casos) {
        Entorno e;
        if (!k.formatos)
            e.visor.strFicFormatoEntrada = e.fichero("no/F_ENT.TXT");
        if (!k.mascaras)
            e.visor.strMascaraFicDisquete = e.visor.strMascaraFicInternet = "  ";
        if (!k.base)
            e.visor.strBDL = e.fichero("no/Visor.MDB");
        EXPECT_FALSE(e.iniciar());
        ASSERT_EQ(e.cajas->count(), 1u) << k.texto;
        EXPECT_TRUE(e.cajas->last().text.startsWith(QString::fromUtf8(k.texto))) << e.cajas->last().text.toStdString();
        EXPECT_EQ(e.cajas->last().title, "KDV");
        EXPECT_EQ(e.visor.objGesMsg->colMensajes->count(), 0);  // nothing was loaded
    }
    Entorno e;
    e.visor.strIdioma = "E";
    ASSERT_TRUE(e.iniciar()) << e.cajas->texts().join("|").toStdString();
    EXPECT_EQ(e.cajas->count(), 0u);
    EXPECT_EQ(e.visor.objGesMsg->strMensaje("M_LBLSALIR"), "Irten");
    EXPECT_EQ(e.visor.strObtenerDescripcion("2"), "Hartzailea");
    EXPECT_FALSE(e.iniciar());  // the record types are there already
    EXPECT_EQ(e.cajas->last().title, "Cargar");
}

TEST(Visor, RecordTypesOfLines)
{
    Entorno e;
    ASSERT_TRUE(e.iniciar());
    const clsProcesadorFicheros& p = *e.visor.GesFicheros;
    const QString per = perceptor(p, "A48000002", "PEREZ LOPEZ ANA");
    EXPECT_EQ(e.visor.strObtenerFormato(per), "2");
    EXPECT_EQ(e.visor.strObtenerFormato(presentador(p, "P")), "0");
    // A layout of the file that the viewer does not show, and a field that fails its check.
    EXPECT_EQ(e.visor.strObtenerFormato(registro(p, "3", {{"NIF_DECLARANTE", "A1"}, {"NOMBRE_PERCEPTOR", "X"}})), "");
    QString malo = per;
    malo.replace(146 - 1, 5, "ABCDE");  // RET is a number
    EXPECT_EQ(e.visor.strObtenerFormato(malo), "");
    EXPECT_EQ(e.visor.strObtenerFormato("XYZ"), "");
    EXPECT_EQ(e.cajas->count(), 0u);

    // The fallback layout: the line checked again as if it began with its first character.
    e.visor.strFormatoDesconocido = "2";
    EXPECT_EQ(e.visor.strObtenerFormato("9" + per.mid(1)), "2");
    EXPECT_EQ(e.visor.strObtenerFormato("9" + malo.mid(1)), "");
    EXPECT_EQ(e.cajas->count(), 0u);
    EXPECT_EQ(e.visor.strObtenerFormato(""), "");
    ASSERT_EQ(e.cajas->count(), 1u);
    EXPECT_EQ(e.cajas->last().title, "");

    // Questions about a type that is not loaded: one box each, the empty answer.
    e.cajas->clear();
    EXPECT_EQ(e.visor.strObtenerTipoPadre("7"), "");
    EXPECT_FALSE(e.visor.booExclusivoColectivas("7"));
    EXPECT_EQ(e.cajas->titles(), (QStringList{"Obtener Tipo Padre", "Exclusivo Colectivas"}));
    EXPECT_EQ(e.visor.strObtenerValorCampo(per, "NOMBRE_PERCEPTOR"), QString("PEREZ LOPEZ ANA").leftJustified(40));
    rt::Collection campos;
    EXPECT_TRUE(e.visor.booFTO_CamposValoresCOL(per, campos));
    EXPECT_EQ(campos.count(), 20);
}

TEST(VisorVentana, CollectiveAndIndividualTrees)
{
    Ventana v;
    const clsProcesadorFicheros& p = *v.visor.GesFicheros;
    ASSERT_TRUE(disquete(v.fichero("colectiva.txt"), colectiva(p)));
    v.cargar(v.fichero("colectiva.txt"));
    const std::vector<Nodo> esperado{
        {"K_1", "Presentador: ASESORIA ORBELDIA SL", "", tag(0)},
        {"K_2", "Declarante: CONSTRUCCIONES UNO SA", "K_1", tag(1)},
        {"K_3", "Perceptor: PEREZ LOPEZ ANA", "K_2", tag(2)},
        {"K_4", "Perceptor: GARCIA RUIZ LUIS", "K_2", tag(3)},
        {"K_5", "Declarante: TALLERES DOS & HIJOS SL", "K_1", tag(4)},
        {"K_6", "Perceptor: O'NEIL MARTIN JON", "K_5", tag(5)},
    };
    EXPECT_EQ(nodos(v.c->Arbol), esperado);
    EXPECT_TRUE(v.visor.objGesTipos->booFicheroColectivo);
    EXPECT_TRUE(v.c->Arbol.node(3).expanded);
    EXPECT_EQ(v.cajas->count(), 0u) << v.cajas->texts().join("|").toStdString();

    // A second load gives the same keys again.
    v.cargar(v.fichero("colectiva.txt"));
    EXPECT_EQ(nodos(v.c->Arbol), esperado);

    // An individual declaration, with lines that carry no record shown: a 10-character line,
    // an empty one, a layout the viewer does not show.
    QStringList lineas = individual(p);
    lineas.prepend("XXXXXXXXXX");
    lineas.insert(2, "");
    lineas.insert(3, registro(p, "3", {{"NIF_DECLARANTE", "A1"}, {"NOMBRE_PERCEPTOR", "X"}}));
    ASSERT_TRUE(disquete(v.fichero("individual.txt"), lineas));
    v.cargar(v.fichero("individual.txt"));
    EXPECT_EQ(nodos(v.c->Arbol), (std::vector<Nodo>{{"K_1", "Declarante: CONSTRUCCIONES UNO SA", "", 13},
                                                    {"K_2", "Perceptor: PEREZ LOPEZ ANA", "K_1", 13 + 252 + 2 + 252},
                                                    {"K_3", "Perceptor: GARCIA RUIZ LUIS", "K_1", 13 + 252 + 2 + 252 + 252}}));
    EXPECT_FALSE(v.visor.objGesTipos->booFicheroColectivo);
    EXPECT_EQ(v.cajas->count(), 0u);
}

TEST(VisorVentana, LoadStopsAtAMissingParentAndAtCancel)
{
    Ventana v;
    const clsProcesadorFicheros& p = *v.visor.GesFicheros;
    QStringList l = colectiva(p);
    l.removeAt(1);  // the first perceptors come before any declarant
    ASSERT_TRUE(disquete(v.fichero("huerfano.txt"), l));
    v.cargar(v.fichero("huerfano.txt"));
    EXPECT_EQ(v.c->Arbol.count(), 1);
    ASSERT_EQ(v.cajas->count(), 1u);
    EXPECT_EQ(v.cajas->last().title, "Cargar Arbol");

    // Cancel pressed while the third line is read: the nodes made so far stay.
    v.cajas->clear();
    v.servicios.crearAvance = [] { return std::make_unique<AvanceCancelado>(1 + 3 * 252); };
    v.abrir();
    ASSERT_TRUE(disquete(v.fichero("colectiva.txt"), colectiva(p)));
    v.cargar(v.fichero("colectiva.txt"));
    EXPECT_EQ(v.c->Arbol.count(), 3);
    EXPECT_EQ(v.cajas->count(), 0u);

    // An empty file gives an empty tree; a missing one too, without a word.
    ASSERT_TRUE(disquete(v.fichero("vacio.txt"), {}));
    v.cargar(v.fichero("vacio.txt"));
    EXPECT_EQ(v.c->Arbol.count(), 0);
    v.cargar(v.fichero("no.txt"));
    EXPECT_EQ(v.cajas->count(), 0u);
}

TEST(VisorVentana, InternetFilesPlainEncryptedAndHostile)
{
    Ventana v;
    const clsProcesadorFicheros& p = *v.visor.GesFicheros;
    const QString zipTemp = rt::folders::join(rt::folders::data(), "ZIP_TEMP");
    ASSERT_TRUE(internet(v.fichero("2003A00.188"), colectiva(p)));
    v.cargar(v.fichero("2003A00.188"));
    ASSERT_EQ(v.c->Arbol.count(), 6) << v.cajas->texts().join("|").toStdString();
    EXPECT_TRUE(v.c->booFicheroInternet());
    EXPECT_TRUE(v.c->strFicheroExtraido().startsWith(zipTemp + "/"));
    EXPECT_EQ(v.c->Arbol.node(4).text, "Declarante: TALLERES DOS & HIJOS SL");  // references resolved
    EXPECT_EQ(v.c->Arbol.node(0).tag.toDouble(), 1 + QString("<ENVIO>\r\n<RC>\r\n<FCREAC>20040115</FCREAC>\r\n"
                                                            "<HCREAC>101500</HCREAC>\r\n<HASH>0123456789ABCDEF0123456789ABCDEF</HASH>\r\n"
                                                            "<VERSION>1.0</VERSION>\r\n</RC>\r\n<R0>\r\n<ORIGEN>I</ORIGEN>\r\n"
                                                            "<MODELO>188</MODELO>\r\n<EJERCICIO>2003</EJERCICIO>\r\n</R0>\r\n"
                                                            "<DATOS>\r\n<REG NAME='0'>\r\n")
                                                            .size());
    const QString primera = v.c->strFicheroExtraido();

    // Encrypted with the default password; and with the one the INI file names.
    ASSERT_TRUE(internet(v.fichero("cifrado.188"), individual(p), ControladorVisor::kClaveZipPorDefecto));
    v.cargar(v.fichero("cifrado.188"));
    EXPECT_EQ(v.c->Arbol.count(), 3);
    EXPECT_FALSE(QFile::exists(primera));  // the last copy went at this load
    ASSERT_TRUE(internet(v.fichero("otra.188"), individual(p), "otra clave"));
    v.cargar(v.fichero("otra.188"));
    EXPECT_EQ(v.c->Arbol.count(), 0);
    EXPECT_EQ(v.cajas->titles(), QStringList{"Cargar Arbol"});
    for (const rt::Box& b : v.cajas->shown())
        EXPECT_FALSE(b.text.contains("clave") || b.text.contains(ControladorVisor::kClaveZipPorDefecto));
    EscribirValorINI(v.visor.strFicheroConfiguracion, "Visor", "ClaveZip", "otra clave");
    v.abrir();
    v.cargar(v.fichero("otra.188"));
    EXPECT_EQ(v.c->Arbol.count(), 3);

    // Entry names that lead out of the folder: nothing is written outside, the tree stays
    // empty after the box.
    for (const QString& nombre : {QString("../x"), v.fichero("fuera/abs")}) {
        v.cajas->clear();
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(v.fichero("malo.188")).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_TRUE(z);
        const QByteArray contenido = "<SUBREG ORDEN='1'>" + presentador(p, "X").toLatin1() + "</SUBREG>\r\n";
        zip_source_t* s = zip_source_buffer(z, contenido.constData(), zip_uint64_t(contenido.size()), 0);
        ASSERT_GE(zip_file_add(z, nombre.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8), 0);
        ASSERT_EQ(zip_close(z), 0);
        v.cargar(v.fichero("malo.188"));
        EXPECT_EQ(v.c->Arbol.count(), 0);
        EXPECT_EQ(v.cajas->titles(), QStringList{"Cargar Arbol"}) << nombre.toStdString();
        EXPECT_FALSE(QFile::exists(rt::folders::join(rt::folders::data(), "x")));
        EXPECT_FALSE(QFile::exists(v.fichero("fuera/abs")));
    }

    // A file with any other extension is read as it is, even a zip archive.
    v.cajas->clear();
    QFile::copy(v.fichero("2003A00.188"), v.fichero("2003A00.zip"));
    v.cargar(v.fichero("2003A00.zip"));
    EXPECT_EQ(v.c->Arbol.count(), 0);
    EXPECT_FALSE(v.c->booFicheroInternet());

    // Nothing unpacked stays after the window closes.
    v.cargar(v.fichero("2003A00.188"));
    ASSERT_EQ(v.c->Arbol.count(), 6);
    EXPECT_TRUE(v.c->Form_Unload());
    EXPECT_FALSE(v.c->booActivo());
    EXPECT_FALSE(QFileInfo::exists(zipTemp));
}

TEST(VisorVentana, RememberedFileAndClosingDuringALoad)
{
    Ventana v;
    const clsProcesadorFicheros& p = *v.visor.GesFicheros;
    // No INI file yet: the label keeps its text and the first activation loads nothing.
    EXPECT_EQ(v.c->lblFichero, "...");
    v.c->Form_Activate();
    EXPECT_EQ(v.c->Arbol.count(), 0);
    EXPECT_FALSE(QFile::exists(v.visor.strFicheroConfiguracion));

    // A file that exists is remembered as the load starts; the next window loads it.
    ASSERT_TRUE(disquete(v.fichero("colectiva.txt"), colectiva(p)));
    v.servicios.dialogoAbrir = [&](const QString& carpeta, const QString& filtro, int inicial) {
        EXPECT_EQ(carpeta, rt::folders::data());  // no file yet: the user's data folder
        EXPECT_EQ(filtro, "Ficheros de presentación por Internet (*.188)|*.188|Ficheros de presentación en disquete (*.*)|*.*");
        EXPECT_EQ(inicial, 2);
        return v.fichero("colectiva.txt");
    };
    // While the load runs, the controls are frozen and the window refuses to close.
    bool probado = false;
    v.servicios.crearAvance = [&] {
        struct Sonda : ModeloAvance {
            std::function<void()> f;
            void dejarCorrerEventos() override { f(); }
        };
        auto s = std::make_unique<Sonda>();
        s->f = [&] {
            if (probado)
                return;
            probado = true;
            EXPECT_FALSE(v.c->Form_Unload());
            EXPECT_TRUE(v.c->booActivo());
            EXPECT_FALSE(ui::toBool(v.forma->fake("cmd", 2)->get("Enabled")));
        };
        return s;
    };
    v.abrir();
    v.forma->fake("cmd", 1)->set("Enabled", false);
    v.c->cmd_Click(0);
    EXPECT_TRUE(probado);
    EXPECT_EQ(v.c->Arbol.count(), 6);
    EXPECT_TRUE(ui::toBool(v.forma->fake("cmd", 2)->get("Enabled")));
    EXPECT_FALSE(ui::toBool(v.forma->fake("cmd", 1)->get("Enabled")));  // as it was before
    EXPECT_EQ(strLeerValorINI(v.visor.strFicheroConfiguracion, "Visor", "Fichero", ""), v.fichero("colectiva.txt"));
    EXPECT_EQ(ui::toText(v.forma->fake("Lbl", 3)->get("Caption")), "Imprimir");

    v.servicios = {};
    v.abrir();
    EXPECT_EQ(v.c->lblFichero, v.fichero("colectiva.txt"));
    v.c->Form_Activate();
    EXPECT_EQ(v.c->Arbol.count(), 6);
    v.c->Form_Activate();  // only the first activation loads
    EXPECT_EQ(v.c->Arbol.count(), 6);

    // A remembered file deleted meanwhile: the label keeps "...", and a missing file chosen
    // leaves the INI file alone.
    QFile::remove(v.fichero("colectiva.txt"));
    v.abrir();
    EXPECT_EQ(v.c->lblFichero, "...");
    QString inicio;
    v.servicios.dialogoAbrir = [&](const QString& carpeta, const QString&, int) {
        inicio = carpeta;
        return v.fichero("otro.txt");
    };
    v.abrir();
    v.c->cmd_Click(0);
    EXPECT_EQ(inicio, rt::folders::data());
    EXPECT_EQ(v.c->lblFichero, v.fichero("otro.txt"));
    v.c->cmd_Click(0);  // the folder of the last file chosen
    EXPECT_EQ(inicio, QFileInfo(v.fichero("otro.txt")).absolutePath() + "/");
    EXPECT_EQ(strLeerValorINI(v.visor.strFicheroConfiguracion, "Visor", "Fichero", ""), v.fichero("colectiva.txt"));
    EXPECT_EQ(v.cajas->count(), 0u);
}

// The Internet file as its writer writes it, names and records holding "&", "<" and quotes
// unchanged: the viewer reads every record back as it was.
TEST(VisorVentana, AnInternetFileOfTheWriterReadsBackUnchanged)
{
    Ventana v;
    const clsProcesadorFicheros& p = *v.visor.GesFicheros;
    const QStringList registros{declarante(p, "B48000003", "C&U <S.L.L.> 'A' \"B\""),
                                perceptor(p, "B48000003", "O'NEIL & <HIJOS> \"J\"")};
    const QString formato = v.fichero("F_XML.TXT");
    ASSERT_TRUE(rt::writeLines(formato, {"RC|HASH|0", "R0|MODELO|1", "RI|NOMBRE|2", "RP|NIF|3||||S|S"}));
    clsGestor_XML escritor;
    escritor.strKDVNET = v.fichero("KDVNET.TXT");
    ASSERT_TRUE(escritor.booCargarFormato(formato));
    rt::Collection datos;
    datos.add(rt::Variant(QStringLiteral("C&U <S.L.L.>")), "K_2");
    datos.add(rt::Variant(QStringLiteral("B48000003")), "K_3");
    escritor.AddDeclaracion(datos, registros, false);
    rt::Collection cabecera;
    cabecera.add(rt::Variant(QStringLiteral("188")), "K_1");
    ASSERT_TRUE(escritor.booGenerarFichero(v.fichero("w.188"), cabecera, false));
    QFile escrito(escritor.strKDVNET);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    ASSERT_TRUE(escrito.readAll().contains("<SUBREG ORDEN='1'>" + rt::toAnsi(registros[0]) + "</SUBREG>"));

    v.cargar(v.fichero("w.188"));
    ASSERT_EQ(v.c->Arbol.count(), 2) << v.cajas->texts().join("|").toStdString();
    for (int i = 0; i < 2; ++i) {
        v.c->Arbol.setSelected(i);
        v.c->cmd_Click(1);
        ASSERT_FALSE(v.mostrados.empty());
        EXPECT_EQ(v.mostrados.back().second, registros[i]);
    }
    EXPECT_EQ(v.c->Arbol.node(0).text, "Declarante: C&U <S.L.L.> 'A' \"B\"");
    EXPECT_EQ(v.cajas->count(), 0u) << v.cajas->texts().join("|").toStdString();
}

TEST(VisorVentana, ShowingOneRecord)
{
    Ventana v;
    const clsProcesadorFicheros& p = *v.visor.GesFicheros;
    v.c->cmd_Click(1);
    ASSERT_EQ(v.cajas->count(), 1u);
    EXPECT_EQ(v.cajas->last().text, v.visor.objGesMsg->strMensaje("M_ERR_TREE"));
    EXPECT_EQ(v.cajas->last().title, "Visor de ficheros de presentación");
    EXPECT_TRUE(v.mostrados.empty());

    const QStringList registros = colectiva(p);
    for (const QString& ruta : {v.fichero("c.txt"), v.fichero("c.188")}) {
        ASSERT_TRUE(ruta.endsWith("188") ? internet(ruta, registros) : disquete(ruta, registros));
        v.cargar(ruta);
        v.c->Arbol.setSelected(4);
        v.c->cmd_Click(1);
        ASSERT_FALSE(v.mostrados.empty());
        EXPECT_EQ(v.mostrados.back().first, "Declarante: TALLERES DOS & HIJOS SL");
        EXPECT_EQ(v.mostrados.back().second, registros[4]);
    }

    // The field window's content for that record.
    visor::ContenidoDatoFormato c;
    ASSERT_TRUE(visor::booCargarDatoFormato(v.visor, registros[2], "Campos: ", c));
    ASSERT_EQ(c.filas.size(), 20u);
    EXPECT_EQ(c.filas[6], (std::array<QString, 3>{"Apellidos y nombre o razón social del perceptor", "40",
                                                  QString("PEREZ LOPEZ ANA").leftJustified(40)}));
    EXPECT_EQ(c.etiqueta, "Campos: 250 Caracteres.");
    EXPECT_EQ(v.cajas->count(), 1u);
}

TEST(VisorVentana, PrintOutOfTheFile)
{
    Ventana v;
    const clsProcesadorFicheros& p = *v.visor.GesFicheros;
    prn::ScopedRecordingPrinter impresora;
    v.c->cmd_Click(2);  // an empty tree prints nothing
    EXPECT_TRUE(impresora->records().empty());

    ASSERT_TRUE(internet(v.fichero("c.188"), colectiva(p)));
    v.cargar(v.fichero("c.188"));
    v.c->cmd_Click(2);
    EXPECT_EQ(v.cajas->count(), 0u) << v.cajas->texts().join("|").toStdString();
    EXPECT_EQ(impresora->documents(), 1);
    EXPECT_EQ(impresora->orientation(), prn::Orientation::Landscape);
    const auto lineas = impresora->lines();
    // Types 0, 1, 2, 2, 1, 2: five title blocks and six records. A block is a blank line, the
    // titles whole, cut between words over as many lines as the longest needs (five here: each
    // column as wide as its print width or its title's longest word), and a dash line.
    ASSERT_EQ(lineas.size(), 41u);
    EXPECT_EQ(lineas[0].text, "");
    EXPECT_TRUE(lineas[0].font.bold);
    EXPECT_EQ(lineas[0].font.size, 7);
    EXPECT_TRUE(lineas[1].text.startsWith("Tipo de  Modelo de   Ejercicio NIF del     Apellidos y nombre o razón social del "))
        << lineas[1].text.toStdString();
    EXPECT_TRUE(lineas[2].text.startsWith("registro declaración           presentador presentador"))
        << lineas[2].text.toStdString();
    qsizetype guiones = 0;
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(lineas[i].font, (prn::Font{"Courier new", 5, true}));
        EXPECT_EQ(lineas[i].text.size(), lineas[7].text.size());
        guiones = std::max(guiones, lineas[i].text.trimmed().size());
    }
    EXPECT_EQ(lineas[6].text, QString(guiones, '-'));
    EXPECT_TRUE(lineas[7].text.startsWith("0        188         2003      B48000001   ASESORIA ORBELDIA SL"));
    EXPECT_FALSE(lineas[7].font.bold);
    EXPECT_TRUE(lineas[15].text.startsWith("  1        188         2003      A48000002  CONSTRUCCIONES UNO SA"));
    EXPECT_TRUE(lineas[23].text.startsWith("    2        188         2003      A48000002  12345678Z"));
    EXPECT_TRUE(lineas[24].text.startsWith("    2        188         2003      A48000002  12345678Z"));
    EXPECT_TRUE(lineas[32].text.startsWith("  1        188         2003      B48000003  TALLERES DOS & HIJOS SL"));
    EXPECT_TRUE(lineas[17].text.contains(" NIF del    NIF del   NIF del       Apellidos y nombre o razón social del    "))
        << lineas[17].text.toStdString();
    EXPECT_TRUE(lineas[18].text.contains(" perceptor representante perceptor ")) << lineas[18].text.toStdString();
    // Every column, the filler too, is followed by one blank; amounts are wider by a third
    // and one (the base 21 wide), a column as wide as its title's longest word where that is
    // longer (the rate, 7 wide, under "Porcentaje").
    EXPECT_TRUE(lineas[23].text.contains(QString(13, ' ') + "1.234,56 "));
    EXPECT_TRUE(lineas[23].text.contains(" 20,00 "));
    EXPECT_FALSE(lineas[24].text.contains("1.234,56"));  // a base of zero prints blanks

    // No usable printer: the box, and nothing printed.
    impresora->setBroken(true);
    v.c->cmd_Click(2);
    EXPECT_EQ(v.cajas->titles(), QStringList{"Click Boton"});

    // On the print system's printer: the job named after the file; a queue that refuses it,
    // one box naming the printer and offering the PDF file (there is no other printer).
    auto sistema = std::make_shared<prn::FakePrintSystem>(QStringList{"OFICINA"}, "OFICINA");
    prn::ScopedPrintSystem instalado(sistema);
    prn::installPrinter(nullptr);
    v.cajas->clear();
    v.c->cmd_Click(2);
    ASSERT_EQ(sistema->jobs.size(), 1u);
    EXPECT_EQ(sistema->jobs[0].name, "c.188");
    sistema->refusing["OFICINA"] = prn::reason::notAccepting();
    v.c->cmd_Click(2);
    EXPECT_EQ(v.cajas->texts(), QStringList{"No se puede imprimir en la impresora 'OFICINA': la impresora no admite "
                                            "trabajos. ¿Desea guardar el listado en un fichero PDF?"});
    EXPECT_EQ(v.cajas->titles(), QStringList{"Click Boton"});
}

// The print-out into a PDF file (no printer here), read back: every title whole (cut between
// words), a perceptor's base of 15 digits full, past what a fixed-point amount holds, and the
// lines at a size that reads.
TEST(VisorVentana, ThePrintOutInAPdfFileShowsTitlesWholeAndEveryAmount)
{
    Ventana v;
    const clsProcesadorFicheros& p = *v.visor.GesFicheros;
    prn::ScopedPrintSystem instalado(std::make_shared<prn::FakePrintSystem>());
    prn::ScopedDialogs dialogos;
    prn::rememberPdfFile({});
    const QString pdf = v.fichero("visor.pdf");
    dialogos->answers = {pdf};
    v.cajas->push(rt::BoxAnswer::Yes);
    ASSERT_TRUE(disquete(v.fichero("d.txt"), {declarante(p, "A48000002", "CONSTRUCCIONES UNO SA"),
                                              perceptor(p, "A48000002", "PEREZ LOPEZ ANA", 999999999999999)}));
    v.cargar(v.fichero("d.txt"));
    v.c->cmd_Click(2);
    EXPECT_EQ(v.cajas->texts(), QStringList{"No se puede imprimir: no hay ninguna impresora instalada. "
                                            "¿Desea guardar el listado en un fichero PDF?"});
    const auto paginas = cupstest::leerPdf(pdf);
    ASSERT_EQ(paginas.size(), 1u);
    const QStringList palabras = paginas[0].textos();
    for (const char* p : {"9.999.999.999.999,99", "1.999.999.999.999,99", "representante", "legal", "Porcentaje",
                          "retención", "Modalidad", "registro"})
        EXPECT_TRUE(palabras.contains(QString::fromUtf8(p))) << p << ": " << palabras.join(' ').toStdString();
    for (const auto& w : paginas[0].palabras)
        if (w.texto == u"PEREZ") {
            EXPECT_GE(w.caja.height(), 4.5) << "scaled down to unreadable";
        }
}

TEST(VisorIni, TheOneWriter)
{
    rt::testing::ScratchFolders s;
    rt::ScopedRecordingBoxes cajas;
    const QString ini = s.file("Visor.ini");
    EscribirValorINI(ini, "Visor", "Fichero", "/datos/a.txt");
    EXPECT_EQ(strLeerValorINI(ini, "visor", "FICHERO", "x"), "/datos/a.txt");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("; nota\r\n[Otra]\r\nclave=1\r\n");
    f.close();
    EscribirValorINI(ini, "Visor", "Fichero", "");
    EXPECT_EQ(strLeerValorINI(ini, "Visor", "Fichero", "x"), "");
    QFile g(ini);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray texto = g.readAll();
    EXPECT_TRUE(texto.contains("Fichero=\r\n")) << texto.constData();
    EXPECT_TRUE(texto.contains("; nota\r\n[Otra]\r\nclave=1\r\n")) << texto.constData();
    EscribirValorINI(s.file("no/hay/Visor.ini"), "Visor", "Fichero", "a");
    EXPECT_FALSE(QFileInfo::exists(s.file("no")));
    EXPECT_EQ(cajas->count(), 0u);
}

TEST(VisorVentana, RecordTextOfAnInternetLine)
{
    rt::ScopedRecordingBoxes cajas;
    const struct {
        const char* linea;
        const char* registro;
        std::size_t cajas;
    } casos[] = {
        {"  <SUBREG ORDEN='1'>2188 0001</SUBREG>  ", "2188 0001", 0},
        {"<SUBREG ORDEN='2'>1A & B <C> O'N \"x\" &lt;</SUBREG>", "1A & B <C> O'N \"x\" &lt;", 0},
        {"sin marcas <b", "sin marcas ", 0},  // no ">": the line itself, up to its "<"
        {"<SUBREG ORDEN='3'></SUBREG>", "", 0},
        {"<SUBREG ORDEN='4'>", "", 0},
        {"<SUBREG ORDEN='5'>sin cierre", "", 1},
    };
    for (const auto& c : casos) {
        cajas->clear();
        EXPECT_EQ(ControladorVisor::strRegistroXML(c.linea), QString::fromUtf8(c.registro)) << c.linea;
        EXPECT_EQ(cajas->count(), c.cajas) << c.linea;
        if (c.cajas) {
            EXPECT_EQ(cajas->last().title, "Registro XML");
        }
    }
}

// Files from anyone. LF line ends are line ends, as in the import.
TEST(VisorVentana, ALoneLfEndsALine)
{
    Ventana v;
    const QStringList registros = individual(*v.visor.GesFicheros);
    {
        QFile f(v.fichero("lf.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rt::toAnsi(registros.join(u'\n') + u'\n'));
    }
    v.cargar(v.fichero("lf.txt"));
    ASSERT_EQ(v.c->Arbol.count(), registros.size()) << v.cajas->texts().join("|").toStdString();
    EXPECT_EQ(v.c->Arbol.node(1).tag.toDouble(), 1 + registros[0].size() + 1);
    EXPECT_EQ(v.cajas->count(), 0u);
    v.c->Arbol.setSelected(1);
    v.c->cmd_Click(1);
    ASSERT_EQ(v.mostrados.size(), 1u);
    EXPECT_EQ(v.mostrados[0].second, registros[1]);
}

// A line longer than any record stops the load with its box, and no more of it is held than
// the import would hold.
TEST(VisorVentana, ALineLongerThanTheImportTakesStopsTheLoad)
{
    Ventana v;
    const QStringList registros = individual(*v.visor.GesFicheros);
    {
        QFile f(v.fichero("larga.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rt::toAnsi(registros[0] + "\r\n"));
        f.write(QByteArray(LectorLineas::kMaxLinea + 10, '1'));
        f.write(rt::toAnsi("\r\n" + registros[1] + "\r\n"));
    }
    v.cargar(v.fichero("larga.txt"));
    EXPECT_EQ(v.c->Arbol.count(), 1);
    ASSERT_EQ(v.cajas->titles(), QStringList{"Cargar Arbol"});
    EXPECT_TRUE(v.cajas->last().text.contains("La l\u00ednea 2 del fichero mide m\u00e1s de")) << v.cajas->last().text.toStdString();

}

// An archive entry larger than a filing file can unpack to is refused, and nothing of it stays.
TEST(VisorVentana, AnArchiveEntryOverTheLimitIsRefused)
{
    Ventana v;
    {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(v.fichero("grande.188")).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_TRUE(z);
        const QByteArray contenido(ControladorVisor::kTamanoMaximoExtraido + 1, ' ');
        zip_source_t* s = zip_source_buffer(z, contenido.constData(), zip_uint64_t(contenido.size()), 0);
        ASSERT_GE(zip_file_add(z, "KDVGRANDE.XML", s, ZIP_FL_ENC_UTF_8), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    v.cargar(v.fichero("grande.188"));
    EXPECT_EQ(v.c->Arbol.count(), 0);
    EXPECT_FALSE(v.c->booFicheroInternet());
    ASSERT_EQ(v.cajas->titles(), QStringList{"Cargar Arbol"});
    EXPECT_TRUE(v.cajas->last().text.contains("100.000.000")) << v.cajas->last().text.toStdString();
    QDirIterator quedan(rt::folders::join(rt::folders::data(), "ZIP_TEMP"), QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(quedan.hasNext()) << quedan.next().toStdString();
}

// ZIP_TEMP as a link in the data folder: one leading outside it is refused with a box naming
// it, and nothing is unpacked where it leads; one that stays inside the data folder is followed.
namespace {
// An Internet file for the viewer, and the data folder's ZIP_TEMP a link to `afuera`; the link.
QString zipTempEnlazado(Ventana& v, const QTemporaryDir& afuera)
{
    EXPECT_TRUE(internet(v.fichero("2003A00.188"), colectiva(*v.visor.GesFicheros)));
    const QString zipTemp = rt::folders::join(rt::folders::data(), "ZIP_TEMP");
    EXPECT_TRUE(QFile::link(afuera.path(), zipTemp));
    return zipTemp;
}
} // namespace

TEST(VisorVentana, AZipTempLinkedOutOfTheDataFolderIsRefused)
{
    Ventana v;
    QTemporaryDir afuera;
    const QString zipTemp = zipTempEnlazado(v, afuera);
    v.cargar(v.fichero("2003A00.188"));
    EXPECT_EQ(v.c->Arbol.count(), 0);
    ASSERT_EQ(v.cajas->titles(), QStringList{"Cargar Arbol"});
    EXPECT_TRUE(v.cajas->last().text.contains("'" + zipTemp + "'")) << v.cajas->last().text.toStdString();
    EXPECT_TRUE(QDir(afuera.path()).isEmpty());

    v.cajas->clear();
    ASSERT_TRUE(QFile::remove(zipTemp));
    const QString dentro = rt::folders::join(rt::folders::data(), "descomprimidos");
    ASSERT_TRUE(QDir().mkpath(dentro));
    ASSERT_TRUE(QFile::link(dentro, zipTemp));
    v.cargar(v.fichero("2003A00.188"));
    EXPECT_EQ(v.c->Arbol.count(), 6) << v.cajas->texts().join("|").toStdString();
    EXPECT_EQ(v.cajas->count(), 0u);
    EXPECT_EQ(QDir(dentro).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// In a Basque run the box that refuses ZIP_TEMP linked out of the data folder is Basque, and
// names the link and where it leads.
TEST(VisorVentana, TheRefusalOfALinkedZipTempIsToldInBasqueInABasqueRun)
{
    Ventana v;
    QTemporaryDir afuera;
    const QString zipTemp = zipTempEnlazado(v, afuera);
    rt::setApplicationLanguage("E");
    v.cargar(v.fichero("2003A00.188"));
    rt::setApplicationLanguage("C");
    ASSERT_EQ(v.cajas->count(), 1u);
    EXPECT_EQ(v.cajas->last().text,
              QString::fromUtf8("Ez da '%1' bidez idazten: esteka bat da, eta datuen karpetatik ('%2') kanpo dagoen "
                                "'%3' du helburu. Kendu, edo jarri haren lekuan karpeta edo fitxategia bera.")
                  .arg(zipTemp, rt::folders::data(), rt::folders::resolved(afuera.path())));
    EXPECT_TRUE(QDir(afuera.path()).isEmpty());
}

// An Internet file of 40 entries, each 99,000,000 zero bytes deflated (a few megabytes in all):
// the viewer unpacks the first entry alone, the one it reads, and nothing of it stays once the
// window closes.
TEST(VisorVentana, AnArchiveOfManyLargeEntriesUnpacksOnlyTheOneItReads)
{
    Ventana v;
    constexpr qint64 kEntrada = 99'000'000;
    const QString ruta = v.fichero("muchas.188");
    {
        // One entry deflated once; its compressed bytes copied as they are into all 40.
        const QString una = v.fichero("una.zip");
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(una).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_TRUE(z);
        const QByteArray ceros(kEntrada, '\0');
        zip_source_t* s = zip_source_buffer(z, ceros.constData(), zip_uint64_t(ceros.size()), 0);
        const zip_int64_t i = zip_file_add(z, "KDV00.XML", s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        ASSERT_EQ(zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 9), 0);
        ASSERT_EQ(zip_close(z), 0);
        zip_t* origen = zip_open(QFile::encodeName(una).constData(), ZIP_RDONLY, &err);
        zip_t* destino = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_TRUE(origen && destino);
        for (int k = 0; k < 40; ++k) {
            zip_source_t* copia = zip_source_zip(destino, origen, 0, ZIP_FL_COMPRESSED, 0, 0);
            ASSERT_TRUE(copia);
            ASSERT_GE(zip_file_add(destino, QString("KDV%1.XML").arg(k, 2, 10, QChar('0')).toLatin1().constData(), copia,
                                   ZIP_FL_ENC_UTF_8),
                      0);
        }
        ASSERT_EQ(zip_close(destino), 0);
        zip_discard(origen);
        ASSERT_LT(QFileInfo(ruta).size(), 8 << 20);
    }
    const qint64 antes = rt::testing::bytesWritten();
    ASSERT_GE(antes, 0);
    v.cargar(ruta);
    const qint64 escritos = rt::testing::bytesWritten() - antes;
    EXPECT_GE(escritos, kEntrada);
    EXPECT_LT(escritos, kEntrada + (4 << 20));
    // The entry is no filing file: one box, as for any file of one long line.
    EXPECT_EQ(v.cajas->titles(), QStringList{"Cargar Arbol"});
    EXPECT_TRUE(v.c->Form_Unload());
    EXPECT_FALSE(QFileInfo::exists(rt::folders::join(rt::folders::data(), "ZIP_TEMP")));
}
