#pragma once
// Filing files for the viewer's tests, benchmark and fuzz corpus, made from the shipped
// record layouts: records of the presenter (0), declarants (1) and perceptors (2) with their
// fields filled as the layouts ask, written as a diskette file (one record a line, CR LF) or
// as an Internet filing file (the XML envelope with one SUBREG line per record, zipped).
#include "GestorXML.h"
#include "ProcesadorFicheros.h"
#include "Zip.h"
#include "runtime/LineIO.h"
#include "runtime/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

namespace visor::pruebas {

// A record of the layout with the named fields set; every other field takes its constant or
// is filled (zeros for numbers, blanks for texts).
inline QString registro(const clsProcesadorFicheros& p, const QString& tipo, const QMap<QString, QString>& campos)
{
    rt::Collection d;
    p.ObtenerDatosFormato(tipo, d);
    QString r;
    for (int i = 1; i <= d.count(); ++i) {
        const auto f = d.object<rt::Collection>(i);
        const int longitud = int(f->item(5).toDouble());
        const bool numero = f->item(6).toText().startsWith(QLatin1String("NUM"));
        const QString nombre = f->item(8).toText();
        QString v = campos.value(nombre);
        if (v.isEmpty() && nombre == QLatin1String("TIPO_REG"))
            v = tipo;
        if (v.isEmpty() && nombre == QLatin1String("MODELO"))
            v = QStringLiteral("188");
        if (v.isEmpty() && nombre == QLatin1String("EJERCICIO"))
            v = QStringLiteral("2003");
        r += numero ? v.rightJustified(longitud, u'0', true) : v.leftJustified(longitud, u' ', true);
    }
    return r;
}

inline QString presentador(const clsProcesadorFicheros& p, const QString& nombre)
{
    return registro(p, "0", {{"NIF_PRESENTADOR", "B48000001"}, {"NOMBRE_PRESENTADOR", nombre}, {"SOPORTE", "D"}});
}
inline QString declarante(const clsProcesadorFicheros& p, const QString& nif, const QString& nombre)
{
    return registro(p, "1", {{"NIF_DECLARANTE", nif}, {"NOMBRE_DECLARANTE", nombre}, {"SOPORTE", "D"}});
}
inline QString perceptor(const clsProcesadorFicheros& p, const QString& nif, const QString& nombre, qint64 base = 123456)
{
    return registro(p, "2", {{"NIF_DECLARANTE", nif}, {"NIF_PERCEPTOR", "12345678Z"}, {"NOMBRE_PERCEPTOR", nombre},
                             {"PROVINCIA_COD", "48"}, {"MODALIDAD", "1"}, {"BASE_RET_IC", QString::number(base)},
                             {"RET_IC", QString::number(base / 5)}, {"RET", "2000"}});
}

// The records of a collective presentation: presenter, two declarants, three perceptors.
inline QStringList colectiva(const clsProcesadorFicheros& p)
{
    return {presentador(p, "ASESORIA ORBELDIA SL"),
            declarante(p, "A48000002", "CONSTRUCCIONES UNO SA"),
            perceptor(p, "A48000002", "PEREZ LOPEZ ANA"),
            perceptor(p, "A48000002", "GARCIA RUIZ LUIS", 0),
            declarante(p, "B48000003", "TALLERES DOS & HIJOS SL"),
            perceptor(p, "B48000003", "O'NEIL MARTIN JON")};
}
// An individual declaration: one declarant and its perceptors.
inline QStringList individual(const clsProcesadorFicheros& p)
{
    return {declarante(p, "A48000002", "CONSTRUCCIONES UNO SA"), perceptor(p, "A48000002", "PEREZ LOPEZ ANA"),
            perceptor(p, "A48000002", "GARCIA RUIZ LUIS")};
}

inline bool disquete(const QString& ruta, const QStringList& registros) { return rt::writeLines(ruta, registros); }

// The Internet envelope of the records (one REG per declaration, the presenter's first).
inline QStringList envoltorio(const QStringList& registros)
{
    QStringList l{"<ENVIO>", "<RC>", "<FCREAC>20040115</FCREAC>", "<HCREAC>101500</HCREAC>",
                  "<HASH>0123456789ABCDEF0123456789ABCDEF</HASH>", "<VERSION>1.0</VERSION>", "</RC>", "<R0>",
                  "<ORIGEN>I</ORIGEN>", "<MODELO>188</MODELO>", "<EJERCICIO>2003</EJERCICIO>", "</R0>", "<DATOS>"};
    int reg = -1, orden = 0;
    for (const QString& r : registros) {
        if (!r.startsWith(u'2')) {
            if (reg >= 0)
                l << "</REG>";
            l << QStringLiteral("<REG NAME='%1'>").arg(++reg);
            orden = 0;
        }
        l << QStringLiteral("<SUBREG ORDEN='%1'>").arg(++orden) + eout::xml::blankControls(r) + QStringLiteral("</SUBREG>");
    }
    if (reg >= 0)
        l << "</REG>";
    l << "</DATOS>" << "</ENVIO>";
    return l;
}

// The Internet filing file: the envelope zipped as its one entry.
inline bool internet(const QString& ruta, const QStringList& registros, const QString& clave = {})
{
    const QString xml = QFileInfo(ruta).absolutePath() + QStringLiteral("/KDV") + QFileInfo(ruta).baseName() + ".XML";
    if (!rt::writeLines(xml, envoltorio(registros)))
        return false;
    const bool ok = eout::zip::pack({xml}, ruta, clave) == 0;
    QFile::remove(xml);
    return ok;
}

} // namespace visor::pruebas
