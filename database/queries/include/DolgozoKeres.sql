-- The employee filters of the employee query's embedded-engine views, as P:
-- the name as a LIKE pattern (hu_upper folded, % _ and ! taken as they are),
-- the position, and KERES, the search key's MATCH expression for a filter of three
-- characters or more. Ends in the common part.
WITH F AS (
  SELECT hu_upper(CAST(:DOLGNEV AS VARCHAR(60))) AS NEV, CAST(:BEOSZT AS VARCHAR(10)) AS BEOSZT
), P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(F.NEV, '!', '!!'), '%', '!%'), '_', '!_') || '%' AS NEV,
         F.BEOSZT AS BEOSZT,
         CASE WHEN LENGTH(F.NEV) >= 3 THEN 'NEV : "' || REPLACE(F.NEV, '"', '""') || '"' END AS KERES
  FROM F
)
