-- One row per tax identification number: the name and address that a presenter, declarant
-- or perceptor of that NIF shares.
CREATE TABLE PERSONAS (
  NIF TEXT NOT NULL PRIMARY KEY,
  NOMBRE TEXT,
  SIGLAS TEXT,
  VIA TEXT,
  NUMERO INTEGER,
  LETRA TEXT,
  ESCALERA TEXT,
  PISO TEXT,
  MANO TEXT,
  PRO_DES TEXT,
  MUN_DES TEXT,
  COD_POS TEXT);
