// The query engine over copies of the shipped databases: definitions, statement, result list,
// totals and status line, saved order.
#include "Fixture.h"

#include "B_Utilidades_Comun.h"
#include "DialogosLista.h"
#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "runtime/Folders.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

using namespace consultas_test;

namespace {
// Definitions of a test window in the copy of the definitions database.
void definir(Entorno& d, const QStringList& sentencias)
{
    auto db = db::Database::open(d.bdl, false, false);
    for (const QString& s : sentencias)
        db->execute(s);
    db->close();
}

QString salida(const QString& ventana, const QString& campo, int orden, const QString& invisible = {},
               const QString& alineacion = QStringLiteral("I"))
{
    return QStringLiteral("INSERT INTO CONSULTA_CAMPOS_SALIDA (NOMBRE_PANTALLA, NOMBRE_BD, DES_CAS, DES_CAS_ABR, "
                          "DES_EUS, DES_EUS_ABR, ALINEACION, LONGITUD, TIPO_DATO, ANCHURA_PAN, ANCHURA_IMP, TOTALIZAR, "
                          "INVISIBLE, ORDEN) VALUES ('%1', '%2', 'C %2', 'CA %2', 'E %2', 'EA %2', '%5', 9, 'TXT', "
                          "1000, 9, '', '%4', %3)")
        .arg(ventana, campo)
        .arg(orden)
        .arg(invisible, alineacion);
}

QString seleccion(const QString& ventana, const QString& campo, int indice, const QString& especial = {})
{
    return QStringLiteral("INSERT INTO CONSULTA_CAMPOS_SELECCION (NOMBRE_PANTALLA, NOMBRE_BD, DESCRIPCION, "
                          "TIPO_DATO_BD, INDICE, ESPECIAL, OPERADOR) VALUES ('%1', '%2', '', 'TXT', %3, '%4', '=')")
        .arg(ventana, campo)
        .arg(indice)
        .arg(especial);
}

std::shared_ptr<ui::FakeForm> ventana(const QString& nombre, const QList<int>& cajas)
{
    auto f = std::make_shared<ui::FakeForm>(nombre, 6000, 4000);
    for (int i : cajas)
        f->add(QStringLiteral("CTLTEXTBOX"), QStringLiteral("txt"), i)->declare(QStringLiteral("Text"), QString());
    f->add(QStringLiteral("COMMANDBUTTON"), QStringLiteral("Cmd"), 1);
    f->add(QStringLiteral("LABEL"), QStringLiteral("lblEstado"), 0);
    return f;
}

const QString kNif = QStringLiteral("12345678Z");
} // namespace

// ---- Definitions ------------------------------------------------------------------------

TEST_F(MotorTest, DefinicionesDeLaVentanaYColumnasDeLaLista)
{
    auto m = motor();
    EXPECT_EQ(m->colCamposSeleccion.count(), 11);
    EXPECT_TRUE(m->colCamposSeleccion.contains(QStringLiteral("K_10")));
    ASSERT_EQ(m->colCamposSalida.count(), 8);
    // Seven shown columns; the declarant's NIF is selected but not shown.
    ASSERT_EQ(lista.columnCount(), 7);
    EXPECT_EQ(lista.column(0).caption, QStringLiteral("NIF"));
    EXPECT_EQ(lista.column(4).alignment, ui::ListView::Alignment::Right);
    EXPECT_EQ(lista.column(2).alignment, ui::ListView::Alignment::Centre);
    EXPECT_EQ(lista.column(1).widthTwips, 3200);
    EXPECT_EQ(m->colCamposSalida.item(8).as<rt::Collection>()->item(QStringLiteral("COL_LIS")).asLong(), 0);
    // The declarant box is special: hidden outside development mode.
    EXPECT_FALSE(form->fake(QStringLiteral("Txt"), 0)->get(QStringLiteral("Visible")).asBoolean());
    EXPECT_TRUE(form->fake(QStringLiteral("Txt"), 1)->get(QStringLiteral("Visible")).asBoolean());
    EXPECT_EQ(cajas->count(), 0u);
    EXPECT_EQ(m->colCamposOrdenables().count(), 7);
}

TEST_F(MotorTest, DefinicionesPropiasNumeranColumnasYComprueban)
{
    definir(*datos, {salida("F_PRUEBA", "NIF", 1), salida("F_PRUEBA", "NOMBRE", 2, "S"),
                     salida("F_PRUEBA", "RET", 3, "", " d"), salida("F_PRUEBA", "RET_IC", 4, "", "x"),
                     seleccion("F_PRUEBA", "NIF", 3, "S"), seleccion("F_PRUEBA", "NOMBRE", 5)});
    {
        form = ventana(QStringLiteral("F_PRUEBA"), {3, 5});
        auto m = motor();
        QList<int> cols;
        for (const rt::Variant& v : m->colCamposSalida)
            cols << v.as<rt::Collection>()->item(QStringLiteral("COL_LIS")).asLong();
        EXPECT_EQ(cols, (QList<int>{1, 0, 2, 3}));
        ASSERT_EQ(lista.columnCount(), 3);
        // " d" is right after trimming; an unknown alignment keeps the one before.
        EXPECT_EQ(lista.column(1).alignment, ui::ListView::Alignment::Right);
        EXPECT_EQ(lista.column(2).alignment, ui::ListView::Alignment::Right);
        EXPECT_FALSE(form->fake(QStringLiteral("txt"), 3)->get(QStringLiteral("Visible")).asBoolean());
    }
    {
        form = ventana(QStringLiteral("F_PRUEBA"), {3, 5});
        auto m = std::make_unique<clsConsultas>(datos->entorno());
        m->booDesarrollo = true;
        m->strConsultaDatos = QStringLiteral("LST04_CAS");
        EXPECT_TRUE(m->booInicializar(*form, lista));
        EXPECT_TRUE(form->fake(QStringLiteral("txt"), 3)->get(QStringLiteral("Visible")).asBoolean());
    }
    // Without the two boxes: one warning per missing box, and the initialisation fails.
    // (The special box's hiding fails first in normal mode, so development mode shows it.)
    cajas->clear();
    form = ventana(QStringLiteral("F_PRUEBA"), {});
    auto m = std::make_unique<clsConsultas>(datos->entorno());
    m->booDesarrollo = true;
    m->strConsultaDatos = QStringLiteral("LST04_CAS");
    EXPECT_FALSE(m->booInicializar(*form, lista));
    EXPECT_EQ(cajas->texts(), (QStringList{"No existe el TextBox de índice 3", "No existe el TextBox de índice 5"}));
    EXPECT_EQ(cajas->titles(), (QStringList{"Comprobar Campos", "Comprobar Campos"}));
}

// A column without a width of its own is as wide as its caption in the window's font, which need
// not be the program's; a width of its own stays as it is.
TEST_F(MotorTest, ColumnaSinAnchuraMideSuTituloConLaFuenteDeLaVentana)
{
    auto sinAnchura = [](const char* campo, int orden) {
        return QStringLiteral("INSERT INTO CONSULTA_CAMPOS_SALIDA (NOMBRE_PANTALLA, NOMBRE_BD, DES_CAS, DES_CAS_ABR, "
                              "DES_EUS, DES_EUS_ABR, ALINEACION, LONGITUD, TIPO_DATO, ANCHURA_PAN, ANCHURA_IMP, "
                              "TOTALIZAR, INVISIBLE, ORDEN) VALUES ('F_FUENTE', '%1', ' Título %1 ', '', '', '', 'I', 9, "
                              "'TXT', NULL, 9, '', '', %2)")
            .arg(QLatin1String(campo))
            .arg(orden);
    };
    definir(*datos, {sinAnchura("NIF", 1), salida("F_FUENTE", "NOMBRE", 2), sinAnchura("RET", 3)});
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("F_FUENTE"));
    QFont fuente = QApplication::font();
    fuente.setPointSizeF(fuente.pointSizeF() * 3);
    ventana.setFont(fuente);
    ui::QtForm formulario(&ventana);
    auto m = motor(QStringLiteral("C"), false);
    ASSERT_TRUE(m->booInicializar(formulario, lista)) << cajas->texts().join('\n').toStdString();
    ASSERT_EQ(lista.columnCount(), 3);
    const QFontMetrics medida(fuente);
    struct Caso {
        int columna;
        int ancho;
    };
    for (const Caso& c : {Caso{0, ui::twips::fromPixels(medida.horizontalAdvance(QString::fromUtf8("Título NIF")))},
                          Caso{1, 1000},
                          Caso{2, ui::twips::fromPixels(medida.horizontalAdvance(QString::fromUtf8("Título RET")))}})
        EXPECT_EQ(lista.column(c.columna).widthTwips, c.ancho) << c.columna;
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

TEST_F(MotorTest, DefinicionesQueNoCasanConLaBaseDeDatos)
{
    definir(*datos, {salida("F_MALA_SAL", "NO_EXISTE", 1), seleccion("F_MALA_SEL", "NO_EXISTE", 0),
                     salida("F_MALA_SEL", "NIF", 1)});
    struct Caso {
        const char* ventana;
        const char* aviso;
    } casos[] = {
        {"F_MALA_SAL", "Error en la definición de los Campos de Salida o de Acceso a la Base de Datos"},
        {"F_MALA_SEL", "Error en la definición de los Campos de Selección o de Acceso a la Base de Datos"},
    };
    for (const Caso& c : casos) {
        cajas->clear();
        form = ventana(QString::fromUtf8(c.ventana), {0});
        auto m = motor(QStringLiteral("C"), false);
        EXPECT_FALSE(m->booInicializar(*form, lista)) << c.ventana;
        ASSERT_GE(cajas->count(), 1u);
        EXPECT_EQ(cajas->last().text, QString::fromUtf8(c.aviso));
        EXPECT_EQ(cajas->last().title, QStringLiteral("Comprobar Campos"));
    }
    // A window without definitions: no check, no column, true.
    cajas->clear();
    form = ventana(QStringLiteral("F_VACIA"), {});
    auto m = motor(QStringLiteral("C"), false);
    EXPECT_TRUE(m->booInicializar(*form, lista));
    EXPECT_EQ(lista.columnCount(), 0);
    EXPECT_EQ(cajas->count(), 0u);
}

// ---- Statement ----------------------------------------------------------------------------

TEST_F(MotorTest, SentenciasDeLosCriterios)
{
    auto m = motor();
    const QString campos = QStringLiteral("SELECT [NIF], [NOMBRE], [EJ_DEVENGO], [DES_MODALIDAD], [BASE_RET_IC], "
                                          "[RET], [RET_IC], [NIF_DEC] FROM [LST04_CAS]");
    struct Caso {
        QList<QPair<int, QString>> cajas;
        QString condiciones;
    } casos[] = {
        {{}, {}},
        {{{0, kNif}, {2, QStringLiteral("O'BRIEN")}},
         QStringLiteral(" WHERE [NIF_DEC] = '12345678Z' AND [NOMBRE] LIKE '*O''BRIEN*'")},
        {{{1, QStringLiteral("12,5")}}, QStringLiteral(" WHERE [EJ_DEVENGO] = 12")},
        {{{1, QStringLiteral("12.5")}}, QStringLiteral(" WHERE [EJ_DEVENGO] = 12.5")},
        {{{4, QStringLiteral("0,00")}}, QStringLiteral(" WHERE [BASE_RET_IC] >= 0.00")},
        {{{5, QStringLiteral("1.234,56")}}, QStringLiteral(" WHERE [BASE_RET_IC] <= 1234.56")},
        {{{9, QStringLiteral("   ")}, {10, QStringLiteral("2")}}, QStringLiteral(" WHERE [MODALIDAD] = 2")},
        {{{2, QStringLiteral("x' OR '1'='1")}}, QStringLiteral(" WHERE [NOMBRE] LIKE '*x'' OR ''1''=''1*'")},
    };
    for (const Caso& c : casos) {
        for (int i = 0; i <= 10; ++i)
            escribir(*form, i, {});
        for (const auto& [i, t] : c.cajas)
            escribir(*form, i, t);
        QString sql;
        EXPECT_TRUE(m->GenerarConsulta(*form, sql));
        EXPECT_EQ(sql, campos + c.condiciones);
        // Every statement runs.
        EXPECT_NO_THROW(m->DtbEscritura->query(sql).next()) << sql.toStdString();
    }
    EXPECT_EQ(cajas->count(), 0u);
}

TEST(Sentencia, FechaYOrdenGuardadoEnLaSentencia)
{
    Entorno d;
    definir(d, {salida("F_FECHA", "NIF", 1), salida("F_FECHA", "NOMBRE", 2),
                QStringLiteral("INSERT INTO CONSULTA_CAMPOS_SELECCION (NOMBRE_PANTALLA, NOMBRE_BD, DESCRIPCION, "
                               "TIPO_DATO_BD, INDICE, ESPECIAL, OPERADOR) VALUES ('F_FECHA', 'FECHA', '', 'FEC', 0, "
                               "'', '>=')")});
    rt::ScopedRecordingBoxes cajas;
    auto form = ventana(QStringLiteral("F_FECHA"), {0});
    EscribirINI(rt::folders::config(), QStringLiteral("TESVA_2003.INI"), QStringLiteral("Consultas_F_FECHA"),
                QStringLiteral("NumeroCampos"), QStringLiteral("2"));
    EscribirINI(rt::folders::config(), QStringLiteral("TESVA_2003.INI"), QStringLiteral("Consultas_F_FECHA"),
                QStringLiteral("Campo_1"), QStringLiteral("NOMBRE"));
    EscribirINI(rt::folders::config(), QStringLiteral("TESVA_2003.INI"), QStringLiteral("Consultas_F_FECHA"),
                QStringLiteral("Orden_1"), QStringLiteral("ASC"));
    clsConsultas m(d.entorno());
    m.strConsultaDatos = QStringLiteral("LST04_CAS");
    m.StrFicheroINI = QStringLiteral("TESVA_2003.INI");
    m.booDesarrollo = true;
    ui::ListView lista;
    m.booInicializar(*form, lista);
    // The unsaved second entry reads "0": kept in the order, left out of the statement.
    ASSERT_EQ(m.colOrden().count(), 2);
    EXPECT_EQ(m.colOrden().item(2).as<rt::Collection>()->item(QStringLiteral("CAMPO")).toText(), QStringLiteral("0"));
    escribir(*form, 0, QStringLiteral("01/02/2003'"));
    QString sql;
    EXPECT_TRUE(m.GenerarConsulta(*form, sql));
    EXPECT_EQ(sql, QStringLiteral("SELECT [NIF], [NOMBRE] FROM [LST04_CAS] WHERE [FECHA] >= CDATE('01/02/2003''') "
                                  "ORDER BY [NOMBRE] ASC"));
}

// A hand-edited saved order never changes what the statement does.
TEST_F(MotorTest, OrdenEditadoAManoNoCambiaLaSentencia)
{
    datos->declarante(kNif, QStringLiteral("DECLARANTE S.A."));
    datos->perceptores(kNif, {{QStringLiteral("11111111H"), QStringLiteral("ZAPATA"), "100", "15"},
                              {QStringLiteral("22222222J"), QStringLiteral("ALONSO"), "200", "30"}});
    const QString ini = QStringLiteral("TESVA_2003.INI"), sec = QStringLiteral("Consultas_F_CONSULTAS");
    const QStringList campos{"0", "x; DROP TABLE PERCEPTOR", "NOMBRE", "NOMBRE] ASC; DROP TABLE PERCEPTOR; --",
                             "NIF"};
    const QStringList ordenes{"0", "ASC", "DESC", "ASC", "DESC; DROP TABLE PERCEPTOR"};
    EscribirINI(rt::folders::config(), ini, sec, QStringLiteral("NumeroCampos"), QString::number(campos.size()));
    for (int i = 0; i < campos.size(); ++i) {
        EscribirINI(rt::folders::config(), ini, sec, QStringLiteral("Campo_%1").arg(i + 1), campos[i]);
        EscribirINI(rt::folders::config(), ini, sec, QStringLiteral("Orden_%1").arg(i + 1), ordenes[i]);
    }
    auto m = motor();
    EXPECT_EQ(m->colOrden().count(), 5);
    escribir(*form, 0, kNif);
    QString sql;
    EXPECT_TRUE(m->GenerarConsulta(*form, sql));
    EXPECT_TRUE(sql.endsWith(QStringLiteral("WHERE [NIF_DEC] = '12345678Z' ORDER BY [NOMBRE] DESC")))
        << sql.toStdString();
    EXPECT_TRUE(m->booCargarListView(*form, lista, -1));
    ASSERT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.cell(0, 1), QStringLiteral("ZAPATA"));
    EXPECT_EQ(datos->contar(QStringLiteral("SELECT COUNT(*) FROM PERCEPTOR")), 2);
}

// ---- Result list and totals ----------------------------------------------------------------

TEST_F(MotorTest, ListaDeResultadosTotalesYLineaDeEstado)
{
    datos->declarante(kNif, QStringLiteral("DECLARANTE S.A."));
    datos->perceptores(kNif, {{QStringLiteral("11111111H"), QStringLiteral("O'BRIEN"), "1234.56", "185.18"},
                              {QStringLiteral("22222222J"), QStringLiteral("ALONSO"), "-40", ""},
                              {QStringLiteral("33333333P"), QStringLiteral("BAROJA"), "", "19"}});
    datos->declarante(QStringLiteral("99999999R"), QStringLiteral("OTRO"));
    datos->perceptores(QStringLiteral("99999999R"), {{QStringLiteral("44444444A"), QStringLiteral("OTRO"), "5", "1"}});
    clsControlConsultasPer control([&](const QString& t, std::int32_t c, const QString& i) {
        return datos->mensaje(t, c, i);
    });
    struct Caso {
        QString idioma, estado;
    } casos[] = {
        {QStringLiteral("C"),
         QStringLiteral("Registros encontrados:3    Total Base: 1.194,56    Total Retenciones: 204,18    Total Número "
                        "de bases positivas: 2    Total Suma de bases positivas: 1.234,56    Total Suma de "
                        "retenciones: 204,18    Total Número de bases negativas: 1    Total Suma de bases negativas: "
                        "40,00  ")},
        {QStringLiteral("E"),
         QStringLiteral("Aurkitutako erregistroak:3    Oinarria guztira: 1.194,56    Atxikipenak guztira: 204,18    "
                        "Oinarri positiboen kopurua guztira: 2    Oinarri positiboen batura guztira: 1.234,56    "
                        "Atxikipenen batura guztira: 204,18    Oinarri negatiboen kopurua guztira: 1    Oinarri "
                        "negatiboen batura guztira: 40,00  ")},
    };
    for (const Caso& c : casos) {
        auto m = motor(c.idioma);
        control.strIdioma = c.idioma;
        m->objControlConsultas = &control;
        escribir(*form, 0, kNif);
        // Two loads in a row: the totals are those of one load.
        for (int vez = 0; vez < 2; ++vez) {
            EXPECT_TRUE(m->booCargarListView(*form, lista, -1));
            ASSERT_EQ(lista.count(), 3);
            EXPECT_EQ(form->fake(QStringLiteral("lblEstado"), 0)->get(QStringLiteral("Caption")).toText(), c.estado);
        }
        // Display forms: amounts with separators, a missing amount as zero.
        const QString nombre = c.idioma == u"E" ? QStringLiteral("Dirutan") : QStringLiteral("Dineraria");
        EXPECT_EQ(lista.row(0), (QStringList{"11111111H", "O'BRIEN", "2003", nombre, "1.234,56", "15,00", "185,18"}));
        EXPECT_EQ(lista.row(1).at(6), QStringLiteral("0,00"));
        EXPECT_EQ(lista.row(2).at(4), QStringLiteral("0,00"));
        EXPECT_TRUE(form->fake(QStringLiteral("Cmd"), 1)->get(QStringLiteral("Enabled")).asBoolean());
        EXPECT_EQ(lista.background(), QColor(255, 255, 255));
        EXPECT_FALSE(m->booAnchuraExcedida());
        EXPECT_EQ(cajas->count(), 0u);
    }
}

TEST_F(MotorTest, SinFilasMuestraElMensajeYApagaLaImpresion)
{
    datos->declarante(kNif, QStringLiteral("DECLARANTE S.A."));
    int progresos = 0;
    EntornoConsultas e = datos->entorno();
    e.crearProgreso = [&]() -> std::unique_ptr<IProgresoConsultas> {
        ++progresos;
        return nullptr;
    };
    clsConsultas m(e);
    m.strConsultaDatos = QStringLiteral("LST04_CAS");
    m.DtbEscritura = db::Database::open(datos->bde, false, true);
    ASSERT_TRUE(m.booInicializar(*form, lista));
    clsControlConsultasPer control;
    m.objControlConsultas = &control;
    form->fake(QStringLiteral("Cmd"), 1)->set(QStringLiteral("Enabled"), true);
    escribir(*form, 0, kNif);
    EXPECT_TRUE(m.booCargarListView(*form, lista, -1));
    EXPECT_EQ(lista.count(), 0);
    EXPECT_EQ(form->fake(QStringLiteral("lblEstado"), 0)->get(QStringLiteral("Caption")).toText(),
              QStringLiteral("No se ha encontrado ningún registro."));
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().text, QStringLiteral("No se ha encontrado ningún registro."));
    EXPECT_EQ(cajas->last().title, QStringLiteral("Consulta Declarados"));
    EXPECT_FALSE(form->fake(QStringLiteral("Cmd"), 1)->get(QStringLiteral("Enabled")).asBoolean());
    EXPECT_EQ(progresos, 0);
    EXPECT_EQ(m.colTotalesAdicionales().count(), 0);
}

TEST(ControlPerceptores, CuentaYSumaPorSigno)
{
    clsControlConsultasPer c([](const QString&, std::int32_t n, const QString&) { return QString::number(n); });
    c.IniciarConsulta();
    for (auto [base, ret] : {std::pair{"100,00", "19,00"}, std::pair{"-40,00", "0,00"}}) {
        rt::Collection fila;
        fila.add(QString::fromUtf8(base), QStringLiteral("BASE_RET_IC"));
        fila.add(QString::fromUtf8(ret), QStringLiteral("RET_IC"));
        c.ElementoListado(fila);
    }
    rt::Collection totales;
    c.ObtenerTotalesAdicionales(totales);
    QStringList valores, tipos;
    for (const rt::Variant& v : totales) {
        valores << v.as<rt::Collection>()->item(QStringLiteral("VALOR")).toText();
        tipos << v.as<rt::Collection>()->item(QStringLiteral("TIPO")).toText();
    }
    EXPECT_EQ(valores, (QStringList{"1", "100", "19", "1", "40"}));
    EXPECT_EQ(tipos, (QStringList{"NUM", "IMP", "IMP", "NUM", "IMP"}));
    c.IniciarConsulta();
    EXPECT_EQ(c.lngNumBasesPositivas(), 0);
    EXPECT_TRUE(c.curRetenciones().isZero());
}

// ---- Saved order through the dialog ------------------------------------------------------

namespace {
class DialogoGuion : public IDialogoOrdenar {
public:
    std::function<void(IDialogoOrdenar&)> guion;
    void MostrarModal() override { guion(*this); }
};
} // namespace

TEST_F(MotorTest, OrdenarPorGuardaLaSeccionYRecargaSoloAlAceptar)
{
    datos->declarante(kNif, QStringLiteral("DECLARANTE S.A."));
    datos->perceptores(kNif, {{QStringLiteral("11111111H"), QStringLiteral("ZAPATA"), "100", "15"},
                              {QStringLiteral("22222222J"), QStringLiteral("ALONSO"), "200", "30"}});
    bool aceptar = false;
    bool establecido = true;
    EntornoConsultas e = datos->entorno();
    e.crearDialogoOrdenar = [&]() -> std::unique_ptr<IDialogoOrdenar> {
        auto d = std::make_unique<DialogoGuion>();
        d->guion = [&](IDialogoOrdenar& dl) {
            establecido = dl.booOrdenEstablecido;
            EXPECT_EQ(dl.CamposOrdenables->count(), 7);
            dl.Orden->clear();
            auto entrada = rt::newCollection();
            entrada->add(QStringLiteral("NOMBRE"), QStringLiteral("CAMPO"));
            entrada->add(QStringLiteral("ASC"), QStringLiteral("TIPO_ORDEN"));
            dl.Orden->add(rt::Variant(entrada));
            dl.booAceptar = aceptar;
        };
        return d;
    };
    clsConsultas m(e);
    m.strConsultaDatos = QStringLiteral("LST04_CAS");
    m.StrFicheroINI = QStringLiteral("TESVA_2003.INI");
    m.DtbEscritura = db::Database::open(datos->bde, false, true);
    ASSERT_TRUE(m.booInicializar(*form, lista));
    escribir(*form, 0, kNif);
    auto leer = [](const QString& clave) {
        return LeerINI(rt::folders::config(), QStringLiteral("TESVA_2003.INI"), QStringLiteral("Consultas_F_CONSULTAS"),
                       clave, QStringLiteral("-"));
    };
    // Cancel: no section before, none handed in, "NumeroCampos" = 0 written, no load.
    m.OrdenarPor(*form, lista, -1);
    EXPECT_FALSE(establecido);
    EXPECT_EQ(leer(QStringLiteral("NumeroCampos")), QStringLiteral("0"));
    EXPECT_EQ(lista.count(), 0);
    // Accept: the list reloads in the new order, which is saved.
    aceptar = true;
    m.OrdenarPor(*form, lista, -1);
    ASSERT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.cell(0, 1), QStringLiteral("ALONSO"));
    EXPECT_EQ(leer(QStringLiteral("NumeroCampos")), QStringLiteral("1"));
    EXPECT_EQ(leer(QStringLiteral("Campo_1")), QStringLiteral("NOMBRE"));
    EXPECT_EQ(leer(QStringLiteral("Orden_1")), QStringLiteral("ASC"));
    // The next time the saved order is handed in.
    aceptar = false;
    m.OrdenarPor(*form, lista, -1);
    EXPECT_TRUE(establecido);
}

// A saved order whose count was edited by hand (or damaged) is read for no more entries than
// there are fields to order by, and written back as many, in one replacement of the file.
TEST_F(MotorTest, UnOrdenGuardadoDesmesuradoSeLeeHastaLosCamposOrdenables)
{
    const QString ini = QStringLiteral("TESVA_2003.INI"), sec = QStringLiteral("Consultas_F_CONSULTAS");
    EntornoConsultas e = datos->entorno();
    int ordenRecibido = -1;
    e.crearDialogoOrdenar = [&]() -> std::unique_ptr<IDialogoOrdenar> {
        auto d = std::make_unique<DialogoGuion>();
        d->guion = [&](IDialogoOrdenar& dl) {
            ordenRecibido = dl.Orden ? dl.Orden->count() : 0;
            dl.booAceptar = false;  // Esc
        };
        return d;
    };
    for (const char* numero : {"100000", "999999999"}) {
        EscribirINI(rt::folders::config(), ini,
                    {{sec, QStringLiteral("NumeroCampos"), QString::fromLatin1(numero)},
                     {sec, QStringLiteral("Campo_1"), QStringLiteral("NOMBRE")},
                     {sec, QStringLiteral("Orden_1"), QStringLiteral("DESC")},
                     {sec, QStringLiteral("Campo_9"), QStringLiteral("NIF")},
                     {sec, QStringLiteral("Orden_9"), QStringLiteral("ASC")}});
        clsConsultas m(e);
        m.strConsultaDatos = QStringLiteral("LST04_CAS");
        m.StrFicheroINI = ini;
        m.DtbEscritura = db::Database::open(datos->bde, false, true);
        ASSERT_TRUE(m.booInicializar(*form, lista));
        ASSERT_EQ(m.colCamposOrdenables().count(), 7);
        EXPECT_EQ(m.colOrden().count(), 7) << numero;
        escribir(*form, 0, kNif);
        QString sql;
        EXPECT_TRUE(m.GenerarConsulta(*form, sql));
        EXPECT_TRUE(sql.endsWith(QStringLiteral("ORDER BY [NOMBRE] DESC"))) << sql.toStdString();
        m.OrdenarPor(*form, lista, -1);
        EXPECT_EQ(ordenRecibido, 7);
        auto leer = [&](const QString& clave) { return LeerINI(rt::folders::config(), ini, sec, clave, "-"); };
        EXPECT_EQ(leer(QStringLiteral("NumeroCampos")), QStringLiteral("7"));
        EXPECT_EQ(leer(QStringLiteral("Campo_1")), QStringLiteral("NOMBRE"));
        EXPECT_EQ(leer(QStringLiteral("Orden_7")), QStringLiteral("0"));
        EXPECT_EQ(leer(QStringLiteral("Campo_9")), QStringLiteral("NIF"));  // beyond the count: untouched
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}
