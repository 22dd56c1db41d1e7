#pragma once
// The main program's import callbacks as the import manager calls them: clsImportador behind
// the manager's importer interface, and the import step as one transaction of the data
// database (begun before the first group is stored, committed after the last), so that an
// interruption leaves the data as they were.
#include "Fabricas.h"
#include "Importacion.h"
#include "TESVA_MAIN.h"
#include "clsImportador.h"
#include "clsInterfazAlmacDAO36.h"

#include "runtime/Error.h"

class ImportadorPrograma : public IObjetoAplicacion, public IImportador {
public:
    explicit ImportadorPrograma(TESVA_MAIN& contexto) : m_ctx(contexto), m_imp(contexto) {}
    void strIdioma(const QString& v) override { m_imp.strIdioma(v); }

    void AntesDeImportar() override
    {
        m_imp.ComenzarImportacion();
        rt::ignoreErrors([&] {
            if (auto d = m_ctx.objBDEscritura ? m_ctx.objBDEscritura->Dtb() : nullptr) {
                d->beginTrans();
                m_transaccion = true;
            }
        });
    }
    void DespuesDeImportar() override
    {
        if (!m_transaccion)
            return;
        m_transaccion = false;
        // A commit that fails (the file busy or full) leaves nothing half-open on the connection.
        if (!rt::trap(QStringLiteral("Importar"), [&] { m_ctx.objBDEscritura->Dtb()->commitTrans(); }))
            rt::ignoreErrors([&] { m_ctx.objBDEscritura->Dtb()->rollback(); });
    }
    void AgregarNoImportable(const QString& p_strTexto, const QString& p_strEntidad, const QString& p_strClave,
                             const QString& p_strClavePadre, clsGesImportacion& p_objGesImp) override
    {
        m_imp.AgregarNoImportable(p_strTexto, p_strEntidad, p_strClave, p_strClavePadre, *p_objGesImp.objArbolErrores);
    }
    bool booIdentificarRegistrosEspeciales(const QString& p_strReg, QString& p_strFormato, bool p_booFtoPersonalizado,
                                           const QString& p_strFicheroFormato) override
    {
        return m_imp.booIdentificarRegistrosEspeciales(p_strReg, p_strFormato, p_booFtoPersonalizado,
                                                       p_strFicheroFormato);
    }
    bool booImportar(rt::Collection& p_Datos, const QString& p_strObjeto, rt::Collection&, QString&, bool&,
                     bool p_booReemplazar, bool p_booImportable, rt::Collection& p_colErrores) override
    {
        return m_imp.booImportar(p_Datos, p_strObjeto, p_booReemplazar, p_booImportable, p_colErrores);
    }
    bool booRechazarTodo() const override { return m_imp.booRechazarTodo; }
    void setBooRechazarTodo(bool p_boo) override { m_imp.booRechazarTodo = p_boo; }
    bool booValidar(rt::Collection& p_Datos, const QString& p_strObjeto, clsGesImportacion& p_objGestorImportacion,
                    const QString& p_strClave, const QString& p_strClavePadre, bool& p_booRechazar,
                    bool& p_booExiste) override
    {
        return m_imp.booValidar(p_Datos, p_strObjeto, *p_objGestorImportacion.objArbolErrores, p_strClave,
                                p_strClavePadre, p_booRechazar, p_booExiste);
    }
    ~ImportadorPrograma() override
    {
        // An import that never reached its end stores nothing.
        if (m_transaccion)
            rt::ignoreErrors([&] { m_ctx.objBDEscritura->Dtb()->rollback(); });
    }

private:
    TESVA_MAIN& m_ctx;
    clsImportador m_imp;
    bool m_transaccion = false;
};
