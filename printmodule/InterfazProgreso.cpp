#include "InterfazProgreso.h"

#include "GesPro_Progreso.h"

#include <QCoreApplication>

ProgresoVentana::ProgresoVentana() : m_Gestor(std::make_unique<GesPro::clsGestorProgreso>()) {}
ProgresoVentana::~ProgresoVentana() = default;

void ProgresoVentana::setStrIdioma(const QString& v) { m_Gestor->setStrIdioma(v); }
void ProgresoVentana::setStrTituloProceso(const QString& v) { m_Gestor->setStrTituloProceso(v); }
void ProgresoVentana::setStrIconoAplicacion(const QString& v) { m_Gestor->setStrIconoAplicacion(v); }
void ProgresoVentana::setStrMensajeCancelacion(const QString& v) { m_Gestor->setStrMensajeCancelacion(v); }
void ProgresoVentana::setCurProgreso(rt::Amount v) { m_Gestor->setCurProgreso(v); }
rt::Amount ProgresoVentana::curProgreso() const { return m_Gestor->curProgreso(); }
void ProgresoVentana::Mostrar() { m_Gestor->Mostrar(); }
void ProgresoVentana::setStrProcesoEnCurso(const QString& v) { m_Gestor->setStrProcesoEnCurso(v); }
void ProgresoVentana::setStrProcesoGeneral(const QString& v) { m_Gestor->setStrProcesoGeneral(v); }
bool ProgresoVentana::booCancelado() { return m_Gestor->booCancelado(); }
void ProgresoVentana::DoEvents() { QCoreApplication::processEvents(); }
