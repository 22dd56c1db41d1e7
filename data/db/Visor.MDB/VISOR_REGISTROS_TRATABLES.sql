-- Record types of the filing files that the viewer shows, with their parents in a collective
-- and in an individual file and the field that labels each node.
CREATE TABLE VISOR_REGISTROS_TRATABLES (
  TIPO_REG TEXT NOT NULL PRIMARY KEY,
  PADRE_COLECTIVA TEXT,
  PADRE_INDIVIDUAL TEXT,
  EXCLUSIVO_COLECTIVAS TEXT,
  CAMPO_CONTENIDO TEXT,
  DES_CAS TEXT,
  DES_EUS TEXT);
INSERT INTO VISOR_REGISTROS_TRATABLES VALUES
('0', 'RAIZ', 'RAIZ', 'S', 'NOMBRE_PRESENTADOR', 'Presentador', 'Aurkezlea'),
('1', '0', 'RAIZ', 'N', 'NOMBRE_DECLARANTE', 'Declarante', 'Aitortzailea'),
('2', '1', '1', 'N', 'NOMBRE_PERCEPTOR', 'Perceptor', 'Hartzailea');
