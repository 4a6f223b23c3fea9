-- Product query, view "1": the product sheets the filters select, one row each.
-- Column 1 is the key, column 3 the product name a new element is proposed
-- with, column 4 the name the delete question shows. An empty (or 0) filter
-- selects everything; a paint selects the sheets with an element in it.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, GARN 8;
SELECT T.TERMID AS "Azonosító",
       U.NEV AS "Ügyfél",
       T.NEV AS "Termék",
       COALESCE(T.NEV, '') || ' (' || COALESCE(U.NEV, '') || ')' AS "Termék (ügyfél)",
       T.VONDAT AS "Vonatkozási dátum",
       COALESCE(T.EGYSAR, 0) AS "Egységár (Ft)",
       CASE WHEN T.GARN = 'y' THEN 'igen' ELSE 'nem' END AS "Garanciális",
       (SELECT COUNT(*) FROM TERMTETEL E WHERE E.TERMID = T.TERMID) AS "Elemek",
       T.MEGJ AS "Megjegyzés"
FROM TERMEK T
JOIN UGYFEL U ON U.UGYFID = T.UGYFID
WHERE (COALESCE(CAST(:UGYFID AS INTEGER), 0) = 0 OR T.UGYFID = :UGYFID)
  AND (COALESCE(CAST(:TERMID AS INTEGER), 0) = 0 OR T.TERMID = :TERMID)
  AND (COALESCE(CAST(:ANYAGKID AS INTEGER), 0) = 0
       OR EXISTS (SELECT 1 FROM TERMTETEL X WHERE X.TERMID = T.TERMID AND X.ANYAGKID = :ANYAGKID))
  AND (CAST(:GARN AS VARCHAR(1)) IS NULL OR COALESCE(T.GARN, 'n') = :GARN)
ORDER BY COALESCE(U.NEV, '') COLLATE hu, COALESCE(T.NEV, '') COLLATE hu, T.TERMID;
