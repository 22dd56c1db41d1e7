-- Record locks of the running copies: one row per locked value of an object kind. Taking a
-- lock is an insert, so a second row for the same OBJETO and VALOR must be refused.
CREATE TABLE BLOQUEOS (
  OBJETO TEXT NOT NULL,
  VALOR TEXT NOT NULL,
  USUARIO TEXT,
  PRIMARY KEY (OBJETO, VALOR));
