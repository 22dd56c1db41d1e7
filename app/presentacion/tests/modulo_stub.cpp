// Stands in for the print module in tests: records its arguments, copies a chosen text into
// the error file its parameter file names, then ends with a chosen exit status or signal.
// Environment: STUB_REGISTRO (file receiving one argument per line), STUB_ERRORES (file whose
// bytes become the error file), STUB_SALIDA (exit status), STUB_SENAL (non-empty: kill itself).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <csignal>
#include <cstdlib>

int main(int argc, char** argv)
{
    const QByteArray registro = qgetenv("STUB_REGISTRO");
    if (!registro.isEmpty()) {
        QFile f(QString::fromLocal8Bit(registro));
        if (f.open(QIODevice::WriteOnly))
            for (int i = 1; i < argc; ++i)
                f.write(QByteArray(argv[i]) + '\n');
    }
    QString errores;
    if (argc > 1) {
        QFile par(QString::fromLocal8Bit(argv[1]));
        if (par.open(QIODevice::ReadOnly))
            for (const QByteArray& l : par.readAll().split('\n'))
                if (l.trimmed().startsWith("FICHEROERRORES="))
                    errores = QString::fromLatin1(l.trimmed().mid(15));  // Windows-1252 text
    }
    const QByteArray origen = qgetenv("STUB_ERRORES");
    if (!errores.isEmpty() && !origen.isEmpty()) {
        QFile in(QString::fromLocal8Bit(origen));
        QFile out(errores);
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(in.readAll());
    }
    if (!qgetenv("STUB_SENAL").isEmpty())
        std::raise(SIGKILL);
    return std::atoi(qgetenv("STUB_SALIDA").constData());
}
