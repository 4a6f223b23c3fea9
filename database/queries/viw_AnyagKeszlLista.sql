-- Material stock query, stock view: the paints the RAL and type filters
-- select, with the stock's value at the unit price, by RAL number. Column 1 is
-- the paint's id, column 2 its RAL number; the column names head the
-- spreadsheet analysis.
-- Text filters match anywhere in the text in either letter case (hu_upper
-- folds the accented letters too). A % or _ in a filter is an ordinary character, and
-- an empty filter selects everything.
-- A text filter of three characters or more is looked up in the search
-- key's trigram index (schema step 030); the LIKE decides either way.
PARAMETERS RAL 8, TIPUS 8;
@sqlite
WITH F AS (
  SELECT hu_upper(CAST(:RAL AS VARCHAR(12))) AS RAL, hu_upper(CAST(:TIPUS AS VARCHAR(10))) AS TIPUS
), P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(F.RAL, '!', '!!'), '%', '!%'), '_', '!_') || '%' AS RAL,
         '%' || REPLACE(REPLACE(REPLACE(F.TIPUS, '!', '!!'), '%', '!%'), '_', '!_') || '%' AS TIPUS,
         COALESCE(CASE WHEN LENGTH(F.RAL) >= 3 THEN 'RAL : "' || REPLACE(F.RAL, '"', '""') || '"' END
                  || ' AND ' || CASE WHEN LENGTH(F.TIPUS) >= 3 THEN 'TIPUS : "' || REPLACE(F.TIPUS, '"', '""') || '"' END,
                  CASE WHEN LENGTH(F.RAL) >= 3 THEN 'RAL : "' || REPLACE(F.RAL, '"', '""') || '"' END,
                  CASE WHEN LENGTH(F.TIPUS) >= 3 THEN 'TIPUS : "' || REPLACE(F.TIPUS, '"', '""') || '"' END) AS KERES
  FROM F
), A AS (
  SELECT Y.* FROM ANYAGKESZL Y
  WHERE NOT (COALESCE(LENGTH(hu_upper(CAST(:RAL AS VARCHAR(12)))), 0) >= 3 OR COALESCE(LENGTH(hu_upper(CAST(:TIPUS AS VARCHAR(10)))), 0) >= 3)
    AND ((SELECT RAL FROM P) IS NULL OR hu_upper(COALESCE(Y.RAL, '')) LIKE (SELECT RAL FROM P) ESCAPE '!')
    AND ((SELECT TIPUS FROM P) IS NULL OR hu_upper(COALESCE(Y.TIPUS, '')) LIKE (SELECT TIPUS FROM P) ESCAPE '!')
  UNION ALL
  SELECT Y.* FROM ANYAGKESZL_KERES X
  JOIN ANYAGKESZL Y ON Y.ANYAGKID = X.rowid
  WHERE (COALESCE(LENGTH(hu_upper(CAST(:RAL AS VARCHAR(12)))), 0) >= 3 OR COALESCE(LENGTH(hu_upper(CAST(:TIPUS AS VARCHAR(10)))), 0) >= 3)
    AND X.ANYAGKESZL_KERES MATCH COALESCE((SELECT KERES FROM P), '""')
    AND ((SELECT RAL FROM P) IS NULL OR hu_upper(COALESCE(Y.RAL, '')) LIKE (SELECT RAL FROM P) ESCAPE '!')
    AND ((SELECT TIPUS FROM P) IS NULL OR hu_upper(COALESCE(Y.TIPUS, '')) LIKE (SELECT TIPUS FROM P) ESCAPE '!')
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
