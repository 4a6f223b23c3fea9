-- The employee, other than the one being saved, who already has this login
-- name (in any letter case). DOLGID is empty for a new employee.
PARAMETERS LOGNEV 8, DOLGID 3;
SELECT DOLGID, NEV
FROM DOLGOZO
WHERE UPPER(LOGNEV) = UPPER(:LOGNEV)
  AND LOGNEV <> ''
  AND DOLGID <> COALESCE(:DOLGID, 0)
ORDER BY DOLGID;
