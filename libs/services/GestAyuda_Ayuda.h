#pragma once
// Opens the help pages (HTML files named by page and language) in the user's browser,
// optionally at a bookmark inside the page; where the desktop has no browser, in a window
// of the program.
#include <QString>
#include <QUrl>
#include <functional>

namespace GestAyuda {

class clsGestorAyuda {
public:
    QString strRuta;  // folder of the help pages, without a trailing "/"
    // The object name of the program's own help window.
    static inline const QString kVentana = QStringLiteral("VentanaAyuda");

    void Ayuda(const QString& p_strRuta, const QString& p_strNombre, const QString& p_strIdioma,
               const QString& p_strMarcador = QString());
    void MostrarAyuda(const QString& p_strNombre, const QString& p_strIdioma, const QString& p_strMarcador = QString());

    // The page (and its bookmark) as the one address handed to the browser.
    static QUrl urlPagina(const QString& p_strRuta, const QString& p_strNombre, const QString& p_strIdioma,
                          const QString& p_strMarcador);
    // The texts of the shell's result codes (32 or less).
    static QString textoResultado(int p_lngCodigo);

    // Opens an address in the user's browser; false when nothing could open it.
    // Tests replace it.
    static void fijarNavegador(std::function<bool(const QUrl&)> p_Abrir);
};

} // namespace GestAyuda
