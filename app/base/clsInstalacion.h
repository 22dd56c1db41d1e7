#pragma once
// The installation file list of the program's INI file ([Configuracion] ArchivosInstalacion
// groups, each a source and up to 99 targets): every missing target receives a copy of its
// source. A file entry may start with ($APPPATH), ($SYSPATH) or ($WINPATH), in any
// case: the program folder, the system folder and the Windows folder. A target under
// ($APPPATH) is written to the user's data folder, since the program folder is read-only.
#include <QString>

class clsInstalacion {
public:
    // `carpetaINI` and `ficheroINI` name the program's INI file.
    clsInstalacion(QString carpetaINI, QString ficheroINI);

    // The entry trimmed (in the caller's variable too) and its leading token, if
    // any, replaced by its folder. Paths keep their case.
    QString strResolverFichero(QString& p_strFichero, bool destino = false);
    bool booCompletarInstalacion();

private:
    static void CopiarFichero(const QString& origen, const QString& destino);
    QString leer(const QString& seccion, const QString& clave, const QString& defecto) const;

    QString m_carpetaINI;
    QString m_ficheroINI;
};
