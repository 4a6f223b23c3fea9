-- Product query, view "2": the elements of the product sheets the filters
-- select, with their cost calculation. Column 1 is the element's key, columns
-- 2, 3 and 6 name it in the delete question (customer, product, element),
-- column 9 is the product's key.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, GARN 8;
SELECT E.TERMTID AS "Azonosító",
       U.NEV AS "Ügyfél",
       T.NEV AS "Termék",
       COALESCE(T.EGYSAR, 0) AS "Termékár (Ft)",
       'RAL ' || COALESCE(A.RAL, '') || ' ' || COALESCE(A.TIPUS, '') AS "Alapanyag",
       E.NEV AS "Termékelem",
       E.DB AS "Db",
       E.M2 AS "Felület (m2/db)",
       E.TERMID AS "Termék az.",
       E.ALAPAR AS "Alapár (Ft/m2)",
       E.M2AR AS "Festés (Ft)",
       (CASE WHEN E.ZSIRTL = 'y' THEN COALESCE(E.ZSIRT, 0) ELSE 0 END)
       + (CASE WHEN E.ROZSDL = 'y' THEN COALESCE(E.ROZSD, 0) ELSE 0 END)
       + (CASE WHEN E.FOSZFL = 'y' THEN COALESCE(E.FOSZF, 0) ELSE 0 END)
       + (CASE WHEN E.CSOMAGL = 'y' THEN COALESCE(E.CSOMAG, 0) ELSE 0 END)
       + (CASE WHEN E.SZALLITL = 'y' THEN COALESCE(E.SZALLIT, 0) ELSE 0 END) AS "Pótlékok (Ft)",
       E.EGYEB AS "Egyéb (Ft)",
       E.REZSI AS "Rezsi (%)",
       E.EGYSAR AS "Elemár (Ft)",
       E.BER AS "Darabbér (Ft)",
       E.MEGJ AS "Megjegyzés"
FROM TERMTETEL E
JOIN TERMEK T ON T.TERMID = E.TERMID
JOIN UGYFEL U ON U.UGYFID = T.UGYFID
LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = E.ANYAGKID
WHERE (COALESCE(CAST(:UGYFID AS INTEGER), 0) = 0 OR T.UGYFID = :UGYFID)
  AND (COALESCE(CAST(:TERMID AS INTEGER), 0) = 0 OR T.TERMID = :TERMID)
  AND (COALESCE(CAST(:ANYAGKID AS INTEGER), 0) = 0 OR E.ANYAGKID = :ANYAGKID)
  AND (CAST(:GARN AS VARCHAR(1)) IS NULL OR COALESCE(T.GARN, 'n') = :GARN)
ORDER BY COALESCE(U.NEV, '') COLLATE hu, COALESCE(T.NEV, '') COLLATE hu, T.TERMID, E.TERMTID;
