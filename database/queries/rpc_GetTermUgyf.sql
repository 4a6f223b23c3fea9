-- Product filter of the query screens: the products of the chosen customer, or
-- with no customer chosen (null or 0) every product, named with its customer.
PARAMETERS UGYFID 3;
SELECT T.TERMID,
       CASE WHEN COALESCE(CAST(:UGYFID AS INTEGER), 0) = 0
            THEN COALESCE(T.NEV, '') || ' (' || COALESCE(U.NEV, '') || ')'
            ELSE T.NEV END AS NEV
FROM TERMEK T
LEFT JOIN UGYFEL U ON U.UGYFID = T.UGYFID
WHERE COALESCE(CAST(:UGYFID AS INTEGER), 0) = 0 OR T.UGYFID = :UGYFID
ORDER BY COALESCE(T.NEV, '') COLLATE hu, COALESCE(U.NEV, '') COLLATE hu, T.TERMID;
