-- The next position of the work program: one after the last ticket in it,
-- 1 when the program is empty.
SELECT COALESCE(MAX(SORSZAM), 0) + 1 AS SORSZAM
FROM TERMJEGY
WHERE SORSZAM > 0;
