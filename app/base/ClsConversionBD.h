#pragma once
// The data database conversion: tells whether a data database already has the current design
// (the version numbers of its T_VERSION against those of the empty template) and carries the
// rows of an older one into a fresh copy of the template.
#include <QString>
#include <QStringList>

class ClsConversionBD {
public:
    QString StrBDVacia;

    void AgregarTablasNuevas(const QString& p_strConsulta);
    void AgregarTablas(const QString& p_strTabla);
    bool booEsNuevaVersion(const QString& p_strBDVersionAnterior, const QString& p_strBDNuevaVersion);
    // Makes the destination a database of the current design holding the source's rows. A
    // destination that is not rebuilt in full is left as it was; the temporary copy is deleted
    // on every path.
    bool booTranspasarDatos(const QString& p_strBD_Origen, const QString& p_strBD_Destino, bool& p_booComprobarVersion);

    // Whether a database file can be carried over: the engine finds it intact and it holds
    // every table whose rows are carried. Shows nothing; what the check opened beside the
    // file goes again.
    bool booComprobarOrigen(const QString& p_strBD) const;
    // Brings a database file that can be carried over to the current design in its own place:
    // nothing is done to one that has it already; an older one is rebuilt beside it and takes
    // its place whole. False when that fails (the file is then as it was). What the work opened
    // beside the file goes again.
    bool booPonerAlDia(const QString& p_strBD);

    const QStringList& tablasNuevas() const { return m_colTablasNuevas; }
    const QStringList& tablas() const { return m_colTablas; }

    // Deletes a database file and what the data layer keeps beside it; failures are ignored.
    static void BorrarFicheroTemporal(const QString& ruta);

private:
    bool booCopiarRegistrosTablas(const QString& origen, const QString& destino);

    QStringList m_colTablasNuevas;
    QStringList m_colTablas;
};
