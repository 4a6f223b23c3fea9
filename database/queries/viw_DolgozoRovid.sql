-- Employee query, compact view: name, position and telephone of the
-- employees the filters select, by name. Column 1 is the key, column 2 the name.
-- Text filters match anywhere in the text in either letter case (hu_upper
-- folds the accented letters too). A % or _ in a filter is an ordinary character, and
-- an empty filter selects everything. Names sort in Hungarian order.
-- A name filter of three characters or more is looked up in the search
-- key's trigram index (schema step 050); the LIKE below decides either way.
PARAMETERS DOLGNEV 8, BEOSZT 8;
@sqlite
-- The embedded engine finds the employees of a long filter through the index
-- and sorts them; with a shorter one it reads them in name order, so that
-- the first of them come at once. A name without a value shows as an empty one.
@include DolgozoKeres
SELECT D.DOLGID AS "Azonosító",
       COALESCE(D.NEV, '') AS "Név",
       K.KODENEV AS "Beosztás",
       D.TEL AS "Telefon"
FROM DOLGOZO D
LEFT JOIN KODSZOT K ON K.KODTIP = '03' AND K.KODERT = D.BEOSZT
WHERE NOT (COALESCE(LENGTH(hu_upper(CAST(:DOLGNEV AS VARCHAR(60)))), 0) >= 3)
  AND ((SELECT NEV FROM P) IS NULL OR hu_upper(COALESCE(D.NEV, '')) LIKE (SELECT NEV FROM P) ESCAPE '!')
  AND ((SELECT BEOSZT FROM P) IS NULL OR D.BEOSZT = (SELECT BEOSZT FROM P))
UNION ALL
SELECT D.DOLGID, COALESCE(D.NEV, ''), K.KODENEV, D.TEL
FROM DOLGOZO_KERES X
JOIN DOLGOZO D ON D.DOLGID = X.rowid
LEFT JOIN KODSZOT K ON K.KODTIP = '03' AND K.KODERT = D.BEOSZT
WHERE COALESCE(LENGTH(hu_upper(CAST(:DOLGNEV AS VARCHAR(60)))), 0) >= 3
  AND X.DOLGOZO_KERES MATCH COALESCE((SELECT KERES FROM P), '""')
  AND ((SELECT NEV FROM P) IS NULL OR hu_upper(COALESCE(D.NEV, '')) LIKE (SELECT NEV FROM P) ESCAPE '!')
  AND ((SELECT BEOSZT FROM P) IS NULL OR D.BEOSZT = (SELECT BEOSZT FROM P))
ORDER BY "Név" COLLATE hu, "Azonosító";
@postgresql
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:DOLGNEV AS VARCHAR(60))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS NEV,
         CAST(:BEOSZT AS VARCHAR(10)) AS BEOSZT
)
SELECT D.DOLGID AS "Azonosító",
       D.NEV AS "Név",
       K.KODENEV AS "Beosztás",
       D.TEL AS "Telefon"
FROM DOLGOZO D
CROSS JOIN P
LEFT JOIN KODSZOT K ON K.KODTIP = '03' AND K.KODERT = D.BEOSZT
WHERE (P.NEV IS NULL OR hu_upper(COALESCE(D.NEV, '')) LIKE P.NEV ESCAPE '!')
  AND (P.BEOSZT IS NULL OR D.BEOSZT = P.BEOSZT)
ORDER BY COALESCE(D.NEV, '') COLLATE hu, D.DOLGID;
@both
