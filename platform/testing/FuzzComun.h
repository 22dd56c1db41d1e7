#pragma once
// What the fuzz targets share: boxes that answer without anyone looking, the fuzzer's bytes
// written as a file in a scratch folder, an input cut into several files, and the program's
// own definition files written as it ships them.
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

namespace fuzz {

class SinCajas : public rt::BoxService {
public:
    rt::BoxAnswer show(const rt::Box&) override { return rt::BoxAnswer::Ok; }
};

// Installs the silent boxes once and answers the scratch folder of the run.
inline const QTemporaryDir& preparar()
{
    static const bool instaladas = [] {
        rt::installBoxes(std::make_shared<SinCajas>());
        return true;
    }();
    (void)instaladas;
    static QTemporaryDir raiz;
    return raiz;
}

// Writes the input as `nombre` in the scratch folder; empty when it cannot be written.
inline QString escribir(const QString& nombre, const std::uint8_t* data, std::size_t size)
{
    const QString ruta = preparar().path() + u'/' + nombre;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    return ruta;
}

// The input cut at each line "@@@" into at most `cuantas` pieces (the last keeps the rest);
// pieces not present are empty.
inline QList<QByteArray> partes(const std::uint8_t* data, std::size_t size, int cuantas)
{
    QByteArray todo(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> r;
    while (r.size() < cuantas - 1) {
        const qsizetype i = todo.indexOf("\n@@@\n");
        if (i < 0)
            break;
        r << todo.left(i + 1);
        todo.remove(0, i + 5);
    }
    r << todo;
    while (r.size() < cuantas)
        r << QByteArray();
    return r;
}

// Writes the bytes as `nombre` in the scratch folder; empty when it cannot be written.
inline QString escribir(const QString& nombre, const QByteArray& bytes)
{
    return escribir(nombre, reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

// A definition file of the source tree (UTF-8) written to `destino` in Windows-1252, as the
// program ships it.
inline bool copiarDefinicion(const QString& origen, const QString& destino)
{
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString texto = QString::fromUtf8(f.readAll());
    texto.remove(u'\r');
    QStringList l = texto.split(u'\n');
    if (!l.isEmpty() && l.back().isEmpty())
        l.removeLast();
    return rt::writeLines(destino, l);
}

} // namespace fuzz
