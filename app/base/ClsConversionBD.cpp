#include "ClsConversionBD.h"

#include "BFG_FIC.h"
#include "clsFicheroTemporal.h"
#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <vector>
#include <system_error>

namespace {

void aviso(const QString& texto)
{
    rt::showBox(texto, rt::BoxKind::Information, QString());
}

QString literal(const QString& texto)
{
    QString t = texto;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// Puts the finished file in the destination's place with the destination's permission bits: a
// rename where both lie on one file system, else a copy.
bool booReemplazar(const QString& temporal, const QString& destino)
{
    if (!rt::giveReplacementMode(temporal, destino))
        return false;
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temporal).toStdString(), QFile::encodeName(destino).toStdString(), ec);
    if (!ec)
        return true;
    return booCopiarFichero(temporal, destino);
}

// What the data layer keeps beside a database it opens: those of these files that a piece of
// work made beside it go again at its end.
class Companeros {
public:
    explicit Companeros(const QString& bd)
    {
        for (const char* sufijo : {".lck", "-wal", "-shm", "-journal"})
            if (!QFile::exists(bd + QLatin1String(sufijo)))
                m_nuevos << bd + QLatin1String(sufijo);
    }
    ~Companeros()
    {
        for (const QString& f : std::as_const(m_nuevos))
            QFile::remove(f);
    }

private:
    QStringList m_nuevos;
};

} // namespace

void ClsConversionBD::AgregarTablasNuevas(const QString& p_strConsulta)
{
    rt::trap(QStringLiteral("Agregar Consultas Nuevas"), [&] {
        if (!p_strConsulta.isEmpty())
            m_colTablasNuevas.append(p_strConsulta);
    });
}

void ClsConversionBD::AgregarTablas(const QString& p_strTabla)
{
    rt::trap(QStringLiteral("Agregar Tablas"), [&] {
        if (!p_strTabla.isEmpty())
            m_colTablas.append(p_strTabla);
    });
}

bool ClsConversionBD::booEsNuevaVersion(const QString& p_strBDVersionAnterior, const QString& p_strBDNuevaVersion)
{
    if (p_strBDVersionAnterior.isEmpty()) {
        aviso(QStringLiteral("Debe establecer el parametro 'strVersionAnterior'."));
        return false;
    }
    if (p_strBDNuevaVersion.isEmpty()) {
        aviso(QStringLiteral("Debe establecer el parametro 'strVersionActual'."));
        return false;
    }
    bool resultado = true;
    try {
        auto anterior = db::Database::open(p_strBDVersionAnterior, false, true);
        auto nueva = db::Database::open(p_strBDNuevaVersion, false, true);
        for (const QString& tabla : m_colTablasNuevas) {
            if (!anterior->hasTable(tabla))
                return false;
            auto rs = nueva->openRecordset(QStringLiteral("SELECT MAX(NUMERO) FROM T_VERSION"));
            if (rs->recordCount() == 0 || rs->value(0).isNull())
                rt::throwError(94, QStringLiteral("Uso no válido de Null"));
            const double maximo = rs->value(0).toDouble();
            if (maximo < -32768 || maximo > 32767)
                rt::throwError(rt::errOverflow);
            const int n = int(maximo);
            auto filas = anterior->openRecordset(QStringLiteral("SELECT * FROM T_VERSION WHERE NUMERO = ") +
                                                 QString::number(n));
            if (filas->recordCount() == 0)
                return false;
        }
    } catch (const rt::RuntimeError& e) {
        if (e.number() != db::errItemNotFound && e.number() != db::errTooFewParameters)
            rt::showCaughtError(QStringLiteral("Nueva Versión"));
        resultado = false;
    } catch (...) {
        rt::showCaughtError(QStringLiteral("Nueva Versión"));
        resultado = false;
    }
    return resultado;
}

bool ClsConversionBD::booTranspasarDatos(const QString& p_strBD_Origen, const QString& p_strBD_Destino,
                                         bool& p_booComprobarVersion)
{
    if (p_strBD_Origen.isEmpty()) {
        aviso(QStringLiteral("Debe establecer el parametro 'strBD_Origen'."));
        return false;
    }
    if (p_strBD_Destino.isEmpty()) {
        aviso(QStringLiteral("Debe establecer el parametro 'strBD_Destino'."));
        return false;
    }
    bool ok = false;
    QString temporal;
    // The destination's folder is held while the temporary copy is there: no cleaning of what
    // a stopped run left takes it meanwhile.
    rt::FolderHold sujecion(QFileInfo(p_strBD_Destino).absolutePath());
    rt::trap(QStringLiteral("Transpasar Datos"), [&] {
        // A source of the current design is taken as it is; it too goes through the
        // temporary, so that the destination is never half overwritten.
        const bool tal = p_booComprobarVersion && booEsNuevaVersion(p_strBD_Origen, StrBDVacia);
        {
            // Built beside the destination, so that it replaces the destination in one step.
            clsFicheroTemporal fichero;
            temporal = fichero.strCrear(strExtraerRuta(p_strBD_Destino));
        }
        if (temporal.isEmpty())
            return;
        if (!booCopiarFichero(tal ? p_strBD_Origen : StrBDVacia, temporal))
            return;
        QFile::setPermissions(temporal, QFile::permissions(temporal) | QFile::WriteOwner);
        if (!tal && !booCopiarRegistrosTablas(p_strBD_Origen, temporal))
            return;
        ok = booReemplazar(temporal, p_strBD_Destino);
    });
    // The temporary copy holds the user's data: it goes whatever happened.
    if (!temporal.isEmpty())
        BorrarFicheroTemporal(temporal);
    return ok;
}

bool ClsConversionBD::booCopiarRegistrosTablas(const QString& origen, const QString& destino)
{
    bool ok = true;
    rt::trap(QStringLiteral("Copia Registro de Tablas"), [&] {
        ok = false;
        if (destino.isEmpty())
            return;
        // Every table is emptied, then every table filled, in the order given. The source is
        // only read: its rows are appended from the destination's side, so the source file is
        // never opened for writing.
        auto d = db::Database::open(destino, false, false);
        for (const QString& tabla : m_colTablas)
            d->execute(QStringLiteral("DELETE * FROM [") + tabla + u']');
        if (!origen.isEmpty()) {
            // Columns go by name, whatever their order in either design; a column of the
            // current design that the source lacks takes its default. A table the source
            // lacks makes its append fail.
            auto o = db::Database::open(origen, false, true);
            std::vector<QStringList> columnas;
            for (const QString& tabla : m_colTablas)
                columnas.push_back(o->hasTable(tabla) ? o->fieldNames(tabla) : QStringList());
            o->close();
            for (std::size_t i = 0; i < std::size_t(m_colTablas.size()); ++i) {
                const QString& tabla = m_colTablas[qsizetype(i)];
                QStringList comunes;
                for (const QString& c : d->fieldNames(tabla))
                    if (columnas[i].contains(c, Qt::CaseInsensitive))
                        comunes << u'[' + c + u']';
                const QString lista = comunes.join(u", ");
                d->execute(QStringLiteral("INSERT INTO [") + tabla +
                           (comunes.isEmpty() ? QStringLiteral("] SELECT *")
                                              : QStringLiteral("] (") + lista + QStringLiteral(") SELECT ") + lista) +
                           QStringLiteral(" FROM [") + tabla + QStringLiteral("] IN ") + literal(origen));
            }
        }
        d->close();
        ok = true;
    });
    return ok;
}

bool ClsConversionBD::booComprobarOrigen(const QString& p_strBD) const
{
    const Companeros companeros(p_strBD);
    bool ok = false;
    rt::ignoreErrors([&] {
        auto bd = db::Database::open(p_strBD, false, true);
        ok = bd->isIntact();
        for (const QString& tabla : m_colTablas)
            ok = ok && bd->hasTable(tabla);
        bd->close();
    });
    return ok;
}

bool ClsConversionBD::booPonerAlDia(const QString& p_strBD)
{
    const Companeros companeros(p_strBD);
    if (booEsNuevaVersion(p_strBD, StrBDVacia))
        return true;
    bool comprobar = false;
    return booTranspasarDatos(p_strBD, p_strBD, comprobar);
}

void ClsConversionBD::BorrarFicheroTemporal(const QString& ruta)
{
    rt::ignoreErrors([&] {
        QFile::remove(ruta);
        // What the data layer keeps beside a database it opened.
        for (const char* sufijo : {".lck", "-wal", "-shm", "-journal"})
            QFile::remove(ruta + QLatin1String(sufijo));
    });
}
