#include "Nombres.h"

namespace nombres {

namespace {
constexpr const char* kBdl = "TESVA_BDL.MDB";
constexpr const char* kBde = "TESVA_BDE.MDB";
constexpr const char* kLista = "CODIGO,TXT_CAS,TXT_EUS";
constexpr const char* kPersona = "NIF,NOMBRE,SIGLAS,VIA,NUMERO,LETRA,ESCALERA,PISO,MANO,PRO_DES,MUN_DES,COD_POS";
} // namespace

const std::vector<Tabla>& tablas()
{
    static const std::vector<Tabla> t = {
        {kBdl, "OBJETOS", "OBJETO,ORDEN,CAMPO,DES_CAS,DES_EUS,TIPO,OBLIGATORIO,VAL_DEF,NUM,TAG,CONTADOR,PARTIDA,"
                          "SUBPARTIDA,TIPO_DATO,DECIMALES,TIPO_EXT,LON_EXT,TIPO_SAL,LON_SAL,ADMITE_NEG,"
                          "CONTADOR_ALTERNATIVO,MODALIDAD"},
        {kBdl, "INTERFACES_BAS", "CONEXION,TABLA,CAMPO,CLAVE,OBJETO,PROPIEDAD,TIPO_BAS"},
        {kBdl, "MENSAJES", "OBJETO,CODIGO,TXT_CAS,TXT_EUS"},
        {kBdl, "LISTA_SIGLAS", kLista}, {kBdl, "LISTA_MESES", kLista}, {kBdl, "LISTA_PROVINCIAS", kLista},
        {kBdl, "LISTA_ERRORES", kLista}, {kBdl, "LISTA_CLAVEPERCEPCION", kLista}, {kBdl, "LISTA_MODALIDAD", kLista},
        {kBdl, "LISTA_NATURALEZA_A", kLista}, {kBdl, "LISTA_NATURALEZA_B", kLista}, {kBdl, "LISTA_NATURALEZA_C", kLista},
        {kBdl, "LISTA_CLAVECODIGO", kLista}, {kBdl, "LISTA_TIPOCODIGO", kLista}, {kBdl, "LISTA_TIPOPERCEPCION", kLista},
        {kBdl, "LISTA_PAISES", kLista},
        {kBdl, "INTERFACES_PAN", "PANTALLA,OBJETO,PROPIEDAD,CONTROL,INDICE,TIPOCONTROL,FORMATO,ALINEACION"},
        {kBdl, "DEFINICIONES_PAN", "PANTALLA,CONTROL,INDICE,DES_CAS,DES_EUS,TIPOCONTROL"},
        {kBdl, "INTERFACES_PAN_FORMATOS", "FORMATO,FORMATO_GENERICO,SEPARADORES_MILES,SIGNO,LONGITUD,DECIMALES,"
                                          "CEROS_IZQUIERDA,CEROS_DERECHA,MAYUSCULAS,MOSTRAR_CERO,PUNTO_COMA,"
                                          "CUALQUIER_CARACTER,ALFABETICOS,DIGITOS,ESPACIOS,OTROS_CARACTERES,PROHIBIDOS"},
        {kBdl, "DefGListas", "dgNombre,dgPosicion,dgAlineacion,dgMaxLong,dgAncho,dgOrigenDato,dgTipoDato,dgTabla,"
                             "dgClave,dgTextoCAS,dgTextoEUS"},
        {kBdl, "PRESENTACION_CAMPOS", "CAMPO,TIPO,LONGITUD,ALINEACION,DES_CAS,DES_EUS,VISIBLE,ORDENABLE,ORDEN_INICIAL,"
                                      "CAMPO_TABLA_CAS,CAMPO_TABLA_EUS,TIT_CAS,TIT_EUS,FORMATEO,ORDEN"},
        {kBdl, "PRESENTACION_COMBOS", "NOMBRE,DES_CAS,DES_EUS,CAMPO_CODIGO,CAMPO_DESCRIPCION,OPCION_TODOS,ANCHURA,ORDEN"},
        {kBdl, "PRESENTACION_MENSAJES", "CODIGO,DES_CAS,DES_EUS"},
        {kBdl, "IMPORTACION_ENTIDADES", "ENTIDAD,DES_CAS,DES_EUS,DES_PLURAL_CAS,DES_PLURAL_EUS,PADRE,LISTA_MSG_CAS,"
                                        "LISTA_MSG_EUS,LISTA_CODIGO,LISTA_CAMPO,TIPO_REGISTRO,RECHAZO_CAS,RECHAZO_EUS,"
                                        "FRASE1_CAS,FRASE2_CAS,FRASE3_CAS,FRASE4_CAS,FRASE1_EUS,FRASE2_EUS,FRASE3_EUS,"
                                        "FRASE4_EUS,ORDEN,CAMPO_NIF,CAMPO_NOMBRE"},
        {kBdl, "IMPORTACION_MENSAJES", "CODIGO,DES_CAS,DES_EUS"},
        {kBdl, "CONSULTA_CAMPOS_SELECCION", "NOMBRE_PANTALLA,NOMBRE_BD,DESCRIPCION,TIPO_DATO_BD,INDICE,ESPECIAL,OPERADOR"},
        {kBdl, "CONSULTA_CAMPOS_SALIDA", "NOMBRE_PANTALLA,NOMBRE_BD,DES_CAS,DES_CAS_ABR,DES_EUS,DES_EUS_ABR,ALINEACION,"
                                         "LONGITUD,TIPO_DATO,ANCHURA_PAN,ANCHURA_IMP,TOTALIZAR,INVISIBLE,ORDEN"},
        {kBde, "PERSONAS", kPersona},
        {kBde, "DECLARANTE", "NIF,PROVINCIA_COD,TIPO,TIPO_CONTACTO,NOM_CONTACTO,TEL_CONTACTO,EJERCICIO,ENERO,FEBRERO,"
                             "MARZO,ABRIL,MAYO,JUNIO,JULIO,AGOSTO,SEPTIEMBRE,OCTUBRE,NOVIEMBRE,DICIEMBRE,TOTAL,ACCESO,"
                             "FECHA,HORA,DESTINO"},
        {kBde, "PERCEPTOR", "NIF_DEC,NIF,COD_REP,COD_PER,NOMBRE_REP,RDTOS_CAP_MOB,IMP_NOINT,REDUCCIONES,BASE_RET_IC,"
                            "RET,RET_IC,EJ_DEVENGO,MODALIDAD,PROVINCIA,PROVINCIA_COD,MEDIADOR,CLAVE,COD_EMISOR,PAGO,"
                            "TIPO_COD,COD_CV,ING_EJ_ANT,GASTOS"},
        {kBde, "PRESENTADOR", "COD_PRESENTADOR,NIF,NOM_CONTACTO,TEL_CONTACTO"},
        {kBde, "T_VERSION", "NUMERO"},
        {kBde, "LST01", "C010_NIF,C020_NOMBRE"},
        {kBde, "LST02", "NIF,COD_REP,COD_PER,NOMBRE,NIF_DEC,BASE_RET_IC,RET_IC"},
        {kBde, "LST03", "NIF,NOMBRE,EJERCICIO,ACCESO"},
        {kBde, "LST04_CAS", "NIF_DEC,NIF,NOMBRE,EJ_DEVENGO,BASE_RET_IC,RET,RET_IC,REPRESENTANTE,MODALIDAD"},
        {kBde, "LST04_EUS", "NIF_DEC,NIF,NOMBRE,EJ_DEVENGO,BASE_RET_IC,RET,RET_IC,REPRESENTANTE,MODALIDAD"},
        {"BDV.mdb", "T_VERSION", "NUMERO"},
        {"XW03RED.MDB", "BLOQUEOS", "OBJETO,VALOR,USUARIO"},
        {"Visor.MDB", "VISOR_MENSAJES", "TAG,DES_CAS,DES_EUS"},
        {"Visor.MDB", "VISOR_REGISTROS_TRATABLES",
         "TIPO_REG,PADRE_COLECTIVA,PADRE_INDIVIDUAL,EXCLUSIVO_COLECTIVAS,CAMPO_CONTENIDO,DES_CAS,DES_EUS"},
    };
    return t;
}

const std::vector<Enlace>& enlaces()
{
    static const std::vector<Enlace> e = [] {
        std::vector<Enlace> v;
        const char* retenedor[] = {"NIF", "NOMBRE", "SIGLAS", "VIA", "NUMERO", "LETRA", "ESCALERA", "PISO", "MANO",
                                   "PROVINCIA", "MUNICIPIO", "CP"};
        for (int i = 0; i < 12; ++i)
            v.push_back({"F_RETENEDOR", "txt", i, "DECLARANTE", retenedor[i]});
        v.push_back({"F_RETENEDOR", "txt", 13, "DECLARANTE", "NOM_CONTACTO"});
        v.push_back({"F_RETENEDOR", "txt", 14, "DECLARANTE", "TEL_CONTACTO"});
        v.push_back({"F_DECLARACION188", "txt", 0, "DECLARANTE", "NIF"});
        v.push_back({"F_DECLARACION188", "txt", 15, "DECLARANTE", "NOMBRE"});
        v.push_back({"F_DECLARACION188", "txt", 1, "DEC_188", "EJERCICIO"});
        const char* meses[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
                               "OCTUBRE", "NOVIEMBRE", "DICIEMBRE", "TOTAL"};
        for (int i = 0; i < 13; ++i)
            v.push_back({"F_DECLARACION188", "txt", 2 + i, "DEC_188", meses[i]});
        const std::pair<int, const char*> perceptor[] = {{0, "NIF"}, {1, "NOMBRE"}, {2, "NOMBRE_REP"}, {3, "MODALIDAD"},
                                                         {4, "PROVINCIA"}, {5, "EJ_DEVENGO"}, {6, "RDTOS_CAP_MOB"},
                                                         {7, "REDUCCIONES"}, {12, "IMP_NOINT"}, {13, "BASE_RET_IC"},
                                                         {14, "RET"}, {15, "RET_IC"}};
        for (const auto& [i, p] : perceptor)
            v.push_back({"F_PERCEPTOR", "txt", i, "PERCEPTOR", p});
        for (int i = 0; i <= 10; ++i)
            v.push_back({"F_CONSULTAS", "Txt", i, "CONSULTAS", nullptr});
        return v;
    }();
    return e;
}

const std::vector<Rotulo>& rotulos()
{
    static const std::vector<Rotulo> r = [] {
        std::vector<Rotulo> v;
        for (const char* m : {"MnuRetenedor", "mnuConsulta", "mnuUtil", "MnuHacerCopia", "MnuRecuperarCopia", "MnuVisor",
                              "MnuImportacion", "mnuIdioma", "mnuIdCas", "mnuIdEus", "mnuImpresion", "MnuPresentador",
                              "mnuAyuda", "mnuAyInd", "mnuAyCons"})
            v.push_back({"MDI", m, {0}});  // each entry is element 0 of a one-element array
        v.push_back({"MDI", "MnuRet", {1, 2, 3}});
        v.push_back({"F_ATTCON", "Lbl", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}});
        v.push_back({"F_ATTCON", "LblDat", {0, 1, 2, 3, 4, 5, 6, 7}});
        v.push_back({"F_RETENEDOR", "opt1", {0, 1, 2}});
        v.push_back({"F_RETENEDOR", "opt2", {0, 1, 2}});
        v.push_back({"F_RETENEDOR", "cmd", {0, 1}});
        v.push_back({"F_RETENEDOR", "lblTitulo", {0}});
        v.push_back({"F_DECLARACION188", "lbl", {16}});
        v.push_back({"F_PERCEPTOR", "chk", {0}});
        v.push_back({"F_PRESENTADOR", "opt", {0, 1}});
        v.push_back({"F_RETENEDOR_LISTA", "cmd", {0, 1, 2, 3, 4, 5, 6}});
        v.push_back({"F_PERCEPTOR_LISTA", "cmd", {0, 1, 2, 3, 4}});
        v.push_back({"F_NIF", "Lbl", {0, 1}});
        v.push_back({"F_NIF", "Cmd", {0, 1}});
        v.push_back({"F_CONSULTAS", "Cmd", {0, 1, 2, 3, 4}});
        v.push_back({"F_CONSULTAS", "Chk", {0, 1, 2, 3}});
        v.push_back({"F_CONSULTAS", "lbl", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
        v.push_back({"F_ORDENAR_CONSULTA", "lbl", {0, 1}});
        v.push_back({"F_ORDENAR_CONSULTA", "cmd", {0, 1}});
        return v;
    }();
    return r;
}

const std::vector<Codigo>& codigos()
{
    static const std::vector<Codigo> c = [] {
        std::vector<Codigo> v;
        for (const char* m : {"M_CANCELAR", "M_TRANSMISION", "M_LISTA_ERRORES", "M_FICHERO_ERRORES", "M_SALIR", "M_ORDENAR", "M_SEL_TODAS", "M_LISTA",
                              "M_CARGA_ERRORES", "M_ESPERE", "M_FORMA_PAGO", "M_FORM_ORDEN", "M_FP_SELUNA", "M_GENERANDO_INFORME",
                              "M_IMPRESO_NUMERO", "M_IMPRESO_TITULO", "M_IMPRIMIR", "M_IMPRIMIR_LISTA", "M_INTERNET",
                              "M_KORVENTA_AVISO", "M_KORVENTA_CHECK", "M_KORVENTA_PREGUNTA", "M_LISTA_DISP", "M_LISTA_ORDEN",
                              "M_MENSAJE1", "M_MENSAJE2", "M_MENTITULO", "M_MENTITULO2", "M_SELECCIONAR_TODAS", "M_TECLAS", "(TODOS)"})
            v.push_back({kBdl, "PRESENTACION_MENSAJES", "CODIGO", m});
        for (const char* m : {"M_ANTERIOR", "M_AVISO_IMPORTAR", "M_BUSCAR", "M_BYTES", "M_CANCELAR", "M_CAPTION", "M_CONFIGURACION",
                              "M_CONFIRMAR", "M_CORRECTOS", "M_DATIMP", "M_DESCARGA", "M_ERRONEOS", "M_ERROR_ASOCIAR",
                              "M_ERROR_FALTA_FICHERO", "M_ERROR_FICHERO_NO_ENCONTRADO", "M_ERROR_SELECCION", "M_ERR_TREE",
                              "M_ESPERE", "M_FICH", "M_FICHERO_DATOS", "M_FINAL_IMPORTACION", "M_FORMATO_NO_TRATABLE",
                              "M_FORMATO_PERSONALIZADO", "M_FTO", "M_IMPORTANDO", "M_IMPORTAR", "M_JUEGO", "M_LST_ERRORES",
                              "M_LST_RECHAZADOS", "M_MODIFICAR_CAMPO", "M_NOTA_IMPORTANTE", "M_OTROS", "M_PASO", "M_PASO1",
                              "M_PROCESADOS", "M_RECHAZADOS", "M_REGISTROS_RECHAZADOS", "M_SALIR", "M_SELECCIONAR_ENTIDAD",
                              "M_SELECCIONAR_FORMATO", "M_SIGUIENTE", "M_TEXTO", "M_TODOS", "M_ACEPTAR", "M_CAMPO", "M_REGISTRO",
                              "M_POSICION_INICIAL", "M_LONGITUD", "M_LONGITUD_MAXIMA", "M_OBLIGATORIO", "M_OPCIONAL",
                              "M_AVISO_LONGITUD", "M_AVISO_POSICION", "M_ERROR_LONGITUD_CERO", "M_ERROR_LONGITUD_MAXIMA",
                              "M_ERROR_POSICION_INICIAL", "M_PASO0_TEXTO", "M_PASO1_TEXTO", "M_IMPORTADOS", "M_NO_IMPORTADOS",
                              "M_AVISOS_IMPORTACION", "M_CONFIRMAR_SALIR", "M_IMPORTACION_FALLIDA", "M_TEMPORAL_LLENO",
                              "M_TEMPORAL_LEER", "M_SIN_ESPACIO"})
            v.push_back({kBdl, "IMPORTACION_MENSAJES", "CODIGO", m});
        for (const char* m : {"M_CANCELAR", "M_CONFIGURACION", "M_ERR_TREE", "M_ESPERE", "M_FRM_ARCHIVOS", "M_FRM_DATOF",
                              "M_FRM_DATOF_LBL", "M_LBLBUSCAR", "M_LBLIMPRIMIR", "M_LBLMOSTRAR", "M_LBLSALIR", "M_TIPO_DIS",
                              "M_TIPO_INT", "M_VACIADO_PANTALLA"})
            v.push_back({"Visor.MDB", "VISOR_MENSAJES", "TAG", m});
        return v;
    }();
    return c;
}

const std::vector<Mensaje>& mensajes()
{
    static const std::vector<Mensaje> m = {
        {"PAN", 1}, {"PAN", 3}, {"PAN", 4}, {"PAN", 5}, {"PAN", 7}, {"PAN", 8}, {"PAN", 15}, {"PAN", 16}, {"PAN", 17},
        {"PAN", 18}, {"PAN", 19}, {"PAN", 22}, {"PAN", 23}, {"PAN", 24}, {"PAN", 25}, {"PAN", 26}, {"PAN", 27},
        {"PAN", 28}, {"PAN", 29}, {"PAN", 30}, {"PAN", 37}, {"PAN", 38}, {"PAN", 39}, {"PAN", 40}, {"PAN", 41},
        {"PAN", 42}, {"PAN", 43}, {"PAN", 64}, {"PAN", 65}, {"CLS", 1}, {"CLS", 2}, {"CLS", 4}, {"CLS", 5}, {"CLS", 7},
        {"CLS", 70}, {"CLS", 71}, {"CLS", 72}, {"CLS", 73}, {"CLS", 74},
        {"GRP", 1}, {"GRP", 2}, {"GRP", 3}, {"GRP", 4}, {"GRP", 5}, {"GRP", 6}, {"LIS", 1}, {"LIS", 2}, {"LIS", 3},
        {"LIS", 4}, {"LIS", 5}, {"LIS", 6}, {"LIS", 9}, {"LIS", 10}, {"VAL", 1}, {"VAL", 4}, {"VAL", 5}, {"VAL", 7},
        {"VAL", 8}, {"NIF", 1}, {"NIF", 2},
    };
    return m;
}

QStringList gruposMensajes()
{
    return {"CON", "PAN", "GRP", "CLS", "LIS", "VAL", "NIF"};
}

const std::vector<Propiedad>& propiedades()
{
    static const std::vector<Propiedad> p = [] {
        std::vector<Propiedad> v = {
            {"PRESENTADOR", "COD_PRESENTADOR", "STR"}, {"PRESENTADOR", "NIF", "STR"}, {"PRESENTADOR", "NOMBRE", "STR"},
            {"PRESENTADOR", "SIGLAS", "STR"}, {"PRESENTADOR", "VIA", "STR"}, {"PRESENTADOR", "NUMERO", "LNG"},
            {"PRESENTADOR", "PROVINCIA", "STR"}, {"PRESENTADOR", "PROVINCIA_COD", "LNG"}, {"PRESENTADOR", "CP", "STR"},
            {"PRESENTADOR", "TIPO_CONTACTO", "STR"}, {"PRESENTADOR", "NOM_CONTACTO", "STR"},
            {"PRESENTADOR", "TEL_CONTACTO", "STR"},
            {"DECLARANTE", "NIF", "STR"}, {"DECLARANTE", "NOMBRE", "STR"}, {"DECLARANTE", "SIGLAS", "STR"},
            {"DECLARANTE", "VIA", "STR"}, {"DECLARANTE", "NUMERO", "LNG"}, {"DECLARANTE", "LETRA", "STR"},
            {"DECLARANTE", "ESCALERA", "STR"}, {"DECLARANTE", "PISO", "STR"}, {"DECLARANTE", "MANO", "STR"},
            {"DECLARANTE", "PROVINCIA", "STR"}, {"DECLARANTE", "PROVINCIA_COD", "LNG"}, {"DECLARANTE", "MUNICIPIO", "STR"},
            {"DECLARANTE", "CP", "STR"}, {"DECLARANTE", "TIPO", "STR"}, {"DECLARANTE", "TIPO_CONTACTO", "STR"},
            {"DECLARANTE", "NOM_CONTACTO", "STR"}, {"DECLARANTE", "TEL_CONTACTO", "STR"},
            {"DEC_188", "EJERCICIO", "LNG"}, {"DEC_188", "TOTAL", "CUR"}, {"DEC_188", "ACCESO", "STR"},
            {"PERCEPTOR", "NIF", "STR"}, {"PERCEPTOR", "COD_REP", "STR"}, {"PERCEPTOR", "COD_PER", "LNG"},
            {"PERCEPTOR", "NOMBRE", "STR"}, {"PERCEPTOR", "NOMBRE_REP", "STR"}, {"PERCEPTOR", "PROVINCIA", "STR"},
            {"PERCEPTOR", "PROVINCIA_COD", "LNG"}, {"PERCEPTOR", "EJ_DEVENGO", "LNG"}, {"PERCEPTOR", "MODALIDAD", "LNG"},
            {"PERCEPTOR", "RDTOS_CAP_MOB", "CUR"}, {"PERCEPTOR", "IMP_NOINT", "CUR"}, {"PERCEPTOR", "REDUCCIONES", "CUR"},
            {"PERCEPTOR", "BASE_RET_IC", "CUR"}, {"PERCEPTOR", "RET", "CUR"}, {"PERCEPTOR", "RET_IC", "CUR"},
            {"PERCEPTOR", "SIGNO_RDTOS", "STR"}, {"PERCEPTOR", "SIGNO_NOINT", "STR"}, {"PERCEPTOR", "SIGNO_BASE", "STR"},
            {"PERCEPTOR", "ING_EJ_ANT", "CUR"}, {"PERCEPTOR", "GASTOS", "CUR"}, {"PERCEPTOR", "MEDIADOR", "STR"},
            {"PERCEPTOR", "CLAVE", "STR"}, {"PERCEPTOR", "COD_EMISOR", "STR"}, {"PERCEPTOR", "PAGO", "STR"},
            {"PERCEPTOR", "TIPO_COD", "STR"}, {"PERCEPTOR", "COD_CV", "STR"}, {"PERCEPTOR", "PENDIENTE", "STR"},
            {"REG_PERCEPTOR", "NIF_PER", "STR"}, {"REG_PERCEPTOR", "NIF_REP", "STR"}, {"REG_PERCEPTOR", "NOMBRE", "STR"},
            {"REG_PERCEPTOR", "PROVINCIA_COD", "LNG"},
            {"OTROS", "MODELO", "STR"}, {"OTROS", "EJERCICIO", "LNG"}, {"OTROS", "FIRMA_LOC", "STR"},
            {"OTROS", "FIRMA_DIA", "STR"}, {"OTROS", "FIRMA_MES", "STR"}, {"OTROS", "FIRMA_ANO", "STR"},
            {"OTROS", "SOPORTE", "STR"}, {"OTROS", "TIPO_REG_0", "STR"}, {"OTROS", "TIPO_REG_1", "STR"},
            {"OTROS", "TIPO_REG_2", "STR"}, {"OTROS", "TIPO_REG_6", "STR"}, {"OTROS", "TIPO_REG_8", "STR"},
            {"OTROS", "REF_1", "STR"}, {"OTROS", "COMPLEMENTARIA", "STR"}, {"OTROS", "SUSTITUTIVA", "STR"},
            {"OTROS", "BASE_RET_IC_POS", "CUR"}, {"OTROS", "TOT_PER_POS", "LNG"}, {"OTROS", "BASE_RET_IC_NEG", "CUR"},
            {"OTROS", "TOT_PER_NEG", "LNG"}, {"OTROS", "RET_IC", "CUR"}, {"OTROS", "TOT_RETENEDORES", "LNG"},
            {"OTROS", "TOT_PERCEPTORES", "LNG"},
        };
        for (const char* m : {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
                              "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"})
            v.push_back({"DEC_188", m, "CUR"});
        return v;
    }();
    return p;
}

const std::vector<Mapeo>& mapeos()
{
    static const std::vector<Mapeo> m = {
        {"DATOS_PRESENTADOR", "PRESENTADOR"}, {"DATOS_PERSONA_PRESENTADOR", "PERSONAS"},
        {"DATOS_RETENEDOR", "DECLARANTE"}, {"DATOS_PERSONA_RETENEDOR", "PERSONAS"},
        {"DATOS_DEC_188", "DECLARANTE"}, {"DATOS_PERCEPTOR", "PERCEPTOR"},
        {"DATOS_PERSONA_PERCEPTOR", "PERSONAS"},
    };
    return m;
}

const std::vector<Campo>& campos()
{
    static const std::vector<Campo> c = {
        {"0", "TIPO_REG"}, {"0", "ORIGEN_FIC"}, {"0", "SOPORTE"}, {"0", "SELLO"},
        {"6", "TIPO_REG"}, {"1", "TIPO_REG"}, {"1", "ORIGEN_FIC"}, {"1", "SOPORTE"}, {"1", "SELLO"},
        {"8", "TIPO_REG"}, {"2", "TIPO_REG"}, {"2", "EJ_DEVENGO"}, {"2", "BASE_RET_IC"}, {"2", "RET_IC"},
        {"3", "TIPO_REG"}, {"3", "GASTOS"},
    };
    return c;
}

const std::vector<Lista>& listas()
{
    static const std::vector<Lista> l = {
        {"SIGLAS", "LISTA_SIGLAS", false}, {"MESES", "LISTA_MESES", false}, {"PROVINCIAS", "LISTA_PROVINCIAS", true},
        {"ERRORES", "LISTA_ERRORES", false}, {"CLAVEPERCEPCION", "LISTA_CLAVEPERCEPCION", false},
        {"MODALIDAD", "LISTA_MODALIDAD", false}, {"NATURALEZA_A", "LISTA_NATURALEZA_A", false},
        {"NATURALEZA_B", "LISTA_NATURALEZA_B", false}, {"NATURALEZA_C", "LISTA_NATURALEZA_C", false},
        {"CLAVECODIGO", "LISTA_CLAVECODIGO", false}, {"TIPOCODIGO", "LISTA_TIPOCODIGO", false},
        {"TIPOPERCEPCION", "LISTA_TIPOPERCEPCION", false}, {"PAISES", "LISTA_PAISES", true},
    };
    return l;
}

const std::vector<Combinacion>& combinaciones()
{
    static const std::vector<Combinacion> c = {
        {"0", {"PRESENTADOR", "OTROS"}},
        {"6", {"PRESENTADOR", "OTROS"}},
        {"1", {"DECLARANTE", "DEC_188", "OTROS"}},
        {"8", {"DECLARANTE", "DEC_188", "OTROS"}},
        {"2", {"DECLARANTE", "PERCEPTOR", "OTROS", "REG_PERCEPTOR"}},
    };
    return c;
}

} // namespace nombres
