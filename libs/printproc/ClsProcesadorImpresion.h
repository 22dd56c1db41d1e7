#pragma once
// The print processor: page definitions of the printed forms (DEF_IMP.TXT), each a background
// bitmap with print fields drawn over it at positions in twips, and their printing on the
// program's printer. A printer named that is not installed, a print system that is gone and a
// document the printer does not take fail the printer's preparation or the end of the document,
// and are kept (strFalloImpresora) for the caller to tell; nothing goes to another printer.
#include "printer/Printer.h"
#include "runtime/Collection.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class ClsProcesadorImpresion;
class clsPagina;

// One print field of a page.
class clsCampoImpresion {
public:
    QString strDescripcion;
    QString strPagina;
    std::int32_t lngPx = 0;
    std::int32_t lngPy = 0;
    std::int32_t lngLongitud = 0;
    QString strTipo;
    QString strAlineacion;
    std::int32_t lngContador = 0;
    QString strObjeto;
    QString strPropiedad;
    bool booVital = false;
    QString strTag;
    bool booTabla = false;
    clsPagina* Pagina = nullptr;  // not owned

    void AsignarPropiedades(const rt::Collection& p_Datos);
    // The field's value in a data collection, aligned to its width ("" and a box when absent).
    QString strValor(const rt::Collection& p_Datos) const;
    void ImprimirCampo(const rt::Collection& p_Datos) const;
    void ImprimirTexto(const QString& p_strTexto) const;
    void ImprimirTextoEn(const QString& p_strTexto, std::int32_t x, std::int32_t y) const;
    void ImprimirCampoListado(const rt::Collection& p_Datos, std::int32_t p_lngFila) const;
    void ImprimirAnexo(const rt::Collection& p_Datos);
    void ImprimirCampoPrueba() const;
    QString StrDatoPrueba() const;
    QString strPropiedadesGrid() const;
};

// One page definition.
class clsPagina {
public:
    QString strCodigo;
    QString strDescripcion;
    QString strFichero;
    bool booVital = false;
    QString strTag;
    std::vector<std::unique_ptr<clsCampoImpresion>> Campos;
    ClsProcesadorImpresion* Procesador = nullptr;  // not owned

    void AsignarPropiedades(const rt::Collection& p_Datos);
    void AgregarCampo(std::unique_ptr<clsCampoImpresion> p_Campo);

    void ImprimirPag(const rt::Collection& p_Datos, bool p_booImprimirSiempre);
    void ImprimirCampos(const rt::Collection& p_Datos);
    void ImprimirPreImpreso();
    QString strRutaPreImpreso() const;
    void ImprimirListado(const rt::Collection& p_Datos, rt::Collection& p_DatosLista, std::int32_t p_lngMax);
    void ImprimirCamposListado(const rt::Collection& p_Datos, rt::Collection& p_DatosLista, std::int32_t p_lngMax);
    void ImprimirAnexo(rt::Collection& p_Datos);
    void ImprimirPaginaPrueba();
    QString strPropiedadesGrid() const;
    QString strPropiedadesCampos(std::int32_t p_lngNum) const;
};

// Printer and text helpers shared by pages and fields.
namespace B_Impresion {
void PrepararImpresora();
// Ends the page. The sheet is ejected when something is drawn after it, so that ending the
// document right after a page break gives no empty sheet.
void NuevaPagina();
// Ends the document; false when the printer did not take it (a printer's failure, kept by
// prn::lastFailure()). Other errors are ignored.
bool FinalizarDocumento();
// Drops the document being built (nothing of it is handed over).
void DescartarDocumento();
QString strAlinearDerecha(const QString& p_strTexto, std::int16_t p_intLongitud);
QString strCentrar(const QString& p_strTexto, std::int16_t p_intLongitud);
QString strAlinearIzquierda(const QString& p_strTexto, std::int16_t p_intLongitud);
QString strAlinear(const QString& p_strAlineacion, const QString& p_strTexto, std::int32_t p_lngLongitud);
// A picture's natural size in twips (its pixel size at its resolution; 96 dpi without one).
QSize tamanoNatural(const QImage& p_Imagen);
} // namespace B_Impresion

class ClsProcesadorImpresion {
public:
    ClsProcesadorImpresion();
    ~ClsProcesadorImpresion();

    QString strSeparadorFicheroCarga = QStringLiteral("@");
    QString strBorradorWMF;

    bool booInicializarImpresora();
    void ImprimirDePrueba(const QString& p_strPagina);
    void COL_ImprimirAnexo(rt::Collection& p_Datos, const QString& p_strPagina);
    void ImprimirPagina(const rt::Collection& p_Datos, const QString& p_strPagina, const QString& p_strTitulo,
                        bool p_booImprimirSiempre = false);
    void MAC_ImprimirPagina(const rt::Collection& p_Datos, const QString& p_strPagina,
                            bool p_booImprimirSiempre = false);
    void MAC_ImprimirListado(const rt::Collection& p_Datos, rt::Collection& p_DatosLista, const QString& p_strPagina,
                             std::int32_t p_lngMax, const QString& p_strTitulo);
    void FinalizarDocumento();
    // Which printer could not take the document being printed and why ("'OFICINA' (la impresora
    // no admite trabajos)"; the reason alone where no printer could be settled): the preparation
    // failed, or FinalizarDocumento was refused. Empty while every document went; cleared by
    // each booInicializarImpresora.
    QString strFalloImpresora() const { return m_strFalloImpresora; }
    // The PDF files this processor's documents were written to, in order (printing to PDF files).
    QStringList colFicherosImpresos() const;
    // Drops the document being printed: nothing of it goes to the printer.
    void DescartarDocumento();
    // Takes back from the print system the documents this processor handed to it (those of a
    // run that failed): the names of those it could not take back, which have printed or are
    // printing, in order. The documents are forgotten either way.
    QStringList colRetirarImpresos();

    void setStrImpresora(const QString& v) { m_strImpresora = v.trimmed(); }
    QString strImpresora() const { return m_strImpresora; }
    std::int32_t lngOrientacion() const { return m_lngOrientacion; }
    void setLngOrientacion(std::int32_t v) { m_lngOrientacion = v; }
    void setTipoLetra(const QString& v);
    QString strTipoLetra() const;
    void setTamanoLetra(const QString& v);
    double dblTamanoLetra() const { return m_dblTamanoLetra; }
    void setCopias(const QString& v);
    std::int32_t copias() const { return m_lngCopias; }
    void setStrRutaArchivo(const QString& v) { m_strRutaArchivo = v.trimmed(); }
    QString strRutaArchivo() const { return m_strRutaArchivo; }
    std::int32_t lngNumPaginas() const { return std::int32_t(m_paginas.size()); }
    std::int32_t lngNumCampos(const QString& p_strCodigo) const;
    QString strPaginaGrid(std::int16_t p_intPagina) const;
    QString strCamposGrid(const QString& p_strPagina, std::int32_t p_lngNumCampo) const;
    QString strCodigoPagina(std::int16_t p_intPagina) const;
    bool booCargar(const QString& p_strFichero);

    clsPagina* pagina(const QString& p_strCodigo) const;

private:
    bool booSeleccionarImpresora();
    bool booFalloImpresora(const prn::Failure& p_Fallo);
    // Looks a page up for a print; the two boxes of a missing page under `titulo`.
    clsPagina* buscarParaImprimir(const QString& p_strPagina, const QString& p_strTitulo) const;

    std::vector<std::unique_ptr<clsPagina>> m_paginas;
    rt::Collection m_indice;  // page code -> 1-based position
    QString m_strImpresora;
    std::int32_t m_lngOrientacion = 1;
    std::int32_t m_lngCopias = 1;
    QString m_strTipoLetra = QStringLiteral("COURIER NEW");
    double m_dblTamanoLetra = 8;
    QString m_strRutaArchivo;
    QString m_strFalloImpresora;
    prn::PrinterPtr m_Pdf;  // the PDF files of the processor's documents, when printing to them
    std::vector<prn::HandedDocument> m_Entregados;  // the documents the print system took
};
