#pragma once
// The import manager as the main window's import command reaches it: clsGesImportacion behind
// IGesImportacion, with the host's importer object taken by its import callbacks.
#include "Fabricas.h"

#include "Importacion.h"

#include "F_MOSTRAR.h"

#include <memory>

class GesImportacionPrograma : public IGesImportacion {
public:
    void objAppImportacion(std::shared_ptr<IObjetoAplicacion> v) override
    {
        m_app = v;  // kept alive as long as the manager
        m_gestor.objAppImportacion = std::dynamic_pointer_cast<IImportador>(v);
    }
    void StrFicheroINI(const QString& v) override { m_gestor.StrFicheroINI = v; }
    void strIdioma(const QString& v) override { m_gestor.strIdioma = v; }
    bool booInicializar(const QString& p_strBDL) override { return m_gestor.booInicializar(p_strBDL); }
    bool booAgregarListaSQL(const QString& p_strSQL, const QString& p_strBD, const QString& p_strNombre) override
    {
        return m_gestor.booAgregarListaSQL(p_strSQL, p_strBD, p_strNombre);
    }
    bool booAgregarFormato(const QString& p_strNombre, const QString& p_strFichero, const QString& p_strDescripcion,
                           bool p_booEditable, const QString& p_strAvisoFormato) override
    {
        return m_gestor.booAgregarFormato(p_strNombre, p_strFichero, p_strDescripcion, p_booEditable,
                                          p_strAvisoFormato);
    }
    void MostrarVentana() override { m_gestor.MostrarVentana(); }

private:
    std::shared_ptr<IObjetoAplicacion> m_app;
    clsGesImportacion m_gestor;
};

// Once per program: the import window is the one the manager shows, and its rejected
// records open in the text window.
inline void prepararImportacion()
{
    importacion::registrarVentanaImportacion();
    importacion::setMostrarFichero([](const QString& fichero) {
        F_MOSTRAR ventana;
        ventana.strFichero = fichero;
        ventana.exec();
    });
}
