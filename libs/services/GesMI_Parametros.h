#pragma once
// The print module's parameter store: definitions from PAR_ENTRADA.TXT, values from the
// parameter file given on the command line (section "Parametros") or from the parameter window.
#include "GesMI_Impresoras.h"

#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace GesMI {

class frmCargarParametros;

// The module's own line splitter: tab, CR and LF dropped, fields blank-trimmed, padded with
// empty fields up to p_intItems. Its error box has no title and no icon.
bool booFSP_COL(const QString& p_strLinea, rt::Collection& p_colItems, const QString& p_strSeparador,
                int p_intItems);

class clsGestorParametros : public rt::Object {
public:
    QString strFicheroParametros;

    std::int32_t lngParametro(const QString& p_strNombre);
    void setStrParametro(const QString& p_strNombre, const QString& p_strValor);
    QString strParametro(const QString& p_strNombre);
    bool BooKdv();
    QString strParametroCont(std::int16_t p_intContador);
    bool booCargar_FicConfiguracion(const QString& p_strFichero);
    bool booCargar_FicParametros(const QString& p_strFichero, bool& p_booAceptado);
    bool booValidarParametros(QString& p_strError);

    const rt::Collection& colDefiniciones() const { return m_colDefiniciones; }

    // How the parameter window is shown modally (tests replace it to act as the user).
    std::function<void(frmCargarParametros&)> mostrarVentana;

private:
    rt::Collection m_colDefiniciones;
    rt::Collection m_colParametros;
};

} // namespace GesMI
