-- Product query, view "3": elements by paint, guaranteed or not. The same key
-- and name columns as view "2": 1 the element's key, 2 customer, 3 product,
-- 6 element, 9 the product's key.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3;
SELECT E.TERMTID AS "Azonosító",
       U.NEV AS "Ügyfél",
       T.NEV AS "Termék",
       'RAL ' || COALESCE(A.RAL, '') || ' ' || COALESCE(A.TIPUS, '') AS "Alapanyag",
       E.DB * E.M2 AS "Festett felület (m2)",
       E.NEV AS "Termékelem",
       E.EGYSAR AS "Elemár (Ft)",
       E.BER AS "Darabbér (Ft)",
       E.TERMID AS "Termék az."
FROM TERMTETEL E
JOIN TERMEK T ON T.TERMID = E.TERMID
JOIN UGYFEL U ON U.UGYFID = T.UGYFID
LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = E.ANYAGKID
WHERE (COALESCE(CAST(:UGYFID AS INTEGER), 0) = 0 OR T.UGYFID = :UGYFID)
  AND (COALESCE(CAST(:TERMID AS INTEGER), 0) = 0 OR T.TERMID = :TERMID)
  AND (COALESCE(CAST(:ANYAGKID AS INTEGER), 0) = 0 OR E.ANYAGKID = :ANYAGKID)
ORDER BY A.RAL, A.TIPUS, COALESCE(U.NEV, '') COLLATE hu, COALESCE(T.NEV, '') COLLATE hu, E.TERMTID;
