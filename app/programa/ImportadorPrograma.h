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
#include "runtime/Folders.h"

class ImportadorPrograma : public IObjetoAplicacion, public IImportador {
public:
    explicit ImportadorPrograma(TESVA_MAIN& contexto) : m_ctx(contexto), m_imp(contexto) {}
    void strIdioma(const QString& v) override { m_imp.strIdioma(v); }

    void AntesDeImportar() override
    {
        m_imp.ComenzarImportacion();
        m_fallo.clear();
        // Stores outside one transaction could not all be undone: without it nothing is stored.
        const db::DatabaseRef d = base();
        if (!d)
            return;
        try {
            d->beginTrans();
            m_transaccion = true;
        } catch (...) {
            m_fallo = motivo(*d, rt::currentError().description);
        }
    }
    void DespuesDeImportar() override
    {
        if (!m_transaccion)
            return;
        m_transaccion = false;
        // A commit that fails (the file busy or full) undoes the import and says why; it leaves
        // nothing half-open on the connection.
        const db::DatabaseRef d = base();
        try {
            d->commitTrans();
        } catch (...) {
            m_fallo = motivo(*d, rt::currentError().description);
            d->endFailedTransaction();
        }
    }
    void AnularImportacion() override
    {
        if (!m_transaccion)
            return;
        m_transaccion = false;
        rt::ignoreErrors([&] { base()->rollback(); });
    }
    QString strFalloImportacion() const override { return m_fallo; }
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
        const bool r = m_imp.booImportar(p_Datos, p_strObjeto, p_booReemplazar, p_booImportable, p_colErrores);
        // The database undid the import's transaction: nothing stored so far is left, and
        // nothing more may be stored.
        if (m_transaccion && m_fallo.isEmpty())
            if (const db::DatabaseRef d = base(); d && d->transactionLost())
                m_fallo = motivo(*d, d->lostFailure().description);
        return r;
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
    QStringList razonesRechazo() const override { return m_imp.razonesRechazo(); }
    ~ImportadorPrograma() override
    {
        // An import that never reached its end stores nothing.
        AnularImportacion();
    }

private:
    db::DatabaseRef base() const { return m_ctx.objBDEscritura ? m_ctx.objBDEscritura->Dtb() : db::DatabaseRef(); }
    // Why the stores failed, in the user's language where the disk was full; never empty, as
    // an empty reason would tell the wizard that they held.
    QString motivo(const db::Database& d, const QString& descripcion) const
    {
        QString texto = descripcion;
        if (d.lastFailureDiskFull())
            if (const QString lleno = m_ctx.ObtenerMensaje(QStringLiteral("CLS"), 70, m_imp.m_strIdioma);
                !lleno.isEmpty())
                texto = lleno.arg(rt::folders::data());
        return texto.isEmpty() ? db::standardText(db::errEngineReserved) : texto;
    }

    TESVA_MAIN& m_ctx;
    clsImportador m_imp;
    bool m_transaccion = false;
    QString m_fallo;
};
