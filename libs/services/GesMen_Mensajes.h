#pragma once
// The main program's message manager: texts of table MENSAJES by group, number and language.
// Two groups are held whole in memory; other texts are read one at a time through a cache of
// the last 500 read that way.
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace db { class Database; }

namespace GesMen {

// One message group in memory, both languages.
class clsTablaMensajes {
public:
    QString strNombre;
    void Inicializar();
    bool booAgregarMensaje(std::int32_t p_lngIndice, const QString& p_strMensaje_CAS, const QString& p_strMensaje_EUS);
    QString strMensaje(std::int32_t p_lngIndice, const QString& p_strIdioma);
    static QString strClave(std::int32_t p_lngIndice, const QString& p_strIdioma);

private:
    rt::Collection colMensajes;
};

class clsGestorMensajes {
public:
    clsGestorMensajes();
    ~clsGestorMensajes();

    QString strCampoCas = QStringLiteral("TXT_CAS");
    QString strCampoEus = QStringLiteral("TXT_EUS");
    QString strCampoObjeto = QStringLiteral("OBJETO");
    QString strCampoCodigo = QStringLiteral("CODIGO");
    QString strTabla = QStringLiteral("MENSAJES");

    bool booInicializar(const QString& p_strBaseDatos, const QString& p_strTablaGlobal, const QString& p_strTablaLocal);
    bool booCargarTablaMensajes(const QString& p_strNombre);
    QString strMensaje(const QString& p_strObjeto, std::int32_t p_lngCodigo, const QString& p_strIdioma);
    QString strMensajeInmediato(const QString& p_strObjeto, std::int32_t p_lngCodigo, const QString& p_strIdioma);

    static constexpr int kMaximoCache = 500;
    int entradasCache() const { return colCache.count(); }
    static QString strClaveCache(const QString& p_strObjeto, std::int32_t p_lngCodigo, const QString& p_strIdioma);

private:
    void CerrarBaseDatos();
    bool booConectarServidorMensajes(const QString& p_strBaseDatos);
    bool booCargarGrupo(const QString& p_strNombre, clsTablaMensajes& p_Tabla);
    QString strBuscarCache(const QString& p_strObjeto, std::int32_t p_lngCodigo, const QString& p_strIdioma) const;
    void AgregarCache(const QString& p_strObjeto, std::int32_t p_lngCodigo, const QString& p_strIdioma,
                      const QString& p_strTexto);
    QString nombre(const QString& p_strNombre) const;

    std::shared_ptr<db::Database> dbMensajes;
    clsTablaMensajes objTablaGlobal;
    clsTablaMensajes objTablaLocal;
    rt::Collection colCache;
};

} // namespace GesMen
