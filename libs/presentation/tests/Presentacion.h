#pragma once
// A configuration database and a data database for the presentation manager's tests: the
// three configuration tables with a handful of fields and filters, and a view LST03 over a
// small table of declarations.
#include "clsGesPresentacion.h"

#include "runtime/Folders.h"
#include "sqlite/Database.h"

#include <QStringList>
#include <QTemporaryDir>

struct BasesPresentacion {
    QTemporaryDir carpeta;
    QString bdl, bde, ini;

    explicit BasesPresentacion(const QStringList& camposExtra = {}, const QStringList& combos = {})
    {
        bdl = carpeta.filePath(QStringLiteral("TESVA_BDL.MDB"));
        bde = carpeta.filePath(QStringLiteral("TESVA_BDE.mdb"));
        ini = carpeta.filePath(QStringLiteral("TESVA_2003.INI"));
        {
            auto d = db::Database::create(bdl);
            d->execute("CREATE TABLE PRESENTACION_MENSAJES (CODIGO TEXT COLLATE FOLD, DES_CAS TEXT, DES_EUS TEXT)");
            const char* m[][3] = {{"M_KORVENTA_PREGUNTA", "¿Korventa?", "Korventa?"},
                                  {"M_KORVENTA_CHECK", "No preguntar", "Ez galdetu"},
                                  {"M_KORVENTA_AVISO", "Alta", "Alta eus"},
                                  {"(TODOS)", "(Todos)", "(Denak)"},
                                  {"M_SEL_TODAS", "Todas", "Denak"},
                                  {"M_LISTA", "Lista", "Zerrenda"},
                                  {"M_TECLAS", "Mayúsculas y Control", "Maiuskulak eta Kontrol"},
                                  {"M_ORDENAR", "Ordenar", "Ordenatu"},
                                  {"M_IMPRIMIR", "Impresos", "Inprimakiak"},
                                  {"M_INTERNET", "Internet", "Internet"},
                                  {"M_SALIR", "&Salir", "&Irten"},
                                  {"M_FICHERO_ERRORES", "Errores de la presentación", "Aurkezpenaren akatsak"},
                                  {"M_FORMA_PAGO", "Forma de pago", "Ordainketa"},
                                  {"M_IMPRIMIR_LISTA", "Imprimir la lista", "Zerrenda inprimatu"},
                                  {"M_SELECCIONAR_TODAS", "Seleccionar todas", "Denak hautatu"},
                                  {"M_IMPRESO_TITULO", "Declaraciones", "Aitorpenak"},
                                  {"M_IMPRESO_NUMERO", "Número de declaraciones", "Aitorpen kopurua"},
                                  {"M_FORM_ORDEN", "Ordenación", "Ordena"},
                                  {"M_LISTA_DISP", "Disponibles", "Eskuragarri"},
                                  {"M_LISTA_ORDEN", "Orden", "Ordena"},
                                  {"M_FP_SELUNA", "Seleccione una sola declaración", "Aitorpen bakarra hautatu"}};
            for (const auto& f : m)
                d->execute(QStringLiteral("INSERT INTO PRESENTACION_MENSAJES VALUES ('%1','%2','%3')")
                               .arg(QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), QString::fromUtf8(f[2])));
            d->execute("CREATE TABLE PRESENTACION_CAMPOS (CAMPO TEXT, TIPO TEXT, LONGITUD TEXT, ALINEACION TEXT, "
                       "DES_CAS TEXT, DES_EUS TEXT, VISIBLE TEXT, ORDENABLE TEXT, ORDEN_INICIAL TEXT, "
                       "CAMPO_TABLA_CAS TEXT, CAMPO_TABLA_EUS TEXT, TIT_CAS TEXT, TIT_EUS TEXT, FORMATEO TEXT, "
                       "ORDEN INTEGER)");
            QStringList campos{
                "('NIF','STR','9','I','NIF','IFZ','S','S','0','','','NIF','IFZ','',1)",
                "('NOMBRE','STR','20','I','Nombre','Izena','S','S','1','','','Nombre','Izena','',2)",
                "('EJERCICIO','NUM','4','C','Ejercicio','Ekitaldia','S','N','0','','','Ejer.','Ekit.','',3)",
                "('TOTAL','NUM','12','D','Total','Guztira','S','S','2','','','Total','Guztira','IMPORTE',4)",
                "('PROVINCIA','STR','2','I','Provincia','Probintzia','N','N','0','','','Prov','Prob','',5)",
                "('DES_PROVINCIA','STR','10','I','Nombre provincia','Probintzia izena','N','N','0','','','P','P','',6)"};
            campos << camposExtra;
            for (const QString& c : campos)
                d->execute("INSERT INTO PRESENTACION_CAMPOS VALUES " + c);
            d->execute("CREATE TABLE PRESENTACION_COMBOS (NOMBRE TEXT, DES_CAS TEXT, DES_EUS TEXT, CAMPO_CODIGO TEXT, "
                       "CAMPO_DESCRIPCION TEXT, OPCION_TODOS TEXT, ANCHURA TEXT, ORDEN INTEGER)");
            QStringList filas = combos.isEmpty()
                                    ? QStringList{"('EJERCICIO','Ejercicio','Ekitaldia','EJERCICIO','EJERCICIO',' s ','1500',1)",
                                                  "('PROVINCIA','Provincia','Probintzia','PROVINCIA','DES_PROVINCIA','N','',2)",
                                                  "('NIF','NIF','IFZ','NIF','NIF','S','0',3)"}
                                    : combos;
            for (const QString& c : filas)
                d->execute("INSERT INTO PRESENTACION_COMBOS VALUES " + c);
        }
        auto w = db::Database::create(bde);
        w->execute("CREATE TABLE DECL (NIF TEXT COLLATE FOLD, NOMBRE TEXT COLLATE FOLD, EJERCICIO INTEGER, "
                   "TOTAL TEXT, PROVINCIA TEXT, DES_PROVINCIA TEXT)");
        w->execute("INSERT INTO DECL VALUES ('12345678Z','ZUBIRI',2003,'1234.5','48','BIZKAIA'),"
                   "('B48000001','O''BRIEN',2003,'-0.5','20','GIPUZKOA'),"
                   "('A01000002','ARANA',2002,'0.0049','01','ARABA'),"
                   "('X0000001T','BERRIO',2003,NULL,'48','BIZKAIA')");
        w->execute("CREATE VIEW LST03 AS SELECT NIF, NOMBRE, EJERCICIO, TOTAL, PROVINCIA, DES_PROVINCIA FROM DECL");
    }

    // A manager set up as the main program sets it up.
    void preparar(clsGesPresentacion& g, const QString& idioma = QStringLiteral("C")) const
    {
        g.strIdioma = idioma;
        g.strBD = bde;
        g.strCaption = QStringLiteral("Presentación");
        g.strConsulta = QStringLiteral("LST03");
        g.strFicConfiguracion = ini;
    }
};
