#pragma once
// The print module's progress window: step text, percent bar, overall text and a Cancel
// button that asks first. The running process polls booCancelado.
#include "runtime/Amount.h"

#include <QDialog>
#include <QString>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace GesPro {

class frmProgreso : public QDialog {
    Q_OBJECT
public:
    explicit frmProgreso(QWidget* parent = nullptr);

    QString strIdioma;
    QString strMensajeCancelacion = QStringLiteral("¿Está Vd. seguro que desea cancelar el proceso?");
    bool booCancelado = false;

    // First touch of the window's contents sets it up (button caption by language, centring).
    void asegurarCarga();
    void cmdCancelar_Click();
    void cerrarSinPreguntar();

    QLabel* lblProceso = nullptr;
    QFrame* fraEtiqueta = nullptr;
    QLabel* lblProgreso = nullptr;
    QLabel* lblPorcentajeProgreso = nullptr;
    QLabel* lblProcesoGeneral = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // The bar and its label in twips, as drawn.
    double anchoBarraTwips = 0;
    double izquierdaEtiquetaTwips = 60;
    bool barraVisible = false;
    void colocarBarra();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool preguntar();
    bool m_cargado = false;
    bool m_cerrando = false;
};

class clsGestorProgreso {
public:
    static constexpr int kIzquierdaBarra = 60;

    clsGestorProgreso();
    ~clsGestorProgreso();

    void setStrIdioma(const QString& p_strIdioma);
    void Mostrar();
    void setStrProcesoEnCurso(const QString& p_strProceso);
    void setStrIconoAplicacion(const QString& p_strIcono);
    void setCurProgreso(rt::Amount p_curProgreso);
    rt::Amount curProgreso() const;
    void setStrTituloProceso(const QString& p_strTituloProceso);
    void setStrProcesoGeneral(const QString& p_strProcesoGeneral);
    void setStrMensajeCancelacion(const QString& p_strMensaje);
    bool booCancelado() const;

    frmProgreso& ventana() { return *m_frmProgreso; }

private:
    std::unique_ptr<frmProgreso> m_frmProgreso;
    rt::Amount curAnchoBarra = rt::Amount::fromInt(4995);
    bool m_cursorPuesto = false;
};

} // namespace GesPro
