-- Design versions this database has gone through; the greatest is its current design.
CREATE TABLE T_VERSION (NUMERO INTEGER NOT NULL PRIMARY KEY);
INSERT INTO T_VERSION (NUMERO) VALUES (1);
