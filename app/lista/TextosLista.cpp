#include "TextosLista.h"

#include <array>

namespace {
struct Par {
    const char16_t* cas;
    const char16_t* eus;
};
constexpr std::array<Par, 18> kTextos{{
    {u"Núm. Registros:", u"Erregistro kop.:"},
    {u"Buscar P&rimero", u"Bilatu &Lehenengoa"},
    {u"Buscar &Siguiente", u"Bilatu &Hurrengoa"},
    {u"&Cerrar", u"&Itxi"},
    {u"Buscar", u"Bilatu"},
    {u"Buscar en", u"-n bilatu"},
    {u"Coincidir", u"Bat egin"},
    {u"&Aceptar", u"&Onartu"},
    {u"&Cancelar", u"&Utzi"},
    {u"Ordenar por ...", u"Ordenatu honela ..."},
    {u"Campos Disponibles", u"Baliagarri dauden eremuak"},
    {u"Campos por los que se ordenará la lista", u"Zerrendan hurrenkeran jartzeko erabiliko diren eremuak"},
    {u"Nombre", u"Izena"},
    {u"Ascendente", u"Behetik gora"},
    {u"Descendente", u"Goitik behera"},
    {u"Hacer coincidir todo el campo", u"Eremu guztia berdina izan behar da"},
    {u"Comienzo del campo", u"Eremuaren hasiera"},
    {u"Cualquier parte del campo", u"Eremuaren edozein zatia"},
}};
} // namespace

QString strTextoLista(int numero)
{
    if (numero >= 101 && numero <= 118)
        return QString::fromUtf16(kTextos[std::size_t(numero - 101)].cas);
    if (numero >= 201 && numero <= 218)
        return QString::fromUtf16(kTextos[std::size_t(numero - 201)].eus);
    return {};
}
