-- The customer filters of the customer query's embedded-engine views, as P:
-- the name and city as LIKE patterns (hu_upper folded, % _ and ! taken as
-- they are), the type, and KERES, the search key's MATCH expression for the
-- filters of three characters or more. Ends in the common part.
WITH F AS (
  SELECT hu_upper(CAST(:UGYFELNEV AS VARCHAR(60))) AS NEV, hu_upper(CAST(:VAROS AS VARCHAR(40))) AS VAROS,
         CAST(:TIPUS AS VARCHAR(10)) AS TIPUS
), P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(F.NEV, '!', '!!'), '%', '!%'), '_', '!_') || '%' AS NEV,
         '%' || REPLACE(REPLACE(REPLACE(F.VAROS, '!', '!!'), '%', '!%'), '_', '!_') || '%' AS VAROS,
         F.TIPUS AS TIPUS,
         COALESCE(CASE WHEN LENGTH(F.NEV) >= 3 THEN 'NEV : "' || REPLACE(F.NEV, '"', '""') || '"' END
                  || ' AND ' || CASE WHEN LENGTH(F.VAROS) >= 3 THEN 'VAROS : "' || REPLACE(F.VAROS, '"', '""') || '"' END,
                  CASE WHEN LENGTH(F.NEV) >= 3 THEN 'NEV : "' || REPLACE(F.NEV, '"', '""') || '"' END,
                  CASE WHEN LENGTH(F.VAROS) >= 3 THEN 'VAROS : "' || REPLACE(F.VAROS, '"', '""') || '"' END) AS KERES
  FROM F
)
