-- Capitals of every letter, accented ones included, for filters that ignore
-- letter case: WHERE hu_upper(NEV) LIKE hu_upper(:NEV). The server takes the
-- case mapping from the ICU collation of step 005, whatever the database's own
-- locale; the embedded engine's connections register a function of the same
-- name when they open.
@postgresql
CREATE OR REPLACE FUNCTION hu_upper(text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT upper($1 COLLATE hu) $$;
@both
