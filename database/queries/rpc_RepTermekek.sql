-- Rows of report Rep005: the product sheets the product query's filters
-- select, one row per element (a sheet without elements gives one row with
-- the element columns empty). A paint filter selects the sheets that have an
-- element in that paint, with all their elements; GARN "y" or "n" selects by
-- the guarantee flag. Empty or 0 selects everything. BER is an element's wage
-- per piece; ELEMBER what it makes of the wage of one product (BER × DB),
-- summed into the sheet's wage. GARANCIALIS shows the flag as the product
-- query does.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, GARN 8;
SELECT T.TERMID, T.NEV AS TERMNEV, U.NEV AS UGYFNEV, T.VONDAT, COALESCE(T.GARN, 'n') AS GARN,
       CASE WHEN T.GARN = 'y' THEN 'igen' ELSE 'nem' END AS GARANCIALIS,
       T.EGYSAR AS TERMAR, E.TERMTID,
       CASE WHEN E.TERMTID IS NULL THEN '(a terméklapnak még nincs eleme)' ELSE E.NEV END AS ELEMNEV,
       CASE WHEN A.ANYAGKID IS NULL THEN NULL
            ELSE 'RAL ' || COALESCE(A.RAL, '') || ' ' || COALESCE(A.TIPUS, '') END AS FESTEK,
       E.DB, E.M2, E.ALAPAR, E.M2AR,
       CASE WHEN E.TERMTID IS NULL THEN NULL ELSE
         (CASE WHEN E.ZSIRTL = 'y' THEN COALESCE(E.ZSIRT, 0) ELSE 0 END)
         + (CASE WHEN E.ROZSDL = 'y' THEN COALESCE(E.ROZSD, 0) ELSE 0 END)
         + (CASE WHEN E.FOSZFL = 'y' THEN COALESCE(E.FOSZF, 0) ELSE 0 END)
         + (CASE WHEN E.CSOMAGL = 'y' THEN COALESCE(E.CSOMAG, 0) ELSE 0 END)
         + (CASE WHEN E.SZALLITL = 'y' THEN COALESCE(E.SZALLIT, 0) ELSE 0 END) END AS POTLEK,
       E.EGYEB, E.REZSI, E.EGYSAR, E.BER, E.BER * E.DB AS ELEMBER
FROM TERMEK T
JOIN UGYFEL U ON U.UGYFID = T.UGYFID
LEFT JOIN TERMTETEL E ON E.TERMID = T.TERMID
LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = E.ANYAGKID
WHERE (COALESCE(CAST(:UGYFID AS INTEGER), 0) = 0 OR T.UGYFID = :UGYFID)
  AND (COALESCE(CAST(:TERMID AS INTEGER), 0) = 0 OR T.TERMID = :TERMID)
  AND (COALESCE(CAST(:ANYAGKID AS INTEGER), 0) = 0
       OR EXISTS (SELECT 1 FROM TERMTETEL X WHERE X.TERMID = T.TERMID AND X.ANYAGKID = :ANYAGKID))
  AND (CAST(:GARN AS VARCHAR(1)) IS NULL OR COALESCE(T.GARN, 'n') = :GARN)
ORDER BY COALESCE(U.NEV, '') COLLATE hu, COALESCE(T.NEV, '') COLLATE hu, T.TERMID, E.TERMTID;
