/*
 * Checks an import file record by record and copies its records of types 1 and 2 to a destination,
 * stopping at the first rule that fails. leerDisposiciones turns the layout table into fields with
 * offsets, and posiciones looks up the needed ones once, so that the loop can cut slices from the
 * line by position. The records must come as one of type 1, one of type 8 and then those of type
 * 2. The summary kept from the first is compared at the end with totals gathered from the last.
 * The slices are views of the line buffer, which the next line overwrites.
 */
#include "SueloModulo.h"

#include "FuncConversionImportes.h"
#include "FormatModel.h"
#include "TextosHost.h"

#include "clsValNIF.h"

#include "runtime/Amount.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <string>

namespace escala {

namespace {

QByteArray recortar(QByteArray t)
{
    return t.trimmed();
}

// The blanks at both ends of a slice off, as a view.
QByteArrayView sinBlancos(QByteArrayView t)
{
    // Only spaces are dropped, not tabs. In a blank slice a reaches b and the view is empty.
    qsizetype a = 0, b = t.size();
    while (a < b && t[a] == ' ')
        ++a;
    while (b > a && t[b - 1] == ' ')
        --b;
    return t.sliced(a, b - a);
}

// Expects nothing but digits between the outer blanks: "00150 " gives 150 and a blank field 0.
std::int64_t entero(QByteArrayView t)
{
    std::int64_t v = 0;
    for (char c : sinBlancos(t))
        v = v * 10 + (c - '0');
    return v;
}

// The words of a name as the rules count them: runs of characters other than blank and comma.
int palabras(QByteArrayView t)
{
    int n = 0;
    // en tells whether the last character was inside a word, so a run of separators counts once:
    // "LOPEZ GIL, ANA" gives 3.
    bool en = false;
    for (char c : t) {
        if (c == ' ' || c == ',')
            en = false;
        else if (!en) {
            en = true;
            ++n;
        }
    }
    return n;
}

bool signoValido(QByteArrayView s)
{
    return s.isEmpty() || s == "N";
}

// Any sign that is not empty makes the amount negative, so signoValido has to be asked first.
rt::Amount conSigno(rt::Amount a, QByteArrayView s)
{
    return s.isEmpty() ? a : -a;
}

// Works on the raw integer to stay exact: 750 becomes 7.5 times Scale, the amount 7.50.
rt::Amount porcentaje(int centesimas)
{
    return rt::Amount::fromRaw(std::int64_t(centesimas) * (rt::Amount::Scale / 100));
}

bool unoDe(rt::Amount v, std::initializer_list<int> lista)
{
    for (int c : lista)
        if (v == porcentaje(c))
            return true;
    return false;
}

// The slots of one layout's fields that the rules read.
struct Posiciones {
    const CampoSuelo* tipo = nullptr;
    // In the order the names were given to posiciones, which is what the indices in sueloModulo
    // refer to. The pointers are good only while the list of layouts stays unchanged.
    std::vector<const CampoSuelo*> campos;
    const CampoSuelo* operator[](int i) const { return campos[std::size_t(i)]; }
};

// A name the layout lacks leaves a null in its slot, so the later indices do not shift;
// sueloModulo refuses nulls before using any slot.
Posiciones posiciones(const DisposicionSuelo& d, std::initializer_list<const char*> nombres)
{
    Posiciones p;
    for (const char* n : nombres)
        p.campos.push_back(d.campo(n));
    return p;
}

} // namespace

const CampoSuelo* DisposicionSuelo::campo(const char* p_strNombre) const
{
    for (const CampoSuelo& c : campos)
        if (c.nombre == p_strNombre)
            return &c;
    return nullptr;
}

// Expects the rows of a layout together and in field order, since each offset comes from the row
// before. A file that cannot be opened gives an empty list.
std::vector<DisposicionSuelo> leerDisposiciones(const QString& p_strFichero)
{
    std::vector<DisposicionSuelo> lista;
    QFile f(p_strFichero);
    if (!f.open(QIODevice::ReadOnly))
        return lista;
    while (!f.atEnd()) {
        const QByteArray linea = f.readLine().trimmed();
        if (linea.isEmpty())
            continue;
        const QList<QByteArray> t = linea.split('|');
        if (t.size() < 9)
            continue;
        // A change in the first column starts a new layout. A name that came back later would make
        // a second entry, and disposicion returns the first.
        if (lista.empty() || lista.back().nombre != t[0]) {
            lista.emplace_back();
            lista.back().nombre = t[0];
        }
        DisposicionSuelo& d = lista.back();
        CampoSuelo c;
        c.nombre = t[2];
        c.numerico = recortar(t[3]) == "NUM";
        c.longitud = t[4].toInt();
        c.constante = recortar(t[5]);
        c.defineTipo = recortar(t[6]) == "S";
        c.obligatorio = recortar(t[8]) == "S";
        // Lengths of 1, 3 and 4 give offsets 0, 1 and 4.
        c.desde = d.campos.empty() ? 0 : d.campos.back().desde + d.campos.back().longitud;
        d.campos.push_back(c);
    }
    return lista;
}

const DisposicionSuelo* disposicion(const std::vector<DisposicionSuelo>& p_Lista, const char* p_strTipo)
{
    for (const DisposicionSuelo& d : p_Lista)
        if (d.nombre == p_strTipo)
            return &d;
    return nullptr;
}

ResultadoSuelo sueloModulo(const QString& p_strDatos, const QString& p_strDestino, const QByteArray& p_strOrigen,
                           const QByteArray& p_strSello, const QString& p_strCarpetaPrograma)
{
    ResultadoSuelo r;
    // The line number is 0 for failures before the first read. ok is set only at the very end, so
    // a failure leaves it as it was built.
    auto fallo = [&](const QString& m) {
        r.motivo = m + QStringLiteral(" (line %1)").arg(r.lineas);
        return r;
    };
    const std::vector<DisposicionSuelo> lista = leerDisposiciones(p_strCarpetaPrograma + QStringLiteral("/_PRN/F_ENT.TXT"));
    const DisposicionSuelo* d1 = disposicion(lista, "1");
    const DisposicionSuelo* d8 = disposicion(lista, "8");
    const DisposicionSuelo* d2 = disposicion(lista, "2");
    if (!d1 || !d8 || !d2)
        return fallo(QStringLiteral("layouts"));
    // The order matters: slots 1 to 5 are read in a loop into resumen, and 6 to 8 are the fields
    // rewritten in the output.
    const Posiciones p1 = posiciones(*d1, {"NIF_DECLARANTE", "TOT_PER_POS", "BASE_RET_IC_POS", "TOT_PER_NEG",
                                           "BASE_RET_IC_NEG", "RET_IC", "ORIGEN_FIC", "SOPORTE", "SELLO"});
    // The rules below use these slots by number, so a new name belongs at the end.
    const Posiciones p2 = posiciones(*d2, {"EJERCICIO", "NIF_DECLARANTE", "NIF_PERCEPTOR", "NIF_REPRESENTANTE",
                                           "NOMBRE_PERCEPTOR", "PROVINCIA_COD", "MODALIDAD", "SIGNO_RDTOS",
                                           "RDTOS_CAP_MOB", "SIGNO_NOINT", "IMP_NOINT", "REDUCCIONES", "SIGNO_BASE",
                                           "BASE_RET_IC", "RET", "RET_IC", "EJ_DEVENGO"});
    for (const auto* p : {&p1, &p2})
        for (const CampoSuelo* c : p->campos)
            if (!c)
                return fallo(QStringLiteral("fields"));
    // The amounts of the perceptor whose limit is checked: 10^(length-2) - 0.01.
    const int importes[] = {8, 10, 11, 13, 15};
    const auto& tabla = TextosHost::tablaHost();

    std::FILE* in = std::fopen(QFile::encodeName(p_strDatos).constData(), "rb");
    // The destination is emptied before any record is checked, and after a failure it holds the
    // lines accepted so far; a caller must look at the result.
    std::FILE* out = std::fopen(QFile::encodeName(p_strDestino).constData(), "wb");
    if (!in || !out) {
        if (in)
            std::fclose(in);
        if (out)
            std::fclose(out);
        return fallo(QStringLiteral("files"));
    }
    // Closes both files on every return from here on.
    struct Cerrar {
        std::FILE* a;
        std::FILE* b;
        ~Cerrar()
        {
            std::fclose(a);
            std::fclose(b);
        }
    } cerrar{in, out};

    QByteArray nifDeclarante;
    std::int64_t resumen[5] = {};  // TOT_PER_POS, BASE_RET_IC_POS, TOT_PER_NEG, BASE_RET_IC_NEG, RET_IC
    std::int64_t totPos = 0, totNeg = 0, basePos = 0, baseNeg = 0, retIC = 0;
    bool adicional = false;
    std::string buffer;
    char* linea = nullptr;
    size_t capacidad = 0;
    ssize_t leidos;
    // Holds a reference because getline may move the buffer as it grows; the address current at
    // the return is the one freed.
    struct Liberar {
        char*& p;
        ~Liberar() { std::free(p); }
    } liberar{linea};
    while ((leidos = getline(&linea, &capacidad, in)) >= 0) {
        ++r.lineas;
        qsizetype n = leidos;
        while (n > 0 && (linea[n - 1] == '\n' || linea[n - 1] == '\r'))
            --n;
        // Translated in place, so the layout match, the rules and the written line all see the
        // converted bytes.
        for (qsizetype i = 0; i < n; ++i)
            linea[i] = char(tabla[static_cast<unsigned char>(linea[i])]);
        const QByteArrayView l(linea, n);
        // Blank lines are skipped but still counted, which keeps the reported number equal to the
        // line in the file.
        if (sinBlancos(l).isEmpty())
            continue;
        // The layout the line is of: the one whose constant fields it carries.
        const DisposicionSuelo* d = nullptr;
        // The first layout whose type fields all match wins. One without such fields would match
        // every line, so the order in the table counts.
        for (const DisposicionSuelo& c : lista) {
            bool igual = true;
            for (const CampoSuelo& f : c.campos)
                if (f.defineTipo && sinBlancos(l.sliced(std::min<qsizetype>(f.desde, n),
                                                        std::clamp<qsizetype>(n - f.desde, 0, f.longitud))) != f.constante) {
                    igual = false;
                    break;
                }
            if (igual) {
                d = &c;
                break;
            }
        }
        if (!d)
            return fallo(QStringLiteral("no layout"));
        auto campo = [&](const CampoSuelo* f) {
            // Cuts short or empty slices for a line that ends early. With n = 100, a field at 90
            // of length 20 gives 10 characters, and one at 120 gives none.
            return l.sliced(std::min<qsizetype>(f->desde, n), std::clamp<qsizetype>(n - f->desde, 0, f->longitud));
        };
        // The field checks of the layout.
        for (const CampoSuelo& f : d->campos) {
            const QByteArrayView v = campo(&f);
            // The slice is not trimmed, so this asks only that the line reach the field; blanks
            // pass here and are left to later rules, such as 610 for the name.
            if (f.obligatorio && v.isEmpty())
                return fallo(QStringLiteral("mandatory field"));
            if (f.numerico) {
                char16_t ancho[64];
                // Widened on the stack to avoid an allocation per field; only the first 64
                // characters are looked at.
                const qsizetype k = std::min<qsizetype>(v.size(), 64);
                for (qsizetype i = 0; i < k; ++i)
                    ancho[i] = char16_t(static_cast<unsigned char>(v[i]));
                if (!ClsCampo::booContenidoNumerico(QStringView(ancho, k)))
                    return fallo(QStringLiteral("numeric field"));
            }
        }
        // Comparing addresses is enough, as d and d1 point into the same list.
        if (d == d1) {
            if (!nifDeclarante.isEmpty())
                return fallo(QStringLiteral("one declarant"));
            // Copied out of the line, because the perceptors are compared with it after the buffer
            // has been reused.
            nifDeclarante = sinBlancos(campo(p1[0])).toByteArray();
            clsValNIF v;
            v.strValor(QString::fromLatin1(nifDeclarante));
            if (!v.booVal_Correcto())
                return fallo(QStringLiteral("declarant's NIF"));
            for (int i = 0; i < 5; ++i)
                resumen[i] = entero(campo(p1[1 + i]));
            buffer.assign(linea, std::size_t(n));
            auto poner = [&](const CampoSuelo* f, const QByteArray& valor) {
                std::string t = valor.left(f->longitud).toStdString();
                // Cut or padded to the exact length so that the fields behind it keep their
                // places: "D" in a field of 3 becomes "D" and two blanks.
                t.resize(std::size_t(f->longitud), ' ');
                buffer.replace(std::size_t(f->desde), std::size_t(f->longitud), t);
            };
            poner(p1[6], p_strOrigen);
            poner(p1[7], "D");
            poner(p1[8], p_strSello);
            buffer += "\r\n";
            std::fwrite(buffer.data(), 1, buffer.size(), out);
            continue;
        }
        if (d == d8) {
            // Needs the declarant before it and may come once. Nothing of this record goes to the
            // output.
            if (nifDeclarante.isEmpty() || adicional)
                return fallo(QStringLiteral("record 8 out of order"));
            adicional = true;
            continue;
        }
        // One flag covers the order, since record 8 was itself accepted only after record 1.
        if (d != d2 || !adicional)
            return fallo(QStringLiteral("record out of order"));

        // The perceptor: ties to its declarant, mandatory data, fiscal year, limits.
        const QByteArrayView nifRet = sinBlancos(campo(p2[1]));
        const QByteArrayView nifPer = sinBlancos(campo(p2[2]));
        const QByteArrayView nifRep = sinBlancos(campo(p2[3]));
        // Exactly one of the two NIFs must be filled: both blank and both present fail alike.
        if (nifPer.isEmpty() == nifRep.isEmpty())
            return fallo(QStringLiteral("680"));
        const bool representante = nifPer.isEmpty();
        const QByteArrayView nif = representante ? nifRep : nifPer;
        // The record must name the declarant of the file, who cannot be its own perceptor.
        if (nifRet != nifDeclarante || nifRet == nif)
            return fallo(QStringLiteral("130/230"));
        if (entero(campo(p2[0])) != 2003)
            return fallo(QStringLiteral("110"));
        if (sinBlancos(campo(p2[4])).isEmpty())
            return fallo(QStringLiteral("610"));
        for (int i : importes) {
            const int digitos = p2[i]->longitud;
            std::int64_t tope = 1;
            for (int k = 0; k < digitos; ++k)
                tope *= 10;
            if (entero(campo(p2[i])) > tope - 1)
                return fallo(QStringLiteral("750"));
        }
        // The NIF, the name, the province and the modality.
        clsValNIF v;
        v.strValor(QString::fromLatin1(nif));
        if (!v.booVal_Correcto())
            return fallo(QStringLiteral("640/650"));
        const int w = palabras(campo(p2[4]));
        if (!v.booPF()) {
            if (w < 1)
                return fallo(QStringLiteral("710"));
        } else {
            const bool extranjero =
                v.booPFExtranjeroConNie() || v.booPFExtranjeroConNieNoResidente() || v.booPFExtranjeroSinNie();
            // "LOPEZ, ANA" has two words, which is enough only in the three cases of extranjero;
            // otherwise three are needed.
            if (extranjero ? w < 2 : w < 3)
                return fallo(QStringLiteral("690/700"));
        }
        if (entero(campo(p2[5])) != 48)
            return fallo(QStringLiteral("250"));
        const std::int64_t modalidad = entero(campo(p2[6]));
        if (modalidad != 1 && modalidad != 2)
            return fallo(QStringLiteral("260"));

        // Signs and amounts, in units.
        enum Persona { PF, PJ, PJ_ENTIDAD } persona = PJ;
        // A record that gives the representative's NIF is treated as PF whatever that NIF is.
        // PJ_ENTIDAD escapes the limits set below for PJ.
        if (v.booPF() || representante)
            persona = PF;
        else if (v.booPJAsociacion() || v.booPJComunidadDePropietarios() || v.booPJComunidadDeBienes())
            persona = PJ_ENTIDAD;
        auto importe = [&](int i) {
            return curCentesimasAUnidades(rt::Amount::fromInt(entero(campo(p2[i]))));
        };
        const QByteArrayView sRdtos = sinBlancos(campo(p2[7]));
        const QByteArrayView sNoInt = sinBlancos(campo(p2[9]));
        const QByteArrayView sBase = sinBlancos(campo(p2[12]));
        const rt::Amount rdtos = importe(8), noInt = importe(10), reducciones = importe(11), base = importe(13),
                         ret = importe(14), ret_ic = importe(15);
        const std::int64_t devengo = entero(campo(p2[16]));
        if (!signoValido(sRdtos) || !signoValido(sNoInt) || !signoValido(sBase))
            return fallo(QStringLiteral("270/290/380"));
        // A blank sign on IMP_NOINT fails when the return is negative and the amount above zero.
        // An "N" needs a negative return too, and is refused for PJ.
        if (sNoInt.isEmpty() ? (sRdtos == "N" && noInt > rt::Amount()) : (persona == PJ || sRdtos.isEmpty()))
            return fallo(QStringLiteral("310/320/330"));
        const rt::Amount noIntS = conSigno(noInt, sNoInt), rdtosS = conSigno(rdtos, sRdtos);
        if (!noIntS.isZero() && persona == PJ)
            return fallo(QStringLiteral("340"));
        // The part may not exceed the whole: compared as they are when both are positive, by
        // magnitude when both are negative.
        if ((sRdtos.isEmpty() && sNoInt.isEmpty() && noIntS > rdtosS) ||
            (sRdtos == "N" && sNoInt == "N" && noIntS.abs() > rdtosS.abs()))
            return fallo(QStringLiteral("350/970"));
        if (!reducciones.isZero() && (persona == PJ || sRdtos == "N"))
            return fallo(QStringLiteral("360/950"));
        // Keeps a positive return from ending in a base below zero.
        if (sRdtos.isEmpty() && reducciones > rdtosS - noIntS)
            return fallo(QStringLiteral("370"));
        // Both signs are blank or "N" by now, so this fails when they differ.
        if ((sBase.isEmpty() && sRdtos == "N") || (sBase == "N" && sRdtos.isEmpty()))
            return fallo(QStringLiteral("390/400"));
        // With 1000 and 200, both "N", and no reductions, -1000 + 200 gives -800, so the base must
        // be 800 with "N".
        if (conSigno(base, sBase) != (rdtosS - noIntS) - reducciones)
            return fallo(QStringLiteral("420"));
        // Percentages in hundredths. An accrual year other than zero also admits 9, 12.5, 18 and
        // 25 %.
        if (devengo == 0 ? !unoDe(ret, {0, 750, 1500}) : !unoDe(ret, {0, 750, 900, 1250, 1500, 1800, 2500}))
            return fallo(QStringLiteral("450/460"));
        // Without an accrual year the rate depends on the base: zero when it is not positive, else
        // 15 %, with 7.5 % open to PJ alone.
        if (devengo == 0) {
            if (conSigno(base, sBase) <= rt::Amount() ? !ret.isZero()
                                                      : (persona == PJ ? !unoDe(ret, {1500, 750}) : !unoDe(ret, {1500})))
                return fallo(QStringLiteral("430/440/980"));
        }
        if (sBase.isEmpty()) {
            // A base of 1234.56 at 15 % gives 18518.40, then 185.184, and the field must hold
            // 185.18.
            const rt::Amount producto = base * ret;
            if (ret_ic != curRedondear(rt::Amount::fromDouble(producto.toDouble() / 100.0), 2))
                return fallo(QStringLiteral("480"));
        } else if (ret_ic > rt::Amount()) {
            return fallo(QStringLiteral("490"));
        }
        // Leaves zero, meaning no year given, and 1993 to 2003.
        if (devengo > 2003 || (devengo >= 1 && devengo < 1993))
            return fallo(QStringLiteral("500/510"));

        // The totals, in hundredths, by the sign of the base.
        const std::int64_t b = entero(campo(p2[13]));
        // Goes by the sign alone, so a base of zero with a blank sign counts among the positives.
        // Negative bases are added as magnitudes, as the field carries them.
        if (sBase.isEmpty()) {
            ++totPos;
            basePos += b;
        } else {
            ++totNeg;
            baseNeg += b;
        }
        retIC += entero(campo(p2[15]));

        // The saved line: the accrual year of the fiscal year written "0000".
        const CampoSuelo* ej = p2[16];
        // Done after the rules because the slices look at these same bytes. A line that ends
        // before the field is complete is left as it is.
        if (devengo == 2003 && ej->desde + ej->longitud <= n)
            std::memcpy(linea + ej->desde, "0000", 4);
        // Puts the line end into getline's own buffer to save a second write. A line read with CR
        // LF has the room; a last line without an end may not.
        if (std::size_t(n) + 2 <= capacidad) {
            linea[n] = '\r';
            linea[n + 1] = '\n';
            std::fwrite(linea, 1, std::size_t(n + 2), out);
        } else {
            std::fwrite(linea, 1, std::size_t(n), out);
            std::fwrite("\r\n", 1, 2, out);
        }
    }
    // The summary against the totals.
    if (totPos != resumen[0] || basePos != resumen[1] || totNeg != resumen[2] || baseNeg != resumen[3] ||
        retIC != resumen[4])
        return fallo(QStringLiteral("summary"));
    // Flushed here because the guard that closes the files ignores what fclose returns.
    r.ok = std::fflush(out) == 0;
    return r;
}

} // namespace escala
