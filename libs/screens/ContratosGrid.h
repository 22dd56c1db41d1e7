#pragma once
// What the grid controller asks, by member name, of the SQL manager and of the data store
// its window hands it. Any class with these members can be handed in through the adapters
// at the end.
#include "runtime/Collection.h"

#include <QString>

class clsgestorObjetos;

class GestorConexionesSQL {
public:
    virtual ~GestorConexionesSQL() = default;
    // The column of the mapping's first table tied to the object's property ("" when none).
    virtual QString strNombreCampoBas(const QString& p_strConexion, const QString& p_StrObjeto,
                                      const QString& p_strPropiedad) = 0;
    virtual bool booGenerarCONSULTA(const QString& p_strConexion, rt::Collection& p_Valores, rt::Collection& p_CamposOrden,
                                    rt::Collection& p_CamposWhere, clsgestorObjetos& p_GestorObjetos, QString& p_strSQL) = 0;
    // Its result is not used.
    virtual rt::Variant booBAS_MEM(const QString& p_strConexion, rt::Collection& p_BAS, rt::Collection& p_MEM,
                                   clsgestorObjetos& p_GestorObjetos) = 0;
};

class AlmacenConsultas {
public:
    virtual ~AlmacenConsultas() = default;
    virtual bool booRecuperarDatosSQL(const QString& p_strSQL, rt::Collection& p_Datos) = 0;
};

template <class SQL> class GestorConexionesSQLDe : public GestorConexionesSQL {
public:
    explicit GestorConexionesSQLDe(SQL& s) : m(s) {}
    QString strNombreCampoBas(const QString& c, const QString& o, const QString& p) override { return m.strNombreCampoBas(c, o, p); }
    bool booGenerarCONSULTA(const QString& c, rt::Collection& v, rt::Collection& o, rt::Collection& w, clsgestorObjetos& g,
                            QString& sql) override
    {
        return m.booGenerarCONSULTA(c, v, o, w, g, sql);
    }
    rt::Variant booBAS_MEM(const QString& c, rt::Collection& b, rt::Collection& mem, clsgestorObjetos& g) override
    {
        return m.booBAS_MEM(c, b, mem, g);
    }

private:
    SQL& m;
};

template <class Almacen> class AlmacenConsultasDe : public AlmacenConsultas {
public:
    explicit AlmacenConsultasDe(Almacen& a) : m(a) {}
    bool booRecuperarDatosSQL(const QString& sql, rt::Collection& d) override { return m.booRecuperarDatosSQL(sql, d); }

private:
    Almacen& m;
};
