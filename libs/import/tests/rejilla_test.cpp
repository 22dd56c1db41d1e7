// Record grids of the processing step, and the one-level tick cascade of step 0.
#include "Banco.h"
#include "F_IMPORTAR.h"

#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "sqlite/Database.h"

#include <QCheckBox>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A perceptor layout of 120 fields: the record type, then 119 fields of two characters.
TEST(Rejilla, HundredColumnsAndFiveHundredRows)
{
    banco::Entorno e;
    const QString def = e.carpetas.file("ancho.txt");
    {
        QByteArray t = "2|1|TIPO_REG|NUM|1|2|S|Tipo de registro|S||||\r\n";
        for (int i = 2; i <= 120; ++i) {
            const char* visor = i == 3 ? "FILLER" : i == 4 ? "OCULTO" : "";
            t += QStringLiteral("2|%1|C%1|%2|2|||%3||||%4\r\n")
                     .arg(i)
                     .arg(i % 2 ? "TXT" : "NUM")
                     .arg(i == 5 ? QString() : QStringLiteral("Campo %1").arg(i))
                     .arg(QLatin1String(visor))
                     .toLatin1();
        }
        QFile f(def);
        f.open(QIODevice::WriteOnly);
        f.write(t);
    }
    ASSERT_TRUE(e.gestor->booAgregarFormato("ANCHO", def, "Ancho", false));
    e.proceso->intFormato = 1;
    e.importador->identificarTodo = true;  // the blank first record is claimed, as the program's importer does
    e.proceso->cboDatos[0] = 0;  // perceptors under a held declarant
    QStringList l;
    for (int i = 0; i < 501; ++i)
        l << QStringLiteral("2") + QString(238, QLatin1Char(i == 0 ? ' ' : '1'));
    ASSERT_EQ(e.gestor->colFormatosImportacion->count(), 2);
    e.procesar(banco::lineas(l), {0, 1, 0});
    ASSERT_EQ(e.proceso->lngRechazadosOtros, 0) << e.razones().join('|').toStdString();
    const auto& r = e.fila(0).rejilla;
    EXPECT_EQ(e.fila(0).procesados, 501);
    EXPECT_EQ(r.filas.size(), 500u);
    EXPECT_EQ(r.cabeceras.size(), 100);
    EXPECT_EQ(r.cabeceras[99], "Campo 100");
    EXPECT_EQ(r.anchos[0], 500);  // one character, never below 500 twips
    EXPECT_EQ(r.anchos[2], 0);    // FILLER
    EXPECT_GT(r.anchos[3], 0);    // "OCULTO" alone leaves the field shown
    EXPECT_EQ(r.anchos[4], 0);    // no description
    EXPECT_TRUE(r.derecha[1]);    // NUM
    EXPECT_FALSE(r.derecha[2]);
    // The first record, blank after its type, keeps its row.
    EXPECT_EQ(r.filas[0][0], "2");
    EXPECT_EQ(r.filas[0][1], "  ");
    EXPECT_EQ(r.filas[1].size(), 120);
}

TEST(Cascada, TickingGoesOneLevelDeep)
{
    rt::testing::ScratchFolders carpetas;
    const QString bdl = carpetas.file("reglas.mdb");
    {
        auto bd = db::Database::create(bdl);
        bd->execute("CREATE TABLE IMPORTACION_MENSAJES (CODIGO TEXT, DES_CAS TEXT, DES_EUS TEXT)");
        bd->execute("CREATE TABLE IMPORTACION_ENTIDADES (ENTIDAD TEXT, DES_CAS TEXT, DES_EUS TEXT, DES_PLURAL_CAS TEXT,"
                    " DES_PLURAL_EUS TEXT, PADRE TEXT, LISTA_MSG_CAS TEXT, LISTA_MSG_EUS TEXT, LISTA_CODIGO TEXT,"
                    " LISTA_CAMPO TEXT, TIPO_REGISTRO TEXT, RECHAZO_CAS TEXT, RECHAZO_EUS TEXT, FRASE1_CAS TEXT,"
                    " FRASE2_CAS TEXT, FRASE3_CAS TEXT, FRASE4_CAS TEXT, FRASE1_EUS TEXT, FRASE2_EUS TEXT,"
                    " FRASE3_EUS TEXT, FRASE4_EUS TEXT, ENTIDAD_ASOCIADA TEXT, ORDEN INTEGER)");
        int orden = 0;
        for (auto [ent, asoc] : {std::pair{"A", "B"}, {"B", "C"}, {"C", ""}, {"D", "A"}})
            bd->execute(QString("INSERT INTO IMPORTACION_ENTIDADES VALUES ('%1','','','%1','','%1','','','','','%1',"
                                "'','','-','','','','-','','','','%2',%3)")
                            .arg(QLatin1String(ent), QLatin1String(asoc))
                            .arg(++orden));
    }
    rt::ScopedRecordingBoxes cajas;
    clsGesImportacion g;
    g.StrFicheroINI = carpetas.file("g.ini");
    ASSERT_TRUE(g.booInicializar(bdl));
    F_IMPORTAR v(g);
    auto ticks = [&] {
        QString s;
        for (int i = 0; i < 4; ++i)
            s += v.chkDatos(i)->isChecked() ? '1' : '0';
        return s;
    };
    v.chkDatos(0)->setChecked(true);  // A ticks B, not C
    EXPECT_EQ(ticks(), "1100");
    v.chkDatos(3)->setChecked(true);  // D ticks A (already ticked)
    EXPECT_EQ(ticks(), "1101");
    v.chkDatos(0)->setChecked(false);  // A unticks D, which depends on it
    EXPECT_EQ(ticks(), "0100");
    EXPECT_EQ(g.strParametroIni("Entidad_3"), "0");
}

} // namespace
