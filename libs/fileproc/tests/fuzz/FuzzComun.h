#pragma once
// What both fuzz targets share: boxes that answer without anyone looking, and the fuzzer's
// bytes written as a file in a scratch folder.
#include "runtime/MessageBox.h"

#include <QFile>
#include <QString>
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

} // namespace fuzz
