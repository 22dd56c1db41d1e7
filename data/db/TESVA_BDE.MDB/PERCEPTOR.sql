-- One row per perceptor of a declarant. COD_PER numbers every perceptor of the database;
-- a NIF may come back under one declarant only with another representation code COD_REP
-- (a whole number, so that MAX orders the codes as numbers). The one exception is a row that
-- an import stored from an expenses record that did not join the perceptor before it
-- (SOLO_GASTOS "S"): it is a perceptor of its own and stands beside the other rows of its NIF.
--
-- Amounts are DECIMAL(15,2): numeric affinity, so that every amount of the form (13 whole
-- digits and 2 decimals, 15 significant digits) is kept and read back exactly and compares
-- as a number. Sums over many rows are taken in whole cents, SUM(ROUND(x * 100)), or added
-- up as fixed-point amounts by the program, never as a sum of reals.
CREATE TABLE PERCEPTOR (
  COD_PER INTEGER NOT NULL PRIMARY KEY,
  NIF_DEC TEXT NOT NULL REFERENCES DECLARANTE (NIF) ON UPDATE CASCADE ON DELETE CASCADE,
  NIF TEXT NOT NULL REFERENCES PERSONAS (NIF),
  COD_REP INTEGER NOT NULL DEFAULT 0,
  NOMBRE_REP TEXT,
  PROVINCIA TEXT,
  PROVINCIA_COD INTEGER,
  MODALIDAD INTEGER,
  EJ_DEVENGO INTEGER,
  RDTOS_CAP_MOB DECIMAL(15,2),
  IMP_NOINT DECIMAL(15,2),
  REDUCCIONES DECIMAL(15,2),
  BASE_RET_IC DECIMAL(15,2),
  RET DECIMAL(5,2),
  RET_IC DECIMAL(15,2),
  MEDIADOR TEXT,
  CLAVE TEXT,
  COD_EMISOR TEXT,
  PAGO TEXT,
  TIPO_COD TEXT,
  COD_CV TEXT,
  PENDIENTE TEXT,
  ING_EJ_ANT DECIMAL(15,2),
  GASTOS DECIMAL(15,2),
  SOLO_GASTOS TEXT);
CREATE UNIQUE INDEX PERCEPTOR_CLAVE ON PERCEPTOR (NIF_DEC, NIF, COD_REP) WHERE SOLO_GASTOS IS NULL OR SOLO_GASTOS <> 'S';
CREATE INDEX PERCEPTOR_NIF ON PERCEPTOR (NIF);
