// Leaks of the zip layer under LeakSanitizer, with the program's own suppressions:
//   zip_fugas propia   opens a plain entry and never closes it: that leak must be reported;
//   zip_fugas libzip   unpacks with a password an entry of a method libzip cannot decrypt and
//                      an entry encrypted under another password: nothing may be reported.
#include "Zip.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <zip.h>

namespace {

// An archive of one deflated entry, encrypted under `password` when one is given.
bool crear(const QString& path, const char* password)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    static const char datos[] = "hola hola hola hola hola hola hola hola";
    const zip_int64_t i = zip_file_add(z, "A.TXT", zip_source_buffer(z, datos, sizeof datos - 1, 0), 0);
    if (i < 0 || (password && zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, password) < 0)) {
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

// Marks every entry as under strong encryption, a method libzip cannot decrypt.
bool cifradoFuerte(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray b = f.readAll();
    for (const auto& [firma, desplazamiento] : {std::pair{QByteArray("PK\x03\x04", 4), 6}, std::pair{QByteArray("PK\x01\x02", 4), 8}})
        for (qsizetype i = 0; (i = b.indexOf(firma, i)) >= 0; i += 4)
            b[i + desplazamiento] = char(b[i + desplazamiento] | 0x41);
    return f.seek(0) && f.write(b) == b.size();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("A.ZIP");
    if (argc < 2 || !dir.isValid())
        return 2;
    if (std::strcmp(argv[1], "propia") == 0) {
        if (!crear(zip, nullptr))
            return 2;
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &err);
        zip_file_t* abierta = z ? zip_fopen_index(z, 0, 0) : nullptr;
        std::printf("entrada abierta: %s\n", abierta ? "sí" : "no");
        zip_discard(z);
        return abierta ? 0 : 2;
    }
    if (std::strcmp(argv[1], "libzip") == 0) {
        if (!crear(zip, "otra") || eout::zip::extractAll(zip, QStringLiteral("clave"), dir.filePath("a")) == 0)
            return 2;
        if (!crear(zip, nullptr) || !cifradoFuerte(zip)
            || eout::zip::extractAll(zip, QStringLiteral("clave"), dir.filePath("b")) == 0)
            return 2;
        return 0;
    }
    return 2;
}
