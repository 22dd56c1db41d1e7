// The custom format: its grid in step 0 and the field editor's checks and saving.
#include "Banco.h"
#include "F_IMPORTAR.h"
#include "F_MOD_CAMPO.h"

#include "FormatosPersonalizados.h"
#include "ModeloAvance.h"
#include "ProcesadorFicheros.h"
#include "runtime/MessageBox.h"
#include "testing/Cortados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

struct Personalizado : banco::Entorno {
    QString ruta;
    Personalizado()
    {
        rt::ScopedRecordingBoxes cajas;
        ruta = carpetas.file("personal.ini");
        auto fp = std::make_shared<clsFPFichero>();
        rt::Collection solo;  // the perceptor layout alone keeps the file small
        solo.add(QStringLiteral("2"));
        fp->booImportarFormato(*gestor->colFormatosImportacion->object<clsFtoImportacion>(1)->objGesFicheros, &solo);
        fp->booGuardar(ruta);
        gestor->strFicheroFormatoPersonalizado = ruta;
        gestor->objFP = std::make_shared<clsFPFichero>();
        gestor->objFP->booCargar(ruta);
    }
    std::shared_ptr<clsFPCampo> campo(const char* formato, const char* nombre)
    {
        return gestor->objFP->colFormatos->object<clsFPFormato>(formato)->colCampos->object<clsFPCampo>(nombre);
    }
};

TEST(EditorCampo, ChecksInOrderAndSaving)
{
    Personalizado p;
    auto c = p.campo("2", "NOMBRE_PERCEPTOR");
    struct Caso {
        bool obligatorio;
        int maximo;
        const char *pos, *lon;
        const char* mensaje;  // "" accepted
        int foco;
    } casos[] = {
        {false, -1, "0", "40", "", -1},
        {true, -1, "0", "40", "M_ERROR_POSICION_INICIAL", 0},
        {true, -1, "", "40", "M_ERROR_POSICION_INICIAL", 0},
        {true, -1, "30", "41", "M_ERROR_LONGITUD_MAXIMA", 1},
        {true, -1, "30", "20", "", -1},
        {true, 60, "30", "60", "", -1},
        {true, 60, "30", "0", "M_ERROR_LONGITUD_CERO", 1},
        {true, 60, "12abc", "7.5", "", -1},
    };
    for (const Caso& k : casos) {
        c->booObligatorio = k.obligatorio;
        c->lngLongitudMaxima = k.maximo;
        c->lnglongitud = 40;
        F_MOD_CAMPO d(*p.gestor, "Perceptores", "2", "NOMBRE_PERCEPTOR");
        d.txt(0)->setText(k.pos);
        d.txt(1)->setText(k.lon);
        rt::ScopedRecordingBoxes cajas;
        d.Aceptar();
        if (*k.mensaje) {
            EXPECT_FALSE(d.booAceptar) << k.pos << "/" << k.lon;
            ASSERT_EQ(cajas->count(), 1u);
            EXPECT_EQ(cajas->last().text, p.gestor->objGestorMensajes->strMensaje(k.mensaje));
            EXPECT_EQ(cajas->last().title, d.windowTitle());
            EXPECT_EQ(d.focusWidget(), d.txt(k.foco));
        } else {
            EXPECT_TRUE(d.booAceptar) << k.pos << "/" << k.lon << " " << cajas->texts().join('|').toStdString();
        }
    }
    // The last accepted change is in the file: 12 and 8 (7.5 rounds to even).
    clsFPFichero leido;
    ASSERT_TRUE(leido.booCargar(p.ruta));
    auto g = leido.colFormatos->object<clsFPFormato>("2")->colCampos->object<clsFPCampo>("NOMBRE_PERCEPTOR");
    EXPECT_EQ(g->lngPosicionInicial, 12);
    EXPECT_EQ(g->lnglongitud, 8);
}

TEST(EditorCampo, FixedLengthLanguageAndNumberReading)
{
    Personalizado p;
    auto c = p.campo("2", "NOMBRE_PERCEPTOR");
    c->booModificable = false;
    c->strDescripcionEUS = "Hartzailearen izena";
    p.gestor->strIdioma = "E";
    F_MOD_CAMPO d(*p.gestor, "Hartzaileak", "2", "NOMBRE_PERCEPTOR");
    d.show();
    EXPECT_FALSE(d.txt(1)->isEnabled());
    EXPECT_EQ(d.txt(1)->text(), "40");
    EXPECT_TRUE(d.lblLongitudMaxima()->isHidden());
    EXPECT_FALSE(d.lblAvisoLongitud()->isHidden());
    EXPECT_EQ(d.lblDato(1)->text(), "Hartzailearen izena");
    QDir().mkpath("capturas");
    d.grab().save("capturas/f_mod_campo.png");
    EXPECT_EQ(F_MOD_CAMPO::dblValor("12abc"), 12);
    EXPECT_EQ(F_MOD_CAMPO::dblValor(""), 0);
    EXPECT_EQ(F_MOD_CAMPO::dblValor("x1"), 0);
}

// The editor's texts show whole in both languages, its wrapped notes on as many lines as they
// need, for a field whose length can be changed and for one whose length cannot.
TEST(EditorCampo, ItsTextsShowWhole)
{
    for (const char* idioma : {"C", "E"})
        for (bool modificable : {true, false}) {
            Personalizado p;
            p.campo("2", "NOMBRE_PERCEPTOR")->booModificable = modificable;
            p.gestor->strIdioma = idioma;
            F_MOD_CAMPO d(*p.gestor, "Hartzaileak", "2", "NOMBRE_PERCEPTOR");
            d.show();
            EXPECT_EQ(rt::testing::controlesCortados(d), QStringList()) << idioma << modificable;
            if (modificable)
                d.grab().save(QStringLiteral("capturas/f_mod_campo_%1.png").arg(idioma));
        }
}

TEST(EditorCampo, TheCustomFormatGridOffersTheEditor)
{
    Personalizado p;
    F_IMPORTAR v(*p.gestor);
    v.show();
    v.chkDatos(1)->setChecked(true);
    v.cboFormato()->setCurrentIndex(v.cboFormato()->count() - 1);
    ASSERT_TRUE(v.booFormatoPersonalizadoSeleccionado());
    EXPECT_TRUE(v.cmd(3)->isEnabled());
    const int filas = v.grdFormatos()->rowCount();
    EXPECT_GT(filas, 5);
    for (int r = 0; r < filas; ++r)
        EXPECT_EQ(v.grdFormatos()->item(r, 0)->text(), "Perceptor");
    v.cboFormato()->setCurrentIndex(0);
    EXPECT_FALSE(v.cmd(3)->isEnabled());
}

} // namespace

namespace {

TEST(EditorCampo, ProcessingWithTheCustomFormat)
{
    Personalizado p;
    p.proceso->intFormato = 1;  // the custom format, last in the list
    ASSERT_TRUE(p.proceso->booFormatoPersonalizadoSeleccionado());
    p.proceso->cboDatos[0] = 0;
    p.proceso->strFichero = p.fichero();
    {
        QFile f(p.fichero());
        f.open(QIODevice::WriteOnly);
        f.write(banco::lineas({banco::registro("2", {{"NIF_DECLARANTE", "11111111H"}, {"NIF_PERCEPTOR", "12345678Z"},
                                                     {"NOMBRE_PERCEPTOR", "UNO"}, {"PROVINCIA_COD", "48"},
                                                     {"MODALIDAD", "1"}}),
                               "XYZ",
                               // Letters in an amount, in a line the host claims.
                               banco::registro("2", {{"NIF_DECLARANTE", "11111111H"}, {"NIF_PERCEPTOR", "87654321X"},
                                                     {"NOMBRE_PERCEPTOR", "DOS"}, {"PROVINCIA_COD", "48"},
                                                     {"MODALIDAD", "1"}, {"RDTOS_CAP_MOB", "0000000005X0A00"}})}));
    }
    p.importador->identificarTodo = true;
    p.proceso->chkDatos = {0, 1, 0};
    p.proceso->CargarEntidadesProceso();
    p.proceso->ProcesarFichero(true);
    ASSERT_EQ(p.proceso->colDatos.count(), 2) << p.razones().join('|').toStdString();
    EXPECT_EQ(p.proceso->lngRechazadosOtros, 2);
    EXPECT_EQ(p.razones().last(), QStringLiteral("El campo Rendimientos del capital mobiliario (RDTOS_CAP_MOB) es "
                                                 "numérico y contiene '0000000005X0A00'."));
    auto g = p.proceso->colDatos.object<clsDatoImp>(2);
    EXPECT_EQ(g->strClavePadre, "K_1");
    EXPECT_FALSE(g->colMac()->isEmpty());
    EXPECT_EQ(p.fila(0).rejilla.filas.size(), 1u);
}

} // namespace

// In Basque a custom format's field is captioned by its Basque description, when it has one.
TEST(EditorCampo, CaptionsOfTheCustomFormatInBasque)
{
    Personalizado p;
    p.gestor->strIdioma = QStringLiteral("E");
    p.campo("2", "NOMBRE_PERCEPTOR")->strDescripcionEUS = QStringLiteral("Hartzailearen izena");
    p.campo("2", "NIF_PERCEPTOR")->strDescripcionEUS = QStringLiteral("@");
    EXPECT_EQ(p.gestor->strTituloCampo("2", "NOMBRE_PERCEPTOR", "Nombre", true), "Hartzailearen izena");
    EXPECT_EQ(p.gestor->strTituloCampo("2", "NIF_PERCEPTOR", "NIF del perceptor", true), "NIF del perceptor");
    p.gestor->strIdioma = QStringLiteral("C");
    EXPECT_EQ(p.gestor->strTituloCampo("2", "NOMBRE_PERCEPTOR", "Nombre", true), "Nombre");
}
