-- Columns of the paged lists: position, alignment, width in twips (0 hidden), source field and type,
-- key columns ("X") and headers in both languages.
CREATE TABLE DefGListas (dgNombre TEXT NOT NULL, dgPosicion INTEGER NOT NULL, dgAlineacion TEXT, dgMaxLong INTEGER,
  dgAncho INTEGER, dgOrigenDato TEXT NOT NULL, dgTipoDato TEXT, dgTabla TEXT, dgClave TEXT, dgTextoCAS TEXT, dgTextoEUS TEXT,
  PRIMARY KEY (dgNombre, dgPosicion));
INSERT INTO DefGListas (dgNombre, dgPosicion, dgAlineacion, dgMaxLong, dgAncho, dgOrigenDato, dgTipoDato, dgTabla, dgClave, dgTextoCAS, dgTextoEUS) VALUES
('LST01_ITEM', 1, 'I', 9, 1200, 'C010_NIF', 'STR', 'LST01', 'X', 'NIF', 'IFZ'),
('LST01_ITEM', 2, 'I', 40, 5500, 'C020_NOMBRE', 'STR', 'LST01', '', 'Apellidos y nombre o razón social', 'Abizenak eta izena edo sozietatearen izena'),
('LST02_ITEM', 1, 'I', 9, 1200, 'NIF', 'STR', 'LST02', 'X', 'NIF', 'IFZ'),
('LST02_ITEM', 2, 'I', 40, 3500, 'NOMBRE', 'STR', 'LST02', '', 'Apellidos y nombre o razón social', 'Abizenak eta izena edo sozietatearen izena'),
('LST02_ITEM', 3, 'D', 15, 1500, 'BASE_RET_IC', 'IMP', 'LST02', '', 'Base de retenciones', 'Atxikipenen oinarria'),
('LST02_ITEM', 4, 'D', 15, 1500, 'RET_IC', 'IMP', 'LST02', '', 'Retenciones', 'Atxikipenak'),
('LST02_ITEM', 5, 'C', 1, 0, 'COD_REP', 'NUM', 'LST02', 'X', 'Representante', 'Ordezkaria'),
('LST02_ITEM', 6, 'C', 9, 0, 'COD_PER', 'LNG', 'LST02', 'X', 'Código', 'Kodea'),
('LST02_ITEM', 7, 'I', 9, 0, 'NIF_DEC', 'STR', 'LST02', '', 'NIF del declarante', 'Aitortzailearen IFZ');
