-- The login names of this database's accounts (label account left out), for
-- the groups that hold a read right on it. The server's roles of a database
-- are "name@database" in the groups "zv_GROUP@database".
@postgresql
CREATE OR REPLACE VIEW ZVUSERS AS
SELECT CAST(split_part(r.rolname, '@', 1) AS VARCHAR(64)) AS LOGNEV
FROM pg_roles r
WHERE r.rolcanlogin
  AND r.rolname = split_part(r.rolname, '@', 1) || '@' || current_database()
  AND EXISTS (SELECT 1
              FROM pg_auth_members m
              JOIN pg_roles g ON g.oid = m.roleid
              WHERE m.member = r.oid
                AND g.rolname IN ('zv_admin@' || current_database(),
                                  'zv_office@' || current_database(),
                                  'zv_readonly@' || current_database()));
