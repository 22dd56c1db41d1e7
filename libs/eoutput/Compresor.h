#pragma once
// Whole-file compression in the data-compression-library format, and the temporary work
// files of the electronic output (all named "KDV..." in the temporary folder).
#include <QString>

class clsCompresorPkware {
public:
    // Expands the compressed file sSource into sDestiny; true on success. With lngMaximo of
    // 0 or more, an expansion that passes that many bytes stops there and fails.
    bool bPKWExtract(const QString& sSource, const QString& sDestiny, qint64 lngMaximo = -1);
    // Compresses the file sSource into sDestiny (dictionary 4096, text mode); true on success.
    // The destination is created first, so it exists (empty) even when the source is missing.
    bool bPKWCompress(const QString& sSource, const QString& sDestiny);
};

class clsFicTemporal {
public:
    // The temporary folder with its trailing "/", or "" on failure.
    QString strGetTempPath();
    // The full path of a new, empty, unique file "KDV..." in the temporary folder, or "".
    // Nothing here deletes it: whoever asked for it removes it.
    QString strCrear();
};
