-- Fields of the selection list of a presentation, over the stored query LST03 of the data database.
CREATE TABLE PRESENTACION_CAMPOS (CAMPO TEXT NOT NULL PRIMARY KEY, TIPO TEXT, LONGITUD INTEGER, ALINEACION TEXT, DES_CAS TEXT,
  DES_EUS TEXT, VISIBLE TEXT, ORDENABLE TEXT, ORDEN_INICIAL INTEGER, CAMPO_TABLA_CAS TEXT, CAMPO_TABLA_EUS TEXT, TIT_CAS TEXT,
  TIT_EUS TEXT, FORMATEO TEXT, ORDEN INTEGER NOT NULL);
INSERT INTO PRESENTACION_CAMPOS (CAMPO, TIPO, LONGITUD, ALINEACION, DES_CAS, DES_EUS, VISIBLE, ORDENABLE, ORDEN_INICIAL, CAMPO_TABLA_CAS, CAMPO_TABLA_EUS, TIT_CAS, TIT_EUS, FORMATEO, ORDEN) VALUES
('NIF', 'STR', 9, 'I', 'NIF', 'IFZ', 'S', 'S', 0, 'NIF', 'NIF', 'NIF', 'IFZ', '', 1),
('NOMBRE', 'STR', 40, 'I', 'Nombre', 'Izena', 'S', 'S', 1, 'NOMBRE', 'NOMBRE', 'Apellidos y nombre o razón social', 'Abizenak eta izena edo sozietatearen izena', '', 2),
('EJERCICIO', 'NUM', 4, 'C', 'Ejercicio', 'Ekitaldia', 'S', 'N', 0, 'EJERCICIO', 'EJERCICIO', 'Ejercicio', 'Ekitaldia', '', 3),
('TOTAL', 'NUM', 15, 'D', 'Total ingresado', 'Sartutakoa guztira', 'S', 'S', 0, 'TOTAL', 'TOTAL', 'Total ingresado', 'Sartutakoa guztira', 'IMPORTE', 4),
('NUM_PERCEPTORES', 'NUM', 9, 'D', 'Perceptores', 'Hartzaileak', 'S', 'S', 0, 'NUM_PERCEPTORES', 'NUM_PERCEPTORES', 'Perceptores', 'Hartzaileak', '', 5),
('FECHA', 'STR', 10, 'C', 'Última presentación', 'Azken aurkezpena', 'S', 'S', 0, 'FECHA', 'FECHA', 'Presentado el', 'Aurkeztua', '', 6),
('DESTINO', 'STR', 1, 'C', 'Destino', 'Helmuga', 'S', 'N', 0, 'DESTINO', 'DESTINO', 'Destino', 'Helmuga', '', 7),
('ACCESO', 'STR', 1, 'C', 'Resumen confirmado', 'Laburpena berretsita', 'N', 'N', 0, 'ACCESO', 'ACCESO', 'Confirmado', 'Berretsita', '', 8);
