-- Material stock query, stock view: the paints the RAL and type filters
-- select, with the stock's value at the unit price, by RAL number. Column 1 is
-- the paint's id, column 2 its RAL number; the column names head the
-- spreadsheet analysis.
-- Text filters match anywhere in the text in either letter case; the
-- Hungarian accented letters are folded by hand, since the embedded engine's
-- UPPER knows only ASCII. A % or _ in a filter is an ordinary character, and
-- an empty filter selects everything.
PARAMETERS RAL 8, TIPUS 8;
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(:RAL AS VARCHAR(12)), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS RAL,
         '%' || REPLACE(REPLACE(REPLACE(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(:TIPUS AS VARCHAR(10)), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS TIPUS
)
SELECT A.ANYAGKID AS "Azonosító",
       A.RAL AS "RAL szám",
       A.TIPUS AS "Típus",
       A.MEGJ AS "Megnevezés",
       A.MENNY AS "Készlet (kg)",
       A.EGYSAR AS "Egységár (Ft/kg)",
       COALESCE(A.MENNY, 0) * COALESCE(A.EGYSAR, 0) AS "Készletérték (Ft)",
       A.ADATUM AS "Módosítva",
       A.LOGIN AS "Módosította"
FROM ANYAGKESZL A
CROSS JOIN P
WHERE (P.RAL IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(A.RAL, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.RAL ESCAPE '!')
  AND (P.TIPUS IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(A.TIPUS, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.TIPUS ESCAPE '!')
ORDER BY A.RAL, A.TIPUS, A.ANYAGKID;
