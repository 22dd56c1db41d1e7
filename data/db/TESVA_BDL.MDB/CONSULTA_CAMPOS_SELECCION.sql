-- Criteria boxes of the query windows: the column each box restricts and how.
CREATE TABLE CONSULTA_CAMPOS_SELECCION (NOMBRE_PANTALLA TEXT NOT NULL, NOMBRE_BD TEXT NOT NULL, DESCRIPCION TEXT, TIPO_DATO_BD TEXT NOT NULL,
  INDICE INTEGER NOT NULL, ESPECIAL TEXT, OPERADOR TEXT NOT NULL, PRIMARY KEY (NOMBRE_PANTALLA, INDICE));
INSERT INTO CONSULTA_CAMPOS_SELECCION (NOMBRE_PANTALLA, NOMBRE_BD, DESCRIPCION, TIPO_DATO_BD, INDICE, ESPECIAL, OPERADOR) VALUES
('F_CONSULTAS', 'NIF_DEC', 'NIF del declarante', 'TXT', 0, 'S', '='),
('F_CONSULTAS', 'EJ_DEVENGO', 'Ejercicio de devengo', 'NUM', 1, '', '='),
('F_CONSULTAS', 'NOMBRE', 'Nombre del perceptor', 'TXT', 2, '', 'LIKE'),
('F_CONSULTAS', 'RET', 'Porcentaje desde', 'IMP', 3, '', '>='),
('F_CONSULTAS', 'BASE_RET_IC', 'Base desde', 'IMP', 4, '', '>='),
('F_CONSULTAS', 'BASE_RET_IC', 'Base hasta', 'IMP', 5, '', '<='),
('F_CONSULTAS', 'RET_IC', 'Retención desde', 'IMP', 6, '', '>='),
('F_CONSULTAS', 'RET_IC', 'Retención hasta', 'IMP', 7, '', '<='),
('F_CONSULTAS', 'RET', 'Porcentaje hasta', 'IMP', 8, '', '<='),
('F_CONSULTAS', 'REPRESENTANTE', 'Con representante', 'TXT', 9, '', '='),
('F_CONSULTAS', 'MODALIDAD', 'Modalidad', 'NUM', 10, '', '=');
