#pragma once
// The backup manager: packs registered files into one backup file (".KDV": a fixed-width
// text header, then the files compressed back to back) and restores them from one.
//
// After the last compressed file a save writes the SHA-256 of each stored file, where a reader
// that takes the header's files one after the other never looks. A save writes the backup
// beside the chosen file and puts it in place only once it has been read back and every file
// expanded, checked against its digest and compared with its original, so a failed save leaves
// an older backup of that name as it was. A restore first expands every file into a work file in
// the base folder, checks its size against the header, its digest and the caller's check; a
// backup that fails any of them (a header or body cut short or out of its layout, a name with
// control characters) is refused as damaged and replaces nothing, and so is one holding a file
// that would land outside the base folder, by its name (absolute, with a parent-folder step or a
// backslash) or through a link (told with the file's name). Only then is each work file renamed
// over its target, after a safety copy under "_bak"; a file whose safety copy cannot be made is
// left untouched. A backup without digest (made before it existed) restores unchecked, after a
// box that says so; one of the earlier layout, whose digest is its last stored file
// RESUMEN.SHA256, restores checked.
//
// A restore shows its progress while it expands and checks, and the user may cancel it there:
// nothing has been replaced yet. Its cost grows with the stored files one by one. A disk that
// fills is told as such, naming the folder. The work files of a save or a restore hold their
// folder while it runs, so that a start or another restore removes only those a stopped run left
// (BorrarTrabajosDeRecuperacion).
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// One file filter of the restore window: pattern and its two descriptions.
struct ExtensionCopia {
    QString ext;
    QString cas;
    QString eus;
};

class ModeloAvance;

// The two windows the manager asks, as it uses them (modal; the answer is read afterwards), and
// the progress window of a restore.
class VentanasCopiaSeguridad {
public:
    struct Respuesta {
        bool booAceptar = false;
        QString strArchivoEscogido;
    };
    virtual ~VentanasCopiaSeguridad() = default;
    // Where to save: folder shown first and proposed name; the path ends in ".KDV".
    virtual Respuesta guardar(const QString& idioma, const QString& pathDefecto,
                              const QString& archivoDefecto) = 0;
    // Which backup to restore, with the confirmation that the current data will be replaced.
    virtual Respuesta elegir(const QString& idioma, const QString& pathDefecto,
                             const std::vector<ExtensionCopia>& extensiones) = 0;
    // The progress window of a restore, loaded (shown) with its title, its cancel button enabled
    // with that caption and its bar from 0 to `pasos`; the manager advances it, reads its cancel
    // flag and closes it. By default the window's rules alone, which draw nothing.
    virtual std::unique_ptr<ModeloAvance> avance(const QString& titulo, const QString& cancelar, std::int32_t pasos);

protected:
    static void prepararAvance(ModeloAvance& a, const QString& titulo, const QString& cancelar, std::int32_t pasos);
};

// The Qt windows F_GUARDAR and F_ELEGIR.
std::shared_ptr<VentanasCopiaSeguridad> ventanasCopiaQt();

class clsGestorCopiaSeguridad {
public:
    clsGestorCopiaSeguridad();
    explicit clsGestorCopiaSeguridad(std::shared_ptr<VentanasCopiaSeguridad> ventanas);

    QString strClave;
    QString strRuta;
    QString strModelo;
    std::int16_t intEjercicio = 0;
    QString strIdioma = QStringLiteral("C");

    bool booAgregarFichero(const QString& p_strSubRuta, const QString& p_strArchivo);
    bool booSalvar(QString& p_strFichero, bool& p_booCancelado);
    bool booRestaurar(bool& p_booCancelado);

    // The date and time written into a new backup (the current ones unless set).
    std::function<QDateTime()> reloj;
    // When set, checks each file a restore has expanded (given with the target whose place it
    // is to take) before any target is replaced, and may bring it up to date in place; false
    // means the backup is damaged: nothing is replaced, the user is told and the restore fails.
    std::function<bool(const QString& p_strExpandido, const QString& p_strDestino)> comprobarRestaurado;

    // One header as the save makes it or as read from a backup (fixed-width texts).
    struct Cabecera {
        QString subrutina;
        QString nombre;
        QString tamcomp;
        QString tamorig;
    };
    const std::vector<Cabecera>& cabeceras() const { return colCabeceras; }

    // "Copia Seguridad <model> <year>".
    QString strNombreArchivoDefecto() const;
    // The value trimmed, padded with blanks or cut to the width.
    static QString strAjustar(const QString& valor, int ancho);
    // The header bytes: line 1 (offset, key, date, time, comment, file count) and one line
    // per file.
    static QByteArray cabeceraFichero(const QString& clave, const QDateTime& momento, int ficheros,
                                      const std::vector<Cabecera>& cabeceras,
                                      const QString& comentario = QStringLiteral("Comentario"));
    // The digest block after the last stored file: this first line, then for each stored file
    // its SHA-256 in lower-case hexadecimal digits, two blanks, its sub-folder and name as the
    // header holds them (trimmed, joined with a backslash) and CR LF.
    static const QByteArray kMarcaResumen;
    // The earlier layout: the digest lines as one more stored file of this name, and this
    // comment in the header.
    static const QString kNombreResumen;
    static const QString kComentarioResumen;
    static bool esResumen(const Cabecera& c);

    // Texts of the restore's progress window and of the full disk.
    QString textoTituloAvance() const;
    QString textoDiscoLleno(const QString& carpeta) const;

private:
    struct Registro {
        QString subrutina;
        QString nombre;
    };

    QString rutaDestino(const QString& subrutina, const QString& nombre, bool* dentro);
    QString nombreEnCarpeta(const QString& carpeta, const QString& nombre);
    bool booRellenarCabeceras(const QString& sub, const QString& nombre, qint64 comp, qint64 orig);
    bool booAgregarFicheroBinario(const QString& cuerpo, const QString& parte);
    bool booCrearFichero(const QString& cuerpo, const QString& ruta);
    bool booConcatenarFicheros(const QString& ruta, const QString& cuerpo);
    bool booAgregarResumen(const QString& ruta, const QByteArray& lineas);
    bool booRecuperarCabeceras(const QString& ruta);
    bool booRecomponerFicheros(const QString& ruta, bool comparando);
    bool booDescomprimirFichero(const QString& destino, const QString& trabajo);
    QString copiaDeSeguridad(const QString& destino);
    void avisoDañada() const;
    bool booComprobarCopiaSeguridad(const QString& ruta);
    QString temporal();
    void borrarTemporales();
    QString texto(const char* cas, const char* eus) const;
    bool atrapar(const QString& titulo, const std::function<void()>& paso) const;

    std::shared_ptr<VentanasCopiaSeguridad> m_ventanas;
    std::vector<Registro> colFicheros;
    std::vector<Cabecera> colCabeceras;
    QStringList m_temporales;
    // Expanded files waiting beside their targets during a restore.
    QStringList m_trabajos;
    // The backup read has the earlier layout.
    bool m_booConResumen = false;
    // The header read is cut short or out of its layout.
    bool m_booDañada = false;
    // The user cancelled the restore in its progress window.
    bool m_booCancelado = false;
    // Each folder's entries by their case-folded names, listed once per operation.
    std::map<QString, QHash<QString, QString>> m_listados;
};
