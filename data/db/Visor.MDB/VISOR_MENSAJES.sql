-- Texts of the filing-file viewer's windows, by message key.
CREATE TABLE VISOR_MENSAJES (TAG TEXT NOT NULL PRIMARY KEY, DES_CAS TEXT NOT NULL, DES_EUS TEXT NOT NULL);
INSERT INTO VISOR_MENSAJES (TAG, DES_CAS, DES_EUS) VALUES
('M_FRM_ARCHIVOS', 'Visor de ficheros de presentación', 'Aurkezpen fitxategien ikustailea'),
('M_LBLBUSCAR', 'Buscar fichero', 'Fitxategia bilatu'),
('M_LBLMOSTRAR', 'Mostrar', 'Erakutsi'),
('M_LBLSALIR', 'Salir', 'Irten'),
('M_LBLIMPRIMIR', 'Imprimir', 'Inprimatu'),
('M_TIPO_INT', 'Ficheros de presentación por Internet', 'Internet bidezko aurkezpen fitxategiak'),
('M_TIPO_DIS', 'Ficheros de presentación en disquete', 'Disketeko aurkezpen fitxategiak'),
('M_CONFIGURACION', 'Leyendo el fichero...', 'Fitxategia irakurtzen...'),
('M_CANCELAR', 'Cancelar', 'Utzi'),
('M_VACIADO_PANTALLA', 'Vaciando la pantalla...', 'Pantaila husten...'),
('M_ESPERE', 'Espere, por favor...', 'Itxaron, mesedez...'),
('M_ERR_TREE', 'Seleccione en el árbol el registro que quiere ver.', 'Hautatu zuhaitzean ikusi nahi duzun erregistroa.'),
('M_FRM_DATOF', 'Datos del registro', 'Erregistroaren datuak'),
('M_FRM_DATOF_LBL', 'Longitud del registro: ', 'Erregistroaren luzera: ');
