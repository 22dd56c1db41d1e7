#include "F_ORDENAR_CONSULTA.h"

#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"

#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "runtime/Error.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {
// The two texts the dialog sets itself, by language.
QString texto(const QString& idioma, const char* cas, const char* eus)
{
    return QString::fromUtf8(idioma == u"E" ? eus : cas);
}
} // namespace

F_ORDENAR_CONSULTA::F_ORDENAR_CONSULTA(std::shared_ptr<clsGestorPantallas> gestorPantallas, QWidget* parent)
    : frmListaOrdenar(parent), m_gestorPantallas(std::move(gestorPantallas))
{
    setObjectName(strNombre);
    setFixedSize(ui::twips::toPixels(7635), ui::twips::toPixels(3735));
    setWindowTitle(QStringLiteral("Ordenar por ..._"));
    for (int i = 0; i < 2; ++i) {
        ui::setArrayElement(lblOrdenar[i], QStringLiteral("lbl"), i);
        ui::setArrayElement(cmdOrdenar[i], QStringLiteral("cmd"), i);
    }
    lblOrdenar[0]->setText(QStringLiteral("Campos disponibles_"));
    lblOrdenar[1]->setText(QStringLiteral("Campos por los que se ordenará la lista_"));
    cmdOrdenar[0]->setText(QStringLiteral("&Aceptar_"));
    cmdOrdenar[1]->setText(QStringLiteral("&Cancelar_"));
    lvCampos->setObjectName(QStringLiteral("lvCampos"));
    lvOrden->setObjectName(QStringLiteral("lvOrden"));
    for (int i = 0; i < 4; ++i)
        ui::setArrayElement(cmdOrden[i], QStringLiteral("cmdOrden"), i);
    modelo.booBusquedaExacta = true;
    modelo.booRecordarDireccion = true;
}

void F_ORDENAR_CONSULTA::CargarConsulta()
{
    rt::trap(QStringLiteral("Carga de Pantalla"), [&] {
        if (QScreen* s = screen())
            move(s->geometry().center() - rect().center());
        if (m_gestorPantallas && m_gestorPantallas->Definiciones.contains(strNombre)) {
            ui::QtForm form(this);
            m_gestorPantallas->Definiciones.object<clsDefinicionPantalla>(strNombre)->booInicializarPantalla(
                form, strIdioma, false);
        }
        const QString nombre = texto(strIdioma, "Nombre", "Izena");
        lvCampos->setHeaderLabels({nombre});
        lvOrden->setHeaderLabels({nombre});
        mnuOrden->clear();
        QAction* asc = mnuOrden->addAction(texto(strIdioma, "Ascendente ", "Behetik gora"));
        asc->setData(1);
        mnuOrden->addSeparator();
        QAction* desc = mnuOrden->addAction(texto(strIdioma, "Descendente", "Goitik behera"));
        desc->setData(2);
    });
    modelo.CargarCampos(CamposOrdenables, Orden, booOrdenEstablecido);
    Refrescar();
}

void F_ORDENAR_CONSULTA::MostrarModal()
{
    CargarConsulta();
    exec();
}
