-- Material stock query, check view: each paint's stock against the signed
-- sum of its movements (purchases and returns add, every other kind takes
-- off); a difference other than 0 shows a stock that no movement explains.
-- Column 1 is the paint's id, column 2 its RAL number.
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
WHERE (P.RAL IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(A.RAL, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.RAL ESCAPE '!')
  AND (P.TIPUS IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(A.TIPUS, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.TIPUS ESCAPE '!')
ORDER BY A.RAL, A.TIPUS, A.ANYAGKID;
