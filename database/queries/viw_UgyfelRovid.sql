-- Customer query, compact view: name, city and telephone of the customers
-- the filters select, by name. Column 1 is the key, column 2 the name.
-- Text filters match anywhere in the text in either letter case; the
-- Hungarian accented letters are folded by hand, since the embedded engine's
-- UPPER knows only ASCII. A % or _ in a filter is an ordinary character, and
-- an empty filter selects everything. Names sort in Hungarian order.
PARAMETERS UGYFELNEV 8, VAROS 8, TIPUS 8;
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(:UGYFELNEV AS VARCHAR(60)), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS NEV,
         '%' || REPLACE(REPLACE(REPLACE(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(:VAROS AS VARCHAR(40)), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS VAROS,
         CAST(:TIPUS AS VARCHAR(10)) AS TIPUS
)
SELECT U.UGYFID AS "Azonosító",
       U.NEV AS "Név",
       U.VAROS AS "Város",
       U.TEL AS "Telefon"
FROM UGYFEL U
CROSS JOIN P
WHERE (P.NEV IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(U.NEV, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.NEV ESCAPE '!')
  AND (P.VAROS IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(U.VAROS, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.VAROS ESCAPE '!')
  AND (P.TIPUS IS NULL OR U.TIPUS = P.TIPUS)
ORDER BY COALESCE(U.NEV, '') COLLATE hu, U.UGYFID;
