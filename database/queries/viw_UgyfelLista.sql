-- Customer query, full view: the customers the name, city and type filters
-- select, every column, by name. Column 1 is the key, column 2 the name; the
-- column names head the spreadsheet analysis.
-- Text filters match anywhere in the text in either letter case (hu_upper
-- folds the accented letters too). A % or _ in a filter is an ordinary character, and
-- an empty filter selects everything. Names sort in Hungarian order.
PARAMETERS UGYFELNEV 8, VAROS 8, TIPUS 8;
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
