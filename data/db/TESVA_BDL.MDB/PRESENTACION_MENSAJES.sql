-- Texts of the presentation windows by message code.
CREATE TABLE PRESENTACION_MENSAJES (CODIGO TEXT NOT NULL PRIMARY KEY, DES_CAS TEXT NOT NULL, DES_EUS TEXT NOT NULL);
INSERT INTO PRESENTACION_MENSAJES (CODIGO, DES_CAS, DES_EUS) VALUES
('M_CAPTION', 'Selección de declaraciones', 'Aitorpenen hautaketa'),
('M_CANCELAR', 'Cancelar', 'Utzi'),
('M_SALIR', '&Salir', '&Irten'),
('M_ORDENAR', '&Ordenar por...', '&Honela ordenatu...'),
('M_SEL_TODAS', 'Seleccionar &todas', '&Guztiak hautatu'),
('M_LISTA', 'Imprimir &lista', '&Zerrenda inprimatu'),
('M_TODOS', '(Todos)', '(Guztiak)'),
('M_TRANSMISION', 'Preparando la presentación...', 'Aurkezpena prestatzen...'),
('M_LISTA_ERRORES', 'Relación de errores', 'Akatsen zerrenda'),
('M_ESPERE', 'Espere, por favor...', 'Itxaron, mesedez...'),
('M_ACEPTAR', '&Aceptar', '&Onartu'),
('M_IMPRESOS', 'Impresos', 'Inprimakiak'),
('M_INTERNET', 'Fichero para Internet', 'Interneterako fitxategia');
