#pragma once
// Writes a collection of error blocks into a text file, one line at a time, below whatever
// earlier runs left in it. A block is a Collection read by position: 1 and 2 heading texts,
// 3 a Collection of error records (see clsGesVal188.h). The first block is the heading of
// the run; later blocks without records leave no line.
//
// Each line is written in Windows-1252 and ended by CR LF; the file is opened for appending
// (created when absent) and locked against other readers and writers for that one line, then
// closed again. A line that cannot be written is lost after its own box.
#include "runtime/Collection.h"

#include <QString>

class clsGestorErrores : public rt::Object {
public:
    // Keeps the block collection, the message list (rows keyed "K_" + code, of which DES_CAS
    // is read) and the file path, all shared with the caller.
    bool booInicializar(rt::CollectionRef p_colErrores, rt::CollectionRef p_colMensajes, const QString& p_strNF_Err);
    // Writes one run into the file.
    bool booDetallarErrores();

private:
    bool booEscribirLinea(const QString& p_strLinea);
    bool booEscribirBloque(const rt::Collection& p_Bloque);
    QString strMensajeError(const QString& p_strCodigo);

    rt::CollectionRef m_colErrores;
    rt::CollectionRef m_colMensajes;
    QString m_strNF_Err;
};
