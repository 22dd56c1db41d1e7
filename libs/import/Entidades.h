#pragma once
// The import manager's vocabulary: an importable entity (a kind of record of the data file),
// an import format (a record layout offered for the data file) and an accepted record group
// waiting for the import step.
#include "runtime/Collection.h"

#include <QString>
#include <functional>
#include <memory>

class clsProcesadorFicheros;

class clsEntidad : public rt::Object {
public:
    QString strIdioma = QStringLiteral("C");
    QString strNombre;
    QString strDescricion;
    QString strDescripcionPlural;
    QString strPadre;
    QString strListaMensaje;
    QString strListaCodigo;
    QString strListaCampo;
    QString strTipoRegistro;
    QString strMensajeRechazo;
    // The fields of the entity's layout that name one of its records to the user (optional
    // columns CAMPO_NIF and CAMPO_NOMBRE; of several, separated by ",", the first that is not
    // blank); "" when the rules give none.
    QString strCampoNif;
    QString strCampoNombre;
    rt::CollectionRef colFrases = rt::newCollection();
    rt::CollectionRef colEntidadesAsociadas = rt::newCollection();
    rt::CollectionRef colEntidadesDependientes = rt::newCollection();

    // Fills the entity from a row of IMPORTACION_ENTIDADES (values keyed by upper-cased column).
    bool booCargar(const rt::Collection& p_Dato);
    // False when the first phrase is exactly "-" (the entity asks no existence question).
    bool booComprobarExistencia() const;
    bool booEsEntidadAsociada(const QString& p_strEntidad) const;
    // A top-level entity is its own parent.
    bool booEsRaiz() const { return strPadre == strNombre; }

private:
    static QString strLeerCampo(const rt::Collection& fila, const QString& columna);
};
using clsEntidadRef = std::shared_ptr<clsEntidad>;

class clsFtoImportacion : public rt::Object {
public:
    clsFtoImportacion();
    ~clsFtoImportacion() override;
    QString strNombre;
    QString strFichero;
    QString strDescripcion;
    std::shared_ptr<clsProcesadorFicheros> objGesFicheros;
    bool booEditable = false;
    QString strNotaAviso;
};
using clsFtoImportacionRef = std::shared_ptr<clsFtoImportacion>;

// An accepted group. A record of the file is kept as its converted line and the name of its
// layout, split when its values are first asked for, and each request gets a collection of its
// own with the split's values (what splitting it again gives); a record chosen from a list
// keeps that list row itself.
class clsDatoImp : public rt::Object {
public:
    using Divisor = std::function<rt::CollectionRef(const QString& linea, const QString& formato)>;

    QString strEntidad;
    QString strClave;
    QString strClavePadre;

    void setColMac(rt::CollectionRef col)
    {
        m_col = std::move(col);
        m_partida.reset();
        m_linea.clear();
        m_divisor = nullptr;
    }
    void setRegistro(QString linea, QString formato, Divisor divisor)
    {
        m_col.reset();
        m_partida.reset();
        m_linea = std::move(linea);
        m_formato = std::move(formato);
        m_divisor = std::move(divisor);
    }
    // The record's values: the list row, or the line's split (an empty collection when there
    // is neither).
    rt::CollectionRef colMac() const;
    const QString& strLinea() const { return m_linea; }

private:
    rt::CollectionRef m_col;
    // The line's split, never handed out (its values are copied), while it holds plain values.
    mutable rt::CollectionRef m_partida;
    QString m_linea;
    QString m_formato;
    Divisor m_divisor;
};
using clsDatoImpRef = std::shared_ptr<clsDatoImp>;
