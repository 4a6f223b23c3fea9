-- Customer query, full view: the customers the name, city and type filters
-- select, every column, by name. Column 1 is the key, column 2 the name; the
-- column names head the spreadsheet analysis.
-- Text filters match anywhere in the text in either letter case (hu_upper
-- folds the accented letters too). A % or _ in a filter is an ordinary character, and
-- an empty filter selects everything. Names sort in Hungarian order.
-- A text filter of three characters or more is looked up in the search
-- key's trigram index (schema step 050); the LIKE below decides either way.
PARAMETERS UGYFELNEV 8, VAROS 8, TIPUS 8;
@sqlite
-- The embedded engine finds the customers of a long filter through the index
-- and sorts them; with a shorter one it reads them in name order, so that
-- the first of them come at once. A name without a value shows as an empty one.
@include UgyfelKeres
SELECT U.UGYFID AS "Azonosító",
       COALESCE(U.NEV, '') AS "Név",
       K.KODENEV AS "Típus",
       U.IRSZ AS "Irányítószám",
       U.VAROS AS "Város",
       U.CIM AS "Cím",
       U.TEL AS "Telefon",
       U.FAX AS "Fax",
       U.VEZETO AS "Cégvezető",
       U.ADOSZAM AS "Adószám",
       U.SZLASZAM AS "Bankszámlaszám",
       U.MEGJ AS "Megjegyzés"
FROM UGYFEL U
LEFT JOIN KODSZOT K ON K.KODTIP = '01' AND K.KODERT = U.TIPUS
WHERE NOT (COALESCE(LENGTH(hu_upper(CAST(:UGYFELNEV AS VARCHAR(60)))), 0) >= 3 OR COALESCE(LENGTH(hu_upper(CAST(:VAROS AS VARCHAR(40)))), 0) >= 3)
  AND ((SELECT NEV FROM P) IS NULL OR hu_upper(COALESCE(U.NEV, '')) LIKE (SELECT NEV FROM P) ESCAPE '!')
  AND ((SELECT VAROS FROM P) IS NULL OR hu_upper(COALESCE(U.VAROS, '')) LIKE (SELECT VAROS FROM P) ESCAPE '!')
  AND ((SELECT TIPUS FROM P) IS NULL OR U.TIPUS = (SELECT TIPUS FROM P))
UNION ALL
SELECT U.UGYFID, COALESCE(U.NEV, ''), K.KODENEV, U.IRSZ, U.VAROS, U.CIM, U.TEL, U.FAX, U.VEZETO, U.ADOSZAM,
       U.SZLASZAM, U.MEGJ
FROM UGYFEL_KERES X
JOIN UGYFEL U ON U.UGYFID = X.rowid
LEFT JOIN KODSZOT K ON K.KODTIP = '01' AND K.KODERT = U.TIPUS
WHERE (COALESCE(LENGTH(hu_upper(CAST(:UGYFELNEV AS VARCHAR(60)))), 0) >= 3 OR COALESCE(LENGTH(hu_upper(CAST(:VAROS AS VARCHAR(40)))), 0) >= 3)
  AND X.UGYFEL_KERES MATCH COALESCE((SELECT KERES FROM P), '""')
  AND ((SELECT NEV FROM P) IS NULL OR hu_upper(COALESCE(U.NEV, '')) LIKE (SELECT NEV FROM P) ESCAPE '!')
  AND ((SELECT VAROS FROM P) IS NULL OR hu_upper(COALESCE(U.VAROS, '')) LIKE (SELECT VAROS FROM P) ESCAPE '!')
  AND ((SELECT TIPUS FROM P) IS NULL OR U.TIPUS = (SELECT TIPUS FROM P))
ORDER BY "Név" COLLATE hu, "Azonosító";
@postgresql
WITH P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:UGYFELNEV AS VARCHAR(60))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS NEV,
         '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:VAROS AS VARCHAR(40))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS VAROS,
         CAST(:TIPUS AS VARCHAR(10)) AS TIPUS
)
SELECT U.UGYFID AS "Azonosító",
       U.NEV AS "Név",
       K.KODENEV AS "Típus",
       U.IRSZ AS "Irányítószám",
       U.VAROS AS "Város",
       U.CIM AS "Cím",
       U.TEL AS "Telefon",
       U.FAX AS "Fax",
       U.VEZETO AS "Cégvezető",
       U.ADOSZAM AS "Adószám",
       U.SZLASZAM AS "Bankszámlaszám",
       U.MEGJ AS "Megjegyzés"
FROM UGYFEL U
CROSS JOIN P
LEFT JOIN KODSZOT K ON K.KODTIP = '01' AND K.KODERT = U.TIPUS
WHERE (P.NEV IS NULL OR hu_upper(COALESCE(U.NEV, '')) LIKE P.NEV ESCAPE '!')
  AND (P.VAROS IS NULL OR hu_upper(COALESCE(U.VAROS, '')) LIKE P.VAROS ESCAPE '!')
  AND (P.TIPUS IS NULL OR U.TIPUS = P.TIPUS)
ORDER BY COALESCE(U.NEV, '') COLLATE hu, U.UGYFID;
@both
