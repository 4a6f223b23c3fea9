-- Rows of report Rep001: the customers the customer query's filters select,
-- by name. The customer type is a code and matches exactly; an empty filter
-- selects everything.
-- Text filters match anywhere in the text in either letter case (hu_upper
-- folds the accented letters too). A % or _ in a filter is an ordinary character.
PARAMETERS UGYFELNEV 8, VAROS 8, TIPUS 8;
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:UGYFELNEV AS VARCHAR(60))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS NEV,
         '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:VAROS AS VARCHAR(40))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS VAROS,
         CAST(:TIPUS AS VARCHAR(10)) AS TIPUS
)
SELECT U.UGYFID, U.NEV, K.KODENEV AS TIPUSNEV, U.IRSZ, U.VAROS, U.CIM, U.TEL,
       U.VEZETO, U.ADOSZAM
FROM UGYFEL U
CROSS JOIN P
LEFT JOIN KODSZOT K ON K.KODTIP = '01' AND K.KODERT = U.TIPUS
WHERE (P.NEV IS NULL OR hu_upper(COALESCE(U.NEV, '')) LIKE P.NEV ESCAPE '!')
  AND (P.VAROS IS NULL OR hu_upper(COALESCE(U.VAROS, '')) LIKE P.VAROS ESCAPE '!')
  AND (P.TIPUS IS NULL OR U.TIPUS = P.TIPUS)
ORDER BY COALESCE(U.NEV, '') COLLATE hu, U.UGYFID;
