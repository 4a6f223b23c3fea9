-- Material stock query, stock view: the paints the RAL and type filters
-- select, with the stock's value at the unit price, by RAL number. Column 1 is
-- the paint's id, column 2 its RAL number; the column names head the
-- spreadsheet analysis.
-- Text filters match anywhere in the text in either letter case (hu_upper
-- folds the accented letters too). A % or _ in a filter is an ordinary character, and
-- an empty filter selects everything.
-- A text filter of three characters or more is looked up in the search
-- key's trigram index (schema step 050); the LIKE decides either way.
PARAMETERS RAL 8, TIPUS 8;
@sqlite
@include AnyagSzuro
SELECT A.ANYAGKID AS "Azonosító",
       A.RAL AS "RAL szám",
       A.TIPUS AS "Típus",
       A.MEGJ AS "Megnevezés",
       A.MENNY AS "Készlet (kg)",
       A.EGYSAR AS "Egységár (Ft/kg)",
       COALESCE(A.MENNY, 0) * COALESCE(A.EGYSAR, 0) AS "Készletérték (Ft)",
       A.ADATUM AS "Módosítva",
       A.LOGIN AS "Módosította"
FROM A
ORDER BY A.RAL, A.TIPUS, A.ANYAGKID;
@postgresql
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:RAL AS VARCHAR(12))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS RAL,
         '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:TIPUS AS VARCHAR(10))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS TIPUS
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
WHERE (P.RAL IS NULL OR hu_upper(COALESCE(A.RAL, '')) LIKE P.RAL ESCAPE '!')
  AND (P.TIPUS IS NULL OR hu_upper(COALESCE(A.TIPUS, '')) LIKE P.TIPUS ESCAPE '!')
ORDER BY A.RAL, A.TIPUS, A.ANYAGKID;
@both
