-- Kinds of record an import takes from a file in the record design of form 188.
CREATE TABLE IMPORTACION_ENTIDADES (ENTIDAD TEXT NOT NULL PRIMARY KEY, DES_CAS TEXT, DES_EUS TEXT, DES_PLURAL_CAS TEXT, DES_PLURAL_EUS TEXT,
  PADRE TEXT, LISTA_MSG_CAS TEXT, LISTA_MSG_EUS TEXT, LISTA_CODIGO TEXT, LISTA_CAMPO TEXT, TIPO_REGISTRO TEXT, RECHAZO_CAS TEXT,
  RECHAZO_EUS TEXT, FRASE1_CAS TEXT, FRASE2_CAS TEXT, FRASE3_CAS TEXT, FRASE4_CAS TEXT, FRASE1_EUS TEXT, FRASE2_EUS TEXT,
  FRASE3_EUS TEXT, FRASE4_EUS TEXT, ORDEN INTEGER NOT NULL,
  -- The fields of its layout that name a record of the entity to the user (optional; of
  -- several, separated by commas, the first that is not blank).
  CAMPO_NIF TEXT, CAMPO_NOMBRE TEXT);
INSERT INTO IMPORTACION_ENTIDADES (ENTIDAD, DES_CAS, DES_EUS, DES_PLURAL_CAS, DES_PLURAL_EUS, PADRE, LISTA_MSG_CAS, LISTA_MSG_EUS, LISTA_CODIGO, LISTA_CAMPO, TIPO_REGISTRO, RECHAZO_CAS, RECHAZO_EUS, FRASE1_CAS, FRASE2_CAS, FRASE3_CAS, FRASE4_CAS, FRASE1_EUS, FRASE2_EUS, FRASE3_EUS, FRASE4_EUS, ORDEN, CAMPO_NIF, CAMPO_NOMBRE) VALUES
('DECLARANTE', 'Declarante', 'Aitortzailea', 'Declarantes', 'Aitortzaileak', 'DECLARANTE', 'Declarante existente', 'Dagoen aitortzailea', 'LST_RETENEDORES', 'C020_NOMBRE', '1', 'Registro de declarante rechazado', 'Aitortzailearen erregistroa baztertua', '-', '', '', '', '-', '', '', '', 1, 'NIF_DECLARANTE', 'NOMBRE_DECLARANTE'),
('PERCEPTOR', 'Perceptor', 'Hartzailea', 'Perceptores', 'Hartzaileak', 'DECLARANTE', '', '', '', '', '2', 'Registro de perceptor rechazado', 'Hartzailearen erregistroa baztertua', 'El declarante ya tiene perceptores.', '¿Qué desea hacer con ellos?', 'Añadir los perceptores del fichero', 'Sustituirlos por los del fichero', 'Aitortzaileak badu hartzailerik.', 'Zer egin nahi duzu haiekin?', 'Fitxategiko hartzaileak gehitu', 'Fitxategikoekin ordeztu', 2, 'NIF_PERCEPTOR,NIF_REPRESENTANTE', 'NOMBRE_PERCEPTOR'),
('GASTOS', 'Gasto', 'Gastua', 'Gastos', 'Gastuak', 'DECLARANTE', '', '', '', '', '3', 'Registro de gastos rechazado', 'Gastuen erregistroa baztertua', '-', '', '', '', '-', '', '', '', 3, 'NIF_PERCEPTOR,NIF_REPRESENTANTE', 'NOMBRE_PERCEPTOR');
