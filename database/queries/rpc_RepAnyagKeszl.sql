-- Rows of report Rep004: the paints in stock that the stock query's filters
-- select, by RAL number, with the value of the stock at the unit price.
-- Text filters match anywhere in the text in either letter case (hu_upper
-- folds the accented letters too). A % or _ in a filter is an ordinary character.
PARAMETERS RAL 8, TIPUS 8;
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:RAL AS VARCHAR(12))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS RAL,
         '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:TIPUS AS VARCHAR(10))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS TIPUS
)
SELECT A.ANYAGKID, A.RAL, A.TIPUS, A.MEGJ, A.MENNY, A.EGYSAR,
       COALESCE(A.MENNY, 0) * COALESCE(A.EGYSAR, 0) AS ERTEK
FROM ANYAGKESZL A
CROSS JOIN P
WHERE (P.RAL IS NULL OR hu_upper(COALESCE(A.RAL, '')) LIKE P.RAL ESCAPE '!')
  AND (P.TIPUS IS NULL OR hu_upper(COALESCE(A.TIPUS, '')) LIKE P.TIPUS ESCAPE '!')
ORDER BY A.RAL, A.TIPUS, A.ANYAGKID;
