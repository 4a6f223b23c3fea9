-- Rows of report Rep001: the customers the customer query's filters select,
-- by name. The customer type is a code and matches exactly; an empty filter
-- selects everything.
-- Text filters match anywhere in the text in either letter case; the
-- Hungarian accented letters are folded by hand, since the embedded engine's
-- UPPER knows only ASCII. A % or _ in a filter is an ordinary character.
PARAMETERS UGYFELNEV 8, VAROS 8, TIPUS 8;
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(:UGYFELNEV AS VARCHAR(60)), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS NEV,
         '%' || REPLACE(REPLACE(REPLACE(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(:VAROS AS VARCHAR(40)), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS VAROS,
         CAST(:TIPUS AS VARCHAR(10)) AS TIPUS
)
SELECT U.UGYFID, U.NEV, K.KODENEV AS TIPUSNEV, U.IRSZ, U.VAROS, U.CIM, U.TEL,
       U.VEZETO, U.ADOSZAM
FROM UGYFEL U
CROSS JOIN P
LEFT JOIN KODSZOT K ON K.KODTIP = '01' AND K.KODERT = U.TIPUS
WHERE (P.NEV IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(U.NEV, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.NEV ESCAPE '!')
  AND (P.VAROS IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(U.VAROS, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.VAROS ESCAPE '!')
  AND (P.TIPUS IS NULL OR U.TIPUS = P.TIPUS)
ORDER BY COALESCE(U.NEV, '') COLLATE hu, U.UGYFID;
