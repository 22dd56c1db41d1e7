#pragma once
// The progress window of a run as the record loop drives it: texts, percentage, the user's
// cancel, and the moments at which pending window events may run.
#include "runtime/Amount.h"

#include <QString>
#include <memory>

namespace GesPro {
class clsGestorProgreso;
}

class InterfazProgreso {
public:
    virtual ~InterfazProgreso() = default;

    virtual void setStrIdioma(const QString& p_strIdioma) = 0;
    virtual void setStrTituloProceso(const QString& p_strTitulo) = 0;
    virtual void setStrIconoAplicacion(const QString& p_strIcono) = 0;
    virtual void setStrMensajeCancelacion(const QString& p_strMensaje) = 0;
    virtual void setCurProgreso(rt::Amount p_curProgreso) = 0;
    virtual rt::Amount curProgreso() const = 0;
    virtual void Mostrar() = 0;
    virtual void setStrProcesoEnCurso(const QString& p_strTexto) = 0;
    virtual void setStrProcesoGeneral(const QString& p_strTexto) = 0;
    virtual bool booCancelado() = 0;
    // Lets pending window events run (a click on Cancel among them).
    virtual void DoEvents() = 0;
};

// The progress window of the services library.
class ProgresoVentana : public InterfazProgreso {
public:
    ProgresoVentana();
    ~ProgresoVentana() override;

    void setStrIdioma(const QString& p_strIdioma) override;
    void setStrTituloProceso(const QString& p_strTitulo) override;
    void setStrIconoAplicacion(const QString& p_strIcono) override;
    void setStrMensajeCancelacion(const QString& p_strMensaje) override;
    void setCurProgreso(rt::Amount p_curProgreso) override;
    rt::Amount curProgreso() const override;
    void Mostrar() override;
    void setStrProcesoEnCurso(const QString& p_strTexto) override;
    void setStrProcesoGeneral(const QString& p_strTexto) override;
    bool booCancelado() override;
    void DoEvents() override;

    GesPro::clsGestorProgreso& gestor() { return *m_Gestor; }

private:
    std::unique_ptr<GesPro::clsGestorProgreso> m_Gestor;
};
