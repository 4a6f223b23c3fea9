-- Rows of report Rep004: the paints in stock that the stock query's filters
-- select, by RAL number, with the value of the stock at the unit price.
-- Text filters match anywhere in the text in either letter case; the
-- Hungarian accented letters are folded by hand, since the embedded engine's
-- UPPER knows only ASCII. A % or _ in a filter is an ordinary character.
PARAMETERS RAL 8, TIPUS 8;
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(:RAL AS VARCHAR(12)), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS RAL,
         '%' || REPLACE(REPLACE(REPLACE(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(:TIPUS AS VARCHAR(10)), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS TIPUS
)
SELECT A.ANYAGKID, A.RAL, A.TIPUS, A.MEGJ, A.MENNY, A.EGYSAR,
       COALESCE(A.MENNY, 0) * COALESCE(A.EGYSAR, 0) AS ERTEK
FROM ANYAGKESZL A
CROSS JOIN P
WHERE (P.RAL IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(A.RAL, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.RAL ESCAPE '!')
  AND (P.TIPUS IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(A.TIPUS, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.TIPUS ESCAPE '!')
ORDER BY A.RAL, A.TIPUS, A.ANYAGKID;
