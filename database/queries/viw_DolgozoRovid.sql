-- Employee query, compact view: name, position and telephone of the
-- employees the filters select, by name. Column 1 is the key, column 2 the name.
-- Text filters match anywhere in the text in either letter case; the
-- Hungarian accented letters are folded by hand, since the embedded engine's
-- UPPER knows only ASCII. A % or _ in a filter is an ordinary character, and
-- an empty filter selects everything. Names sort in Hungarian order.
PARAMETERS DOLGNEV 8, BEOSZT 8;
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(:DOLGNEV AS VARCHAR(60)), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS NEV,
         CAST(:BEOSZT AS VARCHAR(10)) AS BEOSZT
)
SELECT D.DOLGID AS "Azonosító",
       D.NEV AS "Név",
       K.KODENEV AS "Beosztás",
       D.TEL AS "Telefon"
FROM DOLGOZO D
CROSS JOIN P
LEFT JOIN KODSZOT K ON K.KODTIP = '03' AND K.KODERT = D.BEOSZT
WHERE (P.NEV IS NULL OR UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(D.NEV, ''), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ö', 'Ö'), 'ő', 'Ő'), 'ú', 'Ú'), 'ü', 'Ü'), 'ű', 'Ű')) LIKE P.NEV ESCAPE '!')
  AND (P.BEOSZT IS NULL OR D.BEOSZT = P.BEOSZT)
ORDER BY COALESCE(D.NEV, '') COLLATE hu, D.DOLGID;
