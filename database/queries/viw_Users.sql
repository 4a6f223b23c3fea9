-- The login names that an employee can be linked to: every account except the
-- label account, which only serves the label preload.
@sqlite
SELECT Name AS LOGNEV, Name AS NEV
FROM wg.Users
WHERE GroupName IN ('admin', 'office', 'readonly')
ORDER BY Name COLLATE hu;
@postgresql
SELECT LOGNEV, LOGNEV AS NEV
FROM ZVUSERS
ORDER BY LOGNEV COLLATE hu;
