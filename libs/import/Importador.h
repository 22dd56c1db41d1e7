#pragma once
// What the import manager knows of its host: the object that checks and stores the records
// of a data file. The host hands one to clsGesImportacion (objAppImportacion); the wizard
// calls it back while it reads the file and while it imports.
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>

class clsGesImportacion;

class IImportador {
public:
    virtual ~IImportador() = default;

    // The import step begins: the host opens one transaction of its data database, in which
    // every store of booImportar runs.
    virtual void AntesDeImportar() = 0;
    // The import step is over: the host commits that transaction (nothing stored is lost by an
    // interruption before this call). Called once per AntesDeImportar, before the final text,
    // unless AnularImportacion is.
    virtual void DespuesDeImportar() = 0;
    // The import step stopped before its end (its stores failed, or a group could not be
    // read back): the host undoes every store of it instead of committing them.
    virtual void AnularImportacion() {}
    // Why the stores of the import step came to nothing, in the host's language: its
    // transaction undone by the database, or its commit refused; nothing of the import is
    // kept. "" while they hold. Asked after each group and after DespuesDeImportar.
    virtual QString strFalloImportacion() const { return {}; }

    // A record chosen from a list in step 0 stands for an entity that is not imported.
    virtual void AgregarNoImportable(const QString& p_strTexto, const QString& p_strEntidad,
                                     const QString& p_strClave, const QString& p_strClavePadre,
                                     clsGesImportacion& p_objGesImp) = 0;
    // True: the line counts as recognised and the reasons gathered for it are dropped.
    virtual bool booIdentificarRegistrosEspeciales(const QString& p_strReg, QString& p_strFormato,
                                                   bool p_booFtoPersonalizado,
                                                   const QString& p_strFicheroFormato) = 0;
    // Stores one accepted group; texts for the user go into p_colErrores.
    virtual bool booImportar(rt::Collection& p_Datos, const QString& p_strObjeto,
                             rt::Collection& p_colDatosSiguiente, QString& p_strEntidadSiguiente,
                             bool& p_boolSiguienteTratado, bool p_booReemplazar, bool p_booImportable,
                             rt::Collection& p_colErrores) = 0;
    // Set by the host once a record makes every later line of the file unusable.
    virtual bool booRechazarTodo() const = 0;
    virtual void setBooRechazarTodo(bool p_boo) = 0;
    // Checks one record (its fields under its entity's name, its ancestors under theirs).
    virtual bool booValidar(rt::Collection& p_Datos, const QString& p_strObjeto,
                            clsGesImportacion& p_objGestorImportacion, const QString& p_strClave,
                            const QString& p_strClavePadre, bool& p_booRechazar, bool& p_booExiste) = 0;
    // What is wrong with the record booValidar rejected last, one text a reason in the host's
    // language; none: the entity's rejection text says it.
    virtual QStringList razonesRechazo() const { return {}; }
};
