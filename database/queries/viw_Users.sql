-- The login names that an employee can be linked to: every account except the
-- label account, which only serves the label preload.
@sqlite
SELECT Name AS LOGNEV, Name AS NEV
FROM wg.Users
WHERE GroupName IN ('admin', 'office', 'readonly')
ORDER BY UPPER(Name), Name;
@postgresql
SELECT CAST(r.rolname AS VARCHAR(64)) AS LOGNEV, CAST(r.rolname AS VARCHAR(64)) AS NEV
FROM pg_roles r
WHERE r.rolcanlogin
  AND EXISTS (SELECT 1
              FROM pg_auth_members m
              JOIN pg_roles g ON g.oid = m.roleid
              WHERE m.member = r.oid
                AND g.rolname IN ('zv_admin', 'zv_office', 'zv_readonly'))
ORDER BY UPPER(r.rolname), r.rolname;
@both
