/*
 * Loads a description of printable pages and their fields from a delimited text file, then draws
 * those pages, filled with values from keyed collections, on the current printer. The processor
 * owns the pages, each page owns its fields, and back pointers lead from a field to the font and
 * folder settings of the processor. A print looks the page up by code, draws its background image
 * and then its fields over it. Page breaks are deferred: NuevaPagina sets a shared flag, and the
 * next drawing made through dibujo carries the break out. Callers run booInicializarImpresora
 * before printing and FinalizarDocumento after it; printer failures are kept as text instead of
 * stopping the run with a box.
 */
#include "ClsProcesadorImpresion.h"

#include <algorithm>

#include "ProcesadorFicheros.h"
#include "printer/Printer.h"
#include "printer/PrintSystem.h"
#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QFile>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QString item(const rt::Collection& d, int n)
{
    return d.item(n).asString();
}

// Trimmed and in capitals, so that codes from the file compare equal whatever their case or
// padding; booCargar relies on this when it matches a field to its page.
QString codigo(const rt::Collection& d, int n)
{
    return rt::trim(item(d, n)).toUpper();
}

// Anything but an S, in either case, counts as no, an empty item included.
bool siNo(const rt::Collection& d, int n)
{
    return codigo(d, n) == u"S";
}

// A whole number of an item; an empty or non-numeric item shows the box and leaves 0.
std::int32_t entero(const rt::Collection& d, int n)
{
    std::int32_t v = 0;
    rt::trap(QStringLiteral("Asignar Propiedades"), [&] { v = rt::clng(item(d, n)); });
    return v;
}

QString flag(bool b)
{
    return b ? QStringLiteral("S") : QStringLiteral("N");
}

void noPage(const QString& codigoPagina, const QString& titulo)
{
    rt::showBox(rt::errorDescription(rt::errInvalidCall), rt::BoxKind::Information, titulo);
    rt::showBox(QStringLiteral("No se encuentra la página cuyo código es '") + codigoPagina + u'\'',
                rt::BoxKind::Information, QString());
}

// The page break asked for and not yet made.
bool g_saltoPendiente = false;

// The printer, with a pending page break made first: call before drawing.
prn::Printer& dibujo()
{
    prn::Printer& p = prn::printer();
    // The flag is cleared before the break is made, so an error in newPage does not leave the same
    // break waiting for the next drawing.
    if (g_saltoPendiente) {
        g_saltoPendiente = false;
        p.newPage();
        B_Impresion::PrepararImpresora();
    }
    return p;
}

// Keeps the program's title for the time of a print.
class TituloTemporal {
public:
    // The destructor puts the earlier title back on every way out of the scope, early returns and
    // exceptions included.
    explicit TituloTemporal(const QString& t) : m_antes(rt::applicationTitle()) { rt::setApplicationTitle(t); }
    ~TituloTemporal() { rt::setApplicationTitle(m_antes); }

private:
    QString m_antes;
};

} // namespace

// ---- printer and text helpers -------------------------------------------------------------

namespace B_Impresion {

// Reads the current font, changes the bold setting and writes it back, so name and size survive.
// Errors are dropped: a printer that refuses the font does not stop the print.
void PrepararImpresora()
{
    rt::ignoreErrors([] {
        prn::Printer& p = prn::printer();
        prn::Font f = p.font();
        f.bold = false;
        p.setFont(f);
    });
}

// Asks for a break without making it, so a document does not end in a blank page. Repeated calls
// with no drawing between them add up to one break.
void NuevaPagina()
{
    // Only a page that has been drawn on can be broken.
    rt::ignoreErrors([] {
        if (prn::printer().page() > 0 && !g_saltoPendiente)
            g_saltoPendiente = true;
    });
}

void DescartarDocumento()
{
    // A break left pending here would be made at the start of the next document.
    g_saltoPendiente = false;
    rt::ignoreErrors([] { prn::printer().killDoc(); });
}

// False means that the printer did not take the document, told by errPrinter. Another RuntimeError
// still counts as handed over.
bool FinalizarDocumento()
{
    g_saltoPendiente = false;
    bool entregado = true;
    rt::ignoreErrors([&] {
        try {
            prn::printer().endDoc();
        } catch (const rt::RuntimeError& e) {
            entregado = e.number() != prn::errPrinter;
        }
    });
    return entregado;
}

// Pads on the left or keeps the end of the text: "12" in 5 gives three spaces and "12", "12345" in
// 3 gives "345". A negative width leaves the text as it is, and 0 gives an empty one.
QString strAlinearDerecha(const QString& t, std::int16_t w)
{
    if (w < 0) return t;
    if (t.size() >= w) return t.right(w);
    return QString(w - t.size(), u' ') + t;
}

// The counterpart for the left side: a text that is too long keeps its start, so "12345" in 3
// gives "123".
QString strAlinearIzquierda(const QString& t, std::int16_t w)
{
    if (w < 0) return t;
    if (t.size() >= w) return t.left(w);
    return t + QString(w - t.size(), u' ');
}

QString strCentrar(const QString& t, std::int16_t w)
{
    if (w < 0) return t;
    if (t.size() >= w) return t.left(w);
    const int d = w - int(t.size());
    // Half the padding goes right, rounded to the even number, and the rest goes left. With 3
    // spaces to share, 1.5 becomes 2 right and 1 left; with 5, 2.5 becomes 2 right and 3 left.
    const int r = int(rt::roundHalfEven(d / 2.0));
    return QString(d - r, u' ') + t + QString(r, u' ');
}

QString strAlinear(const QString& a, const QString& t, std::int32_t w)
{
    QString out;
    rt::trap(QStringLiteral("Alinear"), [&] {
        if (w > 32767 || w < -32768)
            rt::throwError(rt::errOverflow);
        const QString al = rt::trim(a).toUpper();
        if (al == u"D") out = strAlinearDerecha(t, std::int16_t(w));
        else if (al == u"C") out = strCentrar(t, std::int16_t(w));
        else if (al == u"I") out = strAlinearIzquierda(t, std::int16_t(w));
    });
    return out;
}

// Size of the image on paper in twips, 1440 to the inch, from its pixels and its stored
// resolution. An image without a resolution counts as 96 dots per inch, so 960 pixels become 10
// inches, or 14400.
QSize tamanoNatural(const QImage& img)
{
    auto dpi = [](int dpm) { return dpm > 0 ? dpm * 0.0254 : 96.0; };
    return QSize(int(std::lround(img.width() * 1440.0 / dpi(img.dotsPerMeterX()))),
                 int(std::lround(img.height() * 1440.0 / dpi(img.dotsPerMeterY()))));
}

} // namespace B_Impresion

// ---- fields -------------------------------------------------------------------------------

void clsCampoImpresion::AsignarPropiedades(const rt::Collection& d)
{
    // Item 1 holds the record kind that booCargar has already read, so the properties begin at
    // item 2. The vertical position (item 3) comes before the horizontal one (item 4). A number
    // that cannot be read leaves 0 and the rest of the field is still loaded.
    strPagina = codigo(d, 2);
    lngPx = entero(d, 4);
    lngPy = entero(d, 3);
    lngLongitud = entero(d, 14);
    strAlineacion = codigo(d, 10);
    strObjeto = codigo(d, 12);
    strPropiedad = codigo(d, 13);
    strTag = codigo(d, 7);
    lngContador = entero(d, 6);
    strDescripcion = rt::trim(item(d, 15));
    booVital = siNo(d, 11);
    booTabla = siNo(d, 16);
    // Set before the letter is examined, so a field of unknown kind is reported and then treated
    // as text.
    strTipo = QStringLiteral("TXT");
    const QString k = codigo(d, 9);
    if (k == u"T") strTipo = QStringLiteral("TXT");
    else if (k == u"N") strTipo = QStringLiteral("NUM");
    else if (k == u"I") strTipo = QStringLiteral("IMP");
    else if (k == u"B") strTipo = QStringLiteral("BMP");
    else
        rt::showBox(QStringLiteral("El fichero tiene un campo de tipo no tratable '") + item(d, 9) + u'\'',
                    rt::BoxKind::None, QString());
}

// The value is looked up by key, "K_" and the counter, so counter 7 reads "K_7". An error on the
// way shows a box naming the counter and returns an empty text, which the drawing step skips.
QString clsCampoImpresion::strValor(const rt::Collection& p_Datos) const
{
    try {
        const QString v = p_Datos.item(QStringLiteral("K_") + QString::number(lngContador)).asString();
        // A bitmap's value is the path of its image; padding or cutting it to the field length
        // would spoil the path.
        if (strTipo == u"BMP")
            return v;
        const QString al = rt::trim(strAlineacion).toUpper();
        if (al != u"D" && al != u"C" && al != u"I")
            return v;
        // Without this test the cast would wrap: 40000 would turn into -25536, and the helpers
        // would take it for a negative width and return the text at full length.
        if (lngLongitud > 32767 || lngLongitud < -32768)
            rt::throwError(rt::errOverflow);
        const auto w = std::int16_t(lngLongitud);
        if (al == u"D") return B_Impresion::strAlinearDerecha(v, w);
        if (al == u"C") return B_Impresion::strCentrar(v, w);
        return B_Impresion::strAlinearIzquierda(v, w);
    } catch (...) {
        rt::showBox(rt::currentError().description + QStringLiteral(" Contador '") + QString::number(lngContador) + u'\'',
                    rt::BoxKind::Information, QStringLiteral("Valor Campo"));
        return {};
    }
}

void clsCampoImpresion::ImprimirCampo(const rt::Collection& p_Datos) const
{
    try {
        ImprimirTexto(strValor(p_Datos));
    } catch (...) {
        rt::showBox(rt::currentError().description + QStringLiteral(" Contador '") + QString::number(lngContador) + u'\'',
                    rt::BoxKind::Information, QStringLiteral("Imprimir Campo"));
    }
}

void clsCampoImpresion::ImprimirTexto(const QString& t) const
{
    ImprimirTextoEn(t, lngPx, lngPy);
}

void clsCampoImpresion::ImprimirTextoEn(const QString& t, std::int32_t x, std::int32_t y) const
{
    rt::ignoreErrors([&] {
        // Left before dibujo is called, so a blank value neither makes a pending page break nor
        // touches the font.
        if (rt::trim(t).isEmpty())
            return;
        prn::Printer& p = dibujo();
        const ClsProcesadorImpresion* proc = Pagina ? Pagina->Procesador : nullptr;
        prn::Font f = p.font();
        f.bold = false;
        f.size = proc ? proc->dblTamanoLetra() : 8;
        f.name = proc ? proc->strTipoLetra() : QStringLiteral("COURIER NEW");
        p.setFont(f);
        // The printer may put another font in place of the one asked for, so the name it reports
        // is compared by its beginning: "COURIER" accepts "Courier New". When it does not match,
        // plain COURIER is set.
        if (!rt::trim(p.fontName()).toUpper().startsWith(rt::trim(f.name).toUpper())) {
            f.name = QStringLiteral("COURIER");
            p.setFont(f);
        }
        const int h = p.lineHeight();
        // Keeps the bottom of the line at the same place whatever the font height: the top is y +
        // 171 - h, so a height of 161 starts at y + 10 and one of 181 at y - 10, and both end at y
        // + 171.
        const int d = int(rt::roundHalfEven(161.0 - h));
        const int px = x;
        const int py = y + 10 + d;
        // For a bitmap the text is a file path, and the image is drawn at its natural size from
        // the same corner a text would use. A file that cannot be read draws nothing.
        if (strTipo == u"BMP") {
            const QImage img(rt::trim(t));
            if (img.isNull())
                return;
            p.drawImage(QRect(QPoint(px, py), B_Impresion::tamanoNatural(img)), img);
            return;
        }
        p.drawText(px, py, t);
    });
}

// Rows count from 1 and lie 200 units apart, the first at the field's own height: with lngPy at
// 1000, row 3 is drawn at 1400.
void clsCampoImpresion::ImprimirCampoListado(const rt::Collection& p_Datos, std::int32_t p_lngFila) const
{
    try {
        ImprimirTextoEn(strValor(p_Datos), lngPx, lngPy + (p_lngFila - 1) * 200);
    } catch (...) {
        rt::showBox(rt::currentError().description + QStringLiteral(" Contador '") + QString::number(lngContador) + u'\'',
                    rt::BoxKind::Information, QStringLiteral("Imprimir Campo"));
    }
}

// Takes position, alignment, length and text from the entry itself instead of the loaded file. It
// overwrites this field's members, which is why clsPagina::ImprimirAnexo makes a new field for
// each entry.
void clsCampoImpresion::ImprimirAnexo(const rt::Collection& e)
{
    // Each item is read on its own: one that is missing or not a number leaves only its
    // member at its initial value, and the entry is drawn with the rest.
    const auto leer = [&](const char* clave, auto&& asignar) {
        rt::trap(QStringLiteral("Imprimir Anexo"), [&] { asignar(e.item(QString::fromLatin1(clave)).asString()); });
    };
    QString valor;
    leer("K_PX", [&](const QString& v) { lngPx = rt::clng(v); });
    leer("K_PY", [&](const QString& v) { lngPy = rt::clng(v); });
    leer("K_ALIN", [&](const QString& v) { strAlineacion = v; });
    leer("K_VALOR", [&](const QString& v) { valor = v; });
    leer("K_LON", [&](const QString& v) { lngLongitud = rt::clng(v); });
    ImprimirTexto(B_Impresion::strAlinear(strAlineacion, valor, lngLongitud));
}

void clsCampoImpresion::ImprimirCampoPrueba() const
{
    if (strTipo == u"BMP")
        return;  // a bitmap field has no sample value to show
    ImprimirTexto(StrDatoPrueba());
}

// The sample shows the counter filled up with X to the field length: counter 12 in length 5 gives
// "12XXX". If the counter does not fit, X alone shows the length, so 12 in length 1 gives "X".
QString clsCampoImpresion::StrDatoPrueba() const
{
    QString out;
    rt::trap(QStringLiteral("Valor Prueba"), [&] {
        const QString c = QString::number(lngContador);
        const int w = lngLongitud;
        // A length no alignment accepts: the sample would be gigabytes of X.
        if (w > 32767 || w < -32768)
            rt::throwError(rt::errOverflow);
        if (c.size() == w) out = c;
        else if (c.size() > w) out = QString(std::max(0, w), u'X');
        else out = c + QString(w - c.size(), u'X');
    });
    return out;
}

QString clsCampoImpresion::strPropiedadesGrid() const
{
    return strDescripcion + u'\t' + QString::number(lngPx) + u'\t' + QString::number(lngPy) + u'\t' +
           QString::number(lngContador) + u'\t' + flag(booVital);
}

// ---- pages --------------------------------------------------------------------------------

void clsPagina::AsignarPropiedades(const rt::Collection& d)
{
    strCodigo = codigo(d, 2);
    strDescripcion = rt::trim(item(d, 3));
    strFichero = codigo(d, 4);
    strTag = codigo(d, 6);
    booVital = false;
    booVital = siNo(d, 5);
}

// Takes ownership of the field and sets its back pointer, through which ImprimirTextoEn reaches
// the font settings. The page must keep its address while it holds fields.
void clsPagina::AgregarCampo(std::unique_ptr<clsCampoImpresion> c)
{
    rt::trap(QStringLiteral("Agregar Campo"), [&] {
        c->Pagina = this;
        Campos.push_back(std::move(c));
    });
}

// A page is drawn when the caller insists, when the page itself is vital, or when at least one
// vital field has a value that is not blank. The search stops at the first such field, and an
// error during it leaves the page out.
void clsPagina::ImprimirPag(const rt::Collection& p_Datos, bool siempre)
{
    bool imprimir = siempre || booVital;
    if (!rt::trap(QStringLiteral("Imprimir Pagina"), [&] {
            for (std::size_t i = 0; !imprimir && i < Campos.size(); ++i)
                if (Campos[i]->booVital && !rt::trim(Campos[i]->strValor(p_Datos)).isEmpty())
                    imprimir = true;
        }))
        return;
    if (imprimir)
        rt::trap(QStringLiteral("Imprimir Página"), [&] { ImprimirCampos(p_Datos); });
}

void clsPagina::ImprimirCampos(const rt::Collection& p_Datos)
{
    // The background goes first, since anything drawn before it would be covered.
    ImprimirPreImpreso();
    for (const auto& c : Campos)
        c->ImprimirCampo(p_Datos);
    B_Impresion::NuevaPagina();
}

// strFichero was put in capitals when it was loaded and is joined as it stands, so where file
// names are case sensitive the image must be named in capitals.
QString clsPagina::strRutaPreImpreso() const
{
    return (Procesador ? Procesador->strRutaArchivo() : QString()) + u'/' + strFichero;
}

void clsPagina::ImprimirPreImpreso()
{
    // Called before the image is loaded, so a pending break is made and the new page begins even
    // if the background turns out to be unreadable.
    prn::Printer& p = dibujo();
    QImage fondo;
    rt::trap(QStringLiteral("Imprimir Preimpreso"), [&] {
        fondo = QImage(strRutaPreImpreso());
        // QImage reports an unreadable file as a null image and not as an exception, so the error
        // is raised here. The trap then lets the page go on without a background.
        if (fondo.isNull())
            rt::throwError(rt::errFileNotFound, QStringLiteral("No se puede cargar la imagen '%1'").arg(strRutaPreImpreso()));
    });
    const QString borrador = Procesador ? rt::trim(Procesador->strBorradorWMF) : QString();
    QImage marca;
    if (!borrador.isEmpty())
        marca = QImage(borrador);
    // Also the case when a draft image is named but cannot be loaded: the background is then drawn
    // directly, and the notice below is still printed because it depends on the path alone.
    if (marca.isNull()) {
        if (!fondo.isNull())
            rt::trap(QStringLiteral("Imprimir Preimpreso"),
                     [&] { p.drawImage(QRect(QPoint(0, 0), B_Impresion::tamanoNatural(fondo)), fondo); });
    } else {
        // The draft watermark darkens the page where it is dark and leaves it where it is
        // white: the page is composed on one image, the watermark ANDed with it four times.
        rt::ignoreErrors([&] {
            // The sheet is composed at the background's own resolution, or at 150 dots per inch
            // without one. At 150, a distance of 1440 twips becomes 150 pixels.
            const double dpi = fondo.isNull() ? 150.0 : std::max(1.0, fondo.dotsPerMeterX() * 0.0254);
            auto px = [dpi](int twips) { return int(std::lround(twips * dpi / 1440.0)); };
            QSize tam(p.pageWidth(), p.pageHeight());
            // The sheet covers the page and grows where the background is larger, so that none of
            // the background is cut off.
            if (!fondo.isNull())
                tam = tam.expandedTo(B_Impresion::tamanoNatural(fondo));
            QImage hoja(px(tam.width()), px(tam.height()), QImage::Format_RGB32);
            // tamanoNatural reads this resolution when the finished sheet is drawn; without it the
            // sheet would be scaled for some other density and come out at the wrong size.
            hoja.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
            hoja.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
            // White is all ones in each colour channel, so ANDing a watermark onto bare paper
            // gives the watermark's own colours. A new QImage has undefined contents until it is
            // filled.
            hoja.fill(Qt::white);
            QPainter pintor(&hoja);
            if (!fondo.isNull())
                pintor.drawImage(QRect(0, 0, px(B_Impresion::tamanoNatural(fondo).width()),
                                       px(B_Impresion::tamanoNatural(fondo).height())),
                                 fondo);
            pintor.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            const QSize m = B_Impresion::tamanoNatural(marca);
            for (const QPoint& at : {QPoint(0, 0), QPoint(4000, 2000), QPoint(4000, 7000), QPoint(4000, 12000)}) {
                const QImage copia(borrador);  // loaded again for each drawing
                pintor.drawImage(QRect(px(at.x()), px(at.y()), px(m.width()), px(m.height())),
                                 copia.convertToFormat(QImage::Format_RGB32));
            }
            // The painter must finish with the sheet before the sheet is read as the source of
            // another drawing.
            pintor.end();
            p.drawImage(QRect(QPoint(0, 0), B_Impresion::tamanoNatural(hoja)), hoja);
        });
    }
    if (!borrador.isEmpty())
        rt::ignoreErrors([&] {
            p.setCurrentX(0);
            p.setCurrentY(0);
            p.drawText(0, 0, QStringLiteral("Ejemplar no válido para su presentación."));
        });
}

// The same rule as in ImprimirPag, but without a way to force the page. Rows leave lista when the
// page is drawn; if it is not, the list stays as it was.
void clsPagina::ImprimirListado(const rt::Collection& p_Datos, rt::Collection& lista, std::int32_t max)
{
    bool imprimir = booVital;
    if (!rt::trap(QStringLiteral("Imprimir listado"), [&] {
            for (std::size_t i = 0; !imprimir && i < Campos.size(); ++i)
                if (Campos[i]->booVital && !rt::trim(Campos[i]->strValor(p_Datos)).isEmpty())
                    imprimir = true;
        }))
        return;
    if (imprimir)
        rt::trap(QStringLiteral("Imprimir Página Listado"), [&] { ImprimirCamposListado(p_Datos, lista, max); });
}

void clsPagina::ImprimirCamposListado(const rt::Collection& p_Datos, rt::Collection& lista, std::int32_t max)
{
    ImprimirPreImpreso();
    // Fields outside the table are drawn once per page, with the values common to the whole
    // listing.
    for (const auto& c : Campos)
        if (!c->booTabla)
            c->ImprimirCampo(p_Datos);
    const int filas = std::min<int>(max, lista.count());
    // The first row is taken each time and removed once drawn, so the next one moves up to place 1
    // and the following page continues where this one stopped. The index i serves only as the
    // row's position on the page.
    for (int i = 1; i <= filas; ++i) {
        const auto fila = lista.object<rt::Collection>(1);
        for (const auto& c : Campos)
            if (c->booTabla)
                c->ImprimirCampoListado(*fila, i);
        lista.remove(1);
    }
}

// Draws all the entries on one page and empties the collection as it goes. An error ends the loop,
// with the entries not yet drawn still in the collection.
void clsPagina::ImprimirAnexo(rt::Collection& p_Datos)
{
    ImprimirPreImpreso();
    rt::trap(QStringLiteral("Imprimir Anexo"), [&] {
        while (p_Datos.count() > 0) {
            clsCampoImpresion campo;
            campo.Pagina = this;
            campo.ImprimirAnexo(*p_Datos.object<rt::Collection>(1));
            p_Datos.remove(1);
        }
    });
}

void clsPagina::ImprimirPaginaPrueba()
{
    ImprimirPreImpreso();
    for (const auto& c : Campos)
        c->ImprimirCampoPrueba();
}

QString clsPagina::strPropiedadesGrid() const
{
    return strCodigo + u'\t' + strDescripcion + u'\t' + strFichero + u'\t' + flag(booVital) + u'\t' + strTag;
}

// n counts from 1; a number out of range gives an empty text and no box.
QString clsPagina::strPropiedadesCampos(std::int32_t n) const
{
    if (n < 1 || n > std::int32_t(Campos.size()))
        return {};
    return Campos[std::size_t(n - 1)]->strPropiedadesGrid();
}

// ---- processor ----------------------------------------------------------------------------

ClsProcesadorImpresion::ClsProcesadorImpresion() = default;
ClsProcesadorImpresion::~ClsProcesadorImpresion() = default;

void ClsProcesadorImpresion::setTipoLetra(const QString& v)
{
    m_strTipoLetra = v.trimmed();
}

QString ClsProcesadorImpresion::strTipoLetra() const
{
    // The short name lets the prefix test in ImprimirTextoEn accept any font whose name begins
    // with Courier.
    return m_strTipoLetra.isEmpty() ? QStringLiteral("COURIER") : m_strTipoLetra;
}

void ClsProcesadorImpresion::setTamanoLetra(const QString& v)
{
    // An empty text resets the size to 0, while one that is not a number leaves the earlier size
    // in place.
    if (v.isEmpty()) {
        m_dblTamanoLetra = 0;
        return;
    }
    // Sizes are typed with either decimal mark.
    QString t = v.trimmed();
    t.replace(u',', u'.');
    if (rt::isNumeric(t))
        m_dblTamanoLetra = rt::val(t);
}

void ClsProcesadorImpresion::setCopias(const QString& v)
{
    if (v.isEmpty()) {
        m_lngCopias = 0;
        return;
    }
    // The assignment is not reached if the conversion fails, so a bad number keeps the previous
    // count.
    rt::ignoreErrors([&] { m_lngCopias = rt::clng(v); });
}

// The index maps a code to the page's position counted from 1, hence the subtraction; 0 from
// indexOf means that the code is unknown. The pointer belongs to the processor and ends with the
// next booCargar.
clsPagina* ClsProcesadorImpresion::pagina(const QString& p_strCodigo) const
{
    const int i = m_indice.indexOf(p_strCodigo);
    return i == 0 ? nullptr : m_paginas[std::size_t(m_indice.item(i).asLong() - 1)].get();
}

std::int32_t ClsProcesadorImpresion::lngNumCampos(const QString& p_strCodigo) const
{
    const clsPagina* p = pagina(p_strCodigo);
    return p ? std::int32_t(p->Campos.size()) : 0;
}

QString ClsProcesadorImpresion::strCodigoPagina(std::int16_t n) const
{
    if (n < 1 || n > lngNumPaginas())
        return {};
    return m_paginas[std::size_t(n - 1)]->strCodigo;
}

QString ClsProcesadorImpresion::strPaginaGrid(std::int16_t n) const
{
    QString out;
    rt::trap(QStringLiteral("Grid Página"), [&] {
        // Unlike strCodigoPagina, a number out of range is raised as an error here, and the result
        // is then empty.
        if (n < 1 || n > lngNumPaginas())
            rt::throwError(rt::errSubscript);
        out = m_paginas[std::size_t(n - 1)]->strPropiedadesGrid();
    });
    return out;
}

QString ClsProcesadorImpresion::strCamposGrid(const QString& p_strPagina, std::int32_t n) const
{
    QString out;
    rt::trap(QStringLiteral("Grid Campos"), [&] {
        const clsPagina* p = pagina(p_strPagina);
        if (!p)
            rt::throwError(rt::errInvalidCall);
        out = p->strPropiedadesCampos(n);
    });
    return out;
}

// Returns true if the whole file was read. A failure part way leaves the pages loaded so far in
// place, so the result has to be checked before printing.
bool ClsProcesadorImpresion::booCargar(const QString& p_strFichero)
{
    // Pages and index are cleared together, because the index holds positions in the page list.
    m_paginas.clear();
    m_indice.clear();
    bool parada = false;
    rt::trap(QStringLiteral("Carga del procesador de impresión"), [&] {
        // Stays true on an exception and on the early return below; reaching the end of the file
        // is what clears it.
        parada = true;
        QFile f(p_strFichero);
        if (!f.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound);
        clsProcesadorFicheros divisor;
        rt::LineReader lector(f);
        QString linea;
        while (lector.next(linea)) {
            rt::Collection items;
            divisor.booDescomponerRegistro(linea, items, strSeparadorFicheroCarga, 25);
            const QString tipo = codigo(items, 1);
            if (tipo == u"P") {
                auto p = std::make_unique<clsPagina>();
                p->AsignarPropiedades(items);
                // The page keeps a plain pointer to this processor, which must therefore stay at
                // its address while its pages exist.
                p->Procesador = this;
                // Entered before the page is stored, so size + 1 is the place it is about to take.
                // If add raises an error, the page is not stored either and the two lists stay in
                // step.
                m_indice.add(std::int32_t(m_paginas.size() + 1), p->strCodigo);
                m_paginas.push_back(std::move(p));
            } else if (tipo == u"C") {
                // Fields belong to the last page read, so a field record ahead of the first page
                // record ends the load.
                if (m_paginas.empty())
                    rt::throwError(rt::errSubscript);
                clsPagina& pag = *m_paginas.back();
                auto c = std::make_unique<clsCampoImpresion>();
                c->AsignarPropiedades(items);
                if (c->strPagina != pag.strCodigo) {
                    rt::showBox(QStringLiteral("El Campo tiene codigo del tipo no coincidente '") + c->strDescripcion +
                                    QStringLiteral(" a la Pagina'"),
                                rt::BoxKind::None, QString());
                    return;
                }
                pag.AgregarCampo(std::move(c));
            }
        }
        parada = false;
    });
    return !parada;
}

bool ClsProcesadorImpresion::booSeleccionarImpresora()
{
    // A name that is no installed printer's and ends in ".pdf" is the path of PDF files (one
    // per document); an installed printer of that name is a printer all the same.
    const prn::PrinterList lista = prn::printSystem().printers();
    const QString instalada = m_strImpresora.isEmpty() ? QString() : lista.find(m_strImpresora);
    if (instalada.isEmpty() && m_strImpresora.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // One series of files for the processor's documents.
        if (!m_Pdf || prn::currentPrinterName() != m_strImpresora) {
            m_Pdf = prn::pdfSeriesPrinter(m_strImpresora);
            prn::installPrinter(m_Pdf, m_strImpresora);
        }
        return true;
    }
    // The print system gone or without printers, or the printer named not among them: the
    // documents cannot go where the run was told, and it says so (never on another printer).
    if (!lista.error.isEmpty())
        return booFalloImpresora({m_strImpresora, lista.error});
    if (lista.names.isEmpty())
        return booFalloImpresora({m_strImpresora, prn::reason::noPrinters()});
    // With no name given, whichever printer is current is left in place.
    if (m_strImpresora.isEmpty())
        return true;
    if (instalada.isEmpty())
        return booFalloImpresora({m_strImpresora, prn::reason::notInstalled()});
    // Reinstalling is skipped when the right printer is already there, so repeated calls do not
    // replace the printer object.
    if (prn::currentPrinterName() != instalada || !prn::installedPrinter())
        prn::installPrinter(prn::systemPrinter(instalada), instalada);
    return true;
}

// Keeps the first failure and ignores later ones until booInicializarImpresora clears the text. It
// returns false so that callers can report and leave in one statement.
bool ClsProcesadorImpresion::booFalloImpresora(const prn::Failure& p_Fallo)
{
    if (m_strFalloImpresora.isEmpty())
        m_strFalloImpresora = p_Fallo.printer.isEmpty() ? p_Fallo.why
                                                        : u'\'' + p_Fallo.printer + QStringLiteral("' (") + p_Fallo.why + u')';
    return false;
}

bool ClsProcesadorImpresion::booInicializarImpresora()
{
    m_strFalloImpresora.clear();
    bool ok = false;
    // Two ways to fail: an error caught by the trap, or a selection that ended normally with false
    // after noting its reason.
    if (!rt::trap(QStringLiteral("Error Impresora"), [&] { ok = booSeleccionarImpresora(); }) || !ok)
        return false;
    // Where the next document goes, settled now: a printer that cannot take it fails here.
    try {
        prn::printer().prepare();
    } catch (const rt::RuntimeError& e) {
        // Errors of other kinds are not about the printer and go on to the caller.
        if (e.number() != prn::errPrinter)
            throw;
        return booFalloImpresora(prn::lastFailure());
    }
    B_Impresion::PrepararImpresora();
    rt::trap(QStringLiteral("Inicializar Impresora"), [&] {
        prn::printer().setOrientation(m_lngOrientacion == 2 ? prn::Orientation::Landscape : prn::Orientation::Portrait);
    });
    return true;
}

QStringList ClsProcesadorImpresion::colFicherosImpresos() const
{
    return m_Pdf ? m_Pdf->filesWritten() : QStringList();
}

// An unknown code is reported here, so callers need no message of their own and just stop on a
// null page.
clsPagina* ClsProcesadorImpresion::buscarParaImprimir(const QString& p_strPagina, const QString& p_strTitulo) const
{
    clsPagina* p = pagina(p_strPagina);
    if (!p)
        noPage(p_strPagina, p_strTitulo);
    return p;
}

// Sets the title for the time of the print and drops any error, so one failing page does not stop
// the caller's run.
void ClsProcesadorImpresion::ImprimirPagina(const rt::Collection& p_Datos, const QString& p_strPagina,
                                            const QString& p_strTitulo, bool siempre)
{
    TituloTemporal titulo(p_strTitulo);
    rt::ignoreErrors([&] { MAC_ImprimirPagina(p_Datos, p_strPagina, siempre); });
}

void ClsProcesadorImpresion::MAC_ImprimirPagina(const rt::Collection& p_Datos, const QString& p_strPagina, bool siempre)
{
    if (clsPagina* p = buscarParaImprimir(p_strPagina, QStringLiteral("Imprimir Documento")))
        p->ImprimirPag(p_Datos, siempre);
}

void ClsProcesadorImpresion::MAC_ImprimirListado(const rt::Collection& p_Datos, rt::Collection& lista,
                                                 const QString& p_strPagina, std::int32_t max, const QString& p_strTitulo)
{
    TituloTemporal titulo(p_strTitulo);
    rt::trap(QStringLiteral("Imprimir Documento"), [&] {
        clsPagina* p = buscarParaImprimir(p_strPagina, QStringLiteral("Imprimir Documento"));
        if (!p || max < 1)
            return;
        // Rounds up: 25 rows at 10 per page give (25 + 9) / 10 = 3 passes, and an empty list gives
        // none. It is worked out before the loop because each printed page shortens the list. The
        // test above keeps max from being 0 in this division.
        const int pasadas = (lista.count() + max - 1) / max;
        for (int i = 0; i < pasadas; ++i) {
            p->ImprimirListado(p_Datos, lista, max);
            B_Impresion::NuevaPagina();
        }
    });
}

void ClsProcesadorImpresion::COL_ImprimirAnexo(rt::Collection& p_Datos, const QString& p_strPagina)
{
    rt::trap(QStringLiteral("Imprimir Documento"), [&] {
        clsPagina* p = buscarParaImprimir(p_strPagina, QStringLiteral("Imprimir Documento"));
        if (!p)
            return;
        p->ImprimirAnexo(p_Datos);
        B_Impresion::NuevaPagina();
    });
}

// Opens and closes its own document, unlike the other print methods, which leave both steps to the
// caller.
void ClsProcesadorImpresion::ImprimirDePrueba(const QString& p_strPagina)
{
    clsPagina* p = buscarParaImprimir(p_strPagina, QStringLiteral("Impresion de prueba"));
    if (!p || !booInicializarImpresora())
        return;
    p->ImprimirPaginaPrueba();
    B_Impresion::FinalizarDocumento();
}

void ClsProcesadorImpresion::FinalizarDocumento()
{
    // The count taken before the document is closed marks where the new entries begin: with 2
    // documents before and 3 after, the entry at index 2 is added to m_Entregados.
    std::size_t antes = 0;
    rt::ignoreErrors([&] { antes = prn::printer().documentsHanded().size(); });
    // A document the printer did not take is no box: it is kept for the caller to tell.
    if (!B_Impresion::FinalizarDocumento())
        booFalloImpresora(prn::lastFailure());
    rt::ignoreErrors([&] {
        const std::vector<prn::HandedDocument> entregados = prn::printer().documentsHanded();
        for (std::size_t i = antes; i < entregados.size(); ++i)
            m_Entregados.push_back(entregados[i]);
    });
}

void ClsProcesadorImpresion::DescartarDocumento()
{
    B_Impresion::DescartarDocumento();
}

// Tries to withdraw each document handed over and returns the names of those that could not be
// taken back. The list is emptied as the loop starts, so a second call does not try the same jobs
// again.
QStringList ClsProcesadorImpresion::colRetirarImpresos()
{
    QStringList impresos;
    for (const prn::HandedDocument& d : std::exchange(m_Entregados, {}))
        rt::ignoreErrors([&] {
            if (!prn::printSystem().withdraw(d.printer, d.job))
                impresos << d.name;
        });
    return impresos;
}
