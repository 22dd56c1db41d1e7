/*
 * Builds the file of an electronic filing from a layout and the data of its declarations. The
 * layout is loaded first, as it says which elements each section has; each declaration is then
 * appended to a body work file and its records to another, with only their byte range kept in
 * memory. Generating joins header section, body and records into one content file, computes its
 * MD5, wraps digest and content in an envelope and zips that to the destination. The work files
 * are deleted at the end, so one object serves for one generated file.
 */
#include "GestorXML.h"

#include "Compresor.h"
#include "FuncConversionYColecciones.h"
#include "KdvMD5.h"
#include "Zip.h"
#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace eout::xml {

// Replaces rather than removes, so that the text keeps its length and fields read by position stay
// in place; tab, line feed and carriage return pass through.
QString blankControls(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r')
            c = u' ';
    return out;
}

QStringList layoutItems(const QString& line)
{
    QString clean = line;
    clean.remove(QChar('\t')).remove(QChar('\n')).remove(QChar('\r'));
    QStringList pieces = clean.split('|');
    // A closing bar makes no extra item, and short lines are filled up to 10 so that callers can
    // use at(0) to at(9) unchecked: RI|ABC|3| gives RI, ABC, 3 and seven empty items.
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    QStringList items;
    for (const QString& p : pieces)
        items << rt::trim(p);
    while (items.size() < 10)
        items << QString();
    return items;
}

bool appendFile(const QString& target, const QString& source)
{
    return rt::trap(QStringLiteral("Concatenar Ficheros"), [&] {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound));
        // ReadWrite keeps what the target holds and creates it when missing; writing then starts
        // at the end found by seek. Bytes copied before a failure stay in the target.
        QFile out(target);
        if (!out.open(QIODevice::ReadWrite) || !out.seek(out.size()))
            rt::throwError(rt::errPathFileAccess, rt::errorDescription(rt::errPathFileAccess));
        qint64 left = in.size();
        char piece[512];
        while (left > 0) {
            const qint64 got = in.read(piece, std::min<qint64>(left, sizeof piece));
            if (got <= 0 || out.write(piece, got) != got)
                rt::throwError(rt::errIO, rt::errorDescription(rt::errIO));
            left -= got;
        }
        if (!out.flush())
            rt::throwError(rt::errDiskFull, rt::errorDescription(rt::errDiskFull));
        out.close();
        if (out.error() != QFileDevice::NoError)
            rt::throwError(rt::errIO, rt::errorDescription(rt::errIO));
    });
}

} // namespace eout::xml

// A file opened for appending lines. Every failure shows its box and is remembered, so
// that a file with a line missing is never taken for a finished one.
class clsGestor_XML::Output {
public:
    explicit Output(const QString& path) : m_file(path)
    {
        m_ok = rt::trap(QStringLiteral("Abrir fichero"), [&] {
            if (path.isEmpty() || !m_file.open(QIODevice::Append))
                rt::throwError(rt::errPathFileAccess, rt::errorDescription(rt::errPathFileAccess));
        });
    }
    // Closing twice is harmless, since close() just returns m_ok once the file is not open. The
    // destructor drops that result, so code that needs it calls close() itself.
    ~Output() { close(); }
    // After one failure m_ok stays false and nothing more is written, so calls can be chained and
    // checked once at the end.
    bool line(const QString& text, bool lineEnd = true)
    {
        if (!m_ok)
            return false;
        m_ok = rt::trap(QStringLiteral("Escribir linea"), [&] {
            const QByteArray bytes = rt::toAnsi(text) + (lineEnd ? QByteArray("\r\n") : QByteArray());
            if (m_file.write(bytes) != bytes.size())
                rt::throwError(rt::errIO, rt::errorDescription(rt::errIO));
        });
        return m_ok;
    }
    // Raw bytes, already in the file's code page.
    bool bytes(const QByteArray& data)
    {
        if (!m_ok)
            return false;
        m_ok = rt::trap(QStringLiteral("Escribir linea"), [&] {
            if (m_file.write(data) != data.size())
                rt::throwError(rt::errIO, rt::errorDescription(rt::errIO));
        });
        return m_ok;
    }
    qint64 size() const { return m_file.size(); }
    bool close()
    {
        if (!m_file.isOpen())
            return m_ok;
        const bool closed = rt::trap(QStringLiteral("Cerrar fichero"), [&] {
            // QFile buffers its writes, so a full disk may show only here; flush() is asked first
            // because close() returns nothing.
            const bool flushed = m_file.flush();
            m_file.close();
            if (!flushed || m_file.error() != QFileDevice::NoError)
                rt::throwError(rt::errDiskFull, rt::errorDescription(rt::errDiskFull));
        });
        m_ok = m_ok && closed;
        return m_ok;
    }
    bool ok() const { return m_ok; }

private:
    QFile m_file;
    bool m_ok = false;
};

namespace {

// Sections whose names begin with RP share one tag: RP01 and RP02 are looked up apart but both are
// written as RP.
QString tagOf(const QString& section)
{
    return section.startsWith(QLatin1String("RP")) ? QStringLiteral("RP") : section;
}

// Why a file of `bytes` bytes could not be written at `path`: its folder missing, no room for
// it there, or the folder refusing it.
int writeFailure(const QString& path, qint64 bytes)
{
    // Called after a copy has failed, only to choose the message. A margin of 4096 bytes is added
    // to the size, and a negative free space, meaning unknown, is not taken for a full disk.
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return rt::errPathNotFound;
    const QStorageInfo disk(info.absolutePath());
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < bytes + 4096)
        return rt::errDiskFull;
    return rt::errPathFileAccess;
}

void removeFiles(const QStringList& files)
{
    for (const QString& f : files)
        if (!f.isEmpty())
            QFile::remove(f);
}

} // namespace

// The body work file is made at once; if that fails m_body is empty and booGenerarFichero returns
// false. The records file waits for the first declaration.
clsGestor_XML::clsGestor_XML()
{
    strKDVNET = rt::folders::join(rt::folders::data(), QStringLiteral("KDVNET.TXT"));
    m_body = clsFicTemporal().strCrear();
}

clsGestor_XML::~clsGestor_XML()
{
    if (!m_body.isEmpty())
        QFile::remove(m_body);
    if (!m_records.isEmpty())
        QFile::remove(m_records);
}

// Names are stored and sought in upper case. The pointer leads into m_sections, so do not hold it
// across a further booCargarFormato.
const std::vector<clsCampo_XML>* clsGestor_XML::seccion(const QString& name) const
{
    auto it = m_sections.constFind(name.toUpper());
    return it == m_sections.constEnd() ? nullptr : &it.value();
}

bool clsGestor_XML::booCargarFormato(const QString& p_strNF)
{
    QString current;
    std::vector<clsCampo_XML> elements;
    // Lines of a section must stand together: a name that comes back after another section is a
    // duplicate key, and the error ends the load. A section with an empty name, as an empty line
    // makes, is passed over.
    auto store = [&] {
        if (current.isEmpty())
            return;
        if (m_sections.contains(current.toUpper()))
            rt::throwError(rt::errDuplicateKey, rt::errorDescription(rt::errDuplicateKey));
        m_sections.insert(current.toUpper(), elements);
    };
    bool started = false;
    const bool ok = rt::trap(QStringLiteral("Cargar formatos"), [&] {
        QFile file(p_strNF);
        if (p_strNF.isEmpty() || !file.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound));
        rt::LineReader reader(file);
        QString line;
        while (reader.next(line)) {
            QStringList items;
            if (!rt::trap(QStringLiteral("DescomponerRegistro"), [&] { items = eout::xml::layoutItems(line); }))
                continue;
            if (!started || items.at(0) != current) {
                if (started)
                    store();
                started = true;
                current = items.at(0);
                elements.clear();
            }
            clsCampo_XML e;
            // If a conversion fails, the element is still added with the fields set up to then,
            // and the rest of the layout goes on loading.
            rt::trap(QStringLiteral("Agregar Elemento Formato"), [&] {
                e.strNombre = items.at(1);
                e.lngContador = lngPAN_MEM(items.at(2));
                e.strVDefecto = items.at(3);
                e.strObjeto = items.at(4);
                e.strPropiedad = items.at(5);
                e.booTratable = strPAN_MEM_Boolean(items.at(6)) == QLatin1String("True");
                e.booImprimible = strPAN_MEM_Boolean(items.at(7)) == QLatin1String("True");
                e.strFTO_XML = items.at(8);
                e.lngLongitud = lngPAN_MEM(items.at(9));
            });
            elements.push_back(e);
        }
        if (started) {
            // Cleared before the store, so that the attempt after the trap is made only when
            // reading broke off earlier, not for a last section that failed here.
            started = false;
            store();
        }
    });
    if (started)
        rt::ignoreErrors(store);  // after a failure the section being read is still kept
    return ok;
}

QStringList clsGestor_XML::sectionLines(const QString& name, const rt::Collection* data, bool fieldForm,
                                        const std::optional<QString>& digest)
{
    QStringList lines;
    const std::vector<clsCampo_XML>* elements = seccion(name);
    if (!elements)
        return lines;
    rt::trap(QStringLiteral("Generar sección"), [&] {
        // Read once per section, so that its date and time agree even when midnight passes between
        // the two elements.
        const QDateTime now = reloj ? reloj() : QDateTime::currentDateTime();
        for (const clsCampo_XML& e : *elements) {
            QString value;
            const QString& d = e.strVDefecto;
            // The order decides: V forces an empty value, any other default is written as it is,
            // even for FCREAC, HCREAC or HASH, and only then come the computed names and the data.
            // An element with lngContador 12 takes the item K_12.
            if (d == QLatin1String("V")) {
                value.clear();
            } else if (!d.isEmpty()) {
                value = d;
            } else if (e.strNombre == QLatin1String("FCREAC")) {
                value = now.toString(QStringLiteral("yyyyMMdd"));
            } else if (e.strNombre == QLatin1String("HCREAC")) {
                value = now.toString(QStringLiteral("HHmmss"));
            } else if (e.strNombre == QLatin1String("HASH")) {
                value = digest.value_or(QString());
            } else {
                const QString key = QStringLiteral("K_") + QString::number(e.lngContador);
                if (data && data->contains(key)) {
                    value = data->item(key).toText();
                } else if (!booDesarrollo) {
                    rt::showBox(QStringLiteral("Elemento no tratado:") + e.strNombre, rt::BoxKind::Information,
                                QStringLiteral("Generar Sección"));
                }
            }
            rt::trap(QStringLiteral("Formar linea XML"), [&] {
                // The filing service reads names, values and records as they stand, by
                // position: nothing is escaped.
                const QString text = eout::xml::blankControls(value);
                // Only the test is trimmed: a value of nothing but blanks gives a self-closing
                // element, any other keeps its outer blanks.
                const bool empty = rt::trim(text).isEmpty();
                if (fieldForm) {
                    const QString open = QStringLiteral("CMP ID='") + e.strNombre
                        + QStringLiteral("' IMP='") + (e.booImprimible ? "S" : "N") + QStringLiteral("' PRC='")
                        + (e.booTratable ? "S" : "N") + QStringLiteral("'");
                    lines << (empty ? "<" + open + " />" : "<" + open + ">" + text + "</CMP>");
                } else {
                    lines << (empty ? "<" + e.strNombre + " />"
                                    : "<" + e.strNombre + ">" + text + "</" + e.strNombre + ">");
                }
            });
        }
    });
    return lines;
}

bool clsGestor_XML::writeSection(Output& out, const QString& name, const rt::Collection* data, bool fieldForm,
                                 const std::optional<QString>& digest)
{
    // A section not in the layout gives no lines, yet its opening and closing tags are still
    // written.
    const QStringList lines = sectionLines(name, data, fieldForm, digest);
    bool ok = true;
    rt::trap(QStringLiteral("Escribir sección"), [&] {
        const QString tag = tagOf(name);
        ok = out.line("<" + tag + ">");
        for (const QString& l : lines)
            ok = ok && out.line(l);
        ok = ok && out.line("</" + tag + ">");
    });
    return ok && out.ok();
}

void clsGestor_XML::AddDeclaracion(const rt::Collection& p_Datos, const QStringList& p_colPDF,
                                   bool p_booPresentador)
{
    int i = 0;
    AddDeclaracionPorRegistros(
        p_Datos,
        [&](QString& registro) {
            if (i >= p_colPDF.size())
                return false;
            registro = p_colPDF.at(i++);
            return true;
        },
        p_booPresentador);
}

void clsGestor_XML::AddDeclaracionPorRegistros(const rt::Collection& p_Datos,
                                               const std::function<bool(QString&)>& p_siguienteRegistro,
                                               bool p_booPresentador)
{
    const bool ok = rt::trap(QStringLiteral("Añadir declaración"), [&] {
        Output body(m_body);
        // With a presenter the first block is number 0 and stands for it; otherwise numbers start
        // at 1. Three blocks give 0, 1, 2 or 1, 2, 3. booGenerarFichero works the numbers out
        // again, so every call must get the same flag.
        const int k = int(m_blocks.size()) + (p_booPresentador ? 0 : 1);
        bool written = body.line(QStringLiteral("<DECLAR NAME='%1'>").arg(k));
        written = writeSection(body, QStringLiteral("RI"), &p_Datos, false) && written;
        written = writeSection(body, strNomRegistroP, &p_Datos, true) && written;
        written = body.line(QStringLiteral("</DECLAR>")) && written;
        written = body.close() && written;
        if (!written)
            m_bodyFailed = true;
    });
    if (!ok)
        m_bodyFailed = true;
    // The records go to their work file as they come; only where they lie is kept.
    Bloque bloque;
    const bool copied = rt::trap(QStringLiteral("Añadir declaración"), [&] {
        if (m_records.isEmpty())
            m_records = clsFicTemporal().strCrear();
        Output out(m_records);
        // Both ends start equal, so a block without records is an empty range; hasta is measured
        // again after the close, when buffered bytes have reached the file.
        bloque.desde = bloque.hasta = out.size();
        bool written = out.ok();
        int j = 0;
        QString registro;
        // The callback fills registro and returns false at the end; it is no longer asked after a
        // failed write. The order number starts again at 1 in each block.
        while (written && p_siguienteRegistro(registro))
            written = out.line(QStringLiteral("<SUBREG ORDEN='%1'>").arg(++j) + eout::xml::blankControls(registro) +
                               QStringLiteral("</SUBREG>"));
        written = out.close() && written;
        bloque.hasta = QFileInfo(m_records).size();
        if (!written)
            m_bodyFailed = true;
    });
    if (!copied)
        m_bodyFailed = true;
    // Added even after a failure, which keeps the numbering of later blocks.
    m_blocks.push_back(bloque);
}

bool clsGestor_XML::booGenerarFichero(const QString& p_strFichero, const rt::Collection& p_colDatos,
                                      bool p_booPresentador)
{
    if (qint64(m_blocks.size()) > lngMaxDeclaraciones) {
        strCodigoError = QStringLiteral("E1");
        QFile::remove(m_body);
        if (!m_records.isEmpty())
            QFile::remove(m_records);
        return false;
    }
    // A block that was not written whole would give a truncated file a valid digest.
    bool ok = !m_bodyFailed && !m_body.isEmpty();
    QStringList workFiles{m_body, m_records};
    const QString content = clsFicTemporal().strCrear();
    workFiles << content;
    const bool ran = rt::trap(QStringLiteral("Generar fichero"), [&] {
        if (!ok)
            return;
        {
            // The inner scopes see to it that the file is closed before appendFile or envelope
            // opens it by name.
            Output out(content);
            ok = writeSection(out, QStringLiteral("R0"), &p_colDatos, false);
            // The presenter is not counted as a declaration: three blocks with one give 2.
            const int n = int(m_blocks.size()) - (p_booPresentador ? 1 : 0);
            ok = out.line(QStringLiteral("<RD NUMERO='%1'>").arg(n)) && ok;
            ok = out.close() && ok;
        }
        if (!ok || !eout::xml::appendFile(content, m_body)) {
            ok = false;
            return;
        }
        {
            Output out(content);
            ok = out.line(QStringLiteral("</RD>")) && out.line(QStringLiteral("<DATOS>"));
            QFile registros(m_records);
            // Without blocks no records file was made, so it is opened only when there are some.
            if (ok && !m_blocks.empty() && !registros.open(QIODevice::ReadOnly))
                ok = false;
            for (std::size_t i = 0; ok && i < m_blocks.size(); ++i) {
                const int name = int(i) + (p_booPresentador ? 0 : 1);
                ok = out.line(QStringLiteral("<REG NAME='%1'>").arg(name));
                // The block's record lines, copied as they were written.
                ok = ok && registros.seek(m_blocks[i].desde);
                for (qint64 resto = m_blocks[i].hasta - m_blocks[i].desde; ok && resto > 0;) {
                    // Copied as bytes, as the lines are already in the file's code page. An empty
                    // read while bytes remain is a failure; otherwise resto would not shrink and
                    // the loop would not end.
                    const QByteArray trozo = registros.read(std::min<qint64>(resto, 1 << 16));
                    ok = !trozo.isEmpty() && out.bytes(trozo);
                    resto -= trozo.size();
                }
                ok = ok && out.line(QStringLiteral("</REG>"));
            }
            // No line end here, so the digest covers the content up to this tag; envelope() adds
            // the line end before its own closing tag.
            ok = ok && out.line(QStringLiteral("</DATOS>"), false);
            ok = out.close() && ok;
        }
        if (ok)
            ok = envelope(content, p_strFichero, workFiles);
    });
    ok = ok && ran;
    // Runs on success and failure alike, and the cleared names make another generation with this
    // object return false.
    removeFiles(workFiles);
    m_body.clear();
    m_records.clear();
    return ok;
}

bool clsGestor_XML::envelope(const QString& content, const QString& output, QStringList& workFiles)
{
    bool ok = true;
    const bool ran = rt::trap(QStringLiteral("Crear fichero"), [&] {
        // The digest comes first because the RC section, written ahead of the content, takes it
        // for its HASH element.
        QString digest;
        {
            clsKdvMD5 kdv;
            kdv.booUtilizarTemporal(true);
            if (kdv.booCodificarFichero(content)) {
                digest = kdv.strMD5();
                workFiles << kdv.strFicheroCodificado();
            } else {
                rt::showBox(QStringLiteral("Error al generar el MD5"), rt::BoxKind::Critical,
                            QStringLiteral("Generar fichero"));
                ok = false;
            }
        }
        if (ok) {
            const QString env = clsFicTemporal().strCrear();
            // Each work file joins the list as soon as it has a name, so a failure further on
            // still leads to its deletion by booGenerarFichero.
            workFiles << env;
            {
                Output out(env);
                ok = out.line(QStringLiteral("<ENVIO>"));
                ok = ok && writeSection(out, QStringLiteral("RC"), nullptr, false, digest);
                ok = out.close() && ok;
            }
            ok = ok && eout::xml::appendFile(env, content);
            if (ok) {
                Output out(env);
                ok = out.line(QString()) && out.line(QStringLiteral("</ENVIO>"));
                ok = out.close() && ok;
            }
            if (ok) {
                rt::copyReplacing(env, strKDVNET);  // a failing copy is not the archive's concern
                // Packed into a work file first: the Internet file of that name is replaced only
                // by a whole archive within the size limit, and stays as it was otherwise.
                const QString packed = clsFicTemporal().strCrear();
                workFiles << packed;
                clsCompresorZip zip;
                zip.AddFile(env);
                if (!zip.booComprimir(packed)) {
                    rt::showBox(QStringLiteral("Error al comprimir fichero"), rt::BoxKind::Information,
                                QStringLiteral("Crear Fichero"));
                    ok = false;
                } else if (QFileInfo(packed).size() > lngMaxTamaño) {
                    // The limit applies to the packed size; an archive of exactly lngMaxTamaño
                    // bytes passes.
                    strCodigoError = QStringLiteral("E2");
                    ok = false;
                } else if (!rt::copyReplacing(packed, output)) {
                    rt::showBox(rt::errorDescription(writeFailure(output, QFileInfo(packed).size())) +
                                    QStringLiteral(": ") + output,
                                rt::BoxKind::Information, QStringLiteral("Crear Fichero"));
                    ok = false;
                }
            }
        }
    });
    return ok && ran;
}
