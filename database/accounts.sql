-- Account changes of a server database, for its administrators only.
--
-- The functions belong to the database's account role "zv_accounts@DB", the
-- one role of the database that may create and change roles (CREATEROLE).
-- Nobody logs in as that role and nobody is a member of it, so it acts only
-- through these functions, and they touch nothing but the database's own
-- accounts: login roles "name@DB" in one of the groups "zv_GROUP@DB", with no
-- server-wide attribute and no membership outside those groups. Passwords
-- arrive as SCRAM verifiers, never in the clear.
--
-- Refusals carry their own SQLSTATE, which the program turns into its messages:
--   ZV001 no such account    ZV002 the name is taken    ZV003 the label account
--   ZV004 the caller's own account    ZV005 a name, group or password of the wrong form
--
-- Run by the install step as the account role, inside schema zv_accounts,
-- which that role owns, with zv.accounts_db set to the name the database's
-- roles carry (a database being created still has a temporary name).
@postgresql
-- The role of a login name of this database.
CREATE OR REPLACE FUNCTION zv_accounts.login_role(login text) RETURNS text
  LANGUAGE plpgsql STABLE
  SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  target text;
BEGIN
  -- ASCII only: a lower() of another letter could land on an ASCII name.
  IF login IS NULL OR login !~ '^[A-Za-z][A-Za-z0-9_.-]{0,62}$' THEN
    RAISE EXCEPTION 'invalid login name: %', login USING ERRCODE = 'ZV005';
  END IF;
  target := lower(login) || '@' || current_database();
  -- The server would cut a longer name, and the cut name could be another role.
  IF octet_length(target) > 63 THEN
    RAISE EXCEPTION 'login name too long: %', login USING ERRCODE = 'ZV005';
  END IF;
  RETURN target;
END
$$;

-- The group (admin, office, readonly, label) of an account of this database;
-- null for every other role of the server.
CREATE OR REPLACE FUNCTION zv_accounts.account_group(target text) RETURNS text
  LANGUAGE sql STABLE
  SET search_path = pg_catalog, pg_temp
AS $$
  SELECT min(split_part(substr(g.rolname, 4), '@', 1))
  FROM pg_catalog.pg_roles r
  JOIN pg_catalog.pg_auth_members m ON m.member = r.oid
  JOIN pg_catalog.pg_roles g ON g.oid = m.roleid
  WHERE r.rolname = target
    AND r.rolcanlogin
    AND NOT (r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls)
    AND g.rolname IN ('zv_admin@' || current_database(), 'zv_office@' || current_database(),
                      'zv_readonly@' || current_database(), 'zv_label@' || current_database())
    AND NOT EXISTS (SELECT 1
                    FROM pg_catalog.pg_auth_members o
                    JOIN pg_catalog.pg_roles og ON og.oid = o.roleid
                    WHERE o.member = r.oid
                      AND og.rolname NOT IN ('zv_admin@' || current_database(), 'zv_office@' || current_database(),
                                             'zv_readonly@' || current_database(), 'zv_label@' || current_database()))
$$;

-- Only the database's administrators change its accounts, whoever was given EXECUTE.
CREATE OR REPLACE FUNCTION zv_accounts.check_caller() RETURNS void
  LANGUAGE plpgsql STABLE
  SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF NOT pg_catalog.pg_has_role(session_user, 'zv_admin@' || current_database(), 'MEMBER') THEN
    RAISE EXCEPTION 'only an administrator of database % may change its accounts', current_database()
      USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$$;

-- A password given in the clear would stay in the server's statement log.
CREATE OR REPLACE FUNCTION zv_accounts.check_verifier(verifier text) RETURNS void
  LANGUAGE plpgsql IMMUTABLE
  SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF verifier IS NULL
     OR verifier !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/]+=*\$[A-Za-z0-9+/]+=*:[A-Za-z0-9+/]+=*$' THEN
    RAISE EXCEPTION 'the password must be given as a SCRAM-SHA-256 verifier' USING ERRCODE = 'ZV005';
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION zv_accounts.add_account(login text, grp text, verifier text) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  target text := zv_accounts.login_role(login);
BEGIN
  PERFORM zv_accounts.check_caller();
  PERFORM zv_accounts.check_verifier(verifier);
  -- The label account is made by create only.
  IF grp IS NULL OR grp NOT IN ('admin', 'office', 'readonly') THEN
    RAISE EXCEPTION 'unknown group: %', grp USING ERRCODE = 'ZV005';
  END IF;
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = target) THEN
    RAISE EXCEPTION 'role "%" already exists', target USING ERRCODE = 'ZV002';
  END IF;
  EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE INHERIT PASSWORD %L IN ROLE %I',
                 target, verifier, 'zv_' || grp || '@' || current_database());
END
$$;

CREATE OR REPLACE FUNCTION zv_accounts.set_password(login text, verifier text) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  target text := zv_accounts.login_role(login);
  grp text;
BEGIN
  PERFORM zv_accounts.check_caller();
  PERFORM zv_accounts.check_verifier(verifier);
  grp := zv_accounts.account_group(target);
  IF grp IS NULL THEN
    RAISE EXCEPTION 'no account "%" in this database', target USING ERRCODE = 'ZV001';
  END IF;
  -- Every workstation reads its captions with the label account.
  IF grp = 'label' THEN
    RAISE EXCEPTION 'the label account is kept by create' USING ERRCODE = 'ZV003';
  END IF;
  EXECUTE format('ALTER ROLE %I PASSWORD %L', target, verifier);
END
$$;

CREATE OR REPLACE FUNCTION zv_accounts.remove_account(login text) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  target text := zv_accounts.login_role(login);
  grp text;
BEGIN
  PERFORM zv_accounts.check_caller();
  grp := zv_accounts.account_group(target);
  IF grp IS NULL THEN
    RAISE EXCEPTION 'no account "%" in this database', target USING ERRCODE = 'ZV001';
  END IF;
  IF grp = 'label' THEN
    RAISE EXCEPTION 'the label account is kept by create' USING ERRCODE = 'ZV003';
  END IF;
  IF target = session_user THEN
    RAISE EXCEPTION 'the logged-in account cannot be removed' USING ERRCODE = 'ZV004';
  END IF;
  EXECUTE format('DROP ROLE %I', target);
END
$$;

-- Nothing here is anyone's but the administrators', and they may only call.
DO $$
DECLARE
  admins text := 'zv_admin@' || current_setting('zv.accounts_db');
BEGIN
  REVOKE ALL ON SCHEMA zv_accounts FROM PUBLIC;
  REVOKE ALL ON ALL FUNCTIONS IN SCHEMA zv_accounts FROM PUBLIC;
  EXECUTE format('GRANT USAGE ON SCHEMA zv_accounts TO %I', admins);
  EXECUTE format('GRANT EXECUTE ON FUNCTION zv_accounts.add_account(text, text, text),'
                 ' zv_accounts.set_password(text, text), zv_accounts.remove_account(text) TO %I', admins);
END
$$;
