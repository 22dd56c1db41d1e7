-- Result columns of the query windows: headers, alignment, widths, display form and totals.
CREATE TABLE CONSULTA_CAMPOS_SALIDA (NOMBRE_PANTALLA TEXT NOT NULL, NOMBRE_BD TEXT NOT NULL, DES_CAS TEXT, DES_CAS_ABR TEXT, DES_EUS TEXT,
  DES_EUS_ABR TEXT, ALINEACION TEXT, LONGITUD INTEGER, TIPO_DATO TEXT, ANCHURA_PAN INTEGER, ANCHURA_IMP INTEGER, TOTALIZAR TEXT,
  INVISIBLE TEXT, ORDEN INTEGER NOT NULL, PRIMARY KEY (NOMBRE_PANTALLA, ORDEN));
INSERT INTO CONSULTA_CAMPOS_SALIDA (NOMBRE_PANTALLA, NOMBRE_BD, DES_CAS, DES_CAS_ABR, DES_EUS, DES_EUS_ABR, ALINEACION, LONGITUD, TIPO_DATO, ANCHURA_PAN, ANCHURA_IMP, TOTALIZAR, INVISIBLE, ORDEN) VALUES
('F_CONSULTAS', 'NIF', 'NIF', 'NIF', 'IFZ', 'IFZ', 'I', 9, 'TXT', 1100, 9, '', '', 1),
('F_CONSULTAS', 'NOMBRE', 'Apellidos y nombre', 'Nombre', 'Abizenak eta izena', 'Izena', 'I', 40, 'TXT', 3200, 30, '', '', 2),
('F_CONSULTAS', 'EJ_DEVENGO', 'Ejercicio de devengo', 'Ejercicio', 'Sortzapen ekitaldia', 'Ekitaldia', 'C', 4, 'NUM', 2100, 5, '', '', 3),
('F_CONSULTAS', 'DES_MODALIDAD', 'Modalidad', 'Modalidad', 'Modalitatea', 'Modalitatea', 'I', 12, 'TXT', 1300, 11, '', '', 4),
('F_CONSULTAS', 'BASE_RET_IC', 'Base de retenciones', 'Base', 'Atxikipenen oinarria', 'Oinarria', 'D', 15, 'IMP', 2100, 17, 'S', '', 5),
('F_CONSULTAS', 'RET', '% Retención', '%', 'Atxikipenaren %', '%', 'D', 6, 'IMP', 1700, 6, '', '', 6),
('F_CONSULTAS', 'RET_IC', 'Retenciones', 'Retenciones', 'Atxikipenak', 'Atxikipenak', 'D', 15, 'IMP', 1600, 17, 'S', '', 7),
('F_CONSULTAS', 'NIF_DEC', 'NIF del declarante', 'Declarante', 'Aitortzailearen IFZ', 'Aitortzailea', 'I', 9, 'TXT', 0, 9, '', 'S', 8);
