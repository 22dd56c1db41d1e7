#include "TituloVentana.h"

#include <QWidget>

namespace {
class TituloDeVentana : public ITituloVentana {
public:
    explicit TituloDeVentana(QWidget& w) : m_w(w) {}
    QString strTitulo() const override { return m_w.windowTitle(); }
    void setTitulo(const QString& titulo) override { m_w.setWindowTitle(titulo); }

private:
    QWidget& m_w;
};
} // namespace

void MostrarVersionEnTitulo(QWidget& ventana)
{
    TituloDeVentana titulo(ventana);
    MostrarVersionEnTitulo(static_cast<ITituloVentana&>(titulo));
}
