-- Rows of report Rep003: the employees the employee query's filters select,
-- by name. The position is a code and matches exactly; an empty filter
-- selects everything.
-- Text filters match anywhere in the text in either letter case (hu_upper
-- folds the accented letters too). A % or _ in a filter is an ordinary character.
PARAMETERS DOLGNEV 8, BEOSZT 8;
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:DOLGNEV AS VARCHAR(60))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS NEV,
         CAST(:BEOSZT AS VARCHAR(10)) AS BEOSZT
)
SELECT D.DOLGID, D.NEV, K.KODENEV AS BEOSZTNEV, D.LOGNEV, D.IRSZ, D.VAROS, D.CIM,
       D.TEL, D.MEGJ
FROM DOLGOZO D
CROSS JOIN P
LEFT JOIN KODSZOT K ON K.KODTIP = '03' AND K.KODERT = D.BEOSZT
WHERE (P.NEV IS NULL OR hu_upper(COALESCE(D.NEV, '')) LIKE P.NEV ESCAPE '!')
  AND (P.BEOSZT IS NULL OR D.BEOSZT = P.BEOSZT)
ORDER BY COALESCE(D.NEV, '') COLLATE hu, D.DOLGID;
