-- Rows of report Rep003: the employees the employee query's filters select,
-- by name. The position is a code and matches exactly; an empty filter
-- selects everything.
-- Text filters match anywhere in the text in either letter case; the
-- Hungarian accented letters are folded by hand, since the embedded engine's
-- UPPER knows only ASCII. A % or _ in a filter is an ordinary character.
PARAMETERS DOLGNEV 8, BEOSZT 8;
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(:DOLGNEV AS VARCHAR(60)), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS NEV,
         CAST(:BEOSZT AS VARCHAR(10)) AS BEOSZT
)
SELECT D.DOLGID, D.NEV, K.KODENEV AS BEOSZTNEV, D.LOGNEV, D.IRSZ, D.VAROS, D.CIM,
       D.TEL, D.MEGJ
FROM DOLGOZO D
CROSS JOIN P
LEFT JOIN KODSZOT K ON K.KODTIP = '03' AND K.KODERT = D.BEOSZT
WHERE (P.NEV IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(D.NEV, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.NEV ESCAPE '!')
  AND (P.BEOSZT IS NULL OR D.BEOSZT = P.BEOSZT)
ORDER BY COALESCE(D.NEV, '') COLLATE hu, D.DOLGID;
