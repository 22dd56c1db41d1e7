#pragma once
// The record-type rules of the viewer: which record types of a filing file are shown, each
// one's parent type (for collective and for individual files), the field whose value labels
// its node, its description, and the key of the node last placed for it while a file loads.
#include "runtime/Collection.h"
#include "sqlite/Database.h"

#include <QString>

class ClsTipo : public rt::Object {
public:
    QString strTipo;
    QString strTipoPadreIndividual;
    QString strTipoPadreColectivo;
    QString strCampoContenido;
    bool booExclusivoColectivas = false;
    QString strDescripcion;
    QString strUltimoValorIns;
};

class ClsGestorTipos {
public:
    bool booFicheroColectivo = true;
    QString strNombre = QStringLiteral("VISOR");
    QString strIdioma = QStringLiteral("C");
    rt::Collection colTipos;  // ClsTipo entries keyed by strTipo

    // Adds one entry per row of <strNombre>_REGISTROS_TRATABLES; the collection is not
    // emptied first, so a second load fails on every row.
    bool booCargar(const db::DatabaseRef& p_Dtb);

    QString strObtenerTipoPadre(const QString& p_strTipo) const;
    QString strObtenerCampoContenido(const QString& p_strTipo) const;
    QString strObtenerDescripcion(const QString& p_strTipo) const;
    bool booExclusivoColectivas(const QString& p_strTipo) const;
    void strValorUltimaInsercion(const QString& p_strTipo, const QString& p_strValor);
    QString strValorUltimaInsercion(const QString& p_strTipo) const;

    // The entry of a type, or nullptr without a box.
    std::shared_ptr<ClsTipo> tipo(const QString& p_strTipo) const;
};
