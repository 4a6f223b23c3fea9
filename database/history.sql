-- The change history of a server database, which no user of the program may
-- change or delete.
--
-- Everything here belongs to the database's history role "zv_history@DB",
-- which nobody logs in as and nobody is a member of, in the schema
-- zv_valtozas, which that role owns: the administrators own the database and
-- its public schema, and an owner of a schema may drop what is in it. The
-- rows are written by naplo(), the trigger function of the business tables
-- (schema step 040), which runs as the history role with a pinned
-- search_path; the administrators may read them and nothing else.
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
CREATE INDEX IF NOT EXISTS IX_ZVVALTOZAS_KULCS ON zv_valtozas.ZVVALTOZAS (TABLA, KULCS);

-- One row per field: an insert the fields it filled, an update those it
-- changed, a delete those the record held; not the stamps LOGIN and ADATUM.
-- The arguments are the table's key columns. The login is the account's
-- name without the database's "@DB". Rows go in reverse field order, so
-- that newest first lists a change's fields in the table's order.
CREATE OR REPLACE FUNCTION zv_valtozas.naplo() RETURNS trigger
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  sor json;
  kulcs text;
  ki text := split_part(session_user, '@', 1);
BEGIN
  IF TG_OP = 'DELETE' THEN
    sor := row_to_json(OLD);
  ELSE
    sor := row_to_json(NEW);
  END IF;
  SELECT string_agg(sor ->> lower(k.oszlop), '.' ORDER BY k.i) INTO kulcs
  FROM unnest(TG_ARGV) WITH ORDINALITY AS k(oszlop, i);
  IF TG_OP = 'UPDATE' THEN
    INSERT INTO zv_valtozas.ZVVALTOZAS (TABLA, KULCS, MUVELET, MEZO, REGI, UJ, LOGIN)
    SELECT upper(TG_TABLE_NAME), kulcs, 'M', upper(n.key), o.value, n.value, ki
    FROM json_each_text(sor) WITH ORDINALITY AS n(key, value, i)
    JOIN json_each_text(row_to_json(OLD)) WITH ORDINALITY AS o(key, value, i) ON o.i = n.i
    WHERE n.key NOT IN ('adatum', 'login') AND n.value IS DISTINCT FROM o.value
    ORDER BY n.i DESC;
  ELSE
    INSERT INTO zv_valtozas.ZVVALTOZAS (TABLA, KULCS, MUVELET, MEZO, REGI, UJ, LOGIN)
    SELECT upper(TG_TABLE_NAME), kulcs, CASE TG_OP WHEN 'INSERT' THEN 'F' ELSE 'T' END, upper(f.key),
           CASE TG_OP WHEN 'DELETE' THEN f.value END, CASE TG_OP WHEN 'INSERT' THEN f.value END, ki
    FROM json_each_text(sor) WITH ORDINALITY AS f(key, value, i)
    WHERE f.key NOT IN ('adatum', 'login') AND f.value IS NOT NULL
    ORDER BY f.i DESC;
  END IF;
  RETURN NULL;
END
$$;

-- The administrators read the history and put the function on their
-- tables; nobody else reaches anything here.
DO $$
DECLARE
  admins text := 'zv_admin@' || current_setting('zv.history_db');
BEGIN
  REVOKE ALL ON SCHEMA zv_valtozas FROM PUBLIC;
  REVOKE ALL ON ALL TABLES IN SCHEMA zv_valtozas FROM PUBLIC;
  REVOKE ALL ON FUNCTION zv_valtozas.naplo() FROM PUBLIC;
  EXECUTE format('GRANT USAGE ON SCHEMA zv_valtozas TO %I', admins);
  EXECUTE format('GRANT SELECT ON zv_valtozas.ZVVALTOZAS TO %I', admins);
  EXECUTE format('GRANT EXECUTE ON FUNCTION zv_valtozas.naplo() TO %I', admins);
END
$$;
