-- Material stock query, movement view: the movements of the paints the RAL
-- and type filters select, latest first, with the signed quantity (purchases
-- and returns add, every other kind takes off). Column 1 is the paint's id,
-- column 2 its RAL number, which the movement action relies on.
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
       M.ADATUM AS "Dátum",
       COALESCE(M.ORA, '') || ':' || COALESCE(M.PERC, '') AS "Időpont",
       COALESCE(K.KODENEV, M.MOZG) AS "Mozgás",
       M.TERMJEGYID AS "Termékjegy",
       CASE WHEN M.MOZG IN ('1', '4') THEN M.MENNY ELSE -M.MENNY END AS "Mennyiség (kg)",
       M.AR AS "Ár (Ft/kg)",
       M.BIZSZAM AS "Bizonylatszám",
       M.MEGJ AS "Megjegyzés",
       M.LOGIN AS "Rögzítette"
FROM ANYAGMOZG M
JOIN A ON A.ANYAGKID = M.ANYAGKID
LEFT JOIN KODSZOT K ON K.KODTIP = '02' AND K.KODERT = M.MOZG
ORDER BY M.ADATUM DESC, M.ORA DESC, M.PERC DESC, M.ANYAGMID DESC;
@postgresql
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:RAL AS VARCHAR(12))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS RAL,
         '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:TIPUS AS VARCHAR(10))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS TIPUS
)
SELECT A.ANYAGKID AS "Azonosító",
       A.RAL AS "RAL szám",
       A.TIPUS AS "Típus",
       M.ADATUM AS "Dátum",
       COALESCE(M.ORA, '') || ':' || COALESCE(M.PERC, '') AS "Időpont",
       COALESCE(K.KODENEV, M.MOZG) AS "Mozgás",
       M.TERMJEGYID AS "Termékjegy",
       CASE WHEN M.MOZG IN ('1', '4') THEN M.MENNY ELSE -M.MENNY END AS "Mennyiség (kg)",
       M.AR AS "Ár (Ft/kg)",
       M.BIZSZAM AS "Bizonylatszám",
       M.MEGJ AS "Megjegyzés",
       M.LOGIN AS "Rögzítette"
FROM ANYAGMOZG M
JOIN ANYAGKESZL A ON A.ANYAGKID = M.ANYAGKID
CROSS JOIN P
LEFT JOIN KODSZOT K ON K.KODTIP = '02' AND K.KODERT = M.MOZG
WHERE (P.RAL IS NULL OR hu_upper(COALESCE(A.RAL, '')) LIKE P.RAL ESCAPE '!')
  AND (P.TIPUS IS NULL OR hu_upper(COALESCE(A.TIPUS, '')) LIKE P.TIPUS ESCAPE '!')
ORDER BY M.ADATUM DESC, M.ORA DESC, M.PERC DESC, M.ANYAGMID DESC;
@both
