#pragma once
// A backup file taken apart into its stored members and put together again, for tests that
// build damaged or old-style backups.
#include "Dcl.h"
#include "clsGestorCopiaSeguridad.h"

#include <QByteArray>
#include <vector>

namespace kdv_test {

struct Miembro {
    clsGestorCopiaSeguridad::Cabecera cabecera;
    QByteArray comprimido;
    QByteArray expandido() const
    {
        QByteArray salida;
        return dcl::explode(comprimido, salida) == 0 ? salida : QByteArray();
    }
    void cambiar(const QByteArray& expandido)
    {
        comprimido = dcl::implode(expandido, dcl::Mode::Binary, 4096);
        cabecera.tamcomp = QString::number(comprimido.size());
        cabecera.tamorig = QString::number(expandido.size());
    }
};

// Where the stored files of a well-formed backup end.
inline qsizetype finMiembros(const QByteArray& kdv)
{
    const int n = kdv.mid(112, 6).trimmed().toInt();
    qsizetype fin = kdv.left(10).trimmed().toLongLong();
    for (int i = 0; i < n; ++i)
        fin += kdv.mid(120 + 65 * i + 45, 9).trimmed().toLongLong();
    return fin;
}

// What follows the last stored file (the digest block).
inline QByteArray cola(const QByteArray& kdv) { return kdv.mid(finMiembros(kdv)); }

// The members of a well-formed backup, in file order.
inline std::vector<Miembro> miembros(const QByteArray& kdv)
{
    std::vector<Miembro> m;
    const int n = kdv.mid(112, 6).trimmed().toInt();
    qsizetype cuerpo = kdv.left(10).trimmed().toLongLong();
    for (int i = 0; i < n; ++i) {
        const QByteArray l = kdv.mid(120 + 65 * i, 63);
        Miembro x{{QString::fromLatin1(l.left(30)), QString::fromLatin1(l.mid(30, 15)), QString::fromLatin1(l.mid(45, 9)),
                   QString::fromLatin1(l.mid(54, 9))},
                  {}};
        const qsizetype tam = x.cabecera.tamcomp.trimmed().toLongLong();
        x.comprimido = kdv.mid(cuerpo, tam);
        cuerpo += tam;
        m.push_back(x);
    }
    return m;
}

// A backup of these members under `clave`, `comentario` as the header's comment and `despues`
// after the last member.
inline QByteArray montar(const std::vector<Miembro>& m, const QString& comentario, const QByteArray& despues = {},
                         const QString& clave = QStringLiteral("COP_188_2003"))
{
    std::vector<clsGestorCopiaSeguridad::Cabecera> c;
    QByteArray cuerpo;
    for (const Miembro& x : m) {
        c.push_back(x.cabecera);
        cuerpo += x.comprimido;
    }
    return clsGestorCopiaSeguridad::cabeceraFichero(clave, QDateTime(QDate(2004, 2, 7), QTime(9, 5, 3)), int(c.size()),
                                                    c, comentario)
           + cuerpo + despues;
}

// The members of the earlier layout: these, then the digest lines (the block after the last
// stored file, without its first line) as one more member named RESUMEN.SHA256. Put together
// with the comment kComentarioResumen.
inline std::vector<Miembro> conResumen(std::vector<Miembro> m, const QByteArray& cola)
{
    Miembro r{{QString(30, ' '), clsGestorCopiaSeguridad::kNombreResumen.leftJustified(15), {}, {}}, {}};
    r.cambiar(cola.mid(clsGestorCopiaSeguridad::kMarcaResumen.size()));
    m.push_back(r);
    return m;
}

} // namespace kdv_test
