-- Material stock query, check view: each paint's stock against the signed
-- sum of its movements (purchases and returns add, every other kind takes
-- off); a difference other than 0 shows a stock that no movement explains.
-- Column 1 is the paint's id, column 2 its RAL number.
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
       A.MENNY AS "Készlet (kg)",
       COALESCE(S.OSSZEG, 0) AS "Mozgások összege (kg)",
       COALESCE(A.MENNY, 0) - COALESCE(S.OSSZEG, 0) AS "Eltérés (kg)",
       COALESCE(S.DB, 0) AS "Mozgások száma"
FROM A
LEFT JOIN (
  SELECT ANYAGKID,
         SUM(CASE WHEN MOZG IN ('1', '4') THEN COALESCE(MENNY, 0) ELSE -COALESCE(MENNY, 0) END) AS OSSZEG,
         COUNT(*) AS DB
  FROM ANYAGMOZG
  GROUP BY ANYAGKID
) S ON S.ANYAGKID = A.ANYAGKID
ORDER BY A.RAL, A.TIPUS, A.ANYAGKID;
@postgresql
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:RAL AS VARCHAR(12))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS RAL,
         '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:TIPUS AS VARCHAR(10))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS TIPUS
)
SELECT A.ANYAGKID AS "Azonosító",
       A.RAL AS "RAL szám",
       A.TIPUS AS "Típus",
       A.MENNY AS "Készlet (kg)",
       COALESCE(S.OSSZEG, 0) AS "Mozgások összege (kg)",
       COALESCE(A.MENNY, 0) - COALESCE(S.OSSZEG, 0) AS "Eltérés (kg)",
       COALESCE(S.DB, 0) AS "Mozgások száma"
FROM ANYAGKESZL A
CROSS JOIN P
LEFT JOIN (
  SELECT ANYAGKID,
         SUM(CASE WHEN MOZG IN ('1', '4') THEN COALESCE(MENNY, 0) ELSE -COALESCE(MENNY, 0) END) AS OSSZEG,
         COUNT(*) AS DB
  FROM ANYAGMOZG
  GROUP BY ANYAGKID
) S ON S.ANYAGKID = A.ANYAGKID
WHERE (P.RAL IS NULL OR hu_upper(COALESCE(A.RAL, '')) LIKE P.RAL ESCAPE '!')
  AND (P.TIPUS IS NULL OR hu_upper(COALESCE(A.TIPUS, '')) LIKE P.TIPUS ESCAPE '!')
ORDER BY A.RAL, A.TIPUS, A.ANYAGKID;
@both
