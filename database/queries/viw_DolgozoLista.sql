-- Employee query, full view: the employees the name and position filters
-- select, every column, by name. Column 1 is the key, column 2 the name; the
-- column names head the spreadsheet analysis.
-- Text filters match anywhere in the text in either letter case (hu_upper
-- folds the accented letters too). A % or _ in a filter is an ordinary character, and
-- an empty filter selects everything. Names sort in Hungarian order.
PARAMETERS DOLGNEV 8, BEOSZT 8;
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:DOLGNEV AS VARCHAR(60))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS NEV,
         CAST(:BEOSZT AS VARCHAR(10)) AS BEOSZT
)
SELECT D.DOLGID AS "Azonosító",
       D.NEV AS "Név",
       K.KODENEV AS "Beosztás",
       D.LOGNEV AS "Bejelentkező név",
       D.IRSZ AS "Irányítószám",
       D.VAROS AS "Város",
       D.CIM AS "Cím",
       D.TEL AS "Telefon",
       D.MEGJ AS "Megjegyzés"
FROM DOLGOZO D
CROSS JOIN P
LEFT JOIN KODSZOT K ON K.KODTIP = '03' AND K.KODERT = D.BEOSZT
WHERE (P.NEV IS NULL OR hu_upper(COALESCE(D.NEV, '')) LIKE P.NEV ESCAPE '!')
  AND (P.BEOSZT IS NULL OR D.BEOSZT = P.BEOSZT)
ORDER BY COALESCE(D.NEV, '') COLLATE hu, D.DOLGID;
