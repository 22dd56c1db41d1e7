#pragma once
// Copies the diskette filing file onto the destination drive in volumes that fit on
// 1.44 MB diskettes, asking for each new diskette on the diskette drives.
// On this system a drive is a folder: a drive letter ("A:") maps to a folder through the
// [Unidades] section of Unidades.ini in the user's configuration folder; anything else is
// taken as a folder path itself.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QFontMetrics;
class QFile;
class QLabel;
class QPushButton;

namespace GesMI { class clsGestorMensajes; }
namespace GesPro { class clsGestorProgreso; }

namespace GesSalDat {

// Drive letters and the folders that stand for them.
struct Unidades {
    // Entries for the drive list: "A: (folder)", in letter order; at least A: and B:.
    static QStringList lista();
    // The folder of a drive: a letter drive through the setting (default
    // ~/Disquetes/<letter>), any other text as a folder path.
    static QString carpeta(const QString& p_strUnidad);
    static QString ficheroAjustes();
};

class frmSeleccionarUnidad : public QDialog {
    Q_OBJECT
public:
    explicit frmSeleccionarUnidad(QWidget* parent = nullptr);
    ~frmSeleccionarUnidad() override;
    bool booAceptado = false;
    QLabel* lblTotalDiscos = nullptr;
    QComboBox* cboUnidad = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    static QString textoDisenoTotalDiscos() { return QStringLiteral("1.44 MB Diskette 1/"); }
    // What the drive box shows of an entry in `p_intAncho` pixels: the entry itself when it
    // fits, else its letter and the end of its folder.
    static QString textoVisto(const QString& p_strEntrada, const QFontMetrics& p_Medida, int p_intAncho);
    // What the drive box shows of the chosen entry.
    QString unidadVista() const;
    void cmdAceptar_Click();
    void cmdCancelar_Click();
};

// Places a window above all others without moving or resizing it.
void PonerSiempreEncima(QWidget* p_Ventana);

class clsFicherosSalida {
public:
    virtual ~clsFicherosSalida();

    GesMI::clsGestorMensajes* m_GestorMensajes = nullptr;
    GesPro::clsGestorProgreso* m_GestorProgreso = nullptr;
    QString strFicheroDisco;
    QString strFicheroSalida;
    std::int16_t intFicheroDisco = 0;
    QString strIdioma;
    bool BooAceptar = false;

    bool booMostrar(std::int16_t& p_intTotalDiscos, const QString& p_strUnidad = QString());

    // With booPonerAlFinal the volumes booMostrar writes wait beside the drive's earlier ones
    // (which stay as they are) until booPonerVolumenes puts them in their place, once the
    // caller's whole run has succeeded; DescartarVolumenes, or the end of the object, removes
    // them and the drive keeps its earlier set. Without it they take their place at once.
    bool booPonerAlFinal = false;
    // True when the volumes waiting took the earlier ones' place (or none were waiting); a
    // failure offers Retry/Cancel in the drive's box and, cancelled, leaves them waiting.
    bool booPonerVolumenes();
    void DescartarVolumenes();

    static constexpr qint64 kTamanoVolumen = 1400000;
    static constexpr int kLongitudRegistro = 250;

    // How the drive window is shown modally (tests replace it to act as the user).
    std::function<void(frmSeleccionarUnidad&)> mostrarVentana;

protected:
    // Copies one volume to its destination; 0 or the runtime error number of the failure
    // (61 disk full, 71 not ready, 76 path not found). Tests override it to inject failures.
    virtual int copiarVolumen(const QString& p_strOrigen, const QString& p_strDestino);
    // Opens the filing file for reading; 0 or the runtime error number of the failure.
    // Tests override it to inject failures.
    virtual int abrirFicheroDisco(QFile& p_Fichero);

private:
    // A volume of the run written whole beside the drive's earlier volumes, and where it goes.
    struct VolumenEscrito {
        QString trabajo, destino;
        unsigned modo = 0;   // the bits of the volume it replaces, or a new file's
        int fd = -1;         // holds the work file while the run lives
        bool puesto = false;
    };
    bool booGenerarFicheros(const QString& p_strUnidad, std::int16_t p_intDiscos, qint64 p_lngTamano);
    // True for a volume name of the output file: the bare name or name.NNN.
    bool booEsVolumen(const QString& p_strNombre) const;
    // The run's volumes take the place of the earlier ones in the drive's folder; 0 or the
    // runtime error number of the failure.
    int ponerVolumenes(const QString& p_strCarpeta, std::vector<VolumenEscrito>& p_Volumenes) const;
    // Removes the work files of the volumes not put in place and lets go of all of them.
    static void soltarVolumenes(std::vector<VolumenEscrito>& p_Volumenes);
    bool booPedirDisco(const QString& p_strUnidad);
    static bool booExisteFichero(const QString& p_strRuta);
    QString strDestino(const QString& p_strUnidad, int p_intVolumen, qint64 p_lngTamano) const;
    QString mensaje(const QString& p_strCodigo) const;
    void progreso(int p_intVolumen, std::int16_t p_intDiscos, const QString& p_strMensaje300,
                  const QString& p_strDestino);
    // Runs one step, offering Retry/Cancel on failure; false after Cancel. A step on the
    // destination names the drive with the message of its failure; one on the temporary
    // folder or the filing file names that folder or file with the failure's description.
    bool paso(const QString& p_strLugar, bool p_booDestino, const std::function<int()>& p_Paso);

    // The volumes written and waiting (booPonerAlFinal), the drive and the folder they go to.
    std::vector<VolumenEscrito> m_Pendientes;
    QString m_strUnidadPendiente;
    QString m_strCarpetaPendiente;
};

} // namespace GesSalDat
