#pragma once
// What the viewer of filing files knows: its settings, the loading of its rules (messages,
// record layouts, record types) and the questions its windows ask about one line of the file
// shown. clsVisor adds the opening of its window.
#include "ClsGestorTipos.h"
#include "ProcesadorFicheros.h"
#include "clsGesMSG.h"

#include <QString>
#include <cstdint>
#include <memory>

class ModeloVisor {
public:
    ModeloVisor();
    ~ModeloVisor();
    ModeloVisor(const ModeloVisor&) = delete;
    ModeloVisor& operator=(const ModeloVisor&) = delete;

    QString strIdioma = QStringLiteral("C");
    // The viewer's INI file (section "Visor": "Fichero", the last file viewed; "ClaveZip", the
    // password of encrypted Internet filing files).
    QString strFicheroConfiguracion;
    QString strFicFormatoEntrada;
    QString strMascaraFicDisquete;
    QString strMascaraFicInternet;
    QString strBDL;
    // Record type of lines that no layout accepts; empty keeps the fallback off.
    QString strFormatoDesconocido;
    std::shared_ptr<clsProcesadorFicheros> GesFicheros = std::make_shared<clsProcesadorFicheros>();
    // Font size of the print-out.
    std::int32_t lngTamaño = 7;
    std::shared_ptr<ClsGestorTipos> objGesTipos = std::make_shared<ClsGestorTipos>();
    std::shared_ptr<clsGesMSG> objGesMsg = std::make_shared<clsGesMSG>();
    // Prefix of the rules tables (<strNombre>_MENSAJES, <strNombre>_REGISTROS_TRATABLES).
    QString strNombre = QStringLiteral("VISOR");

    // Checks the settings, then loads the messages, the layouts and the record types from a
    // shared read-only connection to strBDL that is closed on return. Only once per object.
    bool booInicializar();

    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, rt::Collection& p_Col);
    QString strObtenerCampoContenido(const QString& p_strTipo);
    QString strObtenerDescripcion(const QString& p_strTipo);
    QString strObtenerTipoPadre(const QString& p_strTipo);
    bool booExclusivoColectivas(const QString& p_strTipo);
    // The record type of the line: the recognising layout when every field passed its checks
    // and the type is one the viewer shows; else "" (or the fallback's answer).
    QString strObtenerFormato(const QString& p_strReg);
    // The named field's text, untrimmed, from the first layout that recognises the line.
    QString strObtenerValorCampo(const QString& p_strReg, const QString& p_strCampo);

private:
    bool booComprobarParametros();
};
