-- Material stock query, movement view: the movements of the paints the RAL
-- and type filters select, latest first, with the signed quantity (purchases
-- and returns add, every other kind takes off). Column 1 is the paint's id,
-- column 2 its RAL number, which the movement action relies on.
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
WHERE (P.RAL IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(A.RAL, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.RAL ESCAPE '!')
  AND (P.TIPUS IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(A.TIPUS, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.TIPUS ESCAPE '!')
ORDER BY M.ADATUM DESC, M.ORA DESC, M.PERC DESC, M.ANYAGMID DESC;
