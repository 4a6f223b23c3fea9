-- Paint filter of the query screens: the paints of the elements of the chosen
-- product, or with no product chosen (null or 0) every paint.
PARAMETERS TERMID 3;
SELECT A.ANYAGKID, 'RAL ' || COALESCE(A.RAL, '') || ' ' || COALESCE(A.TIPUS, '') AS NEV
FROM ANYAGKESZL A
WHERE COALESCE(CAST(:TERMID AS INTEGER), 0) = 0
   OR EXISTS (SELECT 1 FROM TERMTETEL E WHERE E.ANYAGKID = A.ANYAGKID AND E.TERMID = :TERMID)
ORDER BY A.RAL, A.TIPUS, A.ANYAGKID;
