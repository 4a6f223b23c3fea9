-- Search keys of the text filters: the names the customer, employee and
-- paint lists filter by, folded by hu_upper as the filters fold what is
-- typed, kept by the database itself and indexed by their trigrams, so that
-- a filter of three characters or more finds its rows without reading the
-- table. The filter's own LIKE still decides which rows it selects. On the
-- embedded engine the name order of the customer and employee lists has an
-- index of its own, so that a list read in that order shows its first rows
-- at once; the server sorts them as before.
@sqlite
-- Contentless trigram tables whose rowid is the row's key, kept by triggers;
-- a deleted key is told with the folded texts it was indexed with. Filled
-- afresh, so that the step may run again over a database that has them.
CREATE VIRTUAL TABLE IF NOT EXISTS UGYFEL_KERES USING fts5(NEV, VAROS, tokenize = 'trigram case_sensitive 1', content = '', columnsize = 0);
INSERT INTO UGYFEL_KERES (UGYFEL_KERES) VALUES ('delete-all');
INSERT INTO UGYFEL_KERES (rowid, NEV, VAROS) SELECT UGYFID, hu_upper(COALESCE(NEV, '')), hu_upper(COALESCE(VAROS, '')) FROM UGYFEL;
CREATE TRIGGER IF NOT EXISTS UGYFEL_KERES_UJ AFTER INSERT ON UGYFEL BEGIN
  INSERT INTO UGYFEL_KERES (rowid, NEV, VAROS) VALUES (NEW.UGYFID, hu_upper(COALESCE(NEW.NEV, '')), hu_upper(COALESCE(NEW.VAROS, ''))); END;
CREATE TRIGGER IF NOT EXISTS UGYFEL_KERES_TORLES AFTER DELETE ON UGYFEL BEGIN
  INSERT INTO UGYFEL_KERES (UGYFEL_KERES, rowid, NEV, VAROS) VALUES ('delete', OLD.UGYFID, hu_upper(COALESCE(OLD.NEV, '')), hu_upper(COALESCE(OLD.VAROS, ''))); END;
CREATE TRIGGER IF NOT EXISTS UGYFEL_KERES_MODOSITAS AFTER UPDATE OF UGYFID, NEV, VAROS ON UGYFEL BEGIN
  INSERT INTO UGYFEL_KERES (UGYFEL_KERES, rowid, NEV, VAROS) VALUES ('delete', OLD.UGYFID, hu_upper(COALESCE(OLD.NEV, '')), hu_upper(COALESCE(OLD.VAROS, '')))
  ; INSERT INTO UGYFEL_KERES (rowid, NEV, VAROS) VALUES (NEW.UGYFID, hu_upper(COALESCE(NEW.NEV, '')), hu_upper(COALESCE(NEW.VAROS, ''))); END;
CREATE INDEX IF NOT EXISTS IX_UGYFEL_NEVSOR ON UGYFEL (COALESCE(NEV, '') COLLATE hu, UGYFID);
CREATE VIRTUAL TABLE IF NOT EXISTS DOLGOZO_KERES USING fts5(NEV, tokenize = 'trigram case_sensitive 1', content = '', columnsize = 0);
INSERT INTO DOLGOZO_KERES (DOLGOZO_KERES) VALUES ('delete-all');
INSERT INTO DOLGOZO_KERES (rowid, NEV) SELECT DOLGID, hu_upper(COALESCE(NEV, '')) FROM DOLGOZO;
CREATE TRIGGER IF NOT EXISTS DOLGOZO_KERES_UJ AFTER INSERT ON DOLGOZO BEGIN
  INSERT INTO DOLGOZO_KERES (rowid, NEV) VALUES (NEW.DOLGID, hu_upper(COALESCE(NEW.NEV, ''))); END;
CREATE TRIGGER IF NOT EXISTS DOLGOZO_KERES_TORLES AFTER DELETE ON DOLGOZO BEGIN
  INSERT INTO DOLGOZO_KERES (DOLGOZO_KERES, rowid, NEV) VALUES ('delete', OLD.DOLGID, hu_upper(COALESCE(OLD.NEV, ''))); END;
CREATE TRIGGER IF NOT EXISTS DOLGOZO_KERES_MODOSITAS AFTER UPDATE OF DOLGID, NEV ON DOLGOZO BEGIN
  INSERT INTO DOLGOZO_KERES (DOLGOZO_KERES, rowid, NEV) VALUES ('delete', OLD.DOLGID, hu_upper(COALESCE(OLD.NEV, '')))
  ; INSERT INTO DOLGOZO_KERES (rowid, NEV) VALUES (NEW.DOLGID, hu_upper(COALESCE(NEW.NEV, ''))); END;
CREATE INDEX IF NOT EXISTS IX_DOLGOZO_NEVSOR ON DOLGOZO (COALESCE(NEV, '') COLLATE hu, DOLGID);
CREATE VIRTUAL TABLE IF NOT EXISTS ANYAGKESZL_KERES USING fts5(RAL, TIPUS, tokenize = 'trigram case_sensitive 1', content = '', columnsize = 0);
INSERT INTO ANYAGKESZL_KERES (ANYAGKESZL_KERES) VALUES ('delete-all');
INSERT INTO ANYAGKESZL_KERES (rowid, RAL, TIPUS) SELECT ANYAGKID, hu_upper(COALESCE(RAL, '')), hu_upper(COALESCE(TIPUS, '')) FROM ANYAGKESZL;
CREATE TRIGGER IF NOT EXISTS ANYAGKESZL_KERES_UJ AFTER INSERT ON ANYAGKESZL BEGIN
  INSERT INTO ANYAGKESZL_KERES (rowid, RAL, TIPUS) VALUES (NEW.ANYAGKID, hu_upper(COALESCE(NEW.RAL, '')), hu_upper(COALESCE(NEW.TIPUS, ''))); END;
CREATE TRIGGER IF NOT EXISTS ANYAGKESZL_KERES_TORLES AFTER DELETE ON ANYAGKESZL BEGIN
  INSERT INTO ANYAGKESZL_KERES (ANYAGKESZL_KERES, rowid, RAL, TIPUS) VALUES ('delete', OLD.ANYAGKID, hu_upper(COALESCE(OLD.RAL, '')), hu_upper(COALESCE(OLD.TIPUS, ''))); END;
CREATE TRIGGER IF NOT EXISTS ANYAGKESZL_KERES_MODOSITAS AFTER UPDATE OF ANYAGKID, RAL, TIPUS ON ANYAGKESZL BEGIN
  INSERT INTO ANYAGKESZL_KERES (ANYAGKESZL_KERES, rowid, RAL, TIPUS) VALUES ('delete', OLD.ANYAGKID, hu_upper(COALESCE(OLD.RAL, '')), hu_upper(COALESCE(OLD.TIPUS, '')))
  ; INSERT INTO ANYAGKESZL_KERES (rowid, RAL, TIPUS) VALUES (NEW.ANYAGKID, hu_upper(COALESCE(NEW.RAL, '')), hu_upper(COALESCE(NEW.TIPUS, ''))); END;
@postgresql
-- pg_trgm is trusted: the database's owner may create it. The folded key
-- is the indexed expression itself, the one the filters compare. A new
-- name goes into the index at once (no pending list), so that a search
-- never reads a backlog of recent rows. The staff list is short enough for
-- the server to read it whole, so its names have no such index.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
-- An index over hu_upper is rebuilt by a restore, which reads the function
-- with an empty search_path: its collation is named with its schema.
CREATE OR REPLACE FUNCTION hu_upper(text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT upper($1 COLLATE public.hu) $$;
CREATE INDEX IF NOT EXISTS IX_UGYFEL_NEV_KERES ON UGYFEL USING gin (hu_upper(COALESCE(NEV, '')) gin_trgm_ops) WITH (fastupdate = off);
CREATE INDEX IF NOT EXISTS IX_UGYFEL_VAROS_KERES ON UGYFEL USING gin (hu_upper(COALESCE(VAROS, '')) gin_trgm_ops) WITH (fastupdate = off);
CREATE INDEX IF NOT EXISTS IX_ANYAGKESZL_RAL_KERES ON ANYAGKESZL USING gin (hu_upper(COALESCE(RAL, '')) gin_trgm_ops) WITH (fastupdate = off);
CREATE INDEX IF NOT EXISTS IX_ANYAGKESZL_TIPUS_KERES ON ANYAGKESZL USING gin (hu_upper(COALESCE(TIPUS, '')) gin_trgm_ops) WITH (fastupdate = off);
@both
