-- The change history of a server database, which no user of the program may
-- change or delete.
--
-- Everything here belongs to the database's history role "zv_history@DB",
-- which nobody logs in as and nobody is a member of, in the schema
-- zv_valtozas, which that role owns: the administrators own the database and
-- its public schema, and an owner of a schema may drop what is in it. The
-- rows are written by naplo(), the trigger function of the business tables
-- (schema step 040), which runs as the history role with a pinned
-- search_path; the administrators may read them, and take over the rows of
-- another copy into a history still empty (atvesz), and nothing else.
--
-- Run by the install step as the history role, with zv.history_db set to the
-- name the database's roles carry (a database being created still has a
-- temporary name).
@postgresql
CREATE TABLE IF NOT EXISTS zv_valtozas.ZVVALTOZAS (
  VALTID BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  TABLA VARCHAR(30) NOT NULL,
  KULCS VARCHAR(30) NOT NULL,
  MUVELET VARCHAR(1) NOT NULL,
  MEZO VARCHAR(30),
  REGI TEXT,
  UJ TEXT,
  LOGIN VARCHAR(64),
  IDOPONT TIMESTAMP(0) NOT NULL DEFAULT LOCALTIMESTAMP(0)
);
-- A record's history is read by its key, as on the embedded engine.
CREATE INDEX IF NOT EXISTS IX_ZVVALTOZAS_KULCS ON zv_valtozas.ZVVALTOZAS (KULCS);

-- One row per field: an insert the fields it filled, an update those it
-- changed, a delete those the record held; not the stamps LOGIN and ADATUM.
-- The arguments are the table's key columns. The login is the account's
-- name without the database's "@DB". Rows go in reverse column order, so
-- that newest first lists a change's fields in the table's order. Values are
-- compared and kept as their JSON text, which writes numbers and dates the
-- same way whatever the connection's settings.
CREATE OR REPLACE FUNCTION zv_valtozas.naplo() RETURNS trigger
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  regi jsonb := CASE WHEN TG_OP = 'INSERT' THEN '{}'::jsonb ELSE to_jsonb(OLD) END;
  uj jsonb := CASE WHEN TG_OP = 'DELETE' THEN '{}'::jsonb ELSE to_jsonb(NEW) END;
  sor jsonb := CASE WHEN TG_OP = 'DELETE' THEN regi ELSE uj END;
  kulcs text;
BEGIN
  IF cardinality(TG_ARGV) = 1 THEN
    kulcs := sor ->> lower(TG_ARGV[0]);
  ELSE
    SELECT string_agg(sor ->> lower(k.oszlop), '.' ORDER BY k.i) INTO kulcs
    FROM unnest(TG_ARGV) WITH ORDINALITY AS k(oszlop, i);
  END IF;
  INSERT INTO zv_valtozas.ZVVALTOZAS (TABLA, KULCS, MUVELET, MEZO, REGI, UJ, LOGIN)
  SELECT upper(TG_TABLE_NAME), kulcs, CASE TG_OP WHEN 'INSERT' THEN 'F' WHEN 'UPDATE' THEN 'M' ELSE 'T' END,
         upper(a.attname), regi ->> a.attname::text, uj ->> a.attname::text, split_part(session_user, '@', 1)
  FROM pg_catalog.pg_attribute a
  WHERE a.attrelid = TG_RELID AND a.attnum > 0 AND NOT a.attisdropped AND a.attname NOT IN ('adatum', 'login')
    AND (regi ->> a.attname::text) IS DISTINCT FROM (uj ->> a.attname::text)
  ORDER BY a.attnum DESC;
  RETURN NULL;
END
$$;

-- Each take-over of another copy's rows (atvesz below): the transaction,
-- who ran it and when.
CREATE TABLE IF NOT EXISTS zv_valtozas.ZVATVETEL (
  XID XID8 PRIMARY KEY,
  LOGIN VARCHAR(64),
  IDOPONT TIMESTAMP(0) NOT NULL DEFAULT LOCALTIMESTAMP(0)
);

-- Takes over the rows of another copy of the history as they are, with
-- their keys, logins and times: the move of an embedded plant and the
-- restore of a backup. sorok is a JSON array of objects with the columns'
-- names in lower case. It only adds to a history that was empty when this
-- transaction began taking over, so no change ever recorded in a database
-- can be altered, hidden or preceded by a made-up one; rows with a key
-- already there are refused. The next key follows the taken-over ones.
CREATE OR REPLACE FUNCTION zv_valtozas.atvesz(sorok jsonb) RETURNS bigint
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  most xid8 := pg_current_xact_id();
  kulcsok text := pg_get_serial_sequence('zv_valtozas.zvvaltozas', 'valtid');
  hasznalt boolean;
  n bigint;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM zv_valtozas.ZVATVETEL WHERE XID = most) THEN
    -- Nothing may be recorded meanwhile. The key sequence tells whether a
    -- row was ever written, whatever this transaction's snapshot shows.
    LOCK TABLE zv_valtozas.ZVVALTOZAS IN EXCLUSIVE MODE;
    EXECUTE format('SELECT is_called FROM %s', kulcsok) INTO hasznalt;
    IF hasznalt OR EXISTS (SELECT 1 FROM zv_valtozas.ZVVALTOZAS) THEN
      RAISE EXCEPTION 'A változásnapló nem üres: más adatbázis változásnaplója nem vehető át.' USING ERRCODE = '42501';
    END IF;
    INSERT INTO zv_valtozas.ZVATVETEL (XID, LOGIN) VALUES (most, split_part(session_user, '@', 1));
  END IF;
  INSERT INTO zv_valtozas.ZVVALTOZAS (VALTID, TABLA, KULCS, MUVELET, MEZO, REGI, UJ, LOGIN, IDOPONT)
  OVERRIDING SYSTEM VALUE
  SELECT s.valtid, s.tabla, s.kulcs, s.muvelet, s.mezo, s.regi, s.uj, s.login, s.idopont
  FROM jsonb_to_recordset(sorok) AS s(valtid bigint, tabla varchar(30), kulcs varchar(30), muvelet varchar(1),
                                      mezo varchar(30), regi text, uj text, login varchar(64), idopont timestamp(0));
  GET DIAGNOSTICS n = ROW_COUNT;
  PERFORM setval(kulcsok, m)
  FROM (SELECT MAX(VALTID) AS m FROM zv_valtozas.ZVVALTOZAS) x WHERE m IS NOT NULL;
  RETURN n;
END
$$;

-- The administrators read the history, put the function on their tables
-- and take over the history of a plant they move or restore; nobody else
-- reaches anything here.
DO $$
DECLARE
  admins text := 'zv_admin@' || current_setting('zv.history_db');
BEGIN
  REVOKE ALL ON SCHEMA zv_valtozas FROM PUBLIC;
  REVOKE ALL ON ALL TABLES IN SCHEMA zv_valtozas FROM PUBLIC;
  REVOKE ALL ON FUNCTION zv_valtozas.naplo() FROM PUBLIC;
  REVOKE ALL ON FUNCTION zv_valtozas.atvesz(jsonb) FROM PUBLIC;
  EXECUTE format('GRANT USAGE ON SCHEMA zv_valtozas TO %I', admins);
  EXECUTE format('GRANT SELECT ON zv_valtozas.ZVVALTOZAS, zv_valtozas.ZVATVETEL TO %I', admins);
  EXECUTE format('GRANT EXECUTE ON FUNCTION zv_valtozas.naplo() TO %I', admins);
  EXECUTE format('GRANT EXECUTE ON FUNCTION zv_valtozas.atvesz(jsonb) TO %I', admins);
END
$$;
