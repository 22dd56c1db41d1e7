// The shipped definition data: loaded through the managers, every name resolved, every rule
// kept; broken copies are caught; the record layouts round-trip; amounts stay exact.
#include "Comprobador.h"
#include "Nombres.h"

#include "BFG_FOR.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using comprobador::carpetaPrograma;

namespace {

// A copy of the program folder's databases that a test may break.
struct Copia {
    QTemporaryDir dir;
    Copia()
    {
        for (const char* f : {"TESVA_BDL.MDB", "TESVA_BDE.MDB", "BDV.mdb", "XW03RED.MDB", "Visor.MDB"})
            EXPECT_TRUE(QFile::copy(carpetaPrograma() + u'/' + f, dir.path() + u'/' + f)) << f;
    }
    void ejecutar(const char* base, const char* sql)
    {
        auto d = db::Database::open(dir.path() + u'/' + base, true, false);
        d->execute(QString::fromUtf8(sql));
        d->close();
        QFile::remove(dir.path() + u'/' + base + QStringLiteral(".lck"));
    }
};

QString unir(const QStringList& l) { return l.join(u'\n'); }

} // namespace

TEST(DatosDefinicion, LoHechoPasaElComprobadorSinCajas)
{
    // On a copy, so that opening the databases leaves nothing beside them in the program folder.
    Copia copia;
    const QStringList h = comprobador::comprobar(copia.dir.path());
    EXPECT_TRUE(h.isEmpty()) << unir(h).toStdString();
}

TEST(DatosDefinicion, ReconstruirNoCambiaNingunByte)
{
    // The same scripts built again into a scratch folder give the same files.
    QTemporaryDir dir;
    const QString fuentes = comprobador::carpetaFuentes() + QStringLiteral("/db/");
    for (const auto& [fichero, carpeta] : std::vector<std::pair<QString, QString>>{
             {"TESVA_BDL.MDB", "TESVA_BDL.MDB"}, {"TESVA_BDE.MDB", "TESVA_BDE.MDB"}, {"Visor.MDB", "Visor.MDB"}}) {
        QStringList args{dir.path() + u'/' + fichero};
        QStringList tablas, vistas;
        for (const QString& f : QDir(fuentes + carpeta).entryList({"*.sql"}, QDir::Files, QDir::Name))
            (f.endsWith(QStringLiteral(".view.sql")) ? vistas : tablas) << fuentes + carpeta + u'/' + f;
        args << tablas << vistas;
        ASSERT_EQ(QProcess::execute(QStringLiteral(TESVA_DBBUILD_PATH), args), 0) << fichero.toStdString();
        QFile a(dir.path() + u'/' + fichero), b(carpetaPrograma() + u'/' + fichero);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll() == b.readAll()) << fichero.toStdString();
    }
    QFile bdv(carpetaPrograma() + QStringLiteral("/BDV.mdb")), bde(carpetaPrograma() + QStringLiteral("/TESVA_BDE.MDB"));
    ASSERT_TRUE(bdv.open(QIODevice::ReadOnly) && bde.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bdv.readAll() == bde.readAll()) << "the template is the shipped write database";
}

TEST(DatosDefinicion, LasCopiasRotasNoPasan)
{
    struct Caso {
        const char* que;
        const char* base;
        const char* sql;
        const char* hallazgo;  // part of a finding (a box is a finding "Caja \"title\": text")
    };
    const Caso casos[] = {
        {"duplicate box number", "TESVA_BDL.MDB",
         "UPDATE OBJETOS SET PARTIDA = '1' WHERE OBJETO = 'DEC_188' AND CAMPO = 'FEBRERO'",
         "Caja \"Agregar Indice\": Hay dos propiedades con el mismo número de partida '1'"},
        {"empty NUM", "TESVA_BDL.MDB", "UPDATE OBJETOS SET NUM = '' WHERE OBJETO = 'DECLARANTE' AND CAMPO = 'VIA'",
         "Caja \"Longitud del campo\": No coinciden los tipos"},
        {"TIPO_BAS DATE", "TESVA_BDL.MDB",
         "UPDATE INTERFACES_BAS SET TIPO_BAS = 'DATE' WHERE CONEXION = 'DATOS_PERSONA_RETENEDOR' AND CAMPO = 'VIA'",
         "Caja \"Carga de Campo\": Tipo de campo de conexión incorrecto: DATOS_PERSONA_RETENEDOR,PERSONAS,VIA de tipo 'DATE'"},
        {"gap in PROVINCIAS", "TESVA_BDL.MDB", "DELETE FROM LISTA_PROVINCIAS WHERE CODIGO = '17'",
         "Lista PROVINCIAS: falta el código"},
        {"missing message", "TESVA_BDL.MDB", "DELETE FROM MENSAJES WHERE OBJETO = 'GRP' AND CODIGO = 6",
         "Falta el mensaje GRP 6"},
        {"counters of one record collide", "TESVA_BDL.MDB",
         "UPDATE OBJETOS SET CONTADOR = '104' WHERE OBJETO = 'DEC_188' AND CAMPO = 'ENERO'",
         "el contador 104 es de"},
        {"list key column missing", "TESVA_BDL.MDB", "DELETE FROM DefGListas WHERE dgOrigenDato = 'C010_NIF'",
         "DefGListas LST01_ITEM no tiene C010_NIF|X"},
        {"entry box bound elsewhere", "TESVA_BDL.MDB",
         "UPDATE INTERFACES_PAN SET INDICE = 16 WHERE PANTALLA = 'F_PERCEPTOR' AND PROPIEDAD = 'RET'",
         "INTERFACES_PAN: F_PERCEPTOR.txt(14) no muestra PERCEPTOR.RET"},
        {"viewer label field not in its layout", "Visor.MDB",
         "UPDATE VISOR_REGISTROS_TRATABLES SET CAMPO_CONTENIDO = 'NADA' WHERE TIPO_REG = '2'",
         "VISOR_REGISTROS_TRATABLES: 2.NADA"},
        {"mapped column missing", "TESVA_BDE.MDB", "ALTER TABLE PERCEPTOR DROP COLUMN GASTOS",
         "Caja \"Comprobación del diseño de la Base de Datos\": No existe el campo '[GASTOS]' en la Tabla '[PERCEPTOR]'"},
    };
    for (const Caso& c : casos) {
        Copia copia;
        copia.ejecutar(c.base, c.sql);
        const QStringList h = comprobador::comprobar(copia.dir.path());
        EXPECT_TRUE(unir(h).contains(QString::fromUtf8(c.hallazgo))) << c.que << ":\n" << unir(h).toStdString();
    }
}
