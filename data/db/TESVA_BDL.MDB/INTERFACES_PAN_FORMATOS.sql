-- Formats of the entry boxes: kind, length, decimals and the characters a box takes.
-- Amounts take "." or "," as decimal point (PUNTO_COMA); whole numbers have no thousands marks.
CREATE TABLE INTERFACES_PAN_FORMATOS (FORMATO TEXT NOT NULL PRIMARY KEY, FORMATO_GENERICO TEXT NOT NULL, SEPARADORES_MILES TEXT,
  SIGNO TEXT, LONGITUD INTEGER, DECIMALES INTEGER, CEROS_IZQUIERDA TEXT, CEROS_DERECHA TEXT, MAYUSCULAS TEXT,
  MOSTRAR_CERO TEXT, PUNTO_COMA TEXT, CUALQUIER_CARACTER TEXT, ALFABETICOS TEXT, DIGITOS TEXT, ESPACIOS TEXT,
  OTROS_CARACTERES TEXT, PROHIBIDOS TEXT);
INSERT INTO INTERFACES_PAN_FORMATOS (FORMATO, FORMATO_GENERICO, SEPARADORES_MILES, SIGNO, LONGITUD, DECIMALES, CEROS_IZQUIERDA, CEROS_DERECHA, MAYUSCULAS, MOSTRAR_CERO, PUNTO_COMA, CUALQUIER_CARACTER, ALFABETICOS, DIGITOS, ESPACIOS, OTROS_CARACTERES, PROHIBIDOS) VALUES
('NIF', 'TEXTO', 'N', 'N', 9, 0, 'N', 'N', 'S', 'N', 'N', 'N', 'S', 'S', 'N', '', ''),
('NOMBRE', 'TEXTO', 'N', 'N', 40, 0, 'N', 'N', 'S', 'N', 'N', 'S', 'N', 'N', 'N', '', ''),
('TEXTO_40', 'TEXTO', 'N', 'N', 40, 0, 'N', 'N', 'S', 'N', 'N', 'S', 'N', 'N', 'N', '', ''),
('TEXTO_30', 'TEXTO', 'N', 'N', 30, 0, 'N', 'N', 'S', 'N', 'N', 'S', 'N', 'N', 'N', '', ''),
('TEXTO_20', 'TEXTO', 'N', 'N', 20, 0, 'N', 'N', 'S', 'N', 'N', 'S', 'N', 'N', 'N', '', ''),
('TEXTO_3', 'TEXTO', 'N', 'N', 3, 0, 'N', 'N', 'S', 'N', 'N', 'S', 'N', 'N', 'N', '', ''),
('TEXTO_2', 'TEXTO', 'N', 'N', 2, 0, 'N', 'N', 'S', 'N', 'N', 'S', 'N', 'N', 'N', '', ''),
('SIGLAS', 'TEXTO', 'N', 'N', 2, 0, 'N', 'N', 'S', 'N', 'N', 'N', 'S', 'N', 'N', '', ''),
('NUMERO_5', 'NUMERO', 'N', 'N', 5, 0, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'S', 'N', '', ''),
('CODIGO_POSTAL', 'CODIGO', 'N', 'N', 5, 0, 'S', 'N', 'N', 'S', 'N', 'N', 'N', 'S', 'N', '', ''),
('TELEFONO', 'TEXTO', 'N', 'N', 9, 0, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'S', 'N', '', ''),
('EJERCICIO', 'NUMERO', 'N', 'N', 4, 0, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'S', 'N', '', ''),
('MODALIDAD', 'NUMERO', 'N', 'N', 1, 0, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'S', 'N', '', ''),
('IMPORTE', 'IMPORTE', 'S', 'N', 13, 2, 'N', 'N', 'N', 'S', 'S', 'N', 'N', 'S', 'N', '', ''),
('IMPORTE_SIGNO', 'IMPORTE', 'S', 'S', 13, 2, 'N', 'N', 'N', 'S', 'S', 'N', 'N', 'S', 'N', '', ''),
('PORCENTAJE', 'NUMERO', 'N', 'N', 6, 2, 'N', 'N', 'N', 'S', 'S', 'N', 'N', 'S', 'N', '', ''),
('SI_NO', 'TEXTO', 'N', 'N', 1, 0, 'N', 'N', 'S', 'N', 'N', 'N', 'S', 'N', 'N', '', '');
