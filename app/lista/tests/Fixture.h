#pragma once
// SQLite fixtures of the list control: a read database with a definition table of the
// columns DefGListas has, and a data database with a table of perceptors.
#include "ctrlLista.h"

#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

struct DefFila {
    int posicion;
    const char* alineacion;
    int maxLong;
    int ancho;
    const char* origen;
    const char* tipo;
    const char* clave;
    const char* cas;
    const char* eus;
};

class ListaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        lectura = db::Database::create(dir.filePath(QStringLiteral("BDL.db")));
        escritura = db::Database::create(dir.filePath(QStringLiteral("BDE.db")));
        lectura->execute(QStringLiteral(
            "CREATE TABLE DefGListas (dgNombre TEXT, dgPosicion INTEGER, dgAlineacion TEXT, dgMaxLong INTEGER, "
            "dgAncho INTEGER, dgOrigenDato TEXT, dgTipoDato TEXT, dgTabla TEXT, dgClave TEXT, dgTextoCAS TEXT, "
            "dgTextoEUS TEXT)"));
        escritura->execute(QStringLiteral(
            "CREATE TABLE PERCEPTOR (NIF TEXT, NOMBRE TEXT, IMPORTE REAL, FECHA TEXT, CODIGO INTEGER)"));
        definir("LSTPRUEBA", {
                                 {1, "", 10, 1200, "NIF", "STR", "X", "NIF", "IFZ"},
                                 {2, "", 20, 2500, "NOMBRE", "TXT", "", "Nombre", "Izena"},
                                 {3, "", 0, 1500, "IMPORTE", "IMP", "", "Importe", "Zenbatekoa"},
                                 {4, "", 0, 1000, "FECHA", "FE", "", "Fecha", "Data"},
                                 {5, "", 0, 0, "CODIGO", "NE", "", "Código", "Kodea"},
                             });
    }

    void definir(const char* lista, std::initializer_list<DefFila> filas, const char* tabla = "PERCEPTOR")
    {
        for (const DefFila& f : filas) {
            QString nombre = QString::fromUtf8(lista);
            nombre.replace(u'\'', QStringLiteral("''"));
            lectura->execute(QStringLiteral("INSERT INTO DefGListas VALUES ('%1', %2, '%3', %4, %5, '%6', '%7', '%8', "
                                            "'%9', '%10', '%11')")
                                 .arg(nombre)
                                 .arg(f.posicion)
                                 .arg(QString::fromUtf8(f.alineacion))
                                 .arg(f.maxLong)
                                 .arg(f.ancho)
                                 .arg(QString::fromUtf8(f.origen), QString::fromUtf8(f.tipo), QString::fromUtf8(tabla),
                                      QString::fromUtf8(f.clave), QString::fromUtf8(f.cas), QString::fromUtf8(f.eus)));
        }
    }

    static QString nombreDe(int i)
    {
        static const char* const nombres[] = {"PEREZ", "ANABEL", "GOMEZ", "Ana María", "LOPEZ", "MARIANA", "O'NEIL"};
        return QString::fromUtf8(nombres[(i - 1) % 7]);
    }

    // n perceptors: NIF "00000001A" ..., names cycling through the table above, amounts i*1000.5.
    void datos(int n)
    {
        datos(n, [](int i) { return Fila{i, i * 1000.5, (i % 28) + 1, i}; });
    }
    // n perceptors of the given NIF numbers, amounts, days and codes, names as above.
    struct Fila {
        int nif;
        double importe;
        int dia;
        int codigo;
    };
    template <class F> void datos(int n, F&& fila)
    {
        escritura->beginTrans();
        for (int i = 1; i <= n; ++i) {
            QString nombre = nombreDe(i);
            nombre.replace(u'\'', QStringLiteral("''"));
            const Fila f = fila(i);
            escritura->execute(QStringLiteral("INSERT INTO PERCEPTOR VALUES ('%1A', '%2', %3, '2003-01-%4', %5)")
                                   .arg(f.nif, 8, 10, QChar(u'0'))
                                   .arg(nombre)
                                   .arg(f.importe, 0, 'f', 1)
                                   .arg(f.dia, 2, 10, QChar(u'0'))
                                   .arg(f.codigo));
        }
        escritura->commitTrans();
    }

    // A configured control whose design height holds `alto` / 225 rows.
    std::unique_ptr<ctrlLista> lista(int alto = 1575, const char* idioma = "C", const char* nombre = "LSTPRUEBA")
    {
        auto c = std::make_unique<ctrlLista>();
        PropiedadesLista p;
        p.escribir(QStringLiteral("heightlista"), std::int32_t(alto), std::int32_t(1700));
        c->ReadProperties(p);
        c->setBDRead(lectura);
        c->setBDWrite(escritura);
        c->setIdioma(QString::fromUtf8(idioma));
        c->ConfigurarLista(QString::fromUtf8(nombre));
        c->setFicheroINI(dir.filePath(QStringLiteral("TESVA_2003.INI")));
        return c;
    }

    QTemporaryDir dir;
    db::DatabaseRef lectura, escritura;
    rt::ScopedRecordingBoxes cajas;
};
