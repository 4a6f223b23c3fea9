-- The paints the RAL and type filters of the material stock query select,
-- as A, for its embedded engine's views (the server's compare the same
-- expressions over its trigram indexes). Text filters match anywhere in the
-- text in either letter case; a % or _ is an ordinary character, and an empty
-- filter selects everything. A filter of three characters or more is looked
-- up in the search key's trigram index; the LIKE decides either way. Ends in
-- the common part.
WITH F AS (
  SELECT hu_upper(CAST(:RAL AS VARCHAR(12))) AS RAL, hu_upper(CAST(:TIPUS AS VARCHAR(10))) AS TIPUS
), P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(F.RAL, '!', '!!'), '%', '!%'), '_', '!_') || '%' AS RAL,
         '%' || REPLACE(REPLACE(REPLACE(F.TIPUS, '!', '!!'), '%', '!%'), '_', '!_') || '%' AS TIPUS,
         COALESCE(CASE WHEN LENGTH(F.RAL) >= 3 THEN 'RAL : "' || REPLACE(F.RAL, '"', '""') || '"' END
                  || ' AND ' || CASE WHEN LENGTH(F.TIPUS) >= 3 THEN 'TIPUS : "' || REPLACE(F.TIPUS, '"', '""') || '"' END,
                  CASE WHEN LENGTH(F.RAL) >= 3 THEN 'RAL : "' || REPLACE(F.RAL, '"', '""') || '"' END,
                  CASE WHEN LENGTH(F.TIPUS) >= 3 THEN 'TIPUS : "' || REPLACE(F.TIPUS, '"', '""') || '"' END) AS KERES
  FROM F
), A AS (
  SELECT Y.* FROM ANYAGKESZL Y
  WHERE NOT (COALESCE(LENGTH(hu_upper(CAST(:RAL AS VARCHAR(12)))), 0) >= 3 OR COALESCE(LENGTH(hu_upper(CAST(:TIPUS AS VARCHAR(10)))), 0) >= 3)
    AND ((SELECT RAL FROM P) IS NULL OR hu_upper(COALESCE(Y.RAL, '')) LIKE (SELECT RAL FROM P) ESCAPE '!')
    AND ((SELECT TIPUS FROM P) IS NULL OR hu_upper(COALESCE(Y.TIPUS, '')) LIKE (SELECT TIPUS FROM P) ESCAPE '!')
  UNION ALL
  SELECT Y.* FROM ANYAGKESZL_KERES X
  JOIN ANYAGKESZL Y ON Y.ANYAGKID = X.rowid
  WHERE (COALESCE(LENGTH(hu_upper(CAST(:RAL AS VARCHAR(12)))), 0) >= 3 OR COALESCE(LENGTH(hu_upper(CAST(:TIPUS AS VARCHAR(10)))), 0) >= 3)
    AND X.ANYAGKESZL_KERES MATCH COALESCE((SELECT KERES FROM P), '""')
    AND ((SELECT RAL FROM P) IS NULL OR hu_upper(COALESCE(Y.RAL, '')) LIKE (SELECT RAL FROM P) ESCAPE '!')
    AND ((SELECT TIPUS FROM P) IS NULL OR hu_upper(COALESCE(Y.TIPUS, '')) LIKE (SELECT TIPUS FROM P) ESCAPE '!')
)
