#pragma once
// The print module's error collector: run errors gathered in the caller's list and written to
// the error file as ERROR records of F_LOG.TXT, a long description continued over several
// records (code "000", type "-----").
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QIODevice;
class clsProcesadorFicheros;

namespace GesMI {

class ClsGestorErrores {
public:
    ClsGestorErrores();
    ~ClsGestorErrores();

    QString strCodigoErroresEjecucion;
    QString strFicheroErrores;

    bool booInicializar(const QString& p_strFichero);
    bool booGrabarListaErrores(rt::Collection& p_Errores);
    bool booGrabarErrorEjGrave(const QString& p_strDescripcion, const QString& p_strRef);
    bool booGrabarError(rt::Collection& p_Errores);
    bool booActualizarColeccionErrores(std::int16_t p_intNumeroDeclaracion, const QString& p_strCodigo,
                                       const QString& p_strTipo, const QString& p_strDescripcion,
                                       const QString& p_strReferencia, rt::Collection& p_colErrores);

    // The pieces a description is written in, each at most the width of DESCRIPCION_ERROR.
    QStringList DescomponerDescripcion(const QString& p_strDescripcion) const;

private:
    bool booEscribirFicheroErrores(QIODevice& p_Fichero, const rt::Collection& p_Error);
    bool booEscribirLineaErrores(QIODevice& p_Fichero, const QString& p_strLinea);
    // Opens the error file for appending, runs `escribir`, closes; false on any failure.
    bool conFichero(const std::function<bool(QIODevice&)>& escribir);

    std::unique_ptr<clsProcesadorFicheros> objProcesadorFicheros;
    std::int16_t m_intErroresGraves = 0;
};

} // namespace GesMI
