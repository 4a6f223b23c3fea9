-- The tickets not yet paid, latest first: number, customer, product and the
-- day the work was taken in.
@sqlite
SELECT J.TERMJEGYID,
       CAST(J.TERMJEGYID AS VARCHAR(10)) || ' - ' || COALESCE(U.NEV, '') || ' - '
       || COALESCE(T.NEV, '') || ' (' || COALESCE(REPLACE(J.NYVDATUM, '-', '.'), '') || ')' AS NEV
FROM TERMJEGY J
LEFT JOIN UGYFEL U ON U.UGYFID = J.UGYFID
LEFT JOIN TERMEK T ON T.TERMID = J.TERMID
WHERE COALESCE(J.FIZET, 'n') <> 'y'
ORDER BY J.TERMJEGYID DESC;
@postgresql
SELECT J.TERMJEGYID,
       CAST(J.TERMJEGYID AS VARCHAR(10)) || ' - ' || COALESCE(U.NEV, '') || ' - '
       || COALESCE(T.NEV, '') || ' (' || COALESCE(to_char(J.NYVDATUM, 'YYYY.MM.DD'), '') || ')' AS NEV
FROM TERMJEGY J
LEFT JOIN UGYFEL U ON U.UGYFID = J.UGYFID
LEFT JOIN TERMEK T ON T.TERMID = J.TERMID
WHERE COALESCE(J.FIZET, 'n') <> 'y'
ORDER BY J.TERMJEGYID DESC;
@both
